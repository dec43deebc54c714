/*
 * Drives a register editor through focus changes, keystrokes and its buttons, then compares the
 * field text and the registers of a MachineState built by the test. A field shows a rounded form
 * until it is entered and an editable form from then on, so the tests move the focus to make it
 * switch. Typed values are expected in the state after accept or Enter, and not after Cancel.
 * Focus changes need an active window, hence the wait between showing the editor and typing.
 */
#include <QAccessible>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <memory>

#include "dialogs/gui/register_editor.h"
#include "editor_test_helpers.h"
#include "gui_fixture.h"
#include "widgets/editor_fields.h"

using editor_test::typeInto;

class RegisterEditorTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  // Register 13 starts at 42, so a stored 42 marks a refused entry: "12abc" shows Error, leaves
  // the 42 alone and comes back as typed when the field is entered again.
  void fieldsReadTheUsersConventions_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<char>("thousands");
    QTest::addColumn<char>("decimal");
    QTest::addColumn<QString>("shown");  // after leaving, without the blanks around it
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("again");  // on entering it again
    QTest::newRow("grouped") << "1,234.50" << ',' << '.' << "1,234.50" << 1234.5 << "1234.5";
    QTest::newRow("currency") << "$ 100" << ',' << '.' << "100.00" << 100.0 << "100";
    QTest::newRow("comma decimal") << "3,5" << '.' << ',' << "3,50" << 3.5 << "3,5";
    QTest::newRow("letters") << "12abc" << ',' << '.' << "Error" << 42.0 << "12abc";
    // Reading stops at the second point and keeps what came before it, 1.2, whereas letters refuse
    // the whole entry.
    QTest::newRow("second point ends it") << "1.2.3" << ',' << '.' << "1.20" << 1.2 << "1.2";
    QTest::newRow("exponent alone") << "E5" << ',' << '.' << "0.00" << 0.0 << "0";
    QTest::newRow("empty") << "" << ',' << '.' << "0.00" << 0.0 << "0";
    QTest::newRow("negative zero") << "-0" << ',' << '.' << "0.00" << 0.0 << "0";
    QTest::newRow("beyond the range") << "1E1000" << ',' << '.' << "Error" << 42.0 << "1E1000";
    // 9E999 is far above the largest double, about 1.8E308, so the stored column is not compared
    // for this row; the body checks it as a long double.
    QTest::newRow("at the range's end") << "9E999" << ',' << '.' << "9.00 999" << 9e300 << "9E+999";
  }

  void fieldsReadTheUsersConventions() {
    QFETCH(QString, typed);
    QFETCH(char, thousands);
    QFETCH(char, decimal);
    QFETCH(QString, shown);
    QFETCH(double, stored);
    QFETCH(QString, again);
    MachineState s;
    s.thousandsSep = thousands;
    s.decimalSep = decimal;
    s.reg[13] = 42;
    RegisterEditor editor(s, nullptr);
    editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    NumberFieldEdit* field = editor.field(13);
    // An empty entry has no keys to type: the field is cleared directly, then left for field 14 so
    // that it takes the empty text as 0.
    if (typed.isEmpty()) {
      field->setFocus(Qt::TabFocusReason);
      field->clear();
      editor.field(14)->setFocus(Qt::TabFocusReason);
    } else {
      typeInto(field, typed, editor.field(14));
    }
    QCOMPARE(field->text().trimmed(), shown);
    field->setFocus(Qt::TabFocusReason);
    QCOMPARE(field->text(), again);
    // The whole text is selected on entry, so the next key typed replaces the old value instead of
    // adding to it.
    QCOMPARE(field->selectedText(), again);
    editor.accept();
    if (typed == "9E999") {
      QCOMPARE(s.reg[13], std::strtold("9E999", nullptr));
    } else {
      // 1.2 has no exact binary form, so the register is narrowed to double before it is compared
      // with the row's double.
      QCOMPARE(double(s.reg[13]), stored);
      // -0.0 == 0.0 holds, so the comparison above would let a negative zero through; only the
      // sign bit tells them apart.
      QVERIFY(!std::signbit(s.reg[13]));
    }
  }

  // The display's rounded form until the field is entered, then every digit.
  void roundedUntilEntered() {
    MachineState s;
    s.reg[4] = 1.0L / 3;
    s.reg[10] = -2.5E20L;
    RegisterEditor editor(s, nullptr);
    editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QCOMPARE(editor.field(4)->text().trimmed(), QStringLiteral("0.33"));
    QCOMPARE(editor.field(10)->text().trimmed(), QStringLiteral("-2.50 20"));
    editor.field(4)->setFocus(Qt::TabFocusReason);
    QCOMPARE(editor.field(4)->text(), QStringLiteral("0.333333333333333"));
    QCOMPARE(editor.field(4)->maxLength(), 22);
  }

  void cancelChangesNothingAndOkWritesAllTwenty() {
    MachineState s;
    // Halves are exact in binary and differ from register to register, so a value rounded on the
    // way or written to the wrong register shows when the whole array is compared.
    for (int k = 0; k < registerCount; ++k) s.reg[k] = k + 0.5L;
    const auto before = s.reg;
    {
      RegisterEditor editor(s, nullptr);
      editor.show();
      QVERIFY(QTest::qWaitForWindowActive(&editor));
      typeInto(editor.field(0), "7", editor.field(1));
      typeInto(editor.field(19), "8", editor.field(1));
      QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
      QCOMPARE(editor.result(), int(QDialog::Rejected));
    }
    QCOMPARE(s.reg, before);
    {
      RegisterEditor editor(s, nullptr);
      editor.show();
      QVERIFY(QTest::qWaitForWindowActive(&editor));
      typeInto(editor.field(0), "7", editor.field(1));
      typeInto(editor.field(5), "abc", editor.field(1));  // keeps its last accepted value
      // The last field is still being typed in when Enter takes OK.
      editor.field(19)->setFocus(Qt::TabFocusReason);
      // The keys replace the 19.5 selected on entry. Return then has to take in text whose field
      // was never left, before the editor closes.
      QTest::keyClicks(editor.field(19), "-8");
      QTest::keyClick(editor.field(19), Qt::Key_Return);
      QCOMPARE(editor.result(), int(QDialog::Accepted));
    }
    // Register 5 is not changed here: "abc" was refused, so its 5.5 must survive OK.
    auto expected = before;
    expected[0] = 7;
    expected[19] = -8;
    QCOMPARE(s.reg, expected);
  }

  // A screen reader names each field by the register it holds.
  void fieldsAreNamedByTheirRegisters() {
    MachineState s;
    RegisterEditor editor(s, nullptr);
    // Indexes 10 to 19 are R.0 to R.9, so index 15 is R.5; both ends of each run of ten are
    // checked.
    for (const auto& [k, name] :
         {std::pair{0, "Registrador R0"}, std::pair{1, "Registrador R1"}, std::pair{9, "Registrador R9"},
          std::pair{10, "Registrador R.0"}, std::pair{15, "Registrador R.5"}, std::pair{19, "Registrador R.9"}}) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(editor.field(k));
      QVERIFY(a);
      QCOMPARE(a->role(), QAccessible::EditableText);
      QCOMPARE(a->text(QAccessible::Name), QString::fromLatin1(name));
      // No label relation, which a reader would speak instead of the name.
      QVERIFY(a->relations(QAccessible::Label).isEmpty());
    }
  }

  // Opening and closing the editor again and again keeps the memory in use steady.
  void openAndCloseWithoutGrowing() {
    if (editor_test::residentSetGrowsAnyway) QSKIP("AddressSanitizer's quarantine grows the resident set");
    MachineState s;
    // The editors are built on s by reference, so it is declared first and outlives them.
    const long growth = editor_test::growthOverOpenings<std::unique_ptr<RegisterEditor>>(
        [&s] { return std::make_unique<RegisterEditor>(s, nullptr); });
    QVERIFY2(growth < 2048, qPrintable(QStringLiteral("grew by %1 kB").arg(growth)));
  }
};

QTEST_MAIN(RegisterEditorTest)
#include "register_editor_test.moc"
