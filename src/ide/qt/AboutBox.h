#pragma once
// The About box: the application's icon, its version, a notice line, what the kit is for, a link that opens the
// kit's user guide, a contact line and OK. The link asks the desktop to open the guide; where no program is set up
// for that (no browser, no xdg-open), the guide opens in a viewer of the IDE's own, and a guide that cannot be read
// at all is said so.
#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;

class CAboutBox : public QDialog {
    Q_OBJECT
public:
    // Opens a URL with the desktop's program for it; false when there is none.
    using UrlOpener = std::function<bool(const QUrl&)>;

    // `guide` is the local file the link opens; an empty path leaves the link out. `opener` defaults to
    // QDesktopServices::openUrl.
    CAboutBox(const QString& guide, QWidget* parent = nullptr, UrlOpener opener = {});

    // What a click on the link does.
    void OpenGuide();
    // The viewer of the IDE's own, once the link has used it.
    QDialog* GuideViewer() const { return m_viewer; }
    // The text said when the guide could not be opened at all (empty otherwise).
    QString Problem() const { return m_problem; }

private:
    QString m_guide;
    UrlOpener m_opener;
    QDialog* m_viewer = nullptr;
    QLabel* m_problemLabel = nullptr;
    QString m_problem;
};

// The user guide that comes with the kit, as HTML where the build made it (share/doc/kestrel beside bin/, in a
// build tree and an installed kit alike), else as Markdown (an installed kit's doc folder, the source's docs/).
// Empty when none is found.
QString FindUserGuide(const QString& kitFolder);
