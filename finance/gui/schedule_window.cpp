#include "finance/gui/schedule_window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "engine/errors.h"
#include "engine/machine_state.h"
#include "finance/gui/schedule_copy.h"
#include "finance/gui/schedule_graph.h"
#include "finance/gui/schedule_print.h"
#include "resources/gui/ui_text.h"
#include "resources/language.h"
#include "widgets/dialog_units.h"

namespace {

constexpr int scheduleTemplate = 3;
constexpr int copiedText = 7016, classNameText = 11001, errorCaptionText = 31002;
// The list is made this many characters wide at first: wide enough for the five columns.
constexpr int initialListChars = 64, initialListLines = 14;

QString qText(const std::string& s) { return QString::fromStdString(s); }

QLabel* valueLabel(const QString& name, const std::string& text, const QFont& font, QWidget* parent) {
  auto* l = new QLabel(qText(text), parent);
  l->setObjectName(name);
  l->setFont(font);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

}  // namespace

// ---- the list ----

ScheduleListModel::ScheduleListModel(const Schedule& table, char groupSep, char pointChar, QObject* parent)
    : QAbstractListModel(parent), table_(table), groupSep_(groupSep), pointChar_(pointChar) {}

int ScheduleListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || table_.rows.empty() ? 0 : static_cast<int>(table_.rows.size()) - 1;
}

QVariant ScheduleListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  // A screen reader hears each value with its column's head, not a row of bare numbers.
  if (role == Qt::AccessibleTextRole)
    return qText(scheduleListSpokenLine(table_, index.row() + 1, columns_, groupSep_, pointChar_));
  if (role != Qt::DisplayRole) return {};
  return qText(scheduleListLine(table_, index.row() + 1, columns_, groupSep_, pointChar_));
}

void ScheduleListModel::setColumns(const ScheduleColumns& columns) {
  if (columns == columns_) return;
  columns_ = columns;
  if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole});
}

// ---- opening ----

std::optional<ScheduleFailure> prepareSchedule(const MachineState& s, Schedule& table) {
  try {
    if (!computeSchedule(loanFromRegisters(s), table))
      return ScheduleFailure{qText(scheduleRefusedText()), QString(), ScheduleFailure::refused};
    // The summary's arithmetic (the annual effective rate) may fault too.
    (void)scheduleSummary(table, s.thousandsSep, s.decimalSep);
  } catch (const MathError& e) {
    const bool library = isLibraryKind(e.id);
    return ScheduleFailure{qText(scheduleFaultText(e.id)), uiText(library ? errorCaptionText : classNameText),
                           library ? ScheduleFailure::libraryError : ScheduleFailure::fault};
  }
  return std::nullopt;
}

void openScheduleWindow(QWidget* owner, const MachineState& s, bool twoColour,
                        const std::function<void(bool)>& working) {
  // A copy made from an earlier opening is no longer offered.
  releaseScheduleCopy();
  Schedule table;
  if (working) working(true);
  const auto failure = prepareSchedule(s, table);
  if (working) working(false);
  if (failure) {
    if (failure->kind != ScheduleFailure::fault) QApplication::beep();
    QMessageBox box(failure->kind == ScheduleFailure::fault ? QMessageBox::Warning : QMessageBox::NoIcon,
                    failure->caption, failure->text, QMessageBox::Ok, owner);
    box.exec();
    return;
  }
  ScheduleWindow window(owner, s, std::move(table), twoColour);
  window.exec();
}

// ---- the window ----

ScheduleWindow::ScheduleWindow(QWidget* owner, const MachineState& s, Schedule table, bool twoColour)
    : TiledDialog(owner),
      table_(std::move(table)),
      summary_(scheduleSummary(table_, s.thousandsSep, s.decimalSep)),
      groupSep_(s.thousandsSep),
      pointChar_(s.decimalSep),
      twoColour_(twoColour) {
  setObjectName(QStringLiteral("scheduleWindow"));
  setWindowTitle(dialogText(scheduleTemplate, 0));
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

  // The summary as the core wrote it: heads, four rows of monthly and annual values, the two totals.
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(qText(summary_.rows[0][1]), this), 0, 1, Qt::AlignRight);
  grid->addWidget(new QLabel(qText(summary_.rows[0][2]), this), 0, 2, Qt::AlignRight);
  for (int row = 1; row <= 4; ++row) {
    grid->addWidget(new QLabel(qText(summary_.rows[row][0]), this), row, 0);
    grid->addWidget(valueLabel(QStringLiteral("value%1").arg(100 + row), summary_.rows[row][1], fixed, this), row, 1);
    grid->addWidget(valueLabel(QStringLiteral("value%1").arg(200 + row), summary_.rows[row][2], fixed, this), row, 2);
  }
  for (int row = 5; row <= 6; ++row) {
    grid->addWidget(new QLabel(qText(summary_.rows[row][0]), this), row, 0);
    grid->addWidget(valueLabel(QStringLiteral("value%1").arg(296 + row), summary_.rows[row][1], fixed, this), row, 1);
  }
  grid->setColumnStretch(3, 1);
  // A user may make the window narrower than the summary (the list then drops a column): the row
  // labels give way, the values never do, since a number cut at its left reads as another number.
  for (int k = 0; k < grid->count(); ++k)
    if (QWidget* label = grid->itemAt(k)->widget())
      label->setMinimumWidth(label->objectName().startsWith(QLatin1String("value")) ? label->sizeHint().width() : 1);

  close_ = new QPushButton(dialogText(scheduleTemplate, 1), this);
  copy_ = new QPushButton(dialogText(scheduleTemplate, 1001), this);
  graph_ = new QPushButton(dialogText(scheduleTemplate, 1002), this);
  print_ = new QPushButton(dialogText(scheduleTemplate, 1003), this);
  close_->setObjectName(QStringLiteral("closeButton"));
  copy_->setObjectName(QStringLiteral("copyButton"));
  graph_->setObjectName(QStringLiteral("graphButton"));
  print_->setObjectName(QStringLiteral("printButton"));
  auto* buttons = new QVBoxLayout;
  // One width for the column, kept when "Copiado" replaces the copy button's longer text.
  int buttonWidth = 0;
  for (QPushButton* b : {close_, copy_, graph_, print_}) buttonWidth = std::max(buttonWidth, b->sizeHint().width());
  for (QPushButton* b : {close_, copy_, graph_, print_}) {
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

  auto* top = new QHBoxLayout;
  top->addLayout(grid, 1);
  top->addLayout(buttons);

  header_ = new QLabel(this);
  header_->setObjectName(QStringLiteral("columnHeader"));
  header_->setFont(fixed);
  header_->setTextFormat(Qt::PlainText);
  header_->setMinimumWidth(1);

  model_ = new ScheduleListModel(table_, groupSep_, pointChar_, this);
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
  layout->addWidget(header_);
  layout->addWidget(list_, 1);
  const DialogUnits du(font());
  resize(std::max(sizeHint().width(), list_->width() + 2 * du.x(7)), sizeHint().height() + fm.height() * 8);
  updateColumns();
}

bool ScheduleWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::Resize) updateColumns();
  return TiledDialog::eventFilter(watched, event);
}

void ScheduleWindow::updateColumns() {
  // The width in characters of the fixed-pitch font decides the layout.
  const int blank = QFontMetrics(list_->font()).horizontalAdvance(QLatin1Char(' '));
  // An item's text starts a focus-frame margin in from each side.
  const int margin = 2 * (list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1);
  const int chars = blank > 0 ? std::max(0, list_->viewport()->width() - margin) / blank : 0;
  const ScheduleColumns columns = scheduleColumns(chars);
  model_->setColumns(columns);
  header_->setText(qText(scheduleListHeader(columns)));
  // The list is named by its columns, as the head above it shows them.
  QStringList names;
  for (const std::string& n : scheduleListColumnNames(columns)) names << qText(n);
  list_->setAccessibleName(names.join(QStringLiteral(", ")));
}

void ScheduleWindow::restoreDefault(QPushButton* pressed) {
  pressed->setDefault(false);
  close_->setDefault(true);
  close_->setFocus();
}

void ScheduleWindow::copy() {
  {
    // The window speaks the user's language; the copy, which other programs read, the calculator's own.
    const TextLanguageScope own("");
    copySchedule(table_.loan, scheduleSummary(table_, groupSep_, pointChar_), groupSep_, pointChar_);
  }
  copy_->setText(uiText(copiedText));
  restoreDefault(copy_);
}

void ScheduleWindow::graph() {
  if (table_.loan.n > 1) {
    ScheduleGraph graph(this, table_, groupSep_, pointChar_, twoColour_);
    graph.exec();
  } else {
    QApplication::beep();
  }
  restoreDefault(graph_);
}

void ScheduleWindow::print() {
  printSchedule(this, summary_, table_, groupSep_, pointChar_);
  restoreDefault(print_);
}
