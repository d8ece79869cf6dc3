#pragma once
// The kit's translation on Qt: the system's Chinese texts in English (translations/kestrel_en.ts, compiled by
// lrelease into the IDE's resources). The window and `kestrel --build` both choose through here.
#include <optional>

#include "ide/UserLanguage.h"

// Shows the system's texts in `language` from now on (messages already shown stay as they are). False when the
// translation cannot be loaded; the texts are then shown as they are.
bool UseUserLanguage(UserLanguage language);
UserLanguage CurrentUserLanguage();

// The IDE's language: the user's choice in View > Language when there is one, else KESTREL_LANG, else the system
// locale's.
UserLanguage IdeLanguage(std::optional<UserLanguage> chosen);
