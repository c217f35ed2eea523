#include "players/ShotLedger.h"

namespace Baizen {

ShotLedger& ShotLedger::instance() {
    static ShotLedger ledger;
    return ledger;
}

void ShotLedger::seat(const std::string& player, int level) {
    m_players[player].level = level;
}

int ShotLedger::levelOf(const std::string& player) const {
    auto it = m_players.find(player);
    return it == m_players.end() ? -1 : it->second.level;
}

} // namespace Baizen
