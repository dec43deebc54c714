#include "window/menus.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QIconEngine>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProxyStyle>
#include <QStyleOption>

#include "dialogs/gui/x_clipboard.h"
#include "engine/machine_state.h"
#include "platform/app_paths.h"
#include "platform/help_file.h"
#include "platform/help_viewer.h"
#include "platform/key_click.h"
#include "platform/wait_cursor.h"
#include "resources/gui/ui_text.h"
#include "resources/menu.h"
#include "resources/strings.h"
#include "window/accelerators.h"
#include "window/face_widget.h"
#include "window/main_window.h"
#include "window/viewer_windows.h"

namespace {

// The popups by their place in the menu bar.
enum Popup { filePopup, editPopup, showPopup, optionsPopup, helpPopup };

bool checkable(int id) { return id == 7002 || id == 7003 || id == 7004 || id == 7005 || id == 4001 || id == 4002; }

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
  bool isNull() override { return false; }
  QIconEngine* clone() const override { return new StyleIconWhenDrawn(*this); }
  QString key() const override { return QStringLiteral("StyleIconWhenDrawn"); }

 private:
  const QIcon& icon() {
    if (!asked_ && style_) {
      asked_ = true;
      // The direction the button had when it took the icon, as the style would have seen it.
      QStyleOption option;
      option.direction = direction_;
      icon_ = style_->baseStyle()->standardIcon(which_, &option, nullptr);
    }
    return icon_;
  }

  QPointer<const QProxyStyle> style_;
  QStyle::StandardPixmap which_;
  Qt::LayoutDirection direction_;
  bool asked_ = false;
  QIcon icon_;
};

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

Menus::Menus(MainWindow& window) : QObject(&window), window_(window), programDir_(programDirectory()) {
  QMenuBar* bar = window.menuBar();
  int position = 0;
  for (const MenuPopup& p : kMainMenu) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(p.title));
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

  contextMenu_ = new QMenu(&window);
  addItem(contextMenu_, command::copy, menuItemText(command::copy));
  contextPaste_ = addItem(contextMenu_, command::paste, menuItemText(command::paste));
  contextMenu_->installEventFilter(this);
  connect(contextMenu_, &QMenu::aboutToShow, this, [this] {
    stopRunningProgram();
    contextPaste_->setEnabled(pasteAvailable());
  });
  if (FaceWidget* face = window.face()) {
    // The display, the keys and the captions leave the right-click to the face.
    face->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(face, &QWidget::customContextMenuRequested, this,
            [this, face](const QPoint& at) { contextMenu_->popup(face->mapToGlobal(at)); });
  }

  updateUndoItems();
  window.menuCommand = [this](int id) { return menuCommand(id); };
  window.showHelp = [this](int context, int command) { showHelp(context, command); };
}

Menus::~Menus() = default;

QAction* Menus::addItem(QMenu* menu, int id, const char* itemText) {
  QAction* a = menu->addAction(QString::fromUtf8(itemText));
  a->setData(id);
  a->setCheckable(checkable(id));
  connect(a, &QAction::triggered, this, [this, id] { window_.command(id); });
  connect(a, &QAction::hovered, this, [this, id] { lastMenuItem_ = id; });
  if (!actions_.contains(id)) actions_.insert(id, a);
  return a;
}

QString Menus::helpFile() const { return locateHelpFile(programDir_); }

QString Menus::conversionCalculator() const { return programDir_ + uiText(6013); }

bool Menus::pasteAvailable() const { return readClipboardNumber(window_.calculator().state()); }

void Menus::stopRunningProgram() {
  if (window_.calculator().state().runState == run::running) window_.stopProgram();
}

void Menus::updateUndoItems() {
  action(command::undo)->setEnabled(window_.calculator().canUndo());
  action(command::redo)->setEnabled(window_.calculator().canRedo());
}

void Menus::adjustMenu(bool soundDriverPresent) {
  adjusted_ = true;
  if (soundDriverPresent) return;
  window_.options().keyClicks = false;
  if (QAction* clicks = actions_.take(4002)) {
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
      for (int id : {command::showStack, command::showFinancial, command::showStatistics, command::showTape})
        action(id)->setChecked(window_.viewers().isOpen(id));
      break;
    case optionsPopup:
      if (!adjusted_) adjustMenu(KeyClick::soundDriverPresent());
      action(4001)->setChecked(window_.options().alwaysOnTop);
      if (QAction* clicks = action(4002)) clicks->setChecked(window_.options().keyClicks);
      action(4003)->setEnabled(QFileInfo(conversionCalculator()).isFile());
      break;
    case helpPopup: {
      const bool present = !helpFile().isEmpty();
      for (int id : {6001, 6002, 6003}) action(id)->setEnabled(present);
      break;
    }
    default: break;
  }
}

// Every command of the menu table has its case here; the windows that other parts of the
// program provide are opened from their case.
bool Menus::menuCommand(int id) {
  switch (id) {
    case 1001: window_.openStateFile(); return true;
    case 1002: window_.saveStateFileAs(); return true;
    case 1003: window_.close(); return true;
    case 2003: window_.editStorageRegisters(); return true;
    case 2004: window_.editCashFlows(); return true;
    case command::undo:
    case command::redo: window_.undoOrRedo(id == command::undo); return true;
    case 7001: window_.openSchedule(); return true;
    case 6004: window_.showAbout(); return true;
    case command::showStatistics:
    case command::showStack:
    case command::showFinancial:
    case command::showTape: return window_.viewers().toggle(id);
    case 4001: window_.setAlwaysOnTop(!window_.options().alwaysOnTop); return true;
    case 4002: window_.options().keyClicks = !window_.options().keyClicks; return true;
    case 4003: startConversionCalculator(); return true;
    case 6001:
    case 6003: showHelp(id, id); return true;
    case 6002: window_.setHelpMode(true); return true;
    default: return false;
  }
}

void Menus::startConversionCalculator() {
  // Its one argument is the calculator's window, as a decimal number.
  if (QProcess::startDetached(conversionCalculator(), {QString::number(window_.winId())})) return;
  QApplication::beep();
  QMessageBox box(QMessageBox::Warning, QString(), uiText(6012, {programDir_.toStdString(), loadText(6013)}),
                  QMessageBox::Ok, &window_);
  box.exec();
}

void Menus::showHelp(int context, int command) {
  QString path = helpFile();
  // Without the file the window says so (help mode may have begun before the file went).
  if (path.isEmpty()) path = programDir_ + uiText(11007);
  const QString anchor = command == 6001   ? QStringLiteral("ctx-index")
                         : command == 6003 ? QStringLiteral("ctx-helponhelp")
                                           : contextAnchor(context);
  const WaitCursor wait;
  if (!viewer_) viewer_ = std::make_unique<HelpViewer>();
  viewer_->open(path, anchor, &window_);
}

void Menus::helpKey(bool shift) {
  if (helpFile().isEmpty()) return;
  if (shift) {
    stopRunningProgram();
    window_.setHelpMode(true);
  } else {
    showHelp(0, 6001);
  }
}

void Menus::closeHelp() {
  if (viewer_) viewer_->close();
}

bool Menus::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
    return QObject::eventFilter(watched, event);
  // The menus close, and the item highlighted (or the last one that was) comes as a command
  // in help mode.
  auto* menu = qobject_cast<QMenu*>(watched);
  const int id = menu && menu->activeAction() ? menu->activeAction()->data().toInt() : lastMenuItem_;
  for (int open = 0; open < 8 && QApplication::activePopupWidget(); ++open) QApplication::activePopupWidget()->close();
  window_.setHelpMode(true);
  QMetaObject::invokeMethod(
      &window_, [w = &window_, id] { w->command(id); }, Qt::QueuedConnection);
  return true;
}
