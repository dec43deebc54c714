#pragma once

#include <QString>
#include <functional>
#include <string>

#include "finance/schedule.h"
#include "finance/schedule_text.h"
#include "widgets/dialog_background.h"

class QLabel;
class QPrinter;
class QWidget;

// How the text falls on the pages: line height, characters per line, left margin (centred, at
// most an inch), lines per page, pages.
struct PrintLayout {
  int lineHeight = 0, charsPerLine = 0, leftMargin = 0, linesPerPage = 0, pages = 0;
};
// The layout of text (lines ending in LF) on printer with its font.
PrintLayout printLayout(QPrinter& printer, const std::string& text);

// Prints text on printer page by page with the footer "Página j de P". goOn is asked before each
// page (it shows the progress and lets the user cancel): false stops the printing there. False
// when the printer reported an error.
bool printText(QPrinter& printer, const std::string& text, const PrintLayout& layout,
               const std::function<bool(int page, int pages)>& goOn);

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
void printWithDialog(QWidget* window, const std::function<std::string()>& render, const QString& docName,
                     const QString& failure);

// The print command of the schedule window: the schedule printed by printWithDialog.
void printSchedule(QWidget* window, const ScheduleSummary& summary, const Schedule& table, char groupSep,
                   char pointChar);
