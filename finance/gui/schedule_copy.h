#pragma once

#include <QMimeData>
#include <QStringList>

#include "finance/loan.h"
#include "finance/schedule_systems.h"
#include "finance/schedule_text.h"

// The schedule on the clipboard, rendered only when a program asks for it: the loan and the
// window's summary are kept, and the rows are computed again for each rendering, so a paste works
// after the schedule window has closed. text/plain gives the tab-separated text, text/csv the CSV.
class ScheduleMimeData : public QMimeData {
  Q_OBJECT
 public:
  ScheduleMimeData(const Loan& loan, const ScheduleSummary& summary, Separators separators,
                   AmortisationSystem system = AmortisationSystem::price);

  QStringList formats() const override;
  bool hasFormat(const QString& mimeType) const override;
  // The rendering of one format; empty for a format it does not offer or a table it cannot make.
  QByteArray render(const QString& mimeType) const;

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

 private:
  Loan loan_;
  AmortisationSystem system_;
  ScheduleSummary summary_;
  Separators separators_;
};

// Puts the schedule by the system's rules on the clipboard (nothing is rendered yet).
void copySchedule(const Loan& loan, const ScheduleSummary& summary, Separators separators,
                  AmortisationSystem system = AmortisationSystem::price);
// Whether the clipboard holds a schedule copy of this program.
bool scheduleOwnsClipboard();
// Drops a schedule copy this program holds, so a paste gives nothing (the schedule opened again).
void releaseScheduleCopy();
// At the end of the program: renders a schedule copy still held into plain data, so that a
// clipboard keeper of the desktop can take it over once the program has gone.
void handOverScheduleCopy();
