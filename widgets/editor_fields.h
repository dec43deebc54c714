#pragma once

#include <QLineEdit>
#include <string>

#include "dialogs/number_field.h"

struct MachineState;

// A number field of the editors. While it has the focus it shows the value in full precision
// (or the text it refused, for correction), all selected; when it loses the focus it reads its
// text and shows the value in its shown form, or "Error".
class NumberFieldEdit : public QLineEdit {
  Q_OBJECT
 public:
  using ShownText = std::string (*)(const MachineState&, Real);
  NumberFieldEdit(const MachineState& s, ShownText shown, QWidget* parent);

  const NumberField& field() const { return field_; }
  // Stands for value again, the refused text forgotten, and shows it.
  void reset(Real value);
  // What losing the focus does: reads the text and shows the result.
  void leave();
  // Reads the text as leave() does, then shows it as entered again.
  void commit();
  // Shows what entering the field shows, selected.
  void showEntry();

 signals:
  void left();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void showValue();

  const MachineState& state_;
  ShownText shown_;
  NumberField field_;
};

// A group count or the number of the last group: two characters, read as an integer when the
// field loses the focus and shown again as a positive number or nothing.
class IntegerFieldEdit : public QLineEdit {
  Q_OBJECT
 public:
  // limited: the number of the last group, kept within 1..20.
  IntegerFieldEdit(bool limited, QWidget* parent);

  // The field's number as OK and the expansion read it (an empty field is 0).
  int value() const;
  void setValue(int value);
  void leave();

 signals:
  void left();

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool limited_;
};

// Whether the focus went away for good (a context menu of the field is not leaving it).
bool leavesField(const QFocusEvent* event);
// A command taken from the keyboard (Enter for OK, a button's Alt+letter) leaves the focus in
// the field being typed in: what was typed there is read as if the field were left, and the
// field stays entered.
void commitFocusedField(QWidget* dialog);
