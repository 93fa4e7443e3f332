#include "engine/physics/BodySlab.h"

#include <algorithm>
#include <functional>
#include <new>

#include <btBulletDynamicsCommon.h>

namespace engine {

struct BodySlab::Slot {
    alignas(btRigidBody) unsigned char bytes[sizeof(btRigidBody)];
};

void BodySlab::SlotDeleter::operator()(Slot* slots) const { delete[] slots; }

BodySlab::~BodySlab() = default;  // bodies still made are the world's to end before this

btRigidBody& BodySlab::Make(btCollisionShape& shape) {
    if (free_.empty()) AddChunk();
    Slot* slot = free_.back();
    free_.pop_back();
    ++inUse_;
    const btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &shape);
    return *new (slot->bytes) btRigidBody(info);
}

void BodySlab::Reserve(std::size_t bodies) {
    while (capacity() < bodies) AddChunk();
}

void BodySlab::Release(btRigidBody& body) {
    body.~btRigidBody();
    auto* slot = reinterpret_cast<Slot*>(&body);
    // Kept in order, highest first, so that the next body takes the lowest free slot and the
    // bodies in play stay packed at the front.
    free_.insert(std::upper_bound(free_.begin(), free_.end(), slot, std::greater<>()), slot);
    --inUse_;
}

void BodySlab::AddChunk() {
    auto& chunk = chunks_.emplace_back(new Slot[SlotsPerChunk]);
    // Room for every slot, so that giving one back never allocates.
    free_.reserve(capacity());
    std::vector<Slot*> added;
    added.reserve(SlotsPerChunk);
    for (std::size_t i = SlotsPerChunk; i > 0; --i) added.push_back(&chunk[i - 1]);
    free_.insert(free_.begin(), added.begin(), added.end());
    std::sort(free_.begin(), free_.end(), std::greater<>());
}

}  // namespace engine
