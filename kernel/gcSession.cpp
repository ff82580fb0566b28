#include "kernel/gcSessionInternal.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcForeignGeometry.h"
#include "kernel/gcFrustrumMemory.h"
#include "kernel/gcFrustrumStream.h"
#include "kernel/gcKernelLock.h"
#include "drawing/gcGraphicsOutput.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <string>

namespace {

bool gc_engineStarted = false;

void setInterfaceParameter(int param, int value) {
    double real = 0.0;
    int ifail = 0;
    gc_kernelCall([&] { SEINTP(&param, &value, &real, &ifail); });
    if (ifail != 0) gc_ReportKernelError(ifail);
}

unsigned int statistic(int token) {
    int value = 0, unused = 0, ifail = 0;
    gc_kernelCall([&] { OUSTAT(&token, &value, &unused, &ifail); });
    return ifail == 0 ? static_cast<unsigned int>(value) : 0u;
}

struct PointerDefinition {
    const char* name;
    int ownerType;
    int classFlag;
    int nInts;
    gcAttribDef_w** member;
};

// The pointer-attribute definitions made at session start, in this order.
const PointerDefinition kDefinitions[] = {
    {"FACE_ID", 5004, 1, 2, &gcFaceIdAttrib_w::faceId_ad},
    {"BODY_RECIPE", 5006, 0, 1, &gcPointerAttrib_w::bodyRecipe_ad},
    {"LOOP_REF_WRAP", 5003, 0, 1, &gcPointerAttrib_w::loopRefWraper_ad},
    {"ENT_TIME_STAMP", 5006, 0, 1, &gcPointerAttrib_w::entTimeStamp_ad},
    {"EDGE_ID", 5002, 1, 1, &gcFaceIdAttrib_w::edgeId_ad},
    {"TEMP_SURFID", 5004, 1, 2, &gcFaceIdAttrib_w::tempSurfId_ad},
    {"DERIVEDEDGE_ID", 5002, 1, 1, &gcFaceIdAttrib_w::derivedEdgeId_ad},
    {"CLOSINGEDGE_ID", 5002, 1, 2, &gcFaceIdAttrib_w::thinClosingEdgeId_ad},
    {"SOURCEEDGE_ID", -1, 1, 3, &gcFaceIdAttrib_w::edgeSource_ad},
    {"FROM_EDGE_ID", 5004, 1, 1, &gcFaceIdAttrib_w::fromEdgeId_ad},
    {"REVERSED_FROM_EDGE_ID", 5004, 1, 1, &gcFaceIdAttrib_w::reversedFromEdgeId_ad},
    {"FROM_EDGE2_ID", 5004, 1, 1, &gcFaceIdAttrib_w::fromEdgeId2_ad},
    {"FROM_DERIVEDEDGE_ID", 5004, 1, 1, &gcFaceIdAttrib_w::fromDerivedEdgeId_ad},
    {"FROM_CLOSINGEDGE_ID", 5004, 1, 2, &gcFaceIdAttrib_w::fromThinClosingEdgeId_ad},
    {"TRACK_EDGE", 5002, 1, 1, &gcPointerAttrib_w::trackEdge_ad},
    {"TRACK_FACE", 5004, 1, 1, &gcPointerAttrib_w::trackFace_ad},
    {"TRACK_FACE2", 5004, 1, 1, &gcPointerAttrib_w::trackFace2_ad},
    {"TRACK_BODY", 5006, 0, 1, &gcPointerAttrib_w::trackBody_ad},
    {"FLIP_SWEEP_FROM_WIRE", 5006, 0, 1, &gcPointerAttrib_w::flipSheetFromWire_ad},
    {"PARENT_SKETCH_ENT", 5002, 0, 1, &gcPointerAttrib_w::parentSketEnt_ad},
    {"FROM_SKETCH_ENT_PTR", 5004, 0, 1, &gcFaceIdAttrib_w::fromSketchEntPtr_ad},
    {"SILHOUETTE_DATA", 2002, 0, 1, &gcPointerAttrib_w::silhData_ad},
    {"XFORM_DATA", 5006, 0, 1, &gcPointerAttrib_w::xFormData_ad},
    {"SURFACE_AUTOMATION", 2003, 0, 1, &gcPointerAttrib_w::surfaceAutomation_ad},
    {"BODY_AUTOMATION_2", 5006, 1, 1, &gcPointerAttrib_w::bodyAutomation_ad},
    {"FACE_AUTOMATION_2", 5004, 1, 1, &gcPointerAttrib_w::faceAutomation_ad},
    {"EDGE_AUTOMATION_2", 5002, 1, 1, &gcPointerAttrib_w::edgeAutomation_ad},
    {"VERTEX_AUTOMATION_2", 5001, 1, 1, &gcPointerAttrib_w::vertexAutomation_ad},
    {"LOOP_AUTOMATION_2", 5003, 1, 1, &gcPointerAttrib_w::loopAutomation_ad},
    {"SHELL_AUTOMATION", 5005, 1, 1, &gcPointerAttrib_w::shellAutomation_ad},
    {"ATTRIB_AUTOMATION", -1, 1, 1, &gcPointerAttrib_w::attribAutomation_ad},
    {"FACE_HATCH", 5004, 1, 1, &gcPointerAttrib_w::faceHatchPtr_ad},
    {"SURFACE_XHATCH", 5006, 0, 1, &gcPointerAttrib_w::surfaceCutBody_ad},
    {"INVISIBLE_FACE", 5004, 0, 1, &gcPointerAttrib_w::invisibleFace_ad},
    {"CURVA_FLAG_DATA", 5004, 0, 1, &gcPointerAttrib_w::CurvatureFlag_ad},
};

} // namespace

void gc_StartEngine(int, int, int journal) {
    if (gc_engineStarted) return;

    static PK_SESSION_frustrum_t frustrum;
    frustrum.fstart = FSTART;
    frustrum.fabort = FABORT;
    frustrum.fstop = FSTOP;
    frustrum.fmallo = FMALLO;
    frustrum.fmfree = FMFREE;
    frustrum.gosgmt = GOSGMT;
    frustrum.goopsg = GOOPSG;
    frustrum.goclsg = GOCLSG;
    frustrum.gopixl = GOPIXL;
    frustrum.gooppx = GOOPPX;
    frustrum.goclpx = GOCLPX;
    frustrum.ffoprd = FFOPRD;
    frustrum.ffopwr = FFOPWR;
    frustrum.ffclos = FFCLOS;
    frustrum.ffread = FFREAD;
    frustrum.ffwrit = FFWRIT;
    frustrum.ffoprb = FFOPRB;
    frustrum.ffseek = FFSEEK;
    frustrum.fftell = FFTELL;
    frustrum.fgcrcu = FGCRCU;
    frustrum.fgcrsu = FGCRSU;
    frustrum.fgevcu = FGEVCU;
    frustrum.fgevsu = FGEVSU;
    frustrum.fgprcu = FGPRCU;
    frustrum.fgprsu = FGPRSU;
    // The one kernel call made before the session exists, outside the lock.
    int fault = PK_SESSION_register_frustrum(&frustrum);
    if (fault != 0) gc_ReportKernelError(fault);

    PK_SESSION_start_o_t options{1, journal != 0 ? "vo" : nullptr, 0, 1};
    fault = gc_kernelCall([&] { return PK_SESSION_start(&options); });
    if (fault != 0) gc_ReportKernelError(fault);
    // A start the kernel refused may be tried again; one that runs is not started twice.
    gc_engineStarted = fault == 0 || fault == edsps::FAULT_SESSION_RUNNING;

    setInterfaceParameter(7, 0);
    setInterfaceParameter(16, 1);
    setInterfaceParameter(8, 0);

    for (const PointerDefinition& d : kDefinitions) {
        CString name(d.name);
        std::u16string units = name.units();
        *d.member = gcPointerAttrib_w::defineAttribute(reinterpret_cast<unsigned short*>(units.data()),
                                                       d.ownerType, d.classFlag, d.nInts);
    }
    gcTolerAttrib_w::entToleranced_ad = gcTolerAttrib_w::defineAttribute();
}

void gc_StopEngine() {
    int ifail = 0;
    gc_kernelCall([&] { STOMOD(&ifail); });
    gc_engineStarted = false;
}

int gc_IsEngineStarted() { return gc_engineStarted ? 1 : 0; }

void gc_MemoryFree(void* block) {
    if (!block) return;
    gc_kernelCall([&] { return PK_MEMORY_free(block); });
}

unsigned int gc_MemoryAllocated() { return statistic(13204); }

unsigned int gc_MemoryUsed() {
    unsigned int allocated = statistic(13204);
    unsigned int unused = statistic(13205);
    return allocated - unused;
}

void gc_AskKernelVersion(int fields[6]) {
    PK_SESSION_kernel_version_t v{0, 0, 0, 0, 0, 0};
    if (gc_kernelCall([&] { return PK_SESSION_ask_kernel_version(&v); }) != 0) v = {0, 0, 0, 0, 0, 0};
    fields[0] = v.version;
    fields[1] = v.release;
    fields[2] = v.build;
    fields[3] = v.year;
    fields[4] = v.month;
    fields[5] = v.day;
}

CString gc_GetEngineVersion() {
    int v[6];
    gc_AskKernelVersion(v);
    CString text;
    text.Format("PS-%d.%d.%d", v[0], v[1], v[2]);
    return text;
}

int gc_CheckValidFilename(const CString& name) {
    // The rule is applied to the narrow form, whose size comes from the conversion itself,
    // so a long or multibyte name is refused rather than cut.
    if (name.GetLength() >= 256) return 0;
    return gc_FileNameIsValid(name.toUtf8());
}

void gc_SetKernelCheck(int value) { setInterfaceParameter(7, value); }

void gc_SetEngineCheck(int on) { gc_SetKernelCheck(on != 0 ? 1 : 0); }

void gc_ReportKernelError(int) {}

void gc_ReportKernelErrorAt(int, const char*, int) {}
