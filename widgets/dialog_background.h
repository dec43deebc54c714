#pragma once

#include <QDialog>

class Ctl3dBinding;
class QPainter;

// The dialogs' own decorations, drawn when the three-dimensional control library is not in use.

// Tiles rect with the bitmap "dlgbk".
void paintDialogTile(QPainter& p, const QRect& rect);
// The raised frame: white along the top and left edges, grey along the bottom and right, 2 pixels wide.
void paintRaisedFrame(QPainter& p, const QRect& rect);
// The icon "TARVIK" at the box's size from its top left corner, over a "GRATE" shadow shifted
// right and down by a twelfth of the size.
void paintIconBox(QPainter& p, const QRect& box);
// The bitmap "title" stretched over box, its white parts letting the background show.
void paintTitleBox(QPainter& p, const QRect& box);

// A caption bar with the close button only: no minimise, no maximise.
constexpr Qt::WindowFlags closeOnlyDialogFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// A dialog that asks the three-dimensional control library for its look when it opens and
// paints, and tiles its own "dlgbk" background when the library gives none.
class TiledDialog : public QDialog {
 public:
  explicit TiledDialog(QWidget* parent, Qt::WindowFlags flags = {});
  TiledDialog(QWidget* parent, Qt::WindowFlags flags, Ctl3dBinding& binding);

  // Whether the last paint tiled the background itself.
  bool paintedOwnBackground() const { return paintedOwnBackground_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  Ctl3dBinding& ctl3d() const { return ctl3d_; }

 private:
  Ctl3dBinding& ctl3d_;
  bool subclassed_ = false;
  bool paintedOwnBackground_ = false;
};
