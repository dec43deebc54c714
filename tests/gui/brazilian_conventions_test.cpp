#include <QClipboard>
#include <QFile>
#include <QTest>

#include "gui_fixture.h"
#include "platform/app_paths.h"
#include "storage/ini_file.h"

// The calculator's main users write "." for thousands, "," for decimals and "R$" for the
// currency, given by the locale pt_BR or by the [intl] section over another locale: each test
// runs under both.
class BrazilianConventionsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }
  void cleanup() {
    QFile::remove(settingsFilePath());
    QLocale::setDefault(QLocale::c());
  }

  void copyPastesBackTheSameNumber_data() {
    QTest::addColumn<QString>("conventions");
    QTest::addColumn<QString>("text");
    for (const char* c : conventionRows)
      for (const char* t : {"1.5", "1234.5", "-0.001", "1.5E+20"})
        QTest::addRow("%s, %s", c, t) << QString::fromLatin1(c) << QString::fromLatin1(t);
  }

  // The copy keeps the point, for other programs; pasted back it is the same number.
  void copyPastesBackTheSameNumber() {
    QFETCH(QString, text);
    auto w = brazilianWindow();
    QVERIFY(w);
    MachineState& s = w->calculator().state();
    const Real x = std::strtold(text.toLatin1().constData(), nullptr);
    s.stackX = x;
    gui_test::type(*w, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    gui_test::type(*w, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QVERIFY(s.stackX == x);
    QVERIFY(s.stackY == x);
    // From another program a lone point that cannot group thousands is the decimal point; one
    // that can is the user's thousands separator.
    QGuiApplication::clipboard()->setText(QStringLiteral("1.5"));
    gui_test::type(*w, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QCOMPARE(double(s.stackX), 1.5);
    QGuiApplication::clipboard()->setText(QStringLiteral("1.500"));
    gui_test::type(*w, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QCOMPARE(double(s.stackX), 1500.0);
  }

  void commaIsTheDecimalPoint_data() {
    QTest::addColumn<QString>("conventions");
    QTest::addColumn<bool>("numericPad");
    for (const char* c : conventionRows) {
      QTest::addRow("%s, main keyboard", c) << c << false;
      QTest::addRow("%s, numeric pad", c) << c << true;
    }
  }

  // 1,5 keys 1.5, from the main keyboard's "," and from the numeric pad's decimal key.
  void commaIsTheDecimalPoint() {
    QFETCH(bool, numericPad);
    auto w = brazilianWindow();
    QVERIFY(w);
    gui_test::typeText(*w, QStringLiteral("1"));
    gui_test::type(*w, Qt::Key_Comma, numericPad ? Qt::KeypadModifier : Qt::NoModifier, QStringLiteral(","));
    gui_test::typeText(*w, QStringLiteral("5"));
    QCOMPARE(double(w->calculator().state().stackX), 1.5);
    QCOMPARE(gui_test::displayText(*w), QStringLiteral("1,5"));
  }

  void currencyIsDroppedWhole_data() {
    QTest::addColumn<QString>("conventions");
    QTest::addColumn<QString>("clip");
    for (const char* c : conventionRows) {
      QTest::addRow("%s, typed", c) << c << QStringLiteral("R$ 1.234,56");
      // As the locale writes an amount: a no-break space after the sign.
      QTest::addRow("%s, written by the locale", c) << c << QLocale(QStringLiteral("pt_BR")).toCurrencyString(1234.56);
    }
  }

  void currencyIsDroppedWhole() {
    QFETCH(QString, clip);
    auto w = brazilianWindow();
    QVERIFY(w);
    QGuiApplication::clipboard()->setText(clip);
    gui_test::type(*w, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(double(w->calculator().state().stackX), 1234.56);
    QCOMPARE(gui_test::displayText(*w), QStringLiteral("1.234,56"));
  }

  void pasteEndsTheNumberBeingKeyed_data() {
    QTest::addColumn<QString>("conventions");
    for (const char* c : conventionRows) QTest::newRow(c) << QString::fromLatin1(c);
  }

  // 1 2, paste 5, 3: the keyed 12 stays below the pasted 5, and 3 is a number of its own.
  void pasteEndsTheNumberBeingKeyed() {
    auto w = brazilianWindow();
    QVERIFY(w);
    MachineState& s = w->calculator().state();
    QGuiApplication::clipboard()->setText(QStringLiteral("5"));
    gui_test::typeText(*w, QStringLiteral("12"));
    gui_test::type(*w, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QCOMPARE(gui_test::displayText(*w), QStringLiteral("5,00"));
    gui_test::typeText(*w, QStringLiteral("3"));
    QCOMPARE(double(s.stackX), 3.0);
    QCOMPARE(double(s.stackY), 5.0);
    QCOMPARE(double(s.stackZ), 12.0);
  }

 private:
  static constexpr const char* conventionRows[] = {"locale", "intl"};

  // A shown calculator in the Brazilian conventions of the current row.
  static std::unique_ptr<MainWindow> brazilianWindow() {
    QFETCH(QString, conventions);
    if (conventions == QLatin1String("locale")) {
      QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    } else {
      IniFile ini(settingsFilePath().toStdString());
      ini.setString("intl", "sThousand", ".");
      ini.setString("intl", "sDecimal", ",");
      ini.setString("intl", "sCurrency", "R$");
      if (!ini.save()) return nullptr;
    }
    return gui_test::makeWindow();
  }
};

QTEST_MAIN(BrazilianConventionsTest)
#include "brazilian_conventions_test.moc"
