// Kernel support of the fuzz targets: a frustrum whose files live in memory and whose blocks
// come from malloc with a ledger, and a session started once per process.
#pragma once

#include <map>
#include <string>

namespace zepfuzz {

// Files the kernel reads and writes, by the name the frustrum derives from guise, format and key.
std::map<std::string, std::string>& memoryFiles();
std::string memoryFileName(int guise, int format, const std::string& key);

// Registers the memory frustrum and starts the session on first call; aborts when it cannot.
void startKernelSession();

// Blocks handed out by FMALLO and not yet returned through FMFREE.
long long liveKernelBlocks();

// FMALLO fails after n more blocks (n < 0: never).
void failAllocationAfter(int n);

}  // namespace zepfuzz
