#pragma once

#include <string>
#include <string_view>

#include "engine/programs.h"

class Calculator;

// A program as text a person reads, keeps and writes: one line a program line, with its number,
// its key codes as the display shows them, a "|" and its keys as tarvik-cli tokens:
//
//     01 -     45   1    | RCL 1
//     02 - 44, 40    2   | STO + 2
//     03 - 43, 33   01   | GTO 01
//
// "#" starts a comment and blank lines are ignored. Reading keys the tokens of each line in
// program mode, as the machine would record them; the number and the codes before "|" may be
// left out, and when given they must be the line's own. A line with its number and no keys is an
// empty program line.

// The key tokens that record the step word in program mode ("STO + 2", "GTO 01").
std::string stepTokens(uint32_t word);
// The keys of the step as the face's captions read them ("Rcl 1", "Sto + 2", "g GTO 01").
std::string stepNames(uint32_t word);
// The key codes of the step as the display shows them after the line number ("44, 40    1").
std::string stepCodes(uint32_t word);

// The listing of program memory, lines 1 to the last one used.
std::string programListing(const ProgramMemory& program);

// Why a listing was refused.
enum class ListingFault {
  none,
  unknownToken,   // not a key
  notRecordable,  // a key that does not record a step here (leaves program mode, moves the line)
  secondStep,     // the token begins a second program line on one line of the listing
  noStep,         // the line's keys end without completing a step
  leftWaiting,    // a step was recorded, but a STO, RCL, GTO or prefix still waits for a key
  wrongNumber,    // the line number written is not the line's place
  wrongCodes,     // the codes written are not those of the keys
  tooLong,        // more lines than program memory holds
  unreadable,     // the file could not be read (systemError says why)
  tooLarge,       // the file is far larger than any listing
};

struct ListingResult {
  ListingFault fault = ListingFault::none;
  ProgramMemory program{};  // the program read, when there is no fault
  int line = 0;             // the line of the file at fault (1 for the first)
  int programLine = 0;      // the program line that line of the file is
  std::string token;        // the token at fault, as written
  int systemError = 0;
  bool ok() const { return fault == ListingFault::none; }
};

// Reads a listing; a refused listing names its line and token.
ListingResult readProgramListing(std::string_view text);

// What to tell the user about a refused listing from the file named name.
std::string listingFaultMessage(const ListingResult& result, const std::string& name);

// Program memory becomes program, as one change to undo marked on the tape with the file's name;
// the calculator is left out of program mode, at line 00.
void loadProgram(Calculator& calc, const ProgramMemory& program, std::string_view name);
