#include "runner/KeyStateTable.h"

void KeyStateTable::Clear() {
    for (int32_t& state : states_) state = 0;
}
