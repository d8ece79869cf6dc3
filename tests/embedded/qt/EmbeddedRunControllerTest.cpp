// The IDE's Embedded Run controller: lines arrive on the GUI thread in the order the program adds
// them, the time comes last, a second start is refused while a run is active, Stop ends a runaway
// run, and destroying the controller during a run neither hangs nor crashes.
#include <QSignalSpy>
#include <QTest>

#include "../ImageBuilder.h"
#include "embedded/EmbeddedRun.h"
#include "embedded/qt/EmbeddedRunController.h"

using namespace isa;

class EmbeddedRunControllerTest : public QObject {
    Q_OBJECT

private:
    // A program that does not end by itself, so the run is still active when a test starts
    // another, stops it or destroys the controller.
    static ImageBuilder Runaway() {
        ImageBuilder p;
        p.One(ClassJmp, Imm(0));
        return p;
    }

private Q_SLOTS:
    void LinesArriveInOrderOnTheGuiThreadThenTheTime() {
        ImageBuilder p;
        p.Out(3, Imm(1));
        p.Out(3, Imm(2));
        p.Out(3, Imm(3));
        p.Exit();
        TemporaryImage image("controller-lines");
        CEmbeddedRunController controller;
        QStringList lines;
        // The lines may come in one batch or several, so they are appended here and only the
        // joined list is compared.
        connect(&controller, &CEmbeddedRunController::LinesAdded, this, [&](const QStringList& batch, qint64 dropped) {
            QCOMPARE(QThread::currentThread(), qApp->thread());
            QCOMPARE(dropped, 0);
            lines << batch;
        });
        // The spies are attached before Start, so no signal of the run can be missed.
        QSignalSpy boxes(&controller, &CEmbeddedRunController::MessageShown);
        QSignalSpy finished(&controller, &CEmbeddedRunController::Finished);
        QVERIFY(controller.Start(QString::fromStdString(image.Write(p.Image()))));
        // wait runs the event loop until the next emission and ignores earlier ones, so Finished
        // has to come after Start has returned.
        QVERIFY(finished.wait(10000));
        QCOMPARE(lines, QStringList({"1", "2", "3"}));
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.at(0).at(0).toString().startsWith(QString::fromUtf8("本次运行耗时")));
        QCOMPARE(finished.at(0).at(0).toInt(), int(EmbeddedRunOutcome::Exited));
        QVERIFY(!controller.Running());
    }

    void SecondStartIsRefusedAndStopEndsTheRun() {
        TemporaryImage image("controller-stop");
        QString path = QString::fromStdString(image.Write(Runaway().Image()));
        CEmbeddedRunController controller;
        QSignalSpy boxes(&controller, &CEmbeddedRunController::MessageShown);
        QSignalSpy finished(&controller, &CEmbeddedRunController::Finished);
        QVERIFY(controller.Start(path));
        // Refused at once, without waiting for the run to become active. The other controller is
        // tried only after EmbeddedRunActive reports the run, as that state is shared by the whole
        // process and not held by one controller.
        QVERIFY(!controller.Start(path));
        CEmbeddedRunController other;
        QTRY_VERIFY(EmbeddedRunActive());
        QVERIFY(!other.Start(path));
        controller.Stop();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.at(0).at(0).toInt(), int(EmbeddedRunOutcome::Stopped));
        QCOMPARE(boxes.count(), 1);  // the time, after a stop too
        QVERIFY(controller.Start(path));  // the machine is free again
        controller.Stop();
        // The first run's Finished does not satisfy this wait; it needs a new one, from the second
        // run.
        QVERIFY(finished.wait(10000));
    }

    void DestroyingTheControllerDuringARunIsSafe() {
        TemporaryImage image("controller-destroy");
        QString path = QString::fromStdString(image.Write(Runaway().Image()));
        {
            CEmbeddedRunController controller;
            QVERIFY(controller.Start(path));
            // Without this wait the controller might be destroyed before the run had begun, and
            // the test would miss the case it is for.
            QTRY_VERIFY(EmbeddedRunActive());
        }
        // Checked once, with no retry: the destructor must have ended the run before it returned.
        QVERIFY(!EmbeddedRunActive());
        QTest::qWait(50);  // queued calls to the dead controller are dropped
    }

    void AMissingImageShowsTheLoadBox() {
        CEmbeddedRunController controller;
        QSignalSpy boxes(&controller, &CEmbeddedRunController::MessageShown);
        QSignalSpy finished(&controller, &CEmbeddedRunController::Finished);
        // Start still accepts the path. The failure to load comes later, as a message and an
        // outcome, and exactly one box is shown, so no time follows it.
        QVERIFY(controller.Start("/nonexistent/prog.bin"));
        QVERIFY(finished.wait(10000));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).at(0).toString(), QString::fromUtf8("读入BIN文件失败!...ERROR!"));
        QCOMPARE(finished.at(0).at(0).toInt(), int(EmbeddedRunOutcome::LoadFailed));
    }
};

// Runs on a QCoreApplication, which provides the event loop and qApp without needing a display.
QTEST_GUILESS_MAIN(EmbeddedRunControllerTest)
#include "EmbeddedRunControllerTest.moc"
