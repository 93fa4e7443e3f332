/*
 * Resolves a data-written listener by method name on each call, then invokes it under a guard.
 */
#include "engine/core/BindableEvent.h"

#include "engine/core/Component.h"
#include "engine/core/TypeOf.h"
#include "engine/log/GuardedCall.h"
#include "engine/log/Log.h"

namespace engine {


bool InvokeBoundListener(const BoundListener& listener) {
    Object* target = listener.target.Get();
    if (!target) return false;  // the target has gone: nothing to call
    // Only a component supplies a TypeInfo here; for other targets the lookup gets null and the
    // error prints '?'.
    const auto* component = dynamic_cast<const Component*>(target);
    const TypeInfo* type = component ? &component->GetType() : nullptr;
    const MethodInfo* method = TypeRegistry::FindMethodFor(*target, type, listener.method);
    if (!method) {
        // Later raises still retry the lookup but fail quietly; the flag is mutable, so it can be
        // set through the const reference.
        if (listener.reported) return false;
        listener.reported = true;  // once per listener, not once per raise
        Log::Error("Bound listener: '" + (type ? type->name : std::string("?")) + "' has no data-callable method '" +
                       listener.method + "'",
                   target);
        return false;
    }
    GuardedCall(target, [method, target, &listener] { method->invoke(*target, listener.argument); });
    return true;
}

}  // namespace engine
