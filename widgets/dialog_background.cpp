#include "widgets/dialog_background.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QRadioButton>
#include <algorithm>

#include "resources/gui/xpm_image.h"
#include "widgets/ctl3d_binding.h"

namespace {

// The pictures, compiled in: the splash needs them at the very start, before any image reader
// has been set up. Kept in the pixmap cache, which Qt empties before it goes.
#include "resources/bitmaps/dlgbk.xpm"
#include "resources/bitmaps/grate.xpm"
#include "resources/bitmaps/title.xpm"
#include "resources/icons/tarvik.xpm"

QPixmap picture(const QString& key, const char* const xpm[]) {
  QPixmap pm;
  if (!QPixmapCache::find(key, &pm)) {
    pm = QPixmap::fromImage(xpmImage(xpm));
    QPixmapCache::insert(key, pm);
  }
  return pm;
}

// The control-colour request of a dialog's own background.
constexpr unsigned controlColourMessage = 0x0019;
constexpr int dialogKind = 4;

}  // namespace

void paintDialogTile(QPainter& p, const QRect& rect) {
  const QBrush tile(picture(QStringLiteral("dlgbk"), dlgbk));
  // In bands of fewer device rows than Qt's painter shares out among its thread pool (96): a few
  // microseconds of filling would otherwise start that pool's threads (half a millisecond at the
  // splash, the program's first window). The pattern keeps to the painter's origin.
  const int band = std::max(1, int(64 / p.device()->devicePixelRatio()));
  for (int top = rect.top(); top <= rect.bottom(); top += band)
    p.fillRect(QRect(rect.left(), top, rect.width(), std::min(band, rect.bottom() + 1 - top)), tile);
}

void paintRaisedFrame(QPainter& p, const QRect& r) {
  const QColor white(255, 255, 255), grey(128, 128, 128);
  p.fillRect(QRect(r.left(), r.top(), r.width(), 2), white);
  p.fillRect(QRect(r.left(), r.top(), 2, r.height()), white);
  p.fillRect(QRect(r.left() + 1, r.bottom() - 1, r.width() - 1, 2), grey);
  p.fillRect(QRect(r.right() - 1, r.top() + 1, 2, r.height() - 1), grey);
}

void paintIconBox(QPainter& p, const QRect& box) {
  const int size = 40, shift = size / 12;
  p.save();
  // The shadow darkens what lies under it through the checkerboard, as an AND of the pattern would.
  p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  p.fillRect(QRect(box.left() + shift, box.top() + shift, size, size), QBrush(picture(QStringLiteral("GRATE"), grate)));
  p.restore();
  p.drawPixmap(QRect(box.left(), box.top(), size, size), picture(QStringLiteral("TARVIK"), tarvik).scaled(32, 32));
}

void paintTitleBox(QPainter& p, const QRect& box) {
  p.save();
  p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  p.drawPixmap(box, picture(QStringLiteral("title"), title));
  p.restore();
}

TiledDialog::TiledDialog(QWidget* parent, Qt::WindowFlags flags) : TiledDialog(parent, flags, programCtl3d()) {}

TiledDialog::TiledDialog(QWidget* parent, Qt::WindowFlags flags, Ctl3dBinding& binding)
    : QDialog(parent, flags), ctl3d_(binding) {}

// The tile is light grey whatever the desktop's colours: the texts drawn straight on it (labels,
// group titles, check boxes) stay dark. Fields, lists and buttons paint their own backgrounds and
// keep the desktop's colours. Only those texts get the colour: a palette of the dialog's own would
// reach every button, be a new palette at each opening, and pile up the style's pictures kept by
// palette.
static void keepTextsOnTheTileDark(QWidget& dialog) {
  static const QPalette onTile = [] {
    QPalette p;
    p.setColor(QPalette::Active, QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Inactive, QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    return p;
  }();
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    const bool onTheTile = qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w) || qobject_cast<QCheckBox*>(w) ||
                           qobject_cast<QRadioButton*>(w);
    if (onTheTile && !w->testAttribute(Qt::WA_SetPalette)) w->setPalette(onTile);
  }
}

void TiledDialog::showEvent(QShowEvent* event) {
  if (!subclassed_) {
    subclassed_ = true;
    ctl3d_.ctl3dSubclassDialog(this, Ctl3dBinding::allControls);
  }
  keepTextsOnTheTileDark(*this);
  QDialog::showEvent(event);
}

void TiledDialog::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  paintedOwnBackground_ = ctl3d_.ctl3dControlColour(controlColourMessage, &p, this, dialogKind) == nullptr;
  if (paintedOwnBackground_)
    paintDialogTile(p, rect());
  else
    QDialog::paintEvent(event);
}
