/*
 * Sets the state of each key code back to up.
 */
#include "runner/KeyStateTable.h"

void KeyStateTable::Clear() {
    for (int32_t& state : m_states) state = 0;
}
