#include "engine/core/AllocationCounter.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>

namespace {
using engine::AllocationCounter;

std::atomic<std::size_t> allocations{0};
std::array<std::atomic<std::size_t>, AllocationCounter::AllowanceCount> allowed{};

// Kept stacks. Arrays made up front: keeping a stack must not allocate through operator new.
std::atomic<bool> keepStacks{false};
std::atomic<std::size_t> stacksSeen{0};
std::array<AllocationCounter::Stack, AllocationCounter::StackCapacity> stacks{};
// backtrace() may allocate the first time it runs (through malloc, not counted); nothing it does
// may come back here.
thread_local bool keepingStack = false;

void KeepStack(std::size_t bytes) {
    if (keepingStack || AllocationCounter::Current() != AllocationCounter::Allowance::None) return;
    const std::size_t index = stacksSeen.fetch_add(1, std::memory_order_relaxed);
    if (index >= stacks.size()) return;
    keepingStack = true;
    AllocationCounter::Stack& stack = stacks[index];
    stack.bytes = bytes;
    stack.depth = backtrace(stack.frames, AllocationCounter::StackDepth);
    keepingStack = false;
}

void Note(std::size_t bytes) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    allowed[static_cast<std::size_t>(AllocationCounter::Current())].fetch_add(1, std::memory_order_relaxed);
    if (keepStacks.load(std::memory_order_relaxed)) KeepStack(bytes);
}

// The operator new (or new[]) a kept stack starts in, by its mangled name.
bool IsOperatorNew(const char* name) {
    return name && (std::strncmp(name, "_Znw", 4) == 0 || std::strncmp(name, "_Zna", 4) == 0);
}

void* CountedAllocate(std::size_t size) {
    Note(size);
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment) {
    Note(size);
    const std::size_t align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* block = std::aligned_alloc(align, rounded ? rounded : align)) return block;
    throw std::bad_alloc();
}
}  // namespace

namespace engine {
std::size_t AllocationCounter::Count() { return allocations.load(std::memory_order_relaxed); }
std::size_t AllocationCounter::Count(Allowance allowance) {
    return allowed[static_cast<std::size_t>(allowance)].load(std::memory_order_relaxed);
}

void AllocationCounter::KeepStacks(bool keep) {
    if (keep) {
        // The unwinder loads itself on its first use: not inside a counted frame.
        void* frame[1];
        backtrace(frame, 1);
    }
    ForgetStacks();
    keepStacks.store(keep, std::memory_order_relaxed);
}

void AllocationCounter::ForgetStacks() { stacksSeen.store(0, std::memory_order_relaxed); }

std::size_t AllocationCounter::KeptStacks() {
    const std::size_t seen = stacksSeen.load(std::memory_order_relaxed);
    return seen < stacks.size() ? seen : stacks.size();
}

const AllocationCounter::Stack& AllocationCounter::KeptStack(std::size_t index) { return stacks.at(index); }

int AllocationCounter::FirstCaller(const Stack& stack) {
    // operator new is found by its name, which the program exports for the libraries that call it.
    int first = 0;
    for (int i = 0; i < stack.depth; ++i) {
        Dl_info info{};
        if (dladdr(stack.frames[i], &info) && IsOperatorNew(info.dli_sname)) first = i + 1;
    }
    return first < stack.depth ? first : 0;
}

void AllocationCounter::Print(const Stack& stack, std::ostream& out) {
    // Innermost first; the frames of the counter and of operator new itself are left out.
    const int first = FirstCaller(stack);
    for (int i = first; i < stack.depth; ++i) {
        // A return address: the call is the byte before it.
        const auto address = reinterpret_cast<std::uintptr_t>(stack.frames[i]) - 1;
        Dl_info info{};
        out << "    #" << (i - first) << " ";
        if (!dladdr(reinterpret_cast<void*>(address), &info) || !info.dli_fname) {
            out << "0x" << std::hex << address << std::dec << "\n";
            continue;
        }
        if (info.dli_sname) {
            int status = 0;
            char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
            out << (status == 0 && demangled ? demangled : info.dli_sname) << " ";
            std::free(demangled);
        }
        // The file by its full path, so that the line can be read from any folder.
        char* file = realpath(info.dli_fname, nullptr);
        const auto base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
        out << "(" << (file ? file : info.dli_fname) << "+0x" << std::hex << (address - base) << std::dec << ")\n";
        std::free(file);
    }
}
}  // namespace engine

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return CountedAllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return CountedAllocateAligned(size, alignment); }
// The non-throwing forms too (std::inplace_merge and std::stable_sort use them), so that every new
// is counted and every block is freed by the allocator that made it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
    return operator new(size, alignment, tag);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
