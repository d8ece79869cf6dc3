// The one table from the window system's key codes to Windows virtual-key codes.
//
// Programs test keys by their Windows virtual-key code (OUT 60 with 0x25 asks for the left arrow, 0x41 for A), so the
// key-state table is indexed by those codes whatever toolkit delivers the keys. A key is named by the physical key it
// sits on: Shift+1 ('!') is the 1 key, as on the system the codes come from, so a key is released under the same code
// it was pressed with even when Shift changes in between.
#pragma once

#include <cstdint>

#include <Qt>

// The virtual-key code of a Qt key (with the keypad modifier telling the number pad apart), or 0 for a key that has
// no code.
uint8_t VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
