// A help file that another program or user wrote is shown, or refused with a message, within
// bounded time and memory: its pictures come only from regular files in its own folder, and Qt's
// rich text never gets a file too big or nested too deep for it.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <sys/stat.h>
#include <unistd.h>

#include "gui_fixture.h"
#include "platform/help_browser.h"
#include "platform/help_file.h"
#include "platform/help_viewer.h"

namespace {

const QByteArray pageStart = "<html><body><h1><a name=\"ctx-index\"></a>Índice</h1>";
const QByteArray pageEnd = "</body></html>";

QByteArray repeated(const char* text, int times) {
  QByteArray out;
  for (int k = 0; k < times; ++k) out += text;
  return out;
}

void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray png(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

}  // namespace

class HostileHelpTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  // A file too big, nested too deep or that is no file is refused before Qt reads it, and the
  // window says why.
  void refusedFiles_data() {
    QTest::addColumn<QString>("kind");  // "file", "fifo", or "device" (a link to /dev/zero)
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("padding");  // blanks after the body
    QTest::addColumn<qint64>("length");   // the file cut or stretched to this length, 0 to leave it
    QTest::addColumn<QString>("why");     // empty: shown
    const QString deep = QStringLiteral("Tem tabelas demais ou elementos aninhados fundo demais para ser mostrado.");
    auto row = [](const char* name, const char* kind, const QByteArray& body, qint64 padding, qint64 length,
                  const QString& why) {
      QTest::newRow(name) << QString::fromLatin1(kind) << body << padding << length << why;
    };
    row("tables six deep", "file", repeated("<table><tr><td>", 6) + "x" + repeated("</td></tr></table>", 6), 0, 0, {});
    row("tables seven deep", "file", repeated("<table><tr><td>", 7) + "x" + repeated("</td></tr></table>", 7), 0, 0,
        deep);
    row("1,000 tables", "file", repeated("<table><tr><td>x</td></tr></table>", 1000), 0, 0, {});
    row("1,001 tables", "file", repeated("<table><tr><td>x</td></tr></table>", 1001), 0, 0, deep);
    row("elements 100 deep (html, body, 98 div)", "file", repeated("<div>", 98), 0, 0, {});
    row("elements 101 deep", "file", repeated("<div>", 99), 0, 0, deep);
    row("20,000 nested tables", "file", repeated("<table><tr><td>", 20000), 0, 0, deep);
    row("20,000 nested lists", "file", repeated("<ul><li>", 20000), 0, 0, deep);
    row("20,000 unclosed bold", "file", repeated("<b>", 20000), 0, 0, deep);
    // Paragraphs, items and cells whose end tags are left out, as browsers allow, do not nest.
    row("open paragraphs, items and cells", "file",
        repeated("<p>a", 20000) + repeated("<ul><li>a<li>b</ul>", 5000) +
            repeated("<table><tr><td>a<td>b</table>", 500),
        0, 0, {});
    row("at the size limit", "file", {}, HelpFile::maxFileSize - qint64(pageStart.size() + pageEnd.size()), 0, {});
    row("a byte over the size limit", "file", {}, HelpFile::maxFileSize - qint64(pageStart.size() + pageEnd.size()) + 1,
        0, QStringLiteral("É maior que 2 MB."));
    row("100 MB", "file", {}, 0, qint64(100) << 20, QStringLiteral("É maior que 2 MB."));
    row("a pipe", "fifo", {}, 0, 0, QStringLiteral("Não é um arquivo comum."));
    row("a device", "device", {}, 0, 0, QStringLiteral("Não é um arquivo comum."));
  }
  void refusedFiles() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, body);
    QFETCH(qint64, padding);
    QFETCH(qint64, length);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvik.hlp"));
    const QByteArray at = QFile::encodeName(path);
    if (kind == QLatin1String("fifo")) {
      QVERIFY(::mkfifo(at.constData(), 0600) == 0);
    } else if (kind == QLatin1String("device")) {
      QVERIFY(::symlink("/dev/zero", at.constData()) == 0);
    } else {
      write(path, pageStart + body + QByteArray(padding, ' ') + pageEnd);
      if (length > 0) QVERIFY(::truncate(at.constData(), length) == 0);
    }
    HelpViewer v;
    v.open(path, QStringLiteral("ctx-index"));
    const QString shown = v.browser()->toPlainText();
    if (why.isEmpty()) {
      QVERIFY(v.helpFile().loaded());
      QVERIFY2(shown.startsWith(QStringLiteral("Índice")), qPrintable(shown.left(80)));
    } else {
      QVERIFY(!v.helpFile().loaded());
      QCOMPARE(shown, QStringLiteral("Não foi possível ler o arquivo de ajuda ") + path + QLatin1Char('\n') + why);
    }
  }

  // A picture or style sheet is read only from a regular file under the help's folder, small
  // enough; the rest shows as missing, at once (a pipe would hang the window, /dev/zero fill the
  // memory).
  void resources_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("a picture beside the help") << "red.png" << true;
    QTest::newRow("in a folder of the help's") << "pictures/red.png" << true;
    QTest::newRow("the same by a file address") << "file:HELP/red.png" << true;
    QTest::newRow("/dev/zero") << "/dev/zero" << false;
    QTest::newRow("a link to /dev/zero") << "zero.png" << false;
    QTest::newRow("a pipe beside the help") << "pipe.png" << false;
    QTest::newRow("a picture outside the folder") << "../outside.png" << false;
    QTest::newRow("by an absolute path outside") << "OUTSIDE" << false;
    QTest::newRow("a pipe by an absolute path") << "PIPE" << false;
    QTest::newRow("a link out of the folder") << "out.png" << false;
    QTest::newRow("over the size limit") << "big.png" << false;
    QTest::newRow("a header claiming 100,000 x 100,000 pixels") << "huge.ppm" << false;
    QTest::newRow("from the network") << "http://example.com/red.png" << false;
  }
  void resources() {
    QFETCH(QString, source);
    QFETCH(bool, loaded);
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("help/pictures")));
    const QString help = root.filePath(QStringLiteral("help"));
    const QByteArray red = png(4, 3);
    write(help + QStringLiteral("/red.png"), red);
    write(help + QStringLiteral("/pictures/red.png"), red);
    write(root.filePath(QStringLiteral("outside.png")), red);
    write(help + QStringLiteral("/big.png"), red + QByteArray(HelpBrowser::maxResourceSize, '\0'));
    write(help + QStringLiteral("/huge.ppm"), "P6\n100000 100000\n255\n" + QByteArray(300, '\x7f'));
    QVERIFY(::symlink("/dev/zero", QFile::encodeName(help + QStringLiteral("/zero.png")).constData()) == 0);
    QVERIFY(::mkfifo(QFile::encodeName(help + QStringLiteral("/pipe.png")).constData(), 0600) == 0);
    QVERIFY(::mkfifo(QFile::encodeName(root.filePath(QStringLiteral("pipe"))).constData(), 0600) == 0);
    QVERIFY(::symlink("../outside.png", QFile::encodeName(help + QStringLiteral("/out.png")).constData()) == 0);
    source.replace(QStringLiteral("HELP"), help)
        .replace(QStringLiteral("OUTSIDE"), root.filePath(QStringLiteral("outside.png")))
        .replace(QStringLiteral("PIPE"), root.filePath(QStringLiteral("pipe")));
    const QString path = help + QStringLiteral("/tarvik.hlp");
    write(path, pageStart + "<img src=\"" + source.toUtf8() + "\"><link rel=\"stylesheet\" href=\"" + source.toUtf8() +
                    "\">" + pageEnd);
    HelpViewer v;
    v.resize(400, 300);
    v.open(path, QStringLiteral("ctx-index"));
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    // Laid out and painted: the picture has been asked for.
    v.browser()->viewport()->repaint();
    const QVariant image = v.browser()->document()->resource(QTextDocument::ImageResource, QUrl(source));
    const QImage shown =
        image.typeId() == QMetaType::QPixmap ? qvariant_cast<QPixmap>(image).toImage() : qvariant_cast<QImage>(image);
    QCOMPARE(shown, loaded ? QImage::fromData(red) : HelpBrowser::missingPicture());
  }
};

QTEST_MAIN(HostileHelpTest)
#include "hostile_help_test.moc"
