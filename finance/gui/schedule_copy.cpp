/*
 * Offers a loan schedule on the clipboard as plain text and CSV, computing it only when a paste
 * asks for it. copySchedule stores the inputs in a ScheduleMimeData; Qt then calls retrieveData,
 * which goes through render. The other functions recognise that object on the clipboard by its
 * type, to clear it or to replace it with finished data before the program ends.
 */
#include "finance/gui/schedule_copy.h"

#include <QClipboard>
#include <QGuiApplication>

#include "engine/errors.h"
#include "finance/schedule.h"
#include "resources/language.h"

namespace {
const QString textFormat = QStringLiteral("text/plain");
const QString csvFormat = QStringLiteral("text/csv");
}  // namespace

ScheduleMimeData::ScheduleMimeData(const Loan& loan, const ScheduleSummary& summary, Separators separators,
                                   AmortisationSystem system)
    : loan_(loan), system_(system), summary_(summary), separators_(separators) {}

QStringList ScheduleMimeData::formats() const { return {textFormat, csvFormat}; }

bool ScheduleMimeData::hasFormat(const QString& mimeType) const {
  return mimeType == textFormat || mimeType == csvFormat;
}

QByteArray ScheduleMimeData::render(const QString& mimeType) const {
  if (!hasFormat(mimeType)) return {};
  Schedule table;
  // Qt calls in here while serving a paste, so a MathError must not escape; it becomes an empty
  // result, like a table that cannot be computed.
  try {
    if (!computeSchedule(loan_, table, system_)) return {};
  } catch (const MathError&) {
    return {};
  }
  // Other programs read the copy: the calculator's own texts in every language, as the summary is.
  const TextLanguageScope own("");
  const std::string out =
      renderSchedule(summary_, table, mimeType == csvFormat ? ScheduleFormat::csv : ScheduleFormat::text, separators_);
  return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

QVariant ScheduleMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
  const QByteArray data = render(mimeType);
  if (data.isEmpty()) return {};
  if (type.id() == QMetaType::QString) return QString::fromUtf8(data);
  return data;
}

void copySchedule(const Loan& loan, const ScheduleSummary& summary, Separators separators, AmortisationSystem system) {
  // The clipboard takes ownership of the object and deletes it when other data replaces it.
  QGuiApplication::clipboard()->setMimeData(new ScheduleMimeData(loan, summary, separators, system));
}

bool scheduleOwnsClipboard() {
  // While this program owns the clipboard, its data is the object it put there.
  return qobject_cast<const ScheduleMimeData*>(QGuiApplication::clipboard()->mimeData()) != nullptr;
}

void releaseScheduleCopy() {
  if (scheduleOwnsClipboard()) QGuiApplication::clipboard()->clear();
}

void handOverScheduleCopy() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const auto* held = qobject_cast<const ScheduleMimeData*>(clipboard->mimeData());
  if (!held) return;
  auto* plain = new QMimeData;
  for (const QString& format : held->formats()) {
    // Each format is rendered while held still exists: setMimeData below deletes it, so held must
    // not be used after that call.
    const QByteArray data = held->render(format);
    if (!data.isEmpty()) plain->setData(format, data);
  }
  clipboard->setMimeData(plain);
}
