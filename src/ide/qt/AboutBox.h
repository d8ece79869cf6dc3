#pragma once
// The About box: the application's icon, its version, a notice line, what the kit is for, a link that opens the
// kit's user guide in the browser, a contact line and OK.
#include <QDialog>

class CAboutBox : public QDialog {
    Q_OBJECT
public:
    // `guide` is the local file the link opens; an empty path leaves the link out.
    CAboutBox(const QString& guide, QWidget* parent = nullptr);
};

// The user guide that comes with the kit: in an installed kit ../share/doc/kestrel beside the executable, in a
// build tree the source's docs/ folder. Empty when none is found.
QString FindUserGuide(const QString& kitFolder);
