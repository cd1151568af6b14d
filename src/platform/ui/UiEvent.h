#pragma once

#include <cstddef>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qm {

/// A widget's notification (a click, a new value). It holds two kinds of receivers:
///
/// - *bindings*: a component and one of its methods (`Bind`), the scene data
///   of a screen ("this button calls EquipmentWindow::BuyItem"). A clone of
///   the widget keeps its bindings; a binding whose component lies in the
///   cloned tree is retargeted to the clone's component, one outside it keeps
///   its target. A binding whose component has been destroyed is skipped.
/// - *listeners*: any callable (`AddListener`), added by code at run time. A
///   clone starts without them: a lambda may hold pointers into the
///   original's tree, and nothing can retarget it.
///
/// Invoke calls the bindings, then the listeners, each in the order added,
/// on a snapshot: a receiver may add or remove receivers, or destroy the
/// widget itself, and the current invocation still finishes safely.
template <class... Args>
class UiEvent {
public:
    using Callback = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent& other) : bindings_(other.bindings_) {}
    UiEvent& operator=(const UiEvent& other) {
        bindings_ = other.bindings_;
        listeners_.clear();
        return *this;
    }

    /// Binds `target->method(args...)`, receiving the event's own arguments.
    template <class T>
    void Bind(T* target, void (T::*method)(Args...)) {
        bindings_.push_back({Ref<Component>(target), [method](Component& receiver, Args... args) {
                                 (static_cast<T&>(receiver).*method)(args...);
                             }});
    }
    /// Binds `target->method(values...)`, ignoring the event's arguments
    /// (a tab button calling OpenWindow("Equipment")). The values are copied
    /// as they are; a pointer among them is not retargeted in clones.
    template <class T, class... Params, class... Values>
    requires(sizeof...(Values) > 0 &&
             sizeof...(Values) == sizeof...(Params)) void Bind(T* target, void (T::*method)(Params...),
                                                               Values&&... values) {
        bindings_.push_back(
            {Ref<Component>(target),
             [method, fixed = std::make_tuple(std::decay_t<Values>(std::forward<Values>(values))...)](
                 Component& receiver, Args...) {
                 std::apply([&](const auto&... v) { (static_cast<T&>(receiver).*method)(v...); }, fixed);
             }});
    }
    void RemoveAllBindings() { bindings_.clear(); }

    /// A run-time listener; returns an id for RemoveListener.
    int AddListener(Callback callback) {
        listeners_.push_back({++lastId_, std::move(callback)});
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Listener& listener) { return listener.id == id; });
    }
    /// Removes the run-time listeners; bindings stay (they are scene data).
    void RemoveAllListeners() { listeners_.clear(); }

    std::size_t bindingCount() const { return bindings_.size(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        std::vector<Binding> bindings = bindings_;
        std::vector<Listener> listeners = listeners_;
        for (Binding& binding : bindings) {
            if (Component* receiver = binding.target.Get()) binding.call(*receiver, args...);
        }
        for (Listener& listener : listeners) {
            if (listener.callback) listener.callback(args...);
        }
    }

    /// Retargets bindings into a clone's tree (call from the widget's OnClone).
    void Remap(const CloneMap& map) {
        for (Binding& binding : bindings_) map.Remap(binding.target);
    }

private:
    struct Binding {
        Ref<Component> target;
        std::function<void(Component&, Args...)> call;
    };
    struct Listener {
        int id;
        Callback callback;
    };
    std::vector<Binding> bindings_;
    std::vector<Listener> listeners_;
    int lastId_ = 0;
};

}  // namespace qm
