#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "resources/gui/ui_text.h"

namespace {
constexpr int mainClassName = textId(11001), unableToRun = textId(6005);

// A box with no window to belong to (during the start-up, or once the calculator has gone) stays
// above the windows that stay on top, the splash among them, so that it is seen and answered.
void keepInSight(QMessageBox& box, QWidget* owner) {
  if (!owner) box.setWindowFlag(Qt::WindowStaysOnTopHint);
}

}  // namespace

void showFileError(QWidget* owner, const QString& text) {
  QApplication::beep();
  QMessageBox box(QMessageBox::Critical, uiText(mainClassName), text, QMessageBox::Ok, owner);
  keepInSight(box, owner);
  box.exec();
}

bool askRetry(QWidget* owner, const QString& text) {
  QApplication::beep();
  QMessageBox box(QMessageBox::Warning, uiText(mainClassName), text, QMessageBox::Retry | QMessageBox::Cancel, owner);
  box.setDefaultButton(QMessageBox::Retry);
  keepInSight(box, owner);
  return box.exec() == QMessageBox::Retry;
}

void showStartUpError() {
  QApplication::beep();
  // Formatted into a buffer of 40 characters.
  const QString message = uiText(unableToRun, {loadText(mainClassName)}).left(39);
  QMessageBox box(QMessageBox::Critical, QString(), message, QMessageBox::Ok);
  box.exec();
}
