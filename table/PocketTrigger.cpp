#include "table/PocketTrigger.h"

#include "core/BaseGameManager.h"
#include "table/PoolBall.h"

namespace Baizen {

void PocketTrigger::start() {
    m_boxCollider = gameObject()->getComponent<eng::BoxCollider>();
}

void PocketTrigger::onTriggerEnter(eng::Collider* other) {
    eng::GameObject* obj = other->gameObject();
    PoolBall* b = obj->getComponent<PoolBall>();
    if (obj->name().find("Ball") == std::string::npos) return;
    eng::Ref<PoolBall> keep(b);
    BaseGameManager::ballEnterPocket(triggerID, b);
    if (PoolBall* still = keep.get()) still->enterPocket();
}

glm::vec3 PocketTrigger::getPosition() const {
    eng::BoxCollider* box = m_boxCollider.get();
    if (!box) box = gameObject()->getComponent<eng::BoxCollider>();
    return box ? box->worldCenter() : gameObject()->position();
}

} // namespace Baizen
