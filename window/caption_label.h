#pragma once

#include <QWidget>

class FaceResources;

// An f or g caption between the key rows (numbered 4200 or 4300 + its key code), or a group label
// (BOND, CLEAR, DEPRECIATION) whose bracket spans the keys it groups.
class CaptionLabel : public QWidget {
  Q_OBJECT
 public:
  CaptionLabel(int id, const QString& text, FaceResources& resources, QWidget* parent);

  int id() const { return id_; }
  QString text() const { return text_; }
  void setText(const QString& text);
  // Whether the face has a symbol font that draws the radical (the square-root caption).
  void setSymbolFontOk(bool ok) { symbolFontOk_ = ok; }

 signals:
  void clicked(int id);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  void paintCaption(QPainter& p);
  void paintGroup(QPainter& p);

  int id_;
  QString text_;
  FaceResources* resources_;
  bool symbolFontOk_ = false;
};

// Width of the pen of the bars and hats for a label of that height (0 draws the thinnest line).
int barPenWidth(int labelHeight);
