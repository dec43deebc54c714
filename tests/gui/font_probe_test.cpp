#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTest>

#include "gui_fixture.h"
#include "window/font_probe.h"

// The probe must measure exactly as the fonts themselves measure: a fitted size one pixel off
// would change the face.
class FontProbeTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  void measuresAsTheFontAtEverySize_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("strategy");
    QTest::newRow("face") << "Arial" << int(QFont::Normal) << int(QFont::PreferQuality);
    QTest::newRow("bold face") << "Arial" << int(QFont::Bold) << int(QFont::PreferQuality);
    QTest::newRow("symbol face") << "Symbol" << int(QFont::Normal) << int(QFont::PreferQuality | QFont::NoFontMerging);
    QTest::newRow("symbol face, merging") << "Symbol" << int(QFont::Normal) << int(QFont::PreferQuality);
    QTest::newRow("serif") << "Times New Roman" << int(QFont::Normal) << int(QFont::PreferDefault);
  }
  void measuresAsTheFontAtEverySize() {
    QFETCH(QString, family);
    QFETCH(int, weight);
    QFETCH(int, strategy);
    QFont font(family);
    font.setWeight(QFont::Weight(weight));
    font.setStyleStrategy(QFont::StyleStrategy(strategy));
    font.setPixelSize(23);
    FontProbe probe(font);
    // Captions, key texts, display texts with blanks at either end, symbol-set codes, and
    // characters no Latin face has (drawn by a fallback face).
    const QStringList texts{"AMORT",        "PREFIX",  "PRICE",   "PMT",     "SST", "x<>y",
                            "-1.234567 89", " 0,00",   "12 ",     "Error 5", "S+",  "D",
                            "\u00F7",       "\u03A3+", "\u0394%", "\u221Ax", "AV",  "To"};
    for (int size : {1, 3, 4, 7, 8, 11, 12, 13, 17, 23, 30, 41, 64, 97, 150}) {
      QFont f = font;
      f.setPixelSize(size);
      const QFontMetrics m(f);
      for (const QString& t : texts) {
        QCOMPARE(probe.horizontalAdvance(size, t), m.horizontalAdvance(t));
        QCOMPARE(probe.horizontalAdvance(size, t.at(0)), m.horizontalAdvance(t.at(0)));
      }
      QCOMPARE(probe.height(size), QFontMetricsF(f).height());
    }
  }
};

QTEST_MAIN(FontProbeTest)
#include "font_probe_test.moc"
