#pragma once
// Ref<T>: a reference to a scene object or component that reads as absent
// once the target is destroyed. Resolve it on use; a pointer obtained from it
// stays valid until the end of the current frame (removals are deferred).
#include "engine/Object.h"

#include <type_traits>

namespace eng {

template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            m_id = static_cast<const Object*>(p)->id();
            m_ptr = p;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const Ref<U>& o) {
        if (U* p = o.get()) {
            m_id = static_cast<const Object*>(p)->id();
            m_ptr = p;
        }
    }

    /// The target, or nullptr once it is gone.
    T* get() const {
        // A slot is never reused under the same generation, so while the id
        // resolves the pointer taken with it is still the same live object.
        // (Works where T is only declared, unlike a cast from Object.)
        return Object::resolve(m_id) ? m_ptr : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    ObjectId id() const { return m_id; }
    void reset() {
        m_id = {};
        m_ptr = nullptr;
    }

  private:
    ObjectId m_id;
    T* m_ptr = nullptr;
};

} // namespace eng
