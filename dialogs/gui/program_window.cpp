/*
 * Shows the calculator's program memory as a table, one row per line, and turns double-clicks and
 * buttons into commands on it. The rows are drawn from shown_, the window's own copy of the steps;
 * refresh compares it with the machine and rewrites the rows that differ. Requests arrive through
 * requestRefresh, which posts one event or, during a run, leaves the work to a timer. Choosing a
 * line or loading a listing stops a running program first, updates the window at once and then
 * calls changed.
 */
#include "dialogs/gui/program_window.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "dialogs/gui/register_viewer.h"
#include "dialogs/gui/state_file_dialogs.h"
#include "dialogs/gui/x_clipboard.h"
#include "engine/calculator.h"
#include "engine/program_listing.h"
#include "finance/gui/schedule_print.h"
#include "platform/app_paths.h"
#include "platform/message_box.h"
#include "resources/gui/ui_text.h"
#include "storage/program_file.h"

namespace {

constexpr int titleText = textId(36100), lineHeader = textId(36101), codesHeader = textId(36102),
              keysHeader = textId(36103), copyText = textId(36104), saveText = textId(36105), openText = textId(36106),
              printButtonText = textId(36107), closeText = textId(36108), documentText = textId(36109),
              printFailedText = textId(36110), tableName = textId(36112);
constexpr int numberColumn = 0, codesColumn = 1, keysColumn = 2;
// Lines in sight at first.
constexpr int shownRows = 16;

// The stack viewer takes the right of the calculator first: the program window steps past it
// there, before it tries the left (where the tape goes first).
constexpr SidePlacement programOrder[] = {{Side::Right, 0}, {Side::Left, 0}, {Side::Below, 0}, {Side::Above, 0}};

QStringList listingFilters() {
  return {uiText(textId(32003)) + QStringLiteral(" (*.txt)"), uiText(textId(6031)) + QStringLiteral(" (*)")};
}

QTableWidgetItem* cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

}  // namespace

SideOrder programPlacementOrder() { return programOrder; }

ProgramWindow::ProgramWindow(Calculator& calc, QWidget* mainWindow)
    : TiledDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowCloseButtonHint),
      calc_(calc),
      mainWindow_(mainWindow),
      table_(new QTableWidget(programLines, 3, this)) {
  setObjectName(QStringLiteral("programWindow"));
  // The window deletes itself once it is closed or finished, so it must be created with new and a
  // pointer kept elsewhere dangles after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  connect(this, &QDialog::finished, this, &QObject::deleteLater);
  setWindowTitle(uiText(titleText));

  table_->setObjectName(QStringLiteral("program"));
  table_->setAccessibleName(uiText(tableName));
  table_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  table_->setHorizontalHeaderLabels({uiText(lineHeader), uiText(codesHeader), uiText(keysHeader)});
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // One fixed height for the rows; the minimum height worked out below multiplies it by shownRows.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().lineSpacing() + 4);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setShowGrid(false);
  table_->setWordWrap(false);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Only the program line is marked: a click does not move the mark, a double-click moves the line.
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The calculator keeps the focus: the mark stays as plain to see as in the active window.
  QPalette palette = table_->palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  table_->setPalette(palette);
  for (int line = 0; line < programLines; ++line) {
    table_->setItem(line, numberColumn, cell(QStringLiteral("%1").arg(line, 2, 10, QLatin1Char('0'))));
    table_->setItem(line, codesColumn, cell({}));
    // The last code stands where the display shows it, under the others.
    table_->item(line, codesColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table_->setItem(line, keysColumn, cell({}));
  }
  // The copy must be filled before the loop, because showStep reads shown_ and not the machine.
  shown_ = calc_.state().program;
  for (int line = 0; line < programLines; ++line) showStep(line);
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    chooseLine(row);
    // Posted and not handled here, so that the table finishes with the double-click first.
    QCoreApplication::postEvent(this, new ViewerCommandEvent(ViewerCommandEvent::focus));
  });

  auto* buttons = new QHBoxLayout;
  auto button = [&](int text, const char* name, void (ProgramWindow::*command)()) {
    // The command is captured by value, since the click comes after this constructor's locals are
    // gone.
    addBesideButton(*buttons, *this, uiText(text), name, [this, command] { (this->*command)(); });
  };
  button(copyText, "copy", &ProgramWindow::copyListing);
  button(saveText, "save", &ProgramWindow::saveListing);
  button(openText, "open", &ProgramWindow::openListing);
  button(printButtonText, "print", &ProgramWindow::printListing);
  buttons->addStretch();
  QPushButton* close = addBesideButton(*buttons, *this, uiText(closeText), "close");
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  // Wide enough for any line's number and codes, whatever program the window shows first.
  const int padding = 2 * table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 8;
  for (auto [column, widest] :
       {std::pair{numberColumn, QStringLiteral("00")}, {codesColumn, QStringLiteral("00, 00   00")}})
    table_->setColumnWidth(column, std::max(table_->horizontalHeader()->sectionSizeHint(column),
                                            table_->fontMetrics().horizontalAdvance(widest) + padding));
  table_->setColumnWidth(keysColumn, table_->fontMetrics().horizontalAdvance(QStringLiteral("Rcl g 12 x    ")));
  table_->setMinimumSize(table_->horizontalHeader()->length() + table_->verticalScrollBar()->sizeHint().width() +
                             2 * table_->frameWidth() + table_->fontMetrics().horizontalAdvance(QStringLiteral("0000")),
                         table_->horizontalHeader()->sizeHint().height() +
                             shownRows * table_->verticalHeader()->defaultSectionSize() + 2 * table_->frameWidth());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  layout->addLayout(buttons);
  adjustSize();
  markLine(calc_.state().programLine);

  runTimer_.setInterval(runningFollowMs);
  connect(&runTimer_, &QTimer::timeout, this, &ProgramWindow::followRun);
  // Beside the calculator, clear of the windows already open beside it.
  if (mainWindow_) placeBesideCalculator(*this, *mainWindow_, programPlacementOrder());
  QCoreApplication::postEvent(this, new ViewerCommandEvent(ViewerCommandEvent::focus));
}

void ProgramWindow::showStep(int line) {
  const uint32_t word = shown_[static_cast<std::size_t>(line)];
  table_->item(line, codesColumn)->setText(QString::fromStdString(stepCodes(word)));
  table_->item(line, keysColumn)->setText(QString::fromStdString(stepNames(word)));
}

void ProgramWindow::markLine(int line) {
  line = std::clamp(line, 0, programLines - 1);
  if (line == marked_) return;
  marked_ = line;
  const QModelIndex at = table_->model()->index(line, numberColumn);
  // NoUpdate moves the current cell without touching the selection; the next call then replaces
  // the old row with the new one.
  table_->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
  table_->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  table_->scrollTo(at);
}

// Brings shown_ level with the machine step by step, so after one edited step a single row is
// rewritten.
void ProgramWindow::refresh() {
  const MachineState& s = calc_.state();
  for (int line = 0; line < programLines; ++line) {
    const auto k = static_cast<std::size_t>(line);
    if (s.program[k] == shown_[k]) continue;
    shown_[k] = s.program[k];
    showStep(line);
  }
  markLine(s.programLine);
}

// Can be called after every change at little cost: refreshPosted_ lets one event stand for all
// requests made before it is handled, so ten changes in a row give one refresh. During a run
// nothing is posted, and changed steps show only once the run is over.
void ProgramWindow::requestRefresh() {
  // A running program's steps change only the line: the timer follows it, not every step.
  if (calc_.state().runState == run::running) {
    if (!runTimer_.isActive()) runTimer_.start();
    return;
  }
  runTimer_.stop();
  if (refreshPosted_) return;
  refreshPosted_ = true;
  QCoreApplication::postEvent(this, new ViewerCommandEvent(ViewerCommandEvent::refresh));
}

// Each tick moves only the mark. The first tick after the run has ended stops the timer and
// refreshes in full, so the final state appears even if nobody asks for it.
void ProgramWindow::followRun() {
  if (calc_.state().runState == run::running) {
    markLine(calc_.state().programLine);
    return;
  }
  runTimer_.stop();
  refresh();
}

// Stops the run before setting the line, as a program still running would move it on. With the
// last recorded line at 12, choosing 40 gives 12 in program mode and 40 otherwise. The mark moves
// here directly, before changed is called, without waiting for a posted refresh.
void ProgramWindow::chooseLine(int line) {
  if (calc_.state().runState == run::running && stopProgram) stopProgram();
  MachineState& s = calc_.state();
  line = std::clamp(line, 0, programLines - 1);
  // In program mode the line moves as GTO . does, to a recorded line at most; else as GTO does.
  if (s.entryState == ProgramMode) {
    s.programLine = static_cast<int16_t>(std::min(line, lastUsedLine(calc_)));
    showLine(calc_, s.programLine);
  } else {
    s.programLine = static_cast<int16_t>(line);
  }
  markLine(s.programLine);
  if (changed) changed();
}

// Takes the steps from the machine and not from shown_, which may lag behind until a posted
// refresh is handled.
void ProgramWindow::copyListing() { putTextOnClipboard(programListing(calc_.state().program)); }

void ProgramWindow::saveListing() {
  saveTextFileAs(this, listingFilters(), QStringLiteral("txt"), programListing(calc_.state().program));
}

// The program is stopped before the file dialog opens and stays stopped if the user cancels.
void ProgramWindow::openListing() {
  if (calc_.state().runState == run::running && stopProgram) stopProgram();
  // The example programs are where a listing is first looked for.
  const QString path = chooseFileToOpen(this, listingFilters(), locateExamplePrograms(programDirectory()));
  if (!path.isEmpty()) openListingPath(path);
}

// The file is read and checked before anything is touched, so a refused listing leaves even a
// running program going. Only a good one stops the run and replaces the memory. The stop is
// repeated here because this method can also be called directly with a path.
bool ProgramWindow::openListingPath(const QString& path) {
  const std::string name = QFileInfo(path).fileName().toStdString();
  const ListingResult r = readProgramFile(path.toStdString());
  if (!r.ok()) {
    showFileError(this, QString::fromStdString(programFileMessage(r, name)));
    return false;
  }
  if (calc_.state().runState == run::running && stopProgram) stopProgram();
  loadProgram(calc_, r.program, name);
  // Refreshed at once, so the table already shows the new program when changed runs.
  refresh();
  if (changed) changed();
  return true;
}

void ProgramWindow::printListing() {
  // The listing is handed over as a function, so its text is built when printWithDialog calls it.
  printWithDialog(
      this, [this] { return programListing(calc_.state().program); }, uiText(documentText), uiText(printFailedText));
}

bool ProgramWindow::event(QEvent* event) {
  if (event->type() != ViewerCommandEvent::type()) return TiledDialog::event(event);
  handleViewerCommand(static_cast<ViewerCommandEvent&>(*event), *this, mainWindow_, [this] {
    // Cleared before the refresh, so that a change arriving from here on can post a new event and
    // is not lost.
    refreshPosted_ = false;
    refresh();
  });
  return true;
}
