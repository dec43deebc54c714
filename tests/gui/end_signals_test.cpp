// A calculator ended by a signal (a logout without session management, a closed terminal,
// Ctrl+C) leaves its settings and autosave as the menu's end does.
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/stat.h>

#include "engine/headless_window.h"
#include "platform/single_instance.h"
#include "storage/ini_file.h"
#include "storage/state_file.h"

namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The answer of the copy listening at name to an activate request; empty while none listens.
QByteArray ask(const QString& name) {
  QLocalSocket s;
  s.connectToServer(name);
  if (!s.waitForConnected(1000)) return {};
  s.write("activate\n");
  while (!s.canReadLine())
    if (!s.waitForReadyRead(1000)) break;
  return s.readLine().trimmed();
}

}  // namespace

class EndSignalsTest : public QObject {
  Q_OBJECT
 private slots:
  void savesAsAnOrderlyEnd_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
  }
  void savesAsAnOrderlyEnd() {
    QFETCH(int, signalNumber);
    QTemporaryDir home;
    const QString config = home.filePath(QStringLiteral("config")), run = home.filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(config) && QDir().mkdir(run));
    QVERIFY(::chmod(QFile::encodeName(run).constData(), 0700) == 0);

    // The change since the start: a state file opened from the command line.
    HeadlessWindow machine;
    machine.run("12 n 1 i 1000 PV 0 FV PMT 42 STO 7");
    const QString opened = home.filePath(QStringLiteral("loan.fin"));
    QVERIFY(writeStateFile(machine.calculator(), QFile::encodeName(opened).toStdString()).ok);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    QProcess calculator;
    calculator.setProcessEnvironment(env);
    calculator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    calculator.start(QStringLiteral(TARVIK_PROGRAM), {opened});
    QVERIFY(calculator.waitForStarted());

    // Running once it answers another copy.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));
    const QString guard = singleInstanceName(home.path());
    QTRY_COMPARE_WITH_TIMEOUT(ask(guard), QByteArray("ok"), 30000);
    QVERIFY(!QFile::exists(config + QStringLiteral("/tarvik/TARVIK.FIN")));

    ::kill(static_cast<pid_t>(calculator.processId()), signalNumber);
    QVERIFY(calculator.waitForFinished(30000));
    QCOMPARE(calculator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(calculator.exitCode(), 0);

    QCOMPARE(readAll(config + QStringLiteral("/tarvik/TARVIK.FIN")), readAll(opened));
    IniFile ini(QFile::encodeName(config + QStringLiteral("/tarvik/TARVIK.INI")).toStdString());
    QVERIFY(ini.load());
    for (const char* key : {"X", "Y", "Width", "Height", "PATH"}) QVERIFY2(ini.find("Location", key), key);
    for (const char* key : {"AlwaysOnTop", "KeyClicks"}) QVERIFY2(ini.find("Options", key), key);
    for (const char* key : {"WARNING1", "Face Font Requested", "Face Font Actually Used", "Symbol Font"})
      QVERIFY2(ini.find("Fonts", key), key);
    // Where the window stood: the place a first start gives it.
    QCOMPARE(ini.getString("Location", "X", ""), std::string("16"));
    QCOMPARE(ini.getString("Location", "Y", ""), std::string("16"));
  }
};

QTEST_GUILESS_MAIN(EndSignalsTest)
#include "end_signals_test.moc"
