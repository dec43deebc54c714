#include "finance/gui/schedule_window.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

#include "dialogs/gui/state_file_dialogs.h"
#include "engine/errors.h"
#include "engine/machine_state.h"
#include "finance/gui/schedule_copy.h"
#include "finance/gui/schedule_graph.h"
#include "finance/gui/schedule_print.h"
#include "finance/schedule_sheet.h"
#include "platform/wait_cursor.h"
#include "resources/gui/ui_text.h"
#include "resources/language.h"
#include "widgets/dialog_units.h"

namespace {

constexpr int scheduleTemplate = 3;
constexpr int copiedText = 7016, classNameText = 11001, errorCaptionText = 31002, allFilesText = 6031;
constexpr int systemLabelText = 34000, saveText = 34006, sheetFilesText = 34020;
// The list is made this many characters wide at first: wide enough for the five columns.
constexpr int initialListChars = 64, initialListLines = 14;

QString qText(const std::string& s) { return QString::fromStdString(s); }

// Right alignment in a fixed-pitch font lines the digits up under each other. The name matters
// too: the constructor recognises value labels by its beginning.
QLabel* valueLabel(const QString& name, const std::string& text, const QFont& font, QWidget* parent) {
  auto* l = new QLabel(qText(text), parent);
  l->setObjectName(name);
  l->setFont(font);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

}  // namespace

// ---- the list ----

ScheduleListModel::ScheduleListModel(const Schedule& table, Separators separators, QObject* parent)
    : QAbstractListModel(parent), table_(table), separators_(separators) {}

// The table's entry 0 is not a payment line, so 361 entries give 360 rows. The empty test keeps
// the result from becoming -1, and a valid parent has no children because the list is flat.
int ScheduleListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || table_.rows.empty() ? 0 : static_cast<int>(table_.rows.size()) - 1;
}

QVariant ScheduleListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  // A screen reader hears each value with its column's head, not a row of bare numbers.
  if (role == Qt::AccessibleTextRole)
    return qText(scheduleListSpokenLine(table_, index.row() + 1, columns_, separators_));
  if (role != Qt::DisplayRole) return {};
  return qText(scheduleListLine(table_, index.row() + 1, columns_, separators_));
}

void ScheduleListModel::tableChanged() {
  beginResetModel();
  endResetModel();
}

void ScheduleListModel::setColumns(const ScheduleColumns& columns) {
  // Most small changes of width leave the columns as they are, and then nothing is repainted.
  if (columns == columns_) return;
  columns_ = columns;
  // Without rows, rowCount() - 1 would be no valid index to report.
  if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole});
}

// ---- opening ----

std::optional<ScheduleFailure> prepareSchedule(const MachineState& s, Schedule& table, AmortisationSystem system) {
  try {
    if (!computeSchedule(loanFromRegisters(s), table, system))
      return ScheduleFailure{qText(scheduleRefusedText()), QString(), ScheduleFailure::refused};
    // The summary's arithmetic (the annual effective rate) may fault too.
    (void)scheduleSummary(table, s.separators());
  } catch (const MathError& e) {
    const bool library = isLibraryKind(e.id);
    return ScheduleFailure{qText(scheduleFaultText(e.id)), uiText(library ? errorCaptionText : classNameText),
                           library ? ScheduleFailure::libraryError : ScheduleFailure::fault};
  }
  return std::nullopt;
}

void reportScheduleFailure(QWidget* owner, const ScheduleFailure& failure) {
  if (failure.kind != ScheduleFailure::fault) QApplication::beep();
  QMessageBox box(failure.kind == ScheduleFailure::fault ? QMessageBox::Warning : QMessageBox::NoIcon, failure.caption,
                  failure.text, QMessageBox::Ok, owner);
  box.exec();
}

void openScheduleWindow(QWidget* owner, const MachineState& s, bool twoColour, const std::function<void(bool)>& working,
                        AmortisationSystem& system) {
  // A copy made from an earlier opening is no longer offered.
  releaseScheduleCopy();
  Schedule table;
  if (working) working(true);
  const auto failure = prepareSchedule(s, table, system);
  if (working) working(false);
  if (failure) {
    reportScheduleFailure(owner, *failure);
    return;
  }
  ScheduleWindow window(owner, s, std::move(table), twoColour);
  window.exec();
  system = window.table().system;
}

// ---- the window ----

ScheduleWindow::ScheduleWindow(QWidget* owner, const MachineState& s, Schedule table, bool twoColour)
    : TiledDialog(owner),
      state_(s),
      table_(std::move(table)),
      summary_(scheduleSummary(table_, s.separators())),
      separators_(s.separators()),
      twoColour_(twoColour) {
  setObjectName(QStringLiteral("scheduleWindow"));
  setWindowTitle(dialogText(scheduleTemplate, 0));
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

  // The summary as the core writes it: heads, four rows of monthly and annual values (a fifth, the
  // last installment, for SAC), the two totals. Its texts are set by showSummary.
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(qText(summary_.rows[0][1]), this), 0, 1, Qt::AlignRight);
  grid->addWidget(new QLabel(qText(summary_.rows[0][2]), this), 0, 2, Qt::AlignRight);
  // Grid rows 1..7 with the names of their values: the payment's row is 4, the last installment 5.
  const int monthlyNames[] = {101, 102, 103, 104, 105, 301, 302}, annualNames[] = {201, 202, 203, 204, 205, 0, 0};
  for (int row = 1; row <= 7; ++row) {
    auto* label = new QLabel(this);
    // A user may make the window narrower than the summary (the list then drops a column): the
    // row labels give way, the values never do (see showSummary).
    label->setMinimumWidth(1);
    std::array<QLabel*, 3> labels{
        label, valueLabel(QStringLiteral("value%1").arg(monthlyNames[row - 1]), {}, fixed, this), nullptr};
    grid->addWidget(labels[0], row, 0);
    grid->addWidget(labels[1], row, 1);
    if (annualNames[row - 1]) {
      labels[2] = valueLabel(QStringLiteral("value%1").arg(annualNames[row - 1]), {}, fixed, this);
      grid->addWidget(labels[2], row, 2);
    }
    summaryLabels_.push_back(labels);
  }
  grid->setColumnStretch(3, 1);
  showSummary();

  close_ = new QPushButton(dialogText(scheduleTemplate, 1), this);
  copy_ = new QPushButton(dialogText(scheduleTemplate, 1001), this);
  graph_ = new QPushButton(dialogText(scheduleTemplate, 1002), this);
  print_ = new QPushButton(dialogText(scheduleTemplate, 1003), this);
  save_ = new QPushButton(uiText(saveText), this);
  close_->setObjectName(QStringLiteral("closeButton"));
  copy_->setObjectName(QStringLiteral("copyButton"));
  graph_->setObjectName(QStringLiteral("graphButton"));
  print_->setObjectName(QStringLiteral("printButton"));
  save_->setObjectName(QStringLiteral("saveButton"));
  auto* buttons = new QVBoxLayout;
  // One width for the column, kept when "Copiado" replaces the copy button's longer text.
  int buttonWidth = 0;
  for (QPushButton* b : {close_, copy_, graph_, print_, save_})
    buttonWidth = std::max(buttonWidth, b->sizeHint().width());
  for (QPushButton* b : {close_, copy_, graph_, print_, save_}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(buttonWidth);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  close_->setDefault(true);
  graph_->setEnabled(table_.loan.n >= 2);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  connect(copy_, &QPushButton::clicked, this, &ScheduleWindow::copy);
  connect(graph_, &QPushButton::clicked, this, &ScheduleWindow::graph);
  connect(print_, &QPushButton::clicked, this, &ScheduleWindow::print);
  connect(save_, &QPushButton::clicked, this, &ScheduleWindow::save);

  // The amortisation system, in the order of AmortisationSystem.
  system_ = new QComboBox(this);
  system_->setObjectName(QStringLiteral("systemChoice"));
  for (AmortisationSystem a : {AmortisationSystem::price, AmortisationSystem::rounded, AmortisationSystem::sac})
    system_->addItem(qText(systemChoiceText(a)), static_cast<int>(a));
  system_->setCurrentIndex(static_cast<int>(table_.system));
  connect(system_, &QComboBox::activated, this,
          [this](int index) { chooseSystem(static_cast<AmortisationSystem>(system_->itemData(index).toInt())); });
  auto* systemLabel = new QLabel(uiText(systemLabelText), this);
  systemLabel->setBuddy(system_);
  auto* systemRow = new QHBoxLayout;
  systemRow->addWidget(systemLabel);
  systemRow->addWidget(system_);
  systemRow->addStretch(1);

  auto* top = new QHBoxLayout;
  top->addLayout(grid, 1);
  top->addLayout(buttons);

  header_ = new QLabel(this);
  header_->setObjectName(QStringLiteral("columnHeader"));
  header_->setFont(fixed);
  header_->setTextFormat(Qt::PlainText);
  header_->setMinimumWidth(1);

  model_ = new ScheduleListModel(table_, separators_, this);
  list_ = new QListView(this);
  list_->setObjectName(QStringLiteral("paymentList"));
  list_->setFont(fixed);
  list_->setUniformItemSizes(true);
  list_->setTextElideMode(Qt::ElideNone);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setModel(model_);
  list_->viewport()->installEventFilter(this);
  const QFontMetrics fm(fixed);
  list_->setMinimumHeight(fm.height() * 4);
  const int frame = 2 * list_->frameWidth() + list_->verticalScrollBar()->sizeHint().width();
  list_->resize(fm.horizontalAdvance(QLatin1Char(' ')) * initialListChars + frame, fm.height() * initialListLines);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(systemRow);
  layout->addWidget(header_);
  layout->addWidget(list_, 1);
  const DialogUnits du(font());
  resize(std::max(sizeHint().width(), list_->width() + 2 * du.x(7)), sizeHint().height() + fm.height() * 8);
  updateColumns();
}

// The event is passed on in any case, since the viewport still has to handle its own resize.
bool ScheduleWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::Resize) updateColumns();
  return TiledDialog::eventFilter(watched, event);
}

void ScheduleWindow::updateColumns() {
  // The width in characters of the fixed-pitch font decides the layout: as many as fit the text
  // area the style leaves in a line. Measured in fractions of a pixel, since a blank of 7.2 pixels
  // counted as 7 let the last column run under the scroll bar.
  QStyleOptionViewItem option;
  option.initFrom(list_->viewport());
  option.rect = QRect(0, 0, list_->viewport()->width(), list_->fontMetrics().height());
  option.features = QStyleOptionViewItem::HasDisplay;
  option.font = list_->font();
  option.fontMetrics = QFontMetrics(option.font);
  option.text = QString(1000, QLatin1Char(' '));
  const qreal width = list_->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, list_).width();
  const QFontMetricsF fm(list_->font());
  const qreal blank = fm.horizontalAdvance(QLatin1Char(' '));
  int chars = blank > 0 ? static_cast<int>(std::max<qreal>(0, width) / blank) : 0;
  // A face whose digits are not as wide as its blank: the digits decide.
  while (chars > 0 && fm.horizontalAdvance(QString(chars, QLatin1Char('0'))) > width) --chars;
  const ScheduleColumns columns = scheduleColumns(chars);
  model_->setColumns(columns);
  header_->setText(qText(scheduleListHeader(columns)));
  // The list is named by its columns, as the head above it shows them.
  QStringList names;
  for (const std::string& n : scheduleListColumnNames(columns)) names << qText(n);
  list_->setAccessibleName(names.join(QStringLiteral(", ")));
}

void ScheduleWindow::showSummary() {
  // Seven rows, or eight with SAC's last installment in grid row 5.
  const bool lastRow = summary_.rows.size() > 7;
  for (std::size_t row = 1; row <= summaryLabels_.size(); ++row) {
    const std::array<QLabel*, 3>& labels = summaryLabels_[row - 1];
    const bool shown = row != 5 || lastRow;
    const std::size_t from = row < 5 || lastRow ? row : row - 1;
    for (QLabel* l : labels) {
      if (!l) continue;
      l->setVisible(shown);
      const std::size_t column = l == labels[0] ? 0 : l == labels[1] ? 1 : 2;
      l->setText(shown ? qText(summary_.rows[from][column]) : QString());
      // A number cut at its left reads as another number: values keep their width.
      if (column > 0) l->setMinimumWidth(l->sizeHint().width());
    }
  }
}

bool ScheduleWindow::chooseSystem(AmortisationSystem system) {
  if (system != table_.system) {
    Schedule next;
    const WaitCursor wait;
    if (const auto failure = prepareSchedule(state_, next, system)) {
      reportScheduleFailure(this, *failure);
    } else {
      table_ = std::move(next);
      summary_ = scheduleSummary(table_, separators_);
      model_->tableChanged();
      showSummary();
    }
  }
  // The choice shows the system of the table, also when the one asked for made none.
  system_->setCurrentIndex(static_cast<int>(table_.system));
  return table_.system == system;
}

void ScheduleWindow::save() {
  // A spreadsheet reads the numbers in the user's conventions; where the comma is the decimal
  // point the fields are parted by semicolons, as such a spreadsheet expects.
  const SheetConventions conventions{separators_.point == ',' ? ';' : ',', separators_.point, "\r\n", true};
  saveTextFileAs(this,
                 {uiText(sheetFilesText) + QStringLiteral(" (*.csv)"), uiText(allFilesText) + QStringLiteral(" (*)")},
                 QStringLiteral("csv"), renderScheduleSheet(table_, conventions));
  restoreDefault(save_);
}

// Each command ends here, so that Enter closes the window again after a button has been used.
void ScheduleWindow::restoreDefault(QPushButton* pressed) {
  pressed->setDefault(false);
  close_->setDefault(true);
  close_->setFocus();
}

void ScheduleWindow::copy() {
  {
    // The window speaks the user's language; the copy, which other programs read, the calculator's own.
    const TextLanguageScope own("");
    copySchedule(table_.loan, scheduleSummary(table_, separators_), separators_, table_.system);
  }
  copy_->setText(uiText(copiedText));
  restoreDefault(copy_);
}

void ScheduleWindow::graph() {
  if (table_.loan.n > 1) {
    ScheduleGraph graph(this, table_, separators_, twoColour_);
    graph.exec();
  } else {
    QApplication::beep();
  }
  restoreDefault(graph_);
}

void ScheduleWindow::print() {
  printSchedule(this, summary_, table_, separators_);
  restoreDefault(print_);
}
