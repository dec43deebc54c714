#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "gui_fixture.h"
#include "resources/menu.h"
#include "window/menus.h"

namespace {

// A calculator whose program folder is an empty folder of its own (no help file, no
// conversion calculator until a test puts them there).
struct Calc {
  // Members are built in this order and destroyed in reverse, so the temporary folder is removed
  // while the window still exists. The constructor body needs both.
  std::unique_ptr<MainWindow> w = gui_test::makeWindow();
  QTemporaryDir dir;
  Calc() {
    // The folder is handed over with its trailing slash, while dir.path() has none; the failure
    // message checked further down shows exactly one slash between folder and program.
    w->menus()->setProgramDirectory(dir.path() + QLatin1Char('/'));
    // true keeps the key click item 4002 in the Options menu; with false, action(4002) would be
    // null and the tests that use it would fail.
    w->menus()->adjustMenu(true);
  }
  Menus& menus() { return *w->menus(); }
  // Opens a popup (position in the menu bar, or -1 for the face's right-click menu) as the user would.
  QMenu* open(int position) {
    QMenu* m = position < 0 ? menus().contextMenu() : menus().popup(position);
    // popup() returns at once instead of waiting for a choice, so a caller can check the items, or
    // the program's state, directly after open().
    m->popup(w->mapToGlobal(QPoint(10, 10)));
    return m;
  }
  // A program that loops until something stops it.
  void runEndlessProgram() {
    MachineState& s = w->calculator().state();
    s.program[1] = 37;                          // 1
    s.program[2] = (43 << 16) | (33 << 8) | 1;  // g GTO 01
    gui_test::click(*w, key::runStop);
  }
  // Writes a file into the calculator's program folder. QVERIFY leaves only the function it stands
  // in, so when opening fails the test is marked as failed but the caller still carries on.
  void put(const QString& name, const QByteArray& content, QFile::Permissions permissions) {
    QFile f(dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    // The permissions decide whether the file can be started, so they are set explicitly and not
    // left to the umask.
    f.setPermissions(permissions);
  }
};

// An item's text as the table writes it: the name, then a tab and the shortcut if it has one.
QString withShortcut(const QAction* a) {
  const QString keys = a->shortcut().toString(QKeySequence::PortableText);
  return keys.isEmpty() ? a->text() : a->text() + QLatin1Char('\t') + keys;
}

// Reads the modal dialog a command shows and closes it before the suite's guard against
// unexpected dialogs sees it.
struct ModalReader : QObject {
  // What the last modal dialog showed. All three stay empty when none appeared, so a comparison
  // with an expected title or text then fails.
  QString className, title, text;
  // Application event filters run newest first, so a reader created inside a test sees a dialog
  // ahead of filters installed earlier. It has to exist before the command is triggered.
  ModalReader() { qApp->installEventFilter(this); }
  ~ModalReader() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* d = qobject_cast<QDialog*>(o);
    // Only the Show event of a modal dialog is taken; other events, and dialogs that are not
    // modal, pass through untouched.
    if (!d || e->type() != QEvent::Show || !d->isModal()) return false;
    className = QString::fromLatin1(d->metaObject()->className());
    title = d->windowTitle();
    // The text is read from message boxes alone; for another kind of dialog it stays empty and the
    // title has to identify it.
    if (auto* box = qobject_cast<QMessageBox*>(d)) text = box->text();
    // Queued, so that reject() runs from an event loop after the dialog has finished showing; a
    // direct call would close it in the middle of its own show.
    QMetaObject::invokeMethod(d, &QDialog::reject, Qt::QueuedConnection);
    // Returning true ends the event here: neither filters installed earlier nor the dialog itself
    // receive it.
    return true;
  }
};

// Without an execute bit the system refuses to start the file, which the test of the failed start
// depends on.
constexpr auto readable = QFile::ReadOwner | QFile::WriteOwner;
constexpr auto executable = readable | QFile::ExeOwner;

}  // namespace

class MenusTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }
  // Runs after every test and every data row, failed ones included. Closing the active popup makes
  // the one beneath it active, so the loop ends when none is left to catch the next test's input.
  void cleanup() {
    while (QWidget* p = QApplication::activePopupWidget()) p->close();
  }

  // The bar holds the table's popups and items, in order, each with its text and shortcut text.
  void menuBarFollowsTheTable() {
    Calc c;
    const QList<QAction*> bar = c.w->menuBar()->actions();
    QCOMPARE(bar.size(), int(std::size(kMainMenu)));
    for (int p = 0; p < bar.size(); ++p) {
      QCOMPARE(bar[p]->text(), QString::fromStdString(loadText(kMainMenu[p].title)));
      const QList<QAction*> items = bar[p]->menu()->actions();
      QCOMPARE(items.size(), int(kMainMenu[p].items.size()));
      for (int i = 0; i < items.size(); ++i) {
        const MenuItem& item = kMainMenu[p].items[i];
        QCOMPARE(items[i]->isSeparator(), item.id == 0);
        if (item.id == 0) continue;
        QCOMPARE(withShortcut(items[i]), QString::fromStdString(loadText(item.text)));
        QCOMPARE(items[i], c.menus().action(item.id));
      }
    }
  }

  void popupPreparation_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("viewer");  // 7003 stack, 7004 financial, 7002 statistics, 0 none
    QTest::addColumn<bool>("options");
    QTest::addColumn<bool>("filesPresent");
    QTest::addColumn<QList<int>>("enabled");
    QTest::addColumn<QList<int>>("gray");
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<QList<int>>("unchecked");
    QTest::newRow("edit: a number") << 1 << "1,234.56" << 0 << false << false << QList<int>{2002} << QList<int>{}
                                    << QList<int>{} << QList<int>{};
    QTest::newRow("edit: no number") << 1 << "12 %" << 0 << false << false << QList<int>{} << QList<int>{2002}
                                     << QList<int>{} << QList<int>{};
    QTest::newRow("edit: a picture") << 1 << "" << 0 << false << false << QList<int>{} << QList<int>{2002}
                                     << QList<int>{} << QList<int>{};
    QTest::newRow("show: stack open") << 2 << "" << 7003 << false << false << QList<int>{} << QList<int>{}
                                      << QList<int>{7003} << QList<int>{7004, 7002};
    QTest::newRow("show: statistics open") << 2 << "" << 7002 << false << false << QList<int>{} << QList<int>{}
                                           << QList<int>{7002} << QList<int>{7003, 7004};
    QTest::newRow("show: none open") << 2 << "" << 0 << false << false << QList<int>{} << QList<int>{} << QList<int>{}
                                     << QList<int>{7003, 7004, 7002};
    QTest::newRow("options on, measura there")
        << 3 << "" << 0 << true << true << QList<int>{4003} << QList<int>{} << QList<int>{4001, 4002} << QList<int>{};
    QTest::newRow("options off, no measura")
        << 3 << "" << 0 << false << false << QList<int>{} << QList<int>{4003} << QList<int>{} << QList<int>{4001, 4002};
    QTest::newRow("help file there") << 4 << "" << 0 << false << true << QList<int>{6001, 6002, 6003} << QList<int>{}
                                     << QList<int>{} << QList<int>{};
    QTest::newRow("no help file") << 4 << "" << 0 << false << false << QList<int>{} << QList<int>{6001, 6002, 6003}
                                  << QList<int>{} << QList<int>{};
  }

  void popupPreparation() {
    QFETCH(int, position);
    QFETCH(QString, clipboard);
    QFETCH(int, viewer);
    QFETCH(bool, options);
    QFETCH(bool, filesPresent);
    QFETCH(QList<int>, enabled);
    QFETCH(QList<int>, gray);
    QFETCH(QList<int>, checked);
    QFETCH(QList<int>, unchecked);
    Calc c;
    if (clipboard.isEmpty()) {
      auto* picture = new QMimeData;
      picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
      QGuiApplication::clipboard()->setMimeData(picture);
    } else {
      QGuiApplication::clipboard()->setText(clipboard);
    }
    QWidget stack, financial, statistics;
    if (viewer == 7003) *c.w->viewers().handle(command::showStack) = &stack;
    if (viewer == 7004) *c.w->viewers().handle(command::showFinancial) = &financial;
    if (viewer == 7002) *c.w->viewers().handle(command::showStatistics) = &statistics;
    c.w->options().alwaysOnTop = options;
    c.w->options().keyClicks = options;
    if (filesPresent) {
      c.put(QStringLiteral("measura"), "#!/bin/sh\n", executable);
      c.put(QStringLiteral("tarvik.hlp"), "<html><body><h1><a name=\"ctx-index\"></a>x</h1></body></html>", readable);
    }
    // Every state starts the other way round, so that the popup must set each one.
    for (int id : enabled) c.menus().action(id)->setEnabled(false);
    for (int id : gray) c.menus().action(id)->setEnabled(true);
    for (int id : checked) c.menus().action(id)->setChecked(false);
    for (int id : unchecked) c.menus().action(id)->setChecked(true);
    c.open(position);
    for (int id : enabled) QVERIFY2(c.menus().action(id)->isEnabled(), QByteArray::number(id));
    for (int id : gray) QVERIFY2(!c.menus().action(id)->isEnabled(), QByteArray::number(id));
    for (int id : checked) QVERIFY2(c.menus().action(id)->isChecked(), QByteArray::number(id));
    for (int id : unchecked) QVERIFY2(!c.menus().action(id)->isChecked(), QByteArray::number(id));
  }

  // The right-click menu offers Copy and Paste, Paste only when the clipboard holds a number.
  void contextMenuPasteFollowsTheClipboard() {
    Calc c;
    QMenu* m = c.menus().contextMenu();
    QCOMPARE(m->actions().size(), 2);
    QCOMPARE(withShortcut(m->actions()[0]), QString::fromStdString(menuItemText(2001)));
    for (const auto& [text, can] : {std::pair{"42", true}, std::pair{"abc", false}}) {
      QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
      QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 5),
                              c.w->face()->displayWindow()->mapToGlobal(QPoint(5, 5)));
      QApplication::sendEvent(c.w->face()->displayWindow(), &right);
      QTRY_VERIFY(m->isVisible());
      QCOMPARE(m->actions()[1]->isEnabled(), can);
      m->close();
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("42"));
    c.open(-1)->actions()[1]->trigger();
    QCOMPARE(gui_test::displayText(*c.w), QStringLiteral("42.00"));
  }

  // Rows 0 to 4 are the popups of the bar; -1 makes open() take the right-click menu.
  void openingAMenuStopsAProgram_data() {
    QTest::addColumn<int>("position");
    for (int p = 0; p < 5; ++p) QTest::addRow("popup %d", p) << p;
    QTest::newRow("right-click menu") << -1;
  }
  void openingAMenuStopsAProgram() {
    QFETCH(int, position);
    Calc c;
    c.runEndlessProgram();
    // Confirms that the program is really running, as the check after opening would also pass if
    // it had never started.
    QCOMPARE(c.w->calculator().state().runState, run::running);
    c.open(position);
    // Compared without waiting, so the stop has to happen while the menu opens, not in some later
    // event.
    QCOMPARE(c.w->calculator().state().runState, run::stopped);
  }

  // Ctrl+C prepares the Edit menu as the menu's own key: the program stops, X is copied.
  void copyKeyStopsAProgram() {
    Calc c;
    c.runEndlessProgram();
    // Control with a letter yields the letter's code cut to its low five bits as text: C is 0x43,
    // which leaves 3.
    gui_test::type(*c.w, Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
    QCOMPARE(c.w->calculator().state().runState, run::stopped);
  }

  // adjustMenu(false) removes the key click item and also switches its option off, as the user
  // could no longer do so; adjustMenu(true) leaves both alone. Each call gets a window of its own,
  // so neither result depends on the other.
  void adjustMenuWithoutAudio() {
    auto w = gui_test::makeWindow();
    w->options().keyClicks = true;
    w->menus()->adjustMenu(true);
    QVERIFY(w->menus()->action(4002));
    QVERIFY(w->options().keyClicks);
    auto other = gui_test::makeWindow();
    other->options().keyClicks = true;
    other->menus()->adjustMenu(false);
    QVERIFY(!other->menus()->action(4002));
    // actions() counts separators too, so exactly two entries of any kind remain.
    QCOMPARE(other->menus()->popup(3)->actions().size(), 2);
    QVERIFY(!other->options().keyClicks);
  }

  // Alt with a menu's letter opens that menu; Alt never presses the key whose letter it is.
  void altLetterOpensItsMenu_data() {
    // A position of -1 equals none of the popup numbers 0 to 4, so those rows demand that all five
    // stay closed.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("position");
    QTest::newRow("A") << int(Qt::Key_A) << 0;
    QTest::newRow("E, not EEX") << int(Qt::Key_E) << 1;
    QTest::newRow("M, not PMT") << int(Qt::Key_M) << 2;
    QTest::newRow("O") << int(Qt::Key_O) << 3;
    QTest::newRow("H, not CHS") << int(Qt::Key_H) << 4;
    QTest::newRow("N: no menu, not n") << int(Qt::Key_N) << -1;
    QTest::newRow("S: no menu, not STO") << int(Qt::Key_S) << -1;
  }
  void altLetterOpensItsMenu() {
    QFETCH(int, key);
    QFETCH(int, position);
    Calc c;
    // Starts a number, so that a key pressed by mistake has an entry to disturb.
    gui_test::typeText(*c.w, QStringLiteral("5"));
    // A copy, not a reference: it has to keep the values from before the key press.
    const MachineState before = c.w->calculator().state();
    QTest::keyClick(c.w.get(), Qt::Key(key), Qt::AltModifier);
    for (int p = 0; p < 5; ++p) QCOMPARE(c.menus().popup(p)->isVisible(), p == position);
    // A key's own shortcut would click it a moment later; it would be drawn down at once.
    for (KeyButton* k : c.w->face()->findChildren<KeyButton*>()) QVERIFY2(!k->isDown(), qPrintable(k->objectName()));
    const MachineState& after = c.w->calculator().state();
    QCOMPARE(gui_test::displayText(*c.w), QStringLiteral("5."));
    // The display alone is not enough: a pressed key could change the entry state, finN or a
    // pending prefix and still leave "5." showing.
    QCOMPARE(after.entryState, before.entryState);
    QCOMPARE(double(after.finN), double(before.finN));
    QCOMPARE(after.prefix, before.prefix);
  }

  // The option takes effect at once on the same native window (the conversion calculator keeps its id).
  void alwaysOnTopKeepsTheWindow() {
    Calc c;
    // winId() makes sure a native window exists. Changing flags through setWindowFlags() hides a
    // widget and may give it a new native window, so both the id and the visibility are checked
    // after each switch.
    const WId id = c.w->winId();
    for (bool on : {true, false}) {
      c.menus().action(4001)->trigger();
      QCOMPARE(c.w->options().alwaysOnTop, on);
      QCOMPARE(bool(c.w->windowFlags() & Qt::WindowStaysOnTopHint), on);
      // The widget and its QWindow each hold their own flags; checking both catches a change made
      // to just one of them.
      QCOMPARE(bool(c.w->windowHandle()->flags() & Qt::WindowStaysOnTopHint), on);
      QCOMPARE(c.w->winId(), id);
      QVERIFY(c.w->isVisible());
    }
  }

  void keyClicksItemSwitchesTheOption() {
    Calc c;
    // The option is off in a fresh window, so the first trigger turns it on and the second turns
    // it off again.
    c.menus().action(4002)->trigger();
    QVERIFY(c.w->options().keyClicks);
    c.menus().action(4002)->trigger();
    QVERIFY(!c.w->options().keyClicks);
  }

  // The items of the modal windows open them.
  void itemOpensItsWindow_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("window");
    QTest::newRow("storage registers") << 2003 << "Altera Registradores...";
    QTest::newRow("cash flows") << 2004 << "Altera Fluxos de Caixa";
    QTest::newRow("amortisation schedule") << 7001 << "Esquema de Amortização";
    QTest::newRow("about") << 6004 << "About...";
  }
  void itemOpensItsWindow() {
    QFETCH(int, id);
    QFETCH(QString, window);
    Calc c;
    MachineState& s = c.w->calculator().state();
    // A consistent loan for the schedule: 12 periods at 1 %, held as the fraction 0.01, on 1000
    // give a payment of 1000 x 0.01 / (1 - 1.01^-12), about 88.85, negative because it is paid
    // out.
    s.finN = 12;
    s.finI = 0.01L;
    s.finPV = 1000;
    s.finPMT = -88.85L;
    ModalReader reader;
    c.menus().action(id)->trigger();
    QCOMPARE(reader.title, window);
  }

  // A viewer's item opens it and, while it is open, carries the check mark and closes it.
  void showItemTogglesItsViewer() {
    Calc c;
    c.menus().action(7004)->trigger();
    QVERIFY((*c.w->viewers().handle(command::showFinancial)));
    QVERIFY((*c.w->viewers().handle(command::showFinancial))->isVisible());
    c.open(2);
    QVERIFY(c.menus().action(7004)->isChecked());
    c.menus().popup(2)->close();
    c.menus().action(7004)->trigger();
    QTRY_VERIFY((*c.w->viewers().handle(command::showFinancial)).isNull());
    c.open(2);
    QVERIFY(!c.menus().action(7004)->isChecked());
  }

  // The conversion calculator gets the main window's id as its one argument.
  void conversionCalculatorGetsTheWindowId() {
    Calc c;
    const QString out = c.dir.filePath(QStringLiteral("argument"));
    // The script writes the number of its arguments, a colon and the first argument, so one line
    // proves both that there is just one and what it is.
    c.put(QStringLiteral("measura"), "#!/bin/sh\necho \"$#:$1\" > \"" + out.toUtf8() + "\"\n", executable);
    c.menus().action(4003)->trigger();
    QFile f(out);
    // The script runs on its own, and the shell creates the file before echo fills it; waiting for
    // existence alone could read an empty file.
    QTRY_VERIFY(f.exists() && f.size() > 0);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // trimmed() drops the newline echo adds. The id is expected in decimal.
    QCOMPARE(f.readAll().trimmed(), "1:" + QByteArray::number(quint64(c.w->winId())));
  }

  // A file that cannot be started: the message names the folder and the program.
  void conversionCalculatorThatCannotStart() {
    Calc c;
    c.put(QStringLiteral("measura"), "not a program", readable);
    ModalReader reader;
    c.menus().action(4003)->trigger();
    QCOMPARE(reader.className, QStringLiteral("QMessageBox"));
    QCOMPARE(reader.text, QStringLiteral("Unable to run ") + c.dir.path() + QStringLiteral("/measura"));
  }

  // The menu bar's extension button, its picture asked of the style only when drawn, shows the
  // style's own picture in every size, look and pixel ratio. Last: it changes the application's style.
  void extensionButtonKeepsTheStylesPicture() {
    // A separate instance of the current style, made before useMenuBarStyle() changes the
    // application's, so that the expected picture comes from the unchanged style.
    const std::unique_ptr<QStyle> own(QStyleFactory::create(qApp->style()->name()));
    QVERIFY(own);
    const QIcon expected = own->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    // Has to come before the window is built, so that its menu bar creates the extension button
    // under the new style.
    useMenuBarStyle();
    Calc c;
    QToolButton* extension = c.w->menuBar()->findChild<QToolButton*>();
    QVERIFY(extension);
    const QIcon shown = extension->icon();
    for (const QSize size : {QSize(8, 5), QSize(16, 10), QSize(16, 16), QSize(32, 20), QSize(40, 40)})
      for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        for (const qreal ratio : {1.0, 2.0}) {
          // Five sizes, four modes and two ratios make 40 comparisons. They are made on images
          // because QPixmap has no comparison of its own.
          const QImage got = shown.pixmap(size, ratio, mode).toImage();
          // Two null images compare equal, so without this check a missing picture on both sides
          // would pass.
          QVERIFY(!got.isNull());
          QCOMPARE(got, expected.pixmap(size, ratio, mode).toImage());
        }
    QCOMPARE(shown.actualSize(QSize(24, 24)), expected.actualSize(QSize(24, 24)));
  }
};

// Supplies main() with a QApplication. As the class is declared in a .cpp file, the moc output has
// to be included after it.
QTEST_MAIN(MenusTest)
#include "menus_test.moc"
