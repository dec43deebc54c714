#pragma once

#include <string>

#include "engine/program_listing.h"
#include "storage/safe_file.h"

// Reads the program listing in the file at path (refused whole, naming its line, when a line
// cannot be recorded; unreadable when the file cannot be opened or read).
ListingResult readProgramFile(const std::string& path);
// What to tell the user about a listing file that was refused (empty when it was read).
std::string programFileMessage(const ListingResult& result, const std::string& path);
// Writes program memory's listing to path through the safe write.
ReplaceResult writeProgramFile(const std::string& path, const ProgramMemory& program);
