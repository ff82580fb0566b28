/*
 * Checks the file callbacks through which the kernel reads and writes its parts, schemas and
 * rollback data. An open call turns guise, format and key into a file name and yields a stream id;
 * reads, writes, seeks and closes must then name both the id and the guise it was opened with.
 * Failures are returned as codes. Streams live in a table of 32 that works only between a start
 * and a stop. Files land in the current directory, which begins empty for each test.
 */
#include "tests/support/bodyFixtures.h"
#include "kernel/gcFrustrumStream.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fixtures = zep::fixtures;

namespace fs = std::filesystem;

namespace {

struct Opened {
    int id;
    int ifail;
};

// The wrappers turn plain values into the addresses the callbacks want and return the id together
// with the code. partTwo is extra header text and is empty by default.
Opened openWrite(int guise, int format, const std::string& key, const std::string& partTwo = "") {
    int len = static_cast<int>(key.size()), p2 = static_cast<int>(partTwo.size()), id = 0, ifail = 0;
    FFOPWR(&guise, &format, key.data(), &len, partTwo.data(), &p2, &id, &ifail);
    return {id, ifail};
}

// The default skip of 1 goes with files made by openWrite; the schema files, which the tests write
// as plain text, are opened with 0.
Opened openRead(int guise, int format, const std::string& key, int skip = 1) {
    int len = static_cast<int>(key.size()), id = 0, ifail = 0;
    FFOPRD(&guise, &format, key.data(), &len, &skip, &id, &ifail);
    return {id, ifail};
}

// The length is passed on its own, so zero bytes within the data are written too.
int writeBytes(int guise, int id, const std::string& bytes) {
    int n = static_cast<int>(bytes.size()), ifail = 0;
    FFWRIT(&guise, &id, &n, bytes.data(), &ifail);
    return ifail;
}

// Action 1 keeps the file and action 2 deletes it, except for a rollback file, which goes away in
// either case shown here.
int closeStream(int guise, int id, int action = 1) {
    int ifail = 0;
    FFCLOS(&guise, &id, &action, &ifail);
    return ifail;
}

std::string readOnce(int guise, int id, int max, int* ifail) {
    std::string buffer(static_cast<size_t>(max), '\0');
    int got = 0;
    FFREAD(&guise, &id, &max, buffer.data(), &got, ifail);
    // Cuts the buffer to the number of bytes delivered, so an empty string means that nothing was
    // read.
    buffer.resize(static_cast<size_t>(got));
    return buffer;
}

} // namespace

using FrustrumTest = fixtures::KernelSessionTest;

TEST_F(FrustrumTest, NamesFromKeyGuiseAndFormat) {
    struct Case {
        int guise, format;
        const char* file;
    };
    // The guise picks the letter after the dot, and the format picks b or t. Guise 5 is the
    // exception: both formats give .xmt.
    const Case cases[] = {{4, 1, "body1.x_b"}, {4, 2, "body1.x_t"}, {5, 1, "body1.xmt"}, {5, 2, "body1.xmt"},
                          {2, 1, "body1.n_b"}, {3, 2, "body1.j_t"}};
    for (const Case& c : cases) {
        Opened o = openWrite(c.guise, c.format, "body1");
        ASSERT_EQ(o.ifail, 0) << c.file;
        EXPECT_GE(o.id, 1);
        EXPECT_EQ(closeStream(c.guise, o.id), 0);
        EXPECT_TRUE(fs::exists(c.file)) << c.file;
        Opened r = openRead(c.guise, c.format, "body1");
        EXPECT_EQ(r.ifail, 0) << c.file;
        EXPECT_EQ(closeStream(c.guise, r.id), 0);
        // Removed within the loop because the two guise 5 cases share a name; a file left by the
        // first would make the check of the second meaningless.
        fs::remove(c.file);
    }
    // Unknown guise or format; the key is cut at keylen.
    EXPECT_EQ(openWrite(7, 1, "body1").ifail, 99);
    EXPECT_EQ(openWrite(4, 3, "body1").ifail, 99);
    // With a length of 3 the key "abcdef" is read as "abc". The variable skip also serves as the
    // zero length of the empty header text.
    int guise = 4, format = 1, len = 3, id = 0, ifail = 0, skip = 0;
    FFOPWR(&guise, &format, "abcdef", &len, "", &skip, &id, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(closeStream(4, id), 0);
    EXPECT_TRUE(fs::exists("abc.x_b"));
}

TEST_F(FrustrumTest, RefusedNamesTouchNoFile) {
    // A refused key gives code 1 and the id -32764, and it is turned down before a file is
    // created.
    for (const char* key : {"bad;key", "50%", "a*b", "new\nline", "pipe|d"}) {
        Opened o = openWrite(4, 1, key);
        EXPECT_EQ(o.ifail, 1) << key;
        EXPECT_EQ(o.id, -32764);
    }
    EXPECT_TRUE(fs::is_empty(fs::current_path()));
    // Three different failures: 1 for a name that is too long, 2 for a file that is not there, 3
    // for a file that cannot be created.
    EXPECT_EQ(openRead(4, 1, std::string(260, 'k')).ifail, 1);
    EXPECT_EQ(openRead(4, 1, "absent").ifail, 2);
    EXPECT_EQ(openWrite(4, 1, "no_such_dir/part").ifail, 3);
}

TEST_F(FrustrumTest, SchemaFilesLookInTheSchemaDirectoryFirst) {
    // In the schema directory the key is looked up in lower case, so SCH_X finds sch_x.s_t. The
    // fallback in the current directory uses the key as it was given.
    fs::create_directory("schemas");
    { std::ofstream("schemas/sch_x.s_t") << "from the directory\n"; }
    { std::ofstream("SCH_Y.s_t") << "from here\n"; }
    setenv("P_SCHEMA", (fs::current_path() / "schemas").c_str(), 1);
    int fail = 0;
    Opened a = openRead(6, 2, "SCH_X", 0);
    ASSERT_EQ(a.ifail, 0);
    EXPECT_EQ(readOnce(6, a.id, 100, &fail), "from the directory\n");
    closeStream(6, a.id);
    Opened b = openRead(6, 2, "SCH_Y", 0);  // not in the directory: the name as given, here
    ASSERT_EQ(b.ifail, 0);
    EXPECT_EQ(readOnce(6, b.id, 100, &fail), "from here\n");
    closeStream(6, b.id);
    EXPECT_EQ(openRead(6, 2, "SCH_Z", 0).ifail, 2);
    // A schema directory that does not exist: the name as given, here, still serves.
    setenv("P_SCHEMA", (fs::current_path() / "missing").c_str(), 1);
    Opened c = openRead(6, 2, "SCH_Y", 0);
    EXPECT_EQ(c.ifail, 0);
    closeStream(6, c.id);
    // SCH_X exists only below schemas, which the variable no longer names, so neither place has
    // it.
    EXPECT_EQ(openRead(6, 2, "SCH_X", 0).ifail, 2);
    // The environment belongs to the whole process, so the variable would otherwise reach later
    // tests.
    unsetenv("P_SCHEMA");
}

TEST_F(FrustrumTest, TextStreamsReadOneLinePerCallAndEndWithFour) {
    Opened o = openWrite(4, 2, "lines");
    ASSERT_EQ(o.ifail, 0);
    // The explicit 17 is needed because the text holds a zero byte: 6 for the first line, 7 for
    // the second, 4 for the last.
    EXPECT_EQ(writeBytes(4, o.id, std::string("first\nsec\0nd\nlast", 17)), 0);
    closeStream(4, o.id);
    Opened r = openRead(4, 2, "lines");
    ASSERT_EQ(r.ifail, 0);
    int fail = -1;
    EXPECT_EQ(readOnce(4, r.id, 100, &fail), "first\n");
    EXPECT_EQ(readOnce(4, r.id, 100, &fail), std::string("sec\0nd\n", 7));  // zero bytes kept
    // A limit shorter than the line splits it, and the next read carries on with the remaining
    // "t".
    EXPECT_EQ(readOnce(4, r.id, 3, &fail), "las");
    EXPECT_EQ(readOnce(4, r.id, 100, &fail), "t");
    EXPECT_EQ(fail, 0);
    // The read that takes the last byte still succeeds; code 4 comes only with the next one, which
    // has nothing to deliver.
    EXPECT_EQ(readOnce(4, r.id, 100, &fail), "");
    EXPECT_EQ(fail, 4);
    // The wrong guise finds no stream.
    readOnce(2, r.id, 100, &fail);
    EXPECT_EQ(fail, 99);
    EXPECT_EQ(closeStream(4, r.id), 0);
    EXPECT_EQ(closeStream(4, r.id), 99);
}

TEST_F(FrustrumTest, ThirtyTwoStreamsAtMostAndIdsAreReused) {
    std::vector<int> ids;
    for (int i = 0; i < 32; ++i) {
        Opened o = openWrite(4, 1, "s" + std::to_string(i));
        ASSERT_EQ(o.ifail, 0);
        ids.push_back(o.id);
    }
    // The table is full at 32, so the next open gives 10. Closing one stream frees its id, and the
    // next open takes it.
    EXPECT_EQ(openWrite(4, 1, "s32").ifail, 10);
    EXPECT_EQ(closeStream(4, ids[5]), 0);
    Opened again = openWrite(4, 1, "s33");
    EXPECT_EQ(again.ifail, 0);
    EXPECT_EQ(again.id, ids[5]);
    // A nested start and its stop close everything; ids start again from 1.
    int fail = -1;
    FSTART(&fail);
    // The start count goes from 1 to 2 and back to 1, so the frustrum stays started, yet the open
    // streams are closed.
    FSTOP(&fail);
    EXPECT_EQ(fail, 0);
    EXPECT_EQ(gc_openStreamCount, 0);
    EXPECT_EQ(gc_frustrumStartCount, 1);
    Opened first = openWrite(4, 1, "fresh");
    EXPECT_EQ(first.id, 1);
    closeStream(4, first.id);
}

TEST_F(FrustrumTest, CloseActionsAndTheRollbackFile) {
    Opened keep = openWrite(4, 1, "keep");
    Opened drop = openWrite(4, 1, "drop");
    EXPECT_EQ(closeStream(4, keep.id, 1), 0);
    EXPECT_EQ(closeStream(4, drop.id, 2), 0);
    EXPECT_TRUE(fs::exists("keep.x_b"));
    EXPECT_FALSE(fs::exists("drop.x_b"));

    int guise = 1, minSize = 10, maxSize = 4096, actual = 0, id = 0, fail = -1;
    FFOPRB(&guise, &minSize, &maxSize, &actual, &id, &fail);
    ASSERT_EQ(fail, 0);
    // The size granted is the maximum asked for, not the minimum.
    EXPECT_EQ(actual, 4096);
    EXPECT_EQ(writeBytes(1, id, "0123456789"), 0);
    int pos = 4, at = -1;
    // Positions count bytes from 0, so 4 lands on the character "4" and a read of three gives
    // "456".
    FFSEEK(&guise, &id, &pos, &fail);
    EXPECT_EQ(fail, 0);
    FFTELL(&guise, &id, &at, &fail);
    EXPECT_EQ(at, 4);
    EXPECT_EQ(readOnce(1, id, 3, &fail), "456");
    int other = 2;
    FFSEEK(&other, &id, &pos, &fail);
    EXPECT_EQ(fail, 99);
    FFTELL(&other, &id, &at, &fail);
    EXPECT_EQ(fail, 99);
    EXPECT_TRUE(fs::exists("rollback.001"));
    // Action 1 would keep an ordinary file, but a rollback file is removed on closing.
    EXPECT_EQ(closeStream(1, id), 0);
    EXPECT_FALSE(fs::exists("rollback.001"));
    int wrongGuise = 4;
    FFOPRB(&wrongGuise, &minSize, &maxSize, &actual, &id, &fail);
    EXPECT_EQ(fail, 99);
}

TEST_F(FrustrumTest, NotStartedAndUnmatchedStop) {
    gc_StopEngine();  // the kernel's stop has stopped the frustrum
    int fail = -1;
    EXPECT_EQ(openWrite(4, 1, "late").ifail, 99);
    // A stop without a start reports 99 and leaves the count at 0 instead of taking it below.
    FSTOP(&fail);
    EXPECT_EQ(fail, 99);
    EXPECT_EQ(gc_frustrumStartCount, 0);
    FSTART(&fail);
    EXPECT_EQ(fail, 0);
    Opened o = openWrite(4, 1, "works");
    EXPECT_EQ(o.ifail, 0);
    EXPECT_EQ(o.id, 1);
    // The stream is still open here; the stop closes it and leaves its file on disk.
    FSTOP(&fail);
    EXPECT_TRUE(fs::exists("works.x_b"));  // a stop never removes files
    FABORT(&fail);
    EXPECT_EQ(fail, 0);
    // Starts the engine again so that the fixture finds a running session when it cleans up.
    gc_StartEngine(0, 0, 0);
}

TEST_F(FrustrumTest, ShortFileNames) {
    struct Case {
        int guise, format, number;
        const char* name;
    };
    // The name is d, a letter for the guise, a letter for the format, ps or ng for the sign, and
    // two digits. So guise 2, format 1 and number 5 give d, n, b, ps, 05 and a closing k. An
    // unknown guise or format becomes an underscore, and the numbers 0 and 21 give two underscores
    // in place of digits.
    const Case cases[] = {{2, 1, 5, "dnbps05k"}, {4, 2, -12, "dxtng12?"}, {9, 3, 0, "d__ps__k"}, {6, 1, 21, "dsbps__k"}};
    for (const Case& c : cases) {
        char name[256] = {};
        int length = 0, fail = -1;
        gc_MakeShortFileName(&c.guise, &c.format, &c.number, name, &length, &fail);
        EXPECT_EQ(fail, 0);
        // The name is taken by its returned length, not up to a terminating zero.
        EXPECT_EQ(std::string(name, static_cast<size_t>(length)), c.name);
    }
}
