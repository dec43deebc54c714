#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "gui_fixture.h"
#include "platform/app_paths.h"
#include "platform/help_file.h"
#include "platform/help_viewer.h"
#include "resources/commands.h"
#include "resources/strings.h"
#include "window/caption_label.h"
#include "window/menus.h"
#include "window/viewer_windows.h"

namespace {

// A calculator whose program folder holds the program's help file (or nothing).
struct Calc {
  std::unique_ptr<MainWindow> w = gui_test::makeWindow();
  QTemporaryDir dir;
  explicit Calc(bool withHelpFile = true) {
    if (withHelpFile) QFile::copy(QStringLiteral(TARVIK_HELP_FILE), dir.filePath(QStringLiteral("tarvik.hlp")));
    w->menus()->setProgramDirectory(dir.path() + QLatin1Char('/'));
  }
  HelpViewer* viewer() { return w->menus()->helpViewer(); }
  // The first anchor of the topic shown, or "" when no help window is open.
  QString shownAnchor() {
    HelpViewer* v = viewer();
    if (!v || !v->isVisible() || v->currentTopic() < 0) return {};
    return v->helpFile().topics()[v->currentTopic()].anchors.value(0);
  }
  void enterHelpMode(const QString& how) {
    if (how == QLatin1String("menu"))
      w->menus()->action(6002)->trigger();
    else
      gui_test::type(*w, Qt::Key_F1, Qt::ShiftModifier);
  }
};

}  // namespace

class HelpTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  // The help opened from a modal editor takes input while the editor blocks the calculator.
  void helpTakesInputBesideAModalEditor() {
    Calc c;
    QWidget editor(c.w.get(), Qt::Window);
    editor.setWindowModality(Qt::WindowModal);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    c.w->showHelp(2004, 0);
    HelpViewer* v = c.viewer();
    QVERIFY(v && QTest::qWaitForWindowExposed(v));
    QCOMPARE(c.shownAnchor(), QStringLiteral("ctx-2004"));
    QPushButton* index = nullptr;
    for (QPushButton* b : v->findChildren<QPushButton*>())
      if (b->text() == QString::fromStdString(loadText(6017))) index = b;
    QVERIFY(index);
    // Through the window, as the desktop delivers a click: a blocked window drops it.
    QTest::mouseClick(v->windowHandle(), Qt::LeftButton, {}, index->mapTo(v, index->rect().center()));
    QCOMPARE(c.shownAnchor(), QStringLiteral("ctx-index"));
  }

  // In help mode the next key, command or click opens its topic and does nothing else: no key
  // action, no click (a click that cannot play would switch the option off), the mode and its
  // cursor gone.
  void helpModeShowsTheNextItem_data() {
    QTest::addColumn<QString>("enter");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("anchor");
    for (const char* enter : {"menu", "Shift+F1"}) {
      QTest::addRow("%s, PV clicked", enter) << enter << "click 13"
                                             << "ctx-13";
      QTest::addRow("%s, PV typed", enter) << enter << "type P"
                                           << "ctx-13";
    }
    QTest::newRow("ENTER typed") << "menu"
                                 << "type Enter"
                                 << "ctx-36";
    QTest::newRow("display clicked") << "menu"
                                     << "display"
                                     << "ctx-5003";
    QTest::newRow("AMORT caption clicked") << "menu"
                                           << "label 4211"
                                           << "ctx-4211";
    QTest::newRow("BOND title clicked") << "menu"
                                        << "label 5000"
                                        << "ctx-5000";
    QTest::newRow("Copy chosen") << "menu"
                                 << "command 2001"
                                 << "ctx-2001";
    QTest::newRow("Sair chosen") << "menu"
                                 << "command 1003"
                                 << "ctx-1003";
    QTest::newRow("Index chosen") << "Shift+F1"
                                  << "command 6001"
                                  << "ctx-index";
    QTest::newRow("Help on help chosen") << "menu"
                                         << "command 6003"
                                         << "ctx-helponhelp";
  }
  void helpModeShowsTheNextItem() {
    QFETCH(QString, enter);
    QFETCH(QString, item);
    QFETCH(QString, anchor);
    Calc c;
    MainWindow& w = *c.w;
    gui_test::typeText(w, QStringLiteral("7"));
    w.options().keyClicks = true;
    QGuiApplication::clipboard()->setText(QStringLiteral("nothing"));
    const MachineState before = w.calculator().state();
    c.enterHelpMode(enter);
    QVERIFY(w.helpMode());
    QVERIFY(QApplication::overrideCursor());

    const QStringList what = item.split(QLatin1Char(' '));
    const int n = what.value(1).toInt();
    if (what[0] == QLatin1String("click"))
      gui_test::click(w, n);
    else if (what[0] == QLatin1String("type"))
      gui_test::type(w, what[1] == QLatin1String("P") ? Qt::Key_P : Qt::Key_Return, Qt::NoModifier,
                     what[1] == QLatin1String("P") ? QStringLiteral("p") : QStringLiteral("\r"));
    else if (what[0] == QLatin1String("display"))
      QTest::mouseClick(w.face()->displayWindow(), Qt::LeftButton);
    else if (what[0] == QLatin1String("label"))
      QTest::mouseClick(w.face()->label(n), Qt::LeftButton);
    else
      w.menus()->action(n)->trigger();

    QCOMPARE(c.shownAnchor(), anchor);
    QVERIFY(!w.helpMode());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(w.isVisible());
    QVERIFY(w.options().keyClicks);
    const MachineState& after = w.calculator().state();
    QCOMPARE(gui_test::displayText(w), QStringLiteral("7."));
    QCOMPARE(after.entryState, before.entryState);
    QCOMPARE(double(after.stackY), double(before.stackY));
    QCOMPARE(double(after.finPV), double(before.finPV));
  }

  void escapeLeavesHelpMode() {
    Calc c;
    c.enterHelpMode(QStringLiteral("Shift+F1"));
    gui_test::type(*c.w, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    QVERIFY(!c.w->helpMode());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!c.viewer());
    gui_test::typeText(*c.w, QStringLiteral("3"));
    QCOMPARE(gui_test::displayText(*c.w), QStringLiteral("3."));
  }

  // The help window opens wholly within the available area: beside the calculator where it fits,
  // else as near as it fits.
  void helpPlacementStaysOnTheScreen_data() {
    QTest::addColumn<QRect>("calculator");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");
    const QSize help(570, 505);
    const QRect screen(0, 0, 1280, 1024);
    QTest::newRow("right") << QRect(16, 16, 400, 300) << help << screen << QRect(416, 16, 570, 505);
    QTest::newRow("left") << QRect(700, 100, 400, 300) << help << screen << QRect(130, 100, 570, 505);
    QTest::newRow("neither side") << QRect(16, 16, 810, 650) << help << screen << QRect(710, 16, 570, 505);
    QTest::newRow("low") << QRect(100, 800, 300, 200) << help << screen << QRect(400, 519, 570, 505);
    QTest::newRow("above the area") << QRect(100, -50, 300, 200) << help << screen << QRect(400, 0, 570, 505);
    QTest::newRow("too large") << QRect(16, 16, 400, 300) << QSize(2000, 1500) << screen << screen;
    QTest::newRow("second screen, panel")
        << QRect(1300, 1000, 400, 300) << help << QRect(1280, 24, 1920, 1056) << QRect(1700, 575, 570, 505);
  }
  void helpPlacementStaysOnTheScreen() {
    QFETCH(QRect, calculator);
    QFETCH(QSize, size);
    QFETCH(QRect, area);
    QFETCH(QRect, expected);
    QCOMPARE(helpPlacement(calculator, size, area), expected);
  }

  // F1 with the calculator where it first starts: the help window opens on the screen beside it;
  // once the user has moved it, it opens there again.
  void helpWindowPlacedOnceBesideTheCalculator() {
    Calc c;
    c.w->move(16, 16);
    gui_test::type(*c.w, Qt::Key_F1);
    HelpViewer* v = c.viewer();
    QVERIFY(v && v->isVisible());
    const QRect area = c.w->screen()->availableGeometry();
    QVERIFY(area.contains(v->frameGeometry()));
    QCOMPARE(v->frameGeometry(), helpPlacement(c.w->frameGeometry(), v->frameGeometry().size(), area));
    v->close();
    v->move(40, 60);
    gui_test::type(*c.w, Qt::Key_F1);
    QCOMPARE(v->pos(), QPoint(40, 60));
  }

  // The help and the viewers beside the calculator keep clear of each other, whichever opens first.
  void helpAndViewersNeverCoverEachOther_data() {
    QTest::addColumn<bool>("helpFirst");
    QTest::newRow("help, then stack") << true;
    QTest::newRow("stack, then help") << false;
  }
  void helpAndViewersNeverCoverEachOther() {
    QFETCH(bool, helpFirst);
    Calc c;
    const QRect area = c.w->screen()->availableGeometry();
    // Small, in a corner: the help has room on the right.
    c.w->resize(220, 180);
    c.w->move(area.topLeft());
    QTRY_COMPARE(c.w->size(), QSize(220, 180));
    auto openStack = [&c] {
      c.w->viewers().toggle(command::showStack);
      return c.w->viewers().handle(command::showStack)->data();
    };
    QWidget* stack = helpFirst ? nullptr : openStack();
    gui_test::type(*c.w, Qt::Key_F1);
    if (helpFirst) stack = openStack();
    HelpViewer* help = c.viewer();
    QVERIFY(help && stack && QTest::qWaitForWindowExposed(stack) && QTest::qWaitForWindowExposed(help));
    for (const QWidget* window : {static_cast<QWidget*>(help), stack}) {
      QVERIFY(area.contains(window->frameGeometry()));
      QVERIFY(!window->frameGeometry().intersects(c.w->frameGeometry()));
    }
    QVERIFY(!help->frameGeometry().intersects(stack->frameGeometry()));
  }

  // With "Sempre no Topo" the help stays above other windows as the calculator does, so that it
  // comes in front of the calculator and its viewers; it follows the option.
  void helpStaysOnTopWithTheCalculator() {
    Calc c;
    c.w->menus()->action(command::alwaysOnTop)->trigger();
    QVERIFY(c.w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    gui_test::type(*c.w, Qt::Key_F1);
    QVERIFY(c.viewer() && c.viewer()->isVisible());
    QVERIFY(c.viewer()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    c.w->menus()->action(command::alwaysOnTop)->trigger();
    QVERIFY(!c.viewer()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(c.viewer()->isVisible());
  }

  // F1 opens the index; without a help file F1 and Shift+F1 do nothing at all.
  void f1Key() {
    Calc with;
    gui_test::type(*with.w, Qt::Key_F1);
    QCOMPARE(with.shownAnchor(), QStringLiteral("ctx-index"));
    Calc without(false);
    gui_test::type(*without.w, Qt::Key_F1);
    gui_test::type(*without.w, Qt::Key_F1, Qt::ShiftModifier);
    QVERIFY(!without.viewer());
    QVERIFY(!without.w->helpMode());
  }

  // F1 on a highlighted menu item closes the menu and opens that item's topic.
  void f1OnAMenuItem() {
    Calc c;
    QMenu* edit = c.w->menus()->popup(1);
    edit->popup(c.w->mapToGlobal(QPoint(10, 10)));
    edit->setActiveAction(c.w->menus()->action(2001));
    QTest::keyClick(edit, Qt::Key_F1);
    QVERIFY(!edit->isVisible());
    QTRY_COMPARE(c.shownAnchor(), QStringLiteral("ctx-2001"));
    QVERIFY(!c.w->helpMode());
  }

  // One window serves every request; Back, Forward and Index walk the topics seen.
  // For a screen reader the help is a window whose text is read, with links the keyboard reaches
  // (Tab to a link, Enter follows it); Esc closes it.
  void helpWindowIsReadAndClosedWithEsc() {
    Calc c;
    c.w->showHelp(0, 6001);  // the index, all links
    HelpViewer* v = c.viewer();
    QVERIFY(v && v->isVisible());
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(v);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), v->windowTitle());
    QAccessibleInterface* content = QAccessible::queryAccessibleInterface(v->browser());
    QVERIFY(content && content->textInterface());
    QVERIFY(!content->text(QAccessible::Name).isEmpty());
    const QString read = content->textInterface()->text(0, content->textInterface()->characterCount());
    QVERIFY(read.size() > 200);
    QCOMPARE(read.left(40), v->browser()->toPlainText().left(40));
    v->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(v));
    v->browser()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(v->browser()->viewport(), Qt::Key_Tab);
    QTRY_VERIFY(v->browser()->textCursor().hasSelection());
    const QString href = v->browser()->textCursor().charFormat().anchorHref();
    QVERIFY2(href.startsWith(QLatin1String("#ctx-")), qPrintable(href));
    QTest::keyClick(v->browser()->viewport(), Qt::Key_Return);
    QTRY_COMPARE(QLatin1Char('#') + c.shownAnchor(), href);
    QTest::keyClick(v->browser(), Qt::Key_Escape);
    QTRY_VERIFY(!v->isVisible());
  }

  void oneWindowWithHistory() {
    Calc c;
    c.w->showHelp(13, 0);
    HelpViewer* v = c.viewer();
    c.w->showHelp(0, 6001);
    c.w->showHelp(4211, 0);
    QCOMPARE(c.viewer(), v);
    QCOMPARE(c.shownAnchor(), QStringLiteral("ctx-4211"));
    v->back();
    QCOMPARE(c.shownAnchor(), QStringLiteral("ctx-index"));
    v->back();
    QCOMPARE(c.shownAnchor(), QStringLiteral("ctx-13"));
    auto* backButton = v->findChildren<QPushButton*>().value(0);
    QVERIFY(!backButton->isEnabled());
    v->forward();
    QCOMPARE(c.shownAnchor(), QStringLiteral("ctx-index"));
    // A link in the topic leads to its target.
    c.w->showHelp(13, 0);
    emit v->browser()->anchorClicked(QUrl(QStringLiteral("#ctx-4213")));
    QCOMPARE(c.shownAnchor(), QStringLiteral("ctx-4213"));
    v->showIndex();
    QCOMPARE(c.shownAnchor(), QStringLiteral("ctx-index"));
    // A context without a topic shows the index.
    c.w->showHelp(9999, 0);
    QCOMPARE(c.shownAnchor(), QStringLiteral("ctx-index"));
  }

  // The search lists the topics that hold every word, whatever the case and the accents.
  void searchFindsWords_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("notFound");
    QTest::addColumn<QString>("heading");
    QTest::newRow("one word") << "valor presente"
                              << "ctx-13"
                              << "ctx-17"
                              << "Tópicos com \"valor presente\":";
    QTest::newRow("accents ignored") << "AMORTIZACAO"
                                     << "ctx-7001"
                                     << "ctx-17"
                                     << "Tópicos com \"AMORTIZACAO\":";
    // The words a Brazilian user searches for find the topics of the functions they name.
    const std::pair<const char*, const char*> brazilian[] = {
        {"vpl", "ctx-4213"},  {"TIR", "ctx-4215"},           {"prestação", "ctx-14"}, {"Price", "price-sac"},
        {"SAC", "price-sac"}, {"saldo devedor", "ctx-4211"}, {"parcela", "ctx-14"}};
    for (const auto& [word, anchor] : brazilian)
      QTest::newRow(word) << word << anchor << "ctx-17"
                          << QStringLiteral("Tópicos com \"%1\":").arg(QString::fromUtf8(word));
    QTest::newRow("no topic") << "xylofone"
                              << ""
                              << "ctx-index"
                              << "Nenhum tópico contém \"xylofone\"";
    QTest::newRow("format in the query") << "%s%i"
                                         << ""
                                         << "ctx-index"
                                         << "Nenhum tópico contém \"%s%i\"";
  }
  void searchFindsWords() {
    QFETCH(QString, query);
    QFETCH(QString, found);
    QFETCH(QString, notFound);
    QFETCH(QString, heading);
    Calc c;
    c.w->showHelp(0, 6001);
    HelpViewer* v = c.viewer();
    auto* field = v->findChild<QLineEdit*>();
    field->setText(query);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(v->currentTopic(), -1);
    QStringList listed;
    for (int t : v->helpFile().search(query)) listed << v->helpFile().topics()[t].anchors.value(0);
    if (!found.isEmpty()) QVERIFY2(listed.contains(found), qPrintable(listed.join(' ')));
    QVERIFY(!listed.contains(notFound));
    QCOMPARE(listed.isEmpty(), found.isEmpty());
    const QString page = v->browser()->toPlainText();
    QVERIFY2(page.startsWith(heading), qPrintable(page.left(80)));
    if (!found.isEmpty()) {
      const HelpFile& file = v->helpFile();
      QVERIFY(page.contains(file.topics()[file.topicOf(found)].title));
    }
    v->back();
    QCOMPARE(c.shownAnchor(), QStringLiteral("ctx-index"));
  }

  // The help file beside the program (the build tree), else in ../share/tarvik (installed).
  void helpFileLocation() {
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("bin"));
    QDir(root.path()).mkpath(QStringLiteral("share/tarvik"));
    const QString bin = root.filePath(QStringLiteral("bin/"));
    QCOMPARE(locateHelpFile(bin), QString());
    QFile::copy(QStringLiteral(TARVIK_HELP_FILE), root.filePath(QStringLiteral("share/tarvik/tarvik.hlp")));
    QCOMPARE(locateHelpFile(bin), root.filePath(QStringLiteral("share/tarvik/tarvik.hlp")));
    QFile::copy(QStringLiteral(TARVIK_HELP_FILE), root.filePath(QStringLiteral("bin/tarvik.hlp")));
    QCOMPARE(locateHelpFile(bin), root.filePath(QStringLiteral("bin/tarvik.hlp")));
  }
};

QTEST_MAIN(HelpTest)
#include "help_test.moc"
