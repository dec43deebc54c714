// A key repaints only the pixels whose look it changed, and the screen then shows exactly what a
// whole paint of the display shows.
#include <QScreen>
#include <QTest>

#include "gui_fixture.h"

namespace {

// The regions the widgets were painted over, by widget name, in window coordinates.
struct PaintedRegions : QObject {
  QMap<QString, QRegion> regions;
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(o);
    if (e->type() == QEvent::Paint && w && w->isWindow() == false)
      regions[o->objectName()] |= static_cast<QPaintEvent*>(e)->region().translated(w->mapTo(w->window(), QPoint()));
    return false;
  }
};

long area(const QRegion& region) {
  long n = 0;
  for (const QRect& r : region) n += static_cast<long>(r.width()) * r.height();
  return n;
}

// Runs what a turn of the event loop owes the window (the display's marks, then its paints)
// without waiting for timers: the pressed looks stay down.
void paintOwed() {
  for (int pass = 0; pass < 3; ++pass) QCoreApplication::sendPostedEvents();
}

// A PC key: a character, or Backspace, Return, Ctrl+R as named.
void typeKey(MainWindow& w, const QString& key) {
  if (key == QLatin1String("BS")) return gui_test::type(w, Qt::Key_Backspace);
  if (key == QLatin1String("ENTER")) return gui_test::type(w, Qt::Key_Return);
  if (key == QLatin1String("R/S")) return gui_test::type(w, Qt::Key_R, Qt::ControlModifier);
  gui_test::typeText(w, key);
}

}  // namespace

class DisplayRepaintTest : public QObject {
  Q_OBJECT

  // The display as the window shows it now, painted bit by bit.
  static QImage onScreen(MainWindow& w) {
    DisplayWidget* d = w.face()->displayWindow();
    const QPoint at = d->mapTo(&w, QPoint(0, 0));
    return w.screen()
        ->grabWindow(w.winId(), at.x(), at.y(), d->width(), d->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  // The display drawn whole for what it shows now.
  static QImage paintedWhole(MainWindow& w) {
    return w.face()->displayWindow()->drawnWhole().convertToFormat(QImage::Format_RGB32);
  }
  static QString differs(const QImage& shown, const QImage& whole) {
    if (shown.size() != whole.size()) return QStringLiteral("sizes differ");
    QRect where;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (shown.pixel(x, y) != whole.pixel(x, y)) where |= QRect(x, y, 1, 1);
    if (where.isEmpty()) return {};
    return QStringLiteral("stale pixels at %1,%2 %3x%4")
        .arg(where.x())
        .arg(where.y())
        .arg(where.width())
        .arg(where.height());
  }

 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  // After every key of each sequence the screen shows what a whole paint shows, pixel for pixel:
  // any part the key changed and did not mark for repainting would show the look before.
  void screenShowsWhatAWholePaintShows_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("keys");
    const QList<QPair<const char*, QStringList>> sequences = {
        {"digits", {"1", "2", "3", ".", "4", "5", "6", "7", "8", "9"}},
        {"backspace", {"9", "8", "7", "6", "5", "BS", "BS", "BS", "BS", "BS", "BS"}},
        {"change sign", {"1", "2", "h", "h", "ENTER", "h", "3", "h"}},
        {"exponent", {"1", ".", "5", "e", "7", "h", "2", "BS", "BS", "h", "ENTER"}},
        {"prefixes", {"f", "g", "g", "f", "f", "g", "7", "g", "8", "g", "4", "g", "5"}},
        {"shorter result", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "ENTER", "1", "0",
                            "0", "0", "0", "0", "/", "1", "+", "f", "9", "f",     "2"}},
        {"longer than fits",
         {"9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "ENTER", "*", "ENTER", "*", "ENTER", "*", "1", "/"}},
        {"error", {"0", "ENTER", "0", "/", "1", "2"}},
    };
    for (const QSize size : {QSize(640, 480), QSize(1600, 1200), QSize(300, 200)})
      for (const auto& [name, keys] : sequences)
        QTest::addRow("%s %dx%d", name, size.width(), size.height()) << size << keys;
  }
  void screenShowsWhatAWholePaintShows() {
    QFETCH(QSize, size);
    QFETCH(QStringList, keys);
    auto w = gui_test::makeWindow(size.width(), size.height());
    QVERIFY(w);
    paintOwed();
    QCOMPARE(differs(onScreen(*w), paintedWhole(*w)), QString());
    for (const QString& key : keys) {
      typeKey(*w, key);
      paintOwed();
      const QString why = differs(onScreen(*w), paintedWhole(*w));
      QVERIFY2(why.isEmpty(),
               qPrintable(
                   QStringLiteral("after %1 (display \"%2\"): %3").arg(key, w->face()->displayWindow()->text(), why)));
    }
  }

  // A running program is shown at its frames and at its stop like any key.
  void runningProgramShowsWhatAWholePaintShows() {
    auto w = gui_test::makeWindow(1280, 960);
    QVERIFY(w);
    MachineState& s = w->calculator().state();
    s.program[1] = 37;                          // 1
    s.program[2] = 40;                          // +
    s.program[3] = (43 << 16) | (33 << 8) | 1;  // g GTO 01
    typeKey(*w, QStringLiteral("9"));
    PaintedRegions painted;
    w->face()->displayWindow()->installEventFilter(&painted);
    typeKey(*w, QStringLiteral("R/S"));
    QCOMPARE(s.runState, run::running);
    // Frames were painted, the last at least with a number past the first.
    QTRY_VERIFY(area(painted.regions.value(QStringLiteral("display"))) > 0 && s.stackX > 2000);
    typeKey(*w, QStringLiteral("1"));  // stops it
    QCOMPARE(s.runState, run::stopped);
    paintOwed();
    QCOMPARE(differs(onScreen(*w), paintedWhole(*w)), QString());
  }

  // A key repaints the display and the key pressed, nothing else; within the display, only where
  // its look changed: a digit its own cell and the point it pushed on, an annunciator its label.
  void keyPaintsOnlyWhatItChanged_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("maxPercent");  // of the display's area
    QTest::newRow("digit") << "12"
                           << "3" << 39 << 10;
    QTest::newRow("ENTER") << "12"
                           << "ENTER" << int(key::enter) << 10;
    QTest::newRow("f") << "12"
                       << "f" << int(key::f) << 2;
    QTest::newRow("f off") << "12f"
                           << "f" << int(key::f) << 2;
  }
  void keyPaintsOnlyWhatItChanged() {
    QFETCH(QString, before);
    QFETCH(QString, key);
    QFETCH(int, code);
    QFETCH(int, maxPercent);
    auto w = gui_test::makeWindow(1280, 960);
    QVERIFY(w);
    for (const QChar c : before) typeKey(*w, c);
    paintOwed();
    PaintedRegions painted;
    qApp->installEventFilter(&painted);
    typeKey(*w, key);
    paintOwed();
    qApp->removeEventFilter(&painted);
    KeyButton* pressed = w->face()->keyOf(code);
    QCOMPARE(QStringList(painted.regions.keys()), (QStringList{QStringLiteral("display"), pressed->objectName()}));
    QCOMPARE(painted.regions[pressed->objectName()],
             QRegion(QRect(pressed->mapTo(w.get(), QPoint()), pressed->size())));
    DisplayWidget* d = w->face()->displayWindow();
    const long displayed = area(painted.regions[QStringLiteral("display")]);
    QVERIFY2(displayed > 0 && displayed * 100 <= long(maxPercent) * d->width() * d->height(),
             qPrintable(QStringLiteral("%1 of %2 pixels").arg(displayed).arg(d->width() * d->height())));
  }
};

QTEST_MAIN(DisplayRepaintTest)
#include "display_repaint_test.moc"
