#ifndef QUICKSORT_TESTS_SMALL_STACK_H
#define QUICKSORT_TESTS_SMALL_STACK_H

// Threads on small stacks, for the tests of how much stack the sort takes.

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

// Runs body on a thread of its own; attr, set up by the caller, says how its
// stack is made.
template <typename Body>
void runOnThread(pthread_attr_t& attr, Body& body) {
    pthread_t thread;
    const auto trampoline = [](void* arg) -> void* {
        (*static_cast<Body*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, trampoline, &body), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
}

// Runs body on a thread whose stack is stackBytes, as the C library makes
// one, with its guard page below: going past the stack faults.
template <typename Body>
void runOnStackOf(std::size_t stackBytes, Body& body) {
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, stackBytes), 0);
    runOnThread(attr, body);
    pthread_attr_destroy(&attr);
}

// A thread's stack of stackBytes right above a neighbour's of
// neighbourBytes, in one mapping, as the stacks of a process's threads lie
// side by side, with nothing between them; both painted, so that what a
// thread run on it wrote is seen.
class NeighbouringStacks {
public:
    static constexpr unsigned char paint = 0x5a;

    NeighbouringStacks(std::size_t stackBytes, std::size_t neighbourBytes)
        : stackBytes_(stackBytes), neighbourBytes_(neighbourBytes) {
        void* const region = mmap(nullptr, stackBytes + neighbourBytes, PROT_READ | PROT_WRITE,
                                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (region != MAP_FAILED) {
            region_ = static_cast<unsigned char*>(region);
            std::memset(region_, paint, stackBytes + neighbourBytes);
        }
    }
    NeighbouringStacks(const NeighbouringStacks&) = delete;
    NeighbouringStacks& operator=(const NeighbouringStacks&) = delete;
    ~NeighbouringStacks() {
        if (region_ != nullptr) {
            munmap(region_, stackBytes_ + neighbourBytes_);
        }
    }

    // Runs body on a thread whose stack is the upper part of the mapping.
    template <typename Body>
    void run(Body& body) {
        ASSERT_NE(region_, nullptr) << "no memory mapped for the stacks";
        pthread_attr_t attr;
        ASSERT_EQ(pthread_attr_init(&attr), 0);
        ASSERT_EQ(pthread_attr_setstack(&attr, region_ + neighbourBytes_, stackBytes_), 0);
        runOnThread(attr, body);
        pthread_attr_destroy(&attr);
    }

    // How many bytes of the neighbour's stack are no longer as painted.
    std::size_t neighbourBytesChanged() const {
        return static_cast<std::size_t>(std::count_if(
            region_, region_ + neighbourBytes_, [](unsigned char byte) { return byte != paint; }));
    }

    // How far down from its top the thread wrote into its own stack: its
    // descriptor and thread-local storage, which the C library keeps there,
    // included.
    std::size_t stackBytesUsed() const {
        const unsigned char* const stack = region_ + neighbourBytes_;
        const unsigned char* const lowest = std::find_if(
            stack, stack + stackBytes_, [](unsigned char byte) { return byte != paint; });
        return static_cast<std::size_t>(stack + stackBytes_ - lowest);
    }

private:
    unsigned char* region_ = nullptr;
    std::size_t stackBytes_;
    std::size_t neighbourBytes_;
};

#endif
