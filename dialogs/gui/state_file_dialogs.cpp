#include "dialogs/gui/state_file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "dialogs/state_file.h"
#include "platform/app_paths.h"
#include "platform/message_box.h"
#include "resources/gui/ui_text.h"

namespace {

// Messages belong to the window that has the focus, once the file dialog has gone.
QWidget* messageOwner(QWidget* owner) {
  QWidget* focus = QApplication::focusWidget();
  return focus ? focus->window() : owner;
}

// The chosen file, or an empty text when the user cancelled.
QString chooseFile(QWidget* owner, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(owner);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // The texts carry their patterns already; the real patterns stay out of sight.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(stateFileFilters());
  dialog.selectNameFilter(stateFileFilters().constFirst());
  dialog.setDirectory(stateFileFolder());
  if (mode == QFileDialog::AcceptSave) dialog.setDefaultSuffix(QStringLiteral("FIN"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace

QStringList stateFileFilters() {
  // Names are matched without regard to case; "All Files" shows the files without an extension too.
  return {uiText(textId(6030)) + QStringLiteral(" (*.fin)"), uiText(textId(6031)) + QStringLiteral(" (*)")};
}

QString stateFileFolder() {
  QString dir = programDirectory();
  dir.chop(1);
  if (QFileInfo(dir).isWritable()) return dir;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

void openStateFile(QWidget* owner, Calculator& calc) {
  const QString path = chooseFile(owner, QFileDialog::AcceptOpen);
  if (!path.isEmpty()) openStateFilePath(owner, calc, path);
}

void openStateFilePath(QWidget* owner, Calculator& calc, const QString& path) {
  std::string message;
  if (!loadStateFile(calc, path.toStdString(), message) && !message.empty())
    showFileError(messageOwner(owner), QString::fromStdString(message));
}

void saveStateFileAs(QWidget* owner, Calculator& calc) {
  const QString path = chooseFile(owner, QFileDialog::AcceptSave);
  if (path.isEmpty()) return;
  for (;;) {
    const StateFileResult r = writeStateFile(calc, path.toStdString());
    if (r.ok) return;
    const std::string message = saveFailureMessage(r.code, QFileInfo(path).fileName().toStdString());
    if (!askRetry(messageOwner(owner), QString::fromStdString(message))) return;
  }
}
