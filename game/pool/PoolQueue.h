#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace game::Pool {

// The two lists every pool keeps: objects out, in the order handed out, and idle objects, a queue
// handed out from the front and refilled at the back. Both keep the room they reserve, so taking
// and giving back never allocate once the pool has grown to its working size.
template <class Item>
class PoolQueue {
public:
    explicit PoolQueue(int reserved) {
        const auto room = static_cast<std::size_t>(std::max(reserved, 0));
        active_.reserve(room);
        idle_.reserve(room);
    }

    const std::vector<Item>& Active() const { return active_; }
    const std::vector<Item>& Idle() const { return idle_; }

    bool HasIdle() const { return !idle_.empty(); }
    const Item& FirstIdle() const { return idle_.front(); }
    void DropFirstIdle() { idle_.erase(idle_.begin()); }
    void AddIdle(Item item) { idle_.push_back(std::move(item)); }
    // A new object joins the pool: both lists keep room for every entry the pool holds, so that
    // handing objects out and taking them back never allocates, however many are out at once.
    void AddNew(Item item) {
        const std::size_t entries = active_.size() + idle_.size() + 1;
        KeepRoom(active_, entries);
        KeepRoom(idle_, entries);
        idle_.push_back(std::move(item));
    }

    // Moves the longest-idle object to the end of the list of objects out and answers it.
    Item HandOutFirstIdle() {
        Item item = std::move(idle_.front());
        idle_.erase(idle_.begin());
        active_.push_back(item);
        return item;
    }

    // Removes the first entry equal to `item` from the objects out; false when it is not out.
    bool RemoveActive(const Item& item) {
        const auto found = std::find(active_.begin(), active_.end(), item);
        if (found == active_.end()) return false;
        active_.erase(found);
        return true;
    }

    // Sets the room reserved for objects out to exactly `objectCount`. Refused (false, nothing
    // changed) when that is less than the number of objects out.
    bool SetActiveRoom(int objectCount) {
        if (objectCount < 0 || static_cast<std::size_t>(objectCount) < active_.size()) return false;
        const auto room = static_cast<std::size_t>(objectCount);
        if (room == active_.capacity()) return true;
        std::vector<Item> resized;
        resized.reserve(room);
        resized.assign(active_.begin(), active_.end());
        active_.swap(resized);
        return true;
    }

private:
    static void KeepRoom(std::vector<Item>& list, std::size_t entries) {
        if (list.capacity() < entries) list.reserve(std::max(entries, list.capacity() * 2));
    }

    std::vector<Item> active_;
    std::vector<Item> idle_;
};

}  // namespace game::Pool
