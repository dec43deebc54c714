#include <QTest>
#include <QTimer>

#include "gui_fixture.h"

using gui_test::click;

class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  // A program's PSE waits its second: the events it handles meanwhile do not run the program on,
  // not even when the user stops and starts it again, and it goes on once the pause is over.
  void programWaitsAtPause() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    MachineState& s = w->calculator().state();
    s.program[1] = 37;                          // 1
    s.program[2] = 40;                          // +
    s.program[3] = (43 << 8) | 31;              // g PSE
    s.program[4] = (43 << 16) | (33 << 8) | 1;  // g GTO 01
    click(*w, 47);                              // 0
    Real inFirstPause = -1, afterRestart = -1, inSecondPause = -1;
    QTimer::singleShot(400, w.get(), [&] {
      inFirstPause = s.stackX;
      click(*w, 39);            // stops it
      click(*w, key::runStop);  // and runs it again
    });
    QTimer::singleShot(700, w.get(), [&] { afterRestart = s.stackX; });
    QTimer::singleShot(1500, w.get(), [&] {
      inSecondPause = s.stackX;
      click(*w, 39);  // stops it
    });
    click(*w, key::runStop);
    QTRY_VERIFY_WITH_TIMEOUT(inSecondPause >= 0, 5000);
    QCOMPARE(double(inFirstPause), 1.0);
    QCOMPARE(double(afterRestart), 1.0);
    QCOMPARE(double(inSecondPause), 2.0);
    QCOMPARE(s.runState, run::stopped);
  }

  // A second copy's request restores a minimised calculator to the state it had, maximised
  // included, and leaves a visible one as it is.
  void activationRestoresTheStateItHad() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    w->showMaximized();
    w->showMinimized();
    QTRY_VERIFY(w->isMinimized());
    w->activateFromOtherCopy();
    QTRY_VERIFY(!w->isMinimized());
    QVERIFY(w->isMaximized());
    w->activateFromOtherCopy();
    QVERIFY(w->isMaximized());
  }

  // However large a size is asked for, the window and its face stay within twice the desktop,
  // so their back buffers stay bounded too.
  void sizeIsBoundedByTheScreens() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    const QSize bound = 2 * w->screen()->virtualSize();
    for (const QSize asked : {QSize(32767, 32767), QSize(32767, 300), QSize(300, 32767)}) {
      w->resize(asked);
      QVERIFY2(w->width() <= bound.width() && w->height() <= bound.height(), qPrintable(QString::number(w->width())));
      QTRY_VERIFY(w->face()->width() <= bound.width() && w->face()->height() <= bound.height());
    }
    w->resize(bound);
    QCOMPARE(w->size(), bound);  // as large as that is allowed
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
