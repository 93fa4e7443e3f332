#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class btCollisionShape;
class btRigidBody;

namespace engine {

// Room for the Bullet bodies of one physics world, in chunks of consecutive slots. A collider's
// body is made here when it enters the simulation and given back when it leaves, so the bodies
// Bullet walks every step lie close together (lowest free slots first) instead of among the other
// objects of the scene, and pooled objects coming back reuse free slots without allocating.
class BodySlab {
public:
    static constexpr std::size_t SlotsPerChunk = 512;

    BodySlab() = default;
    BodySlab(const BodySlab&) = delete;
    BodySlab& operator=(const BodySlab&) = delete;
    ~BodySlab();

    // A static body (mass 0) of the shape, in a free slot; a new chunk when none is free.
    btRigidBody& Make(btCollisionShape& shape);
    // Room for at least `bodies` bodies, so that making them allocates nothing.
    void Reserve(std::size_t bodies);
    // Ends the body and frees its slot. The body must come from this slab and be out of the world.
    void Release(btRigidBody& body);

    std::size_t inUse() const { return inUse_; }
    std::size_t capacity() const { return chunks_.size() * SlotsPerChunk; }

private:
    // Raw room for one body; sized in the source, where Bullet's types are complete.
    struct Slot;
    struct SlotDeleter {
        void operator()(Slot* slots) const;
    };
    void AddChunk();

    std::vector<std::unique_ptr<Slot[], SlotDeleter>> chunks_;
    std::vector<Slot*> free_;  // highest address first, so that the back is the lowest
    std::size_t inUse_ = 0;
};

}  // namespace engine
