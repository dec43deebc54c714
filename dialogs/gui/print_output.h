#pragma once

#include <QString>

class QPrinter;
class QWidget;

// A printout to a file (Print to File, a PDF) is written as "&Gravar como..." writes a file: the
// printer draws into memory, and only the whole document then replaces the file through
// replaceFile (links followed as the kernel's protected_symlinks rule does, a private exclusive
// temporary beside it, synced, renamed); a failed write offers Retry and Cancel, the old file
// kept. Printing to a printer goes on as it was. Every window that prints uses it:
//
//   PrintOutput output(printer);   // after the print dialog, before the painter begins
//   ... paint the pages on printer ...
//   if (printedWithoutError && !cancelled) output.write(window);   // notPrinted: a print error
class PrintOutput {
 public:
  explicit PrintOutput(QPrinter& printer);
  // Gives the printer its file name back.
  ~PrintOutput();
  PrintOutput(const PrintOutput&) = delete;
  PrintOutput& operator=(const PrintOutput&) = delete;

  // The file chosen, empty for a printer.
  const QString& fileName() const { return target_; }
  enum Result {
    written,     // to the file chosen (or there was nothing to write: a printer)
    notWritten,  // the write failed and the user, told so, cancelled; the old file stays
    notPrinted,  // nothing was printed to memory: a print error
  };
  // Writes the document printed so far to the file chosen, Retry offered while it fails.
  Result write(QWidget* owner);

 private:
  QPrinter& printer_;
  QString target_;
  int memory_ = -1;
};
