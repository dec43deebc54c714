#include "widgets/editor_fields.h"

#include <QFocusEvent>

#include "dialogs/cash_flow_edits.h"

bool leavesField(const QFocusEvent* event) { return event->reason() != Qt::PopupFocusReason; }

void commitFocusedField(QWidget* dialog) {
  // Only what the user typed since entering: a command does not clear results for nothing.
  auto* edit = qobject_cast<QLineEdit*>(dialog->focusWidget());
  if (!edit || !edit->isModified()) return;
  if (auto* f = qobject_cast<NumberFieldEdit*>(edit)) f->commit();
  if (auto* f = qobject_cast<IntegerFieldEdit*>(edit)) f->leave();
}

NumberFieldEdit::NumberFieldEdit(const MachineState& s, ShownText shown, QWidget* parent)
    : QLineEdit(parent), state_(s), shown_(shown) {
  setMaxLength(NumberField::maxChars);
}

void NumberFieldEdit::reset(Real value) {
  field_.reset(value);
  showValue();
}

void NumberFieldEdit::leave() {
  field_.leave(state_, text().toStdString());
  showValue();
  emit left();
}

void NumberFieldEdit::commit() {
  leave();
  showEntry();
}

void NumberFieldEdit::showEntry() {
  setText(QString::fromStdString(field_.entryText(state_)));
  selectAll();
}

void NumberFieldEdit::showValue() {
  setText(QString::fromStdString(field_.fieldInError ? fieldErrorText() : shown_(state_, field_.workingValue)));
}

void NumberFieldEdit::focusInEvent(QFocusEvent* event) {
  if (leavesField(event)) showEntry();
  QLineEdit::focusInEvent(event);
}

void NumberFieldEdit::focusOutEvent(QFocusEvent* event) {
  if (leavesField(event)) leave();
  QLineEdit::focusOutEvent(event);
}

IntegerFieldEdit::IntegerFieldEdit(bool limited, QWidget* parent) : QLineEdit(parent), limited_(limited) {
  setMaxLength(2);
  setAlignment(Qt::AlignCenter);
}

int IntegerFieldEdit::value() const { return readFieldInteger(text().toStdString()); }

void IntegerFieldEdit::setValue(int value) { setText(QString::fromStdString(integerFieldText(value))); }

void IntegerFieldEdit::leave() {
  const int v = value();
  setValue(limited_ ? limitGroupCount(v) : v);
  emit left();
}

void IntegerFieldEdit::focusOutEvent(QFocusEvent* event) {
  if (leavesField(event)) leave();
  QLineEdit::focusOutEvent(event);
}
