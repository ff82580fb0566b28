// A kernel session over a recording frustrum (files in memory, memory through malloc with a
// ledger, one foreign curve), started for each test in a fresh temporary directory.
#pragma once

#include "edsps/frustrum.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/testSeam.h"
#include "edsps/tokens.h"
#include "tests/support/TempDir.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace edspstest {

// Everything the kernel asked of the frustrum.
struct Recorder {
    std::vector<std::string> calls;             // callback names in call order
    std::map<std::string, std::string> files;   // file name -> bytes
    struct Stream {
        std::string name;
        bool writing = false;
        bool text = false;
        size_t pos = 0;
    };
    std::map<int, Stream> streams;
    int nextId = 1;
    std::set<void*> liveBlocks;
    long long bytesOut = 0;
    int failNextAlloc = 0;      // 1: FMALLO fails; 2: FMALLO calls KABORT and fails
    int foreignEvaluations = 0;
    int count(const std::string& name) const;
    void reset();
};
Recorder& recorder();
PK_SESSION_frustrum_t recordingFrustrum();
std::string fileName(int guise, int format, const char* key, int keylen);

// The session over the recording frustrum, journalled when journal_ is set before SetUp.
class RecordedSessionTest : public zep::TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;
    bool journal_ = false;
};

}  // namespace edspstest
