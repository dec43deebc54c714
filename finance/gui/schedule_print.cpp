/*
 * Turns text into printed pages under a cancel box. A schedule is rendered to a body plus heads,
 * the layout measures these against the chosen printer, and the page loop draws them with the same
 * font and wrapping, so the page total in the footer agrees with the pages drawn. The layout must
 * therefore come from the same printer and pages that are then printed. Printing runs in the
 * caller's own loop; the box and the loop share only a cancelled flag, which a callback reads
 * before each page.
 */
#include "finance/gui/schedule_print.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "dialogs/gui/print_output.h"
#include "platform/wait_cursor.h"
#include "resources/gui/ui_text.h"
#include "resources/strings.h"
#include "widgets/dialog_units.h"

namespace {

constexpr int cancelBoxTemplate = 1;
constexpr int onText = 7000, printingText = 7001, documentText = 7002, pageProgressText = 7003, failedText = 7004,
              footerText = 7017, classNameText = 11001;

// Measuring and drawing both take this font. Its fixed pitch is what lets a width in characters
// stand for a width in pixels.
QFont printFont() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

}  // namespace

namespace {

// The printed lines of a text line: up to charsPerLine characters each (a carriage return is a
// blank), the rest of a longer one on the next.
void splitLine(std::string_view line, int charsPerLine, std::vector<QString>& out) {
  std::string piece;
  int chars = 0;
  for (const char ch : line) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // UTF-8 continuation bytes (10xxxxxx) neither count nor start a new piece, so a character is
    // not cut in two.
    if ((c & 0xC0) != 0x80) {
      // The break waits for the character after the limit: at 3 per line, "abc" stays one piece
      // and "abcdefg" gives "abc", "def", "g".
      if (chars == charsPerLine) {
        out.push_back(QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())));
        piece.clear();
        chars = 0;
      }
      ++chars;
    }
    piece += c == '\r' ? ' ' : ch;
  }
  // Runs for an empty line too, which keeps blank lines in the printout.
  out.push_back(QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())));
}

std::vector<QString> printedLines(const std::string& text, int charsPerLine) {
  std::vector<QString> out;
  std::size_t at = 0;
  while (at < text.size()) {
    // Without a further LF, find gives npos and min takes the end of the text. A final LF adds no
    // extra line: "a\n\nb\n" gives "a", "", "b".
    const std::size_t end = std::min(text.find('\n', at), text.size());
    splitLine(std::string_view(text).substr(at, end - at), charsPerLine, out);
    at = end + 1;
  }
  return out;
}

// The text lines each page has room for: the first under the page head, the others under the
// repeated head too.
int bodyLines(const PrintPages& pages, const PrintLayout& l, int page) {
  const std::size_t head = pages.pageHead.size() + (page > 1 ? pages.repeatedHead.size() : 0);
  // At least one line per page, even when the heads fill it; otherwise the page count in
  // printLayout would not come to an end.
  return std::max(1, l.linesPerPage - static_cast<int>(head));
}

int characters(std::string_view s) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

PrintLayout printLayout(QPrinter& printer, const PrintPages& pages) {
  // Measured for the printer, not the screen, so these metrics and the page rectangle are in the
  // same pixels.
  const QFontMetrics fm(printFont(), &printer);
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  PrintLayout l;
  l.lineHeight = std::max(1, fm.height() + fm.leading());
  const int average = std::max(1, fm.averageCharWidth());
  l.charsPerLine = std::max(1, page.width() / average);
  // The longest line in characters (its CR counts as one), heads included.
  int longest = 0;
  const std::string& text = pages.text;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    longest = std::max(longest, characters(std::string_view(text).substr(at, end - at)));
    at = end + 1;
  }
  // Heads widen the block that is centred, but they are drawn unwrapped, unlike the text.
  for (const auto* head : {&pages.pageHead, &pages.repeatedHead})
    for (const std::string& line : *head) longest = std::max(longest, characters(line));
  // Centred, but never more than an inch in from the edge (nor off the page for a long line).
  l.leftMargin = std::clamp((l.charsPerLine - longest) * average / 2, 0, printer.resolution());
  // Two lines are held back for the footer and a gap above it: 1000 pixels at 40 a line give 25 -
  // 2 = 23 rows, ending at 920, with the footer's line starting at 960.
  l.linesPerPage = std::max(1, page.height() / l.lineHeight - 2);
  // Counts wrapped lines, then takes off each page's room. With 60 lines per page, 5 head lines
  // and 2 repeated ones, 120 lines leave 65, 12, then less than zero: 3 pages. Empty text gives 0.
  int left = static_cast<int>(printedLines(text, l.charsPerLine).size());
  for (l.pages = 0; left > 0; ++l.pages) left -= bodyLines(pages, l, l.pages + 1);
  return l;
}

bool printText(QPrinter& printer, const PrintPages& pages, const PrintLayout& l,
               const std::function<bool(int page, int pages)>& goOn) {
  QPainter p;
  if (!p.begin(&printer)) return false;
  p.setFont(printFont());
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const QFontMetrics fm(p.font(), &printer);
  const std::vector<QString> lines = printedLines(pages.text, l.charsPerLine);
  std::size_t next = 0;
  bool ok = true;
  for (int j = 1; j <= l.pages && ok; ++j) {
    // Asked before newPage, so a cancel starts no further page. It leaves ok true, since stopping
    // is not a printer error.
    if (!goOn(j, l.pages)) break;
    // The painter's begin has already opened the first page.
    if (j > 1 && !printer.newPage()) {
      ok = false;
      break;
    }
    const QString footer = uiText(footerText, {j, l.pages});
    p.drawText((page.width() - fm.horizontalAdvance(footer)) / 2, page.height() - l.lineHeight + fm.ascent(), footer);
    int row = 0;
    // drawText takes the baseline, hence the ascent. Heads and text share the row counter, so each
    // line falls below the one before.
    auto draw = [&](const QString& line) { p.drawText(l.leftMargin, l.lineHeight * row++ + fm.ascent(), line); };
    for (const std::string& head : pages.pageHead) draw(QString::fromStdString(head));
    if (j > 1)
      for (const std::string& head : pages.repeatedHead) draw(QString::fromStdString(head));
    // next carries on from page to page; the last page may run out of lines before it runs out of
    // room.
    for (int k = bodyLines(pages, l, j); k > 0 && next < lines.size(); --k) draw(lines[next++]);
  }
  // Reached after a break as well, so an error on closing the print job is still reported.
  if (!p.end()) ok = false;
  return ok;
}

PrintPages schedulePrintPages(const ScheduleSummary& summary, const Schedule& table, Separators separators,
                              const std::string& date) {
  const RenderedSchedule r = renderSchedulePieces(summary, table, ScheduleFormat::print, separators);
  // The first page gets its column headings from the body itself, which is why repeatedHead starts
  // on page two.
  PrintPages pages(r.summary + r.columnHead + r.rows);
  pages.pageHead = schedulePageHead(table, date, separators);
  // A blank line parts the page head from what follows, and bodyLines counts it as a head line.
  pages.pageHead.emplace_back();
  // The column head's own lines, without the empty ones that part it from the summary.
  std::size_t at = 0;
  while (at < r.columnHead.size()) {
    std::size_t end = std::min(r.columnHead.find('\n', at), r.columnHead.size());
    std::string line = r.columnHead.substr(at, end - at);
    // The CR goes before the test for emptiness, so a line holding only CR LF is dropped as well.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) pages.repeatedHead.push_back(std::move(line));
    at = end + 1;
  }
  return pages;
}

// ---- the cancel box ----

PrintCancelBox::PrintCancelBox(QWidget* owner, const QString& where)
    : TiledDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("printCancelBox"));
  setWindowTitle(dialogText(cancelBoxTemplate, 0));
  auto* layout = new QVBoxLayout(this);
  auto* device = new QLabel(where, this);
  device->setObjectName(QStringLiteral("device"));
  page_ = new QLabel(this);
  page_->setObjectName(QStringLiteral("page"));
  auto* cancelButton = new QPushButton(dialogText(cancelBoxTemplate, 2), this);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));
  for (QLabel* l : {device, page_}) {
    l->setAlignment(Qt::AlignCenter);
    layout->addWidget(l);
  }
  layout->addWidget(cancelButton, 0, Qt::AlignCenter);
  // Rejecting the dialog, as Escape does, ends in the same cancel.
  connect(cancelButton, &QPushButton::clicked, this, &PrintCancelBox::cancel);
}

void PrintCancelBox::showPage(int page, int pages) { page_->setText(uiText(pageProgressText, {page, pages})); }

void PrintCancelBox::cancel() {
  // Only marks the wish to stop; the page loop sees it at its next callback. The owner is enabled
  // before the box hides, so it can become active again.
  cancelled_ = true;
  if (parentWidget()) parentWidget()->setEnabled(true);
  hide();
}

// A close request neither hides the box nor cancels the printing.
void PrintCancelBox::closeEvent(QCloseEvent* event) { event->ignore(); }

// ---- the command ----

void printWithDialog(QWidget* window, const std::function<PrintPages()>& render, const QString& docName,
                     const QString& failure) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, window);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  if (dialog.exec() != QDialog::Accepted) return;

  // Rendered and measured only after the dialog is accepted, because paper and resolution may have
  // changed there. The wait cursor ends with the block, before the box appears.
  PrintPages text;
  PrintLayout layout;
  {
    const WaitCursor wait;
    text = render();
    layout = printLayout(printer, text);
  }

  QString where = uiText(printingText);
  const QString device = printer.printerName(), port = printer.outputFileName();
  if (!device.isEmpty() && !port.isEmpty())
    where = device + uiText(onText) + port;
  else if (!device.isEmpty() || !port.isEmpty())
    where = device.isEmpty() ? port : device;
  printer.setDocName(docName);
  // A printout to a file is written whole, as a save is, once it is printed.
  PrintOutput output(printer);

  // The box is shown without exec, so disabling the window keeps the user from starting other
  // commands in it while processEvents runs.
  window->setEnabled(false);
  PrintCancelBox box(window, where);
  box.setEnabled(true);
  box.show();
  bool ok = printText(printer, text, layout, [&box](int page, int pages) {
    if (!box.cancelled()) box.showPage(page, pages);
    // Between pages the box (and the repaints) get their turn.
    QCoreApplication::processEvents();
    // Read after the events, so a click handled just now stops this very page.
    return !box.cancelled();
  });
  window->setEnabled(true);
  box.hide();
  // A cancelled printout leaves the file as it was; a write that failed has told the user itself.
  if (ok && !box.cancelled()) ok = output.write(window) != PrintOutput::notPrinted;
  // A cancel alone leaves ok true and brings no message.
  if (!ok) {
    QApplication::beep();
    QMessageBox message(QMessageBox::Warning, QString(), failure, QMessageBox::Ok, window);
    message.exec();
  }
}

void printSchedule(QWidget* window, const ScheduleSummary& summary, const Schedule& table, Separators separators) {
  // The date as the user writes dates.
  const std::string date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
  // The lambda may capture by reference: render is called before printWithDialog returns.
  printWithDialog(
      window, [&] { return schedulePrintPages(summary, table, separators, date); },
      uiText(documentText, {loadText(classNameText)}), uiText(failedText));
}
