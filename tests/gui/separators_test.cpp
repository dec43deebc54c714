#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "gui_fixture.h"
#include "platform/app_paths.h"
#include "storage/ini_file.h"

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
    QCOMPARE(QString::fromStdString(s.currencySym), QStringLiteral("R"));
    // The formatter then uses them.
    w->calculator().state().stackX = 1234567.5L;
    w->calculator().showX();
    QCOMPARE(displayText(*w), QStringLiteral("1.234.567,50"));
  }

  // X shown but not yet drawn when the separators change: the display does not show it later in
  // the old ones, and what a key leaves owed is drawn by the next turn of the event loop. Read
  // from the display itself, which only the window draws into.
  void numberOwedToTheDisplayIsDrawnInTheNewSeparators() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    const auto shown = [&] { return w->face()->displayWindow()->text().trimmed(); };
    w->calculator().state().stackX = 1234.5L;
    w->calculator().showX();
    writeIntl(".", ",", "R");
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(w.get(), &change);
    QCOMPARE(shown(), QStringLiteral("1.234,50"));
    QCoreApplication::processEvents();
    QCOMPARE(shown(), QStringLiteral("1.234,50"));
    w->calculator().state().stackX = 7;
    w->calculator().showX();
    QCoreApplication::processEvents();
    QCOMPARE(shown(), QStringLiteral("7,00"));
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

  // A separator from [intl] counts only when it is one character, neither a digit nor a sign,
  // and differs from the other; otherwise the locale's stands (here "," and "."), and the user is
  // told once. The currency sign is kept whole.
  void intlIsValidated_data() {
    QTest::addColumn<QString>("thousands");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("expected");  // thousands, decimal, currency as they end up
    QTest::addColumn<bool>("told");
    QTest::newRow("Brazilian") << "."
                               << ","
                               << "R$"
                               << ".,R$" << false;
    QTest::newRow("blank groups") << " "
                                  << ","
                                  << "E"
                                  << " ,E" << false;
    QTest::newRow("digits") << "1"
                            << "5"
                            << "$"
                            << ",.$" << true;
    QTest::newRow("the same for both") << "."
                                       << "."
                                       << "$"
                                       << ",.$" << true;
    QTest::newRow("same as the locale's decimal") << "."
                                                  << ""
                                                  << "$"
                                                  << ",.$" << true;
    QTest::newRow("signs") << "-"
                           << "+"
                           << "$"
                           << ",.$" << true;
    QTest::newRow("two characters") << "ab"
                                    << ","
                                    << "$"
                                    << ",.$" << true;
    QTest::newRow("currency with a digit") << "."
                                           << ","
                                           << "R1"
                                           << ".,$" << true;
    QTest::newRow("exponent letters") << "e"
                                      << "E"
                                      << "$"
                                      << ",.$" << true;
    QTest::newRow("a blank for decimals") << "'"
                                          << " "
                                          << "$"
                                          << "'.$" << true;
  }

  void intlIsValidated() {
    QFETCH(QString, thousands);
    QFETCH(QString, decimal);
    QFETCH(QString, currency);
    QFETCH(QString, expected);
    QFETCH(bool, told);
    IniFile ini(settingsFilePath().toStdString());
    ini.setString("intl", "sThousand", thousands.toStdString());
    if (!decimal.isEmpty()) ini.setString("intl", "sDecimal", decimal.toStdString());
    ini.setString("intl", "sCurrency", currency.toStdString());
    QVERIFY(ini.save());
    const QRegularExpression message(QStringLiteral("\\[intl\\].*ignorado"));
    if (told) QTest::ignoreMessage(QtWarningMsg, message);
    MainWindow w;
    QVERIFY(w.create());
    const MachineState& s = w.calculator().state();
    QCOMPARE(QString(QLatin1Char(s.thousandsSep)) + QLatin1Char(s.decimalSep) + QString::fromStdString(s.currencySym),
             expected);
    // Once: a change notice reads the same file again without a word.
    QTest::failOnWarning(message);
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(&w, &change);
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
