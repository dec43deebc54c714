#include "widgets/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>

#include "resources/strings.h"

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics m(font);
  // The average width over the 52 letters, rounded, as dialog templates have always measured it.
  static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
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

DialogUnits applyTemplate(QWidget& window, int width, int height, const QFont& font) {
  window.setFont(font);
  const DialogUnits du(font);
  window.setFixedSize(du.size(width, height));
  return du;
}
