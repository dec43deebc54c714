#include "dialogs/gui/tape_window.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "dialogs/gui/dialog_units.h"
#include "dialogs/gui/state_file_dialogs.h"
#include "dialogs/gui/x_clipboard.h"
#include "engine/calculator.h"
#include "resources/gui/ui_text.h"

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

TapeModel::TapeModel(const PaperTape& tape, QObject* parent)
    : QAbstractListModel(parent),
      tape_(tape),
      first_(tape.appended() - tape.size()),
      rows_(static_cast<int>(tape.size())) {}

int TapeModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant TapeModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_) return {};
  const std::string_view line = tape_.line(static_cast<std::size_t>(index.row()));
  return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

void TapeModel::sync() {
  const std::uint64_t appended = tape_.appended(), first = appended - tape_.size();
  const std::uint64_t shownEnd = first_ + static_cast<std::uint64_t>(rows_);
  if (first == first_ && appended == shownEnd) return;
  // Cleared, or none of the rows shown is still on the tape: the rows start again.
  if (first >= shownEnd || first < first_) {
    beginResetModel();
    first_ = first;
    rows_ = static_cast<int>(tape_.size());
    endResetModel();
    return;
  }
  if (first > first_) {
    beginRemoveRows({}, 0, static_cast<int>(first - first_) - 1);
    rows_ -= static_cast<int>(first - first_);
    first_ = first;
    endRemoveRows();
  }
  if (appended > shownEnd) {
    beginInsertRows({}, rows_, rows_ + static_cast<int>(appended - shownEnd) - 1);
    rows_ += static_cast<int>(appended - shownEnd);
    endInsertRows();
  }
}

TapeWindow::TapeWindow(Calculator& calc, QWidget* mainWindow)
    : TiledDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowCloseButtonHint),
      calc_(calc),
      mainWindow_(mainWindow),
      model_(new TapeModel(calc.tape(), this)),
      list_(new QListView(this)) {
  setObjectName(QStringLiteral("tapeWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  connect(this, &QDialog::finished, this, &QObject::deleteLater);
  setWindowTitle(dialogText(tapeTemplate, 0));

  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  list_->setObjectName(QStringLiteral("tape"));
  list_->setAccessibleName(dialogText(tapeTemplate, 0));
  list_->setFont(fixed);
  // Every row is one line of the same height: the list lays out 10,000 of them without measuring each.
  list_->setUniformItemSizes(true);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setModel(model_);
  const QFontMetrics metrics(fixed);
  list_->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('0')) * shownColumns +
                            list_->verticalScrollBar()->sizeHint().width() + 2 * list_->frameWidth(),
                        metrics.lineSpacing() * shownLines);

  auto* buttons = new QHBoxLayout;
  auto button = [&](int control, const char* name) {
    auto* b = new QPushButton(dialogText(tapeTemplate, control), this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  connect(button(copyButton, "copy"), &QPushButton::clicked, this, &TapeWindow::copyTape);
  connect(button(saveButton, "save"), &QPushButton::clicked, this, &TapeWindow::saveTape);
  connect(button(clearButton, "clear"), &QPushButton::clicked, this, &TapeWindow::clearTape);
  buttons->addStretch();
  QPushButton* close = button(1, "close");
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  adjustSize();
  list_->scrollToBottom();
  if (mainWindow_) placeBeside(*this, *mainWindow_, tapePlacementOrder());
  // The focus goes back to the calculator once the window is open, as from the viewers.
  QCoreApplication::postEvent(this, new ViewerCommandEvent(ViewerCommandEvent::focus));
}

void TapeWindow::requestRefresh() {
  if (refreshPosted_) return;
  refreshPosted_ = true;
  QCoreApplication::postEvent(this, new ViewerCommandEvent(ViewerCommandEvent::refresh));
}

void TapeWindow::refresh() {
  refreshPosted_ = false;
  QScrollBar* bar = list_->verticalScrollBar();
  const bool atEnd = bar->value() == bar->maximum();
  model_->sync();
  // Following the work, unless the user scrolled back to read.
  if (atEnd) list_->scrollToBottom();
}

void TapeWindow::copyTape() { putTextOnClipboard(calc_.tape().text()); }

void TapeWindow::saveTape() {
  saveTextFileAs(this, {uiText(textId(32003)) + QStringLiteral(" (*.txt)"), uiText(textId(6031)) + QStringLiteral(" (*)")},
                 QStringLiteral("txt"), calc_.tape().text());
}

void TapeWindow::clearTape() {
  calc_.tape().clear();
  model_->sync();
}

bool TapeWindow::event(QEvent* event) {
  if (event->type() != ViewerCommandEvent::type()) return TiledDialog::event(event);
  handleViewerCommand(static_cast<ViewerCommandEvent&>(*event), *this, mainWindow_, [this] { refresh(); });
  return true;
}
