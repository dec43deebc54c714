#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "storage/state_file.h"

class Calculator;
class QWidget;

// "&Abrir": a state file chosen in the file dialog replaces the machine state; one that cannot be
// opened (a pipe, a folder, a missing or unreadable file), a damaged or a foreign file is reported
// and changes nothing. Nothing is said on success. True when a file was opened: then it is one
// change to undo, marked on the tape.
bool openStateFile(QWidget* owner, Calculator& calc);
// What "&Abrir" does with the file once it is chosen (also for a file handed over by another copy).
bool openStateFilePath(QWidget* owner, Calculator& calc, const QString& path);
// "&Gravar como...": the state is written under the name chosen (".FIN" added to a name without
// an extension, an existing file replaced only after the dialog asked); a failed write offers
// Retry until it works or the user cancels.
void saveStateFileAs(QWidget* owner, Calculator& calc);
// A text file saved as "&Gravar como..." saves a state file (the dialog with these filters, suffix
// added to a bare name, the file replaced whole, Retry while it fails); false when not saved.
bool saveTextFileAs(QWidget* owner, const QStringList& filters, const QString& suffix, const std::string& text);

// The file dialog of "&Abrir" with these filters, starting in folder (empty: where "&Abrir" starts):
// the file chosen, or an empty text when the user cancelled.
QString chooseFileToOpen(QWidget* owner, const QStringList& filters, const QString& folder = {});

// Replaces the file at path by text as a save does (replaceFile), Retry offered while it fails
// (told with the file's name); false when not written.
bool writeFileWithRetry(QWidget* owner, const QString& path, const std::string& text);

// Writes until write succeeds or the user declines Retry, each failure told with shownName (the
// message box belongs to the window that has the focus, else owner); false when not written.
bool writeWithRetry(QWidget* owner, const QString& shownName, const std::function<StateFileResult()>& write);

// The two dialogs' filters: Tarvik's files first, then every file.
QStringList stateFileFilters();
// Where the two dialogs start: the program's folder, or the user's documents when the program's
// folder cannot be written (an installed program).
QString stateFileFolder();
