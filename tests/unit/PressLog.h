/*
 * Listens to the static button event only while enabled, appending each id to a public list that
 * tests read; nothing here empties it between enables.
 */
#pragma once
// Records every button identifier the hub hears, in order.
#include "core/BaseGameManager.h"
#include "engine/Component.h"

#include <string>
#include <vector>

class PressLog : public eng::Component {
  public:
    std::vector<std::string> ids;
    void onEnable() override { Baizen::BaseGameManager::onButtonPress.add<&PressLog::onPress>(this); }
    void onDisable() override { Baizen::BaseGameManager::onButtonPress.remove<&PressLog::onPress>(this); }
    void onPress(std::string id) { ids.push_back(id); }
};
