/*
 * Shows the calculator's paper tape in a window beside it, with buttons to copy, save and clear
 * it. TapeView paints the lines in sight and moves a current line by keyboard, while
 * TapeAccessible offers the whole tape to a screen reader as one text, which TapeView builds on
 * demand and caches. A change to the tape has to reach TapeView::follow(), directly or through
 * requestRefresh() and the posted event, or the cached text and the scroll range go stale.
 * Positions in the scroll bar are line numbers, those given to the screen reader are character
 * offsets.
 */
#include "dialogs/gui/tape_window.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/gui/state_file_dialogs.h"
#include "dialogs/gui/x_clipboard.h"
#include "engine/calculator.h"
#include "resources/gui/ui_text.h"
#include "widgets/dialog_units.h"

namespace {

constexpr int tapeTemplate = 11;
constexpr int copyButton = 101, saveButton = 102, clearButton = 103;

// The stack viewer takes the right of the calculator first: the tape tries its left.
constexpr SidePlacement tapeOrder[] = {{Side::Left, 0}, {Side::Right, 0}, {Side::Below, 0}, {Side::Above, 0}};

}  // namespace

SideOrder tapePlacementOrder() { return tapeOrder; }

namespace {

// Characters across and lines down the list shows at first.
constexpr int shownColumns = 40, shownLines = 18;

}  // namespace

// The tape for a screen reader: a read-only multi-line text of its lines, the caret at the line
// the keyboard is on.
class TapeAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TapeAccessible(TapeView* v) : QAccessibleWidget(v, QAccessible::EditableText) {}
  TapeView* view() const { return static_cast<TapeView*>(widget()); }

  // Cast to the second base before the pointer becomes void*: that base lies at another address
  // within the object, and Qt turns the void* straight back into a QAccessibleTextInterface.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    return s;
  }
  // No children: the scroll bar is the keyboard's, and the viewport is the text itself.
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return view()->lineStart(view()->currentLine()); }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override { return view()->text().mid(start, end - start); }
  using QAccessibleWidget::text;
  int characterCount() const override { return static_cast<int>(view()->text().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = *end = 0;
    return {};
  }
};

// Qt asks with the class name of the object and then those of its bases. Other scroll areas arrive
// under this name too, so the dynamic_cast picks out the tape; null leaves the object to the other
// factories.
static QAccessibleInterface* tapeFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("QAbstractScrollArea"))
    if (auto* v = dynamic_cast<TapeView*>(object)) return new TapeAccessible(v);
  return nullptr;
}

TapeView::TapeView(const PaperTape& tape, QWidget* parent) : QAbstractScrollArea(parent), tape_(tape) {
  // The static makes the installation happen once, however many tape views are opened; the comma
  // expression only supplies a value to store.
  static const bool installed = (QAccessible::installFactory(tapeFactory), true);
  (void)installed;
  // The tape takes the keyboard for reading it line by line.
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
}

int TapeView::linesFitting() const { return std::max(1, viewport()->height() / fontMetrics().lineSpacing()); }

// The bar's value is the line shown at the top. With 50 lines and 18 fitting it runs from 0 to 32;
// a tape that fits whole gets 0 to 0 and cannot scroll.
void TapeView::setRange() {
  verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(tape_.size()) - linesFitting()));
  verticalScrollBar()->setPageStep(linesFitting());
}

void TapeView::follow() {
  QScrollBar* bar = verticalScrollBar();
  // Read before setRange() moves the maximum. When a 51st line comes with 18 fitting, the maximum
  // goes from 32 to 33, and a bar left at 32 would then look scrolled back.
  const bool atEnd = bar->value() == bar->maximum();
  textValid_ = false;
  // After the tape was cleared or shortened, the current line may be gone; -1 puts it on the last
  // line again.
  if (current_ >= static_cast<int>(tape_.size())) current_ = -1;
  setRange();
  // Following the work, unless the user scrolled back to read.
  if (atEnd) bar->setValue(bar->maximum());
  viewport()->update();
}

// A current_ of -1 means the last line, whichever that is, so the position moves along as lines
// are added. An empty tape gives 0.
int TapeView::currentLine() const { return current_ < 0 ? std::max(0, static_cast<int>(tape_.size()) - 1) : current_; }

// Joins the lines with newlines and notes where each starts: "12" and "345" give "12\n345" with
// starts 0 and 3. The starts are counted in the converted QString, not in the tape's UTF-8 bytes,
// because the screen reader's offsets refer to that string.
const QString& TapeView::text() const {
  if (!textValid_) {
    text_.clear();
    starts_.clear();
    for (std::size_t k = 0; k < tape_.size(); ++k) {
      if (k) text_ += QLatin1Char('\n');
      starts_.push_back(static_cast<int>(text_.size()));
      const std::string_view line = tape_.line(k);
      text_ += QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    }
    textValid_ = true;
  }
  return text_;
}

int TapeView::lineStart(int line) const {
  // Called for its side effect: it brings starts_ up to date before the lookup.
  text();
  return line >= 0 && line < static_cast<int>(starts_.size()) ? starts_[static_cast<std::size_t>(line)] : 0;
}

void TapeView::moveTo(int line) {
  const int last = static_cast<int>(tape_.size()) - 1;
  if (last < 0) return;
  line = std::clamp(line, 0, last);
  current_ = line == last ? -1 : line;
  QScrollBar* bar = verticalScrollBar();
  if (line < bar->value()) bar->setValue(line);
  if (line >= bar->value() + linesFitting()) bar->setValue(line - linesFitting() + 1);
  viewport()->update();
  if (QAccessible::isActive()) {
    QAccessibleTextCursorEvent moved(this, lineStart(line));
    QAccessible::updateAccessibility(&moved);
  }
}

void TapeView::keyPressEvent(QKeyEvent* event) {
  // A page is one line less than fits, so one line stays in sight as context; moveTo() clamps
  // steps past either end.
  const int line = currentLine(), page = std::max(1, linesFitting() - 1);
  switch (event->key()) {
    case Qt::Key_Up: moveTo(line - 1); break;
    case Qt::Key_Down: moveTo(line + 1); break;
    case Qt::Key_PageUp: moveTo(line - page); break;
    case Qt::Key_PageDown: moveTo(line + page); break;
    case Qt::Key_Home: moveTo(0); break;
    case Qt::Key_End: moveTo(static_cast<int>(tape_.size()) - 1); break;
    // Other keys, Enter and Esc among them, go to the base class, which leaves those for the
    // dialog.
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
}

void TapeView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The line the keyboard is on is in sight when the tape takes the keyboard.
  moveTo(currentLine());
}

QStringList TapeView::linesInSight() const {
  QStringList out;
  const auto first = static_cast<std::size_t>(verticalScrollBar()->value());
  for (std::size_t k = first; k < tape_.size() && k < first + static_cast<std::size_t>(linesFitting()); ++k) {
    const std::string_view line = tape_.line(k);
    out << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  }
  return out;
}

void TapeView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const int step = fontMetrics().lineSpacing(), ascent = fontMetrics().ascent(), x = 2;
  int y = 0;
  // With the keyboard on the tape, its line is marked as a selection is.
  const int marked = hasFocus() ? currentLine() - verticalScrollBar()->value() : -1;
  int row = 0;
  for (const QString& line : linesInSight()) {
    if (row++ == marked) {
      p.fillRect(QRect(0, y, viewport()->width(), step), palette().color(QPalette::Highlight));
      p.setPen(palette().color(QPalette::HighlightedText));
    } else {
      p.setPen(palette().color(QPalette::Text));
    }
    p.drawText(x, y + ascent, line);
    y += step;
  }
}

void TapeView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  follow();
}

TapeWindow::TapeWindow(Calculator& calc, QWidget* mainWindow)
    : TiledDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowCloseButtonHint),
      calc_(calc),
      mainWindow_(mainWindow),
      view_(new TapeView(calc.tape(), this)) {
  setObjectName(QStringLiteral("tapeWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  connect(this, &QDialog::finished, this, &QObject::deleteLater);
  setWindowTitle(dialogText(tapeTemplate, 0));

  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  view_->setObjectName(QStringLiteral("tape"));
  view_->setAccessibleName(dialogText(tapeTemplate, 0));
  view_->setFont(fixed);
  const QFontMetrics metrics(fixed);
  // Wide enough for 40 characters of the fixed-pitch font, where one digit measures for all, plus
  // a small margin, the scroll bar and the frame.
  view_->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('0')) * shownColumns + 4 +
                            view_->verticalScrollBar()->sizeHint().width() + 2 * view_->frameWidth(),
                        metrics.lineSpacing() * shownLines + 2 * view_->frameWidth());

  auto* buttons = new QHBoxLayout;
  auto button = [&](int control, const char* name, void (TapeWindow::*command)()) {
    addBesideButton(*buttons, *this, dialogText(tapeTemplate, control), name, [this, command] { (this->*command)(); });
  };
  button(copyButton, "copy", &TapeWindow::copyTape);
  button(saveButton, "save", &TapeWindow::saveTape);
  button(clearButton, "clear", &TapeWindow::clearTape);
  buttons->addStretch();
  // Given no command, so no focus event is posted to a window that is about to go; accept() is
  // connected separately.
  QPushButton* close = addBesideButton(*buttons, *this, dialogText(tapeTemplate, 1), "close");
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_);
  layout->addLayout(buttons);
  adjustSize();
  view_->follow();
  // Beside the calculator, clear of the viewers already open there.
  if (mainWindow_) placeBesideCalculator(*this, *mainWindow_, tapePlacementOrder());
  // The focus goes back to the calculator once the window is open, as from the viewers.
  QCoreApplication::postEvent(this, new ViewerCommandEvent(ViewerCommandEvent::focus));
}

// Requests made before the event loop reaches the posted event share it, so a burst of changes
// costs one follow().
void TapeWindow::requestRefresh() {
  if (refreshPosted_) return;
  refreshPosted_ = true;
  QCoreApplication::postEvent(this, new ViewerCommandEvent(ViewerCommandEvent::refresh));
}

void TapeWindow::copyTape() { putTextOnClipboard(calc_.tape().text()); }

void TapeWindow::saveTape() {
  saveTextFileAs(this,
                 {uiText(textId(32003)) + QStringLiteral(" (*.txt)"), uiText(textId(6031)) + QStringLiteral(" (*)")},
                 QStringLiteral("txt"), calc_.tape().text());
}

void TapeWindow::clearTape() {
  calc_.tape().clear();
  view_->follow();
}

bool TapeWindow::event(QEvent* event) {
  if (event->type() != ViewerCommandEvent::type()) return TiledDialog::event(event);
  handleViewerCommand(static_cast<ViewerCommandEvent&>(*event), *this, mainWindow_, [this] {
    // Cleared before the view is updated, so that a request made from here on posts a new event.
    refreshPosted_ = false;
    view_->follow();
  });
  return true;
}
