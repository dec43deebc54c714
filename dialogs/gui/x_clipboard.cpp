#include "dialogs/gui/x_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "dialogs/number_text.h"
#include "engine/calculator.h"
#include "platform/x_selection.h"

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

namespace {

// The largest text a paste reads: with its terminating zero, a block of fewer than 100 bytes.
constexpr std::size_t longestText = 98;

// Another program's text on the X clipboard, asked of its owner directly: Qt would first fetch
// the owner's whole list of targets (a name lookup each) and then the whole text, however long.
struct OthersText {
  bool asked = false;  // the clipboard is another program's on X
  bool hasText = false;
  QString text;
};

OthersText othersXText(const QClipboard& clipboard) {
  OthersText out;
  if (QGuiApplication::platformName() != QLatin1String("xcb") || clipboard.ownsClipboard()) return out;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return out;
  const SelectionText t = readSelectionText(nullptr, x11->connection(), longestText);
  out.asked = t.result != SelectionText::Unavailable;
  out.hasText = t.result == SelectionText::Text;
  const auto n = static_cast<qsizetype>(t.bytes.size());
  out.text = t.latin1 ? QString::fromLatin1(t.bytes.data(), n) : QString::fromUtf8(t.bytes.data(), n);
  return out;
}

bool readTextNumber(const MachineState& s, const QString& text, bool ownCopy, Real& v) {
  // The block holds the whole text and a terminating zero.
  if (static_cast<std::size_t>(text.toUtf8().size()) > longestText) return false;
  return ownCopy ? readFullPrecisionText(text.toStdString(), v) : readNumberText(s, cTextOf(text), v);
}

}  // namespace

bool readClipboardNumber(const MachineState& s, Real* value) {
  Real v = 0;
  bool ok = false;
  const QClipboard& clipboard = *QGuiApplication::clipboard();
  if (const OthersText others = othersXText(clipboard); others.asked) {
    ok = others.hasText && readTextNumber(s, others.text, false, v);
  } else if (const QMimeData* data = clipboard.mimeData(); data && data->hasText()) {
    const QString text = data->text();
    ok = readTextNumber(s, text, isOwnCopy(*data, text), v);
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
