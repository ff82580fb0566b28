// Sheet bodies: a sheet is a body wrapper (its pointer is the kernel tag) of body type 5602.
#pragma once
#include "brep/gcBody.h"

class gcFace_w;

class ZEPGCU_API gcSheet_w : public gcBody_w {
public:
    // A new sheet of copies of the count faces (sharing their edges, carrying their
    // attributes); with dropFaceIds set the copies lose their face identities. Null when the
    // kernel cannot make it. The caller owns the sheet.
    static gcSheet_w* makeFromFaces(gcFace_w** faces, int count, int dropFaceIds);
};
