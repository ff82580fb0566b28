// Readers: the first byte picks one, the rest is the data. Part files through transmit
// receive (binary and text, from a file with its header and from a host archive), kernel
// streams read through the frustrum in lines and blocks, the math types' archive records and
// su_loadArray. A failed receive must leave nothing in the session and no stream open; a
// record that does not load must stop with the archive's end-of-data exception.
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include "kernel/gcArchiveStream.h"
#include "kernel/gcFrustrumStream.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSessionInternal.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgCone.h"
#include "mathgeom/mgLine.h"
#include "mathgeom/mgMatrix.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/suDynArray.h"
#include "mfc/CArchive.h"
#include "mfc/CFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <stdlib.h>
#include <vector>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// A private directory for the part files (named by full path: the fuzzer reads its corpus
// relative to the working directory), and the session.
std::string privateDir;

void setUp() {
    static bool done = false;
    if (done) return;
    char dir[] = "/tmp/zepfuzz-readers-XXXXXX";
    if (!mkdtemp(dir)) fail("no private directory");
    privateDir = std::string(dir) + "/";
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(privateDir, ec);
    });
    gc_StartEngine(0, 0, 0);
    if (!gc_IsEngineStarted()) fail("the session did not start");
    done = true;
}

int newList() {
    int type = edsps::LIST_TYPE_INT, list = 0, ifail = 0;
    gc_kernelCall([&] { CRLIST(&type, &list, &ifail); });
    if (ifail != 0) fail("CRLIST failed");
    return list;
}

void dropEntity(int tag) {
    int ifail = 0;
    gc_kernelCall([&] { DELENT(&tag, &ifail); });
}

void setTransmitForm(bool text) {
    int param = edsps::INTP_TRANSMIT_FORM, value = text ? 1 : 0, ifail = 0;
    double real = 0.0;
    gc_kernelCall([&] { SEINTP(&param, &value, &real, &ifail); });
}

// GETMOD of key. On success the body is checked and deleted; on failure no entity made since
// the call started may be alive. No stream may stay open either way.
void receive(const std::string& key) {
    const int before = newList();
    int len = static_cast<int>(key.size()), body = 0, ifail = 0;
    gc_kernelCall([&] { GETMOD(&len, key.c_str(), &body, &ifail); });
    const int after = newList();
    if (std::getenv("ZEPFUZZ_TRACE")) std::fprintf(stderr, "GETMOD %s -> ifail %d\n", key.c_str(), ifail);
    if (gc_openStreamCount != 0) fail("a receive left a stream open");
    if (ifail == 0) {
        int n = 0;
        int* faces = nullptr;
        gc_kernelCall([&] { return PK_BODY_ask_faces(body, &n, &faces); });
        gc_kernelCall([&] { return PK_MEMORY_free(faces); });
        int check = 3, nopts = 0, tokens = 0, ents = 0, extra = 0, nf = 0, cf = 0;
        gc_kernelCall([&] { CHCKEN(&body, &check, &nopts, nullptr, &tokens, &ents, &extra, &nf, &cf); });
        for (int l : {tokens, ents, extra})
            if (l) dropEntity(l);
        dropEntity(body);
    } else {
        if (body != 0) fail("a failed receive wrote its output");
        for (int t = before + 1; t < after; ++t) {
            int is = 0;
            gc_kernelCall([&] { return PK_ENTITY_is(t, &is); });
            if (is) fail("a failed receive left an entity in the session");
        }
    }
    dropEntity(before);
    dropEntity(after);
}

void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void partFile(const std::string& bytes, bool text) {
    setTransmitForm(text);
    writeFile(privateDir + (text ? "fz.x_t" : "fz.x_b"), bytes);
    receive(privateDir + "fz");
}

// The data as the host's archive holds it: its own length word, then the bytes.
void partArchive(const std::string& bytes, bool text) {
    setTransmitForm(text);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    gc_RegisterArchive("arc", &ar);
    receive("arc");
    gc_UnregisterArchive("arc");
}

// Kernel streams over the data, read to their end in lines or in blocks of fuzzed sizes. Up
// to 34 are open at once, past the table's 32: an open either fails or gives a stream in the
// table, and every stream closes.
void streamReads(const std::string& bytes) {
    if (bytes.size() < 3) return;
    const int format = (bytes[0] & 1) ? edsps::FORMAT_BINARY : edsps::FORMAT_TEXT, skip = (bytes[0] >> 1) & 1;
    const int lineMode = (bytes[0] >> 2) & 1;
    const int opens = 1 + (static_cast<unsigned char>(bytes[0]) >> 3) * 33 / 31;
    const int nmax = 1 + static_cast<unsigned char>(bytes[1]) * 17;
    const std::string data = bytes.substr(2);
    writeFile(privateDir + (format == edsps::FORMAT_BINARY ? "st.x_b" : "st.x_t"), data);
    const std::string key = privateDir + "st";
    int guise = edsps::GUISE_TRANSMIT, keylen = static_cast<int>(key.size());
    std::vector<int> ids;
    for (int k = 0; k < opens; ++k) {
        int strid = 0, ifail = 0;
        gc_kernelCall([&] { FFOPRD(&guise, &format, key.c_str(), &keylen, &skip, &strid, &ifail); });
        if (ifail != 0) continue;
        if (!gc_FindStream(strid, guise)) fail("an open reported success without a stream in the table");
        ids.push_back(strid);
    }
    std::vector<char> buffer(static_cast<size_t>(nmax));
    for (int strid : ids) {
        gcFrustrumStream_c* stream = gc_FindStream(strid, guise);
        size_t total = 0;
        for (int reads = 0; reads < 100000; ++reads) {
            int got = -1, ifail = 0;
            if (lineMode)
                stream->read(buffer.data(), 1, nmax, &got, &ifail);
            else
                gc_kernelCall([&] { FFREAD(&guise, &strid, &nmax, buffer.data(), &got, &ifail); });
            if (ifail != 0) break;
            if (got < 0 || got > nmax) fail("a read delivered more than asked");
            if (got == 0) break;
            total += static_cast<size_t>(got);
            if (total > data.size()) fail("a stream delivered more than the file holds");
        }
    }
    for (int strid : ids) {
        int action = edsps::CLOSE_KEEP, ifail = 0;
        gc_kernelCall([&] { FFCLOS(&guise, &strid, &action, &ifail); });
    }
    if (gc_openStreamCount != 0) fail("a closed stream is still open");
}

// Records of the math types one after another, as a host document holds them.
void mathRecords(const std::string& bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        for (size_t i = 0; i < bytes.size(); ++i) {
            switch (static_cast<unsigned char>(bytes[i]) % 8) {
            case 0: mgPoint_c().restore(ar); break;
            case 1: mgVector_c().restore(ar); break;
            case 2: mgUnitVector_c().restore(ar); break;
            case 3: mgMatrix_c().restore(ar); break;
            case 4: mgXform_c().restore(ar); break;
            case 5: mgLine_c().restore(ar); break;
            case 6: mgCone_c().restore(ar); break;
            case 7: mgBBox_c().restore(ar); break;
            }
        }
    } catch (const CArchiveException& e) {
        if (e.m_cause != CArchiveException::endOfFile) fail("a record stopped on another exception");
    }
}

void loadArrays(const std::string& bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    for (int i = 0; i < 8; ++i) {
        void* handle = su_loadArray(ar);
        if (!handle) break;
        const int count = voDynamicArrayCount(handle);
        int growBy = 0, growMode = 0, elemSize = 0;
        suDynamicGetStats(handle, &growBy, &growMode, &elemSize);
        if (count < 0 || elemSize < 1 || (growMode != 1 && growMode != 2)) fail("a loaded array is malformed");
        // Copy every element out: a block smaller than its count shows here.
        std::vector<char> copy(static_cast<size_t>(count) * static_cast<size_t>(elemSize));
        if (!copy.empty()) std::memcpy(copy.data(), handle, copy.size());
        voDynamicArrayFree(handle);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    if (size < 1) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 7) {
        case 0: partFile(bytes, false); break;
        case 1: partFile(bytes, true); break;
        case 2: partArchive(bytes, false); break;
        case 3: partArchive(bytes, true); break;
        case 4: streamReads(bytes); break;
        case 5: mathRecords(bytes); break;
        case 6: loadArrays(bytes); break;
        }
    } catch (...) {
        fail("an exception left a reader");
    }
    return 0;
}
