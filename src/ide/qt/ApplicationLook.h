#pragma once
// The five application looks of the View menu. Each is a Qt style with a palette and a style for its bars, applied
// to the whole application at once; the look's command number is what the settings remember.
#include <QString>

#include "ide/IdeCommands.h"

namespace ApplicationLook {

inline constexpr int kFirst = IdeCommand::LookOffice2000;
inline constexpr int kLast = IdeCommand::LookVs2005;
inline constexpr int kDefault = IdeCommand::LookOfficeXp;

// Docking modes of the frame: plain docking, and docking with animated, tabbed drop targets.
inline constexpr int kDockPlain = 2;
inline constexpr int kDockSmart = 128;

inline bool IsLook(int command) { return command >= kFirst && command <= kLast; }

// The docking mode that `look` leaves the frame in.
int DockModeOf(int look);

// Installs the look's style and palette on the application; unknown numbers get the default look.
void Apply(int look);

} // namespace ApplicationLook
