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
    // The style strategy of the font whose outlines the probe takes.
    QTest::addColumn<int>("outlinesStrategy");
    const int merging = QFont::PreferQuality, alone = QFont::PreferQuality | QFont::NoFontMerging;
    QTest::newRow("face") << "Arial" << int(QFont::Normal) << merging << merging;
    QTest::newRow("bold face") << "Arial" << int(QFont::Bold) << merging << merging;
    QTest::newRow("symbol face") << "Symbol" << int(QFont::Normal) << alone << alone;
    QTest::newRow("symbol face, merging") << "Symbol" << int(QFont::Normal) << merging << merging;
    QTest::newRow("symbol face, outlines of the merging font") << "Symbol" << int(QFont::Normal) << alone << merging;
    QTest::newRow("face, outlines of the font alone") << "Arial" << int(QFont::Normal) << merging << alone;
    QTest::newRow("serif") << "Times New Roman" << int(QFont::Normal) << int(QFont::PreferDefault)
                           << int(QFont::PreferDefault);
  }
  void measuresAsTheFontAtEverySize() {
    QFETCH(QString, family);
    QFETCH(int, weight);
    QFETCH(int, strategy);
    QFETCH(int, outlinesStrategy);
    QFont font(family);
    font.setWeight(QFont::Weight(weight));
    font.setStyleStrategy(QFont::StyleStrategy(strategy));
    font.setPixelSize(23);
    QFont outlinesOf = font;
    outlinesOf.setStyleStrategy(QFont::StyleStrategy(outlinesStrategy));
    FontProbe probe(font, outlinesOf);
    // Captions, key texts, display texts with blanks at either end, symbol-set codes, and
    // characters no Latin face has (drawn by a fallback face).
    const QStringList texts{"AMORT", "PREFIX", "PRICE", "PMT", "SST", "x<>y", "-1.234567 89", " 0,00", "12 ",
                            "Error 5", "S+", "D", "\u00F7", "\u03A3+", "\u0394%", "\u221Ax", "AV", "To"};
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
