/*
 * Runs the life of the kernel session and wraps the small queries and settings made on it.
 * gc_StartEngine registers the callback table, starts the kernel, sets three interface parameters
 * and then fills the attribute definition pointers from a table. One flag guards that sequence,
 * and gc_StopEngine clears it so that a later start runs it again. A graphics filler has to be set
 * before the start to take part in it. Apart from the registration, the direct kernel calls here
 * go through gc_kernelCall, and integer parameters are read and written through one pair of
 * functions that the scope class also uses.
 */
#include "kernel/gcSessionInternal.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcForeignGeometry.h"
#include "kernel/gcFrustrumMemory.h"
#include "kernel/gcFrustrumStream.h"
#include "kernel/gcKernelLock.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <string>

namespace {

bool gc_engineStarted = false;
gcGraphicsFrustrumFiller gc_graphicsFiller = nullptr;

// A refused parameter does not stop the caller: the fault goes to the report hook and execution
// continues.
void setInterfaceParameter(int param, int value) {
    if (int fault = gc_setInterfaceParameter(param, value)) gc_ReportKernelError(fault);
}

// Gives 0 when the kernel refuses, which a caller cannot tell from a true figure of 0.
unsigned int statistic(int token) {
    int value = 0, unused = 0, ifail = 0;
    gc_kernelCall([&] { OUSTAT(&token, &value, &unused, &ifail); });
    return ifail == 0 ? static_cast<unsigned int>(value) : 0u;
}

// One row of arguments for gcPointerAttrib_w::defineAttribute, plus the address of the static
// pointer that receives the result. The table itself stays constant while the pointers it names
// are filled. The FACE_ID row, for example, passes CLASS_FACE, 1 and 2 and stores the definition
// in gcFaceIdAttrib_w::faceId_ad.
struct PointerDefinition {
    const char* name;
    int ownerType;
    int classFlag;
    int nInts;
    gcAttribDef_w** member;
};

// The pointer-attribute definitions made at session start, in this order.
const PointerDefinition kDefinitions[] = {
    {"FACE_ID", edsps::CLASS_FACE, 1, 2, &gcFaceIdAttrib_w::faceId_ad},
    {"BODY_RECIPE", edsps::CLASS_BODY, 0, 1, &gcPointerAttrib_w::bodyRecipe_ad},
    {"LOOP_REF_WRAP", edsps::CLASS_LOOP, 0, 1, &gcPointerAttrib_w::loopRefWraper_ad},
    {"ENT_TIME_STAMP", edsps::CLASS_BODY, 0, 1, &gcPointerAttrib_w::entTimeStamp_ad},
    {"EDGE_ID", edsps::CLASS_EDGE, 1, 1, &gcFaceIdAttrib_w::edgeId_ad},
    {"TEMP_SURFID", edsps::CLASS_FACE, 1, 2, &gcFaceIdAttrib_w::tempSurfId_ad},
    {"DERIVEDEDGE_ID", edsps::CLASS_EDGE, 1, 1, &gcFaceIdAttrib_w::derivedEdgeId_ad},
    {"CLOSINGEDGE_ID", edsps::CLASS_EDGE, 1, 2, &gcFaceIdAttrib_w::thinClosingEdgeId_ad},
    {"SOURCEEDGE_ID", -1, 1, 3, &gcFaceIdAttrib_w::edgeSource_ad},
    {"FROM_EDGE_ID", edsps::CLASS_FACE, 1, 1, &gcFaceIdAttrib_w::fromEdgeId_ad},
    {"REVERSED_FROM_EDGE_ID", edsps::CLASS_FACE, 1, 1, &gcFaceIdAttrib_w::reversedFromEdgeId_ad},
    {"FROM_EDGE2_ID", edsps::CLASS_FACE, 1, 1, &gcFaceIdAttrib_w::fromEdgeId2_ad},
    {"FROM_DERIVEDEDGE_ID", edsps::CLASS_FACE, 1, 1, &gcFaceIdAttrib_w::fromDerivedEdgeId_ad},
    {"FROM_CLOSINGEDGE_ID", edsps::CLASS_FACE, 1, 2, &gcFaceIdAttrib_w::fromThinClosingEdgeId_ad},
    {"TRACK_EDGE", edsps::CLASS_EDGE, 1, 1, &gcPointerAttrib_w::trackEdge_ad},
    {"TRACK_FACE", edsps::CLASS_FACE, 1, 1, &gcPointerAttrib_w::trackFace_ad},
    {"TRACK_FACE2", edsps::CLASS_FACE, 1, 1, &gcPointerAttrib_w::trackFace2_ad},
    {"TRACK_BODY", edsps::CLASS_BODY, 0, 1, &gcPointerAttrib_w::trackBody_ad},
    {"FLIP_SWEEP_FROM_WIRE", edsps::CLASS_BODY, 0, 1, &gcPointerAttrib_w::flipSheetFromWire_ad},
    {"PARENT_SKETCH_ENT", edsps::CLASS_EDGE, 0, 1, &gcPointerAttrib_w::parentSketEnt_ad},
    {"FROM_SKETCH_ENT_PTR", edsps::CLASS_FACE, 0, 1, &gcFaceIdAttrib_w::fromSketchEntPtr_ad},
    {"SILHOUETTE_DATA", edsps::CLASS_CURVE, 0, 1, &gcPointerAttrib_w::silhData_ad},
    {"XFORM_DATA", edsps::CLASS_BODY, 0, 1, &gcPointerAttrib_w::xFormData_ad},
    {"SURFACE_AUTOMATION", edsps::CLASS_SURFACE, 0, 1, &gcPointerAttrib_w::surfaceAutomation_ad},
    {"BODY_AUTOMATION_2", edsps::CLASS_BODY, 1, 1, &gcPointerAttrib_w::bodyAutomation_ad},
    {"FACE_AUTOMATION_2", edsps::CLASS_FACE, 1, 1, &gcPointerAttrib_w::faceAutomation_ad},
    {"EDGE_AUTOMATION_2", edsps::CLASS_EDGE, 1, 1, &gcPointerAttrib_w::edgeAutomation_ad},
    {"VERTEX_AUTOMATION_2", edsps::CLASS_VERTEX, 1, 1, &gcPointerAttrib_w::vertexAutomation_ad},
    {"LOOP_AUTOMATION_2", edsps::CLASS_LOOP, 1, 1, &gcPointerAttrib_w::loopAutomation_ad},
    {"SHELL_AUTOMATION", edsps::CLASS_SHELL, 1, 1, &gcPointerAttrib_w::shellAutomation_ad},
    {"ATTRIB_AUTOMATION", -1, 1, 1, &gcPointerAttrib_w::attribAutomation_ad},
    {"FACE_HATCH", edsps::CLASS_FACE, 1, 1, &gcPointerAttrib_w::faceHatchPtr_ad},
    {"SURFACE_XHATCH", edsps::CLASS_BODY, 0, 1, &gcPointerAttrib_w::surfaceCutBody_ad},
    {"INVISIBLE_FACE", edsps::CLASS_FACE, 0, 1, &gcPointerAttrib_w::invisibleFace_ad},
    {"CURVA_FLAG_DATA", edsps::CLASS_FACE, 0, 1, &gcPointerAttrib_w::CurvatureFlag_ad},
};

} // namespace

// A session the kernel reports as already running counts as started, and the parameters and
// definitions are still set for it.
void gc_StartEngine(int, int, int journal) {
    if (gc_engineStarted) return;

    // Static storage starts zeroed, so a slot that neither this function nor the filler assigns
    // stays null. What a filler wrote also remains for the next start.
    static PK_SESSION_frustrum_t frustrum;
    frustrum.fstart = FSTART;
    frustrum.fabort = FABORT;
    frustrum.fstop = FSTOP;
    frustrum.fmallo = FMALLO;
    frustrum.fmfree = FMFREE;
    // The filler runs in the middle of the assignments: the file and geometry slots below
    // overwrite anything it put there, but changes to the five slots above would stay. It should
    // therefore touch only the graphics slots.
    if (gc_graphicsFiller) gc_graphicsFiller(frustrum);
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

    // Each start that passes the guard puts checking back to 0, so a value set through
    // gc_SetEngineCheck has to be set again after a restart.
    setInterfaceParameter(edsps::INTP_CHECKING, 0);
    setInterfaceParameter(edsps::INTP_PARAM_16, 1);
    setInterfaceParameter(edsps::INTP_PARAM_8, 0);

    for (const PointerDefinition& d : kDefinitions) {
        CString name(d.name);
        // defineAttribute takes a pointer to non-const 16-bit units, so the name needs a writable
        // buffer that lives until the call returns.
        std::u16string units = name.units();
        *d.member = gcPointerAttrib_w::defineAttribute(reinterpret_cast<unsigned short*>(units.data()),
                                                       d.ownerType, d.classFlag, d.nInts);
    }
    // This definition takes no arguments and comes from another class, so it cannot be a row of
    // the table.
    gcTolerAttrib_w::entToleranced_ad = gcTolerAttrib_w::defineAttribute();
}

// The filler is read only during gc_StartEngine; setting it while the session runs has no effect
// until the next start. Null removes it.
void gc_setGraphicsFrustrumFiller(gcGraphicsFrustrumFiller filler) { gc_graphicsFiller = filler; }

// The flag is cleared whatever STOMOD reports, so the next gc_StartEngine goes through the whole
// sequence.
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

unsigned int gc_MemoryAllocated() { return statistic(edsps::STAT_MEMORY_ALLOCATED); }

// Memory in use is what the kernel has allocated less what it holds free: 1000 allocated and 300
// free give 700.
unsigned int gc_MemoryUsed() {
    unsigned int allocated = statistic(edsps::STAT_MEMORY_ALLOCATED);
    unsigned int unused = statistic(edsps::STAT_MEMORY_FREE);
    return allocated - unused;
}

// The record is zeroed again after a failed call, in case that call had filled part of it.
// gc_WritePartHeader picks the fields by index, so their order must not change.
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

// Version 30, release 1, build 250 gives "PS-30.1.250"; when the kernel gives no version the text
// is "PS-0.0.0".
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

// Passes the value on as it is, whereas gc_SetEngineCheck reduces it to 0 or 1: 5 stays 5 here and
// becomes 1 there.
void gc_SetKernelCheck(int value) { setInterfaceParameter(edsps::INTP_CHECKING, value); }

void gc_SetEngineCheck(int on) { gc_SetKernelCheck(on != 0 ? 1 : 0); }

void gc_ReportKernelError(int) {}

void gc_ReportKernelErrorAt(int, const char*, int) {}

// A result of 0 may be the parameter's value or a refusal; only the fault tells them apart. The
// real value the kernel also returns is dropped, so this suits integer parameters only.
int gc_askInterfaceParameter(int param, int* fault) {
    int value = 0, ifail = 0;
    double real = 0.0;
    gc_kernelCall([&] { OUINTP(&param, &value, &real, &ifail); });
    if (fault) *fault = ifail;
    return ifail == 0 ? value : 0;
}

int gc_setInterfaceParameter(int param, int value) {
    int ifail = 0;
    double real = 0.0;
    gc_kernelCall([&] { SEINTP(&param, &value, &real, &ifail); });
    return ifail;
}

// saved_ is a real old value only when the read passed, so a refused read sets nothing. If the
// parameter already has the wanted value, no set is made and changed_ stays false. With 1 in force
// and 0 asked for, saved_ is 1 and the destructor puts 1 back.
gcInterfaceParameterScope_c::gcInterfaceParameterScope_c(int param, int value) : param_(param) {
    saved_ = gc_askInterfaceParameter(param, &fault_);
    if (fault_ == 0 && saved_ != value) {
        fault_ = gc_setInterfaceParameter(param, value);
        changed_ = fault_ == 0;
    }
}

// Restores the value read at construction, overwriting anything set in between. Nested scopes on
// one parameter unwind correctly because the inner one ends first.
gcInterfaceParameterScope_c::~gcInterfaceParameterScope_c() {
    if (changed_) gc_setInterfaceParameter(param_, saved_);
}
