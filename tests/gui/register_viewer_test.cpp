/*
 * Checks where viewer windows are placed, what their fields show and how long they live. Placement
 * is first tested as a plain function of rectangles, then with real windows on the screen. The
 * other tests open viewers through the calculator window's toggle and read them back through its
 * handles, which empty when a viewer is gone. Fields change only when a posted refresh runs, so a
 * plain compare sees the old text and a QTRY compare, which runs the event loop, sees the new. A
 * test that writes the machine state directly must open a viewer or call refresh afterwards.
 */
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <optional>

#include "dialogs/gui/register_viewer.h"
#include "dialogs/viewer_texts.h"
#include "gui_fixture.h"
#include "resources/commands.h"
#include "window/viewer_windows.h"

using gui_test::displayText;

// Lets the test table columns carry these types through QVariant; it has to stand at global scope,
// before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(ViewerKind)
Q_DECLARE_METATYPE(std::optional<QPoint>)

namespace {

// The cast is unchecked: pass only a register viewer, and a control number that it has.
QString fieldText(QWidget* viewer, int control) { return static_cast<RegisterViewer*>(viewer)->field(control)->text(); }

// Opens a viewer by its menu command and waits until it shows the registers.
RegisterViewer* openViewer(MainWindow& w, int id) {
  // The same call closes a viewer that is already open, so call this only while the viewer is
  // closed.
  w.viewers().toggle(id);
  auto* v = static_cast<RegisterViewer*>(w.viewers().handle(id)->data());
  if (!v || !QTest::qWaitForWindowExposed(v)) return nullptr;
  // Field 101 stays empty until the first refresh has run, so its text tells that the values are
  // in. A timeout returns null, which callers must check.
  if (!QTest::qWaitFor([v] { return !v->field(101)->text().isEmpty(); })) return nullptr;
  return v;
}

}  // namespace

class RegisterViewerTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  // Each viewer tries its sides of the calculator in its own order, within the available area;
  // a side is taken only when the viewer fits with room to spare.
  void placementTables_data() {
    QTest::addColumn<ViewerKind>("kind");
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QRect>("desk");
    QTest::addColumn<std::optional<QPoint>>("at");
    const QRect desk(0, 0, 1280, 1024), middle(300, 300, 400, 300);
    // The rows show the order of sides: the stack tries right, left, above, below; statistics and
    // financial try below, above, left, right.
    const auto stack = ViewerKind::Stack, stat = ViewerKind::Statistics, fin = ViewerKind::Financial;
    // The viewer is 200 x 150.
    QTest::newRow("stack right") << stack << middle << desk << std::optional(QPoint(700, 300));
    // The calculator ends at 880 + 400 = 1280, the edge of the desk, so the viewer goes to 880 -
    // 200 = 680.
    QTest::newRow("stack touching the right edge goes left")
        << stack << QRect(880, 300, 400, 300) << desk << std::optional(QPoint(680, 300));
    // 1280 - (680 + 400) leaves exactly 200, the viewer's width, and that is not enough: the free
    // space must be larger than the viewer, not equal to it.
    QTest::newRow("stack with exactly its width to the right goes left")
        << stack << QRect(680, 300, 400, 300) << desk << std::optional(QPoint(480, 300));
    QTest::newRow("stack across the width goes above")
        << stack << QRect(0, 300, 1280, 300) << desk << std::optional(QPoint(0, 150));
    QTest::newRow("stack across the width at the top goes below")
        << stack << QRect(0, 0, 1280, 300) << desk << std::optional(QPoint(0, 300));
    // An empty optional means that no side fits, and the viewer is not moved.
    QTest::newRow("stack with no room stays") << stack << desk << desk << std::optional<QPoint>();
    QTest::newRow("statistics below") << stat << middle << desk << std::optional(QPoint(300, 600));
    QTest::newRow("statistics touching the bottom goes above")
        << stat << QRect(300, 724, 400, 300) << desk << std::optional(QPoint(300, 574));
    // 1024 - (574 + 300) leaves exactly 150, the viewer's height, so the strict rule holds
    // downwards too and the viewer goes to 574 - 150 = 424.
    QTest::newRow("statistics with exactly its height below goes above")
        << stat << QRect(300, 574, 400, 300) << desk << std::optional(QPoint(300, 424));
    QTest::newRow("statistics full height goes left")
        << stat << QRect(300, 0, 400, 1024) << desk << std::optional(QPoint(100, 0));
    QTest::newRow("statistics full height at the left goes right")
        << stat << QRect(0, 0, 400, 1024) << desk << std::optional(QPoint(400, 0));
    // The financial viewer is shifted 12 pixels to the right when below or above, 300 + 12 = 312.
    // Beside the calculator the 12 becomes a gap: 300 - 200 - 12 = 88 on the left, 400 + 12 = 412
    // on the right.
    QTest::newRow("financial below, 12 in") << fin << middle << desk << std::optional(QPoint(312, 600));
    QTest::newRow("financial above, 12 in")
        << fin << QRect(300, 724, 400, 300) << desk << std::optional(QPoint(312, 574));
    QTest::newRow("financial left, 12 off") << fin << QRect(300, 0, 400, 1024) << desk << std::optional(QPoint(88, 0));
    QTest::newRow("financial right, 12 off") << fin << QRect(0, 0, 400, 1024) << desk << std::optional(QPoint(412, 0));
    // A panel takes the top 40 pixels: there is no room above a calculator at 150.
    QTest::newRow("statistics above needs the available area")
        << stat << QRect(300, 150, 400, 874) << QRect(0, 40, 1280, 984) << std::optional(QPoint(100, 150));
    // Positions are in desktop coordinates, not relative to the screen: 1580 + 400 = 1980, with
    // the second screen starting at 1280.
    QTest::newRow("stack on a second screen")
        << stack << QRect(1580, 300, 400, 300) << QRect(1280, 0, 1280, 1024) << std::optional(QPoint(1980, 300));
  }
  void placementTables() {
    QFETCH(ViewerKind, kind);
    QFETCH(QRect, main);
    QFETCH(QRect, desk);
    QFETCH(std::optional<QPoint>, at);
    QCOMPARE(viewerPlacement(kind, main, desk, QSize(200, 150)), at);
  }

  // Fields are set by the refresh posted after a key or a paste, once it is done.
  void refreshAfterAKeyAndAPaste() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    RegisterViewer* v = openViewer(*w, command::showStack);
    QVERIFY(v);
    QCOMPARE(fieldText(v, 101), QStringLiteral(" 0.00 "));
    gui_test::typeText(*w, QStringLiteral("5"));
    gui_test::type(*w, Qt::Key_Return);
    gui_test::typeText(*w, QStringLiteral("3"));
    // This must stay a plain compare: a QTRY here would run the event loop, and with it the
    // refresh that is meant to be still waiting.
    QCOMPARE(fieldText(v, 101), QStringLiteral(" 0.00 "));  // the refreshes have not run yet
    QTRY_COMPARE(fieldText(v, 101), QStringLiteral(" 3.00 "));
    // One refresh sets all the fields, so once X has changed Y can be read without waiting. Return
    // had moved the 5 up to Y before the 3 was typed.
    QCOMPARE(fieldText(v, 102), QStringLiteral(" 5.00 "));
    // A screen reader reads each value as text, labelled by its row and described by its name.
    for (const auto& [control, row] : {std::pair{101, "X"}, std::pair{102, "Y"}, std::pair{105, "\u00DAltimo X"}}) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(v->field(control));
      QVERIFY(a);
      QCOMPARE(a->role(), QAccessible::StaticText);
      QCOMPARE(a->text(QAccessible::Name).trimmed(), fieldText(v, control).trimmed());
      QCOMPARE(a->text(QAccessible::Description), QString::fromUtf8(row));
      const auto labels = a->relations(QAccessible::Label);
      QCOMPARE(labels.size(), 1);
      QVERIFY(labels[0].first->text(QAccessible::Name).startsWith(QString::fromUtf8(row)));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(v->field(102))->text(QAccessible::Name).trimmed(),
             QStringLiteral("5.00"));

    QGuiApplication::clipboard()->setText(QStringLiteral("42"));
    // The display changes at once with the paste while the viewer still waits for its refresh. The
    // paste pushes the 3 up to Y.
    gui_test::type(*w, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QCOMPARE(displayText(*w), QStringLiteral("42.00"));
    QCOMPARE(fieldText(v, 101), QStringLiteral(" 3.00 "));  // not yet
    QTRY_COMPARE(fieldText(v, 101), QStringLiteral(" 42.00 "));
    QCOMPARE(fieldText(v, 102), QStringLiteral(" 3.00 "));
    gui_test::type(*w, Qt::Key_Backspace);
    QTRY_COMPARE(fieldText(v, 101), QStringLiteral(" 0.00 "));
    // Backspace clears X only; the stack does not drop, so Y keeps its 3.
    QCOMPARE(fieldText(v, 102), QStringLiteral(" 3.00 "));
  }

  // A value too long for its field takes the scientific form in that field only, also while
  // the display shows the scientific form.
  void stackFieldFallsBackToScientific() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    RegisterViewer* v = openViewer(*w, command::showStack);
    QVERIFY(v);
    const int chars = v->stackFieldChars();
    // The field's width in characters is measured at run time, so it is first checked to be in a
    // range where the values below make sense.
    QVERIFY2(chars >= 10 && chars < 40, qPrintable(QString::number(chars)));
    MachineState& s = w->calculator().state();
    s.sciMode = 1;
    s.stackY = 1234.5L;
    s.stackX = 98765432.123L;
    // With nine decimals X would read 98,765,432.123000000, 20 characters, and falls back to the
    // form with exponent 7. Y needs only the 15 of 1,234.500000000 and keeps the plain form
    // although sciMode is set.
    s.fixDigits = 9;
    w->viewers().refresh();
    QTRY_VERIFY(fieldText(v, 101) != QStringLiteral(" 0.00 "));
    QCOMPARE(fieldText(v, 101), QString::fromStdString(stackFieldText(s, s.stackX, chars)));
    QVERIFY2(fieldText(v, 101).size() <= chars, qPrintable(fieldText(v, 101)));
    QVERIFY(fieldText(v, 101).endsWith(QStringLiteral(" 7 ")));
    QCOMPARE(fieldText(v, 102), QStringLiteral(" 1,234.500000000 "));
  }

  // The financial and statistics viewers follow the display's form.
  void otherViewersFollowTheDisplay() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    MachineState& s = w->calculator().state();
    // The rate is held as a fraction and shown as a percentage, 0.01 as 1.00 %. Both values are
    // set before the viewers open, so their first refresh already shows them.
    s.finI = 0.01L;
    s.reg[2] = 20;
    RegisterViewer* fin = openViewer(*w, command::showFinancial);
    RegisterViewer* stat = openViewer(*w, command::showStatistics);
    QVERIFY(fin && stat);
    QCOMPARE(fieldText(fin, 102), QStringLiteral(" 1.00 % "));
    QCOMPARE(fieldText(fin, 106), QStringLiteral("END "));
    QCOMPARE(fieldText(stat, 102), QStringLiteral(" 20.00  "));
    // Picks the label by its place among the viewer's children, so adding or reordering labels
    // there moves this index.
    QCOMPARE(stat->findChildren<QLabel*>().at(4)->text(), QStringLiteral(" Σx²"));
    s.sciMode = 1;
    w->viewers().refresh();
    // Unlike the stack viewer, these two take the scientific form from sciMode: 20 becomes 2.00
    // with exponent 1.
    QTRY_COMPARE(fieldText(stat, 102), QStringLiteral(" 2.00 1 "));
    QCOMPARE(fieldText(fin, 102), QStringLiteral(" 1.00 000% "));
  }

  // Choosing the command again closes the viewer; each handle empties itself.
  void theCommandOpensAndCloses_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("caption");
    QTest::newRow("stack") << int(command::showStack) << QStringLiteral("Pilha");
    QTest::newRow("financial") << int(command::showFinancial) << QStringLiteral("Registradores Financeiros");
    QTest::newRow("statistics") << int(command::showStatistics) << QStringLiteral("Registradores Estatísticos");
  }
  void theCommandOpensAndCloses() {
    QFETCH(int, id);
    QFETCH(QString, caption);
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    RegisterViewer* v = openViewer(*w, id);
    QVERIFY(v);
    QCOMPARE(v->windowTitle(), caption);
    QCOMPARE(v->parentWidget(), w.get());
    QVERIFY(!v->isModal());
    // Opening a viewer must leave the keyboard with the calculator, so the calculator's window has
    // to become active again.
    QTRY_VERIFY(w->isActiveWindow());
    QVERIFY(w->viewers().toggle(id));
    // The handle is emptied after toggle has returned, when the viewer is really destroyed, hence
    // the wait. Reopening before that would find the old one.
    QTRY_VERIFY(!*w->viewers().handle(id));
    QVERIFY(openViewer(*w, id));
    QTest::keyClick(w->viewers().handle(id)->data(), Qt::Key_Escape);
    QTRY_VERIFY(!*w->viewers().handle(id));
  }

  // The viewers go out of sight with the minimised calculator, come back with it, and go with it.
  void viewersFollowTheCalculator() {
    auto w = gui_test::makeWindow(300, 240);
    QVERIFY(w);
    RegisterViewer* stack = openViewer(*w, command::showStack);
    RegisterViewer* stat = openViewer(*w, command::showStatistics);
    QVERIFY(stack && stat);
    // QRect's right() is the last column inside the frame, so + 1 means that the two frames touch
    // without a gap.
    QCOMPARE(stack->frameGeometry().left(), w->frameGeometry().right() + 1);
    w->showMinimized();
    QTRY_VERIFY(!stack->isVisible() && !stat->isVisible());
    w->showNormal();
    QTRY_VERIFY(stack->isVisible() && stat->isVisible());
    w.reset();
    // The viewer was destroyed with its parent, so stack now dangles: its address may be compared
    // but not dereferenced.
    QVERIFY(!QApplication::topLevelWidgets().contains(stack));
  }

  // Windows opened beside the calculator one after the other never cover each other, nor the
  // calculator, while the screen has room: each steps past those already there.
  void windowsBesideNeverCoverEachOther_data() {
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<bool>("atLeftEdge");  // else in the middle of the screen
    const QList<int> tapeAndStack{command::showTape, command::showStack};
    // No room on the left: both take the right.
    QTest::newRow("tape, then stack, at the left edge") << tapeAndStack << true;
    QTest::newRow("stack, then tape, at the left edge") << QList<int>{command::showStack, command::showTape} << true;
    QTest::newRow("statistics, then financial") << QList<int>{command::showStatistics, command::showFinancial} << false;
    QTest::newRow("all four") << QList<int>{command::showTape, command::showStack, command::showFinancial,
                                            command::showStatistics}
                              << false;
  }
  void windowsBesideNeverCoverEachOther() {
    QFETCH(QList<int>, ids);
    QFETCH(bool, atLeftEdge);
    auto w = gui_test::makeWindow(220, 150);
    QVERIFY(w);
    const QRect area = w->screen()->availableGeometry();
    // Half the frame's size is taken off the centre of the area, which puts the window's own
    // centre there.
    const QPoint middle = area.center() - QPoint(w->frameGeometry().width(), w->frameGeometry().height()) / 2;
    w->move(atLeftEdge ? QPoint(area.left(), middle.y()) : middle);
    // The list starts with the calculator and grows by each window opened, so comparing a new
    // window with the list covers every pair.
    QList<QWidget*> opened{w.get()};
    for (const int id : ids) {
      w->viewers().toggle(id);
      QWidget* window = w->viewers().handle(id)->data();
      QVERIFY(window && QTest::qWaitForWindowExposed(window));
      QVERIFY2(area.contains(window->frameGeometry()), qPrintable(window->objectName()));
      for (const QWidget* other : std::as_const(opened))
        QVERIFY2(!window->frameGeometry().intersects(other->frameGeometry()),
                 qPrintable(window->objectName() + " covers " + other->objectName()));
      opened << window;
    }
  }

  // Opening and closing a viewer a thousand times leaves nothing behind.
  void openingAndClosingLeavesNothing() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    // Both counts are taken before any viewer is opened. A viewer is a child of the calculator's
    // window, so one left behind would raise the first.
    const int objects = w->findChildren<QObject*>().size();
    const int windows = QApplication::topLevelWidgets().size();
    for (int i = 0; i < 1000; ++i) {
      // Steps through three consecutive command numbers starting at showStatistics, so renumbering
      // the commands changes what this loop opens.
      const int id = command::showStatistics + i % 3;
      w->viewers().toggle(id);
      QCoreApplication::processEvents();
      w->viewers().toggle(id);
      // processEvents alone may leave deferred deletions pending, so they are sent explicitly;
      // otherwise closed viewers could pile up over the thousand rounds.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    }
    QTRY_COMPARE(w->findChildren<QObject*>().size(), objects);
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
  }
};

// The class is declared in a .cpp file, so the moc output is included after it; without that its
// meta-object would be undefined at link time.
QTEST_MAIN(RegisterViewerTest)
#include "register_viewer_test.moc"
