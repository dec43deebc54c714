#include "dialogs/gui/state_file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "engine/calculator.h"
#include "platform/app_paths.h"
#include "platform/message_box.h"
#include "resources/gui/ui_text.h"
#include "storage/safe_file.h"
#include "storage/state_file.h"

namespace {

// Messages belong to the window that has the focus, once the file dialog has gone.
QWidget* messageOwner(QWidget* owner) {
  QWidget* focus = QApplication::focusWidget();
  return focus ? focus->window() : owner;
}

// The chosen file, or an empty text when the user cancelled. A save adds suffix to a bare name.
QString chooseFile(QWidget* owner, QFileDialog::AcceptMode mode, const QStringList& filters = stateFileFilters(),
                   const QString& suffix = QStringLiteral("FIN"), const QString& folder = {}) {
  QFileDialog dialog(owner);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // The texts carry their patterns already; the real patterns stay out of sight.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.constFirst());
  dialog.setDirectory(folder.isEmpty() ? stateFileFolder() : folder);
  if (mode == QFileDialog::AcceptSave) dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace

bool writeWithRetry(QWidget* owner, const QString& shownName, const std::function<StateFileResult()>& write) {
  for (;;) {
    const StateFileResult r = write();
    if (r.ok) return true;
    const std::string message = saveFailureMessage(r.code, shownName.toStdString());
    if (!askRetry(messageOwner(owner), QString::fromStdString(message))) return false;
  }
}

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

QString chooseFileToOpen(QWidget* owner, const QStringList& filters, const QString& folder) {
  return chooseFile(owner, QFileDialog::AcceptOpen, filters, QString(), folder);
}

bool openStateFile(QWidget* owner, Calculator& calc) {
  const QString path = chooseFile(owner, QFileDialog::AcceptOpen);
  return !path.isEmpty() && openStateFilePath(owner, calc, path);
}

bool openStateFilePath(QWidget* owner, Calculator& calc, const QString& path) {
  const MachineState before = calc.state();
  // The user asked for this file: one that cannot be opened is said so, unlike at the start.
  const StateFileResult r = readStateFile(calc, path.toStdString());
  if (r.ok) {
    calc.recordChange(before, tape_mark::fileOpened, QFileInfo(path).fileName().toStdString());
    return true;
  }
  const std::string message = r.code == 0 ? openFailureMessage(r.systemError, path.toStdString())
                                          : loadFailureMessage(r.code, path.toStdString());
  showFileError(messageOwner(owner), QString::fromStdString(message));
  return false;
}

void saveStateFileAs(QWidget* owner, Calculator& calc) {
  const QString path = chooseFile(owner, QFileDialog::AcceptSave);
  if (path.isEmpty()) return;
  writeWithRetry(owner, QFileInfo(path).fileName(), [&] { return writeStateFile(calc, path.toStdString()); });
}

bool saveTextFileAs(QWidget* owner, const QStringList& filters, const QString& suffix, const std::string& text) {
  const QString path = chooseFile(owner, QFileDialog::AcceptSave, filters, suffix);
  return !path.isEmpty() && writeFileWithRetry(owner, path, text);
}

bool writeFileWithRetry(QWidget* owner, const QString& path, const std::string& text) {
  return writeWithRetry(owner, QFileInfo(path).fileName(), [&] {
    const ReplaceResult r = replaceFile(path.toStdString(), text);
    return StateFileResult{r.ok, r.ok ? 0 : r.shortWrite ? stateFileError::diskFull : dosErrorCode(r.error), r.error};
  });
}
