#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dialogs/gui/state_file_dialogs.h"
#include "engine/headless_window.h"
#include "gui_fixture.h"
#include "platform/app_paths.h"
#include "platform/qt_translations.h"
#include "storage/ini_file.h"
#include "storage/settings.h"
#include "storage/state_file.h"
#include "window/settings_and_state.h"

Q_DECLARE_METATYPE(Placement)

namespace {

void writeText(const QString& path, const QByteArray& text) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

QByteArray readText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Settings settingsOnDisk() {
  IniFile ini(settingsFilePath().toStdString());
  ini.load();
  return readSettings(ini);
}

// A state file with X = x and the modes word, written by the headless calculator.
QByteArray stateFileWith(const char* keys) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("S.FIN"));
  HeadlessWindow h;
  h.run(keys);
  if (!writeStateFile(h.calculator(), path.toStdString()).ok) return {};
  return readText(path);
}

// Presses that button of a message box once the box shows, after checking its text. The
// calculator's own boxes are captioned TARVIK; the file dialog's question is not.
void answerBox(QMessageBox::StandardButton button, const QString& textStart = {}, bool ours = true) {
  gui_test::expectDialog([button, textStart, ours](QDialog* d) {
    auto* box = qobject_cast<QMessageBox*>(d);
    QVERIFY(box);
    if (ours) QCOMPARE(box->windowTitle(), QStringLiteral("TARVIK"));
    if (!textStart.isEmpty()) QVERIFY2(box->text().startsWith(textStart), qPrintable(box->text()));
    box->button(button)->click();
  });
}

// Picks path in the file dialog once it shows, after checking its filters and folder.
void answerFileDialog(const QString& path, bool save, const std::function<void()>& afterwards = {}) {
  gui_test::expectDialog([path, save, afterwards](QDialog* d) {
    auto* dialog = qobject_cast<QFileDialog*>(d);
    QVERIFY(dialog);
    QCOMPARE(dialog->nameFilters(), stateFileFilters());
    QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("Tarvik Files(*.FIN)"));  // as shown
    QCOMPARE(dialog->directory().absolutePath(), QDir(stateFileFolder()).absolutePath());
    QCOMPARE(dialog->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(dialog->defaultSuffix(), save ? QStringLiteral("FIN") : QString());
    dialog->selectFile(path);
    QMetaObject::invokeMethod(dialog, "accept");  // as the dialog's own button does
    if (afterwards) afterwards();
  });
}

}  // namespace

class SettingsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  void cleanup() {
    QFile::remove(settingsFilePath());
    QDir(autosaveFilePath()).removeRecursively();
    QFile::remove(autosaveFilePath());
    const bool allShown = gui_test::expectedDialogs().empty();
    gui_test::expectedDialogs().clear();
    QVERIFY(allShown);
  }

  // What the file holds comes into the window (a width of 0 as it is), and what the window has
  // goes back: where it is, its options, the face asked for and the face it got.
  void placementOptionsAndFacesRoundTrip() {
    writeText(settingsFilePath(),
              "[Location]\nX=40\nY=50\nWidth=0\nHeight=350\n[Options]\nAlwaysOnTop=1\nKeyClicks=1\nUseAsWinCalc=1\n"
              "[Fonts]\nFace Font Requested=DejaVu Sans\nSymbol Font=Symbol\n");
    MainWindow w;
    QVERIFY(loadSettingsAndState(w) == (Placement{40, 50, 0, 350}));
    QVERIFY(w.options() == (Options{true, true, true}));
    QVERIFY(w.create());
    QCOMPARE(w.face()->resources().faceRequested, QStringLiteral("DejaVu Sans"));
    w.setMinimumSize(0, 0);
    w.resize(500, 400);
    w.move(60, 70);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.options().keyClicks = false;
    w.setStateModified(true);
    saveSettingsAndState(w);
    QVERIFY(!w.stateModified());

    const Settings back = settingsOnDisk();
    QVERIFY(back.windowPlacement == currentPlacement(w));
    QCOMPARE(back.windowPlacement.width, 500);
    QCOMPARE(back.windowPlacement.height, 400);
    QVERIFY(back.options == (Options{true, false, true}));
    QCOMPARE(back.faces.faceRequested, std::string("DejaVu Sans"));
    IniFile ini(settingsFilePath().toStdString());
    ini.load();
    const std::string used = ini.getString("Fonts", "Face Font Actually Used", "");
    QVERIFY(!used.empty());
    QCOMPARE(QString::fromStdString(used), w.face()->resources().faceInUse);
    QCOMPARE(ini.getString("Location", "PATH", ""), programDirectory().toStdString());
    const QByteArray text = readText(settingsFilePath());
    QVERIFY(text.indexOf("[Location]") < text.indexOf("[Options]"));
    QVERIFY(text.indexOf("[Options]") < text.indexOf("[Fonts]"));
  }

  // A minimised window leaves the stored placement; the Fonts section is written anew, warnings
  // first, without the keys the user moved or added.
  void minimisedKeepsPlacementAndFontsAreRebuilt() {
    writeText(settingsFilePath(),
              "[Fonts]\nSymbol Font=Symbol\nMy Note=keep me?\nFace Font Requested=Arial\nWARNING1=old\n"
              "[Location]\nX=1\nY=2\nWidth=300\nHeight=200\n");
    MainWindow w;
    loadSettingsAndState(w);
    QVERIFY(w.create());
    w.showMinimized();
    QTRY_VERIFY(w.isMinimized());
    saveSettingsAndState(w);
    QVERIFY(settingsOnDisk().windowPlacement == (Placement{1, 2, 300, 200}));
    const QByteArray text = readText(settingsFilePath());
    const QList<QByteArray> fonts = text.mid(text.indexOf("[Fonts]")).trimmed().split('\n');
    QStringList keys;
    for (const QByteArray& line : fonts.mid(1)) keys << QString::fromUtf8(line.left(line.indexOf('=')));
    QCOMPARE(keys, (QStringList{"WARNING1", "WARNING2", "WARNING3", "Face Font Requested", "Face Font Actually Used",
                                "Symbol Font"}));
    QVERIFY(!text.contains("My Note"));
  }

  void autosaveAtStart_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("r1");
    QTest::addColumn<int>("modes");
    QTest::newRow("missing: silent") << QByteArray() << QString() << 0.0 << 0.0 << 0;
    QTest::newRow("good, BEGIN and D.MY shown once the display exists")
        << stateFileWith("123.45 STO 1 ENTER BEG D.MY") << QString() << 123.45 << 123.45 << (ann::begin | ann::dmy);
    // Cut in the program lines: R1 was read before the damage and still stays as it was.
    QTest::newRow("damaged: reported, nothing changed")
        << stateFileWith("7 STO 1 ENTER").left(300) << QStringLiteral("foi danificado") << 0.0 << 0.0 << 0;
    QTest::newRow("foreign: reported, nothing changed")
        << QByteArray("Arquivo de Dados para: OTHER.EXE \n20\n") << QStringLiteral("não é TARVIK arquivo de dados")
        << 0.0 << 0.0 << 0;
  }

  void autosaveAtStart() {
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QFETCH(double, x);
    QFETCH(double, r1);
    QFETCH(int, modes);
    if (!file.isEmpty()) writeText(autosaveFilePath(), file);
    // What a save cut off by a kill left behind, an hour ago.
    const QString leftOver = QDir(gui_test::settingsFolder()).filePath(QStringLiteral(".tarvik-a1B2c3"));
    writeText(leftOver, "part of a save");
    const struct timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(leftOver).constData(), anHourAgo, 0) == 0);
    const QString aside = autosaveFilePath() + QStringLiteral(".damaged");
    // Said at the start, and that what could not be read is kept aside.
    if (!message.isEmpty())
      gui_test::expectDialog([start = autosaveFilePath() + QLatin1Char(' ') + message, aside](QDialog* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        QVERIFY(box);
        QVERIFY2(box->text().startsWith(start) &&
                     box->text().endsWith(QStringLiteral("\nEle foi guardado à parte como ") + aside),
                 qPrintable(box->text()));
        box->button(QMessageBox::Ok)->click();
      });
    MainWindow w;
    loadSettingsAndState(w);
    QVERIFY(gui_test::expectedDialogs().empty());
    QVERIFY(!QFile::exists(leftOver));
    QCOMPARE(double(w.calculator().state().stackX), x);
    QCOMPARE(double(w.calculator().state().reg[1]), r1);
    QVERIFY(w.create());
    QCOMPARE(w.face()->displayWindow()->message(DM_GETMODES, 0, 0) & (ann::begin | ann::dmy), modes);
    // The end writes a new autosave; what could not be read is still there beside it.
    saveSettingsAndState(w);
    QCOMPARE(readText(autosaveFilePath()).count('\n'), 157);
    QCOMPARE(readText(aside), message.isEmpty() ? QByteArray() : file);
    QFile::remove(aside);
  }

  // An autosave that cannot be written asks Retry or Cancel with the whole path; Retry writes it.
  void failedAutosaveOffersRetry() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    gui_test::typeText(*w, QStringLiteral("42"));
    QVERIFY(QDir().mkpath(autosaveFilePath()));  // a folder where the file should be
    const QString start = QStringLiteral("Não pode gravar: ") + autosaveFilePath();
    gui_test::expectDialog([start](QDialog* d) {
      auto* box = qobject_cast<QMessageBox*>(d);
      QVERIFY(box && box->text().startsWith(start));
      QCOMPARE(box->icon(), QMessageBox::Warning);
      QVERIFY(QDir(autosaveFilePath()).removeRecursively());
      box->button(QMessageBox::Retry)->click();
    });
    saveSettingsAndState(*w);
    QVERIFY(gui_test::expectedDialogs().empty());
    QCOMPARE(readText(autosaveFilePath()).count('\n'), 157);

    // Cancel gives up: the program goes on without the autosave.
    QFile::remove(autosaveFilePath());
    QVERIFY(QDir().mkpath(autosaveFilePath()));
    w->setStateModified(true);
    answerBox(QMessageBox::Cancel, start);
    saveSettingsAndState(*w);
    QVERIFY(gui_test::expectedDialogs().empty());
    QVERIFY(!w->stateModified());
    QVERIFY(QFileInfo(autosaveFilePath()).isDir());
  }

  // Save As through the dialog: ".FIN" added, an existing file replaced after the question; Open
  // reads it back; a damaged file is reported and changes nothing.
  void saveAsAndOpenThroughTheDialog() {
    QTemporaryDir dir;
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    gui_test::typeText(*w, QStringLiteral("123.45"));
    gui_test::type(*w, Qt::Key_Return);
    answerFileDialog(dir.filePath(QStringLiteral("loan")), true);
    w->saveStateFileAs();
    QVERIFY(gui_test::expectedDialogs().empty());
    const QString saved = dir.filePath(QStringLiteral("loan.FIN"));
    QCOMPARE(readText(saved).count('\n'), 157);

    gui_test::typeText(*w, QStringLiteral("9"));
    answerFileDialog(saved, true);
    answerBox(QMessageBox::Yes, {}, false);  // the dialog's question: replace the file?
    w->saveStateFileAs();
    QVERIFY(gui_test::expectedDialogs().empty());
    QVERIFY(readText(saved).contains("\n9\n"));

    auto other = gui_test::makeWindow();
    QVERIFY(other);
    answerFileDialog(saved, false);
    other->openStateFile();
    QVERIFY(gui_test::expectedDialogs().empty());
    QCOMPARE(double(other->calculator().state().stackX), 9.0);
    QCOMPARE(double(other->calculator().state().stackY), 123.45);

    const QString bad = dir.filePath(QStringLiteral("bad.FIN"));
    writeText(bad, readText(saved).left(200));
    answerFileDialog(bad, false);
    answerBox(QMessageBox::Ok, bad + QStringLiteral(" foi danificado"));
    other->openStateFile();
    QVERIFY(gui_test::expectedDialogs().empty());
    QCOMPARE(double(other->calculator().state().stackX), 9.0);
  }

  // The settings folder, TARVIK.INI and TARVIK.FIN made for the user alone, whatever the umask
  // lets others have; files that are there keep their mode.
  void ownFilesAreTheUsersAlone() {
    const auto restoreMask = qScopeGuard([mask = ::umask(022)] { ::umask(mask); });
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QVERIFY(QDir(folder).removeRecursively());
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    saveSettingsAndState(*w);
    const auto mode = [](const QString& path) {
      struct stat info {};
      return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    };
    QCOMPARE(mode(folder), 0700);
    QCOMPARE(mode(settingsFilePath()), 0600);
    QCOMPARE(mode(autosaveFilePath()), 0600);
    QVERIFY(::chmod(QFile::encodeName(settingsFilePath()).constData(), 0640) == 0);
    saveSettingsAndState(*w);
    QCOMPARE(mode(settingsFilePath()), 0640);
  }

  // A file the user asked to open that cannot be opened is said so, with the reason; the state
  // stays. (The autosave at the start stays silent for such a file.)
  void unopenableFileIsReported_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("pipe") << "pipe"
                          << "Acesso negado";
    QTest::newRow("folder") << "folder"
                            << "Acesso negado";
    QTest::newRow("missing") << "missing"
                             << "Arquivo não encontrado";
    QTest::newRow("unreadable") << "unreadable"
                                << "Acesso negado";
  }
  void unopenableFileIsReported() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("X.FIN"));
    if (kind == QLatin1String("pipe")) QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == QLatin1String("folder")) QVERIFY(QDir().mkpath(path));
    if (kind == QLatin1String("unreadable")) {
      if (::geteuid() == 0) QSKIP("the superuser reads every file");
      writeText(path, stateFileWith("7"));
      QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    gui_test::typeText(*w, QStringLiteral("5"));
    gui_test::type(*w, Qt::Key_Return);
    const bool throughTheMenu = kind == QLatin1String("pipe");
    if (throughTheMenu) answerFileDialog(path, false);
    const QString message = QStringLiteral("Não pode abrir: ") + path + QStringLiteral("\nRazão: ") + reason;
    gui_test::expectDialog([message](QDialog* d) {
      auto* box = qobject_cast<QMessageBox*>(d);
      QVERIFY(box);
      QCOMPARE(box->windowTitle(), QStringLiteral("TARVIK"));
      QCOMPARE(box->text(), message);
      box->button(QMessageBox::Ok)->click();
    });
    if (throughTheMenu)
      w->openStateFile();
    else
      openStateFilePath(w.get(), w->calculator(), path);
    QVERIFY(gui_test::expectedDialogs().empty());
    QCOMPARE(double(w->calculator().state().stackX), 5.0);
  }

  // A failed Save As names the file without its folder and the reason, and tries again after
  // each Retry until the file is written or the user cancels.
  void failedSaveAsOffersRetry() {
    QTemporaryDir dir;
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    const QString folder = dir.filePath(QStringLiteral("gone"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/LOAN.FIN");
    // The folder goes once the name is chosen; it is there again for the second Retry.
    answerFileDialog(target, true, [folder] { QDir(folder).removeRecursively(); });
    const QString message = QStringLiteral("Não pode gravar: LOAN.FIN\nRazão: Caminho não encontrado");
    answerBox(QMessageBox::Retry, message);
    gui_test::expectDialog([folder, message](QDialog* d) {
      auto* box = qobject_cast<QMessageBox*>(d);
      QVERIFY(box);
      QCOMPARE(box->text(), message);
      QVERIFY(QDir().mkpath(folder));
      box->button(QMessageBox::Retry)->click();
    });
    w->saveStateFileAs();
    QVERIFY(gui_test::expectedDialogs().empty());
    QCOMPARE(readText(target).count('\n'), 157);
  }

  // Qt's own dialogs speak the user's language when the system has Qt's translation for it, and
  // stay in English for the C locale. Last: the texts of the tests before are Qt's English.
  void qtDialogsSpeakTheUsersLanguage_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QStringList>("texts");  // Cancel, "Look in:", "File name:"
    QTest::newRow("C") << QLocale::c() << false << QStringList{"Cancel", "Look in:", "File name:"};
    QTest::newRow("pt_BR") << QLocale(QLocale::Portuguese, QLocale::Brazil) << true
                           << QStringList{"Cancelar", "Procurar em:", "Nome do arquivo:"};
  }
  void qtDialogsSpeakTheUsersLanguage() {
    QFETCH(QLocale, locale);
    QFETCH(bool, translated);
    QFETCH(QStringList, texts);
    QCOMPARE(installQtTranslations(locale), translated);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("TARVIK"), QString(),
                    QMessageBox::Retry | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), texts[0]);
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto label = [&dialog](const char* name) {
      auto* l = dialog.findChild<QLabel*>(QLatin1String(name));
      return l ? l->text().remove(QLatin1Char('&')) : QString();
    };
    QCOMPARE(label("lookInLabel"), texts[1]);
    QCOMPARE(label("fileNameLabel"), texts[2]);
  }
};

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
