#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "resources/gui/ui_text.h"

void showFileError(QWidget* owner, const QString& text) {
  QApplication::beep();
  QMessageBox box(QMessageBox::Critical, uiText(11001, "TARVIK"), text, QMessageBox::Ok, owner);
  box.exec();
}

bool askRetry(QWidget* owner, const QString& text) {
  QApplication::beep();
  QMessageBox box(QMessageBox::Warning, uiText(11001, "TARVIK"), text, QMessageBox::Retry | QMessageBox::Cancel, owner);
  box.setDefaultButton(QMessageBox::Retry);
  return box.exec() == QMessageBox::Retry;
}

void showStartUpError() {
  QApplication::beep();
  const QString format = uiText(6005, "Unable to run %s!");
  QString message = format;
  message.replace(QStringLiteral("%s"), uiText(11001, "TARVIK"));
  QMessageBox box(QMessageBox::Critical, QString(), message.left(39), QMessageBox::Ok);
  box.exec();
}
