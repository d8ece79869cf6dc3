/*
 * Remembers a file's size, time, inode and SHA-256 hash, and later tells whether its content is
 * still the same. The stat values give a quick answer; the bytes are read and hashed only when
 * those differ.
 */
#include "ide/qt/DiskFileState.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace {

QByteArray HashOf(QByteArrayView bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

bool StatOf(const QString& path, struct stat& info) {
    // Anything but a regular file, such as a folder, counts as missing.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

long long ModifiedNs(const struct stat& info) {
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

} // namespace

DiskFileState DiskFileState::Of(const QString& path, const std::string& bytes) {
    DiskFileState state;
    struct stat info {};
    if (!StatOf(path, info)) return state;
    state.m_known = true;
    state.m_size = info.st_size;
    state.m_modifiedNs = ModifiedNs(info);
    state.m_inode = info.st_ino;
    state.m_hash = HashOf(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return state;
}

DiskFileState::Comparison DiskFileState::CompareWith(const QString& path) const {
    struct stat info {};
    if (!StatOf(path, info)) return Comparison::Missing;
    // The inode also catches a file replaced by another of equal size and time.
    if (m_known && info.st_size == m_size && ModifiedNs(info) == m_modifiedNs && info.st_ino == m_inode)
        return Comparison::Same;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Comparison::Changed;
    // After a mere touch the hashes match, but the stored time stays old, so each later comparison
    // hashes the file again.
    return m_known && HashOf(file.readAll()) == m_hash ? Comparison::Same : Comparison::Changed;
}
