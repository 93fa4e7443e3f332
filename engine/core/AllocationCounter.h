#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

namespace engine {

// Heap allocations made through global operator new since the program started. Only a program that
// links crushlane_allocation_counter (which replaces the global operator new with one that counts)
// can ask: `crushlane` itself (sim --count-allocations), the benchmarks and the tests that check
// that steady play allocates nothing. Counting costs one relaxed atomic add per allocation.
//
// Steady play is to allocate nothing, with two kinds of exception, which code marks with an
// Allow scope so that the counts can tell them apart (the scopes cost nothing in other programs):
// a component's first life (its first activation and its first start, when its lists fill once as
// its object first comes into play), and an object brought into play on purpose (a pool that
// grows, the coin a kill reward sends flying).
class AllocationCounter {
public:
    enum class Allowance : std::uint8_t { None, FirstLife, NewObject };
    static constexpr std::size_t AllowanceCount = 3;

    // Every allocation.
    static std::size_t Count();
    // The allocations made inside Allow scopes of one kind.
    static std::size_t Count(Allowance allowance);

    // Marks the allocations of its lifetime (on this thread) as allowed for the given reason.
    class Allow {
    public:
        explicit Allow(Allowance allowance) : previous_(current_) { current_ = allowance; }
        ~Allow() { current_ = previous_; }
        Allow(const Allow&) = delete;
        Allow& operator=(const Allow&) = delete;

    private:
        Allowance previous_;
    };

    // The reason in force on this thread, read by the counting operator new.
    static Allowance Current() { return current_; }

    // Components that came into play for the first time (their first activation) other than inside
    // a NewObject scope: the frame that brings a pooled object into its first life, and the one
    // after, may fill lists of other objects too (listeners on it), so counts set those frames apart.
    static std::size_t FirstLives() { return firstLives_; }
    static void NoteFirstLife() {
        if (current_ != Allowance::NewObject) ++firstLives_;
    }

    // Finding where steady play allocates: while stacks are kept, the call stacks of the first
    // StackCapacity allocations made outside Allow scopes since the last ForgetStacks are kept
    // (without allocating), to be printed once the frame is known to be one of steady play.
    static constexpr std::size_t StackCapacity = 16;
    static constexpr int StackDepth = 40;
    struct Stack {
        std::size_t bytes = 0;
        int depth = 0;
        void* frames[StackDepth] = {};
    };
    static void KeepStacks(bool keep);
    static void ForgetStacks();
    // The stacks kept since the last ForgetStacks (at most StackCapacity).
    static std::size_t KeptStacks();
    static const Stack& KeptStack(std::size_t index);
    // The index in `frames` of the code that asked for the memory: the frames before it are the
    // counter's and operator new's own.
    static int FirstCaller(const Stack& stack);
    // One line per caller, innermost first, below the counter's own frames: the function's name
    // where the program exports it, and always its file and offset, which
    // `addr2line -Cfi -e FILE OFFSET` turns into a source line (scripts/allocation-traces does).
    static void Print(const Stack& stack, std::ostream& out);

private:
    static inline thread_local Allowance current_ = Allowance::None;
    static inline thread_local std::size_t firstLives_ = 0;
};

}  // namespace engine
