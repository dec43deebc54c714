#pragma once

#include <QBrush>
#include <QFont>
#include <QPixmap>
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
  const DisplayControl& control() const { return *control_; }

  // The character height the fitting loop ends at for the current text (for tests).
  int fittedHeight();

 signals:
  void clicked(int controlId);
  // What a screen reader is told changed (once after a key): the face tells the reader.
  void spokenChanged(const QString& before, const QString& now);

 protected:
  bool event(QEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  void repaintInside();
  // One key sets the text, the exponent and the annunciators in turn: a reader is told once, when
  // the calculator is done with them, what the display then shows.
  void announceLater();
  QRect innerRect() const;
  // The fitting loop: the font for text and exponent field within the inner width. The result
  // is kept for the next paint of the same text, field, width and starting font.
  QFont fitFont(const QString& field, int innerWidth);
  // The panel's background and frame; the texts and annunciators drawn on it.
  void drawPanel(QPainter& p) const;
  void drawText(QPainter& p);
  void drawAnnunciators(QPainter& p);
  // A picture of the display at the widget's size and pixel ratio.
  QPixmap newPicture() const;

  DisplayControl* control_;
  FaceResources* resources_;
  QString text_;
  QString spoken_;  // what a reader was last told
  bool announcing_ = false;
  int changes_ = 0;
  bool held_ = false, changedWhileHeld_ = false;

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
  PanelLook panelLook_;
  TextLook textLook_;
  QPixmap panel_, picture_;
  DisplayGlyphs glyphs_;
};
