// Programs running in a real runner window: typing, key states and closing while they run, pictures and the chart.
#include <algorithm>
#include <memory>

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include "WindowTestSupport.h"
#include "support/CommaLocale.h"
#include "runner/RunnerEntry.h"
#include "runner/qt/ConsoleView.h"
#include "runner/qt/PaintLayer.h"
#include "runner/qt/WindowSession.h"

namespace {

// Runs the program in the session's window, shown; the console is up to date afterwards.
void RunProgram(CWindowSession& session, const char* program) {
    session.Window().show();
    QCOMPARE(session.Assemble(program), 0);
    session.Machine().Run();
    session.Window().FlushConsole();
}

QString Shown(CWindowSession& session) { return session.Window().Console().toPlainText(); }

// Types the text as a keyboard with those characters on its keys would (QTest's clicks know ASCII keys only).
void TypeText(QWidget& widget, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
    }
}

QColor PixelAt(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

bool IsDark(QColor c) { return c.red() < 64 && c.green() < 64 && c.blue() < 64; }

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Reads one line into a new string and prints it back.
const char* kEchoLine = R"(
    IN r3,2
    LD dword r0,r3
    OUT 11,0
    OUT 2,got
    OUT 2,r0
    EXIT
DATA got byte "got: ",0
)";

// Prints 1.5 as a float, then reads a float from a typed line and prints it.
const char* kFloatOutAndIn = R"(
    OUT 5,1069547520
    OUT 4,10
    OUT 12,0
    OUT 5,r3
    EXIT
)";

// Computes until the left arrow is down, for ten seconds at most.
const char* kWaitForLeftArrow = R"(
    IN r1,15
    CAL dword ADD r1,10000
poll:
    LD dword r3,$25
    OUT 60,0
    CMP dword r3,1
    JPC Z down
    IN r0,15
    CMP dword r0,r1
    JPC B poll
    OUT 1,late
    EXIT
down:
    OUT 1,pressed
    EXIT
DATA late byte "never pressed",0
DATA pressed byte "pressed",0
)";

// Computes for 300 milliseconds, then says so.
const char* kComputeAWhile = R"(
    IN r1,15
    CAL dword ADD r1,300
spin:
    IN r0,15
    CMP dword r0,r1
    JPC B spin
    OUT 1,done
    EXIT
DATA done byte "done",0
)";

// A 4 x 3 picture filled green with its top right pixel red, shown over the window.
const char* kShowPicture = R"(
    LD dword r2,4
    LD dword r3,3
    OUT 50,0
    LD dword [fillpic],r3
    LD dword [pixelpic],r3
    LD dword r0,r3
    LD dword r3,fill
    OUT 57,0
    LD dword r3,pixel
    OUT 55,0
    LD dword r3,r0
    OUT 54,0
    EXIT
DATA fill dword $00FF00,0,0,0,0
DATA fillpic dword 0
DATA pixel dword $FF0000,0,3
DATA pixelpic dword 0
)";

// Two chart points with both ranges 100.0: (0, 0) and then (100, 50), which completes the chart.
const char* kChart = R"(
    LD dword r0,1120403456
    LD dword r1,1120403456
    LD dword r2,0
    LD dword r3,0
    OUT 61,0
    LD dword r2,1120403456
    LD dword r3,1112014848
    OUT 61,0
    EXIT
)";

// Prints "Bye." as soon as Escape is down.
const char* kEndOnEscape = R"(
poll:
    LD dword r3,$1B
    OUT 60,0
    CMP dword r3,1
    JPC NZ poll
    OUT 1,bye
    EXIT
DATA bye byte "Bye.",0
)";

bool IsLabelBackground(QRgb pixel) { return pixel == qRgba(255, 255, 255, 255); }

// The labels' white boxes in the paint layer's image.
QRect LabelBounds(const QImage& layer, const QRect& within) {
    QRect bounds;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (IsLabelBackground(layer.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

}  // namespace

class WindowRunTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void LineTypedWhileTheProgramWaits();
    void Utf8OutAndIn();
    void NumbersUnderACommaLocale();
    void KeyPressedWhileTheProgramComputes();
    void ClosingWhileTheProgramRuns();
    void PictureShownAndHidden();
    void ChartDrawnWithItsAxes();
    void ChartLabelsClearOfTheArrowAndTheEdges();
    void FinalKeyWaitsWithoutSpinning();
    void PictureDemoThroughTheEntry();
    void HeldEscapeLeavesTheLastLinesToRead();
};

void WindowRunTest::LineTypedWhileTheProgramWaits() {
    CWindowSession session;
    QTimer::singleShot(30, [&] {
        QTest::keyClicks(&session.Window(), "hx");
        QTest::keyClick(&session.Window(), Qt::Key_Backspace);
        QTest::keyClicks(&session.Window(), "i");
        QTest::keyClick(&session.Window(), Qt::Key_Return);
    });
    RunProgram(session, kEchoLine);
    QCOMPARE(Shown(session), QStringLiteral("hi\ngot: hi\n"));
}

// Typed characters reach the program as UTF-8 bytes, and the bytes it prints show as text. While the line is typed a text
// cursor stands at its end; when the line is done it goes away.
void WindowRunTest::Utf8OutAndIn() {
    CWindowSession session;
    bool cursorWhileTyping = false;
    bool cursorDrawn = false;
    // Types once the program waits for its line (or after two seconds, to fail rather than hang).
    QTimer typist;
    int tries = 0;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        if (!session.Window().Console().TextCursorShown() && ++tries < 200)
            return;
        typist.stop();
        TypeText(session.Window(), QString::fromUtf8("Grüße"));
        session.Window().FlushConsole();
        CConsoleView& console = session.Window().Console();
        cursorWhileTyping = console.TextCursorShown();
        const QRect cursor = console.TextCursorRect();
        const QImage shot = GrabWidget(session.Window());
        const QPoint middle = console.viewport()->mapTo(&session.Window(), cursor.center());
        cursorDrawn = cursor.height() > 4 && IsDark(PixelAt(shot, middle.x(), middle.y()));
        QTest::keyClick(&session.Window(), Qt::Key_Return);
    });
    typist.start(10);
    RunProgram(session, kEchoLine);
    QCOMPARE(Shown(session), QString::fromUtf8("Grüße\ngot: Grüße\n"));
    QVERIFY(cursorWhileTyping);
    QVERIFY(cursorDrawn);
    QVERIFY(!session.Window().Console().TextCursorShown());
}

// The window's toolkit switches the C library to the user's locale; numbers still print and read with a point.
void WindowRunTest::NumbersUnderACommaLocale() {
    CommaLocale comma;
    if (!comma.Active())
        QSKIP("no locale with a decimal comma is installed");
    CWindowSession session;
    QTimer::singleShot(30, [&] {
        QTest::keyClicks(&session.Window(), "2.5");
        QTest::keyClick(&session.Window(), Qt::Key_Return);
    });
    RunProgram(session, kFloatOutAndIn);
    QCOMPARE(Shown(session), QStringLiteral("1.500000\n2.5\n2.500000"));
}

void WindowRunTest::KeyPressedWhileTheProgramComputes() {
    CWindowSession session;
    QTimer::singleShot(50, [&] { QTest::keyPress(&session.Window(), Qt::Key_Left); });
    RunProgram(session, kWaitForLeftArrow);
    QCOMPARE(Shown(session), QStringLiteral("pressed\n\n"));
}

// Closing asks while the program computes. No lets it finish; Yes ends the process there and then (here the exit
// action only records the code, so the program goes on afterwards).
void WindowRunTest::ClosingWhileTheProgramRuns() {
    for (bool answer : {false, true}) {
        CWindowSession session;
        int asked = 0;
        int exitCode = -1;
        QString shownAtExit;
        session.Window().SetCloseQuestion(std::make_unique<FakeCloseQuestion>(answer, &asked));
        session.Window().SetExitAction([&](int code) {
            exitCode = code;
            session.Window().FlushConsole();
            shownAtExit = Shown(session);
        });
        QTimer::singleShot(20, [&] { session.Window().close(); });
        RunProgram(session, kComputeAWhile);
        QCOMPARE(asked, 1);
        QCOMPARE(exitCode, answer ? 0 : -1);
        QCOMPARE(shownAtExit, QString());
        QCOMPARE(Shown(session), QStringLiteral("done\n\n"));
        QVERIFY(session.Window().isVisible());
    }
}

void WindowRunTest::PictureShownAndHidden() {
    CWindowSession session;
    RunProgram(session, kShowPicture);
    QImage shot = GrabWidget(session.Window());
    QVERIFY(Near(PixelAt(shot, 10, 10), Qt::green));
    QVERIFY(Near(PixelAt(shot, 300, 360), Qt::green));
    QVERIFY(Near(PixelAt(shot, 530, 10), Qt::red));
    QVERIFY(Near(PixelAt(shot, 530, 200), Qt::green));

    RunProgram(session, "OUT 58,0\nEXIT\n");
    shot = GrabWidget(session.Window());
    QVERIFY(!Near(PixelAt(shot, 10, 10), Qt::green));
    QVERIFY(!Near(PixelAt(shot, 530, 10), Qt::red));
}

// The chart's lines lie where its rules put them for the client area: H = height - 20 and W = width - 20; the x axis
// at H/2 from 4 to W * 0.99 + 10; the y axis at x = 4 from 0 to H; 30 dashes to a level; the data from the newest
// point, (W, H/2 - H/4), to the oldest, (0, H/2).
void WindowRunTest::ChartDrawnWithItsAxes() {
    CWindowSession session;
    RunProgram(session, kChart);
    const QImage shot = GrabWidget(session.Window());
    const int H = shot.height() - 20, W = shot.width() - 20;
    const int xAxisEnd = int(W * 0.99 + 10);

    for (int x : {5, W / 3, xAxisEnd - 1})
        QVERIFY2(IsDark(PixelAt(shot, x, H / 2)), qPrintable(QString("x axis at x=%1").arg(x)));
    QVERIFY(!IsDark(PixelAt(shot, xAxisEnd + 3, H / 2)));
    QVERIFY(IsDark(PixelAt(shot, xAxisEnd - 4, H / 2 - 2)));   // arrow head
    for (int y : {1, H / 4 + 3, H - 1})
        QVERIFY2(IsDark(PixelAt(shot, 4, y)), qPrintable(QString("y axis at y=%1").arg(y)));
    QVERIFY(!IsDark(PixelAt(shot, 4, H + 3)));

    // The level below the middle: dash 10 is drawn, the gap after it is not.
    const int level = H / 2 + H / 4;
    const int dashStart = 10 * W * 9 / 600 + 4, gapMiddle = 23 * W * 9 / 1200 + 4;
    QVERIFY(IsDark(PixelAt(shot, dashStart + 2, level)));
    QVERIFY(!IsDark(PixelAt(shot, gapMiddle, level)));

    // Halfway along the data line from (W, H/2 - H/4) to (0, H/2).
    const int midX = W / 2, midY = H / 2 - H / 8;
    QVERIFY(IsDark(PixelAt(shot, midX, midY)) || IsDark(PixelAt(shot, midX, midY + 1)) ||
            IsDark(PixelAt(shot, midX, midY - 1)));
}

// Each level's label is drawn, none over the y axis's arrow head (0..8, 0..7) or outside the console's text area.
void WindowRunTest::ChartLabelsClearOfTheArrowAndTheEdges() {
    CWindowSession session;
    RunProgram(session, kChart);
    const QImage layer = session.Window().Layer().Content();
    const QRect visible = session.Window().Console().viewport()->geometry();
    const int H = session.Window().ClientSize().height - 20;

    QVERIFY(LabelBounds(layer, QRect(0, 0, 11, 10)).isEmpty());
    QCOMPARE(LabelBounds(layer, layer.rect()) & visible, LabelBounds(layer, layer.rect()));
    for (int level : {0, H / 4, H / 2, 3 * H / 4, H}) {
        const QRect band(9, std::max(0, level - 16), 40, 32);
        QVERIFY2(!LabelBounds(layer, band & layer.rect()).isEmpty(), qPrintable(QString("level %1").arg(level)));
    }
}

// The final key empties what was typed ahead and takes the next key; waiting for it sleeps instead of spinning.
void WindowRunTest::FinalKeyWaitsWithoutSpinning() {
    CWindowSession session;
    session.Window().show();
    QTest::keyClicks(&session.Window(), "q");
    QTimer::singleShot(300, [&] { QTest::keyClicks(&session.Window(), "x"); });
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = CpuSeconds();
    session.WaitFinalKey();
    const double cpu = CpuSeconds() - cpuBefore;
    const double elapsed = double(wall.elapsed()) / 1000.0;
    session.Window().FlushConsole();
    QCOMPARE(Shown(session), QStringLiteral("x"));
    QVERIFY(elapsed >= 0.25);
    QVERIFY2(cpu < elapsed / 6, qPrintable(QString("cpu %1 s over %2 s").arg(cpu).arg(elapsed)));
    session.Close();
    QVERIFY(!session.Window().isVisible());
}

// The picture demo loads its sprite sheet from its own folder, shows a frame, and ends on Escape (held from the
// start); the entry then waits for the final key and closes the window.
void WindowRunTest::PictureDemoThroughTheEntry() {
    CWindowSession session;
    session.Window().show();
    QTest::keyPress(&session.Window(), Qt::Key_Escape);
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, [&] { QTest::keyClicks(&session.Window(), "x"); });
    typist.start(200);
    const std::string path = std::string(KESTREL_EXAMPLES_DIR) + "/picture.cod";
    QCOMPARE(RunnerEntry(session.Machine(), session, path), 0);
    session.Window().FlushConsole();
    QVERIFY2(Shown(session).endsWith(QStringLiteral("Bye.\n\nx")), qPrintable(Shown(session)));
    QVERIFY(!session.Window().isVisible());
}

// A program that ends on a held Escape: the key's repeats (marked or not) leave the window open with the note
// below the last lines; the next fresh key closes it.
void WindowRunTest::HeldEscapeLeavesTheLastLinesToRead() {
    CWindowSession session;
    session.Window().show();
    QTest::keyPress(&session.Window(), Qt::Key_Escape);
    RunProgram(session, kEndOnEscape);
    bool noteWhileWaiting = false;
    QTimer::singleShot(30, [&] {
        for (bool marked : {true, false}) {
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), marked);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), marked);
            release.setTimestamp(500);
            press.setTimestamp(500);
            QApplication::sendEvent(&session.Window(), &release);
            QApplication::sendEvent(&session.Window(), &press);
        }
        noteWhileWaiting = session.Window().EndedNoteShown();
    });
    QTimer::singleShot(150, [&] { QTest::keyClicks(&session.Window(), "x"); });
    session.WaitFinalKey();
    session.Window().FlushConsole();
    QCOMPARE(Shown(session), QStringLiteral("Bye.\n\nx"));
    QVERIFY(noteWhileWaiting);
    session.Close();
    QVERIFY(!session.Window().isVisible());
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowRunTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowRunTest.moc"
