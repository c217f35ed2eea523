#pragma once
// Every scene object and component is an Object with an id of {slot, generation}.
// The slot table resolves an id only while the generation matches, so every
// Ref to a destroyed object reads as absent at once.
#include <cstdint>
#include <string>

namespace eng {

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; ///< 0 never names a live object
    bool operator==(const ObjectId&) const = default;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return m_id; }

    /// The live object with this id, or nullptr once it has been destroyed.
    static Object* resolve(ObjectId id);

  private:
    ObjectId m_id;
};

} // namespace eng
