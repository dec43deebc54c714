#include "dialogs/gui/x_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "dialogs/number_text.h"
#include "engine/calculator.h"

void putTextOnClipboard(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void copyXToClipboard(const MachineState& s) { putTextOnClipboard(fullPrecisionText(s.stackX)); }

namespace {

// The clipboard's text as a C text: up to its first zero, with the no-break spaces some
// locales group digits with as plain blanks (the engine holds such a separator as a blank).
std::string cTextOf(QString text) {
  const qsizetype zero = text.indexOf(QChar(0));
  if (zero >= 0) text.truncate(zero);
  for (QChar& c : text)
    if (c.unicode() > 0x7F && c.isSpace()) c = QLatin1Char(' ');
  return text.toStdString();
}

}  // namespace

bool readClipboardNumber(const MachineState& s, Real* value) {
  Real v = 0;
  bool ok = false;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data && data->hasText()) {
    const QString text = data->text();
    // The block holds the whole text and a terminating zero.
    if (text.toUtf8().size() + 1 < 100) ok = readNumberText(s, cTextOf(text), v);
  }
  if (value) *value = ok ? v : 0;
  return ok;
}

void pasteX(Calculator& calc) {
  Real v = 0;
  if (!readClipboardNumber(calc.state(), &v)) return;
  liftStack(calc.state());
  calc.state().stackX = v;
  calc.showX();
}
