// Body save and restore: part files on disk through the frustrum, and transmit streams in
// the host's archives (the archive-backed streams of kernel/gcArchiveStream).
#include "brep/gcBody.h"
#include "brep/gcBodySaveInternal.h"
#include "brep/gcIdentity.h"
#include "kernel/gcArchiveStream.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSessionInternal.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcSession.h"
#include "mfc/CString.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <cstdio>
#include <string>
#include <vector>

namespace {
// Module counters; saves and restores run on one thread at a time (kernel state as well).
int g_nameCounter = 0;
int g_saveKeyCounter = 0;
int g_restoreKeyCounter = 0;

int setPartState(int body) {
    int state = edsps::PART_STATE_KEPT, ifail = 0;
    gc_kernelCall([&] { SESTPA(&body, &state, &ifail); });
    return ifail;
}

// A state already set is no failure of the save.
bool stateOk(int fault) { return fault == 0 || fault == edsps::FAULT_PART_STATE; }

void setTransmitForm(int value) { gc_setInterfaceParameter(edsps::INTP_TRANSMIT_FORM, value); }

// A copy of the body without any attribute of the system: automation, face identities,
// silhouette curves, then every registered definition. Null when no valid copy is made.
gcBody_w* strippedCopy(const gcBody_w* body) {
    int source = body->tag(), made = 0, ifail = 0;
    gc_kernelCall([&] { COPYEN(&source, &made, &ifail); });
    gcBody_w* copy = gc_wrap<gcBody_w>(made);
    if (ifail != 0 || copy == nullptr || !copy->isValid()) return nullptr;
    copy->destroyAutomationAttribs();
    gcAttrib_w::destroyAllOnBody(copy, gcFaceIdAttrib_w::faceId_ad);
    copy->destroyTempSilhouetteData();
    gcAttrib_w::destroyAllOnBody(copy, nullptr);
    return copy;
}

// A restored body's face identities: pointers to objects that no longer exist (or never
// existed in this process) are removed, and the body takes one reference of each live
// object, which its destroy gives back.
void adoptFaceIds(gcBody_w* body) {
    gcFaceIdAttrib_w** attribs = nullptr;
    int n = gcFaceIdAttrib_w::getAllFromBody(body, &attribs);
    std::vector<int> stale;
    for (int i = 0; i < n && attribs != nullptr; ++i) {
        auto* rep = static_cast<gcSurfaceIdRep_c*>(attribs[i]->getPointer());
        if (!gcSurfaceIdRep_c::isLive(rep)) stale.push_back(attribs[i]->tag());
    }
    gcAttrib_w::freeAttribList(reinterpret_cast<gcAttrib_w**>(attribs));
    for (int t : stale) {
        int ifail = 0;
        gc_kernelCall([&] { DELENT(&t, &ifail); });
    }
    gc_addFaceIdRefs(body);
}

gcBody_w* finishRestore(int body) {
    gcBody_w* result = gc_wrap<gcBody_w>(body);
    if (result == nullptr) return nullptr;
    setPartState(body);  // a body saved with its state set already has it
    adoptFaceIds(result);
    return result;
}
} // namespace

std::string gc_nextArchiveKey(const char* prefix, int& counter, const char* suffix) {
    if (counter > 999999) counter = 0;
    char number[16];
    std::snprintf(number, sizeof number, "%d", counter);
    ++counter;
    return std::string(prefix) + number + suffix;
}

int gcBody_w::save(char* name, int keepAttribs, int format, int option) const {
    char fallback[32];
    std::snprintf(fallback, sizeof fallback, "body%d", g_nameCounter);
    ++g_nameCounter;
    if (!isValid()) return 0;
    const char* key = name != nullptr ? name : fallback;
    PK_PART_transmit_o_t options{};
    options.version = 1;
    options.format = format ? edsps::TRANSMIT_FORMAT_TEXT : edsps::TRANSMIT_FORMAT_BINARY;
    options.flag = 0;
    options.user_field = option;
    if (keepAttribs) {
        PK_ENTITY_t part = tag();
        setPartState(part);
        PK_ERROR_code_t sent = gc_kernelCall([&] { return PK_PART_transmit(1, &part, key, &options); });
        int state = setPartState(part);
        // A transmit that failed is a failed save, whatever the state call says.
        return sent == 0 && stateOk(state) ? 1 : 0;
    }
    gcBody_w* copy = strippedCopy(this);
    if (copy == nullptr) return 0;
    PK_ENTITY_t part = copy->tag();
    PK_ERROR_code_t sent = gc_kernelCall([&] { return PK_PART_transmit(1, &part, key, &options); });
    copy->destroy(0);
    return sent == 0 ? 1 : 0;
}

int gcBody_w::saveInt(CArchive* archive, int keepAttribs) const {
    if (archive == nullptr || !isValid()) return 0;
    std::string key = gc_nextArchiveKey("qk", g_saveKeyCounter, ".x_b");
    setTransmitForm(6);
    gc_RegisterArchive(key.c_str(), archive);
    int keylen = static_cast<int>(key.size()), ok = 0;
    if (keepAttribs) {
        int part = tag(), fault = 0;
        setPartState(part);
        gc_kernelCall([&] { SAVMOD(&part, &keylen, key.c_str(), &fault); });
        int state = setPartState(part);
        ok = fault == 0 && stateOk(state);
    } else if (gcBody_w* copy = strippedCopy(this)) {
        int part = copy->tag(), fault = 0;
        gc_kernelCall([&] { SAVMOD(&part, &keylen, key.c_str(), &fault); });
        copy->destroy(0);
        ok = fault == 0;
    }
    gc_UnregisterArchive(key.c_str());
    return ok ? 1 : 0;
}

gcBody_w* gcBody_w::restoreInt(CArchive* archive) {
    if (archive == nullptr) return nullptr;
    std::string key = gc_nextArchiveKey("kq", g_restoreKeyCounter, ".x_b");
    setTransmitForm(4);
    gc_RegisterArchive(key.c_str(), archive);
    int keylen = static_cast<int>(key.size()), body = 0, fault = 0;
    gc_kernelCall([&] { GETMOD(&keylen, key.c_str(), &body, &fault); });
    gc_UnregisterArchive(key.c_str());
    return finishRestore(body);
}

gcBody_w* gcBody_w::restore(const CString& path, int text, utStatus_c* status) {
    // The whole path in the narrow (UTF-8) form: no character is cut off.
    std::string narrow = path.toUtf8();
    setTransmitForm(text ? 1 : 4);
    int keylen = static_cast<int>(narrow.size()), body = 0, fault = 0;
    gc_kernelCall([&] { GETMOD(&keylen, narrow.c_str(), &body, &fault); });
    if (fault != 0) {
        int id = gcMsgRestoreFailed;
        if (fault == edsps::FAULT_TRANSMIT_OPEN) id = gcMsgRestoreNoFile;
        else if (fault == edsps::FAULT_TRANSMIT_CORRUPT) id = gcMsgRestoreNotPartFile;
        else gc_ReportKernelError(fault);
        if (status != nullptr) *status = utStatus_c(id, utSeverityWarning);
    }
    if (body == 0) return nullptr;
    return finishRestore(body);
}
