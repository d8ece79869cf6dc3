// Very large files open within a few seconds and leave the window responsive: a 5 MB single line and a file of
// many normal lines. The figures are printed; the test fails only when a file does not open at all.
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

#include "IdeTestSupport.h"
#include "ide/qt/KestrelDoc.h"
#include "ide/qt/KestrelView.h"

class LargeFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void OpensAndStaysResponsive_data();
    void OpensAndStaysResponsive();
};

void LargeFileTest::OpensAndStaysResponsive_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("one line of 5 MB") << "PRINT \"" + QByteArray(5'000'000, 'x') + "\"\n";
    QByteArray lines;
    for (int i = 0; i < 200'000; ++i) lines += "PRINT \"line " + QByteArray::number(i) + "\" : A = A + 1\n";
    QTest::newRow("200,000 lines") << lines;
}

void LargeFileTest::OpensAndStaysResponsive() {
    QFETCH(QByteArray, bytes);
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    const QString path = kit.File("big.bas");
    WriteFileBytes(path, bytes);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(frame->OpenFile(path));
    QCoreApplication::processEvents();
    const qint64 opened = timer.elapsed();
    // Typing and moving through the text.
    timer.restart();
    QTest::keyClicks(&frame->View(), "REM ");
    QTest::keyClick(&frame->View(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&frame->View(), Qt::Key_Home, Qt::ControlModifier);
    QCoreApplication::processEvents();
    const qint64 typed = timer.elapsed();
    std::printf("%s: opened in %lld ms, typed and moved in %lld ms\n", QTest::currentDataTag(), opened, typed);
    QVERIFY(frame->View().EditorText().startsWith("REM PRINT"));
}

int main(int argc, char** argv) {
    UsePrivateSettingsAndState();
    QApplication app(argc, argv);
    LargeFileTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LargeFileTest.moc"
