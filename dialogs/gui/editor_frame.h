#pragma once

#include <QDialog>
#include <QFont>
#include <QRect>

// Sizing and background of the editors until the dialogs share one helper for them.

// The units of a dialog template for the dialog's font: a quarter of the average character
// width across, an eighth of the height down.
class EditorUnits {
 public:
  explicit EditorUnits(const QFont& font);
  int x(int units) const { return units * cx_ / 4; }
  int y(int units) const { return units * cy_ / 8; }
  QRect rect(int left, int top, int width, int height) const { return {x(left), y(top), x(width), y(height)}; }

 private:
  int cx_, cy_;
};

// A dialog whose background is the "dlgbk" tile.
class EditorDialog : public QDialog {
 public:
  explicit EditorDialog(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
