// The program window: it lists program memory, marks the program line and follows it as keys,
// a running program and a double-click move it; its listing is copied, saved, opened (one change
// to undo) and printed.

#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/gui/program_window.h"
#include "engine/key_tokens.h"
#include "engine/program_listing.h"
#include "gui_fixture.h"

namespace {

void keys(MainWindow& w, const QString& tokens) {
  const auto codes = keysOfTokens(splitTokens(tokens.toStdString()));
  QVERIFY(codes);
  for (KeyCode k : *codes) gui_test::click(w, k);
}

ProgramWindow* openProgram(MainWindow& w) {
  w.command(command::showProgram);
  return qobject_cast<ProgramWindow*>(w.viewers().handle(command::showProgram)->data());
}

// What the window's line shows: codes and names.
QString row(const ProgramWindow& p, int line) {
  return p.table()->item(line, 1)->text() + QLatin1Char('|') + p.table()->item(line, 2)->text();
}

QPushButton* button(ProgramWindow& p, const char* name) { return p.findChild<QPushButton*>(QLatin1String(name)); }

constexpr char sum[] = "P/R RCL 1 STO + 2 GTO 01 P/R";

// Answers the next file dialog with path.
void chooseFile(const QString& path) {
  gui_test::expectDialog([path](QDialog* d) {
    auto* dialog = qobject_cast<QFileDialog*>(d);
    QVERIFY(dialog);
    dialog->selectFile(path);
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

}  // namespace

class ProgramWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  // The mark follows the program line as the keys move it, in run and in program mode, and the
  // lines follow what is recorded.
  void followsTheProgramLine_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("line");
    QTest::newRow("opened") << "" << 0;
    // SST runs the line and leaves the program at the next one.
    QTest::newRow("SST") << "SST" << 2;
    QTest::newRow("SST SST SST: through GTO 01") << "SST SST SST" << 1;
    QTest::newRow("BST from 00") << "BST" << 3;
    QTest::newRow("SST SST BST") << "SST SST BST" << 2;
    QTest::newRow("GTO 02") << "GTO 02" << 2;
    QTest::newRow("GTO 50, past the end") << "GTO 50" << 50;
    QTest::newRow("P/R SST") << "P/R SST SST" << 2;
    QTest::newRow("P/R BST") << "P/R BST" << 3;
    QTest::newRow("P/R GTO . 02") << "P/R GTO . 02" << 2;
    QTest::newRow("P/R recording") << "P/R GTO . 03 4 5" << 5;
    QTest::newRow("P/R and back") << "SST P/R SST P/R" << 0;
  }
  void followsTheProgramLine() {
    QFETCH(QString, keys);
    QFETCH(int, line);
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    ::keys(*w, sum);
    ProgramWindow* p = openProgram(*w);
    QVERIFY(p);
    ::keys(*w, keys);
    QTRY_COMPARE(p->markedLine(), line);
    QCOMPARE(int(w->calculator().state().programLine), line);
    QCOMPARE(p->table()->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(p->table()->selectionModel()->selectedRows().first().row(), line);
    for (int k = 0; k < programLines; ++k) {
      const uint32_t word = w->calculator().state().program[k];
      QCOMPARE(row(*p, k), QString::fromStdString(stepCodes(word) + '|' + stepNames(word)));
    }
    QCOMPARE(row(*p, 2), QStringLiteral("44, 40    2|Sto + 2"));
    QCOMPARE(row(*p, 3), QStringLiteral("43, 33   01|g GTO 01"));
  }

  // While a program runs the timer follows its line; where it stops is marked.
  void followsARunningProgram() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    ::keys(*w, "P/R 1 + GTO 01 P/R");  // runs until a key stops it
    ProgramWindow* p = openProgram(*w);
    QVERIFY(p);
    QTRY_COMPARE(p->markedLine(), 0);
    keys(*w, "R/S");
    const MachineState& s = w->calculator().state();
    QCOMPARE(int(s.runState), int(run::running));
    QVERIFY(QTest::qWaitFor([&] { return p->markedLine() >= 1 && s.runState == run::running; }));
    w->stopProgram();
    QTRY_COMPARE(p->markedLine(), int(s.programLine));

    // A program that ends goes back to line 00, and the mark with it.
    ::keys(*w, "P/R CLPRGM RCL 1 2 x P/R GTO 02");
    QTRY_COMPARE(p->markedLine(), 2);
    keys(*w, "R/S");
    QTRY_COMPARE(int(s.runState), int(run::stopped));
    QTRY_COMPARE(p->markedLine(), 0);
  }

  // Double-clicking a line makes it the program line: as GTO in run mode, as GTO . in program
  // mode (where the display shows it), and it stops a running program.
  void doubleClickChoosesTheLine() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    ::keys(*w, sum);
    ProgramWindow* p = openProgram(*w);
    QVERIFY(p);
    auto doubleClick = [p](int line) {
      QTableWidget* t = p->table();
      t->scrollToItem(t->item(line, 2));
      const QPoint at = t->visualItemRect(t->item(line, 2)).center();
      // The view takes a double-click on the line a press began on.
      QTest::mousePress(t->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, at);
    };
    const MachineState& s = w->calculator().state();
    doubleClick(2);
    QCOMPARE(int(s.programLine), 2);
    QTRY_COMPARE(p->markedLine(), 2);
    doubleClick(40);
    QCOMPARE(int(s.programLine), 40);
    keys(*w, "P/R");
    doubleClick(2);
    QCOMPARE(int(s.programLine), 2);
    QCOMPARE(gui_test::displayText(*w), QStringLiteral("02 - 44, 40    2"));
    doubleClick(40);  // past the last line: to the last line recorded
    QCOMPARE(int(s.programLine), 3);
    keys(*w, "P/R");
    ::keys(*w, "P/R CLPRGM 1 + GTO 01 P/R R/S");
    QCOMPARE(int(s.runState), int(run::running));
    doubleClick(2);
    QCOMPARE(int(s.runState), int(run::stopped));
    QCOMPARE(int(s.programLine), 2);
  }

  // Gravar writes the listing, Abrir reads it back as one change that Desfazer takes back; a
  // listing that cannot be read is told and changes nothing; Copiar puts the listing on the
  // clipboard; Imprimir prints it.
  void saveOpenUndoCopyAndPrint() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    ::keys(*w, sum);
    const ProgramMemory saved = w->calculator().state().program;
    ProgramWindow* p = openProgram(*w);
    QVERIFY(p);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("soma"));
    chooseFile(path);
    button(*p, "save")->click();
    QVERIFY(gui_test::expectedDialogs().empty());
    QFile file(path + QStringLiteral(".txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray::fromStdString(programListing(saved)));

    ::keys(*w, "P/R CLPRGM 9 P/R");
    const ProgramMemory other = w->calculator().state().program;
    QTRY_COMPARE(row(*p, 1), QStringLiteral("9|9"));
    chooseFile(file.fileName());
    button(*p, "open")->click();
    QVERIFY(gui_test::expectedDialogs().empty());
    QVERIFY(w->calculator().state().program == saved);
    QCOMPARE(row(*p, 1), QStringLiteral("45   1|Rcl 1"));
    QVERIFY(w->calculator().canUndo());
    w->command(command::undo);
    QVERIFY(w->calculator().state().program == other);
    QTRY_COMPARE(row(*p, 1), QStringLiteral("9|9"));
    w->command(command::redo);
    QVERIFY(w->calculator().state().program == saved);

    // A refused listing: its message, and program memory as it was.
    QFile bad(dir.filePath(QStringLiteral("ruim.txt")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("RCL 1\nFOO\n");
    bad.close();
    QString told;
    gui_test::expectDialog([&told](QDialog* d) {
      auto* box = qobject_cast<QMessageBox*>(d);
      QVERIFY(box);
      told = box->text();
      box->accept();
    });
    QVERIFY(!p->openListingPath(bad.fileName()));
    QCOMPARE(told, QStringLiteral("ruim.txt, linha 2: \"FOO\" não é uma tecla."));
    QVERIFY(w->calculator().state().program == saved);

    button(*p, "copy")->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(programListing(saved)));

    const QString pdf = dir.filePath(QStringLiteral("programa.pdf"));
    gui_test::expectDialog([pdf](QDialog* d) {
      auto* dialog = qobject_cast<QPrintDialog*>(d);
      QVERIFY(dialog);
      dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
      dialog->printer()->setOutputFileName(pdf);
      // Accepted as it stands: accept() would take the printer back from the dialog's fields.
      QMetaObject::invokeMethod(dialog, [dialog] { dialog->done(QDialog::Accepted); });
    });
    button(*p, "print")->click();
    QVERIFY(gui_test::expectedDialogs().empty());
    QVERIFY(QFileInfo(pdf).size() > 0);
  }

  // A screen reader reads each line as text: the table, and each line's number, codes and names.
  void linesAreAccessibleText() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    ::keys(*w, sum);
    ProgramWindow* p = openProgram(*w);
    QVERIFY(p);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(p->table());
    QVERIFY(table);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Linhas do programa"));
    QAccessibleTableInterface* cells = table->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->rowCount(), programLines);
    QCOMPARE(cells->cellAt(2, 0)->text(QAccessible::Name), QStringLiteral("02"));
    QCOMPARE(cells->cellAt(2, 1)->text(QAccessible::Name), QStringLiteral("44, 40    2"));
    QCOMPARE(cells->cellAt(2, 2)->text(QAccessible::Name), QStringLiteral("Sto + 2"));
    QVERIFY(cells->cellAt(0, 0)->state().selected);  // the program line
  }

  // Beside the calculator and clear of the stack viewer opened there first.
  void opensBesideTheCalculatorClearOfTheViewers() {
    auto w = gui_test::makeWindow(200, 150);
    QVERIFY(w);
    w->command(command::showStack);
    QWidget* stack = w->viewers().handle(command::showStack)->data();
    QVERIFY(stack);
    ProgramWindow* p = openProgram(*w);
    QVERIFY(p);
    QVERIFY(QTest::qWaitForWindowExposed(p));
    QVERIFY(!p->frameGeometry().intersects(w->frameGeometry()));
    QVERIFY(!p->frameGeometry().intersects(stack->frameGeometry()));
    w->command(command::showProgram);  // closes it
    QTRY_VERIFY(w->viewers().handle(command::showProgram)->isNull());
  }
};

QTEST_MAIN(ProgramWindowTest)
#include "program_window_test.moc"
