// Bodies saved and restored by the kernel through the frustrum: files with their header,
// and the host's archives.
#include "tests/support/bodyFixtures.h"
#include "kernel/gcArchiveStream.h"
#include "kernel/gcFrustrumStream.h"
#include "mfc/CArchive.h"
#include "mfc/CFile.h"
#include "edsps/testSeam.h"
#include <filesystem>
#include <fstream>

namespace fixtures = zep::fixtures;

namespace fs = std::filesystem;

namespace {
// fail starts at -1, so a call that never writes it counts as a failure and is not mistaken for
// the 0 of success. The key is passed with its length beside it.
int save(int body, const std::string& key) {
    int len = static_cast<int>(key.size()), fail = -1;
    gc_kernelCall([&] { SAVMOD(&body, &len, key.c_str(), &fail); });
    return fail;
}

// Sets the body to 0 before the receive, so a caller that passed in -1 and finds 0 afterwards
// knows that no body was handed back.
int restore(const std::string& key, int* body) {
    int len = static_cast<int>(key.size()), fail = -1;
    *body = 0;
    gc_kernelCall([&] { GETMOD(&len, key.c_str(), body, &fail); });
    return fail;
}
} // namespace

using TransmitTest = fixtures::KernelSessionTest;

TEST_F(TransmitTest, PartFileRoundTripThroughTheFrustrum) {
    int block = fixtures::block();
    ASSERT_EQ(save(block, "block"), 0);
    ASSERT_TRUE(fs::exists("block.x_b"));
    std::ifstream in("block.x_b", std::ios::binary);
    std::string first;
    std::getline(in, first);
    // A search backwards from position 0 can match only at the very start, so this tests the
    // prefix of the first line and ignores what follows it.
    EXPECT_EQ(first.rfind("**ABCDEFGHIJ", 0), 0u);
    EXPECT_EQ(gc_openStreamCount, 0);

    int back = 0;
    ASSERT_EQ(restore("block", &back), 0);
    // The saved block is still in the session, so the receive has to build a second body under a
    // new tag. A block has 6 faces and 12 edges, which shows that the topology came back whole.
    EXPECT_NE(back, block);
    EXPECT_EQ(fixtures::facesOf(back).size(), 6u);
    EXPECT_EQ(fixtures::edgesOf(back).size(), 12u);
    EXPECT_EQ(gc_openStreamCount, 0);
}

TEST_F(TransmitTest, TruncatedOrMissingFilesChangeNothing) {
    int block = fixtures::block();
    ASSERT_EQ(save(block, "whole"), 0);
    std::string bytes;
    {
        std::ifstream in("whole.x_b", std::ios::binary);
        bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    {
        std::ofstream out("cut.x_b", std::ios::binary);
        // Drops the last third of the bytes and leaves the start unchanged: of 100 bytes, 100 - 33
        // = 67 remain.
        out << bytes.substr(0, bytes.size() - bytes.size() / 3);
    }
    // Counted after the block is made and before the first failing receive, so any entity left
    // behind by one of the three failures shows up as a difference.
    int live = edsps_live_entity_count();
    int body = -1;
    EXPECT_NE(restore("cut", &body), 0);
    EXPECT_EQ(body, 0);
    EXPECT_NE(restore("absent", &body), 0);
    EXPECT_NE(restore("bad;name", &body), 0);
    EXPECT_EQ(edsps_live_entity_count(), live);
    EXPECT_TRUE(fixtures::alive(block));
    EXPECT_EQ(gc_openStreamCount, 0);
}

TEST_F(TransmitTest, ArchiveRoundTripWithTheHostsLengthWord) {
    int block = fixtures::block(5, 6, 7);
    CMemFile saved;
    {
        // The inner scope ends the archive before saved.data() is read, because a CArchive may
        // keep bytes in its buffer until it is closed.
        CArchive ar(&saved, CArchive::store);
        gc_RegisterArchive("arc", &ar);
        ASSERT_EQ(save(block, "arc"), 0);
        // The registration holds the address of a local archive, so it is withdrawn while that
        // archive still exists.
        gc_UnregisterArchive("arc");
    }
    // The key named a registered archive, so the bytes went there and no part file of that name
    // was made.
    EXPECT_FALSE(fs::exists("arc.x_b"));
    ASSERT_FALSE(saved.data().empty());

    // The host frames the kernel's bytes with their count, as its documents do.
    CMemFile framedFile;
    {
        CArchive ar(&framedFile, CArchive::store);
        ar << static_cast<DWORD>(saved.data().size());
        ar.Write(saved.data().data(), static_cast<UINT>(saved.data().size()));
    }
    // The receive reads from the framed copy, so it has to get past the count in front before it
    // reaches the kernel's own bytes.
    CMemFile source(framedFile.data());
    CArchive loading(&source, CArchive::load);
    gc_RegisterArchive("arc", &loading);
    int back = 0;
    EXPECT_EQ(restore("arc", &back), 0);
    gc_UnregisterArchive("arc");
    EXPECT_EQ(fixtures::facesOf(back).size(), 6u);

    // The same data cut short fails and makes nothing.
    std::vector<BYTE> cut(framedFile.data().begin(), framedFile.data().begin() + framedFile.data().size() / 2);
    // The count in front survives the cut and now promises more than there is: with 1000 data
    // bytes the frame is 1004 long, and the 502 kept still announce 1000.
    CMemFile shortSource(cut);
    CArchive shortLoading(&shortSource, CArchive::load);
    gc_RegisterArchive("arc", &shortLoading);
    // Taken after the good receive, so the body it made is part of the count and only leftovers of
    // the short one can change it.
    int live = edsps_live_entity_count();
    EXPECT_NE(restore("arc", &back), 0);
    gc_UnregisterArchive("arc");
    EXPECT_EQ(edsps_live_entity_count(), live);
    EXPECT_EQ(gc_openStreamCount, 0);
}

// The text part file the readers' fuzz target found (fuzz/corpus/readers, its first byte picks
// the reader): Open CASCADE's shape reader once looped for ever on its failed stream. The receive
// is refused, makes nothing and closes its stream.
TEST_F(TransmitTest, CorruptTextShapeDataIsRefused) {
    std::ifstream in(std::string(ZEP_FUZZ_CORPUS) + "/readers/fault-text-shape-read-hangs", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened reads as an empty string, so this stops the test when the
    // corpus is absent as well as when nothing would remain behind the first byte.
    ASSERT_GT(bytes.size(), 1u);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the receive opens it.
    std::ofstream("corrupt.x_t", std::ios::binary) << bytes.substr(1);

    int param = edsps::INTP_TRANSMIT_FORM, text = 1, ifail = 0;
    double real = 0.0;
    // The text form has to be set before the receive, since the file written above is an .x_t and
    // not one of the .x_b files the earlier tests use.
    gc_kernelCall([&] { SEINTP(&param, &text, &real, &ifail); });
    ASSERT_EQ(ifail, 0);
    int live = edsps_live_entity_count();
    int body = -1;
    EXPECT_NE(restore("corrupt", &body), 0);
    EXPECT_EQ(body, 0);
    EXPECT_EQ(edsps_live_entity_count(), live);
    EXPECT_EQ(gc_openStreamCount, 0);
}
