/*
 * Builds a dialog from a column of text rows and, given a guide path, adds a link that leads to
 * OpenGuide. A click first tests that the file can be read, then hands it to the opener, and falls
 * back to a text browser window created on first need. The dialog owns that window and its labels
 * as their Qt parent. FindUserGuide stands apart: it supplies a path that suits the constructor,
 * or an empty string, with which no link is made.
 */
#include "ide/qt/AboutBox.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "ide/qt/IdeWindowTexts.h"

namespace {

QLabel* IconLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(QIcon(QStringLiteral(":/icons/kestrel.svg")).pixmap(48, 48));
    label->setAlignment(Qt::AlignTop);
    return label;
}

QLabel* GuideLink(const QString& guide, QWidget* parent) {
    // The path goes into an HTML attribute, so it is percent-encoded first: a space in a folder
    // name becomes %20 instead of standing raw in the href.
    const QString url = QUrl::fromLocalFile(guide).toString(QUrl::FullyEncoded);
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(url, IdeWindowText::kUserGuideLink), parent);
    link->setObjectName("GuideLink");
    link->setTextFormat(Qt::RichText);
    link->setToolTip(guide);
    return link;
}

// A window with the guide in it: HTML and Markdown both read well in a text browser.
QDialog* MakeGuideViewer(const QString& guide, QWidget* parent) {
    auto* viewer = new QDialog(parent);
    viewer->setObjectName("GuideViewer");
    viewer->setWindowTitle(IdeWindowText::kUserGuideLink);
    auto* browser = new QTextBrowser(viewer);
    browser->setOpenExternalLinks(false);
    // The resource type is set by the suffix, compared with case: guide.md is rendered as
    // Markdown, a name without that ending as HTML.
    browser->setSource(QUrl::fromLocalFile(guide), guide.endsWith(QStringLiteral(".md"))
                                                      ? QTextDocument::MarkdownResource
                                                      : QTextDocument::HtmlResource);
    auto* layout = new QVBoxLayout(viewer);
    layout->addWidget(browser);
    viewer->resize(760, 640);
    return viewer;
}

} // namespace

CAboutBox::CAboutBox(const QString& guide, QWidget* parent, UrlOpener opener)
    : QDialog(parent), m_guide(guide),
      m_opener(opener ? std::move(opener) : UrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); })) {
    setWindowTitle(IdeWindowText::kAboutCaption);
    auto* layout = new QGridLayout(this);
    layout->addWidget(IconLabel(this), 0, 0, 5, 1);
    int row = 0;
    for (const QString& line : {IdeWindowText::kAboutVersion, IdeWindowText::kAboutNotice, IdeWindowText::kAboutPurpose})
        layout->addWidget(new QLabel(line, this), row++, 1);
    if (!guide.isEmpty()) {
        QLabel* link = GuideLink(guide, this);
        connect(link, &QLabel::linkActivated, this, &CAboutBox::OpenGuide);
        layout->addWidget(link, row++, 1);
        // Hidden, the label takes no room in the grid until OpenGuide has a failure to show.
        m_problemLabel = new QLabel(this);
        m_problemLabel->setObjectName("GuideProblem");
        m_problemLabel->setWordWrap(true);
        m_problemLabel->hide();
        layout->addWidget(m_problemLabel, row++, 1);
    }
    layout->addWidget(new QLabel(IdeWindowText::kAboutContact, this), row++, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons, row, 0, 1, 2);
}

void CAboutBox::OpenGuide() {
    if (!QFileInfo(m_guide).isReadable()) {
        m_problem = IdeWindowText::kGuideUnreadable.arg(m_guide);
        m_problemLabel->setText(m_problem);
        m_problemLabel->show();
        return;
    }
    if (m_opener(QUrl::fromLocalFile(m_guide))) return;
    // Made once and kept, so a second click brings the same window back to the front.
    if (!m_viewer) m_viewer = MakeGuideViewer(m_guide, this);
    m_viewer->show();
    m_viewer->raise();
}

QString FindUserGuide(const QString& kitFolder) {
    // The order is the preference, and the first regular file wins. With /opt/kit/bin as the
    // folder, the first try is /opt/kit/bin/../share/doc/kestrel/guide.html; canonicalFilePath
    // then drops the ".." and resolves links, giving /opt/kit/share/doc/kestrel/guide.html where
    // no links are involved.
    const QStringList candidates = {
        kitFolder + QStringLiteral("/../share/doc/kestrel/guide.html"),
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
