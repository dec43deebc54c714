#pragma once

#include <QAbstractButton>

#include "engine/key_table.h"

class FaceResources;
class QFontMetrics;

// The ENTER caption that fits a key ("E\nN\nT\nE\nR", "Enter" or "ENT") and the rectangle it
// measured in the key.
struct EnterText {
  QString text;
  QRect measured;
};

// One key of the keypad: an owner-drawn push button whose id is its key code and whose text is
// its caption ("&" marks the accelerator letter, drawn underlined).
class KeyButton : public QAbstractButton {
  Q_OBJECT
 public:
  KeyButton(const KeyInfo& info, const QString& caption, FaceResources& resources, QWidget* parent);

  KeyCode code() const { return info_->code; }
  const KeyInfo& info() const { return *info_; }
  void setCaption(const QString& caption);
  QString caption() const { return text(); }
  // The height of an ordinary key (the n key), which scales the bevels of every key.
  void setReferenceHeight(int h) { referenceHeight_ = h; }
  // The font of the caption of a key that draws it with the key or the large font: the key
  // font, or the narrowed one when the key font would run over the bevels.
  QFont captionFont() const;
  // Drawn pressed: selected and holding the focus (keys pressed by a running program have none),
  // or held by the keyboard's pressed look, which outlasts the focus the key had when typed.
  bool drawnPressed() const { return (isDown() && hasFocus()) || lookHeld_; }
  void setLookHeld(bool held) {
    if (held == lookHeld_) return;
    lookHeld_ = held;
    update();
  }

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  bool isPrefixKey() const { return code() == key::f || code() == key::g; }
  // The ENTER caption for a paint with that shift: measured once for each font, size and shift.
  const EnterText& enterText(const QFont& font, const QFontMetrics& m, int shift);

  const KeyInfo* info_;
  FaceResources* resources_;
  int referenceHeight_ = 0;
  bool lookHeld_ = false;

  // What the paints measured, kept for the next paint of the same caption, font and size: the
  // texts do not change from one paint to the next, and a press paints the key twice.
  struct FontChoice {
    QFont key;
    QString caption;
    int space = -1;
    bool narrow = false;
  };
  mutable FontChoice fontChoice_;
  struct EnterLayout {
    QFont font;
    QSize size;
    int shift = -1;
    EnterText laid;
  };
  EnterLayout enterLayouts_[2];  // raised, pressed
};

// The text of a key's caption as drawn on a ENTER key of that size with that font, for tests:
// "E\nN\nT\nE\nR", "Enter" or "ENT".
QString enterCaption(const QFont& font, int width, int height, int shift);
