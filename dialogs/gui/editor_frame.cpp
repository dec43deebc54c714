/*
 * Converts dialog units to pixels for an editor's font and tiles its background.
 */
#include "dialogs/gui/editor_frame.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

EditorUnits::EditorUnits(const QFont& font) {
  const QFontMetrics m(font);
  static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Rounds to nearest: 390 pixels give 15, then 16 / 2 = 8.
  cx_ = (m.horizontalAdvance(letters) / 26 + 1) / 2;
  cy_ = m.height();
}

EditorDialog::EditorDialog(QWidget* parent) : QDialog(parent) {}

void EditorDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QBrush(QPixmap(QStringLiteral(":/res/dlgbk"))));
}
