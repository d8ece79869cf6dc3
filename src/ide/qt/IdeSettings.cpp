/*
 * Stores the IDE's choices through QSettings and checks some of them when they are read back. Each
 * call opens its own QSettings object on the same organisation and application names, so nothing
 * is cached here and a write is seen by the next read. Missing or unusable values turn into a
 * default or an empty result, so callers need no error path.
 */
#include "ide/qt/IdeSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "ide/qt/ApplicationLook.h"

namespace {

// The two names and the keys below decide where the values are stored; after a change to one,
// settings already saved under it are no longer found.
const char kOrganisation[] = "BCGP AppWizard-Generated Applications";
const char kApplication[] = "Kestrel";
const char kLookKey[] = "Settings/ApplicationLook";
const char kGeometryKey[] = "Settings/WindowGeometry";
const char kLanguageKey[] = "Settings/Language";
const char kZoomKey[] = "Settings/EditorZoom";
const char kLastFolderKey[] = "Settings/LastFolder";
const char kRecentGroup[] = "Recent File List";


// A value read from a file that QSettings could not read is no value at all.
QVariant ReadValue(const char* key) {
    QSettings settings(kOrganisation, kApplication);
    return settings.status() == QSettings::NoError ? settings.value(key) : QVariant();
}

} // namespace

int CIdeSettings::ReadLook() const {
    bool ok = false;
    const int look = ReadValue(kLookKey).toInt(&ok);
    // Both a value that is no number and a number that is no known look give the default.
    return ok && ApplicationLook::IsLook(look) ? look : ApplicationLook::kDefault;
}

void CIdeSettings::WriteLook(int look) {
    QSettings settings(kOrganisation, kApplication);
    settings.setValue(kLookKey, look);
}

std::optional<UserLanguage> CIdeSettings::ReadLanguage() const {
    return ParseUserLanguage(ReadValue(kLanguageKey).toString().toStdString());
}

void CIdeSettings::WriteLanguage(std::optional<UserLanguage> language) {
    QSettings settings(kOrganisation, kApplication);
    if (!language)
        settings.remove(kLanguageKey);
    else
        settings.setValue(kLanguageKey, *language == UserLanguage::Chinese ? QStringLiteral("zh") : QStringLiteral("en"));
}

// A missing value or one that is no number reads as 0.
int CIdeSettings::ReadZoom() const { return ReadValue(kZoomKey).toInt(); }

void CIdeSettings::WriteZoom(int steps) {
    QSettings settings(kOrganisation, kApplication);
    settings.setValue(kZoomKey, steps);
}

QString CIdeSettings::ReadLastFolder() const {
    const QString folder = ReadValue(kLastFolderKey).toString();
    // The folder may have been removed or renamed since it was stored; the home folder then takes
    // its place.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void CIdeSettings::WriteLastFolder(const QString& folder) {
    QSettings settings(kOrganisation, kApplication);
    settings.setValue(kLastFolderKey, folder);
}

QStringList CIdeSettings::ReadRecentFiles() const {
    QSettings settings(kOrganisation, kApplication);
    QStringList files;
    if (settings.status() != QSettings::NoError) return files;
    settings.beginGroup(kRecentGroup);
    // Entries count from File1. A gap is skipped, so File1 and File3 alone give a list of two.
    for (int i = 1; i <= kRecentFiles; ++i) {
        const QString file = settings.value(QStringLiteral("File%1").arg(i)).toString();
        if (!file.isEmpty()) files << file;
    }
    return files;
}

void CIdeSettings::WriteRecentFiles(const QStringList& files) {
    QSettings settings(kOrganisation, kApplication);
    settings.beginGroup(kRecentGroup);
    // An empty key removes everything in the open group. Without this, writing two files over a
    // list of four would leave the old File3 and File4 to be read again.
    settings.remove(QString());
    for (int i = 0; i < files.size() && i < kRecentFiles; ++i)
        settings.setValue(QStringLiteral("File%1").arg(i + 1), files[i]);
}

QStringList CIdeSettings::WithRecent(QStringList files, const QString& path) {
    // Removing the path first moves a known file to the front instead of listing it twice: A, B, C
    // with C opened gives C, A, B. Paths are compared as exact text. The result is only returned;
    // storing it takes WriteRecentFiles.
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentFiles) files.removeLast();
    return files;
}

// Gives an empty array when no geometry was stored.
QByteArray CIdeSettings::ReadGeometry() const { return ReadValue(kGeometryKey).toByteArray(); }

void CIdeSettings::WriteGeometry(const QByteArray& geometry) {
    QSettings settings(kOrganisation, kApplication);
    settings.setValue(kGeometryKey, geometry);
}
