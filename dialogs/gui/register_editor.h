#pragma once

#include <array>

#include "engine/machine_state.h"
#include "widgets/dialog_background.h"

class NumberFieldEdit;
class QPushButton;

// "EDITREG": the twenty storage registers R0..R9 and R.0..R.9 in fields typed in the user's
// conventions. The fields work on their own copy; OK writes all twenty, Cancel nothing.
class RegisterEditor : public TiledDialog {
  Q_OBJECT
 public:
  RegisterEditor(MachineState& s, QWidget* owner);

  // Field k (0..19) stands for register k; its control id is 200 + k.
  NumberFieldEdit* field(int k) const { return fields_[k]; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

  void accept() override;

 private:
  MachineState& state_;
  std::array<NumberFieldEdit*, registerCount> fields_{};
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};
