#include "dialogs/gui/x_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "dialogs/number_text.h"
#include "engine/calculator.h"

namespace {

// Beside the text, the copy carries the same text under a format of its own: while both are
// there and equal, the clipboard still holds what this calculator put there, which is read
// with its point whatever the user's separators (1.5 would otherwise paste back as 15).
const QString ownCopyFormat = QStringLiteral("application/x-tarvik-number");

bool isOwnCopy(const QMimeData& data, const QString& text) {
  return data.hasFormat(ownCopyFormat) && data.data(ownCopyFormat) == text.toUtf8();
}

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

void putTextOnClipboard(const std::string& text, bool ownNumber) {
  const QString t = QString::fromStdString(text);
  auto* data = new QMimeData;
  data->setText(t);
  if (ownNumber) data->setData(ownCopyFormat, t.toUtf8());
  QGuiApplication::clipboard()->setMimeData(data);
}

void copyXToClipboard(const MachineState& s) { putTextOnClipboard(fullPrecisionText(s.stackX), true); }

bool readClipboardNumber(const MachineState& s, Real* value) {
  Real v = 0;
  bool ok = false;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data && data->hasText()) {
    const QString text = data->text();
    // The block holds the whole text and a terminating zero.
    if (text.toUtf8().size() + 1 < 100)
      ok = isOwnCopy(*data, text) ? readFullPrecisionText(text.toStdString(), v) : readNumberText(s, cTextOf(text), v);
  }
  if (value) *value = ok ? v : 0;
  return ok;
}

bool pasteX(Calculator& calc) {
  Real v = 0;
  MachineState& s = calc.state();
  if (!readClipboardNumber(s, &v)) return false;
  // The number being keyed ends first, as before ENTER: the pasted value is pushed above it
  // and the next digit starts a number of its own.
  if (s.entryState == DigitEntry) s.entryState = Idle;
  liftStack(s);
  s.stackX = v;
  calc.showX();
  return true;
}
