// Transmit streams carried in the host's archives: while a key is registered, the
// frustrum's open callbacks hand the kernel a stream on that archive instead of a file.
#pragma once
#include "kernel/gcFrustrumStream.h"
#include "mfc/CMapStringToPtr.h"
#include <cstdint>

class CArchive;

// Key -> CArchive* of the host; the map owns neither.
extern CMapStringToPtr gc_archiveMap;

class gcArchiveStream_c : public gcFrustrumStream_c {
public:
    gcArchiveStream_c(CArchive* archive, int mode);

    // Unlinks the stream; the archive stays open and stays the host's. 0.
    int close() override;
    // Serves at most the announced length; a short archive fails with ifail 13.
    void read(char* buffer, int lineMode, int maxCount, int* countRead, int* ifail) override;
    // Passes the bytes to the archive unchanged; ifail 12 when the archive fails.
    void write(const char* data, int lineMode, int count, int* ifail) override;
    void rewind() override {}

    // Reads the 32-bit length that heads the archive data; false when it cannot be read.
    bool readLength();

    CArchive* archive;
    std::uint32_t totalLength = 0;
    std::uint32_t remainingLength = 0;
};

ZEPGCU_API void gc_RegisterArchive(const char* key, CArchive* archive);
ZEPGCU_API void gc_UnregisterArchive(const char* key);
ZEPGCU_API int gc_IsArchiveRegistered(const char* key);
// 99 when the key is not registered; 1 when the length of a read stream cannot be read
// (no stream is left open); else 0 and the new stream.
int gc_OpenArchiveStream(const char* key, int mode, gcFrustrumStream_c** stream);
