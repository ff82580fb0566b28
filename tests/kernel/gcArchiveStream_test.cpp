/*
 * Exercises the kernel's file callbacks when a transmit key is registered to an archive, so that
 * part data flows through a CArchive in memory and not through a file. The helpers wrap open, read
 * and close for guise 4, the one that looks up registered archives. Writing puts raw bytes into
 * the archive, while reading expects a four-byte length first and serves that many bytes. The
 * archive must stay registered while a stream is opened, and the tests unregister it before it
 * goes out of scope.
 */
#include "tests/support/bodyFixtures.h"
#include "kernel/gcArchiveStream.h"
#include "mfc/CArchive.h"
#include "mfc/CFile.h"
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fixtures = zep::fixtures;

namespace {

// Builds the bytes of a readable archive. The announced length is independent of the payload, so a
// test can make them disagree: framed(10, "012345") holds 4 + 6 bytes but promises 10.
std::vector<BYTE> framed(DWORD announced, const std::string& payload) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar << announced;
    ar.Write(payload.data(), static_cast<UINT>(payload.size()));
    // The archive buffers what it is given; without the flush file.data() could miss bytes.
    ar.Flush();
    return file.data();
}

struct ArchiveRead {
    int id = 0;
    // Starts at -1, so a 0 shows that the open really reported success.
    int ifail = -1;
};

ArchiveRead openTransmit(const char* key, bool write) {
    int guise = 4, format = 1, len = static_cast<int>(std::strlen(key)), skip = 1, zero = 0;
    ArchiveRead r;
    if (write) FFOPWR(&guise, &format, key, &len, "", &zero, &r.id, &r.ifail);
    else FFOPRD(&guise, &format, key, &len, &skip, &r.id, &r.ifail);
    return r;
}

// Asks for up to max bytes and trims the buffer to what arrived, so the caller can compare the
// text directly. An empty string may mean the end or a failure; ifail tells them apart.
std::string readChunk(int id, int max, int* ifail, int* count) {
    int guise = 4;
    std::string buffer(static_cast<size_t>(max), '\0');
    FFREAD(&guise, &id, &max, buffer.data(), count, ifail);
    buffer.resize(static_cast<size_t>(*count));
    return buffer;
}

int closeTransmit(int id, int action = 1) {
    int guise = 4, fail = -1;
    FFCLOS(&guise, &id, &action, &fail);
    return fail;
}

} // namespace

using ArchiveStreamTest = fixtures::KernelSessionTest;

TEST_F(ArchiveStreamTest, RegistrationIsExactAndReplaces) {
    CMemFile f1, f2;
    CArchive a1(&f1, CArchive::store), a2(&f2, CArchive::store);
    gc_RegisterArchive("key", &a1);
    gc_RegisterArchive("key", &a2);
    EXPECT_EQ(gc_IsArchiveRegistered("key"), 1);
    EXPECT_EQ(gc_IsArchiveRegistered("KEY"), 0);
    ArchiveRead w = openTransmit("key", true);
    ASSERT_EQ(w.ifail, 0);
    int guise = 4, n = 5, fail = -1;
    FFWRIT(&guise, &w.id, &n, "hello", &fail);
    EXPECT_EQ(fail, 0);
    EXPECT_EQ(closeTransmit(w.id, 2), 0);  // nothing on disk to remove
    EXPECT_TRUE(f1.data().empty());
    // Read without a flush by the test, so the bytes must have reached the file by the time the
    // stream is closed.
    EXPECT_EQ(std::string(f2.data().begin(), f2.data().end()), "hello");  // raw: no length, no header
    gc_UnregisterArchive("key");
    gc_UnregisterArchive("key");  // absent: nothing happens
    EXPECT_EQ(gc_IsArchiveRegistered("key"), 0);
    // An empty working directory shows that the key was never used as a file name.
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::current_path()));
}

TEST_F(ArchiveStreamTest, ReadServesExactlyTheAnnouncedLength) {
    // The payload has 18 bytes, of which 10 are announced. Reads of 8 therefore give 8, then 2,
    // then none, and TRAILING is never served.
    CMemFile file(framed(10, "0123456789TRAILING"));
    CArchive ar(&file, CArchive::load);
    gc_RegisterArchive("body", &ar);
    ArchiveRead r = openTransmit("body", false);
    ASSERT_EQ(r.ifail, 0);
    int fail = -1, count = -1;
    EXPECT_EQ(readChunk(r.id, 8, &fail, &count), "01234567");
    EXPECT_EQ(fail, 0);
    EXPECT_EQ(readChunk(r.id, 8, &fail, &count), "89");
    EXPECT_EQ(readChunk(r.id, 8, &fail, &count), "");
    // The regular end is a count of 0 with ifail 0, unlike the truncated archive in the next test.
    EXPECT_EQ(fail, 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(closeTransmit(r.id), 0);
    gc_UnregisterArchive("body");
}

TEST_F(ArchiveStreamTest, TruncatedArchivesFailInsteadOfReportingSuccess) {
    // Announces 10 bytes, holds 6: the short read is a read failure.
    CMemFile shortFile(framed(10, "012345"));
    CArchive shortAr(&shortFile, CArchive::load);
    gc_RegisterArchive("short", &shortAr);
    ArchiveRead r = openTransmit("short", false);
    ASSERT_EQ(r.ifail, 0);
    int fail = -1, count = -1;
    // The bytes that exist are still delivered with success; the failure comes with the next read,
    // while 4 announced bytes are outstanding.
    EXPECT_EQ(readChunk(r.id, 8, &fail, &count), "012345");
    EXPECT_EQ(fail, 0);
    EXPECT_EQ(readChunk(r.id, 8, &fail, &count), "");
    EXPECT_EQ(fail, 13);
    closeTransmit(r.id);
    gc_UnregisterArchive("short");

    // Fewer than the four length bytes: the open fails with 1 and leaves no stream.
    std::vector<BYTE> three = {1, 0, 0};
    CMemFile tiny(three);
    CArchive tinyAr(&tiny, CArchive::load);
    gc_RegisterArchive("tiny", &tinyAr);
    int before = gc_openStreamCount;
    ArchiveRead t = openTransmit("tiny", false);
    EXPECT_EQ(t.ifail, 1);
    EXPECT_EQ(t.id, -32764);
    EXPECT_EQ(gc_openStreamCount, before);
    gc_UnregisterArchive("tiny");
}

TEST_F(ArchiveStreamTest, ArchiveFailuresBecomeIfailsAndOtherGuisesUseFiles) {
    // An archive in loading mode refuses writes by throwing; the kernel sees ifail 12.
    CMemFile file(framed(0, ""));
    CArchive loading(&file, CArchive::load);
    gc_RegisterArchive("part", &loading);
    ArchiveRead w = openTransmit("part", true);
    // Opening for writing succeeds even on a loading archive; the mismatch shows only at the first
    // write.
    ASSERT_EQ(w.ifail, 0);
    int guise = 4, n = 3, fail = -1;
    FFWRIT(&guise, &w.id, &n, "abc", &fail);
    EXPECT_EQ(fail, 12);
    closeTransmit(w.id);

    // The same key with guise 2 still goes to a file.
    int snapshot = 2, format = 1, len = 4, zero = 0, id = 0;
    // The key is still registered at this point, so the file on disk shows that the guise, not the
    // name alone, selects the archive.
    FFOPWR(&snapshot, &format, "part", &len, "", &zero, &id, &fail);
    ASSERT_EQ(fail, 0);
    int action = 1;
    FFCLOS(&snapshot, &id, &action, &fail);
    EXPECT_TRUE(std::filesystem::exists("part.n_b"));
    gc_UnregisterArchive("part");
}
