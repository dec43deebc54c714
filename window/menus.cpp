#include "window/menus.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QIconEngine>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProxyStyle>
#include <QStyleOption>
#include <algorithm>

#include "dialogs/gui/x_clipboard.h"
#include "engine/calculator.h"
#include "engine/machine_state.h"
#include "platform/app_paths.h"
#include "platform/beside_calculator.h"
#include "platform/help_file.h"
#include "platform/help_viewer.h"
#include "platform/key_click.h"
#include "platform/wait_cursor.h"
#include "resources/commands.h"
#include "resources/gui/ui_text.h"
#include "resources/menu.h"
#include "resources/strings.h"
#include "storage/settings.h"

namespace {

// Texts of the string table.
constexpr int conversionProgramName = textId(6013);  // the conversion calculator's file name
constexpr int conversionNotStarted = textId(6012);   // its folder and name fill it
constexpr int helpFileName = textId(11007);

// The popups by their place in the menu bar.
enum Popup { filePopup, editPopup, showPopup, optionsPopup, helpPopup };

// The viewers, the tape and the program: their items show whether their windows are open.
constexpr int windowCommands[] = {command::showStack, command::showFinancial, command::showStatistics,
                                  command::showTape, command::showProgram};

bool checkable(int id) {
  return std::ranges::find(windowCommands, id) != std::end(windowCommands) || id == command::alwaysOnTop ||
         id == command::keyClicks;
}

// The style's own icon of one standard picture, asked of it when first drawn or measured.
class StyleIconWhenDrawn : public QIconEngine {
 public:
  StyleIconWhenDrawn(const QProxyStyle* style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
      : style_(style), which_(which), direction_(direction) {}

  // Each call as the style's icon would take it (Qt asks for scaled pictures at device size).
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, 1.0, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    // The size comes in device pixels, but QIcon::pixmap with a ratio wants it in logical ones:
    // 48x48 at scale 2 is asked for as 24x24 at ratio 2.
    return scale > 1.0 ? icon().pixmap(size / scale, scale, mode, state) : pixmap(size, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  // Answered without asking the style, since looking would load the picture that this class puts
  // off.
  bool isNull() override { return false; }
  // The copy takes asked_ and icon_ along, so a clone of an engine already drawn does not ask the
  // style again.
  QIconEngine* clone() const override { return new StyleIconWhenDrawn(*this); }
  QString key() const override { return QStringLiteral("StyleIconWhenDrawn"); }

 private:
  // Asks the style at most once. If the style has gone before the first use, the icon stays empty.
  const QIcon& icon() {
    if (!asked_ && style_) {
      asked_ = true;
      // The direction the button had when it took the icon, as the style would have seen it.
      QStyleOption option;
      option.direction = direction_;
      // The base style must be asked, not style_ itself: its standardIcon would answer with
      // another of these engines, and drawing would never reach a picture.
      icon_ = style_->baseStyle()->standardIcon(which_, &option, nullptr);
    }
    return icon_;
  }

  // An icon can outlive the style that made it, for instance when the application's style is
  // replaced; the pointer is then null.
  QPointer<const QProxyStyle> style_;
  QStyle::StandardPixmap which_;
  Qt::LayoutDirection direction_;
  bool asked_ = false;
  QIcon icon_;
};

// Passes every picture on to the style it wraps, except the menu bar's extension button. Made
// without a base style, it wraps the default one.
class MenuBarStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    if (which != SP_ToolBarHorizontalExtensionButton) return QProxyStyle::standardIcon(which, option, widget);
    const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
    return QIcon(new StyleIconWhenDrawn(this, which, direction));
  }
};

}  // namespace

void useMenuBarStyle() { QApplication::setStyle(new MenuBarStyle); }

Menus::Menus(QMainWindow& frame, QWidget* face, MenuHost& host)
    : QObject(&frame), frame_(frame), host_(host), programDir_(programDirectory()) {
  QMenuBar* bar = frame.menuBar();
  int position = 0;
  for (const MenuPopup& p : kMainMenu) {
    QMenu* menu = bar->addMenu(uiText(p.title));
    for (const MenuItem& item : p.items)
      if (item.id == 0)
        menu->addSeparator();
      else
        addItem(menu, item.id, item.text);
    connect(menu, &QMenu::aboutToShow, this, [this, position] { preparePopup(position); });
    menu->installEventFilter(this);
    popups_ << menu;
    ++position;
  }

  contextMenu_ = new QMenu(&frame);
  addItem(contextMenu_, command::copy, menuItemTextId(command::copy));
  contextPaste_ = addItem(contextMenu_, command::paste, menuItemTextId(command::paste));
  contextMenu_->installEventFilter(this);
  connect(contextMenu_, &QMenu::aboutToShow, this, [this] {
    stopRunningProgram();
    contextPaste_->setEnabled(pasteAvailable());
  });
  if (face) {
    // The display, the keys and the captions leave the right-click to the face.
    face->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(face, &QWidget::customContextMenuRequested, this,
            [this, face](const QPoint& at) { contextMenu_->popup(face->mapToGlobal(at)); });
  }

  updateUndoItems();
}

// Defined here, where HelpViewer is a complete type, as the unique_ptr needs to delete it.
Menus::~Menus() = default;

QAction* Menus::addItem(QMenu* menu, int id, int text) {
  // The shortcut after the tab is the action's shortcut, not part of its name: a screen reader
  // reads the name and the shortcut apart. It could act only in its open menu, which takes the key
  // as a key press instead (the calculator's own keys do the work; F1 asks for help on the item).
  const QStringList parts = uiText(text).split(QLatin1Char('\t'));
  QAction* a = menu->addAction(parts.front());
  if (parts.size() > 1) {
    a->setShortcut(QKeySequence(parts.back(), QKeySequence::PortableText));
    a->setShortcutContext(Qt::WidgetShortcut);
  }
  a->setData(id);
  a->setCheckable(checkable(id));
  connect(a, &QAction::triggered, this, [this, id] { host_.menuItemChosen(id); });
  connect(a, &QAction::hovered, this, [this, id] { lastMenuItem_ = id; });
  if (!actions_.contains(id)) actions_.insert(id, a);
  return a;
}

QString Menus::helpFile() const { return locateHelpFile(programDir_); }

QString Menus::conversionCalculator() const { return programDir_ + uiText(conversionProgramName); }

bool Menus::pasteAvailable() const { return readClipboardNumber(host_.machine().state()); }

void Menus::stopRunningProgram() {
  if (host_.machine().state().runState == run::running) host_.stopProgram();
}

void Menus::updateUndoItems() {
  action(command::undo)->setEnabled(host_.machine().canUndo());
  action(command::redo)->setEnabled(host_.machine().canRedo());
}

void Menus::adjustMenu(bool soundDriverPresent) {
  adjusted_ = true;
  if (soundDriverPresent) return;
  host_.options().keyClicks = false;
  if (QAction* clicks = actions_.take(command::keyClicks)) {
    popups_[optionsPopup]->removeAction(clicks);
    delete clicks;
  }
}

void Menus::preparePopup(int position) {
  stopRunningProgram();
  switch (position) {
    case editPopup:
      updateUndoItems();
      action(command::paste)->setEnabled(pasteAvailable());
      break;
    case showPopup:
      for (int id : windowCommands) action(id)->setChecked(host_.windowOpen(id));
      break;
    case optionsPopup:
      if (!adjusted_) adjustMenu(KeyClick::soundDriverPresent());
      action(command::alwaysOnTop)->setChecked(host_.options().alwaysOnTop);
      if (QAction* clicks = action(command::keyClicks)) clicks->setChecked(host_.options().keyClicks);
      action(command::conversionCalculator)->setEnabled(QFileInfo(conversionCalculator()).isFile());
      break;
    case helpPopup: {
      const bool present = !helpFile().isEmpty();
      for (int id : {command::helpIndex, command::helpMode, command::helpOnHelp}) action(id)->setEnabled(present);
      break;
    }
    default: break;
  }
}

void Menus::startConversionCalculator() {
  // Its one argument is the calculator's window, as a decimal number.
  if (QProcess::startDetached(conversionCalculator(), {QString::number(frame_.winId())})) return;
  QApplication::beep();
  QMessageBox box(QMessageBox::Warning, QString(),
                  uiText(conversionNotStarted, {programDir_.toStdString(), loadText(conversionProgramName)}),
                  QMessageBox::Ok, &frame_);
  box.exec();
}

void Menus::showHelp(int context, int command) {
  QString path = helpFile();
  // Without the file the window says so (help mode may have begun before the file went).
  if (path.isEmpty()) path = programDir_ + uiText(helpFileName);
  const QString anchor = command == command::helpIndex    ? QStringLiteral("ctx-index")
                         : command == command::helpOnHelp ? QStringLiteral("ctx-helponhelp")
                                                          : contextAnchor(context);
  const WaitCursor wait;
  if (!viewer_) viewer_ = std::make_unique<HelpViewer>();
  // Above other windows as the calculator is, so that it comes in front of it and its viewers.
  setStaysOnTop(*viewer_, host_.options().alwaysOnTop);
  viewer_->open(path, anchor, &frame_);
}

void Menus::helpKey(bool shift) {
  if (helpFile().isEmpty()) return;
  if (shift) {
    stopRunningProgram();
    host_.setHelpMode(true);
  } else {
    showHelp(0, command::helpIndex);
  }
}

void Menus::closeHelp() {
  if (viewer_) viewer_->close();
}

bool Menus::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // An item's own shortcut stays a key press in its open menu.
    auto* menu = qobject_cast<QMenu*>(watched);
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    if (!menu || !std::ranges::any_of(menu->actions(), [&](QAction* a) { return a->shortcut() == pressed; }))
      return QObject::eventFilter(watched, event);
    event->accept();
    return true;
  }
  if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
    return QObject::eventFilter(watched, event);
  // The menus close, and the item highlighted (or the last one that was) comes as a command
  // in help mode.
  auto* menu = qobject_cast<QMenu*>(watched);
  const int id = menu && menu->activeAction() ? menu->activeAction()->data().toInt() : lastMenuItem_;
  for (int open = 0; open < 8 && QApplication::activePopupWidget(); ++open) QApplication::activePopupWidget()->close();
  host_.setHelpMode(true);
  QMetaObject::invokeMethod(
      &frame_, [host = &host_, id] { host->menuItemChosen(id); }, Qt::QueuedConnection);
  return true;
}
