/*
 * Builds the about dialog from a set of machine facts handed in by the caller. The fact texts are
 * composed first, because their widths decide the font; one bold face is then chosen for every
 * label and fact, and the rows are laid out around the widest label. Painting uses the icon and
 * title rectangles that the constructor worked out. Each text carries its control number in its
 * object name, which is how it is found again later.
 */
#include "dialogs/gui/about_box.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "engine/formatter.h"
#include "resources/gui/ui_text.h"
#include "widgets/dialog_units.h"

namespace {

constexpr int aboutTemplate = 2;

}  // namespace

std::array<QString, 4> aboutFactTexts(const MachineFacts& facts, char thousandsSep) {
  const QString livre = uiText(20004);
  // " : " with the volume in place of its first character, as a drive letter would stand there.
  QString volume = uiText(20022);
  volume.replace(0, 1, facts.volume);
  // The order is fixed: the constructor pairs these by index with its label and value numbers, so
  // the third text lands in control 1004. The last entry takes the scarcer resource: shares of 40
  // and 25 percent show 25.
  return {uiText(facts.coprocessor ? 20010 : 20009),
          QString::fromStdString(groupThousands(std::to_string(facts.freeMemory), thousandsSep)) + uiText(20023),
          volume + QString::number(facts.volumeFreePercent) + livre,
          QString::number(std::min(facts.filesFreePercent, facts.mappingsFreePercent)) + livre};
}

AboutBox::AboutBox(const MachineFacts& facts, char thousandsSep, QWidget* owner)
    : TiledDialog(owner, closeOnlyDialogFlags) {
  setObjectName(QStringLiteral("aboutBox"));
  setModal(true);
  setWindowTitle(dialogText(aboutTemplate, 0));
  const DialogUnits du = applyTemplate(*this, 157, 110);
  iconBox_ = du.rect(6, 6, 30, 30);
  titleBox_ = du.rect(42, 6, 60, 30);

  const std::array<QString, 4> facts4 = aboutFactTexts(facts, thousandsSep);
  const int labels[] = {110, 112, 113, 115}, values[] = {1001, 1003, 1004, 1006};
  std::array<QString, 4> labelTexts;
  for (int i = 0; i < 4; ++i) labelTexts[i] = dialogText(aboutTemplate, labels[i]);

  // The bold face of every text, no taller than the facts' fields; smaller still where a label
  // and its fact would not fit side by side across the box (the system font here is wider than
  // the one the template was drawn for).
  const int factHeight = du.y(10), margin = du.x(2), gap = du.x(2), across = width() - 2 * margin - gap;
  QFont aboutFont;
  aboutFont.setStyleHint(QFont::SansSerif);
  aboutFont.setWeight(QFont::Bold);
  int labelWidth = 0;
  // Tries sizes from large to small and stops at the first that fits; if none does, the 6 pixel
  // face and its label width stay in use.
  for (int h = std::min(15, factHeight); h >= 6; --h) {
    aboutFont.setPixelSize(h);
    const QFontMetrics m(aboutFont);
    int valueWidth = 0;
    // Starts again for each size, or the maximum would keep the width measured with the larger
    // face. The rows below use the value left by the last size tried.
    labelWidth = 0;
    for (int i = 0; i < 4; ++i) {
      labelWidth = std::max(labelWidth, m.horizontalAdvance(labelTexts[i]));
      valueWidth = std::max(valueWidth, m.horizontalAdvance(facts4[i]));
    }
    if (labelWidth + valueWidth <= across) break;
  }

  addText(105, du.rect(6, 40, 145, 10), Qt::AlignHCenter, dialogText(aboutTemplate, 105))->setFont(aboutFont);
  for (int i = 0; i < 4; ++i) {
    // Only the top and height of this rectangle count; the rows start at 54, 67, 80 and 93 units.
    const QRect row = du.rect(0, 54 + i * 13, 0, 10);
    addText(labels[i], QRect(margin, row.top(), labelWidth, row.height()), Qt::AlignRight, labelTexts[i])
        ->setFont(aboutFont);
    const int valueLeft = margin + labelWidth + gap;
    addText(values[i], QRect(valueLeft, row.top(), width() - margin - valueLeft, row.height()), Qt::AlignLeft,
            facts4[i])
        ->setFont(aboutFont);
  }

  auto* ok = new QPushButton(dialogText(aboutTemplate, 1), this);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  ok->setGeometry(du.rect(117, 6, 34, 14));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QLabel* AboutBox::addText(int control, const QRect& rect, Qt::Alignment alignment, const QString& t) {
  auto* label = new QLabel(t, this);
  // controlText searches by this same pattern, so the two must change together.
  label->setObjectName(QStringLiteral("control%1").arg(control));
  label->setAlignment(alignment | Qt::AlignVCenter);
  label->setGeometry(rect);
  return label;
}

// A number that no label carries gives an empty string.
QString AboutBox::controlText(int control) const {
  const auto* label = findChild<QLabel*>(QStringLiteral("control%1").arg(control));
  return label ? label->text() : QString();
}

void AboutBox::paintEvent(QPaintEvent* event) {
  // The base paints first so that the frames land on top of its background, and its painting has
  // ended before a second painter opens on this widget.
  TiledDialog::paintEvent(event);
  QPainter p(this);
  paintRaisedFrame(p, rect());
  paintIconBox(p, iconBox_);
  paintTitleBox(p, titleBox_);
}
