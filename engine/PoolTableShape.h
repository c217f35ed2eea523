#pragma once
// The cushions and pockets of a pool table for the pool physics model. The
// component sits on the table's root object, whose frame is the table's own:
// origin at the centre of the bed's surface, y up.
#include "engine/Component.h"
#include "engine/pool/Table.h"

namespace eng {

class PoolTableShape : public Component {
  public:
    /// Set before the component wakes; a later change needs a disable and enable.
    pool::Table table = pool::Table::standardNineFoot();

    void onEnable() override;
    void onDisable() override;
};

} // namespace eng
