#include <QTest>

#include "dialogs/gui/register_viewer.h"
#include "engine/headless_window.h"
#include "engine/programs.h"
#include "gui_fixture.h"
#include "platform/key_click.h"

using gui_test::click;
using gui_test::displayText;

class KeyDisplayTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  void clickedKeysReachTheDisplay() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    for (int code : {38, 36, 39, 20}) click(*w, code);  // 2 ENTER 3 x
    QCOMPARE(displayText(*w), QStringLiteral("6.00"));
    QCOMPARE(w->calculator().state().keySource, source::click);
    click(*w, key::f);
    QCOMPARE(w->face()->displayWindow()->control().annunciators() & ann::f, ann::f);
    click(*w, key::g);
    QCOMPARE(w->face()->displayWindow()->control().annunciators() & (ann::f | ann::g), ann::g);
  }

  // A key code with no key window only beeps.
  void commandWithoutKeyChangesNothing() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    click(*w, 37);
    const QString before = displayText(*w);
    w->command(46, nullptr, true);
    w->command(77, nullptr, true);
    QCOMPARE(displayText(*w), before);
  }

  // While SST is held, the display previews a program line; letting go shows X again.
  void sstPreviewsProgramLine() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    MachineState& s = w->calculator().state();
    s.program[1] = 40;             // +
    s.program[2] = 44 * 256 + 37;  // STO 1
    click(*w, 37);                 // X = 1, so the display differs from any line
    s.programLine = 0;
    KeyButton* sst = w->face()->keyOf(key::sst);
    QTest::mousePress(sst, Qt::LeftButton);
    QVERIFY(sst->drawnPressed());
    const QString lineOne = displayText(*w);
    QVERIFY2(lineOne.startsWith(QStringLiteral("01")), qPrintable(lineOne));
    QTest::mouseRelease(sst, Qt::LeftButton);
    // The release shows X and SST then runs line 1 (+).
    QCOMPARE(s.programLine, int16_t(2));

    // After g, the preview is the line before; at line 0 that is the last line of the program.
    click(*w, key::g);
    s.programLine = 0;
    QTest::mousePress(sst, Qt::LeftButton);
    QVERIFY2(displayText(*w).startsWith(QStringLiteral("02")), qPrintable(displayText(*w)));
    QTest::mouseRelease(sst, Qt::LeftButton);

    // After f nothing is previewed.
    click(*w, key::f);
    const QString x = displayText(*w);
    QTest::mousePress(sst, Qt::LeftButton);
    QCOMPARE(displayText(*w), x);
    QTest::mouseRelease(sst, Qt::LeftButton);
  }

  // A program runs from the event loop, and any key of the user stops it without acting. While
  // it runs the display is painted with where it stands once a frame, not at each of its keys;
  // once stopped it shows X.
  void programStoppedByUserKey() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    MachineState& s = w->calculator().state();
    s.program[1] = 37;                          // 1
    s.program[2] = 40;                          // +
    s.program[3] = (43 << 16) | (33 << 8) | 1;  // g GTO 01
    click(*w, 47);                              // 0
    long changes = 0;
    w->observeChanges(w.get(), [&](ChangeKind) { ++changes; });
    DisplayWidget* display = w->face()->displayWindow();
    gui_test::PaintCounter counter;
    display->installEventFilter(&counter);
    click(*w, key::runStop);
    QCOMPARE(s.runState, run::running);
    // The event loop feeds it, and the window paints meanwhile.
    QVERIFY(QTest::qWaitFor([&] { return counter.paints[display->objectName()] >= 3 && s.stackX > 20000; }, 20000));
    QVERIFY2(display->text() != QStringLiteral(" 0."), qPrintable(display->text()));
    // Two keys a turn of the loop, far fewer changes: the run's frames.
    QVERIFY2(changes * 100 < s.stackX, qPrintable(QString::number(changes)));
    click(*w, 39);  // the user's 3 only stops it
    QCOMPARE(s.runState, run::stopped);
    const Real stoppedAt = s.stackX;
    QTest::qWait(20);
    QCOMPARE(s.stackX, stoppedAt);  // nothing runs once stopped
    HeadlessWindow reference;
    reference.state().stackX = stoppedAt;
    reference.calculator().showX();
    QCOMPARE(display->text(), QString::fromStdString(reference.displayLine()));
  }

  // A character no accelerator takes stops a running program too.
  void characterStopsProgram() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    MachineState& s = w->calculator().state();
    s.program[1] = 37;
    s.program[2] = 40;
    s.program[3] = (43 << 16) | (33 << 8) | 1;
    click(*w, key::runStop);
    QTRY_VERIFY(s.stackX > 5);
    gui_test::type(*w, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCOMPARE(s.runState, run::stopped);
  }

  // Keys a program step sends while no program runs are posted and act after the current key.
  void postedKeyCommandActsLater() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    click(*w, 38);
    w->sendKeyCommand(36);
    w->sendKeyCommand(40);
    QCOMPARE(displayText(*w), QStringLiteral("2."));
    QTRY_COMPARE(displayText(*w), QStringLiteral("4.00"));
    QCOMPARE(w->calculator().state().keySource, source::program);
  }

  // After a key, an open viewer is asked to show the registers again; a closed one is not.
  void keyRefreshesOpenViewers() {
    struct Viewer : QWidget {
      int lastCommand = 0;
      bool event(QEvent* e) override {
        if (e->type() == ViewerCommandEvent::type()) lastCommand = static_cast<ViewerCommandEvent*>(e)->id;
        return QWidget::event(e);
      }
    };
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    Viewer stack;
    auto* statistics = new Viewer;
    *w->viewers().handle(command::showStack) = &stack;
    *w->viewers().handle(command::showStatistics) = statistics;
    delete statistics;  // its handle empties itself
    QVERIFY(!*w->viewers().handle(command::showStatistics));
    click(*w, 37);
    QTRY_COMPARE(stack.lastCommand, ViewerCommandEvent::refresh);
  }

  // Off closes the calculator: it saves, hides and gives back its drawing objects.
  void offClosesTheCalculator() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    bool saved = false;
    w->setSaveSettingsAndState([&] { saved = !w->isVisible(); });
    w->face()->resources().ensure();
    click(*w, key::off);
    QTRY_VERIFY(saved);
    QVERIFY(!w->face()->resources().ready());
  }

  void keyClickThatCannotPlaySwitchesOff() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    w->options().keyClicks = true;
    click(*w, 37);
    if (KeyClick::soundDriverPresent()) QSKIP("this machine has an audio output");
    QVERIFY(!w->options().keyClicks);
  }
};

QTEST_MAIN(KeyDisplayTest)
#include "key_display_test.moc"
