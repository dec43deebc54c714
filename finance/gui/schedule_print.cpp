#include "finance/gui/schedule_print.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/gui/print_output.h"
#include "platform/wait_cursor.h"
#include "resources/gui/ui_text.h"
#include "resources/strings.h"
#include "widgets/dialog_units.h"

namespace {

constexpr int cancelBoxTemplate = 1;
constexpr int onText = 7000, printingText = 7001, documentText = 7002, pageProgressText = 7003, failedText = 7004,
              footerText = 7017, classNameText = 11001;

QFont printFont() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

}  // namespace

PrintLayout printLayout(QPrinter& printer, const std::string& text) {
  const QFontMetrics fm(printFont(), &printer);
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  PrintLayout l;
  l.lineHeight = std::max(1, fm.height() + fm.leading());
  const int average = std::max(1, fm.averageCharWidth());
  l.charsPerLine = std::max(1, page.width() / average);
  // The longest line in characters (its CR counts as one), and the count of lines.
  int lines = 0, longest = 0, current = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(text[k]);
    if (c == '\n') {
      ++lines;
      longest = std::max(longest, current);
      current = 0;
    } else if ((c & 0xC0) != 0x80) {
      ++current;
    }
  }
  if (current > 0) ++lines;
  longest = std::max(longest, current);
  // Centred, but never more than an inch in from the edge (nor off the page for a long line).
  l.leftMargin = std::clamp((l.charsPerLine - longest) * average / 2, 0, printer.resolution());
  l.linesPerPage = std::max(1, page.height() / l.lineHeight - 2);
  l.pages = (lines + l.linesPerPage - 1) / l.linesPerPage;
  return l;
}

bool printText(QPrinter& printer, const std::string& text, const PrintLayout& l,
               const std::function<bool(int page, int pages)>& goOn) {
  QPainter p;
  if (!p.begin(&printer)) return false;
  p.setFont(printFont());
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const QFontMetrics fm(p.font(), &printer);
  std::size_t at = 0;
  bool ok = true;
  for (int j = 1; j <= l.pages && ok; ++j) {
    if (!goOn(j, l.pages)) break;
    if (j > 1 && !printer.newPage()) {
      ok = false;
      break;
    }
    const QString footer = uiText(footerText, {j, l.pages});
    p.drawText((page.width() - fm.horizontalAdvance(footer)) / 2, page.height() - l.lineHeight + fm.ascent(), footer);
    for (int line = 0; line < l.linesPerPage && at < text.size(); ++line) {
      // Up to the line feed, or charsPerLine characters (the rest goes on the next line).
      std::string out;
      int chars = 0;
      while (at < text.size() && text[at] != '\n') {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if ((c & 0xC0) != 0x80) {
          if (chars == l.charsPerLine) break;
          ++chars;
        }
        out += c == '\r' ? ' ' : static_cast<char>(c);
        ++at;
      }
      if (at < text.size() && text[at] == '\n') ++at;
      p.drawText(l.leftMargin, l.lineHeight * line + fm.ascent(), QString::fromUtf8(out.data(), out.size()));
    }
  }
  if (!p.end()) ok = false;
  return ok;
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
  connect(cancelButton, &QPushButton::clicked, this, &PrintCancelBox::cancel);
}

void PrintCancelBox::showPage(int page, int pages) { page_->setText(uiText(pageProgressText, {page, pages})); }

void PrintCancelBox::cancel() {
  cancelled_ = true;
  if (parentWidget()) parentWidget()->setEnabled(true);
  hide();
}

void PrintCancelBox::closeEvent(QCloseEvent* event) { event->ignore(); }

// ---- the command ----

void printWithDialog(QWidget* window, const std::function<std::string()>& render, const QString& docName,
                     const QString& failure) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, window);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  if (dialog.exec() != QDialog::Accepted) return;

  std::string text;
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

  window->setEnabled(false);
  PrintCancelBox box(window, where);
  box.setEnabled(true);
  box.show();
  bool ok = printText(printer, text, layout, [&box](int page, int pages) {
    if (!box.cancelled()) box.showPage(page, pages);
    // Between pages the box (and the repaints) get their turn.
    QCoreApplication::processEvents();
    return !box.cancelled();
  });
  window->setEnabled(true);
  box.hide();
  // A cancelled printout leaves the file as it was; a write that failed has told the user itself.
  if (ok && !box.cancelled()) ok = output.write(window) != PrintOutput::notPrinted;
  if (!ok) {
    QApplication::beep();
    QMessageBox message(QMessageBox::Warning, QString(), failure, QMessageBox::Ok, window);
    message.exec();
  }
}

void printSchedule(QWidget* window, const ScheduleSummary& summary, const Schedule& table, char groupSep,
                   char pointChar) {
  printWithDialog(
      window, [&] { return renderSchedule(summary, table, ScheduleFormat::print, groupSep, pointChar); },
      uiText(documentText, {loadText(classNameText)}), uiText(failedText));
}
