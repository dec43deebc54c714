#pragma once

#include <string>

#include "storage/safe_file.h"

class Calculator;

// The program's name in state-file headers. tarvik-cli and the window both use it, so their
// files move freely between them; a header naming TARVIK.EXE contains it too.
constexpr char programFileName[] = "TARVIK";

namespace stateFileError {
constexpr int diskFull = 1;         // a write transferred fewer bytes than asked
constexpr int damaged = 10009;      // reading only
constexpr int wrongHeader = 10010;  // reading only
}  // namespace stateFileError

struct StateFileResult {
  bool ok = false;
  // 0 on success; for a save 1 or an MS-DOS extended error code; for a load 0 (could not be
  // opened), stateFileError::damaged or stateFileError::wrongHeader.
  int code = 0;
  // The operating system's errno behind a failure, 0 when there is none.
  int systemError = 0;
};

// Writes the persistent machine state as the 157-line text file. The old file at path stays
// as it was unless every line reached the disk. A new file's mode as replaceFile gives it.
StateFileResult writeStateFile(Calculator& calc, const std::string& path, NewFileMode mode = NewFileMode::usual);

// Reads a state file. The machine state changes only when the whole file is good; then the
// modes are set through setAnnunciators and X is shown.
StateFileResult readStateFile(Calculator& calc, const std::string& path);

// The message for a failed load of path ("... foi danificado", "... não é TARVIK arquivo de
// dados"); empty for code 0, which is silent.
std::string loadFailureMessage(int code, const std::string& path);

// readStateFile, and the message to show when it failed (empty when it succeeded or the file
// could not be opened, which is silent). Returns the success flag.
bool loadStateFile(Calculator& calc, const std::string& path, std::string& message);

// The autosave at the start: readStateFile, and when the file is there but cannot be read
// (damaged, or not one of ours) it is moved aside to path + ".damaged" (the newest such file),
// so that the save at the end does not write over what it held. message tells the user (empty
// when the file was read or was missing). Returns the success flag.
bool loadAutosaveFile(Calculator& calc, const std::string& path, std::string& message);
// Moves the file at path to path + ".damaged", replacing an older one; that name, or empty when
// it could not be moved (the file then stays where it was).
std::string keepDamagedAside(const std::string& path);

// The reason text for a save error code, empty when the code has none.
std::string saveFailureReason(int code);
// "Não pode gravar: name", with a reason line when the code has a reason text.
std::string saveFailureMessage(int code, const std::string& name);

// "Não pode abrir: path" and its reason, for a file that could not be opened for a load (the
// autosave at the start stays silent then; an Open the user asked for and tarvik-cli report it).
std::string openFailureMessage(int systemError, const std::string& path);

// The MS-DOS extended error code that stands for an errno value of a failed create, sync or rename.
int dosErrorCode(int errnoValue);
