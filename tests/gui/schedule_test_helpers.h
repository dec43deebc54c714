#pragma once

// What the schedule window's tests share: the window opened on a machine state's loan.
#include <QTest>
#include <memory>

#include "engine/machine_state.h"
#include "finance/gui/schedule_window.h"

namespace schedule_test {

// The window for s's loan under system, shown and exposed; null when s makes no schedule.
inline std::unique_ptr<ScheduleWindow> openWindow(const MachineState& s,
                                                  AmortisationSystem system = AmortisationSystem::price) {
  Schedule table;
  if (prepareSchedule(s, table, system)) return nullptr;
  auto w = std::make_unique<ScheduleWindow>(nullptr, s, std::move(table), false);
  w->show();
  if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
  return w;
}

}  // namespace schedule_test
