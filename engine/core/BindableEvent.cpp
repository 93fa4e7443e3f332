#include "engine/core/BindableEvent.h"

#include "engine/core/Component.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
const TypeInfo* TypeOfObject(const Object& object) {
    if (const auto* component = dynamic_cast<const Component*>(&object)) return &component->GetType();
    for (const TypeInfo* type : TypeRegistry::All()) {
        if (type->isInstance && type->isInstance(object)) return type;
    }
    return nullptr;
}
}  // namespace

bool InvokeBoundListener(const BoundListener& listener) {
    Object* target = listener.target.Get();
    if (!target) return false;  // the target has gone: nothing to call
    const TypeInfo* type = TypeOfObject(*target);
    const MethodInfo* method = TypeRegistry::FindMethodFor(*target, type, listener.method);
    if (!method) {
        Log::Error("Bound listener: '" + (type ? type->name : std::string("?")) + "' has no data-callable method '" +
                       listener.method + "'",
                   target);
        return false;
    }
    method->invoke(*target, listener.argument);
    return true;
}

}  // namespace engine
