#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "gui_fixture.h"
#include "resources/gui/xpm_image.h"

#include "resources/bitmaps/dlgbk.xpm"
#include "resources/bitmaps/grate.xpm"
#include "resources/bitmaps/title.xpm"
#include "resources/cursors/hand.xpm"
#include "resources/cursors/help.xpm"
#include "resources/icons/min-mono.xpm"
#include "resources/icons/min.xpm"
#include "resources/icons/tarvik-mono.xpm"
#include "resources/icons/tarvik.xpm"
#include "resources/icons/tarvikaaa-mono.xpm"
#include "resources/icons/tarvikaaa.xpm"

namespace {

// The average colour of each quarter of an image (red, green, blue weighted by alpha, and alpha).
QList<double> quarterColours(const QImage& image) {
  const QImage i = image.convertToFormat(QImage::Format_ARGB32);
  const int half = i.width() / 2;
  QList<double> sums(16, 0.0);
  for (int y = 0; y < i.height(); ++y)
    for (int x = 0; x < i.width(); ++x) {
      const QColor c = i.pixelColor(x, y);
      const int q = (y >= half ? 2 : 0) + (x >= half ? 1 : 0);
      const double a = c.alpha() / 255.0;
      sums[q * 4] += c.red() * a;
      sums[q * 4 + 1] += c.green() * a;
      sums[q * 4 + 2] += c.blue() * a;
      sums[q * 4 + 3] += c.alpha();
    }
  for (double& v : sums) v /= half * half;
  return sums;
}

}  // namespace

class ResourcesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    gui_test::setUpSuite();
    MainWindow w;  // makes the library's resources known
  }

  void picturesHaveTheirSizes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    for (const char* n : {"TARVIK", "tarvikaaa", "Min", "HAND", "HELP"}) QTest::newRow(n) << n << QSize(32, 32);
    QTest::newRow("dlgbk") << "dlgbk" << QSize(8, 8);
    QTest::newRow("GRATE") << "GRATE" << QSize(8, 8);
    QTest::newRow("title") << "title" << QSize(156, 74);
  }

  void picturesHaveTheirSizes() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QImage image(QStringLiteral(":/res/") + name);
    QVERIFY2(!image.isNull(), qPrintable(name));
    QCOMPARE(image.size(), size);
  }

  // The window, the about box ("TARVIK"), the minimised window ("Min") and the desktop's icons at
  // every size of the theme show one picture.
  void oneProgramPicture() {
    MainWindow w;
    QVERIFY(w.create());
    const QImage picture = QImage(QStringLiteral(":/res/TARVIK")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(w.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32), picture);
    QCOMPARE(QImage(QStringLiteral(":/res/Min")).convertToFormat(QImage::Format_ARGB32), picture);
    QCOMPARE(QImage(QStringLiteral(":/icons/hicolor/32x32/tarvik.png")).convertToFormat(QImage::Format_ARGB32),
             picture);
    for (int size : {16, 22, 24, 48, 64, 128, 256}) {
      const QImage icon(QStringLiteral(":/icons/hicolor/%1x%1/tarvik.png").arg(size));
      QCOMPARE(icon.size(), QSize(size, size));
      QCOMPARE(w.windowIcon().pixmap(size, size).size(), QSize(size, size));
      // Drawn by area at each size, it keeps the picture's colours: each quarter of it has the
      // same average colour as that quarter of the picture.
      const QList<double> want = quarterColours(picture), got = quarterColours(icon);
      for (int i = 0; i < want.size(); ++i)
        QVERIFY2(
            std::abs(want[i] - got[i]) < 1.5,
            qPrintable(QStringLiteral("%1 px, value %2: %3 against %4").arg(size).arg(i).arg(got[i]).arg(want[i])));
    }
  }

  // Every compiled-in picture reads as Qt's XPM reader reads it, and so do the forms left to
  // that reader (two characters a pixel, a named colour, a colour with other keys, a short row).
  void xpmPicturesReadAsQtReadsThem() {
    static const char* const twoCharacters[] = {"2 1 2 2", "aa c #102030", "bb c None", "aabb"};
    static const char* const namedColour[] = {"2 1 2 1", "a c red", "b c #FFFFFF", "ab"};
    static const char* const moreKeys[] = {"2 1 2 1", "a c #000000 m black", "b c #FFFFFF", "ab"};
    static const char* const unknownPixel[] = {"2 1 1 1", "a c #000000", "ax"};
    for (const char* const* xpm : {dlgbk, grate, title, handCursor, help, min_mono, minimisedIcon, tarvik_mono, tarvik,
                                   tarvikaaa_mono, tarvikaaa, twoCharacters, namedColour, moreKeys, unknownPixel}) {
      const QImage expected(xpm);
      const QImage got = xpmImage(xpm);
      QCOMPARE(got.format(), expected.format());
      QCOMPARE(got.colorTable(), expected.colorTable());
      QCOMPARE(got, expected);
    }
  }

  void dialogBackgroundTile() {
    const QImage tile(QStringLiteral(":/res/dlgbk"));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const QColor expected = (x % 2 == 0 && y % 2 == 0) ? QColor(Qt::white) : QColor(192, 192, 192);
        QCOMPARE(tile.pixelColor(x, y), expected);
      }
  }

  void keyClickWave() {
    QFile f(QStringLiteral(":/res/BUTTON"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray w = f.readAll();
    auto u16 = [&](int at) { return quint16(uchar(w[at]) | uchar(w[at + 1]) << 8); };
    auto u32 = [&](int at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    QCOMPARE(w.left(4), QByteArray("RIFF"));
    QCOMPARE(w.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(u16(20), quint16(1));  // PCM
    QCOMPARE(u16(22), quint16(1));  // mono
    QCOMPARE(u32(24), 11025u);
    QCOMPARE(u16(34), quint16(8));
    QCOMPARE(w.mid(36, 4), QByteArray("data"));
    QCOMPARE(u32(40), 253u);
    QCOMPARE(u32(4), quint32(w.size() - 8));
  }
};

QTEST_MAIN(ResourcesTest)
#include "resources_test.moc"
