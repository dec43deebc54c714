#include <QAccessible>
#include <QTest>

#include "gui_fixture.h"

using gui_test::displayText;

class DisplayTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  void exponentFieldAndModes() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    DisplayWidget* d = w->face()->displayWindow();
    QCOMPARE(d->message(DM_SETEXPONENT, 5, 1), 0L);
    QCOMPARE(QString::fromStdString(d->control().exponentField()), QStringLiteral(" -005 "));
    d->message(DM_SETEXPONENT, -5, 0);
    QCOMPARE(QString::fromStdString(d->control().exponentField()), QStringLiteral("  -005 "));
    d->message(DM_CLEAREXPONENT, 0, 0);
    QVERIFY(!d->control().exponentShown());
    d->message(DM_SETANNUNCIATORS, 0x3F, 0);
    QCOMPARE(d->message(DM_GETMODES, 0, 0), 0x3CL);
    QCOMPARE(w->readModes(), 0x3C);
  }

  // A long text narrows the font step by step; without the exponent field it grows back.
  void fontFitsTextAndExponent() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    DisplayWidget* d = w->face()->displayWindow();
    d->setText("1.00");
    const int large = w->face()->resources().fonts().large.pixelSize();
    QCOMPARE(d->fittedHeight(), large);
    d->setText("-1,234,567,890.123456789");
    d->message(DM_SETEXPONENT, 99, 1);
    const int narrowed = d->fittedHeight();
    QVERIFY(narrowed < large);
    // The font that fits is the largest: one unit more does not fit the inner width.
    const QString field = QString::fromStdString(d->control().exponentField());
    auto needed = [&](int pixels) {
      QFont f = w->face()->resources().fonts().large;
      f.setPixelSize(pixels);
      const QFontMetrics m(f);
      return m.horizontalAdvance(field) + m.horizontalAdvance(d->text()) + m.horizontalAdvance(QLatin1Char(' '));
    };
    const int innerWidth = d->width() - 8;
    QVERIFY(needed(narrowed) <= innerWidth);
    QVERIFY(needed(narrowed + 1) > innerWidth);
    d->message(DM_CLEAREXPONENT, 0, 0);
    QVERIFY(d->fittedHeight() > narrowed);
  }

  void textOf128CharactersEmptiesTheDisplay() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    w->showText(std::string(127, '1'));
    QCOMPARE(displayText(*w).size(), 127);
    w->showText(std::string(128, '1'));
    QCOMPARE(displayText(*w), QString());
  }

  // The engine may set the modes before the display exists (a state file read at start).
  void annunciatorsSetBeforeTheDisplayAppear() {
    MainWindow w;
    w.calculator().setAnnunciators(ann::begin | ann::compound);
    QVERIFY(w.create());
    QCOMPARE(w.face()->displayWindow()->control().annunciators(), ann::begin | ann::compound);
    QCOMPARE(w.readModes(), ann::begin | ann::compound);
  }

  void accessibleNameIsTheDisplayText() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    w->showText("12.50");
    QCOMPARE(w->face()->displayWindow()->accessibleName(), QStringLiteral("12.50"));
    QCOMPARE(w->face()->keyOf(13)->accessibleName(), QStringLiteral("PV"));
    QCOMPARE(w->face()->keyOf(33)->accessibleName(), QStringLiteral("R\u2193"));
    for (int code = 10; code <= 49; ++code)
      if (KeyButton* k = w->face()->keyOf(code)) QVERIFY2(!k->accessibleName().isEmpty(), qPrintable(k->objectName()));
  }

  // Paints the display repeatedly; the fitting loop is part of every paint.
  void paintIsFast() {
    auto w = gui_test::makeWindow(1280, 960);
    QVERIFY(w);
    DisplayWidget* d = w->face()->displayWindow();
    d->setText("-1,234,567,890.123456789012345678901234567890");
    d->message(DM_SETEXPONENT, -99, 1);
    d->message(DM_SETANNUNCIATORS, 0x3F, 0);
    // The text is far too wide for the starting font, so every paint runs the fitting loop.
    QVERIFY(d->fittedHeight() < w->face()->resources().fonts().large.pixelSize() / 2);
    QImage target(d->size(), QImage::Format_RGB32);
    d->render(&target);
    QElapsedTimer t;
    t.start();
    const int paints = 200;
    for (int i = 0; i < paints; ++i) d->render(&target);
    const double ms = double(t.nsecsElapsed()) / 1e6 / paints;
    qInfo("one display paint with the fitting loop: %.3f ms", ms);
    QVERIFY2(ms < 2.0, qPrintable(QString::number(ms)));
  }
};

QTEST_MAIN(DisplayTest)
#include "display_test.moc"
