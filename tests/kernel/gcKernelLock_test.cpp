#include "tests/support/bodyFixtures.h"
#include "drawing/gcGraphicsOutput.h"
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace fixtures = zep::fixtures;

using LockTest = fixtures::KernelSessionTest;

TEST_F(LockTest, TwoThreadsNeverOverlapInsideTheBracket) {
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    int block = fixtures::block();
    auto worker = [&] {
        for (int i = 0; i < 200; ++i) {
            gc_kernelCall([&] {
                if (inside.fetch_add(1) != 0) overlapped = true;
                PK_LOGICAL_t is = 0;
                PK_ENTITY_is(block, &is);
                inside.fetch_sub(1);
                return is;
            });
            // Real wrapper calls from both threads too.
            fixtures::as<gcEnt_w>(block)->isValid();
        }
    };
    std::thread a(worker), b(worker);
    a.join();
    b.join();
    EXPECT_FALSE(overlapped);
}

TEST_F(LockTest, RenderingThreadKeepsTheLockWhileCallbacksReenter) {
    int block = fixtures::block();
    std::atomic<bool> rendering{false}, renderDone{false}, otherRan{false}, otherBeforeEnd{false};
    std::thread renderer([&] {
        // A rendering call holds the lock; the kernel calls back on this thread.
        gc_kernelCall([&] {
            int fail = -1, zero = 0;
            GOSGMT(&zero, &zero, nullptr, &zero, nullptr, &zero, nullptr, &fail);
            EXPECT_EQ(fail, 0);
            {
                gcKernelOwnerGuard_c owner;  // as each callback does while it runs
                EXPECT_EQ(fixtures::as<gcEnt_w>(block)->isValid(), 1);  // wrapper call inside: no deadlock
                rendering = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                EXPECT_EQ(fixtures::as<gcEnt_w>(block)->identity(-1), 5006);
            }
            renderDone = true;
        });
    });
    while (!rendering) std::this_thread::yield();
    std::thread other([&] {
        fixtures::as<gcEnt_w>(block)->isValid();  // waits for the rendering call
        otherBeforeEnd = !renderDone;
        otherRan = true;
    });
    renderer.join();
    other.join();
    EXPECT_TRUE(otherRan);
    EXPECT_FALSE(otherBeforeEnd);
    EXPECT_EQ(gc_kernelLock.ownerThreadId.load(), 0u);
}

TEST_F(LockTest, UnwindingClearsTheOwnerAndReleasesTheLock) {
    try {
        gcKernelOwnerGuard_c owner;
        EXPECT_EQ(gc_kernelLock.ownerThreadId.load(), suCriticalSection_c::currentThreadId());
        throw std::runtime_error("callback failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(gc_kernelLock.ownerThreadId.load(), 0u);

    try {
        gc_kernelCall([]() -> int { throw std::runtime_error("inside a bracket"); });
    } catch (const std::runtime_error&) {
    }
    // Another thread can take the lock at once.
    bool taken = false;
    std::thread t([&] {
        taken = gc_kernelLock.CCriticalSection::Lock(1000) != 0;
        if (taken) gc_kernelLock.CCriticalSection::Unlock();
    });
    t.join();
    EXPECT_TRUE(taken);
}

TEST_F(LockTest, AllGraphicsCallbacksAnswerZeroAndClearTheOwner) {
    int fail = -1, zero = 0, bodySegment = 2003; // an unknown segment type is refused at open
    double none = 0.0;
    GOOPSG(&bodySegment, &zero, nullptr, &zero, nullptr, &zero, nullptr, &fail);
    EXPECT_EQ(fail, 0);
    fail = -1;
    GOCLSG(&zero, &zero, nullptr, &zero, nullptr, &zero, nullptr, &fail);
    EXPECT_EQ(fail, 0);
    for (auto pixel : {GOPIXL, GOOPPX, GOCLPX}) {
        fail = -1;
        pixel(&zero, &zero, &none, &zero, &fail);
        EXPECT_EQ(fail, 0);
    }
    EXPECT_EQ(gc_kernelLock.ownerThreadId.load(), 0u);
}
