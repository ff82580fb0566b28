// Sheet bodies made from copies of faces.
#include "brep/gcSheet.h"
#include "brep/gcFace.h"
#include "edsps/ki.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEnt.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKernelLock.h"

#include <vector>

gcSheet_w* gcSheet_w::makeFromFaces(gcFace_w** faces, int count, int dropFaceIds) {
    if (faces == nullptr || count <= 0) return nullptr;
    std::vector<int> tags;
    for (int i = 0; i < count; ++i) tags.push_back(gc_tagOf(faces[i]));
    int sheet = 0;
    int ifail = 0;
    gc_kernelCall([&] {
        CRSHFA(&count, tags.data(), &sheet, &ifail);
        return 0;
    });
    if (ifail != 0 || sheet == 0) return nullptr;
    gcSheet_w* result = gc_wrap<gcSheet_w>(sheet);
    if (dropFaceIds && gcFaceIdAttrib_w::faceId_ad) gcAttrib_w::destroyAllOnBody(result, gcFaceIdAttrib_w::faceId_ad);
    return result;
}
