// A scope in which the C library runs under a locale whose decimal mark is a comma, as it does in a window under
// LC_ALL=de_DE.UTF-8 (the toolkit switches to the user's locale at start-up). `./kit test` generates de_DE.UTF-8.
#pragma once

#include <clocale>
#include <string>

class CommaLocale {
public:
    CommaLocale() {
        const char* current = std::setlocale(LC_ALL, nullptr);
        m_saved = current ? current : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"}) {
            if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',') {
                m_active = true;
                return;
            }
        }
        std::setlocale(LC_ALL, m_saved.c_str());
    }
    ~CommaLocale() { std::setlocale(LC_ALL, m_saved.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // False when no such locale is installed on this system.
    bool Active() const { return m_active; }

private:
    std::string m_saved;
    bool m_active = false;
};
