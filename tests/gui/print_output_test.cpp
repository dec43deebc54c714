// A printout to a file is written as a save is: whole or not at all, never through another
// user's link, and a failed write asks Retry or Cancel with the old file kept.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dialogs/gui/print_output.h"
#include "gui_fixture.h"

namespace {

constexpr uid_t otherUser = 54321;

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Files of the folder whose names start with a dot: what a save leaves while it runs.
QStringList temporaries(const QString& folder) {
  return QDir(folder).entryList(QDir::Hidden | QDir::Files | QDir::System).filter(QRegularExpression("^\\."));
}

// A file size limit stands in for a full disk while the printout is written; the write stops short.
struct FullDisk {
  rlimit saved{};
  void (*previous)(int) = nullptr;
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &saved);
    previous = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  void end() {
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
  }
  ~FullDisk() { end(); }
};

}  // namespace

class PrintOutputTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  void writesAsASaveDoes_data() {
    QTest::addColumn<QString>(
        "target");  // "new", "old" (a file there), "link" (another user's, in /tmp's kind of folder)
    QTest::addColumn<QString>("trouble");  // "", "full disk", "full disk, then Retry"
    QTest::addColumn<QString>("told");     // the start of the box's text, empty for no box
    QTest::addColumn<bool>("written");
    QTest::newRow("a new file") << "new"
                                << ""
                                << "" << true;
    QTest::newRow("over an old file") << "old"
                                      << ""
                                      << "" << true;
    QTest::newRow("full disk: Cancel keeps the old file")
        << "old"
        << "full disk"
        << "Não pode gravar: schedule.pdf\nRazão: Disco Cheio" << false;
    QTest::newRow("full disk: Retry once there is room") << "old"
                                                         << "full disk, then Retry"
                                                         << "Não pode gravar: schedule.pdf\nRazão: Disco Cheio" << true;
    QTest::newRow("another user's link in a shared folder")
        << "link"
        << ""
        << "Não pode gravar: schedule.pdf\nRazão: Acesso negado" << false;
  }
  void writesAsASaveDoes() {
    QFETCH(QString, target);
    QFETCH(QString, trouble);
    QFETCH(QString, told);
    QFETCH(bool, written);
    if (target == "link" && ::geteuid() != 0) QSKIP("needs root to plant another user's link");
    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("shared")), victim = dir.filePath(QStringLiteral("victim"));
    QVERIFY(QDir().mkdir(shared) && ::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    const QString path = shared + QStringLiteral("/schedule.pdf");
    const QByteArray old = "%PDF-1.4 the old printout";
    write(victim, "the user's own file");
    if (target == "old") write(path, old);
    if (target == "link") {
      QVERIFY(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(path).constData()) == 0);
      QVERIFY(::lchown(QFile::encodeName(path).constData(), otherUser, otherUser) == 0);
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    PrintOutput::Result result;
    {
      PrintOutput output(printer);
      QCOMPARE(output.fileName(), path);
      QPainter painter;
      QVERIFY(painter.begin(&printer));
      painter.drawText(100, 100, QStringLiteral("Página 1 de 2"));
      QVERIFY(printer.newPage());
      painter.drawText(100, 100, QStringLiteral("Página 2 de 2"));
      QVERIFY(painter.end());
      // Nothing reaches the folder before the document is whole.
      QCOMPARE(readAll(path), target == "new"   ? QByteArray()
                              : target == "old" ? old
                                                : QByteArray("the user's own file"));
      QCOMPARE(temporaries(shared), QStringList());

      FullDisk full;
      if (trouble.isEmpty()) full.end();
      if (!told.isEmpty())
        gui_test::expectDialog([&](QDialog* d) {
          auto* box = qobject_cast<QMessageBox*>(d);
          QVERIFY(box);
          QCOMPARE(box->text(), told);
          QCOMPARE(readAll(path), target == "old" ? old : QByteArray("the user's own file"));
          QCOMPARE(temporaries(shared), QStringList());
          if (trouble.endsWith(QLatin1String("Retry"))) {
            full.end();
            box->button(QMessageBox::Retry)->click();
          } else {
            box->button(QMessageBox::Cancel)->click();
          }
        });
      result = output.write(nullptr);
      QVERIFY(gui_test::expectedDialogs().empty());
    }
    QCOMPARE(printer.outputFileName(), path);
    QCOMPARE(result, written ? PrintOutput::written : PrintOutput::notWritten);
    const QByteArray now = readAll(path);
    if (written) {
      QVERIFY2(now.startsWith("%PDF-") && now.trimmed().endsWith("%%EOF"), now.left(20).constData());
    } else {
      QCOMPARE(now, target == "old" ? old : QByteArray("the user's own file"));
    }
    QCOMPARE(readAll(victim), QByteArray("the user's own file"));
    QCOMPARE(temporaries(shared), QStringList());
  }

  // A printer that could not open its output prints nothing, and nothing is written.
  void nothingPrintedIsAPrintError() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none/schedule.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    PrintOutput output(printer);
    QCOMPARE(output.write(nullptr), PrintOutput::notPrinted);
    QVERIFY(!QFile::exists(path));
  }
};

QTEST_MAIN(PrintOutputTest)
#include "print_output_test.moc"
