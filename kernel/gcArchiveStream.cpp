/*
 * Lets the kernel read and write transmit data inside an archive that the host has open. The host
 * registers the archive under a key, gc_OpenArchiveStream finds it there and puts a new stream on
 * the frustrum's list, and the kernel's reads and writes then go straight to the archive. A read
 * stream first takes a length from the archive and counts it down, so it can't run into whatever
 * the host stored next.
 */
#include "kernel/gcArchiveStream.h"
#include "mfc/CArchive.h"
#include "edsps/tokens.h"
#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <vector>

CMapStringToPtr gc_archiveMap(10);

namespace {

constexpr size_t kMaxKey = 261;

// The map key: the narrow key as wide text, at most 261 characters.
CString wideKey(const char* key) {
    // Register, unregister and lookup all cut keys this way, so they agree on long ones; two keys
    // with the same first 261 characters share one entry.
    CString wide(key ? key : "");
    return wide.GetLength() > static_cast<int>(kMaxKey) ? wide.Left(static_cast<int>(kMaxKey)) : wide;
}

} // namespace

gcArchiveStream_c::gcArchiveStream_c(CArchive* archive_, int mode_)
    : gcFrustrumStream_c(edsps::GUISE_TRANSMIT, edsps::FORMAT_BINARY, mode_, std::string(), std::string(), nullptr),
      archive(archive_) {}

int gcArchiveStream_c::close() {
    unlink();
    return 0;
}

bool gcArchiveStream_c::readLength() {
    if (!archive) return false;
    try {
        DWORD length = 0;
        *archive >> length;
        totalLength = remainingLength = length;
        return true;
    } catch (...) {
        return false;
    }
}

void gcArchiveStream_c::read(char* buffer, int, int maxCount, int* countRead, int* ifail) {
    *ifail = edsps::FR_FAILURE;
    *countRead = 0;
    if (!archive || !buffer || maxCount < 0) return;
    // Once the announced bytes are used up, a read succeeds with a count of 0. With 100 announced
    // and 64 asked each time, the counts are 64, 36, 0.
    if (remainingLength == 0 || maxCount == 0) {
        *ifail = 0;
        return;
    }
    UINT asked = static_cast<UINT>(std::min<std::uint32_t>(static_cast<std::uint32_t>(maxCount), remainingLength));
    UINT got = 0;
    try {
        got = archive->Read(buffer, asked);
    } catch (...) {
        // An exception must not unwind through the kernel's callback.
        *ifail = edsps::FR_READ_FAILED;
        return;
    }
    // Count what was delivered, so an archive that ends before the announced length gives
    // a failed read (13) once its bytes are used up, never a silent empty one.
    remainingLength -= std::min<std::uint32_t>(got, remainingLength);
    *countRead = static_cast<int>(got);
    *ifail = got == 0 ? edsps::FR_READ_FAILED : 0;
}

void gcArchiveStream_c::write(const char* data, int, int count, int* ifail) {
    *ifail = edsps::FR_FAILURE;
    if (!archive || count < 0 || (count > 0 && !data)) return;
    try {
        // Only the caller's bytes go out, with no length in front; the length that readLength
        // expects has to be put there by other means.
        if (count > 0) archive->Write(data, static_cast<UINT>(count));
    } catch (...) {
        *ifail = edsps::FR_WRITE_FAILED;
        return;
    }
    *ifail = 0;
}

void gc_RegisterArchive(const char* key, CArchive* archive) {
    if (!key) return;
    // Registering a key again replaces its archive. Streams already open keep their own pointer,
    // so the archive must outlive them whatever happens to the map entry.
    gc_archiveMap.SetAt(wideKey(key), archive);
}

void gc_UnregisterArchive(const char* key) {
    if (!key) return;
    gc_archiveMap.RemoveKey(wideKey(key));
}

int gc_IsArchiveRegistered(const char* key) {
    if (!key) return 0;
    void* archive = nullptr;
    return gc_archiveMap.Lookup(wideKey(key), archive) ? 1 : 0;
}

int gc_OpenArchiveStream(const char* key, int mode, gcFrustrumStream_c** stream) {
    if (stream) *stream = nullptr;
    void* found = nullptr;
    if (!key || !gc_archiveMap.Lookup(wideKey(key), found)) return edsps::FR_FAILURE;
    if (mode != 1 && mode != 2) return edsps::FR_FAILURE;
    auto* s = new gcArchiveStream_c(static_cast<CArchive*>(found), mode);
    // The stream joins the list before the length is read, so a refusal here takes no bytes from
    // the archive. After this point it must be discarded through the list, not just deleted.
    if (!gc_AddStream(s)) {
        delete s;
        return edsps::FR_CANNOT_OPEN;
    }
    if (mode == 1 && !s->readLength()) {
        gc_DiscardStream(s);
        return edsps::FR_BAD_NAME;
    }
    if (stream) *stream = s;
    return 0;
}
