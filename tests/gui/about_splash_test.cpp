/*
 * Tests the about box, the splash window and the start-up that shows the splash. Machine facts are
 * passed in as plain values, so the texts made from them can be compared exactly on whatever
 * computer runs the tests. The timing tests give the splash a clock that reads a local variable,
 * so its 2.5 s wait can be stepped through without waiting. They follow a fixed order: show, first
 * paint, startUpComplete, then closeIfDue, because the wait is counted from the first paint.
 */
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/gui/about_box.h"
#include "dialogs/gui/splash_window.h"
#include "gui_fixture.h"
#include "resources/strings.h"
#include "window/start_up.h"

namespace {

// Counts the keys that reach it.
struct KeyCounter : QWidget {
  int keys = 0;
  bool event(QEvent* e) override {
    // The press is counted and then still handled as QWidget would handle it.
    if (e->type() == QEvent::KeyPress) ++keys;
    return QWidget::event(e);
  }
};

void pressKey(QWidget& w) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
  // sendEvent delivers at once and passes through the application's event filters first. The event
  // ends with this function, so a splash that holds the key back needs a copy of its own to
  // deliver later.
  QApplication::sendEvent(&w, &press);
}

}  // namespace

class AboutSplashTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    gui_test::setUpSuite();
    MainWindow w;  // makes the library's resources known
  }

  // The last text shows the lower of the two free shares: 80 and 65 give 65%, 7 and 93 give 7%. A
  // separator of '\0' means that the digits are not grouped.
  void aboutFacts_data() {
    QTest::addColumn<bool>("coprocessor");
    QTest::addColumn<qulonglong>("memory");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<int>("volumeFree");
    QTest::addColumn<int>("filesFree");
    QTest::addColumn<int>("mappingsFree");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("the machine of the example")
        << true << 13046784ull << "C" << 25 << 80 << 65 << '.'
        << QStringList{"Presente", "13.046.784 Bytes", "C: 25% Livre", "65% Livre"};
    QTest::newRow("no coprocessor, a mount point, the other share lower")
        << false << 999ull << "/home" << 100 << 7 << 93 << ','
        << QStringList{"Ausente", "999 Bytes", "/home: 100% Livre", "7% Livre"};
    QTest::newRow("root file system, no grouping")
        << true << 16000000000ull << "/" << 0 << 50 << 50 << '\0'
        << QStringList{"Presente", "16000000000 Bytes", "/: 0% Livre", "50% Livre"};
  }
  void aboutFacts() {
    QFETCH(bool, coprocessor);
    QFETCH(qulonglong, memory);
    QFETCH(QString, volume);
    QFETCH(int, volumeFree);
    QFETCH(int, filesFree);
    QFETCH(int, mappingsFree);
    QFETCH(char, separator);
    QFETCH(QStringList, texts);
    MachineFacts f;
    f.coprocessor = coprocessor;
    f.freeMemory = memory;
    f.volume = volume;
    f.volumeFreePercent = volumeFree;
    f.filesFreePercent = filesFree;
    f.mappingsFreePercent = mappingsFree;
    const auto got = aboutFactTexts(f, separator);
    QCOMPARE(QStringList(got.begin(), got.end()), texts);

    // The box must show the same four texts, in the order coprocessor, memory, disk, resources.
    AboutBox box(f, separator, nullptr);
    QCOMPARE(box.controlText(1001), texts[0]);
    QCOMPARE(box.controlText(1003), texts[1]);
    QCOMPARE(box.controlText(1004), texts[2]);
    QCOMPARE(box.controlText(1006), texts[3]);
  }

  void aboutBoxTexts() {
    // These are the facts of the computer running the test, so only the fixed labels and the form
    // of the values can be checked.
    AboutBox box(readMachineFacts(), ',', nullptr);
    QCOMPARE(box.windowTitle(), QStringLiteral("About..."));
    QVERIFY(box.isModal());
    QCOMPARE(box.controlText(105), QStringLiteral("Versão 2.2"));
    QCOMPARE(box.controlText(110), QStringLiteral("Coprocessor Matemático:"));
    QCOMPARE(box.controlText(112), QStringLiteral("Memória Livre:"));
    QCOMPARE(box.controlText(113), QStringLiteral("Espaço em Disco:"));
    QCOMPARE(box.controlText(115), QStringLiteral("Recursos do Sistema Disponíveis:"));
    QVERIFY(box.controlText(1003).endsWith(QStringLiteral(" Bytes")));
    QVERIFY(box.controlText(1004).contains(QStringLiteral(": ")) &&
            box.controlText(1006).endsWith(QStringLiteral("% Livre")));
    // Bold, no taller than the facts' fields, and every label and fact whole inside the box.
    for (int control : {110, 112, 113, 115, 1001, 1003, 1004, 1006}) {
      // Labels are found by object name, "control" followed by the number, so renaming them in the
      // box breaks this lookup.
      const auto* t = box.findChild<QLabel*>(QStringLiteral("control%1").arg(control));
      QVERIFY(t->font().bold());
      QVERIFY(t->font().pixelSize() <= 15 && t->font().pixelSize() <= t->height());
      QVERIFY2(QFontMetrics(t->font()).horizontalAdvance(t->text()) <= t->width(), qPrintable(t->text()));
      QVERIFY(box.rect().contains(t->geometry()));
    }
    auto* ok = box.findChild<QPushButton*>(QStringLiteral("ok"));
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    ok->click();
    QCOMPARE(box.result(), int(QDialog::Accepted));
  }

  // Shown at least 2.5 s from its first paint; until then the calculator takes no input.
  void splashMinimumTime() {
    qint64 now = 1000;
    // The lambda reads now by reference, so assigning to now moves the splash's clock. The splash
    // deletes itself after closing, and QPointer then turns null, which is what the !splash checks
    // look for.
    QPointer<SplashWindow> splash = new SplashWindow([&now] { return now; });
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash.data()));
    splash->repaint();
    QCOMPARE(splash->drawnAt(), 1000);
    KeyCounter calculator;
    now = 1800;
    splash->startUpComplete();
    QVERIFY(splash->isVisible() && splash->holdingInput());
    // The first paint was at 1000, so the splash is due at 3500; at 1800 that leaves 1700 ms.
    QCOMPARE(splash->waitLeftMs(), 1700);
    pressKey(calculator);
    QCOMPARE(calculator.keys, 0);
    now = 2000;
    splash->repaint();  // a repaint does not lengthen the wait
    now = 3499;
    splash->closeIfDue();
    QVERIFY(splash->isVisible());
    QCOMPARE(splash->waitLeftMs(), 1);
    now = 3500;
    splash->closeIfDue();
    QCOMPARE(calculator.keys, 1);  // the key held off arrives as the splash goes
    // The deletion may wait for the event loop, so it is polled for instead of checked once.
    QTRY_VERIFY(!splash);
    pressKey(calculator);
    QCOMPARE(calculator.keys, 2);
  }

  // Keys typed and keys clicked while the splash waits do nothing then and act in their order
  // once it has gone.
  void keysTypedDuringTheSplashActAfterIt() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    const QString before = gui_test::displayText(*w);
    qint64 now = 1000;
    QPointer<SplashWindow> splash = new SplashWindow([&now] { return now; });
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash.data()));
    splash->repaint();
    splash->startUpComplete(w.get());
    // Typed and clicked keys alternate on purpose. If each kind were held in a queue of its own,
    // the digits and operators would arrive in another order and the result would not be 36.
    gui_test::typeText(*w, QStringLiteral("1"));
    gui_test::click(*w, key::d2);
    gui_test::type(*w, Qt::Key_Return);
    gui_test::click(*w, key::d3);
    gui_test::typeText(*w, QStringLiteral("-"));
    gui_test::click(*w, key::d4);
    gui_test::typeText(*w, QStringLiteral("*"));
    QCOMPARE(gui_test::displayText(*w), before);
    now = 3500;
    splash->closeIfDue();
    QCOMPARE(gui_test::displayText(*w), QStringLiteral("36.00"));  // (12 - 3) * 4
  }

  // A start-up slower than the splash's time does not wait at all.
  void slowStartUpDoesNotWait() {
    qint64 now = 0;
    QPointer<SplashWindow> splash = new SplashWindow([&now] { return now; });
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash.data()));
    splash->repaint();
    // Exactly 2500 ms after the paint at 0 the time is already up, so startUpComplete closes the
    // splash without a call to closeIfDue.
    now = 2500;
    splash->startUpComplete();
    QVERIFY(!splash->holdingInput());
    QTRY_VERIFY(!splash);
  }

  void splashLooks() {
    SplashWindow splash;
    QCOMPARE(splash.accessibleName(), QString::fromStdString(loadText(8000)));
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    const int h = splash.noticeFont().pixelSize();
    QVERIFY2(h >= 4 && h <= 15, qPrintable(QString::number(h)));
    // Measures the notice wrapped to the width of its box, with a height of 10000 so that nothing
    // limits the result. The text must fit the box at the chosen size, unless that size is already
    // the minimum of 4 pixels.
    const QRect needed =
        QFontMetrics(splash.noticeFont())
            .boundingRect(QRect(0, 0, splash.noticeBox().width(), 10000), Qt::TextWordWrap, splash.accessibleName());
    QVERIFY(h == 4 || needed.height() <= splash.noticeBox().height());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // One pixel of difference is allowed because center() works in whole pixels and rounds for
    // even sizes.
    QVERIFY(qAbs(splash.geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(splash.geometry().center().y() - screen.center().y()) <= 1);
  }

  // The start-up shows the splash and hands it the end of the start-up; a minimised one has none.
  void startUpShowsTheSplashUnlessMinimised() {
    // A home and a runtime folder of its own: no other calculator of this user answers the claim.
    QTemporaryDir home, runtime;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    for (bool minimised : {true, false}) {
      int code = -1;
      StartedProgram p = startProgram({}, code, minimised);
      QVERIFY(p.window);
      QCOMPARE(bool(p.splash), !minimised);
      if (p.splash) QVERIFY(p.splash->isVisible() && p.splash->holdingInput());
      // Removes the splash before the next round so that it no longer holds input. In the
      // minimised round the pointer is null, and delete does nothing.
      delete p.splash.data();
    }
  }
};

QTEST_MAIN(AboutSplashTest)
#include "about_splash_test.moc"
