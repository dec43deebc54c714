#include "dialogs/gui/tape_window.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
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

TapeView::TapeView(const PaperTape& tape, QWidget* parent) : QAbstractScrollArea(parent), tape_(tape) {
  setFocusPolicy(Qt::NoFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
}

int TapeView::linesFitting() const { return std::max(1, viewport()->height() / fontMetrics().lineSpacing()); }

void TapeView::setRange() {
  verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(tape_.size()) - linesFitting()));
  verticalScrollBar()->setPageStep(linesFitting());
}

void TapeView::follow() {
  QScrollBar* bar = verticalScrollBar();
  const bool atEnd = bar->value() == bar->maximum();
  setRange();
  // Following the work, unless the user scrolled back to read.
  if (atEnd) bar->setValue(bar->maximum());
  viewport()->update();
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
  p.setPen(palette().color(QPalette::Text));
  const int step = fontMetrics().lineSpacing(), ascent = fontMetrics().ascent(), x = 2;
  int y = 0;
  for (const QString& line : linesInSight()) {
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
  view_->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('0')) * shownColumns + 4 +
                            view_->verticalScrollBar()->sizeHint().width() + 2 * view_->frameWidth(),
                        metrics.lineSpacing() * shownLines + 2 * view_->frameWidth());

  auto* buttons = new QHBoxLayout;
  auto button = [&](int control, const char* name) {
    auto* b = new QPushButton(dialogText(tapeTemplate, control), this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  // Each command hands the keyboard back to the calculator, so the keys go on at once.
  auto act = [this](QPushButton* b, void (TapeWindow::*command)()) {
    connect(b, &QPushButton::clicked, this, [this, command] {
      (this->*command)();
      QCoreApplication::postEvent(this, new ViewerCommandEvent(ViewerCommandEvent::focus));
    });
  };
  act(button(copyButton, "copy"), &TapeWindow::copyTape);
  act(button(saveButton, "save"), &TapeWindow::saveTape);
  act(button(clearButton, "clear"), &TapeWindow::clearTape);
  buttons->addStretch();
  QPushButton* close = button(1, "close");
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
    refreshPosted_ = false;
    view_->follow();
  });
  return true;
}
