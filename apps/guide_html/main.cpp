// kestrel_guide_html: renders a Markdown page of the kit's documentation as an HTML page that any browser (or the
// IDE's own viewer) shows, at build time, so an installed kit needs no Markdown reader.
//   kestrel_guide_html IN.md OUT.html
#include <cstdio>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextDocument>

int main(int argc, char** argv) {
    // No display is needed to lay out a document.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: kestrel_guide_html IN.md OUT.html\n", stderr);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kestrel_guide_html: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument page;
    page.setMarkdown(QString::fromUtf8(in.readAll()));
    page.setMetaInformation(QTextDocument::DocumentTitle, QFileInfo(in.fileName()).completeBaseName());
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(page.toHtml().toUtf8()) < 0 ||
        !out.flush()) {
        std::fprintf(stderr, "kestrel_guide_html: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
