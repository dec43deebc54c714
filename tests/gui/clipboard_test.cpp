/*
 * Checks how X goes to the clipboard and how a text from it becomes a number. Copying is tried
 * with the keyboard shortcut or by calling copyXToClipboard, pasting either with the shortcuts,
 * which also move the stack, or with readClipboardNumber, which only reads. The clipboard is
 * shared by all tests, so each puts its own content there before it reads. Whether a text is the
 * program's own copy matters too, since the same characters can then mean another number.
 */
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include "dialogs/gui/x_clipboard.h"
#include "gui_fixture.h"
#include "window/accelerators.h"

using gui_test::displayText;

class ClipboardTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  void copyGivesFullPrecision_data() {
    QTest::addColumn<double>("numerator");
    QTest::addColumn<double>("denominator");
    QTest::addColumn<QString>("text");
    // Fifteen significant digits, whatever the display shows; the exponent has a sign and at least
    // two digits, as in 1E-05.
    QTest::newRow("one third") << 1.0 << 3.0 << "0.333333333333333";
    QTest::newRow("large") << 1.5e20 << 1.0 << "1.5E+20";
    QTest::newRow("zero") << 0.0 << 1.0 << "0";
    QTest::newRow("small") << 1.0 << 1e5 << "1E-05";
  }

  void copyGivesFullPrecision() {
    QFETCH(double, numerator);
    QFETCH(double, denominator);
    QFETCH(QString, text);
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    // Both numbers are converted before the division, so that the third is as exact as a Real can
    // hold it and not a rounded double.
    w->calculator().state().stackX = static_cast<Real>(numerator) / static_cast<Real>(denominator);
    gui_test::type(*w, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
  }

  void pasteReadsTheUsersConventions_data() {
    QTest::addColumn<QString>("clip");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");
    QTest::newRow("grouped") << "1,234.56" << true << 1234.56;
    QTest::newRow("currency") << "$12" << true << 12.0;
    QTest::newRow("percent refused") << "12 %" << false << 0.0;
    QTest::newRow("empty is zero") << "" << true << 0.0;
    QTest::newRow("blanks are zero") << "   " << true << 0.0;
    // Reading stops at the second sign and keeps the 3; a letter, as in 12abc below, refuses the
    // whole text instead.
    QTest::newRow("second sign ends it") << "3-2" << true << 3.0;
    QTest::newRow("exponent") << "-2.5e3" << true << -2500.0;
    QTest::newRow("out of range") << "1E1000" << false << 0.0;
    // The limit is 98 bytes: 99 ones are refused for their length alone, while 97 zeros and a 7
    // just fit and give 7.
    QTest::newRow("99 bytes refused") << QString(99, QLatin1Char('1')) << false << 0.0;
    QTest::newRow("98 bytes") << QStringLiteral("0").repeated(97) + "7" << true << 7.0;
    QTest::newRow("letters refused") << "12abc" << false << 0.0;
    // The text ends at its first zero, as a C text does; the block still counts whole.
    QTest::newRow("text ends at a zero") << QString::fromLatin1("12\0abc", 6) << true << 12.0;
    // The text before the zero is a valid 12, but the block has 3 + 97 = 100 bytes and is refused
    // for that.
    QTest::newRow("a zero inside a long block")
        << QString::fromLatin1("12\0", 3) + QString(97, QLatin1Char('a')) << false << 0.0;
    // The no-break spaces that locales group digits with are white space too.
    QTest::newRow("no-break spaces") << QStringLiteral("1\u00A0234\u202F567.5") << true << 1234567.5;
  }

  void pasteReadsTheUsersConventions() {
    QFETCH(QString, clip);
    QFETCH(bool, accepted);
    QFETCH(double, value);
    MainWindow w;
    QVERIFY(w.create());
    QGuiApplication::clipboard()->setText(clip);
    // Starts at a value that no row expects: the refused rows ask for 0, so a refusal too must set
    // the number.
    Real v = 99;
    QCOMPARE(readClipboardNumber(w.calculator().state(), &v), accepted);
    QCOMPARE(double(v), value);
  }

  void clipboardWithoutTextIsRefused() {
    MainWindow w;
    QVERIFY(w.create());
    // The clipboard takes ownership of the data, so the test does not delete it.
    auto* data = new QMimeData;
    data->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(data);
    QVERIFY(!readClipboardNumber(w.calculator().state()));
  }

  // Shift+Insert pushes the number: the stack lifts and the old T is lost.
  void pasteLiftsTheStack() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    MachineState& s = w->calculator().state();
    // Five different values, so that each place shows where its number came from: X, Y and Z move
    // up by one, the 4 in T falls out and the 9 in lastX stays.
    s.stackX = 1, s.stackY = 2, s.stackZ = 3, s.stackT = 4, s.lastX = 9;
    QGuiApplication::clipboard()->setText(QStringLiteral("42"));
    gui_test::type(*w, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(double(s.stackX), 42.0);
    QCOMPARE(double(s.stackY), 1.0);
    QCOMPARE(double(s.stackZ), 2.0);
    QCOMPARE(double(s.stackT), 3.0);
    QCOMPARE(double(s.lastX), 9.0);
    QCOMPARE(displayText(*w), QStringLiteral("42.00"));
    // A refused text changes nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    // The other shortcut for the same command, here with a text that is no number.
    gui_test::type(*w, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QCOMPARE(double(s.stackX), 42.0);
  }

  // With "." for thousands and "," for decimals, the program's own 1.5 reads back as 1.5, and so
  // does the same text from another program (a point that cannot group is the decimal point);
  // the own copy of 1.234 is 1.234, the same text from elsewhere the user's 1234.
  void pasteWithSwappedSeparators() {
    MainWindow w;
    QVERIFY(w.create());
    w.calculator().state().thousandsSep = '.';
    w.calculator().state().decimalSep = ',';
    w.calculator().state().stackX = 1.5L;
    copyXToClipboard(w.calculator().state());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1.5"));
    Real v = 0;
    QVERIFY(readClipboardNumber(w.calculator().state(), &v));
    QCOMPARE(double(v), 1.5);
    // The same characters as before, but setting them here replaces the program's own copy, so
    // they now count as a foreign text. One digit after the point cannot be a group of thousands,
    // so the point is decimal.
    QGuiApplication::clipboard()->setText(QStringLiteral("1.5"));
    QVERIFY(readClipboardNumber(w.calculator().state(), &v));
    QCOMPARE(double(v), 1.5);
    w.calculator().state().stackX = 1.234L;
    copyXToClipboard(w.calculator().state());
    QVERIFY(readClipboardNumber(w.calculator().state(), &v));
    QCOMPARE(double(v), 1.234);
    // Three digits follow the point, so in a foreign text it groups thousands.
    QGuiApplication::clipboard()->setText(QStringLiteral("1.234"));
    QVERIFY(readClipboardNumber(w.calculator().state(), &v));
    QCOMPARE(double(v), 1234.0);
  }
};

QTEST_MAIN(ClipboardTest)
#include "clipboard_test.moc"
