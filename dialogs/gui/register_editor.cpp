#include "dialogs/gui/register_editor.h"

#include <QLabel>
#include <QPushButton>

#include "resources/gui/ui_text.h"
#include "widgets/dialog_units.h"
#include "widgets/editor_fields.h"

namespace {
// Template 5, "EDITREG"; the headings' text is its unnumbered control 300.
constexpr int templateNumber = 5, headingText = 300;
constexpr int firstField = 200, firstLabel = 100;
constexpr int rowsPerColumn = 10;
}  // namespace

RegisterEditor::RegisterEditor(MachineState& s, QWidget* owner) : TiledDialog(owner, closeOnlyDialogFlags), state_(s) {
  setObjectName(QStringLiteral("EDITREG"));
  setWindowTitle(dialogText(templateNumber, 0));
  const DialogUnits du = applyTemplate(*this, 232, 178);

  for (int column = 0; column < 2; ++column) {
    const int left = 8 + column * 112;
    auto* heading = new QLabel(dialogText(templateNumber, headingText), this);
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(du.rect(left + 20, 6, 80, 10));
    for (int row = 0; row < rowsPerColumn; ++row) {
      const int k = column * rowsPerColumn + row;
      const int top = 18 + 13 * row;
      auto* label = new QLabel(dialogText(templateNumber, firstLabel + k), this);
      label->setAlignment(Qt::AlignCenter);
      label->setGeometry(du.rect(left, top + 1, 16, 10));
      auto* field = new NumberFieldEdit(state_, displayFieldText, this);
      field->setObjectName(QStringLiteral("field%1").arg(firstField + k));
      field->setGeometry(du.rect(left + 20, top, 80, 12));
      // Named by what it holds ("Registrador R.5"), not by the bare label ".5": no buddy, as a
      // reader would speak the buddy label's text instead of the name (the labels have no
      // access key to lend).
      field->setAccessibleName(uiText(textId(33010), {label->text().toStdString()}));
      field->reset(s.reg[k]);
      fields_[k] = field;
    }
  }
  ok_ = new QPushButton(dialogText(templateNumber, 1), this);
  ok_->setDefault(true);
  ok_->setGeometry(du.rect(56, 156, 50, 14));
  cancel_ = new QPushButton(dialogText(templateNumber, 2), this);
  cancel_->setGeometry(du.rect(126, 156, 50, 14));
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  fields_[0]->setFocus();
}

void RegisterEditor::accept() {
  // Must come before the copy: Enter leaves the focus in the field, whose new text has not yet
  // reached workingValue.
  commitFocusedField(this);
  for (int k = 0; k < registerCount; ++k) state_.reg[k] = fields_[k]->field().workingValue;
  QDialog::accept();
}
