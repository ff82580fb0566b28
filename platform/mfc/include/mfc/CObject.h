// Base of the MFC-style classes: only the virtual destructor is used.
#pragma once
#include "mfc/mfcExport.h"

class MFC_API CObject {
public:
    CObject() = default;
    virtual ~CObject();
};
