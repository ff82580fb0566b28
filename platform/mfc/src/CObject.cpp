/*
 * Defines the destructor out of line, with no work of its own.
 */
#include "mfc/CObject.h"

CObject::~CObject() = default;
