#include "dialogs/gui/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include "resources/strings.h"

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics m(font);
  // The average width over the 52 letters, rounded, as dialog templates have always measured it.
  static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Dividing by 26 instead of 52 keeps one spare bit for rounding: letters 390 pixels wide give
  // 15, then (15 + 1) / 2 = 8, where 390 / 52 is 7.5.
  cx_ = (m.horizontalAdvance(letters) / 26 + 1) / 2;
  cy_ = m.height();
}

QFont systemDialogFont(int pointSize) {
  QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  f.setPointSize(pointSize);
  return f;
}

QString dialogText(int templateNumber, int control) {
  return QString::fromStdString(loadText(dialogTextNumber(templateNumber, control)));
}
