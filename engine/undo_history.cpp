/*
 * Walks a cursor through a ring of saved states: record stores the old state and drops the redo
 * branch, while undo and redo store the state they leave before loading its neighbour.
 */
#include "engine/undo_history.h"

void UndoHistory::record(const MachineState& before) {
  if (slots_.empty()) slots_.resize(slotCount);
  if (count_ == 0) count_ = 1;  // the calculator's own state
  slot(current_) = before;
  ++current_;
  count_ = current_ + 1;
  // A 102nd state slides the window on, giving up the oldest.
  if (count_ > slotCount) {
    first_ = (first_ + 1) % slotCount;
    --current_;
    --count_;
  }
}

bool UndoHistory::undo(MachineState& current) {
  if (!canUndo()) return false;
  slot(current_) = current;
  --current_;
  current = slot(current_);
  return true;
}

bool UndoHistory::redo(MachineState& current) {
  if (!canRedo()) return false;
  slot(current_) = current;
  ++current_;
  current = slot(current_);
  return true;
}

void UndoHistory::clear() {
  slots_.clear();
  slots_.shrink_to_fit();
  first_ = count_ = current_ = 0;
}
