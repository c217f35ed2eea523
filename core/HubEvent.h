#pragma once
// One event of the hub: an ordered list of handlers that may hold the same
// handler twice. Subscribing builds a new list and swaps it in with one
// compare-and-swap (retrying if another change raced in); a raise loads the
// list once and walks that snapshot, so changes made by handlers during a
// raise take effect from the next raise on.
#include "engine/Object.h"
#include "engine/Portability.h"

#include <atomic>
#include <memory>
#include <vector>

namespace Baizen {

template <class Sig> class Handler;

/// A handler: a target and one of its operations. Two handlers are equal when
/// both are the same. Bind with Handler<Sig>::bind<&T::op>(target).
template <class R, class... A> class Handler<R(A...)> {
  public:
    using Thunk = R (*)(eng::Object*, A...);

    template <auto Method, class T> static Handler bind(T* target) {
        return Handler(target, &call<Method, T>);
    }
    bool operator==(const Handler& o) const { return m_target == o.m_target && m_thunk == o.m_thunk; }

    /// Calls the operation; a target gone without unsubscribing is skipped.
    R operator()(A... a) const {
        eng::Object* t = eng::Object::resolve(m_target);
        if (!t) return R();
        return m_thunk(t, a...);
    }

  private:
    Handler(eng::Object* t, Thunk k) : m_target(t->id()), m_thunk(k) {}
    template <auto Method, class T> static R call(eng::Object* t, A... a) {
        return (static_cast<T*>(t)->*Method)(a...);
    }
    eng::ObjectId m_target;
    Thunk m_thunk;
};

template <class Sig> class HubEvent;

template <class R, class... A> class HubEvent<R(A...)> {
  public:
    using HandlerType = Handler<R(A...)>;
    using List = std::vector<HandlerType>;

    HubEvent() : m_list(std::make_shared<const List>()) {}

    /// Appends the handler at the end of the list.
    void subscribe(const HandlerType& h) {
        change([&](List& l) { l.push_back(h); });
    }
    /// Removes the last entry equal to the handler; nothing if there is none.
    void unsubscribe(const HandlerType& h) {
        change([&](List& l) {
            for (auto it = l.rbegin(); it != l.rend(); ++it)
                if (*it == h) {
                    l.erase(std::next(it).base());
                    break;
                }
        });
    }
    template <auto Method, class T> void add(T* target) {
        subscribe(HandlerType::template bind<Method>(target));
    }
    template <auto Method, class T> void remove(T* target) {
        unsubscribe(HandlerType::template bind<Method>(target));
    }

    /// Calls every handler of the list as it is now; returns the last result.
    R raise(A... a) const {
        std::shared_ptr<const List> snapshot = m_list.load();
        if constexpr (std::is_void_v<R>) {
            for (const HandlerType& h : *snapshot)
                h(a...);
        } else {
            R result{};
            for (const HandlerType& h : *snapshot)
                result = h(a...);
            return result;
        }
    }
    size_t size() const { return m_list.load()->size(); }
    void clear() {
        change([](List& l) { l.clear(); });
    }

  private:
    template <class F> void change(F&& edit) {
        std::shared_ptr<const List> old = m_list.load();
        for (;;) {
            auto next = std::make_shared<List>(*old);
            edit(*next);
            std::shared_ptr<const List> fresh = std::move(next);
            if (m_list.compare_exchange_weak(old, fresh)) return;
        }
    }
    eng::AtomicSharedPtr<const List> m_list;
};

} // namespace Baizen
