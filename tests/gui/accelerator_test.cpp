/*
 * Tests how a press on the computer's keyboard becomes a calculator command and what the main
 * window does with it. The first tests look at the accelerator table and at acceleratorCommand,
 * which maps a key, its modifiers and the typed text to a command number, or to 0 when there is no
 * accelerator. The later ones type into a real window and check the display, the machine state and
 * how the buttons are drawn. Numbers from 10 to 49 are key codes of the calculator, the same ones
 * that keyOf takes.
 */
#include <QSet>
#include <QTest>

#include "gui_fixture.h"
#include "window/accelerators.h"

using gui_test::displayText;

// Lets the modifiers be used as a test data column; it has to stand at global scope, before the
// first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class AcceleratorTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  void tableHoldsEveryCommand() {
    int count = 0;
    const Accelerator* t = acceleratorTable(count);
    QCOMPARE(count, 81);
    QSet<int> commands;
    // Several entries can lead to one command, as Down and Shift+W both give 33, so the commands
    // are gathered in a set. The checks below need 38 key codes and 4 named commands, 42 in all,
    // from the 81 entries.
    for (int i = 0; i < count; ++i) commands.insert(t[i].command);
    // Every key but Off, and the four commands.
    for (int code = 10; code <= 49; ++code) QCOMPARE(commands.contains(code), code != 41 && code != 46);
    for (int c : {command::copy, command::paste, command::backspace, command::minimise}) QVERIFY(commands.contains(c));
  }

  void pressToCommand_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("command");
    const auto none = Qt::KeyboardModifiers(Qt::NoModifier);
    const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    const auto pad = Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("n") << int(Qt::Key_N) << none << "n" << 11;
    QTest::newRow("Shift+N") << int(Qt::Key_N) << shift << "N" << 11;
    // With Ctrl held the text is a control character and not the letter n, so the entry for n
    // doesn't match.
    QTest::newRow("Ctrl+N is a character") << int(Qt::Key_N) << ctrl << "\x0e" << 0;
    QTest::newRow("digit row 7") << int(Qt::Key_7) << none << "7" << 17;
    QTest::newRow("pad 7") << int(Qt::Key_7) << pad << "7" << 17;
    // The typed character decides, not the key's place on the keyboard: Shift+7 types & and finds
    // nothing, while Shift+8 types * and gives 20.
    QTest::newRow("Shift+7 types &") << int(Qt::Key_Ampersand) << shift << "&" << 0;
    QTest::newRow("pad divide") << int(Qt::Key_Slash) << pad << "/" << 10;
    QTest::newRow("slash") << int(Qt::Key_Slash) << none << "/" << 10;
    QTest::newRow("Shift+8 types *") << int(Qt::Key_Asterisk) << shift << "*" << 20;
    QTest::newRow("percent") << int(Qt::Key_Percent) << shift << "%" << 25;
    QTest::newRow("less than") << int(Qt::Key_Less) << shift << "<" << 34;
    QTest::newRow("minus") << int(Qt::Key_Minus) << none << "-" << 30;
    QTest::newRow("plus typed") << int(Qt::Key_Plus) << shift << "+" << 40;
    QTest::newRow("pad plus") << int(Qt::Key_Plus) << pad << "+" << 40;
    // Some presses carry no text at all; these must be found by key and modifiers alone.
    QTest::newRow("Ctrl+pad plus") << int(Qt::Key_Plus) << (ctrl | pad) << "" << 49;
    QTest::newRow("Ctrl+R") << int(Qt::Key_R) << ctrl << "\x12" << 31;
    QTest::newRow("Ctrl+Shift+R") << int(Qt::Key_R) << (ctrl | shift) << "\x12" << 31;
    QTest::newRow("R") << int(Qt::Key_R) << none << "r" << 45;
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << "\x13" << 32;
    QTest::newRow("Ctrl+Shift+S is a character") << int(Qt::Key_S) << (ctrl | shift) << "\x13" << 0;
    QTest::newRow("Down") << int(Qt::Key_Down) << none << "" << 33;
    QTest::newRow("Shift+W") << int(Qt::Key_W) << shift << "W" << 33;
    // The W entry needs Shift, unlike N, which gives 11 with or without it.
    QTest::newRow("plain W has no entry") << int(Qt::Key_W) << none << "w" << 0;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << none << "\x7f" << 35;
    QTest::newRow("Enter") << int(Qt::Key_Return) << none << "\r" << 36;
    QTest::newRow("pad Enter") << int(Qt::Key_Enter) << pad << "\r" << 36;
    // Ctrl+M also arrives as character 13 and gives the same command, while Enter without Shift
    // must stay the calculator's own key, 36.
    QTest::newRow("Shift+Enter types 13") << int(Qt::Key_Return) << shift << "\r" << command::minimise;
    QTest::newRow("point") << int(Qt::Key_Period) << none << "." << 48;
    QTest::newRow("U") << int(Qt::Key_U) << none << "u" << 49;
    QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert) << ctrl << "" << command::copy;
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << "\x03" << command::copy;
    QTest::newRow("Ctrl+C without text") << int(Qt::Key_C) << ctrl << "" << command::copy;
    QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << shift << "" << command::paste;
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl << "\x16" << command::paste;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\b" << command::backspace;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << "" << command::backspace;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << "\t" << command::minimise;
    QTest::newRow("Ctrl+M") << int(Qt::Key_M) << ctrl << "\r" << command::minimise;
    QTest::newRow("M") << int(Qt::Key_M) << none << "m" << 14;
    QTest::newRow("Alt+N is left to the menus") << int(Qt::Key_N) << Qt::KeyboardModifiers(Qt::AltModifier) << "n" << 0;
    QTest::newRow("A has no entry") << int(Qt::Key_A) << none << "a" << 0;
  }

  void pressToCommand() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(QString, text);
    QFETCH(int, command);
    QCOMPARE(acceleratorCommand(key, mods, text), command);
  }

  // Typed on the keyboard: the keys act and the display follows.
  void typingComputes() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    gui_test::typeText(*w, QStringLiteral("2"));
    gui_test::type(*w, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    gui_test::typeText(*w, QStringLiteral("3+"));
    QCOMPARE(displayText(*w), QStringLiteral("5.00"));
    QCOMPARE(w->calculator().state().keySource, source::keyboard);
    QVERIFY(w->stateModified());
    // Backspace takes the 2 off a number still being keyed, so the display shows the open entry
    // "1." and not a finished 1.00.
    gui_test::typeText(*w, QStringLiteral("12"));
    gui_test::type(*w, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    QCOMPARE(displayText(*w), QStringLiteral("1."));
  }

  // Keys typed on the keyboard act at once, in order, however fast they come; each is drawn
  // pressed for 50 ms from its last press, taken back by a timer (no event is handled between the
  // keys typed here, so every look is still on when they have all acted).
  void typedKeysActAtOnceAndLookPressedFor50Ms() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    const QString typed = QStringLiteral("9876543210.12");
    gui_test::typeText(*w, typed);
    QCOMPARE(displayText(*w), QStringLiteral("9,876,543,210.12"));
    // These are the eleven different keys among the thirteen typed characters; 1 and 2 were
    // pressed twice.
    for (int code : {19, 18, 17, 29, 28, 27, 39, 38, 37, 47, 48}) {
      KeyButton* k = w->face()->keyOf(code);
      QVERIFY2(k->drawnPressed(), qPrintable(k->objectName()));
    }

    // One key again: down until 50 ms after this press, then up.
    KeyButton* seven = w->face()->keyOf(17);
    // Waits for the look of the first 7 to end, so that the time measured below belongs to the
    // second press alone.
    QVERIFY(QTest::qWaitFor([&] { return !seven->drawnPressed(); }, 2000));
    QElapsedTimer t;
    // The timer starts before the key is typed, so the measured time can't come out shorter than
    // the pressed look really lasted. The 2000 ms below is only a generous upper limit for slow
    // machines.
    t.start();
    gui_test::typeText(*w, QStringLiteral("7"));
    QVERIFY(seven->drawnPressed());
    QCOMPARE(displayText(*w), QStringLiteral("9,876,543,210.127"));
    QVERIFY(QTest::qWaitFor([&] { return !seven->drawnPressed(); }, 2000));
    QVERIFY2(t.elapsed() >= MainWindow::keyboardPressMs, qPrintable(QString::number(t.elapsed())));
    QVERIFY(!seven->isDown());
  }

  void characterWithoutAcceleratorClearsAnError() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    gui_test::typeText(*w, QStringLiteral("0"));
    gui_test::type(*w, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));  // 1/x of 0
    // The cast is needed because QCOMPARE wants the same type on both sides.
    QCOMPARE(w->calculator().state().entryState, int16_t(ErrorShown));
    // The letter a has no command, yet the press must still reach the calculator as a key that
    // ends the error. X is still the 0 that 1/x refused, so 0.00 comes back.
    gui_test::type(*w, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCOMPARE(w->calculator().state().entryState, int16_t(Idle));
    QCOMPARE(displayText(*w), QStringLiteral("0.00"));
  }

  void tabMinimisesAndMinimisedIgnoresKeys() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    gui_test::type(*w, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    // The window system may report the new window state later, so it is polled for.
    QTRY_VERIFY(w->isMinimized());
    const Real before = w->calculator().state().stackX;
    // The command is given to the window directly, without the keyboard. 38 is a digit key and
    // would begin a number if the minimised window acted on it.
    w->command(38, nullptr, true);
    QCOMPARE(w->calculator().state().stackX, before);
  }
};

QTEST_MAIN(AcceleratorTest)
#include "accelerator_test.moc"
