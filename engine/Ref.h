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
        if (p) m_id = static_cast<const Object*>(p)->id();
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>> Ref(const Ref<U>& o) {
        if (U* p = o.get()) m_id = static_cast<const Object*>(p)->id();
    }

    /// The target, or nullptr once it is gone.
    T* get() const {
        // The id was taken from a T, and slots are never reused under the same
        // generation, so the static cast is safe.
        return static_cast<T*>(Object::resolve(m_id));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    ObjectId id() const { return m_id; }
    void reset() { m_id = {}; }

private:
    ObjectId m_id;
};

} // namespace eng
