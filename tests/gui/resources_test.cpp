#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "gui_fixture.h"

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
    QCOMPARE(u16(20), quint16(1));   // PCM
    QCOMPARE(u16(22), quint16(1));   // mono
    QCOMPARE(u32(24), 11025u);
    QCOMPARE(u16(34), quint16(8));
    QCOMPARE(w.mid(36, 4), QByteArray("data"));
    QCOMPARE(u32(40), 253u);
    QCOMPARE(u32(4), quint32(w.size() - 8));
  }
};

QTEST_MAIN(ResourcesTest)
#include "resources_test.moc"
