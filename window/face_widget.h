#pragma once

#include <QWidget>
#include <array>

#include "engine/display_control.h"
#include "engine/key_codes.h"
#include "window/face_layout.h"
#include "window/face_resources.h"

class CaptionLabel;
class DisplayWidget;
class KeyButton;

// The calculator face: its background and frame, the display, 39 keys, the f and g captions
// and the three group labels, laid out in proportion to its size.
class FaceWidget : public QWidget, public FaceResources::Client {
  Q_OBJECT
 public:
  FaceWidget(DisplayControl& display, QWidget* parent);

  FaceResources& resources() { return resources_; }
  // The screen's colour count and width: they choose the palette and the prefix keys' captions.
  void setScreen(int colours, int width);
  DisplayWidget* displayWindow() const { return display_; }
  // The key at row 1..4, column 1..10, or null (row 4 column 6 and outside the keypad).
  KeyButton* keyWindow(int row, int column) const;
  // The key window of a key code (its row and column), or null.
  KeyButton* keyOf(int code) const;
  CaptionLabel* label(int id) const;
  const FaceLayout& layout() const { return layout_; }

  // Places every child for the face's size and makes the fonts again (at once when the window is
  // on the screen, else before its first paint).
  void layOut();

  // FaceResources::Client
  FontInputs fontInputs() const override;
  void applyFontOutcome(const FontOutcome& outcome) override;

 signals:
  void keyClicked(KeyButton* key);
  void keyPressedLook(KeyButton* key, bool down);
  void helpClicked(int id);
  // After every layout (the display text is then set again).
  void laidOut();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  CaptionLabel* addLabel(int id);
  // Whether the window system shows the window.
  bool onScreen() const;

  FaceResources resources_;
  FaceLayout layout_;
  DisplayWidget* display_ = nullptr;
  std::array<std::array<KeyButton*, 10>, 4> keys_{};
  std::array<std::array<CaptionLabel*, 10>, 4> fCaptions_{};
  std::array<std::array<CaptionLabel*, 10>, 4> gCaptions_{};
  std::array<CaptionLabel*, 3> groups_{};
};

// The face's background fill and frame (bevel and sunken inner line) for a W x H face.
void paintFaceFrame(QPainter& p, const QBrush& faceBrush, int width, int height);
