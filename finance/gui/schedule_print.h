#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "finance/schedule.h"
#include "finance/schedule_text.h"
#include "widgets/dialog_background.h"

class QLabel;
class QPrinter;
class QWidget;

// What goes on the pages: the text (lines ending in LF), the lines that head every page, and the
// lines repeated under them on every page after the first (a table's column headings).
struct PrintPages {
  PrintPages(std::string body = {}) : text(std::move(body)) {}
  std::string text;
  std::vector<std::string> pageHead, repeatedHead;
};

// How the text falls on the pages: line height, characters per line, left margin (centred, at
// most an inch), lines per page (heads included), pages.
struct PrintLayout {
  int lineHeight = 0, charsPerLine = 0, leftMargin = 0, linesPerPage = 0, pages = 0;
};
// The layout of the pages on printer with its font.
PrintLayout printLayout(QPrinter& printer, const PrintPages& pages);

// Prints the pages on printer one by one, each under its heads, with the footer "Página j de P".
// goOn is asked before each page (it shows the progress and lets the user cancel): false stops
// the printing there. False when the printer reported an error.
bool printText(QPrinter& printer, const PrintPages& pages, const PrintLayout& layout,
               const std::function<bool(int page, int pages)>& goOn);

// The schedule's printout: its text with blanks, each page headed by the system's name, the date
// of printing and the loan's figures, the column headings again on every page after the first.
PrintPages schedulePrintPages(const ScheduleSummary& summary, const Schedule& table, Separators separators,
                              const std::string& date);

// The box shown while printing: "Imprimindo...", where it prints, the page, and "Cancela".
class PrintCancelBox : public TiledDialog {
  Q_OBJECT
 public:
  PrintCancelBox(QWidget* owner, const QString& where);
  void showPage(int page, int pages);
  bool cancelled() const { return cancelled_; }
  void cancel();

 protected:
  void reject() override { cancel(); }
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* page_;
  bool cancelled_ = false;
};

// The print dialog (no page range, no selection; a PDF file works without any printer), then the
// text that render gives printed with the cancel box as the document docName; failure is told
// when the printer reports an error. A printout to a file is written as a save is (PrintOutput):
// whole once printed, Retry offered when that fails, the old file left as it was after a cancel.
void printWithDialog(QWidget* window, const std::function<PrintPages()>& render, const QString& docName,
                     const QString& failure);

// The print command of the schedule window: the schedule printed by printWithDialog.
void printSchedule(QWidget* window, const ScheduleSummary& summary, const Schedule& table, Separators separators);
