#pragma once

#include <QString>
#include <array>
#include <functional>

#include "dialogs/cash_flow_edits.h"
#include "engine/machine_state.h"
#include "widgets/dialog_background.h"

class IntegerFieldEdit;
class NumberFieldEdit;
class QLabel;
class QPushButton;

// "EDITCF": the 21 cash-flow groups with their counts, the number of the last group and the
// discount rate, with NPV and IRR computed on the spot and a copy of the flows as text. Works
// on its own copy; OK writes it back, Cancel nothing.
class CashFlowEditor : public TiledDialog {
  Q_OBJECT
 public:
  // The help context of the editor (its menu command).
  static constexpr int helpContext = 2004;

  CashFlowEditor(MachineState& s, QWidget* owner);
  ~CashFlowEditor() override;

  // Value slot k: 0..19 the registers, 20 FV, 21 the rate in percent (controls 200 + k).
  NumberFieldEdit* valueField(int k) const { return values_[k]; }
  // The count of group k, 0..20 (controls 400 + k).
  IntegerFieldEdit* countField(int k) const { return counts_[k]; }
  // The number of the last group (control 421).
  IntegerFieldEdit* lastGroupField() const { return lastGroup_; }
  QLabel* npvResult() const { return npv_; }
  QLabel* irrResult() const { return irr_; }
  QPushButton* button(int id) const;

  // The commands of the buttons.
  void clearAll();
  void calculate();
  void copyFlows();
  void accept() override;

  // Opens the help at a context; the owner fills it in.
  std::function<void(int context)> showHelp;
  // A math error's message, in a box captioned "Error..."; tests fill in their own.
  std::function<void(const QString& text)> showMathError;

 private:
  void applyEnablingRule();
  void clearResults();
  void showResults(const QString& npv, const QString& irr);
  // The dialog's copy as it stands, for the computations and OK.
  CashFlowEdits edits() const;
  // Runs a command under the math-error trap: a fault or a math-library error abandons it with
  // its message, and the dialog stays as it was.
  void trapped(const std::function<void()>& command);

  MachineState& state_;
  std::array<NumberFieldEdit*, CashFlowEdits::slotCount> values_{};
  std::array<IntegerFieldEdit*, cashFlowGroups> counts_{};
  IntegerFieldEdit* lastGroup_ = nullptr;
  QLabel* npv_ = nullptr;
  QLabel* irr_ = nullptr;
  std::array<QPushButton*, 6> buttons_{};
};
