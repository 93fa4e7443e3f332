#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A set of contact-pair keys (two instance ids in one number, never 0) for telling the touches of
// this physics step from those of the last: open addressing over a table that is cleared, not
// freed, between steps, so that it grows only when more pairs touch than ever before. The table
// remembers which slots it filled, so clearing a few touches from a large table empties just
// those slots instead of the whole table.
class ContactKeySet {
public:
    explicit ContactKeySet(std::size_t expectedKeys = 1024);

    // False if the key was there already.
    bool Insert(std::uint64_t key);
    bool Contains(std::uint64_t key) const;
    void Clear();
    std::size_t size() const { return size_; }

private:
    static constexpr std::uint64_t Empty = 0;

    std::size_t SlotOf(std::uint64_t key) const;
    void Grow();

    std::vector<std::uint64_t> slots_;  // a power of two, at most half full
    std::vector<std::uint32_t> filled_;  // the slots holding a key, room kept for half the table
    std::size_t mask_ = 0;
    int shift_ = 0;
    std::size_t size_ = 0;
};

}  // namespace engine
