#include "tests/support/bodyFixtures.h"
#include "kernel/gcEnvironment.h"
#include "kernel/gcFrustrumStream.h"
#include "kernel/gcSessionInternal.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace fixtures = zep::fixtures;

namespace {

std::string fileText(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

int writeFile(int guise, int format, const std::string& key, const std::string& partTwo, const std::string& data) {
    int len = static_cast<int>(key.size()), p2 = static_cast<int>(partTwo.size()), id = 0, fail = 0;
    FFOPWR(&guise, &format, key.data(), &len, partTwo.data(), &p2, &id, &fail);
    if (fail) return fail;
    int n = static_cast<int>(data.size()), action = 1;
    FFWRIT(&guise, &id, &n, data.data(), &fail);
    FFCLOS(&guise, &id, &action, &fail);
    return fail;
}

class PartHeaderTest : public fixtures::KernelSessionTest {
protected:
    void SetUp() override {
        fixtures::KernelSessionTest::SetUp();
        setenv("PROCESSOR_ARCHITECTURE", "x86_64", 1);
        setenv("PROCESSOR_IDENTIFIER", "Model 7", 1);
        setenv("OS", "Linux", 1);
        setenv("OS_VERSION", "6.1", 1);
        gcEnvironment_c* env = gcEnvironment_c::get();
        env->setAppName(CString("Designer"));
        env->setDateCode(2001);
        env->setCompanyName(CString("Works Ltd"));
    }
    void TearDown() override {
        for (const char* v : {"PROCESSOR_ARCHITECTURE", "PROCESSOR_IDENTIFIER", "OS", "OS_VERSION"}) unsetenv(v);
        gcEnvironment_c* env = gcEnvironment_c::get();
        env->setAppName(CString());
        env->setDateCode(0);
        env->setCompanyName(CString());
        fixtures::KernelSessionTest::TearDown();
    }
};

} // namespace

TEST_F(PartHeaderTest, HeaderByteForByte) {
    ASSERT_EQ(writeFile(4, 2, "part", "A=1;B=2;C=3;", "DATA"), 0);
    int v[6];
    gc_AskKernelVersion(v);
    char fru[160];
    std::snprintf(fru, sizeof fru, "FRU=Parasolid Version %d.%d, build %d, %2d-%2d-%4d;", v[0], v[1], v[2], v[4],
                  v[5], v[3]);
    const std::string charset1 = "**ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz**************************";
    const std::string charset2 =
        "**PARASOLID !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~0123456789**************************";
    const std::string end = "**END_OF_HEADER*****************************************************************";
    std::vector<std::string> expected = {charset1, charset2, "**PART1;", "MC=x86_64;", "MC_MODEL=Model 7;",
                                         "MC_ID=unknown;", "OS=Linux;", "OS_RELEASE=6.1;", fru,
                                         "APPL=Designer-2001;", "SITE=Works Ltd;", "USER=unknown;",
                                         "FORMAT=text;", "GUISE=transmit;", "KEY=part;", "FILE=part.x_t;",
                                         "DATE", "**PART2;", "A=1;", "B=2;", "C=3;", "**PART3;", end};
    std::string text = fileText("part.x_t");
    std::vector<std::string> got = lines(text);
    ASSERT_EQ(got.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == "DATE") {
            EXPECT_TRUE(std::regex_match(got[i], std::regex("DATE=[A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3][0-9] "
                                                            "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4};")))
                << got[i];
        } else {
            EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
        }
    }
    EXPECT_EQ(charset1.size(), 80u);
    EXPECT_EQ(charset2.size(), 80u);
    EXPECT_EQ(got.back(), "DATA");
    EXPECT_EQ(text.find('\r'), std::string::npos);

    // Binary differs only in FORMAT and FILE; reading with the skip flag starts at the data.
    ASSERT_EQ(writeFile(4, 1, "part", "A=1;B", "BIN"), 0);
    std::vector<std::string> bin = lines(fileText("part.x_b"));
    EXPECT_EQ(bin[12], "FORMAT=binary;");
    EXPECT_EQ(bin[15], "FILE=part.x_b;");
    EXPECT_EQ(bin[18], "A=1;");
    EXPECT_EQ(bin[19], "**PART3;");
    int guise = 4, format = 1, len = 4, skip = 1, id = 0, fail = -1, max = 100, n = 0;
    FFOPRD(&guise, &format, "part", &len, &skip, &id, &fail);
    ASSERT_EQ(fail, 0);
    char buffer[100];
    FFREAD(&guise, &id, &max, buffer, &n, &fail);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), "BIN");
    int action = 1;
    FFCLOS(&guise, &id, &action, &fail);
}

TEST_F(PartHeaderTest, UnsetVariablesLongKeysAndLongNames) {
    for (const char* v : {"PROCESSOR_ARCHITECTURE", "PROCESSOR_IDENTIFIER", "OS", "OS_VERSION"}) unsetenv(v);
    gcEnvironment_c::get()->setAppName(CString(std::string(120, 'N')));
    gcEnvironment_c::get()->setCompanyName(CString(std::string(150, 'C')));
    const std::string key(200, 'k');
    ASSERT_EQ(writeFile(4, 1, key, "", ""), 0);
    std::vector<std::string> got = lines(fileText(key + ".x_b"));
    EXPECT_EQ(got[3], "MC=unknown;");
    EXPECT_EQ(got[4], "MC_MODEL=unknown;");
    EXPECT_EQ(got[6], "OS=unknown;");
    EXPECT_EQ(got[7], "OS_RELEASE=unknown;");
    // Over-long names are cut so the line stays under 100 characters; the line is kept.
    EXPECT_EQ(got[9], "APPL=" + std::string(87, 'N') + "-2001;");
    EXPECT_EQ(got[10], "SITE=" + std::string(94, 'C') + ";");
    EXPECT_EQ(got[14], "KEY=" + std::string(76, 'k'));
    EXPECT_EQ(got[15], std::string(80, 'k'));
    EXPECT_EQ(got[16], std::string(44, 'k') + ";");
    EXPECT_EQ(got[17].rfind("FILE=", 0), 0u);
    // The part-2 text is empty: PART3 follows PART2.
    size_t part2 = 0;
    while (part2 < got.size() && got[part2] != "**PART2;") ++part2;
    ASSERT_LT(part2 + 1, got.size());
    EXPECT_EQ(got[part2 + 1], "**PART3;");
}

TEST_F(PartHeaderTest, KeyEndingAtColumnEightyGetsALineOfItsOwn) {
    const std::string key(76, 'q');
    ASSERT_EQ(writeFile(4, 1, key, "", ""), 0);
    std::vector<std::string> got = lines(fileText(key + ".x_b"));
    EXPECT_EQ(got[14], "KEY=" + key);
    EXPECT_EQ(got[15], ";");
}

TEST_F(PartHeaderTest, FilesWithoutHeaderOrWithoutEnd) {
    { std::ofstream("plain.x_t", std::ios::binary) << "no header here\nsecond\n"; }
    int guise = 4, format = 2, len = 5, skip = 1, id = 0, fail = -1, max = 100, n = 0;
    FFOPRD(&guise, &format, "plain", &len, &skip, &id, &fail);
    ASSERT_EQ(fail, 0);
    char buffer[100];
    FFREAD(&guise, &id, &max, buffer, &n, &fail);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), "no header here\n");
    int action = 1;
    FFCLOS(&guise, &id, &action, &fail);

    // A header that never ends: the open fails with 4 and no stream stays open.
    std::string text = fileText([] {
        writeFile(4, 2, "full", "", "");
        return std::string("full.x_t");
    }());
    text = text.substr(0, text.find("**END_OF_HEADER"));
    { std::ofstream("cut.x_t", std::ios::binary) << text; }
    int open = gc_openStreamCount;
    len = 3;
    FFOPRD(&guise, &format, "cut", &len, &skip, &id, &fail);
    EXPECT_EQ(fail, 4);
    EXPECT_EQ(id, -32764);
    EXPECT_EQ(gc_openStreamCount, open);
}
