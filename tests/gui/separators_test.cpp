#include <QFile>
#include <QTest>

#include "dialogs/ini_file.h"
#include "gui_fixture.h"
#include "platform/app_paths.h"

using gui_test::displayText;

class SeparatorsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }
  void cleanup() { QFile::remove(settingsFilePath()); }

  // A change of the settings turns the number on the display at once.
  void changeTurnsTheDisplayText() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    w->showText("1,234.50");
    writeIntl(".", ",", "R");
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(w.get(), &change);
    QCOMPARE(displayText(*w), QStringLiteral("1.234,50"));
    const MachineState& s = w->calculator().state();
    QCOMPARE(s.thousandsSep, '.');
    QCOMPARE(s.decimalSep, ',');
    QCOMPARE(s.currencySym, 'R');
    // The formatter then uses them.
    w->calculator().state().stackX = 1234567.5L;
    w->calculator().showX();
    QCOMPARE(displayText(*w), QStringLiteral("1.234.567,50"));
  }

  // The new separators take the old ones' places at once: a thousands separator "#" is not
  // read back as a decimal separator.
  void placeholdersAreReplacedOnce() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    w->showText("1,234.50");
    writeIntl("#", ".", "$");
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(w.get(), &change);
    QCOMPARE(displayText(*w), QStringLiteral("1#234.50"));
  }

  // A thousands separator of "$" would collide with the placeholder: nothing changes.
  void dollarAsThousandsIsIgnored() {
    writeIntl("$", ",", "$");
    MainWindow w;
    QVERIFY(w.create());
    QCOMPARE(w.calculator().state().thousandsSep, ',');
    QCOMPARE(w.calculator().state().decimalSep, '.');
  }

  void settingsAreReadAtCreation() {
    writeIntl(" ", ",", "E");
    MainWindow w;
    QVERIFY(w.create());
    QCOMPARE(w.calculator().state().thousandsSep, ' ');
    QCOMPARE(w.calculator().state().decimalSep, ',');
  }

 private:
  void writeIntl(const char* thousands, const char* decimal, const char* currency) {
    IniFile ini(settingsFilePath().toStdString());
    ini.load();
    ini.setString("intl", "sThousand", thousands);
    ini.setString("intl", "sDecimal", decimal);
    ini.setString("intl", "sCurrency", currency);
    QVERIFY(ini.save());
  }
};

QTEST_MAIN(SeparatorsTest)
#include "separators_test.moc"
