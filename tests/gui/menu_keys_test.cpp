#include <QAccessible>
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "engine/headless_window.h"
#include "gui_fixture.h"
#include "resources/menu.h"
#include "storage/settings.h"
#include "window/menu_host.h"
#include "window/menus.h"

namespace {

// The menus on a window of their own that only writes down the items chosen.
struct RecordingHost : MenuHost {
  HeadlessWindow calculator;
  Options kept;
  QList<int> chosen;
  const Calculator& machine() const override { return const_cast<HeadlessWindow&>(calculator).calculator(); }
  Options& options() override { return kept; }
  void menuItemChosen(int id) override { chosen << id; }
  bool windowOpen(int) const override { return false; }
  void stopProgram() override {}
  void setHelpMode(bool) override {}
};

// The letter after the "&" of a text (the access key), upper case; none for a text without one.
QChar accessKey(const QString& text) {
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] != QLatin1Char('&')) return text[i + 1].toUpper();
    ++i;
  }
  return {};
}

void typeLetter(QWidget* to, QChar letter, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  const auto key = static_cast<Qt::Key>(letter.toUpper().unicode());
  QTest::sendKeyEvent(QTest::KeyAction::Click, to, key, QString(letter.toLower()), mods);
}

}  // namespace

class MenuKeysTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  // Every menu title and every item has a letter of its own within its bar or menu, and Alt with
  // the title's letter, then the item's letter, chooses exactly that item.
  void everyLetterOpensItsItem() {
    QMainWindow frame;
    RecordingHost host;
    Menus menus(frame, nullptr, host);
    // With a sound driver: the key clicks item stays in its menu.
    menus.adjustMenu(true);
    frame.show();
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QSet<QChar> titles;
    for (int p = 0; p < int(std::size(kMainMenu)); ++p) {
      QMenu* menu = menus.popup(p);
      const QChar title = accessKey(menu->title());
      QVERIFY2(!title.isNull() && !titles.contains(title), qPrintable(menu->title()));
      titles.insert(title);
      QSet<QChar> letters;
      for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        const QChar letter = accessKey(a->text());
        QVERIFY2(!letter.isNull() && !letters.contains(letter), qPrintable(menu->title() + ": " + a->text()));
        letters.insert(letter);
        host.chosen.clear();
        typeLetter(&frame, title, Qt::AltModifier);
        QTRY_VERIFY2(menu->isVisible(), qPrintable(menu->title()));
        // A gray item (undo with nothing to undo, grayed as the menu opens) is chosen as any
        // other once it may be.
        a->setEnabled(true);
        typeLetter(menu, letter);
        QTRY_VERIFY2(!menu->isVisible(), qPrintable(a->text()));
        QCOMPARE(host.chosen, QList<int>{a->data().toInt()});
      }
    }
  }

  // Alt+E, then R, opens the storage-register editor (Redo has a letter of its own).
  void altEThenROpensTheRegisterEditor() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    bool opened = false;
    gui_test::expectDialog([&](QDialog* d) {
      opened = d->objectName() == QLatin1String("EDITREG");
      d->reject();
    });
    typeLetter(w.get(), QLatin1Char('E'), Qt::AltModifier);
    QMenu* edit = w->menus()->popup(1);
    QTRY_VERIFY(edit->isVisible());
    typeLetter(edit, QLatin1Char('r'));
    QTRY_VERIFY(opened);
  }

  // A reader hears an item's name without its shortcut, and the shortcut apart.
  void itemsAreNamedWithoutTheirShortcut() {
    QMainWindow frame;
    RecordingHost host;
    Menus menus(frame, nullptr, host);
    int withShortcut = 0;
    for (int p = 0; p < int(std::size(kMainMenu)); ++p)
      for (const MenuItem& item : kMainMenu[p].items) {
        if (item.id == 0) continue;
        const QStringList parts = QString::fromStdString(loadText(item.text)).split(QLatin1Char('\t'));
        QAction* a = menus.action(item.id);
        QCOMPARE(a->text(), parts.front());
        QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), parts.size() > 1 ? parts.back() : QString());
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(menus.popup(p));
        QVERIFY(menu);
        QAccessibleInterface* entry = menu->child(int(menus.popup(p)->actions().indexOf(a)));
        QVERIFY(entry);
        QCOMPARE(entry->role(), QAccessible::MenuItem);
        QVERIFY2(!entry->text(QAccessible::Name).contains(QLatin1Char('\t')),
                 qPrintable(entry->text(QAccessible::Name)));
        QCOMPARE(entry->text(QAccessible::Name), QString(parts.front()).remove(QLatin1Char('&')));
        if (parts.size() > 1) {
          QCOMPARE(entry->text(QAccessible::Accelerator), a->shortcut().toString());
          ++withShortcut;
        }
      }
    QCOMPARE(withShortcut, 7);
  }
};

QTEST_MAIN(MenuKeysTest)
#include "menu_keys_test.moc"
