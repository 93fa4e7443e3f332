// The counter's debugging mode: while stacks are kept, where each allocation outside an Allow
// scope came from, without the keeping itself allocating.
#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <string>

#include "engine/core/AllocationCounter.h"

namespace {

using engine::AllocationCounter;

void* volatile lastBlock = nullptr;

// Allocates from a function of its own and says where it will return to.
[[gnu::noinline]] void* AllocateHere(std::size_t bytes, void*& returnAddress) {
    returnAddress = __builtin_extract_return_addr(__builtin_return_address(0));
    void* block = ::operator new(bytes);
    lastBlock = block;  // not a tail call: this frame is on the stack when it allocates
    return block;
}

class KeptStacks : public ::testing::Test {
protected:
    KeptStacks() { AllocationCounter::KeepStacks(true); }
    ~KeptStacks() override { AllocationCounter::KeepStacks(false); }
};

TEST_F(KeptStacks, AnAllocationKeepsItsSizeAndTheCallerThatAskedForIt) {
    void* returnAddress = nullptr;
    AllocationCounter::ForgetStacks();
    void* block = AllocateHere(24, returnAddress);
    ASSERT_EQ(AllocationCounter::KeptStacks(), 1u);
    const AllocationCounter::Stack& stack = AllocationCounter::KeptStack(0);
    ::operator delete(block);
    EXPECT_EQ(stack.bytes, 24u);
    const int caller = AllocationCounter::FirstCaller(stack);
    ASSERT_LT(caller + 1, stack.depth);
    // The first frame after the counter's own is AllocateHere's: the next is where it returns to.
    EXPECT_EQ(stack.frames[caller + 1], returnAddress);
    std::ostringstream printed;
    AllocationCounter::Print(stack, printed);
    const std::string lines = printed.str();
    EXPECT_EQ(lines.rfind("    #0 ", 0), 0u) << lines;
    EXPECT_NE(lines.find("+0x"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("    #" + std::to_string(stack.depth - caller) + " "), std::string::npos) << lines;
}

TEST_F(KeptStacks, AllowedAllocationsAreNotKeptAndTheFirstOnesFillTheRoom) {
    AllocationCounter::ForgetStacks();
    {
        const AllocationCounter::Allow allowed(AllocationCounter::Allowance::NewObject);
        ::operator delete(::operator new(8));
    }
    EXPECT_EQ(AllocationCounter::KeptStacks(), 0u);
    AllocationCounter::ForgetStacks();
    const std::size_t before = AllocationCounter::Count();
    for (std::size_t i = 0; i < AllocationCounter::StackCapacity + 5; ++i) {
        ::operator delete(::operator new(100 + i));
    }
    EXPECT_EQ(AllocationCounter::Count() - before, AllocationCounter::StackCapacity + 5);
    ASSERT_EQ(AllocationCounter::KeptStacks(), AllocationCounter::StackCapacity);
    EXPECT_EQ(AllocationCounter::KeptStack(0).bytes, 100u);
    EXPECT_EQ(AllocationCounter::KeptStack(AllocationCounter::StackCapacity - 1).bytes,
              100u + AllocationCounter::StackCapacity - 1);
    AllocationCounter::ForgetStacks();
    EXPECT_EQ(AllocationCounter::KeptStacks(), 0u);
}

TEST(AllocationCounter, StacksAreKeptOnlyWhileAsked) {
    AllocationCounter::KeepStacks(false);
    ::operator delete(::operator new(16));
    EXPECT_EQ(AllocationCounter::KeptStacks(), 0u);
}

}  // namespace
