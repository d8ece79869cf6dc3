/*
 * Builds the About dialog as a two-column grid, with the icon on the left, the text lines on the
 * right and OK beneath. FindUserGuide finds the path that the constructor takes as `guide`, and
 * GuideLink turns that path into a clickable label. Widgets get a parent when created, so Qt
 * deletes them with the dialog.
 */
#include "ide/qt/AboutBox.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QUrl>

#include "ide/qt/IdeWindowTexts.h"

namespace {

QLabel* IconLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(QIcon(QStringLiteral(":/icons/kestrel.svg")).pixmap(48, 48));
    label->setAlignment(Qt::AlignTop);
    return label;
}

QLabel* GuideLink(const QString& guide, QWidget* parent) {
    // Full encoding keeps blanks and quotes in the path from breaking the href attribute. Both
    // texts go into a single arg call, since a second, chained call could take a percent escape of
    // the URL for a place marker.
    const QString url = QUrl::fromLocalFile(guide).toString(QUrl::FullyEncoded);
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(url, IdeWindowText::kUserGuideLink), parent);
    link->setObjectName("GuideLink");
    link->setTextFormat(Qt::RichText);
    link->setOpenExternalLinks(true);
    link->setToolTip(guide);
    return link;
}

} // namespace

CAboutBox::CAboutBox(const QString& guide, QWidget* parent) : QDialog(parent) {
    setWindowTitle(IdeWindowText::kAboutCaption);
    auto* layout = new QGridLayout(this);
    // Five rows are the three text lines, the guide link and the contact line.
    layout->addWidget(IconLabel(this), 0, 0, 5, 1);
    int row = 0;
    for (const QString& line : {IdeWindowText::kAboutVersion, IdeWindowText::kAboutNotice, IdeWindowText::kAboutPurpose})
        layout->addWidget(new QLabel(line, this), row++, 1);
    // The row advances only if the link is added, so without a guide the contact line moves up
    // from row 4 to row 3.
    if (!guide.isEmpty()) layout->addWidget(GuideLink(guide, this), row++, 1);
    layout->addWidget(new QLabel(IdeWindowText::kAboutContact, this), row++, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons, row, 0, 1, 2);
}

QString FindUserGuide(const QString& kitFolder) {
    // The order is the preference: an installed guide wins over one in the source tree, and
    // guide.md over README.md.
    const QStringList candidates = {
        kitFolder + QStringLiteral("/../share/doc/kestrel/guide.md"),
        kitFolder + QStringLiteral("/../share/doc/kestrel/README.md"),
#ifdef KESTREL_SOURCE_DIR
        QStringLiteral(KESTREL_SOURCE_DIR "/docs/guide.md"),
        QStringLiteral(KESTREL_SOURCE_DIR "/README.md"),
#endif
    };
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile()) return QFileInfo(candidate).canonicalFilePath();
    return QString();
}
