#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "resources/gui/ui_text.h"

namespace {
constexpr int mainClassName = textId(11001), unableToRun = textId(6005);
}

void showFileError(QWidget* owner, const QString& text) {
  QApplication::beep();
  QMessageBox box(QMessageBox::Critical, uiText(mainClassName), text, QMessageBox::Ok, owner);
  box.exec();
}

bool askRetry(QWidget* owner, const QString& text) {
  QApplication::beep();
  QMessageBox box(QMessageBox::Warning, uiText(mainClassName), text, QMessageBox::Retry | QMessageBox::Cancel, owner);
  box.setDefaultButton(QMessageBox::Retry);
  return box.exec() == QMessageBox::Retry;
}

void showStartUpError() {
  QApplication::beep();
  // Formatted into a buffer of 40 characters.
  const QString message = uiText(unableToRun, {loadText(mainClassName)}).left(39);
  QMessageBox box(QMessageBox::Critical, QString(), message, QMessageBox::Ok);
  box.exec();
}
