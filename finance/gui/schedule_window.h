#pragma once

#include <QAbstractListModel>
#include <QString>
#include <functional>
#include <optional>

#include "finance/schedule.h"
#include "finance/schedule_text.h"
#include "widgets/dialog_background.h"

class QLabel;
class QListView;
class QPushButton;
struct MachineState;

// The list's lines, made when the view asks for them: the view stays fast for 2,044 payments.
class ScheduleListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  ScheduleListModel(const Schedule& table, char groupSep, char pointChar, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // Lays the lines out again when the columns change.
  void setColumns(const ScheduleColumns& columns);
  const ScheduleColumns& columns() const { return columns_; }

 private:
  const Schedule& table_;
  char groupSep_, pointChar_;
  ScheduleColumns columns_;
};

// What the user is told when the schedule cannot be opened.
struct ScheduleFailure {
  QString text;
  QString caption;
  enum Kind { refused, fault, libraryError } kind;
};

// The schedule of the registers, or why there is none (too many payments, a fault).
std::optional<ScheduleFailure> prepareSchedule(const MachineState& s, Schedule& table);

// "Esquema de Amortização": the loan in the financial registers as a monthly loan, with its list
// of payments, and the copy, graph and print commands. It never changes the registers.
class ScheduleWindow : public TiledDialog {
  Q_OBJECT
 public:
  // table: computed from the registers by prepareSchedule.
  ScheduleWindow(QWidget* owner, const MachineState& s, Schedule table, bool twoColour);

  const Schedule& table() const { return table_; }
  const ScheduleSummary& summary() const { return summary_; }
  ScheduleListModel* model() const { return model_; }
  QListView* list() const { return list_; }
  QLabel* columnHeader() const { return header_; }
  QPushButton* closeButton() const { return close_; }

  // The commands of the buttons 1001 (copy), 1002 (graph) and 1003 (print).
  void copy();
  void graph();
  void print();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void updateColumns();
  // After each command the close button is the default again and has the focus.
  void restoreDefault(QPushButton* pressed);

  Schedule table_;
  ScheduleSummary summary_;
  char groupSep_, pointChar_;
  bool twoColour_;
  ScheduleListModel* model_ = nullptr;
  QListView* list_ = nullptr;
  QLabel* header_ = nullptr;
  QPushButton *close_ = nullptr, *copy_ = nullptr, *graph_ = nullptr, *print_ = nullptr;
};

// Opens the schedule modally over owner, after releasing a schedule copy still on the clipboard;
// a schedule that cannot be made is reported in a message box instead. working(true) and
// working(false) bracket the computation of the rows.
void openScheduleWindow(QWidget* owner, const MachineState& s, bool twoColour,
                        const std::function<void(bool)>& working = {});
