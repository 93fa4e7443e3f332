/*
 * On creation copies the enabled state of _baseComponent and then listens to its
 * EnableStateChanged to repeat each later change; OnDestroy removes that listener. A derived class
 * that overrides OnCreate or OnDestroy must call these versions, or the link is not made or not
 * removed.
 */
#pragma once

#include <type_traits>

#include "engine/core/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/runtime/ComponentBase.h"

namespace game {

// A ComponentBase that follows another one's enabled state: the base's disabling is one reason
// ("default") among the extension's own.
template <class T>
class ComponentExtension : public ComponentBase {
    static_assert(std::is_base_of_v<ComponentBase, T>, "an extension follows a ComponentBase");

public:
    engine::Ref<T> _baseComponent;

    void OnCreate() override {
        ComponentBase::OnCreate();
        T* base = _baseComponent.Get();
        // Without a base the component works as a plain ComponentBase, and OnDestroy finds
        // followed_ empty.
        if (!base) return;
        SetEnable(base->enabled(), "default");
        // Remembers which base was subscribed to, because _baseComponent is public and may be
        // changed later, while the token is valid only for the event that issued it.
        followed_ = base;
        followToken_ = base->EnableStateChanged.Add(*this, [this](ComponentBase&, bool enabled) {
            SetEnable(enabled, "default");
        });
    }

    void OnDestroy() override {
        ComponentBase::OnDestroy();
        if (T* base = followed_.Get()) base->EnableStateChanged.Remove(followToken_);
    }

    ENGINE_INLINE_FIELDS(self, fields) {
        self.ComponentBase::Describe(fields);
        fields("_baseComponent", self._baseComponent);
    }

protected:
    T* BaseComponent() const { return _baseComponent.Get(); }

private:
    engine::Ref<T> followed_;
    engine::ListenerToken followToken_ = 0;
};

}  // namespace game
