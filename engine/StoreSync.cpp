#include "engine/StoreSync.h"

namespace eng {
namespace {
std::function<void()>& listener() {
    static std::function<void()> l;
    return l;
}
} // namespace

void StoreSync::setListener(std::function<void()> l) {
    listener() = std::move(l);
}

void StoreSync::written() {
    if (listener()) listener()();
}

} // namespace eng
