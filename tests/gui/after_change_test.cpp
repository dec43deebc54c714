// Every change of the machine, whatever made it, reaches the windows that show the machine: the
// three register viewers and the tape show the new values as soon as the events waiting are
// handled (not at the next key), the Edit menu's undo item follows and the state counts as
// modified (saved before a suspend).

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <functional>

#include "dialogs/gui/register_editor.h"
#include "dialogs/gui/register_viewer.h"
#include "dialogs/gui/tape_window.h"
#include "dialogs/viewer_texts.h"
#include "engine/key_tokens.h"
#include "gui_fixture.h"
#include "storage/state_file.h"
#include "widgets/editor_fields.h"
#include "window/menus.h"

namespace {

using Step = std::function<void(MainWindow&, const QString& folder)>;

// Clicks the machine's keys one by one, as a user would. A QVERIFY that fails here returns from
// this helper alone and the caller goes on, so the test itself has to ask afterwards whether a
// step failed.
void keys(MainWindow& w, const char* tokens) {
  const auto codes = keysOfTokens(splitTokens(tokens));
  QVERIFY(codes);
  for (KeyCode k : *codes) gui_test::click(w, k);
}

// The cast is unchecked: id must be that of one of the three register viewers, and its window must
// be open.
RegisterViewer* viewer(MainWindow& w, int id) { return static_cast<RegisterViewer*>(w.viewers().handle(id)->data()); }

// What the three viewers show, field by field, and what they should show for the machine now.
QStringList shown(MainWindow& w) {
  QStringList texts;
  // The fields' control numbers run from 101 without a gap, so the first number that has no field
  // ends a viewer. The order of the three viewers must stay that of expected(), as the two lists
  // are compared place by place.
  for (int id : {command::showStack, command::showFinancial, command::showStatistics})
    for (int control = 101; QLabel* field = viewer(w, id)->field(control); ++control) texts << field->text();
  return texts;
}
QStringList expected(MainWindow& w) {
  const MachineState& s = w.calculator().state();
  QStringList texts;
  auto add = [&texts](const auto& fields) {
    for (const std::string& t : fields) texts << QString::fromStdString(t);
  };
  // The stack's texts depend on how many characters a field holds, so the width is taken from the
  // open viewer.
  add(stackViewerTexts(s, viewer(w, command::showStack)->stackFieldChars()));
  add(financialViewerTexts(s));
  add(statisticsViewerTexts(s));
  return texts;
}

QStringList tapeRows(MainWindow& w) {
  auto* tape = qobject_cast<TapeWindow*>(w.viewers().handle(command::showTape)->data());
  return tape ? tape->view()->linesInSight() : QStringList{QStringLiteral("no tape window")};
}
QStringList tapeLines(MainWindow& w) {
  QStringList lines;
  const PaperTape& tape = w.calculator().tape();
  for (std::size_t k = 0; k < tape.size(); ++k) lines << QString::fromUtf8(tape.line(k).data(), tape.line(k).size());
  return lines;
}

}  // namespace

// The test table stores its cells as QVariants, which takes a declared metatype; the macro has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Step)

class AfterChangeTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  // Each row has two steps: "before" prepares the machine and is not judged, "change" is the one
  // change whose effects are checked.
  void everyChangeReachesTheViewers_data() {
    QTest::addColumn<Step>("before");
    QTest::addColumn<Step>("change");
    const Step nothing = [](MainWindow&, const QString&) {};
    QTest::newRow("a key") << nothing << Step([](MainWindow& w, const QString&) { keys(w, "7"); });
    QTest::newRow("Backspace") << Step([](MainWindow& w, const QString&) { keys(w, "1 2"); })
                               << Step([](MainWindow& w, const QString&) { w.command(command::backspace); });
    QTest::newRow("paste") << nothing << Step([](MainWindow& w, const QString&) {
      QGuiApplication::clipboard()->setText(QStringLiteral("42"));
      w.command(command::paste);
    });
    // A file holding X, a financial register and a summation register other than the machine's.
    QTest::newRow("Abrir") << Step([](MainWindow& w, const QString& folder) {
      // The file is written from the live machine, so the state is altered for the writing and put
      // back after it. Opening the file is then what brings in the 7, 1000 and 20.
      const MachineState now = w.calculator().state();
      MachineState& s = w.calculator().state();
      s.stackX = 7, s.finPV = 1000, s.reg[2] = 20;
      QVERIFY(writeStateFile(w.calculator(), (folder + QStringLiteral("/S.FIN")).toStdString()).ok);
      s = now;
    }) << Step([](MainWindow& w, const QString& folder) {
      // The answer is queued before the command is given, because the dialog is answered while the
      // command runs; an empty queue afterwards proves that the dialog came.
      gui_test::expectDialog([folder](QDialog* d) {
        auto* dialog = qobject_cast<QFileDialog*>(d);
        QVERIFY(dialog);
        dialog->selectFile(folder + QStringLiteral("/S.FIN"));
        // QFileDialog::accept is protected, so it is called by name.
        QMetaObject::invokeMethod(dialog, "accept");
      });
      w.command(command::open);
      QVERIFY(gui_test::expectedDialogs().empty());
    });
    QTest::newRow("the registers' editor, OK") << nothing << Step([](MainWindow& w, const QString&) {
      gui_test::expectDialog([](QDialog* d) {
        auto* editor = qobject_cast<RegisterEditor*>(d);
        QVERIFY(editor);
        // As typed and left (the open viewers hand the focus back to the calculator meanwhile).
        editor->field(2)->setText(QStringLiteral("20"));
        editor->field(2)->leave();
        editor->okButton()->click();
      });
      w.command(command::editRegisters);
      QVERIFY(gui_test::expectedDialogs().empty());
    });
    QTest::newRow("undo") << Step([](MainWindow& w, const QString&) { keys(w, "5 ENTER 3 +"); })
                          << Step([](MainWindow& w, const QString&) { w.command(command::undo); });
    // The undo belongs to the preparation: without it there would be nothing to redo.
    QTest::newRow("redo") << Step([](MainWindow& w, const QString&) {
      keys(w, "5 ENTER 3 +");
      w.command(command::undo);
    }) << Step([](MainWindow& w, const QString&) { w.command(command::redo); });
    // The key starts the program; the run that follows changes X.
    QTest::newRow("a program's run") << Step([](MainWindow& w, const QString&) {
      // The keys between the two P/R are recorded as the program; the 7 keyed after them is the X
      // it starts from.
      keys(w, "P/R 3 0 + P/R 7");
    }) << Step([](MainWindow& w, const QString&) {
      keys(w, "R/S");
      // The wait handles events meanwhile, which lets the run go on, and fails if the run does not
      // end in time.
      QVERIFY(QTest::qWaitFor([&w] { return w.calculator().state().runState != run::running; }));
    });
  }

  void everyChangeReachesTheViewers() {
    QFETCH(Step, before);
    QFETCH(Step, change);
    QTemporaryDir folder;
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    for (int id : {command::showStack, command::showFinancial, command::showStatistics, command::showTape})
      QVERIFY(w->viewers().toggle(id));
    before(*w, folder.path());
    // The windows follow only when waiting events are handled, so the comparison is retried. It
    // also settles the preparation, so that no late update of it is taken for the change's.
    QTRY_COMPARE(shown(*w), expected(*w));
    QTRY_COMPARE(tapeRows(*w), tapeLines(*w));
    const QStringList old = shown(*w);
    // Cleared after the preparation, which may have set it: the check at the end then speaks of
    // the change alone.
    w->setStateModified(false);

    change(*w, folder.path());
    // Stops at a failure inside either step, whose QVERIFY left only the step's own function.
    QVERIFY(!QTest::currentTestFailed());
    // Without a visible difference, viewers that were never refreshed would pass the comparison
    // below.
    QVERIFY2(expected(*w) != old, "the change must show in a viewer");
    QTRY_COMPARE(shown(*w), expected(*w));
    QTRY_COMPARE(tapeRows(*w), tapeLines(*w));
    // Compared with what the calculator says, not with a fixed value, since some changes leave
    // something to undo or redo and others may not.
    QCOMPARE(w->menus()->action(command::undo)->isEnabled(), w->calculator().canUndo());
    QCOMPARE(w->menus()->action(command::redo)->isEnabled(), w->calculator().canRedo());
    QVERIFY(w->stateModified());
  }
};

QTEST_MAIN(AfterChangeTest)
#include "after_change_test.moc"
