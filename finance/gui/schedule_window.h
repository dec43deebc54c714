#pragma once

#include <QAbstractListModel>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "engine/machine_state.h"
#include "finance/schedule.h"
#include "finance/schedule_text.h"
#include "widgets/dialog_background.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QListView;
class QPushButton;

// The list's lines, made when the view asks for them: the view stays fast for 2,044 payments.
class ScheduleListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  ScheduleListModel(const Schedule& table, Separators separators, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // Lays the lines out again when the columns change.
  void setColumns(const ScheduleColumns& columns);
  // The table was made anew (another system): every line changes, and their count may.
  void tableChanged();
  const ScheduleColumns& columns() const { return columns_; }

 private:
  const Schedule& table_;
  Separators separators_;
  ScheduleColumns columns_;
};

// What the user is told when the schedule cannot be opened.
struct ScheduleFailure {
  QString text;
  QString caption;
  enum Kind { refused, fault, libraryError } kind;
};

// The schedule of the registers by the system's rules, or why there is none (too many payments,
// a fault).
std::optional<ScheduleFailure> prepareSchedule(const MachineState& s, Schedule& table,
                                               AmortisationSystem system = AmortisationSystem::price);
// Tells the user why a schedule cannot be made, in a message box over owner.
void reportScheduleFailure(QWidget* owner, const ScheduleFailure& failure);

// "Esquema de Amortização": the loan in the financial registers as a monthly loan, with its list
// of payments, the choice of amortisation system, and the copy, graph, print and save commands.
// It never changes the registers.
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
  QComboBox* systemChoice() const { return system_; }

  // The commands of the buttons 1001 (copy), 1002 (graph) and 1003 (print), and "Gravar...": the
  // table as a CSV file in the user's conventions (";" between fields where "," is the decimal).
  void copy();
  void graph();
  void print();
  void save();
  // The schedule made again by another system; one that cannot be made is told and the choice
  // goes back. True when the window shows that system.
  bool chooseSystem(AmortisationSystem system);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void updateColumns();
  // The summary's labels from summary_: the payment's row, or for SAC the first and last installment.
  void showSummary();
  // After each command the close button is the default again and has the focus.
  void restoreDefault(QPushButton* pressed);

  MachineState state_;
  Schedule table_;
  ScheduleSummary summary_;
  Separators separators_;
  bool twoColour_;
  ScheduleListModel* model_ = nullptr;
  QListView* list_ = nullptr;
  QLabel* header_ = nullptr;
  QComboBox* system_ = nullptr;
  // The summary's rows as the grid shows them: label, monthly and annual value.
  std::vector<std::array<QLabel*, 3>> summaryLabels_;
  QPushButton *close_ = nullptr, *copy_ = nullptr, *graph_ = nullptr, *print_ = nullptr, *save_ = nullptr;
};

// Opens the schedule modally over owner, after releasing a schedule copy still on the clipboard;
// a schedule that cannot be made is reported in a message box instead. working(true) and
// working(false) bracket the computation of the rows. system is the one shown first, and the
// one the user chose when the window closes.
void openScheduleWindow(QWidget* owner, const MachineState& s, bool twoColour, const std::function<void(bool)>& working,
                        AmortisationSystem& system);
