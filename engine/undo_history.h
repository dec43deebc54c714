#pragma once

#include <vector>

#include "engine/machine_state.h"

// The machine states before the last changes, for undo, and those undone, for redo: a ring of
// copies of the whole state. A copy is about 1.2 KB (sizeof(MachineState) on x86-64), so the
// levels + 1 slots take about 125 KB, made at the first change; a change costs one copy.
class UndoHistory {
 public:
  static constexpr int levels = 100;

  bool canUndo() const { return current_ > 0; }
  bool canRedo() const { return current_ + 1 < count_; }
  int undoLevels() const { return current_; }
  int redoLevels() const { return count_ > 0 ? count_ - current_ - 1 : 0; }

  // A change begins from before: it can be undone back to that state, and what was undone
  // before can no longer be redone. The oldest state goes when all levels are in use.
  void record(const MachineState& before);
  // current becomes the state before the last change (or the one undone last); the state it
  // held can be redone (or undone) again. False, with current unchanged, when there is none.
  bool undo(MachineState& current);
  bool redo(MachineState& current);
  void clear();

 private:
  static constexpr int slotCount = levels + 1;
  MachineState& slot(int k) { return slots_[static_cast<std::size_t>((first_ + k) % slotCount)]; }

  std::vector<MachineState> slots_;
  // The states in time order are slots first_ .. first_ + count_ - 1 (wrapping); the one at
  // current_ is the calculator's own state, written to its slot when an undo or redo leaves it.
  int first_ = 0, count_ = 0, current_ = 0;
};
