#pragma once
// What the document knows of its file on disk: the file as it was when loaded or last saved (its size, time, inode
// and a hash of its bytes), so that a change made by another program is noticed before it is written over.
#include <QByteArray>
#include <QString>

#include <string>

class DiskFileState {
public:
    enum class Comparison { Same, Changed, Missing };

    // Nothing known: a new document, or a file not yet on disk.
    DiskFileState() = default;
    // The state of the file at `path` whose content is `bytes` (just read or just written).
    static DiskFileState Of(const QString& path, const std::string& bytes);

    bool IsKnown() const { return m_known; }
    // Compares the file now at `path` with this state. A different time or size alone is no change: only other
    // bytes are (a touch, or a save of the same text, asks nothing).
    Comparison CompareWith(const QString& path) const;

private:
    bool m_known = false;
    long long m_size = 0;
    long long m_modifiedNs = 0;
    unsigned long long m_inode = 0;
    QByteArray m_hash;
};
