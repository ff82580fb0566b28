// Kernel session: start the engine, build a block, save it as a part file through the
// frustrum, restore it, report what came back and the kernel version, stop.
#include "demo/demoSection.h"
#include "kernel/gcEnt.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// The result is the number of items, or -1 when the kernel call returns an error. The ask function
// allocates the list, so it is freed here even though only its length is wanted.
int countOf(int body, PK_ERROR_code_t (*ask)(PK_ENTITY_t, int*, PK_ENTITY_t**)) {
    int n = 0;
    PK_ENTITY_t* items = nullptr;
    if (gc_kernelCall([&] { return ask(body, &n, &items); }) != 0) return -1;
    gc_MemoryFree(items);
    return n;
}

} // namespace

ZEP_DEMO_SECTION(20, "Kernel session") {
    gc_StartEngine(0, 0, 0);
    std::printf("kernel version: %s\n", gc_GetEngineVersion().toUtf8().c_str());

    double centre[3] = {0.0, 0.0, 0.0}, axis[3] = {0.0, 0.0, 1.0}, x = 40.0, y = 25.0, z = 10.0;
    int block = 0, fail = 0;
    gc_kernelCall([&] { CRBXSO(centre, axis, &x, &y, &z, &block, &fail); });
    // Every return after gc_StartEngine stops the engine first.
    if (fail != 0) {
        std::printf("block not made (fault %d)\n", fail);
        gc_StopEngine();
        return;
    }
    std::printf("block 40 x 25 x 10: %s with %d faces\n", gc_wrap<gcEnt_w>(block)->getName().toUtf8().c_str(),
                countOf(block, PK_BODY_ask_faces));

    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "zep_demo_kernel_XXXXXX").string();
    // mkdtemp writes the unique name over the XXXXXX in the string's own buffer, so pattern names
    // the new directory afterwards.
    if (!mkdtemp(pattern.data())) {
        std::printf("no temporary directory\n");
        gc_StopEngine();
        return;
    }
    std::filesystem::path dir = pattern;
    // The key carries no extension, while the file on disk is looked up as key + ".x_b". The save
    // and the restore must use the same key and length.
    std::string key = (dir / "block").string();
    int len = static_cast<int>(key.size());
    gc_kernelCall([&] { SAVMOD(&block, &len, key.c_str(), &fail); });
    // Given ec, file_size returns the largest uintmax_t for a missing file instead of throwing, so
    // this line prints even after a failed save.
    std::printf("saved through the frustrum: %s (fault %d, %ju bytes)\n", (key + ".x_b").c_str(), fail,
                static_cast<uintmax_t>(std::filesystem::file_size(key + ".x_b", ec)));

    int restored = 0;
    gc_kernelCall([&] { GETMOD(&len, key.c_str(), &restored, &fail); });
    if (fail == 0) {
        // An intact block comes back with 6 faces, 12 edges and 8 vertices.
        std::printf("restored body %d: %d faces, %d edges, %d vertices\n", restored,
                    countOf(restored, PK_BODY_ask_faces), countOf(restored, PK_BODY_ask_edges),
                    countOf(restored, PK_BODY_ask_vertices));
    } else {
        std::printf("restore failed (fault %d)\n", fail);
    }
    std::printf("kernel memory in use: %u bytes\n", gc_MemoryUsed());
    gc_StopEngine();
    std::filesystem::remove_all(dir, ec);
    std::printf("session stopped\n");
}
