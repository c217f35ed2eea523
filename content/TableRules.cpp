#include "content/TableRules.h"

namespace Baizen {

void addTableRules(eng::GameObject*, bool) {}

} // namespace Baizen
