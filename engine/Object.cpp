#include "engine/Object.h"

#include <vector>

namespace eng {
namespace {
struct Slot {
    Object* ptr = nullptr;
    std::uint32_t generation = 1;
};
// Slot table shared by every object; main thread only.
std::vector<Slot>& slots() {
    static std::vector<Slot> s(1); // slot 0 is never used
    return s;
}
std::vector<std::uint32_t>& freeSlots() {
    static std::vector<std::uint32_t> f;
    return f;
}
} // namespace

Object::Object() {
    auto& s = slots();
    std::uint32_t index;
    if (!freeSlots().empty()) {
        index = freeSlots().back();
        freeSlots().pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.size());
        s.push_back({});
    }
    s[index].ptr = this;
    m_id = {index, s[index].generation};
}

Object::~Object() {
    auto& s = slots();
    s[m_id.index].ptr = nullptr;
    // Moving the generation on makes every stored id stale at once.
    ++s[m_id.index].generation;
    if (s[m_id.index].generation == 0) s[m_id.index].generation = 1;
    freeSlots().push_back(m_id.index);
}

Object* Object::resolve(ObjectId id) {
    auto& s = slots();
    if (id.generation == 0 || id.index >= s.size()) return nullptr;
    const Slot& slot = s[id.index];
    return slot.generation == id.generation ? slot.ptr : nullptr;
}

} // namespace eng
