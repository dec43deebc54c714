/*
 * Lets the user edit the cash-flow groups, the last group's number and the rate, and works out NPV
 * and IRR from them. The constructor fills the fields from a snapshot of the machine state;
 * afterwards the edits live in the fields, and edits() collects them again by slot number.
 * Calculating and copying work on such a collection, while OK is the step that applies it to the
 * state. These commands first commit the field being typed in, and run inside trapped(), which
 * turns a MathError into a message. Leaving an input field blanks the results, since they may no
 * longer match.
 */
#include "dialogs/gui/cash_flow_editor.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "dialogs/gui/x_clipboard.h"
#include "dialogs/number_field.h"
#include "engine/errors.h"
#include "finance/cash_flows.h"
#include "finance/solver.h"
#include "platform/wait_cursor.h"
#include "resources/gui/ui_text.h"
#include "widgets/dialog_units.h"
#include "widgets/editor_fields.h"

namespace {

// Template 4, "EDITCF"; the texts of its unnumbered controls are numbered from 300.
constexpr int templateNumber = 4, groupLabelText = 300, timesText = 330, valueHeadingText = 331, countHeadingText = 332,
              lastGroupText = 333, nText = 334, rateText = 335, iText = 336, npvText = 337, irrText = 338;
constexpr int messageCaption = 31002, badCashFlows = 31101;
// The position in this list is also the index in buttons_ and the place in the button row, so both
// must have the same length.
constexpr int buttonIds[] = {1, 2, 120, 121, 125, 126};
constexpr int flowsBox = 122, registersBox = 123, resultsBox = 124;

QString text(int control) { return dialogText(templateNumber, control); }

QString fieldText(const std::string& s) { return QString::fromStdString(s); }

// The rectangle is relative to the parent, which also owns the label and deletes it.
QLabel* label(QWidget* parent, const QString& text, const QRect& at, Qt::Alignment align) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(align | Qt::AlignVCenter);
  l->setGeometry(at);
  return l;
}

}  // namespace

// This body runs before the base classes delete the child widgets, so every child can still be
// reached here.
CashFlowEditor::~CashFlowEditor() {
  // The field with the focus leaves as the dialog goes and says so; by then the editor it would
  // tell is no longer one (a call into a half-destroyed object).
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

CashFlowEditor::CashFlowEditor(MachineState& s, QWidget* owner) : TiledDialog(owner, closeOnlyDialogFlags), state_(s) {
  setObjectName(QStringLiteral("EDITCF"));
  setWindowTitle(text(0));
  const DialogUnits du = applyTemplate(*this, 279, 262);
  const CashFlowEdits start = cashFlowEditsOf(s);

  auto* flows = new QGroupBox(text(flowsBox), this);
  flows->setGeometry(du.rect(6, 4, 267, 172));
  auto* registers = new QGroupBox(text(registersBox), this);
  registers->setGeometry(du.rect(6, 180, 150, 44));
  auto* results = new QGroupBox(text(resultsBox), this);
  results->setGeometry(du.rect(160, 180, 113, 44));

  // Two columns of groups: 0..9 on the left, 10..20 on the right; positions within the box.
  for (int column = 0; column < 2; ++column) {
    // In units, the value fields start at 6 + 16 + 2 = 24 on the left and 136 + 28 + 2 = 166 on
    // the right, where the labels are wider.
    const int left = 6 + column * 130;
    const int labelWidth = column == 0 ? 16 : 28;
    const int valueLeft = left + labelWidth + 2;
    label(flows, text(valueHeadingText), du.rect(valueLeft, 10, 62, 10), Qt::AlignCenter);
    label(flows, text(countHeadingText), du.rect(valueLeft + 72, 10, 16, 10), Qt::AlignCenter);
    const int first = column * 10, last = column == 0 ? 9 : 20;
    for (int k = first; k <= last; ++k) {
      // Rows count from the top of their own column: group 13 is row 3 on the right, at 22 + 39 =
      // 61.
      const int top = 22 + 13 * (k - first);
      QLabel* name = label(flows, text(groupLabelText + k), du.rect(left, top, labelWidth, 12), Qt::AlignCenter);
      auto* value = new NumberFieldEdit(state_, displayFieldText, flows);
      // Value fields are named field200 to field220, with the rate following as field221; counts
      // are field400 to field420, with the last group's number as field421.
      value->setObjectName(QStringLiteral("field%1").arg(200 + k));
      value->setAlignment(Qt::AlignRight);
      value->setGeometry(du.rect(valueLeft, top, 62, 12));
      value->reset(start.values[k]);
      // Named by what it holds, with no buddy: a reader speaks a buddy label's text ("1")
      // instead of the name.
      value->setAccessibleName(uiText(textId(33011), {name->text().toStdString()}));
      label(flows, text(timesText), du.rect(valueLeft + 63, top, 8, 12), Qt::AlignCenter);
      auto* count = new IntegerFieldEdit(false, flows);
      count->setObjectName(QStringLiteral("field%1").arg(400 + k));
      count->setAccessibleName(text(countHeadingText) + QLatin1Char(' ') + name->text());
      count->setGeometry(du.rect(valueLeft + 72, top, 16, 12));
      // A zero count stays an empty field, as CashFlowEdits defines it.
      if (state_.nj[k] != 0) count->setText(QString::number(state_.nj[k]));
      // The index is the slot number of CashFlowEdits, which lets edits() copy field by field; the
      // rate joins at slot 21 below.
      values_[k] = value;
      counts_[k] = count;
    }
  }

  label(registers, text(lastGroupText), du.rect(6, 12, 72, 12), Qt::AlignLeft);
  lastGroup_ = new IntegerFieldEdit(true, registers);
  lastGroup_->setObjectName(QStringLiteral("field421"));
  lastGroup_->setGeometry(du.rect(80, 12, 16, 12));
  lastGroup_->setValue(start.lastGroup);
  lastGroup_->setAccessibleName(uiText(textId(33012)));
  label(registers, text(nText), du.rect(98, 12, 16, 12), Qt::AlignLeft);
  QLabel* rateName = label(registers, text(rateText), du.rect(6, 27, 60, 12), Qt::AlignLeft);
  auto* rate = new NumberFieldEdit(state_, rateFieldText, registers);
  rate->setObjectName(QStringLiteral("field221"));
  rate->setGeometry(du.rect(66, 27, 60, 12));
  rate->reset(start.values[CashFlowEdits::rateSlot]);
  // Unlike the group fields, this one gets no accessible name of its own: its label serves as the
  // name.
  rateName->setBuddy(rate);
  values_[CashFlowEdits::rateSlot] = rate;
  label(registers, text(iText), du.rect(128, 27, 16, 12), Qt::AlignLeft);

  label(results, text(npvText), du.rect(6, 12, 20, 12), Qt::AlignLeft);
  npv_ = label(results, QString(), du.rect(28, 12, 80, 12), Qt::AlignLeft);
  npv_->setObjectName(QStringLiteral("result1001"));
  // A reader reaches the results with Tab, and is taken there after Calcula.
  npv_->setFocusPolicy(Qt::TabFocus);
  label(results, text(irrText), du.rect(6, 27, 20, 12), Qt::AlignLeft);
  irr_ = label(results, QString(), du.rect(28, 27, 80, 12), Qt::AlignLeft);
  irr_->setObjectName(QStringLiteral("result1000"));
  irr_->setFocusPolicy(Qt::TabFocus);

  for (std::size_t b = 0; b < buttons_.size(); ++b) {
    auto* button = new QPushButton(text(buttonIds[b]), this);
    // The six buttons start at 8, 53, 98, 143, 188 and 233 units.
    button->setGeometry(du.rect(8 + 45 * static_cast<int>(b), 236, 40, 14));
    buttons_[b] = button;
  }
  // button() searches buttons_, so these lines must come after the loop that fills it.
  button(1)->setDefault(true);
  // Going through trapped() means that a MathError while committing or applying shows a message
  // and leaves the dialog open, as closing is the last step of accept().
  connect(button(1), &QPushButton::clicked, this, [this] { trapped([this] { accept(); }); });
  connect(button(2), &QPushButton::clicked, this, &QDialog::reject);
  connect(button(120), &QPushButton::clicked, this, &CashFlowEditor::clearAll);
  connect(button(121), &QPushButton::clicked, this, &CashFlowEditor::calculate);
  connect(button(125), &QPushButton::clicked, this, &CashFlowEditor::copyFlows);
  connect(button(126), &QPushButton::clicked, this, [this] {
    // Without a help function set, the button does nothing.
    if (showHelp) showHelp(helpContext);
  });

  for (NumberFieldEdit* f : values_) connect(f, &NumberFieldEdit::left, this, &CashFlowEditor::clearResults);
  for (IntegerFieldEdit* f : counts_) connect(f, &IntegerFieldEdit::left, this, &CashFlowEditor::clearResults);
  // A new last group changes which groups take part, so the fields are enabled or disabled again
  // as well.
  connect(lastGroup_, &IntegerFieldEdit::left, this, [this] {
    clearResults();
    applyEnablingRule();
  });
  applyEnablingRule();

  // Kept as a replaceable function; trapped() shows nothing if it is empty. The default box blocks
  // until it is closed.
  showMathError = [this](const QString& message) {
    QMessageBox box(QMessageBox::NoIcon, uiText(messageCaption), message, QMessageBox::Ok, this);
    box.exec();
  };
  values_[0]->setFocus();
}

QPushButton* CashFlowEditor::button(int id) const {
  for (std::size_t b = 0; b < buttons_.size(); ++b)
    if (buttonIds[b] == id) return buttons_[b];
  // Reached only for a number outside buttonIds; the constructor uses the result unchecked, so it
  // must pass listed numbers.
  return nullptr;
}

// Runs a command and reports a MathError instead of letting it escape into Qt's event handling.
// Changes the command made before the error are not undone, and other exceptions pass through.
void CashFlowEditor::trapped(const std::function<void()>& command) {
  try {
    command();
  } catch (const MathError& e) {
    // Library errors beep and show their own text; every other number gets the one general message
    // about bad cash flows.
    const bool library = isLibraryKind(e.id);
    if (library) QApplication::beep();
    if (showMathError) showMathError(library ? QString::fromStdString(errorText(e.id)) : uiText(badCashFlows));
  }
}

// With 3 as the last group, groups 0 to 3 are enabled and 4 to 20 disabled. Disabling leaves a
// field's contents alone, so edits() still collects them. The rate, in slot 21, is outside the
// loop and stays as it is.
void CashFlowEditor::applyEnablingRule() {
  const int c = lastGroup_->value();
  for (int k = 0; k < cashFlowGroups; ++k) {
    const bool on = groupFieldsEnabled(k, c);
    values_[k]->setEnabled(on);
    counts_[k]->setEnabled(on);
  }
}

void CashFlowEditor::showResults(const QString& npv, const QString& irr) {
  npv_->setText(npv);
  irr_->setText(irr);
  // Named with their headings: "NPV: 1.234,56", "IRR: 10,00%".
  npv_->setAccessibleName(text(npvText) + QLatin1Char(' ') + npv.trimmed());
  // The text is trimmed because cleared results are a single blank, which would otherwise be added
  // to the spoken name.
  irr_->setAccessibleName(text(irrText) + QLatin1Char(' ') + irr.trimmed());
}

void CashFlowEditor::clearResults() { showResults(QStringLiteral(" "), QStringLiteral(" ")); }

// Number fields give their working value, not the text on screen, so each caller commits the
// focused field first.
CashFlowEdits CashFlowEditor::edits() const {
  CashFlowEdits e;
  for (int k = 0; k < CashFlowEdits::slotCount; ++k) e.values[k] = values_[k]->field().workingValue;
  for (int k = 0; k < cashFlowGroups; ++k) e.counts[k] = counts_[k]->value();
  e.lastGroup = lastGroup_->value();
  return e;
}

// Resets the fields only; the machine state is not given the zeros until OK, and Cancel drops
// them.
void CashFlowEditor::clearAll() {
  trapped([this] {
    // Must precede applyEnablingRule(), which reads this field: with 1, only groups 0 and 1 remain
    // enabled.
    lastGroup_->setValue(1);
    for (NumberFieldEdit* f : values_) f->reset(0);
    // Every field shows zero as the display would, the rate's too.
    values_[CashFlowEdits::rateSlot]->setText(fieldText(displayFieldText(state_, 0)));
    for (IntegerFieldEdit* f : counts_) f->clear();
    applyEnablingRule();
    // The field being typed in (Alt+T) starts over as entered.
    if (auto* f = qobject_cast<NumberFieldEdit*>(focusWidget())) f->showEntry();
  });
}

void CashFlowEditor::calculate() {
  trapped([this] {
    // Has to come before edits() is called, or a number still being typed would be missing from
    // the calculation.
    commitFocusedField(this);
    // A screen reader speaks the object that has the focus: with one at work the focus goes to the
    // results (before they are shown, as leaving a field clears them); without one the field
    // being typed in keeps it.
    if (QAccessible::isActive()) npv_->setFocus(Qt::OtherFocusReason);
    // Lives inside the command, so it is already destroyed when trapped() shows an error message.
    WaitCursor wait;
    const CashFlowEdits e = edits();
    CashFlowSeries series;
    // Flows that cannot be expanded put the error text in both results, with no message box.
    if (expandCashFlowEdits(e, series) != 0) {
      showResults(fieldText(fieldErrorText()), fieldText(fieldErrorText()));
      return;
    }
    // The field holds a percentage and the solver takes a fraction: 10 becomes 0.1.
    const Real rate = e.values[CashFlowEdits::rateSlot] / 100;
    const Real npv = netPresentValue(rate, series.flows.data(), series.count);
    const Real irr = internalRateOfReturn(rate, series.flows.data(), series.count);
    // A rate at or below solverFailure means that none was found, so it is tested before scaling.
    // NPV is still shown then. A found rate of 0.1 appears as 10 with a percent sign.
    showResults(fieldText(displayFieldText(state_, npv)), irr <= solverFailure
                                                              ? fieldText(fieldErrorText())
                                                              : fieldText(displayFieldText(state_, irr * 100) + '%'));
  });
}

void CashFlowEditor::copyFlows() {
  trapped([this] {
    commitFocusedField(this);
    CashFlowSeries series;
    // Flows that cannot be expanded leave the clipboard untouched, without a message.
    if (expandCashFlowEdits(edits(), series) != 0) return;
    putTextOnClipboard(cashFlowCopyText(series));
  });
}

// The order matters: commit the typed field, apply the edits, then close. An exception in either
// of the first two skips the closing.
void CashFlowEditor::accept() {
  commitFocusedField(this);
  applyCashFlowEdits(state_, edits());
  QDialog::accept();
}
