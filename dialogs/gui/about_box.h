#pragma once

#include <QString>
#include <array>

#include "platform/machine_facts.h"
#include "widgets/dialog_background.h"

class QLabel;

// The four facts as the about box writes them: the coprocessor, the free memory, the free
// share of the current folder's file system, and the lower of the two resources' free shares.
std::array<QString, 4> aboutFactTexts(const MachineFacts& facts, char thousandsSep);

// "About...": the icon, the title picture, the version and the machine's facts, modal.
class AboutBox : public TiledDialog {
 public:
  AboutBox(const MachineFacts& facts, char thousandsSep, QWidget* owner);

  // The text of the control with that number (105, 110..115, 1001..1006).
  QString controlText(int control) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* addText(int control, const QRect& rect, Qt::Alignment alignment, const QString& text);

  QRect iconBox_, titleBox_;
};
