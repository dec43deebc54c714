#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "dialogs/gui/splash_window.h"
#include "engine/headless_window.h"
#include "gui_fixture.h"
#include "platform/session_notices.h"
#include "platform/single_instance.h"
#include "storage/state_file.h"
#include "window/file_handoff.h"
#include "window/settings_and_state.h"
#include "window/start_up.h"

using gui_test::displayText;

namespace {

QString tarvikProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../tarvik"); }

// A home of its own for the programs these tests start: their own settings and their own
// single-instance socket (in a private runtime folder), so a calculator the developer has open
// does not answer them.
QTemporaryDir& testHome() {
  static QTemporaryDir home;
  return home;
}
QString testRuntimeFolder() { return testHome().path() + QStringLiteral("/run"); }

QProcess* start(const QString& program, const QStringList& args) {
  auto* p = new QProcess;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("HOME"), testHome().path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), testHome().path() + QStringLiteral("/.config"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), testRuntimeFolder());
  p->setProcessEnvironment(env);
  p->start(program, args);
  return p;
}

QProcess* startTarvik(const QStringList& args) { return start(tarvikProgram(), args); }

bool firstCopyListens() {
  QLocalSocket probe;
  probe.connectToServer(singleInstanceName(testHome().path()));
  return probe.waitForConnected(100);
}

}  // namespace

class StartUpTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    gui_test::setUpSuite();
    if (!QFile::exists(tarvikProgram())) QSKIP("the tarvik program is not built");
    QVERIFY(QDir().mkpath(testRuntimeFolder()));
    QVERIFY(QFile::setPermissions(testRuntimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(testRuntimeFolder()));
  }

  void commandLineOfMoreThan261CharactersEndsSilently() {
    std::unique_ptr<QProcess> p(startTarvik({QString(262, QLatin1Char('a'))}));
    QVERIFY(p->waitForFinished(5000));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
  }

  // A second copy finds the first, asks it to come to the front and exits with 0.
  void secondCopyExitsAndLeavesOne() {
    std::unique_ptr<QProcess> first(startTarvik({}));
    QVERIFY(first->waitForStarted(5000));
    // The first copy listens once it runs; a second copy before that would run too.
    QTRY_VERIFY_WITH_TIMEOUT(firstCopyListens(), 5000);
    std::unique_ptr<QProcess> second(startTarvik({}));
    QVERIFY(second->waitForFinished(5000));
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
    first->terminate();
    QVERIFY(first->waitForFinished(5000));
  }

  // A second copy started with a state file hands it over and exits with 0; the first runs on.
  void secondCopyWithAFileExits() {
    std::unique_ptr<QProcess> first(startTarvik({}));
    QVERIFY(first->waitForStarted(5000));
    // The first copy listens once it runs; a second copy before that would run too.
    QTRY_VERIFY_WITH_TIMEOUT(firstCopyListens(), 5000);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("LOAN.FIN"));
    {
      HeadlessWindow h;
      h.run("7 ENTER");
      QVERIFY(writeStateFile(h.calculator(), file.toStdString()).ok);
    }
    std::unique_ptr<QProcess> second(startTarvik({file}));
    QVERIFY(second->waitForFinished(5000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
    first->terminate();
    QVERIFY(first->waitForFinished(5000));
  }

  // Copies started at the same moment: one of them exits with 0 and one calculator remains.
  void copiesStartedTogetherLeaveOne() {
    for (int i = 0; i < 5; ++i) {
      std::unique_ptr<QProcess> a(startTarvik({})), b(startTarvik({}));
      QVERIFY(a->waitForStarted(5000) && b->waitForStarted(5000));
      QTRY_VERIFY_WITH_TIMEOUT(a->state() == QProcess::NotRunning || b->state() == QProcess::NotRunning, 5000);
      QProcess* ended = a->state() == QProcess::NotRunning ? a.get() : b.get();
      QProcess* running = ended == a.get() ? b.get() : a.get();
      QCOMPARE(ended->exitCode(), 0);
      QCOMPARE(running->state(), QProcess::Running);
      running->terminate();
      QVERIFY(running->waitForFinished(5000));
    }
  }

  // In one process: the second claim (from another thread, as this one must answer) fails and
  // the first is asked to come to the front, which restores a minimised window.
  void secondClaimActivatesTheFirst() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("tarvik.socket"));
    SingleInstance first(name);
    QVERIFY(first.claim());
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    QObject::connect(&first, &SingleInstance::activationRequested, w.get(), &MainWindow::activateFromOtherCopy);
    w->showMinimized();
    QTRY_VERIFY(w->isMinimized());
    QSignalSpy asked(&first, &SingleInstance::activationRequested);
    bool secondRuns = true;
    std::unique_ptr<QThread> second(QThread::create([&] { secondRuns = SingleInstance(name).claim(); }));
    second->start();
    QTRY_VERIFY(second->isFinished());
    QVERIFY(!secondRuns);
    QTRY_COMPARE(asked.count(), 1);
    QTRY_VERIFY(!w->isMinimized());
  }

  // What each command line asks for: Qt's own options (with their values) and "--" let a state
  // file through; several words are one path with blanks, as the command line was one text.
  void commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("stateFile");
    QTest::addColumn<QString>("unknown");
    QTest::newRow("nothing") << QStringList{} << int(CommandLine::Run) << ""
                             << "";
    QTest::newRow("a state file") << QStringList{"loan.fin"} << int(CommandLine::Run) << "loan.fin"
                                  << "";
    QTest::newRow("words of one path") << QStringList{"my", "loan.fin"} << int(CommandLine::Run) << "my loan.fin"
                                       << "";
    QTest::newRow("--help") << QStringList{"--help"} << int(CommandLine::Help) << ""
                            << "";
    QTest::newRow("-h with a file") << QStringList{"-h", "loan.fin"} << int(CommandLine::Help) << "loan.fin"
                                    << "";
    QTest::newRow("--version") << QStringList{"--version"} << int(CommandLine::Version) << ""
                               << "";
    QTest::newRow("-v") << QStringList{"-v"} << int(CommandLine::Version) << ""
                        << "";
    QTest::newRow("Qt's -style and -platform")
        << QStringList{"-style", "fusion", "-platform", "xcb", "loan.fin"} << int(CommandLine::Run) << "loan.fin"
        << "";
    QTest::newRow("a file after --") << QStringList{"--", "-odd.fin"} << int(CommandLine::Run) << "-odd.fin"
                                     << "";
    QTest::newRow("an unknown long option")
        << QStringList{"--colour", "loan.fin"} << int(CommandLine::UnknownOption) << ""
        << "colour";
    QTest::newRow("an unknown short option") << QStringList{"-x"} << int(CommandLine::UnknownOption) << ""
                                             << "x";
  }
  void commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, stateFile);
    QFETCH(QString, unknown);
    const CommandLine line = parseCommandLine(QStringList{QStringLiteral("tarvik")} + arguments);
    QCOMPARE(int(line.action), action);
    if (action != CommandLine::UnknownOption) QCOMPARE(line.stateFile, stateFile);
    QCOMPARE(line.unknownOption, unknown);
  }

  // --help and --version answer on standard output and an unknown option on standard error, with
  // no display to open a window on (a calculator started there would fail to start).
  void answersWithoutAWindow_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--help") << "--help" << 0 << "-v, --version"
                            << "";
    QTest::newRow("--version") << "--version" << 0 << "tarvik 2.2.0\n"
                               << "";
    QTest::newRow("unknown option") << "--frobnicate" << 2 << "" << QString::fromUtf8("Opção desconhecida: frobnicate");
  }
  void answersWithoutAWindow() {
    QFETCH(QString, option);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    p.start(tarvikProgram(), {option});
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitCode);
    const QString stdOut = QString::fromUtf8(p.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(p.readAllStandardError());
    if (out.isEmpty())
      QCOMPARE(stdOut, QString());
    else
      QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
    if (err.isEmpty())
      QCOMPARE(stdErr, QString());
    else
      QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
  }

  // A state file handed over by a second copy: the first comes to the front and opens it; while a
  // modal window is open it waits for that to close, as the menu would.
  void fileHandedOverIsOpened() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QString::fromUtf8("Empréstimo de casa.fin"));
    {
      HeadlessWindow h;
      h.run("42.5 ENTER");
      QVERIFY(writeStateFile(h.calculator(), file.toStdString()).ok);
    }
    const QString name = dir.filePath(QStringLiteral("tarvik.socket"));
    SingleInstance first(name);
    QVERIFY(first.claim());
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    auto* handoff = new FileHandoff(*w);
    QObject::connect(&first, &SingleInstance::openRequested, handoff, &FileHandoff::open, Qt::QueuedConnection);
    w->showMinimized();
    QTRY_VERIFY(w->isMinimized());

    QWidget modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    QTRY_VERIFY(QApplication::activeModalWidget() == &modal);
    bool secondRuns = true;
    std::unique_ptr<QThread> second(QThread::create([&] { secondRuns = SingleInstance(name).claim(file); }));
    second->start();
    QTRY_VERIFY(second->isFinished());
    QVERIFY(!secondRuns);
    QTRY_VERIFY(!w->isMinimized());
    QTest::qWait(50);
    QCOMPARE(double(w->calculator().state().stackX), 0.0);
    modal.close();
    QTRY_COMPARE(double(w->calculator().state().stackX), 42.5);
    QCOMPARE(displayText(*w), QStringLiteral("42.50"));
  }

  // The state file named on the command line: a good one sets the machine, a bad one is reported.
  void stateFileOnTheCommandLine() {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("GOOD.FIN"));
    {
      HeadlessWindow h;
      h.run("42.5 ENTER");
      QVERIFY(writeStateFile(h.calculator(), good.toStdString()).ok);
    }
    MainWindow w;
    QCOMPARE(readStateFileAtStart(w, good), QString());
    QCOMPARE(double(w.calculator().state().stackX), 42.5);

    const QString bad = dir.filePath(QStringLiteral("BAD.FIN"));
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a state file\r\n");
    f.close();
    MainWindow other;
    QVERIFY(!readStateFileAtStart(other, bad).isEmpty());
    QCOMPARE(readStateFileAtStart(other, dir.filePath(QStringLiteral("MISSING.FIN"))), QString());
  }

  // The session's end and the suspend are listened to from the calculator's first paint on; one
  // started minimised, which is not painted, listens at once.
  void startedCalculatorListensToTheSession() {
    for (bool minimised : {true, false}) {
      int code = -1;
      StartedProgram p = startProgram({}, code, minimised);
      QVERIFY(p.window);
      if (minimised) {
        QVERIFY(p.window->findChild<SessionNotices*>());
      } else {
        QVERIFY(!p.window->findChild<SessionNotices*>());
        QTRY_VERIFY(p.window->findChild<SessionNotices*>());
      }
      delete p.splash.data();
    }
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  StartUpTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "start_up_test.moc"
