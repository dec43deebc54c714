/*
 * Drives a calculator window through clicked keys, shortcuts and menu commands, then compares the
 * machine state, display, menu items and tape with the expected ones. The undo tests copy the
 * state around a change and want exactly that copy back. The tape tests open the viewer, feed keys
 * and compare its rows in sight with the calculator's own PaperTape; the rows may lag behind the
 * keys, so most checks first wait in the event loop. Tests that need a window make a fresh one, so
 * no history or tape carries over. Placement is checked on plain rectangles, without a window.
 */
#include <QAccessible>
// Undo and redo through the window (Edit menu, Ctrl+Z), and the paper tape's window.

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "dialogs/gui/register_editor.h"
#include "dialogs/gui/tape_window.h"
#include "engine/key_tokens.h"
#include "gui_fixture.h"
#include "widgets/editor_fields.h"
#include "window/accelerators.h"
#include "window/menus.h"

// Lets the function type travel through a QVariant, which the Change column and its QFETCH need.
// The macro specializes a Qt template, so it has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(std::function<void(MainWindow&)>)

namespace {

using Change = std::function<void(MainWindow&)>;

// Clicks the keys of tarvik-cli tokens on the face.
void keys(MainWindow& w, const char* tokens) {
  // A token that names no key fails here, before anything is clicked. QVERIFY returns only from
  // this helper: the failure is recorded, but the calling test runs on.
  const auto codes = keysOfTokens(splitTokens(tokens));
  QVERIFY(codes);
  for (KeyCode k : *codes) gui_test::click(w, k);
}

QAction* item(MainWindow& w, int id) { return w.menus()->action(id); }

// The command is a toggle, so call this only while the tape is closed; a second call would close
// it. The result is null if the viewer behind the handle is not a TapeWindow.
TapeWindow* openTape(MainWindow& w) {
  w.command(command::showTape);
  return qobject_cast<TapeWindow*>(w.viewers().handle(command::showTape)->data());
}

// Only the rows scrolled into view, so the count depends on the window's height. For the whole
// tape use tapeLines.
QStringList rows(const TapeWindow& t) { return t.view()->linesInSight(); }

// Passes each line's length along, so the conversion does not depend on a terminating zero.
QStringList tapeLines(const PaperTape& tape) {
  QStringList out;
  for (std::size_t k = 0; k < tape.size(); ++k) out << QString::fromUtf8(tape.line(k).data(), tape.line(k).size());
  return out;
}

}  // namespace

class UndoTapeTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  // Each kind of change goes back to the exact machine state and display it started from, and
  // forward again to the state it made.
  void undoAndRedoRestoreTheExactState_data() {
    // The setup keys run before the first snapshot; only what the change does is undone and
    // redone.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<Change>("change");
    QTest::newRow("arithmetic") << "5 ENTER 3" << Change([](MainWindow& w) { keys(w, "+"); });
    // The sum goes to register 1, 7 + 2 = 9, and not to X, so the display alone could not prove
    // the undo; the test compares the whole machine state.
    QTest::newRow("STO + 1") << "7 STO 1 2" << Change([](MainWindow& w) { keys(w, "STO + 1"); });
    QTest::newRow("financial solve") << "12 n 1 i 1000 PV 0 FV" << Change([](MainWindow& w) { keys(w, "PMT"); });
    QTest::newRow("paste") << "2 ENTER 3" << Change([](MainWindow& w) {
      QGuiApplication::clipboard()->setText(QStringLiteral("1234.5"));
      w.command(command::paste);
    });
    QTest::newRow("editor's OK") << "4 STO 3" << Change([](MainWindow& w) {
      // The handler is registered before the command that opens the dialog. An empty list of
      // expected dialogs afterwards shows that the dialog did come up and the handler was used.
      gui_test::expectDialog([](QDialog* d) {
        auto* editor = qobject_cast<RegisterEditor*>(d);
        QVERIFY(editor);
        editor->field(13)->setText(QStringLiteral("42"));
        editor->field(13)->leave();
        editor->accept();
      });
      w.command(2003);
      QVERIFY(gui_test::expectedDialogs().empty());
    });
  }
  void undoAndRedoRestoreTheExactState() {
    QFETCH(QString, setup);
    QFETCH(Change, change);
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    keys(*w, setup.toUtf8().constData());
    // A copy by value, so the keys that follow cannot alter it.
    const MachineState before = w->calculator().state();
    const QString shownBefore = gui_test::displayText(*w);
    change(*w);
    const MachineState after = w->calculator().state();
    const QString shownAfter = gui_test::displayText(*w);
    // Without this a change that did nothing would pass all the comparisons below.
    QVERIFY(!(after == before));
    QVERIFY(item(*w, command::undo)->isEnabled());
    QVERIFY(!item(*w, command::redo)->isEnabled());

    w->command(command::undo);
    QVERIFY(w->calculator().state() == before);
    QCOMPARE(gui_test::displayText(*w), shownBefore);
    QVERIFY(item(*w, command::redo)->isEnabled());
    w->command(command::redo);
    QVERIFY(w->calculator().state() == after);
    QCOMPARE(gui_test::displayText(*w), shownAfter);
  }

  // A hundred changes can be taken back; then the item is gray and Ctrl+Z only beeps.
  void hundredLevels() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    QVERIFY(!item(*w, command::undo)->isEnabled());
    // Each round is two changes, the digit and the +, so 60 rounds make 120 changes and leave 60
    // in X. A hundred undos leave the first 20 changes, which are 10 rounds, hence 10.
    for (int k = 0; k < 60; ++k) keys(*w, "1 +");
    for (int k = 0; k < 100; ++k) gui_test::type(*w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(double(w->calculator().state().stackX), 10.0);  // 20 of the 120 changes remain
    QVERIFY(!item(*w, command::undo)->isEnabled());
    gui_test::type(*w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(double(w->calculator().state().stackX), 10.0);
    // Both shortcuts redo one step: Ctrl+Y brings back the typed 1, Ctrl+Shift+Z the + that adds
    // it, 10 + 1 = 11.
    gui_test::type(*w, Qt::Key_Y, Qt::ControlModifier);
    gui_test::type(*w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(double(w->calculator().state().stackX), 11.0);
  }

  void aNewKeyDropsTheRedoChain() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    // The two undos take back the + and then the 2. The 5 must therefore start a new number and
    // show as 5., with neither undone step left to redo.
    keys(*w, "1 ENTER 2 +");
    w->command(command::undo);
    w->command(command::undo);
    QVERIFY(item(*w, command::redo)->isEnabled());
    keys(*w, "5");
    QVERIFY(!item(*w, command::redo)->isEnabled());
    QCOMPARE(gui_test::displayText(*w), QStringLiteral("5."));
  }

  // While a program runs the items are gray and Ctrl+Z only stops it; the run is one change.
  void grayWhileAProgramRuns() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    // The program adds 1 and jumps back to its first line, so it never ends by itself. Starting
    // from the 7 it passes 20 after 14 rounds, 7 + 14 = 21.
    keys(*w, "P/R 1 + GTO 0 1 P/R 7");
    const MachineState before = w->calculator().state();
    keys(*w, "R/S");
    QVERIFY(!item(*w, command::undo)->isEnabled());
    // The wait keeps the event loop turning while the program counts, so the window stays alive
    // and the test does not block the run.
    QVERIFY(QTest::qWaitFor([&] { return w->calculator().state().stackX > 20; }));
    QVERIFY(!item(*w, command::undo)->isEnabled());
    gui_test::type(*w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->calculator().state().runState, run::stopped);
    QVERIFY(w->calculator().state().stackX > 20);
    QVERIFY(item(*w, command::undo)->isEnabled());
    // A single undo returns to the state before R/S, however many rounds the program made.
    w->command(command::undo);
    QVERIFY(w->calculator().state() == before);
  }

  // The tape's window opens beside the calculator, follows each key, copies, saves and clears.
  void tapeWindowFollowsTheKeys() {
    auto w = gui_test::makeWindow(200, 150);
    QVERIFY(w);
    TapeWindow* t = openTape(*w);
    QVERIFY(t);
    QVERIFY(t->isVisible());
    QVERIFY(item(*w, command::showTape)->isCheckable());
    const QRect main = w->frameGeometry();
    QVERIFY(!t->frameGeometry().intersects(main));
    keys(*w, "12 n 1 i 1000 PV 0 FV PMT");
    // The four entries 12 n, 1 i, 1000 PV and 0 FV take a line each, PMT another and its result
    // the sixth.
    QVERIFY(QTest::qWaitFor([&] { return rows(*t).size() == 6; }));
    QCOMPARE(rows(*t), tapeLines(w->calculator().tape()));
    QCOMPARE(rows(*t).last(), QStringLiteral("          -88.85  ="));

    t->findChild<QPushButton*>(QStringLiteral("copy"))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(w->calculator().tape().text()));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fita"));
    // The path is captured by value and has no extension: the dialog's default suffix has to add
    // it, so the file is looked for as fita.txt below.
    gui_test::expectDialog([path](QDialog* d) {
      auto* dialog = qobject_cast<QFileDialog*>(d);
      QVERIFY(dialog);
      QCOMPARE(dialog->defaultSuffix(), QStringLiteral("txt"));
      dialog->selectFile(path);
      // QFileDialog::accept is protected, so it is called by name through the meta-object.
      QMetaObject::invokeMethod(dialog, "accept");
    });
    t->findChild<QPushButton*>(QStringLiteral("save"))->click();
    QVERIFY(gui_test::expectedDialogs().empty());
    QFile saved(path + QStringLiteral(".txt"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray::fromStdString(w->calculator().tape().text()));

    t->findChild<QPushButton*>(QStringLiteral("clear"))->click();
    QVERIFY(rows(*t).isEmpty());
    QVERIFY(w->calculator().tape().empty());
    keys(*w, "2 ENTER");
    // Clearing must not cut the window off from the tape: the next key still brings its row.
    QVERIFY(QTest::qWaitFor([&] { return rows(*t).size() == 1; }));

    w->command(command::showTape);  // closes it
    // The handle turns null only once the window object is gone, which may take a turn of the
    // event loop. From here on t must not be used.
    QVERIFY(QTest::qWaitFor([&] { return w->viewers().handle(command::showTape)->isNull(); }));
  }

  // A screen reader reads the tape as a read-only text of its lines; the tape takes the keyboard,
  // whose arrow keys move from line to line with the caret and scroll the view with them.
  void tapeIsReadLineByLine() {
    auto w = gui_test::makeWindow(200, 150);
    QVERIFY(w);
    TapeWindow* t = openTape(*w);
    QVERIFY(t);
    // Each round prints two lines, so 30 rounds give 60, numbered 0 to 59.
    for (int k = 0; k < 30; ++k) keys(*w, "1 +");
    TapeView* v = t->view();
    QVERIFY(QTest::qWaitFor([&] { return int(v->tape().size()) == 60; }));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(v);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::EditableText);
    QVERIFY(a->state().readOnly && a->state().multiLine && a->state().focusable);
    QAccessibleTextInterface* text = a->textInterface();
    QVERIFY(text);
    const QStringList lines = tapeLines(w->calculator().tape());
    // The accessible text holds the whole tape, not just the rows in sight.
    QCOMPARE(text->text(0, text->characterCount()), lines.join(QLatin1Char('\n')));
    // The user comes to the tape's window (the opening handed the keyboard back to the calculator).
    QTRY_VERIFY([&] {
      // Activation is up to the window system and may come late, so QTRY_VERIFY repeats the
      // request until the view has the focus; key clicks alone would not prove that.
      t->activateWindow();
      v->setFocus(Qt::TabFocusReason);
      return v->hasFocus();
    }());
    // The text at a line boundary may include the line's newline, which the entries of lines lack.
    const auto lineAtCaret = [&] {
      int start = 0, end = 0;
      return text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
          .remove(QLatin1Char('\n'));
    };
    QCOMPARE(lineAtCaret(), lines.last());
    for (const auto& [key, line] :
         {std::pair{Qt::Key_Up, 58}, std::pair{Qt::Key_Up, 57}, std::pair{Qt::Key_Home, 0}, std::pair{Qt::Key_Down, 1},
          std::pair{Qt::Key_PageDown, int(v->linesInSight().size())}, std::pair{Qt::Key_End, 59}}) {
      QTest::keyClick(v, key);
      QCOMPARE(v->currentLine(), line);
      QCOMPARE(lineAtCaret(), lines[line]);
      QVERIFY(v->linesInSight().contains(lines[line]));
    }
    QCOMPARE(v->linesInSight().first(), lines[60 - v->linesInSight().size()]);
  }

  // Marks of changes from outside the keys reach the open window; a full tape drops its top
  // line; the window stays at the end unless the user scrolled back.
  void fullTapeAndMarks() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    PaperTape& tape = w->calculator().tape();
    // Fills the tape to its limit before the window opens. The numbers start at 0, so the last is
    // maxLines - 1.
    for (std::size_t k = 0; k < PaperTape::maxLines; ++k) tape.append(std::to_string(k), "+");
    TapeWindow* t = openTape(*w);
    QVERIFY(t);
    QCOMPARE(rows(*t).last().trimmed(), QStringLiteral("9999  +"));
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    w->command(command::paste);
    keys(*w, "ENTER");
    QVERIFY(QTest::qWaitFor([&] { return rows(*t).last().endsWith(QStringLiteral("ENTER")); }));
    const QStringList all = tapeLines(tape);
    QCOMPARE(all.size(), int(PaperTape::maxLines));
    QCOMPARE(all.first().trimmed(), QStringLiteral("2  +"));
    QCOMPARE(rows(*t), all.mid(all.size() - rows(*t).size()));
    QCOMPARE(rows(*t).at(rows(*t).size() - 2), QStringLiteral("            7.00  -- Colado --"));

    t->view()->verticalScrollBar()->setValue(0);
    keys(*w, "ENTER");
    QCoreApplication::sendPostedEvents();
    QCOMPARE(rows(*t).first().trimmed(), QStringLiteral("3  +"));
  }

  // The screen is 1280 by 1024 and the tape 200 by 150. Left is tried first: 300 - 200 = 100 fits
  // in the first row, while 100 - 200 in the second does not, so the tape goes to the right edge,
  // 100 + 400 = 500.
  void placement_data() {
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QList<QRect>>("taken");
    QTest::addColumn<std::optional<QPoint>>("at");
    const QList<QRect> none;
    QTest::newRow("left of the calculator") << QRect(300, 300, 400, 300) << none << std::optional(QPoint(100, 300));
    QTest::newRow("at the left edge goes right")
        << QRect(100, 300, 400, 300) << none << std::optional(QPoint(500, 300));
    QTest::newRow("across the width goes below") << QRect(0, 300, 1280, 300) << none << std::optional(QPoint(0, 600));
    // The stack viewer opens right of the calculator: the tape goes under it.
    QTest::newRow("under the stack viewer")
        << QRect(16, 16, 800, 620) << QList{QRect(816, 16, 224, 127)} << std::optional(QPoint(816, 143));
    // Each viewer pushes the tape further down the same column: 16 + 127 = 143, then 143 + 140 =
    // 283.
    QTest::newRow("past two viewers") << QRect(16, 16, 800, 620)
                                      << QList{QRect(816, 16, 224, 127), QRect(816, 143, 230, 140)}
                                      << std::optional(QPoint(816, 283));
    // Under the viewer the tape would end at 916 + 150 = 1066, past 1024. Below the calculator it
    // ends at 716 + 150 = 866 and fits.
    QTest::newRow("no room under it: below the calculator")
        << QRect(16, 16, 800, 700) << QList{QRect(816, 16, 224, 900)} << std::optional(QPoint(16, 716));
    // Under the viewer it would end at 1166 and below the calculator at 1066, both past 1024, so
    // it covers the viewer rather than get no place.
    QTest::newRow("nowhere free: beside all the same")
        << QRect(16, 16, 800, 900) << QList{QRect(816, 16, 224, 1000)} << std::optional(QPoint(816, 16));
  }
  void placement() {
    QFETCH(QRect, main);
    QFETCH(QList<QRect>, taken);
    QFETCH(std::optional<QPoint>, at);
    const std::vector<QRect> t(taken.begin(), taken.end());
    QCOMPARE(placementBeside(tapePlacementOrder(), main, QRect(0, 0, 1280, 1024), QSize(200, 150), t), at);
  }
};

QTEST_MAIN(UndoTapeTest)
#include "undo_tape_test.moc"
