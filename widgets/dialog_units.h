#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

// The units of a dialog template for a dialog font: a horizontal unit is a quarter of the font's
// average character width, a vertical unit an eighth of its height.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  DialogUnits(int charWidth, int charHeight) : cx_(charWidth), cy_(charHeight) {}

  int x(int units) const { return units * cx_ / 4; }
  int y(int units) const { return units * cy_ / 8; }
  QSize size(int width, int height) const { return {x(width), y(height)}; }
  QRect rect(int left, int top, int width, int height) const { return {x(left), y(top), x(width), y(height)}; }
  int charWidth() const { return cx_; }
  int charHeight() const { return cy_; }

 private:
  int cx_, cy_;
};

// The font of a dialog that names none (the system's own dialog font), at that point size.
QFont systemDialogFont(int pointSize = 10);

class QWidget;
// Gives a window the template's font (the system dialog font when none is named) and its size
// in dialog units; returns the units for placing its controls.
DialogUnits applyTemplate(QWidget& window, int width, int height, const QFont& font = systemDialogFont());

// A dialog template's caption (control 0) or control text from the string table.
QString dialogText(int templateNumber, int control);
