#pragma once
// The IDE's settings, all in one QSettings place: organisation "BCGP AppWizard-Generated Applications", application
// "Kestrel" (on Linux ~/.config/BCGP AppWizard-Generated Applications/Kestrel.conf). The group "Settings" holds the
// application look, the language and the window's geometry; "Recent File List" holds up to four recent files, newest first. A
// settings file that cannot be read gives the defaults.
#include <QByteArray>
#include <QStringList>

#include <optional>

#include "ide/UserLanguage.h"

class CIdeSettings {
public:
    static constexpr int kRecentFiles = 4;

    int ReadLook() const;
    void WriteLook(int look);

    QStringList ReadRecentFiles() const;
    void WriteRecentFiles(const QStringList& files);
    // `files` with `path` moved or added to the front, at most four entries.
    static QStringList WithRecent(QStringList files, const QString& path);

    // View > Language: a language, or none for the system's.
    std::optional<UserLanguage> ReadLanguage() const;
    void WriteLanguage(std::optional<UserLanguage> language);

    // The editor's zoom, in steps of one point (0: the font's own size).
    int ReadZoom() const;
    void WriteZoom(int steps);

    // The folder of the file last opened or saved (the home folder before the first).
    QString ReadLastFolder() const;
    void WriteLastFolder(const QString& folder);

    QByteArray ReadGeometry() const;
    void WriteGeometry(const QByteArray& geometry);
};
