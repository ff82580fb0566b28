// Test support for the kernel stand-in: a recording frustrum (files in memory, memory through
// malloc with a ledger, one foreign curve) and a fixture that runs each test in its own
// session and temporary directory.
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

// A session with the recording frustrum, started for each test in a fresh temporary directory.
class KernelTest : public zep::TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;
    bool journal_ = false;
};

// Helpers: each fails the current test on a kernel fault.
int makeBox(double cx, double cy, double cz, double dx, double dy, double dz);
int makeCylinder(double bx, double by, double bz, double r, double h);
std::vector<int> faces(int body);
std::vector<int> edges(int body);
std::vector<int> vertices(int body);
// The last face of the body (in kernel order) whose surface is of the class; 0 when none.
int faceOfSurfaceClass(int body, int surfaceClass);
std::vector<double> box(int entity);  // low then high corner
double volume(int body);               // through MASSPR
// A one-face sheet copied from the face of a box lying on coordinate coord = value.
int sheetFromBoxFace(int boxBody, int coord, double value);
bool alive(int tag);
int intList(const std::vector<int>& values);
std::vector<int> listItems(int list);  // tag list
int defineAttdef(const std::string& name, int cls, std::vector<int> owners, std::vector<int> fields);
int addIntAttrib(int owner, int def, std::vector<int> values);
std::vector<int> attribs(int owner, int def);
std::vector<int> intsOf(int attrib);

}  // namespace edspstest
