/*
 * Stores keys by linear probing in a power-of-two table, with filled_ recording each occupied slot
 * for a cheap Clear. Staying at most half full guarantees an empty slot, which is what ends every
 * probe for an absent key.
 */
#include "engine/physics/ContactKeySet.h"

#include <algorithm>
#include <bit>

namespace engine {

ContactKeySet::ContactKeySet(std::size_t expectedKeys) {
    // The default 1024 keys give 2048 slots, mask 2047 and shift 64 - 11 = 53, so a hash's top 11
    // bits pick the slot.
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(expectedKeys * 2, 16));
    slots_.assign(capacity, Empty);
    filled_.reserve(capacity / 2);
    mask_ = capacity - 1;
    shift_ = 64 - std::countr_zero(capacity);
}

std::size_t ContactKeySet::SlotOf(std::uint64_t key) const {
    // Fibonacci hashing: the ids in a key are small consecutive numbers, the product spreads them.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
}

bool ContactKeySet::Insert(std::uint64_t key) {
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    for (std::size_t slot = SlotOf(key);; slot = (slot + 1) & mask_) {
        if (slots_[slot] == key) return false;
        if (slots_[slot] == Empty) {
            slots_[slot] = key;
            filled_.push_back(static_cast<std::uint32_t>(slot));
            ++size_;
            return true;
        }
    }
}

bool ContactKeySet::Contains(std::uint64_t key) const {
    for (std::size_t slot = SlotOf(key);; slot = (slot + 1) & mask_) {
        if (slots_[slot] == key) return true;
        if (slots_[slot] == Empty) return false;
    }
}

void ContactKeySet::Clear() {
    if (size_ == 0) return;
    // Past an eighth of the table, one sweep over it is cheaper than jumping between slots.
    if (filled_.size() * 8 < slots_.size()) {
        // With 2048 slots this path serves up to 255 keys; at 256 the sweep takes over.
        for (const std::uint32_t slot : filled_) slots_[slot] = Empty;
    } else {
        std::fill(slots_.begin(), slots_.end(), Empty);
    }
    filled_.clear();
    size_ = 0;
}

void ContactKeySet::Grow() {
    std::vector<std::uint64_t> old;
    old.swap(slots_);
    slots_.assign(old.size() * 2, Empty);
    filled_.clear();
    filled_.reserve(slots_.size() / 2);
    mask_ = slots_.size() - 1;
    // One more hash bit for twice the slots, so keys move and filled_ is rebuilt by reinserting.
    // The table is then about a quarter full, so Insert cannot call Grow again here.
    --shift_;
    size_ = 0;
    for (const std::uint64_t key : old) {
        if (key != Empty) Insert(key);
    }
}

}  // namespace engine
