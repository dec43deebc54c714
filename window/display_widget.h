#pragma once

#include <QWidget>
#include <string>

#include "engine/display_control.h"

class FaceResources;

// The calculator's display: a sunken panel showing the engine's text, the exponent field at its
// right end and the annunciators along the bottom. Its state is the DisplayControl it views,
// which the main window keeps (so annunciators set before the panel exists are not lost).
class DisplayWidget : public QWidget {
  Q_OBJECT
 public:
  static constexpr int controlId = 5003;

  DisplayWidget(DisplayControl& control, FaceResources& resources, QWidget* parent);

  // WM_SETTEXT and the DM_ messages, with the repaint they cause.
  void setText(const std::string& text);
  long message(unsigned msg, long wParam, long lParam);
  QString text() const { return text_; }
  const DisplayControl& control() const { return *control_; }

  // The character height the fitting loop ends at for the current text (for tests).
  int fittedHeight();

 signals:
  void clicked(int controlId);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  void repaintInside();
  QRect innerRect() const;
  // The fitting loop: the font for text and exponent field within the inner width.
  QFont fitFont(const QString& field, int innerWidth) const;

  DisplayControl* control_;
  FaceResources* resources_;
  QString text_;
};
