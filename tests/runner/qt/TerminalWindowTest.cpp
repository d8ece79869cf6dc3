// The runner's window on its own: looks, keys, typing, the console mirror, the close question, a shown picture.
#include <iterator>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>
#include <QTimer>

#include "WindowTestSupport.h"
#include "runner/ConsoleStream.h"
#include "runner/Picture.h"
#include "runner/qt/ConsoleView.h"
#include "runner/qt/PaintLayer.h"
#include "runner/qt/PictureImage.h"
#include "runner/qt/TerminalWindow.h"
#include "runner/qt/VirtualKeyMap.h"

// Checks the runner's window without running a program: keys go in as Qt events and come out as
// key states and as bytes in the stream's ring, while text goes into the ConsoleStream and is
// compared with what the view shows after a flush. The tests build a fresh stream and window for
// themselves, and the stream is made first because the window is constructed on it. Where closing
// matters, an exit action that only records and a fake question stand in, so the test process
// survives. Tests with a _data slot run once per row, and the metatypes declared here let keys and
// modifiers be column types.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// Empties the ring as it reads, so a second call returns only what was typed since the first; some
// tests call it just to discard.
std::string TakeAll(ConsoleStream& stream) {
    std::string typed;
    uint8_t c = 0;
    while (stream.Ring().Take(c))
        typed += static_cast<char>(c);
    return typed;
}

// QColor built from a QRgb ignores the alpha byte, so comparisons through this helper are about
// colour alone.
QColor PixelAt(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

// A key event as the window system delivers it, with its time stamp.
void SendKey(QWidget& widget, QEvent::Type type, Qt::Key key, const QString& text, quint64 timeMs,
             bool autoRepeat = false) {
    // The event can live on the stack because sendEvent handles it before returning; its effects
    // can be checked on the next line.
    QKeyEvent event(type, key, Qt::NoModifier, text, autoRepeat);
    // The constructor sets no time, and the final-key test depends on which events share a time
    // stamp.
    event.setTimestamp(timeMs);
    QApplication::sendEvent(&widget, &event);
}

}  // namespace

class TerminalWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls a slot ending in _data first, then the slot of the same name once for each row
    // it added.
    void VirtualKeyCodes_data();
    void VirtualKeyCodes();
    void LooksLikeTheRunner();
    void KeysDownAndUp();
    void TypedCharactersEnterTheRing();
    void ConsoleMirrorsTheText_data();
    void ConsoleMirrorsTheText();
    void LongLinesWrapInTheViewOnly_data();
    void LongLinesWrapInTheViewOnly();
    void EndOfTheRunShowsTheNoteAndClosesWithoutAsking();
    void FinalKeyIgnoresKeysHeldAtTheEnd_data();
    void FinalKeyIgnoresKeysHeldAtTheEnd();
    void CloseQuestionDecides();
    void CloseQuestionBoxAsksTheRightThing();
    void PictureColoursForEveryDepth_data();
    void PictureColoursForEveryDepth();
    void PictureCoversTheClientAreaUntilRedraw();
};

void TerminalWindowTest::VirtualKeyCodes_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("code");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("left arrow") << Qt::Key_Left << none << 0x25;
    QTest::newRow("down arrow") << Qt::Key_Down << none << 0x28;
    QTest::newRow("A") << Qt::Key_A << none << 0x41;
    // The modifier is wrapped because a row's values must have exactly the column's type, and a
    // bare Qt::ShiftModifier is a single enum value, not the flags type.
    QTest::newRow("Z with shift") << Qt::Key_Z << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0x5A;
    QTest::newRow("digit 0") << Qt::Key_0 << none << 0x30;
    // With Shift held Qt reports the symbol, not the key, so the map has to lead '!' back to the
    // code of '1', 0x31.
    QTest::newRow("shifted 1 is the 1 key") << Qt::Key_Exclam << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0x31;
    QTest::newRow("space") << Qt::Key_Space << none << 0x20;
    QTest::newRow("return") << Qt::Key_Return << none << 0x0D;
    QTest::newRow("keypad enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0x0D;
    QTest::newRow("escape") << Qt::Key_Escape << none << 0x1B;
    QTest::newRow("F1") << Qt::Key_F1 << none << 0x70;
    QTest::newRow("F12") << Qt::Key_F12 << none << 0x7B;
    // Only the keypad modifier tells this key from the 5 in the digit row, so the map must look at
    // the modifiers too.
    QTest::newRow("keypad 5") << Qt::Key_5 << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0x65;
    // For arrows the keypad makes no difference: the code is 0x25, as for the plain left arrow
    // above.
    QTest::newRow("keypad arrow") << Qt::Key_Left << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0x25;
    QTest::newRow("keypad minus") << Qt::Key_Minus << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0x6D;
    QTest::newRow("minus") << Qt::Key_Minus << none << 0xBD;
    QTest::newRow("shift") << Qt::Key_Shift << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0x10;
    // A key without a counterpart gives 0 rather than some neighbouring code.
    QTest::newRow("no code") << Qt::Key_MediaPlay << none << 0;
}

void TerminalWindowTest::VirtualKeyCodes() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, code);
    // The cast makes both sides int, since QCOMPARE wants operands of one type.
    QCOMPARE(int(VirtualKeyFromQt(key, modifiers)), code);
}

void TerminalWindowTest::LooksLikeTheRunner() {
    ConsoleStream stream;
    CTerminalWindow window(stream);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Plover Terminal v1.0"));
    QCOMPARE(window.size(), QSize(544, 375));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(192, 192, 192));
    // A child's geometry is relative to its parent, so it equals the window's rect only if the
    // console starts at the top left corner and fills the whole client area.
    QCOMPARE(window.Console().geometry(), window.rect());
    QVERIFY(window.Console().isReadOnly());
    // The view must not take the focus, or key presses would go to it instead of the window that
    // records them.
    QCOMPARE(window.Console().focusPolicy(), Qt::NoFocus);
    QCOMPARE(window.ClientSize().width, 544);
    QCOMPARE(window.ClientSize().height, 375);

    // The console and the paint layer follow the client area.
    window.resize(600, 400);
    QCOMPARE(window.Console().geometry(), QRect(0, 0, 600, 400));
    QCOMPARE(window.Layer().geometry(), QRect(0, 0, 600, 400));
}

void TerminalWindowTest::KeysDownAndUp() {
    ConsoleStream stream;
    CTerminalWindow window(stream);
    window.show();

    QTest::keyPress(&window, Qt::Key_Left);
    QTest::keyPress(&window, Qt::Key_A);
    // KeyState takes a virtual key code, not a Qt key, and gives 1 for down and 0 for up; several
    // keys can be down at once.
    QCOMPARE(window.KeyState(0x25), 1);
    QCOMPARE(window.KeyState(0x41), 1);
    QCOMPARE(window.KeyState(0x27), 0);

    // A held key repeats as press and release pairs on X11: the repeated release leaves it down.
    QKeyEvent repeatedRelease(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), true);
    // The event's last argument, true, marks it as an auto-repeat; without that mark the arrow
    // would count as released here.
    QApplication::sendEvent(&window, &repeatedRelease);
    QCOMPARE(window.KeyState(0x25), 1);

    QTest::keyRelease(&window, Qt::Key_Left);
    QCOMPARE(window.KeyState(0x25), 0);
    QCOMPARE(window.KeyState(0x41), 1);

    // Pressed with Shift as '!', released after Shift as '1': the same key goes up.
    QTest::keyPress(&window, Qt::Key_Exclam, Qt::ShiftModifier);
    QCOMPARE(window.KeyState(0x31), 1);
    // Press and release carry different Qt keys, but both map to 0x31. State kept by Qt key would
    // leave the '!' down for good.
    QTest::keyRelease(&window, Qt::Key_1);
    QCOMPARE(window.KeyState(0x31), 0);
}

void TerminalWindowTest::TypedCharactersEnterTheRing() {
    ConsoleStream stream;
    CTerminalWindow window(stream);
    window.show();

    QTest::keyClicks(&window, "ab");
    QTest::keyClick(&window, Qt::Key_Tab);   // stays in the window instead of moving the focus
    QTest::keyClick(&window, Qt::Key_Backspace);
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_Escape);
    // Return arrives as a carriage return, not a line feed. Taking everything here also leaves the
    // ring empty for the next part.
    QCOMPARE(TakeAll(stream), std::string("ab\t\b\r\x1b"));

    // Characters beyond ASCII arrive as their UTF-8 bytes, those beyond the basic plane included.
    QKeyEvent latin(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("\u00e9"));
    // The key is unknown on purpose: the bytes come from the event's text, not from its key.
    QKeyEvent euro(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u20ac"));
    // This character is two UTF-16 units in the QString; they must be joined before encoding to
    // give one four-byte sequence.
    QKeyEvent smile(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\xF0\x9F\x98\x80"));
    QApplication::sendEvent(&window, &latin);
    QApplication::sendEvent(&window, &euro);
    QApplication::sendEvent(&window, &smile);
    QCOMPARE(TakeAll(stream), std::string("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"));

    // A character whose bytes do not all fit into the ring is dropped whole.
    for (int i = 0; i < CharRing::kSize - 2; ++i)
        stream.Ring().Put('x');
    // At most two bytes are free now and the euro sign needs three, so not even its first byte may
    // go in: the reader would get a broken character.
    QApplication::sendEvent(&window, &euro);
    QCOMPARE(TakeAll(stream), std::string(CharRing::kSize - 2, 'x'));
}

void TerminalWindowTest::ConsoleMirrorsTheText_data() {
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain text") << QByteArrayList{"hello", " world"} << "hello world";
    // The carriage return and the line feed each end a line, so "7\r\n" leaves an empty line
    // before the x.
    QTest::newRow("CR LF breaks twice") << QByteArrayList{"7\r\n", "x"} << "7\n\nx";
    // A stands in column 0, nine spaces follow, and B lands in column 10.
    QTest::newRow("tab to column 10") << QByteArrayList{"A\tB"} << "A         B";
    QTest::newRow("backspace within a line") << QByteArrayList{"ab", "\b", "c"} << "ac";
    // The second write has nothing to erase on the new line, and it must not join that line to
    // "one".
    QTest::newRow("backspace stops at a line start") << QByteArrayList{"one\n", "\b\b", "two"} << "one\ntwo";
    QTest::newRow("rewrite after several lines") << QByteArrayList{"a\nb\nc", "\b", "C\n"} << "a\nb\nC\n";
    // The literal is split before the e because a hex escape would otherwise swallow it as one
    // more hex digit.
    QTest::newRow("UTF-8") << QByteArrayList{"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"} << QString::fromUtf8("Grüße €");
    // An unfinished character has to be kept from one write to the next, also when the view is
    // flushed in between.
    QTest::newRow("characters split across writes")
        << QByteArrayList{"Gr\xC3", "\xBC\xC3", "\x9F" "e \xE2", "\x82", "\xAC"} << QString::fromUtf8("Grüße €");
    QTest::newRow("beyond the basic plane") << QByteArrayList{"\xF0\x9F", "\x98\x80!"} << QString::fromUtf8("\xF0\x9F\x98\x80!");
    // Each broken sequence gives one replacement mark: E9 is cut off by the next lead byte, E2 82
    // by the A, and FF can never start a character. The A itself survives.
    QTest::newRow("ill-formed bytes") << QByteArrayList{"caf\xE9", "\xE2\x82", "A\xFF"} << QString::fromUtf8("caf\uFFFD\uFFFDA\uFFFD");
    // The ü is two bytes but one column, so nine spaces follow it just as after a plain letter;
    // counting bytes would give eight.
    QTest::newRow("tab after a wide character") << QByteArrayList{"\xC3\xBC\tB"} << QString::fromUtf8("ü         B");
}

// The view replaces only what changed; whether it catches up after every write or once at the end, it shows the
// same text as the model.
void TerminalWindowTest::ConsoleMirrorsTheText() {
    QFETCH(QByteArrayList, writes);
    QFETCH(QString, shown);
    for (bool flushEachWrite : {true, false}) {
        ConsoleStream stream;
        CTerminalWindow window(stream);
        for (const QByteArray& bytes : writes) {
            stream.Write(bytes.constData(), static_cast<int>(bytes.size()));
            if (flushEachWrite)
                window.FlushConsole();
        }
        // When nothing was flushed on the way, this single call has to carry over all the writes
        // together.
        window.FlushConsole();
        QCOMPARE(window.Console().toPlainText(), shown);
        // The cursor ends behind the last character. Both numbers count UTF-16 units, so the
        // character beyond the basic plane counts as two in each.
        QCOMPARE(window.Console().textCursor().position(), int(shown.size()));
    }
}

void TerminalWindowTest::LongLinesWrapInTheViewOnly_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("words") << QByteArray("the quick brown fox jumps over the lazy dog ").repeated(8);
    // With no space to break at, these 300 digits can only wrap in the middle of the word.
    QTest::newRow("no spaces") << QByteArray("1234567890").repeated(30);
    QTest::newRow("tab stops") << QByteArray("A\tB\tC\tD\tE\tF\tG\tH\tI\tJ\tK\tL\tM\tN\tO\tP");
    QTest::newRow("wide characters") << QByteArray("Gr\xC3\xBC\xC3\x9F" "e ").repeated(60);
}

// A line longer than the view wraps onto the next rows, all of it inside the view; the text itself keeps the one
// line the program wrote, tab stops as they were.
void TerminalWindowTest::LongLinesWrapInTheViewOnly() {
    QFETCH(QByteArray, line);
    ConsoleStream stream;
    CTerminalWindow window(stream);
    window.show();
    stream.WriteText(line.constData());
    window.FlushConsole();
    CConsoleView& console = window.Console();
    // The comparison is with the stream's own text, not with the line written, because the model
    // turns tabs into spaces.
    QCOMPARE(console.toPlainText().toUtf8(), QByteArray(stream.Text().Text().c_str()));
    // Wrapping belongs to the layout; a line break put into the text would show up as a second
    // block.
    QCOMPARE(console.document()->blockCount(), 1);

    const QTextBlock block = console.document()->firstBlock();
    // Asking for the block's rectangle first makes sure it has been laid out, so that the rows
    // counted below exist.
    QVERIFY(console.document()->documentLayout()->blockBoundingRect(block).isValid());
    QVERIFY2(block.layout()->lineCount() > 1, qPrintable(QString::number(block.layout()->lineCount())));
    for (int i = 0; i < block.layout()->lineCount(); ++i)
        QVERIFY(block.layout()->lineAt(i).naturalTextWidth() <= console.viewport()->width());
    QVERIFY(!console.horizontalScrollBar()->isVisible());
    // A maximum of 0 means there is nothing to scroll to sideways; a hidden bar alone would not
    // prove that.
    QCOMPARE(console.horizontalScrollBar()->maximum(), 0);
}

// At the end the note shows below the console, which keeps its size (the window grows); closing then asks nothing
// and ends the final key's wait instead of the process.
void TerminalWindowTest::EndOfTheRunShowsTheNoteAndClosesWithoutAsking() {
    ConsoleStream stream;
    CTerminalWindow window(stream);
    int asked = 0;
    int exitCode = -1;
    // The fake would answer Yes, so a question asked by mistake shows in the counter and would not
    // block the test.
    window.SetCloseQuestion(std::make_unique<FakeCloseQuestion>(true, &asked));
    window.SetExitAction([&](int code) { exitCode = code; });
    window.show();
    stream.WriteText("the last line");
    QVERIFY(!window.EndedNoteShown());

    window.ProgramEnded();
    QVERIFY(window.EndedNoteShown());
    auto* note = window.findChild<QLabel*>();
    QVERIFY(note != nullptr && note->isVisible());
    QCOMPARE(note->text(), QString::fromLatin1(CTerminalWindow::kEndedNote));
    // The console covers rows 0 to 374, so the note starts right below it at 375.
    QCOMPARE(note->geometry().top(), 375);
    QCOMPARE(window.height(), 375 + note->height());
    QCOMPARE(window.Console().geometry(), QRect(0, 0, 544, 375));
    QCOMPARE(window.Layer().geometry(), QRect(0, 0, 544, 375));
    // The client size leaves the note out, so the drawing area stays 375 high although the window
    // has grown.
    QCOMPARE(window.ClientSize().height, 375);
    // The text was written without a flush, so ending the program must bring the view up to date
    // by itself.
    QCOMPARE(window.Console().toPlainText(), QStringLiteral("the last line"));
    // PumpEvent stays true while the wait for the final key goes on and turns false once the
    // window is closed, as checked at the end.
    QVERIFY(window.PumpEvent());

    window.close();
    QCOMPARE(asked, 0);
    QCOMPARE(exitCode, -1);
    // Unlike a close during the run, this one really hides the window.
    QVERIFY(!window.isVisible());
    QVERIFY(!window.PumpEvent());
}

void TerminalWindowTest::FinalKeyIgnoresKeysHeldAtTheEnd_data() {
    QTest::addColumn<bool>("releaseEscape");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<bool>("waitEnded");
    // A key with text puts its byte into the ring and leaves PumpEvent true; the byte itself is
    // the final key.
    QTest::newRow("a letter types") << false << Qt::Key_A << "a" << QByteArray("a") << false;
    // An arrow has no text and leaves the ring empty, so only PumpEvent turning false can tell
    // that a key came.
    QTest::newRow("an arrow ends the wait") << false << Qt::Key_Left << "" << QByteArray() << true;
    QTest::newRow("Escape again after its release") << true << Qt::Key_Escape << "\x1b" << QByteArray("\x1b")
                                                    << false;
}

// Escape is held as the program ends: its repeats, marked as such or not, type nothing and leave the wait going, as
// does Shift alone; the next fresh key is the final key.
void TerminalWindowTest::FinalKeyIgnoresKeysHeldAtTheEnd() {
    QFETCH(bool, releaseEscape);
    QFETCH(Qt::Key, key);
    QFETCH(QString, text);
    QFETCH(QByteArray, typed);
    QFETCH(bool, waitEnded);
    ConsoleStream stream;
    CTerminalWindow window(stream);
    window.show();
    const QString escape = QStringLiteral("\x1b");
    SendKey(window, QEvent::KeyPress, Qt::Key_Escape, escape, 1000);
    // The byte of the first press came before the end and is thrown away; what is taken later was
    // typed after it.
    TakeAll(stream);
    window.ProgramEnded();

    SendKey(window, QEvent::KeyRelease, Qt::Key_Escape, escape, 1500, true);
    SendKey(window, QEvent::KeyPress, Qt::Key_Escape, escape, 1500, true);
    // Release and press share the time 1540, which sets this pair apart from a real release at
    // 1600 with a new press at 2000.
    SendKey(window, QEvent::KeyRelease, Qt::Key_Escape, escape, 1540);   // a pair the window system did not mark
    SendKey(window, QEvent::KeyPress, Qt::Key_Escape, escape, 1540);
    SendKey(window, QEvent::KeyPress, Qt::Key_Shift, QString(), 1550);
    QCOMPARE(TakeAll(stream), std::string());
    QVERIFY(window.PumpEvent());

    // In the other rows Escape is still held when the final key comes, and that must not get in
    // its way.
    if (releaseEscape)
        SendKey(window, QEvent::KeyRelease, Qt::Key_Escape, escape, 1600);
    SendKey(window, QEvent::KeyPress, key, text, 2000);
    QCOMPARE(QByteArray::fromStdString(TakeAll(stream)), typed);
    QCOMPARE(window.PumpEvent(), !waitEnded);
}

void TerminalWindowTest::CloseQuestionDecides() {
    for (bool answer : {false, true}) {
        ConsoleStream stream;
        CTerminalWindow window(stream);
        int asked = 0;
        int exitCode = -1;
        window.SetCloseQuestion(std::make_unique<FakeCloseQuestion>(answer, &asked));
        window.SetExitAction([&](int code) { exitCode = code; });
        window.show();
        window.close();
        QCOMPARE(asked, 1);
        QCOMPARE(window.isVisible(), true);   // the window stays until the process ends
        // Yes runs the exit action with 0; after No it is not called and the code keeps its
        // starting value of -1.
        QCOMPARE(exitCode, answer ? 0 : -1);
    }

    // The runner closing its own window at the end asks nothing.
    ConsoleStream stream;
    CTerminalWindow window(stream);
    int asked = 0;
    window.SetCloseQuestion(std::make_unique<FakeCloseQuestion>(true, &asked));
    window.show();
    // This path hides the window directly, and the counter shows that it passes the question by.
    window.CloseByProgram();
    QCOMPARE(asked, 0);
    QVERIFY(!window.isVisible());
}

void TerminalWindowTest::CloseQuestionBoxAsksTheRightThing() {
    ConsoleStream stream;
    CTerminalWindow window(stream);
    bool exited = false;
    window.SetExitAction([&](int) { exited = true; });
    window.show();

    QString title, text;
    // The timer must be set before close(), which does not return until the box is answered; it
    // fires inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        // The texts are copied out while the box is open, as they are compared only after it has
        // gone.
        title = box->windowTitle();
        text = box->text();
        QVERIFY(box->button(QMessageBox::Yes) != nullptr);
        // Clicking No ends the box and lets close() return with the program still running.
        box->button(QMessageBox::No)->click();
    });
    window.close();
    QCOMPARE(title, QStringLiteral("Warning"));
    QCOMPARE(text, QStringLiteral("The action will terminate the program, continue ?"));
    QVERIFY(!exited);
}

void TerminalWindowTest::PictureColoursForEveryDepth_data() {
    QTest::addColumn<int>("bits");
    for (int bits : {15, 16, 24, 32})
        QTest::newRow(qPrintable(QString("%1 bits").arg(bits))) << bits;
}

// Whatever its depth, a picture shows the colours that were stored into it (to the precision of its fields).
void TerminalWindowTest::PictureColoursForEveryDepth() {
    QFETCH(int, bits);
    // The pure colours and white check each channel at full strength; 0x804020 differs in all
    // three channels, so swapped ones would show.
    const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x804020};
    const int count = int(std::size(colours));
    Picture picture;
    QCOMPARE(picture.Create(count, 2, bits), Picture::kOk);
    for (int x = 0; x < count; ++x)
        picture.SetPixel(x, 1, colours[x]);
    const QImage image = ImageFromPicture(picture);
    QCOMPARE(image.size(), QSize(count, 2));
    for (int x = 0; x < count; ++x) {
        // Pictures are set with 0xRRGGBB values, so full opacity is added to get a complete QRgb.
        const QColor expected(QRgb(0xFF000000u | colours[x]));
        // Near allows for rounding: at 15 bits a channel has only 5 bits, so 0x80 need not come
        // back exactly.
        QVERIFY2(Near(image.pixelColor(x, 1), expected), qPrintable(QString("pixel %1").arg(x)));
        // Row 0 was not written after Create and has to be black; colours found here would mean
        // the rows are upside down.
        QVERIFY(Near(image.pixelColor(x, 0), Qt::black));
        QCOMPARE(image.pixelColor(x, 1).alpha(), 255);
    }
    // A picture that was not created has no pixels, and its image is null.
    QVERIFY(ImageFromPicture(Picture()).isNull());
}

// A 2 x 2 picture stretched over the window shows as four coloured quarters; text printed meanwhile stays hidden,
// and redrawing the console brings it back.
void TerminalWindowTest::PictureCoversTheClientAreaUntilRedraw() {
    ConsoleStream stream;
    CTerminalWindow window(stream);
    window.show();
    stream.WriteText("text under the picture");
    window.FlushConsole();
    // Taken before the picture is shown, as the reference for the check after the redraw.
    const QColor consoleColour = PixelAt(GrabWidget(window), 300, 200);

    Picture picture;
    QCOMPARE(picture.Create(2, 2, 16), Picture::kOk);
    picture.SetPixel(0, 0, 0xFF0000);
    picture.SetPixel(1, 0, 0x00FF00);
    picture.SetPixel(0, 1, 0x0000FF);
    picture.SetPixel(1, 1, 0xFFFFFF);
    window.ShowPicture(picture);
    picture.Fill(0);   // what was shown is a snapshot

    QImage shot = GrabWidget(window);
    QVERIFY(Near(PixelAt(shot, 2, 2), Qt::red));
    // The window is 544 x 375, so these points lie two pixels in from the edges of its corners.
    QVERIFY(Near(PixelAt(shot, 541, 2), Qt::green));
    QVERIFY(Near(PixelAt(shot, 2, 372), Qt::blue));
    QVERIFY(Near(PixelAt(shot, 541, 372), Qt::white));
    // The quarters meet at x = 272 and y = 187.5. Points this close to the centre must still have
    // a pure colour, so the picture is stretched without blending.
    QVERIFY(Near(PixelAt(shot, 271, 186), Qt::red));
    QVERIFY(Near(PixelAt(shot, 272, 188), Qt::white));

    stream.WriteText("\nmore text");
    window.FlushConsole();
    // The flush changes the console underneath, but the picture still covers it.
    QVERIFY(Near(PixelAt(GrabWidget(window), 2, 2), Qt::red));

    window.RedrawConsole();
    shot = GrabWidget(window);
    // The tolerance is 0 here: the very same console colour has to be back, not just one like it.
    QVERIFY(Near(PixelAt(shot, 300, 200), consoleColour, 0));
    QVERIFY(!Near(PixelAt(shot, 541, 2), Qt::green));
}

int main(int argc, char** argv) {
    // The application object must exist before any widget is made.
    QApplication app(argc, argv);
    TerminalWindowTest test;
    // qExec returns the number of failed tests, so the process exits with 0 only if all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "TerminalWindowTest.moc"
