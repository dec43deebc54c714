/*
 * Moves the four stack levels and tells whether a key sequence is unfinished.
 */
#include "engine/machine_state.h"

void liftStack(MachineState& s) {
  // Top level first, so each value is copied before it is overwritten.
  s.stackT = s.stackZ;
  s.stackZ = s.stackY;
  s.stackY = s.stackX;
}

Real dropStack(MachineState& s) {
  Real x = s.stackX;
  s.stackX = s.stackY;
  s.stackY = s.stackZ;
  s.stackZ = s.stackT;
  return x;
}

bool sequencePending(const MachineState& s) {
  return s.prefix != 0 || s.entryState == StoPending || s.entryState == RclPending || s.entryState == GotoPending ||
         s.pmStoRcl != 0 || s.pmGoto != 0;
}
