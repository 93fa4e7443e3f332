/*
 * Owns the objects of a scene and carries them from creation or copying to removal.
 * InstantiateTree copies a whole tree in passes: objects, then components, then fields, then
 * references, and activates the copy last. Destroy only marks and queues; RemoveDestroyed later
 * runs the teardown hooks and frees the memory, so pointers to a marked object hold until then.
 * Hooks can call back into the scene at many points, which is why work lists hold handles and are
 * resolved again just before use.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_map>

#include "engine/log/GuardedCall.h"
#include "engine/log/Log.h"
#include "engine/time/World.h"

namespace engine {

namespace {
// Slot in the upper half, generation in the lower, so different handles never share a key: slot 5,
// generation 2 gives 0x0000000500000002.
std::uint64_t Key(ObjectHandle handle) { return (std::uint64_t{handle.slot} << 32) | handle.generation; }

// Lists a parent before its children. InstantiateTree depends on this order, because it looks up
// the parent's copy when it makes each child.
void CollectPreorder(const SceneObject& root, std::vector<const SceneObject*>& out) {
    out.push_back(&root);
    for (const Transform* child : root.transform().children()) CollectPreorder(child->sceneObject(), out);
}
}  // namespace

namespace {

// Activation hooks that change activation again nest (a zombie's OnEnable resets its body parts):
// this many depths, each sized for a whole pooled object's tree, are made with the scene, so that
// play never makes one.
constexpr std::size_t PreparedActivationDepths = 4;
constexpr std::size_t ActivationScratchObjects = 256;
constexpr std::size_t RemovalRoom = 64;

std::unique_ptr<Scene::ActivationScratch> MakeActivationScratch(std::size_t objects) {
    auto scratch = std::make_unique<Scene::ActivationScratch>();
    scratch->changed.reserve(objects);
    scratch->wasActive.reserve(objects);
    scratch->stack.reserve(objects);
    return scratch;
}

}  // namespace

Scene::Scene(World& world, bool live) : world_(&world), live_(live) {
    // The lists of objects to remove trade buffers as they are worked through: all get room for a
    // frame's worth of removals (a coin that lands, body parts going back), so play never grows one.
    for (std::vector<ObjectHandle>* list : {&pendingObjects_, &pendingComponents_, &batchObjects_, &batchComponents_,
                                            &removedObjects_, &removedComponents_, &dueScratch_}) {
        list->reserve(RemovalRoom);
    }
    delayed_.reserve(RemovalRoom);
    // Room for 16 pointers while only 4 scratches are made, so nesting can go to 16 depths before
    // this list itself has to grow.
    activationScratch_.reserve(PreparedActivationDepths * 4);
    for (std::size_t depth = 0; depth < PreparedActivationDepths; ++depth) {
        activationScratch_.push_back(MakeActivationScratch(ActivationScratchObjects));
    }
}

Scene::~Scene() {
    // A live scene tears its objects down properly, so that listeners on process-wide events go.
    if (live_) {
        for (SceneObject* root : Roots()) Destroy(*root);
        // More passes follow only if a removal leaves new objects pending, and the limit of 8
        // keeps this loop from running on.
        for (int pass = 0; pass < 8 && !pendingObjects_.empty(); ++pass) RemoveDestroyed();
    }
    // Children before parents, so that no object outlives the links into it.
    while (!objects_.empty()) objects_.pop_back();
}

// Lends one scratch per nesting depth, so an inner activation cannot overwrite the lists an outer
// one is still walking. Each call needs a matching ReturnActivationScratch, innermost first. The
// reference stays good when the list grows, since the list holds pointers to the scratches.
Scene::ActivationScratch& Scene::TakeActivationScratch() {
    if (activationDepth_ == activationScratch_.size()) {
        // Deeper than ever before: sized like the depth above, so that it grows no more than that did.
        activationScratch_.push_back(MakeActivationScratch(activationScratch_.back()->changed.capacity()));
    }
    ActivationScratch& scratch = *activationScratch_[activationDepth_++];
    scratch.changed.clear();
    scratch.wasActive.clear();
    scratch.stack.clear();
    return scratch;
}

void Scene::ReturnActivationScratch() { --activationDepth_; }

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *objects_.back();
    if (parent) object.transform().SetParent(parent, false);
    return object;
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> roots;
    for (const auto& object : objects_) {
        if (!object->transform().parent()) roots.push_back(object.get());
    }
    return roots;
}

// A linear search that skips inactive objects; when several share a name, the first in the object
// list wins.
SceneObject* Scene::FindObject(std::string_view name) const {
    for (const auto& object : objects_) {
        if (object->activeInHierarchy() && object->name() == name) return object.get();
    }
    return nullptr;
}

Component& Scene::CounterpartIn(SceneObject& copy, const Component& original) const {
    // The copy has the same shape as the original, so the same path and index find the counterpart.
    const SceneObject& originalObject = original.sceneObject();
    const auto& components = originalObject.components();
    std::size_t index = 0;
    while (index < components.size() && components[index].get() != &original) ++index;
    return *copy.components().at(index);
}

SceneObject& Scene::Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
    const Placement placement{position, rotation};
    return InstantiateTree(original, parent, &placement);
}

SceneObject& Scene::Instantiate(const SceneObject& original, Transform* parent) {
    return InstantiateTree(original, parent, nullptr);
}

// Each pass needs the one before it complete. A field may refer to any object or component in the
// tree, so the map from originals to copies must be full before references are re-pointed.
SceneObject& Scene::InstantiateTree(const SceneObject& original, Transform* parent, const Placement* placement) {
    std::vector<const SceneObject*> sources;
    CollectPreorder(original, sources);

    ++building_;
    std::unordered_map<std::uint64_t, Object*> copies;
    std::vector<SceneObject*> made;
    made.reserve(sources.size());
    for (const SceneObject* source : sources) {
        Transform* copyParent = parent;
        // The top of the tree goes under the caller's parent; every other object finds its
        // parent's copy already in the map, thanks to the preorder.
        if (source != &original) copyParent = &static_cast<SceneObject*>(copies.at(Key(source->transform().parent()->sceneObject().Handle())))->transform();
        objects_.push_back(std::make_unique<SceneObject>(*this, std::string()));
        SceneObject& object = *objects_.back();
        CopyRecord(object, *source);  // the header: name, tag, layer, active
        if (copyParent) object.transform_->AttachTo(*copyParent);
        copies.emplace(Key(source->Handle()), &object);
        made.push_back(&object);
    }

    // Components, field by field through their descriptions.
    std::vector<std::pair<const Component*, Component*>> componentPairs;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const SceneObject& source = *sources[i];
        SceneObject& object = *made[i];
        for (const auto& component : source.components()) {
            Component* target = nullptr;
            if (component.get() == source.transform_) {
                // The new object already has its transform, so the original's is paired with that
                // one instead of adding a second.
                target = object.transform_;
            } else if (component->type_ && component->type_->create) {
                target = &object.AddComponent(*component->type_);
            } else {
                Log::Error("'" + (component->type_ ? component->type_->name : std::string("?")) +
                               "' on '" + source.name() + "' cannot be copied: its type cannot be made",
                           &source);
                continue;
            }
            copies.emplace(Key(component->Handle()), target);
            componentPairs.emplace_back(component.get(), target);
        }
    }
    for (auto& [source, target] : componentPairs) {
        source->OnBeforeFieldsRead();
        CopyHeader(*target, *source);
        CopyRecord(*target, *source);
        target->OnFieldsWritten();
    }
    // A reference into the copied tree moves to the matching copy, while one to something outside
    // it, such as a shared asset, keeps its target. Null references and those to removed targets
    // are left as they were copied.
    const RefRemapper remapper = [&copies](RefBase& ref) {
        const Object* target = ref.GetObject();
        if (!target) return;
        const auto found = copies.find(Key(target->Handle()));
        if (found != copies.end()) ref.Reset(found->second);
    };
    for (auto& [source, target] : componentPairs) RemapRecord(*target, remapper);
    // The placement is in place before any hook of the copy runs.
    if (placement) made.front()->transform().SetPositionAndRotation(placement->position, placement->rotation);
    made.front()->PropagateActive();
    --building_;

    if (live_ && !IsBuilding()) {
        // Activation hooks may remove or deactivate objects later in the list. Handles make a
        // removed one resolve to null, where the raw pointers in made would dangle, and the active
        // flag is read only when each object's turn comes.
        std::vector<ObjectHandle> order;
        order.reserve(made.size());
        for (SceneObject* object : made) order.push_back(object->Handle());
        for (const ObjectHandle handle : order) {
            auto* object = static_cast<SceneObject*>(HandleTable::Resolve(handle));
            if (object && object->activeInHierarchy_) object->Activate();
        }
    }
    return *made.front();
}

// Flags the whole subtree, though Destroy queues only its top. A later Destroy on a child then
// returns at once, and RemoveDestroyed finds the descendants by their flag.
void Scene::MarkDestroyed(SceneObject& object) {
    object.destroyed_ = true;
    for (const auto& component : object.components_) MarkDestroyed(*component);
    for (Transform* child : object.transform_->children_) MarkDestroyed(child->sceneObject());
}

void Scene::Destroy(SceneObject& object, float delaySeconds) {
    if (object.destroyed_) return;
    if (delaySeconds > 0.0f) {
        // Nothing is marked yet, so the object goes on as normal until then: a delay of 2 at time
        // 10 falls due at 12. It may be queued several times or destroyed sooner; the leftover
        // entries then do nothing.
        delayed_.push_back({object.Handle(), world_->clock().time + delaySeconds});
        return;
    }
    MarkDestroyed(object);
    pendingObjects_.push_back(object.Handle());
}

void Scene::Destroy(Component& component, float delaySeconds) {
    if (component.destroyed_) return;
    // The object keeps a plain pointer to its transform and uses it without a null test, so the
    // two must go together.
    if (&component == component.owner_->transform_) {
        Log::Error("A transform cannot be destroyed on its own; destroy its object instead", &component);
        return;
    }
    if (delaySeconds > 0.0f) {
        delayed_.push_back({component.Handle(), world_->clock().time + delaySeconds});
        return;
    }
    MarkDestroyed(component);
    pendingComponents_.push_back(component.Handle());
}

void Scene::MarkDestroyed(Component& component) {
    component.destroyed_ = true;
    // It answers until the end of the frame, but its per-frame hooks are not called again.
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component); behaviour && live_) world_->LeaveDispatch(*behaviour);
}

// Moves due entries into the ordinary queues; a due time equal to now counts. One list serves
// objects and components, so the casts tell them apart, and a target already gone resolves to null
// and fails both.
void Scene::PromoteDueDelayedDestroys() {
    if (delayed_.empty()) return;
    const double now = world_->clock().time;
    std::vector<ObjectHandle>& due = dueScratch_;
    due.clear();
    std::erase_if(delayed_, [&](const DelayedDestroy& entry) {
        if (entry.dueTime > now) return false;
        due.push_back(entry.target);
        return true;
    });
    for (const ObjectHandle handle : due) {
        Object* target = HandleTable::Resolve(handle);
        if (auto* object = dynamic_cast<SceneObject*>(target)) {
            Destroy(*object);
        } else if (auto* component = dynamic_cast<Component*>(target)) {
            Destroy(*component);
        }
    }
}

void Scene::TearDown(Component& component) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) behaviour->RefreshActiveAndEnabled();
    if (component.created_) {
        // Cleared before the hook runs, so OnDestroy is called at most once even when a component
        // and its object are both queued. A component whose created_ was never set gets no call.
        component.created_ = false;
        GuardedCall(&component, [&component] { component.OnDestroy(); });
    }
}

void Scene::TearDown(SceneObject& object) {
    if (!live_) return;
    // Indexed rather than iterated, because a hook may add components or children and so move the
    // list's storage. An object's own components are torn down before its children.
    for (std::size_t i = 0; i < object.components_.size(); ++i) TearDown(*object.components_[i]);
    for (std::size_t i = 0; i < object.transform_->children_.size(); ++i) {
        TearDown(object.transform_->children_[i]->sceneObject());
    }
}

// Works in strict order: run all teardown hooks, let the world forget the behaviours, delete
// components, unlink objects, then delete them. Nothing is freed before the hooks end, so a hook
// can still reach other objects being removed.
void Scene::RemoveDestroyed() {
    PromoteDueDelayedDestroys();
    if (pendingObjects_.empty() && pendingComponents_.empty()) return;
    // Teardown hooks may destroy more, so keep going until nothing new is marked. The lists are
    // members, reused frame after frame.
    std::vector<ObjectHandle>& objects = removedObjects_;
    std::vector<ObjectHandle>& components = removedComponents_;
    std::vector<ObjectHandle>& batchObjects = batchObjects_;
    std::vector<ObjectHandle>& batchComponents = batchComponents_;
    objects.clear();
    components.clear();
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        batchObjects.clear();
        batchComponents.clear();
        // Hooks add to the pending lists while a batch is walked, so the batch must be a separate
        // list. If an OnDestroy destroys another object, that one lands in the emptied pending
        // list and the loop goes round again.
        batchObjects.swap(pendingObjects_);
        batchComponents.swap(pendingComponents_);
        for (const ObjectHandle handle : batchComponents) {
            if (auto* component = static_cast<Component*>(HandleTable::Resolve(handle))) TearDown(*component);
        }
        for (const ObjectHandle handle : batchObjects) {
            if (auto* object = static_cast<SceneObject*>(HandleTable::Resolve(handle))) TearDown(*object);
        }
        objects.insert(objects.end(), batchObjects.begin(), batchObjects.end());
        components.insert(components.end(), batchComponents.begin(), batchComponents.end());
    }
    // Must stay ahead of the deletes below, while the destroyed behaviours still exist.
    if (live_) world_->ForgetDestroyedBehaviours();

    for (const ObjectHandle handle : components) {
        auto* component = static_cast<Component*>(HandleTable::Resolve(handle));
        if (!component) continue;
        auto& list = component->owner_->components_;
        std::erase_if(list, [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
    }
    for (const ObjectHandle handle : objects) {
        // A surviving parent would otherwise keep a link to a deleted child. Only the queued tops
        // need this, since their descendants go with them.
        if (auto* object = static_cast<SceneObject*>(HandleTable::Resolve(handle))) object->transform_->DetachFromParent();
    }
    // Deleting children first keeps every parent link valid until its child is gone.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        // Resetting leaves a null in place, so the list does not shift during the walk; the erase
        // afterwards closes the gaps and keeps the order of the rest.
        if ((*it)->destroyed_) it->reset();
    }
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& object) { return !object; });
}

}  // namespace engine
