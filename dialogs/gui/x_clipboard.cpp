#include "dialogs/gui/x_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "dialogs/number_text.h"
#include "engine/calculator.h"

void copyXToClipboard(const MachineState& s) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(fullPrecisionText(s.stackX)));
}

bool readClipboardNumber(const MachineState& s, Real* value) {
  Real v = 0;
  bool ok = false;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data && data->hasText()) {
    const QByteArray bytes = data->text().toUtf8();
    // The block holds the text and its terminating zero.
    if (bytes.size() + 1 < 100) ok = readNumberText(s, bytes.toStdString(), v);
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
