#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <string>

#include "engine/display_control.h"
#include "window/display_glyphs.h"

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
  // All the display shows, as a screen reader is told it ("1,5 E 6, BEGIN").
  QString spokenText() const { return QString::fromStdString(control_->spokenText()); }
  int changeCount() const { return changes_; }
  // While held (a program runs), changes repaint nothing; the release repaints once if any came.
  void holdRepaints(bool on);
  // Marks for repainting the pixels whose look the changes since the last call altered (done by
  // itself at the next turn of the event loop): the text, exponent and annunciators a key sets in
  // turn are one change on the screen.
  void showChanges();
  const DisplayControl& control() const { return *control_; }

  // The character height the fitting loop ends at for the current text (for tests).
  int fittedHeight();
  // The display drawn whole, from the panel up, for what it shows now: what the paints since its
  // first must have left on the screen (for tests).
  QImage drawnWhole();

 signals:
  void clicked(int controlId);
  // What a screen reader is told changed (once after a key): the face tells the reader.
  void spokenChanged(const QString& before, const QString& now);

 protected:
  bool event(QEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  // The display shows no focus: taking it repaints nothing.
  void focusInEvent(QFocusEvent*) override {}
  void focusOutEvent(QFocusEvent*) override {}

 private:
  // One key sets the text, the exponent and the annunciators in turn: a reader is told once, when
  // the calculator is done with them, what the display then shows, and the screen is marked once.
  void changedLater();
  QRect innerRect() const;
  // The fitting loop: the font for text and exponent field within the inner width. The result
  // is kept for the next paint of the same text, field, width and starting font.
  QFont fitFont(const QString& field, int innerWidth);
  // The panel's background and frame.
  void drawPanel(QPainter& p) const;
  // A picture of the display at the widget's size and pixel ratio.
  QPixmap newPicture() const;

  DisplayControl* control_;
  FaceResources* resources_;
  QString text_;
  QString spoken_;  // what a reader was last told
  bool turnPosted_ = false;
  int changes_ = 0;
  bool held_ = false;
  bool changed_ = false;  // since the screen was last marked

  // What the last fitting measured.
  struct Fit {
    QFont start;
    int innerWidth = -1;
    QString field, text;
    int height = 0;
  } fit_;
  // What the last paints drew: large glyphs are filled as outlines on every paint, so the
  // display is drawn once for each look into a picture, copied to the screen after that.
  struct PanelLook {
    QSize size;
    qreal pixelRatio = 0;
    QBrush brush, light, dark;
    bool operator==(const PanelLook&) const = default;
  };
  struct TextLook {
    QString field, text;
    QFont font;
    int annunciators = -1;
    QFont small;
    bool operator==(const TextLook&) const = default;
  };
  // What the display draws for a look: its glyphs and annunciators in the order drawn, each with
  // the pixels it may touch. Where two looks draw the same pieces first and last, only the pixels
  // of the pieces between differ.
  struct Piece {
    enum Part : unsigned char { field, text, annunciator } part;
    DisplayGlyphs::Placed placed;  // an annunciator's: its bit as index, its column as clip
    bool operator==(const Piece&) const = default;
  };
  struct Scene {
    PanelLook panel;
    TextLook look;
    QList<Piece> pieces;
  };
  // The scene of what the display shows now.
  const Scene& scene();
  void makePanel();
  // The device pixels that differ between the pictures of two scenes.
  static QRegion changedPixels(const Scene& from, const Scene& to);
  // Draws the pieces that reach into within (device pixels) on the panel.
  void drawPieces(QPainter& p, const Scene& scene, const QRegion* within);
  // Brings the picture to the scene's look, drawing again only the pixels that changed.
  void updatePicture(const Scene& now);
  // The widget's rectangles holding the device pixels of region.
  QRegion logicalRegion(const QRegion& devicePixels) const;

  PanelLook panelLook_;
  QPixmap panel_, picture_;
  Scene scene_, pictureScene_, shown_;  // now, in the picture, on the screen once its paints are done
  bool sceneMade_ = false, pictureMade_ = false, shownKnown_ = false;
  DisplayGlyphs glyphs_;
};
