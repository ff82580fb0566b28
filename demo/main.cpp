// The demo host: runs each registered section in order, printing what a host would read.
#include "demo/demoSection.h"
#include <cstdio>

int main() {
    for (auto& entry : demo::sections()) {
        std::printf("== %s ==\n", entry.second.first.c_str());
        entry.second.second();
        std::printf("\n");
    }
    return 0;
}
