/*
 * Drives the cash-flow editor through its fields and buttons, as a user does, and checks what it
 * shows, copies and writes back. Each test fills a MachineState, opens an editor on it, types into
 * fields and leaves them, and then looks at the widgets, the clipboard or the state. The editor
 * works on a copy: the state changes when OK is taken, not while typing. Messages about faults and
 * calls for help are caught by callbacks set on the editor, so no further window has to be
 * answered.
 */
#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "dialogs/gui/cash_flow_editor.h"
#include "editor_test_helpers.h"
#include "finance/gui/schedule_copy.h"
#include "gui_fixture.h"
#include "widgets/editor_fields.h"

using editor_test::typeInto;

namespace {

// CF0 -1000, CF1 300 four times, the last group 1, 10 % a period.
void loadExample(MachineState& s) {
  s.reg[0] = -1000;
  s.reg[1] = 300;
  s.nj[1] = 4;
  s.finN = 1;
  // The state keeps the rate as a fraction, the editor shows it in percent: 0.1 here is 10 in the
  // field.
  s.finI = 0.1L;
}

// Groups 2..20 enabled exactly up to last (groups 0 and 1 always).
bool enabledUpTo(const CashFlowEditor& e, int last) {
  // Checks both sides of the limit: with last 5, groups 0 to 5 must be enabled and 6 to 20
  // disabled, the value and the count of each alike.
  for (int k = 0; k < cashFlowGroups; ++k) {
    const bool on = k < 2 || k <= last;
    if (e.valueField(k)->isEnabled() != on || e.countField(k)->isEnabled() != on) return false;
  }
  return e.lastGroupField()->isEnabled() && e.valueField(CashFlowEdits::rateSlot)->isEnabled();
}

}  // namespace

class CashFlowEditorTest : public QObject {
  Q_OBJECT

  std::unique_ptr<CashFlowEditor> open(MachineState& s) {
    // The editor writes to s on OK, so s must outlive it; the tests declare the state first for
    // that reason.
    auto e = std::make_unique<CashFlowEditor>(s, nullptr);
    // Takes the place of the message box and keeps the text for the test to compare.
    e->showMathError = [this](const QString& text) { mathErrors << text; };
    e->show();
    // Keyboard focus needs an active window, and much of what is tested happens when a field gains
    // or loses it. A null result tells the caller to give up.
    if (!QTest::qWaitForWindowActive(e.get())) return nullptr;
    return e;
  }
  QStringList mathErrors;

 private slots:
  void initTestCase() { gui_test::setUpSuite(); }
  // Runs before every test and every data row, so a message recorded in one cannot be counted in
  // the next.
  void init() { mathErrors.clear(); }

  // The machine's n can be any number, the editor needs a group from 1 to 20: the fraction is cut
  // off (3.7 gives 3), and what lies outside moves to the nearer end.
  void lastGroupOnOpening_data() {
    QTest::addColumn<double>("finN");
    QTest::addColumn<int>("shown");
    QTest::newRow("zero") << 0.0 << 1;
    QTest::newRow("fraction") << 3.7 << 3;
    QTest::newRow("above twenty") << 25.0 << 20;
  }

  void lastGroupOnOpening() {
    QFETCH(double, finN);
    QFETCH(int, shown);
    MachineState s;
    s.finN = finN;
    auto e = open(s);
    QVERIFY(e);
    QCOMPARE(e->lastGroupField()->text(), QString::number(shown));
    QVERIFY(enabledUpTo(*e, shown));
  }

  void typedCountsAreReadAsIntegers() {
    MachineState s;
    auto e = open(s);
    QVERIFY(e);
    // A field is read when it is left, so every typing needs another field to go to.
    QWidget* away = e->valueField(0);
    typeInto(e->lastGroupField(), "5", away);
    QVERIFY(enabledUpTo(*e, 5));
    // Typed numbers are held to 1..20 as well, and the fields are enabled by the corrected number:
    // 0 becomes 1, 99 becomes 20.
    typeInto(e->lastGroupField(), "0", away);
    QCOMPARE(e->lastGroupField()->text(), QStringLiteral("1"));
    QVERIFY(enabledUpTo(*e, 1));
    typeInto(e->lastGroupField(), "99", away);
    QCOMPARE(e->lastGroupField()->text(), QStringLiteral("20"));
    QVERIFY(enabledUpTo(*e, 20));
    const struct {
      const char* typed;
      // A count is written back as the number read, so 07 becomes 7, and what is no positive count
      // leaves the field empty. Of 123 the field takes only the first two characters, hence 12.
      const char* shown;
    } counts[] = {{"07", "7"}, {"0", ""}, {"a", ""}, {"-3", ""}, {"123", "12"}};
    for (const auto& c : counts) {
      typeInto(e->countField(3), c.typed, away);
      QCOMPARE(e->countField(3)->text(), QString::fromLatin1(c.shown));
    }
    QCOMPARE(e->countField(3)->maxLength(), 2);
  }

  // A screen reader names each field by what it holds.
  void fieldsAreNamedByWhatTheyHold() {
    MachineState s;
    auto e = open(s);
    QVERIFY(e);
    const std::pair<QWidget*, QString> named[] = {
        {e->valueField(0), QStringLiteral("fluxo CF0")},
        {e->valueField(1), QStringLiteral("fluxo CF1")},
        {e->valueField(20), QStringLiteral("fluxo CF20 (FV)")},
        {e->countField(1), QStringLiteral("Nj 1")},
        {e->countField(19), QStringLiteral("Nj 19")},
        {e->lastGroupField(), QStringLiteral("n, n\u00FAmero de grupos")},
        {e->valueField(CashFlowEdits::rateSlot), QStringLiteral("Taxa Desconto %")},
    };
    for (const auto& [field, name] : named) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field);
      QVERIFY(a);
      QCOMPARE(a->role(), QAccessible::EditableText);
      QCOMPARE(a->text(QAccessible::Name), name);
      // A reader speaks a label that labels the field instead of its name (the group box around
      // it, an ancestor, it passes over); so only the rate keeps its label, which says the same.
      for (const auto& [label, relation] : a->relations(QAccessible::Label))
        if (qobject_cast<QLabel*>(label->object())) QCOMPARE(label->text(QAccessible::Name), name);
    }
  }

  // NPV and IRR of -1000 and four times 300 at 10 %; leaving any field clears them.
  void calculateShowsNpvAndIrr() {
    MachineState s;
    loadExample(s);
    // Opened at a rate other than the one typed below, so that a calculation with the old rate
    // would show.
    s.finI = 0.2L;
    auto e = open(s);
    QVERIFY(e);
    NumberFieldEdit* rate = e->valueField(CashFlowEdits::rateSlot);
    QCOMPARE(rate->text().trimmed(), QStringLiteral("20.00000"));
    QCOMPARE(e->countField(1)->text(), QStringLiteral("4"));
    // Alt+C while the rate is still being typed: the typed rate counts.
    rate->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(rate, QStringLiteral("10"));
    QTest::keyClick(rate, Qt::Key_C, Qt::AltModifier);
    // At 10 % the four flows are worth 272.73 + 247.93 + 225.39 + 204.90 = 950.96, which less the
    // 1000 paid gives -49.04. The 20 % of the opening would give -223.38.
    QTRY_COMPARE(e->npvResult()->text().trimmed(), QStringLiteral("-49.04"));  // the button's click is animated
    QCOMPARE(e->irrResult()->text().trimmed(), QStringLiteral("7.71 %"));
    // Each result is named with its heading, and Tab reaches it.
    QVERIFY(e->npvResult()->focusPolicy() & Qt::TabFocus);
    QCOMPARE(QAccessible::queryAccessibleInterface(e->npvResult())->text(QAccessible::Name),
             QStringLiteral("NPV: -49.04"));
    QCOMPARE(QAccessible::queryAccessibleInterface(e->irrResult())->text(QAccessible::Name),
             QStringLiteral("IRR: 7.71 %"));
    // Still the bare typing, not the form with five decimals: the command read the field without
    // the focus leaving it.
    QCOMPARE(rate->text(), QStringLiteral("10"));
    // A further command with nothing typed meanwhile keeps the results.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(rate, Qt::Key_P, Qt::AltModifier);
    // The text put there before makes sure that it is this copy that is seen, not one left by an
    // earlier test.
    QTRY_VERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Period")));
    QCOMPARE(e->npvResult()->text().trimmed(), QStringLiteral("-49.04"));
    typeInto(e->countField(0), "3", e->valueField(0));
    // A cleared result holds one blank, not an empty text.
    QCOMPARE(e->npvResult()->text(), QStringLiteral(" "));
    QCOMPARE(e->irrResult()->text(), QStringLiteral(" "));
    QVERIFY(mathErrors.isEmpty());
  }

  // A fault while computing is reported in a box; the command is abandoned and the dialog stays.
  void calculateTrapsMathErrors() {
    MachineState s;
    loadExample(s);
    s.finI = -1;  // every later flow is divided by 1 + i = 0
    auto e = open(s);
    QVERIFY(e);
    // A mouse click acts at once, unlike the animated click of a shortcut, so the results can be
    // compared without waiting.
    QTest::mouseClick(e->button(121), Qt::LeftButton);
    QCOMPARE(mathErrors, QStringList{QStringLiteral("Bad Cash Flows!")});
    QCOMPARE(e->npvResult()->text(), QStringLiteral(" "));
    QVERIFY(e->isVisible());
  }

  void copyPutsTheExpandedFlowsOnTheClipboard() {
    MachineState s;
    loadExample(s);
    auto e = open(s);
    QVERIFY(e);
    // A schedule is copied first so that the clipboard has an owner to lose: the editor's copy
    // must end that ownership.
    copySchedule(Loan{12, 0.01L, 1000, 0, 0}, ScheduleSummary{}, {',', '.'});
    QVERIFY(scheduleOwnsClipboard());
    QTest::mouseClick(e->button(125), Qt::LeftButton);
    QVERIFY(!scheduleOwnsClipboard());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data && data->hasFormat(QStringLiteral("text/plain")));
    // Group 1 is spread over a row for each of its four periods, 1 to 4, while CF0 takes period 0.
    // The amounts carry no thousands separator, and each row, the last too, ends in CR LF.
    QCOMPARE(data->text(), QStringLiteral("Period\tCash Flow\r\n0\t-1000\r\n1\t300\r\n2\t300\r\n3\t300\r\n4\t300\r\n"));
  }

  void clearAllStartsOver() {
    MachineState s;
    loadExample(s);
    // Six groups, so that the value of group 3 is enabled and can be typed into.
    s.finN = 6;
    auto e = open(s);
    QVERIFY(e);
    QWidget* away = e->lastGroupField();
    typeInto(e->valueField(3), "12abc", away);
    QCOMPARE(e->valueField(3)->text(), QStringLiteral("Error"));
    QTest::mouseClick(e->button(120), Qt::LeftButton);
    QCOMPARE(e->lastGroupField()->text(), QStringLiteral("1"));
    QVERIFY(enabledUpTo(*e, 1));
    for (int k = 0; k < CashFlowEdits::slotCount; ++k)
      QCOMPARE(e->valueField(k)->text().trimmed(), QStringLiteral("0.00"));
    for (int k = 0; k < cashFlowGroups; ++k) QVERIFY(e->countField(k)->text().isEmpty());
    // Clearing went back to one group and disabled this field; it is enabled by hand to show that
    // entering it finds a plain 0, with nothing left of the faulty text.
    e->valueField(3)->setEnabled(true);
    e->valueField(3)->setFocus(Qt::TabFocusReason);
    QCOMPARE(e->valueField(3)->text(), QStringLiteral("0"));
  }

  void okWritesTheCopyAndCancelNothing() {
    MachineState s;
    loadExample(s);
    // Two marks: FV is among what the editor writes, PV must come through OK untouched.
    s.finFV = 77;
    s.finPV = 5;
    const MachineState before = s;
    {
      auto e = open(s);
      QVERIFY(e);
      typeInto(e->valueField(0), "1", e->lastGroupField());
      typeInto(e->countField(0), "3", e->lastGroupField());
      typeInto(e->lastGroupField(), "20", e->valueField(0));
      typeInto(e->valueField(CashFlowEdits::rateSlot), "12", e->valueField(0));
      // The typed values were all read on leaving their fields, yet must stay in the editor's
      // copy.
      QTest::mouseClick(e->button(2), Qt::LeftButton);
      QCOMPARE(e->result(), int(QDialog::Rejected));
    }
    QCOMPARE(s.reg, before.reg);
    QCOMPARE(s.nj, before.nj);
    QCOMPARE(s.finN, before.finN);
    QCOMPARE(s.finI, before.finI);
    QCOMPARE(s.finFV, before.finFV);
    {
      auto e = open(s);
      QVERIFY(e);
      // The last group comes first: until it is 20, the fields of groups 19 and 20 are disabled
      // and cannot be typed into.
      typeInto(e->lastGroupField(), "20", e->valueField(0));
      typeInto(e->valueField(CashFlowEdits::fvSlot), "500", e->valueField(0));
      typeInto(e->countField(20), "2", e->valueField(0));
      typeInto(e->valueField(19), "19", e->valueField(0));
      // The rate is still being typed when Enter takes OK.
      e->valueField(CashFlowEdits::rateSlot)->setFocus(Qt::TabFocusReason);
      QTest::keyClicks(e->valueField(CashFlowEdits::rateSlot), "12.5");
      QTest::keyClick(e->valueField(CashFlowEdits::rateSlot), Qt::Key_Return);
      QCOMPARE(e->result(), int(QDialog::Accepted));
    }
    // The value of fvSlot goes to finFV, not to reg as that of group 19 does, while the count of
    // group 20 goes to nj[20].
    QCOMPARE(s.finFV, 500.0L);
    // 12.5 % is 0.125, which binary holds exactly, so plain equality will do.
    QCOMPARE(s.finI, 0.125L);
    QCOMPARE(s.finN, 20.0L);
    QCOMPARE(s.nj[20], int16_t(2));
    QCOMPARE(s.nj[1], int16_t(4));
    QCOMPARE(s.reg[19], 19.0L);
    QCOMPARE(s.reg[0], -1000.0L);
    QCOMPARE(s.finPV, 5.0L);
  }

  void helpOpensAtTheEditorsContext() {
    MachineState s;
    auto e = open(s);
    QVERIFY(e);
    QList<int> contexts;
    e->showHelp = [&contexts](int context) { contexts << context; };
    QTest::mouseClick(e->button(126), Qt::LeftButton);
    // One entry also proves that a click asks for help only once.
    QCOMPARE(contexts, QList<int>{2004});
    QVERIFY(e->isVisible());
  }

  // Opening and closing the editor again and again keeps the memory in use steady.
  void openAndCloseWithoutGrowing() {
    if (editor_test::residentSetGrowsAnyway) QSKIP("AddressSanitizer's quarantine grows the resident set");
    MachineState s;
    loadExample(s);
    // Each opening computes NPV and IRR once as well.
    const long growth = editor_test::growthOverOpenings<std::unique_ptr<CashFlowEditor>>([&s] {
      // Built directly and never shown, without the callback that open() sets; the example gives
      // no fault to report.
      auto e = std::make_unique<CashFlowEditor>(s, nullptr);
      e->calculate();
      return e;
    });
    QVERIFY2(growth < 2048, qPrintable(QStringLiteral("grew by %1 kB").arg(growth)));
  }
};

QTEST_MAIN(CashFlowEditorTest)
#include "cash_flow_editor_test.moc"
