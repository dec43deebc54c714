// The desktop's type for state files, as the package installs it: a saved state file is
// application/x-tarvik-state by its name (*.fin, any case) and, without that name, by its first line.
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTest>

#include "engine/headless_window.h"
#include "storage/state_file.h"

namespace {

// A desktop whose only data folder holds the type's definition; set before the first look-up.
QTemporaryDir& dataHome() {
  static QTemporaryDir home;
  return home;
}

}  // namespace

class StateFileTypeTest : public QObject {
  Q_OBJECT
 private slots:
  void typeOfAFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("stateFile");  // written by the calculator, or plain text
    QTest::addColumn<QString>("type");
    QTest::newRow("saved as loan.fin") << "loan.fin" << true << "application/x-tarvik-state";
    QTest::newRow("saved as LOAN.FIN") << "LOAN.FIN" << true << "application/x-tarvik-state";
    QTest::newRow("saved without an extension") << "loan" << true << "application/x-tarvik-state";
    QTest::newRow("other text without an extension") << "notes" << false << "text/plain";
  }
  void typeOfAFile() {
    QFETCH(QString, name);
    QFETCH(bool, stateFile);
    QFETCH(QString, type);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (stateFile) {
      HeadlessWindow h;
      h.run("12 n 1 i 1000 PV");
      QVERIFY(writeStateFile(h.calculator(), path.toStdString()).ok);
    } else {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("Arquivo de notas\n20\n");
    }
    QCOMPARE(QMimeDatabase().mimeTypeForFile(path).name(), type);
  }
};

int main(int argc, char** argv) {
  const QString packages = dataHome().filePath(QStringLiteral("mime/packages"));
  QDir().mkpath(packages);
  QFile::copy(QStringLiteral(TARVIK_MIME_FILE), packages + QStringLiteral("/tarvik.xml"));
  qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome().path()));
  QCoreApplication app(argc, argv);
  StateFileTypeTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "state_file_type_test.moc"
