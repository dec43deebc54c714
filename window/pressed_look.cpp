/*
 * Keeps the keys now shown pressed, each with its deadline, and one single-shot timer for them
 * all. press adds a key or extends its time, releaseDue lets go of those that are due and sets the
 * timer for the earliest one left.
 */
#include "window/pressed_look.h"

#include <algorithm>

#include "window/key_button.h"

PressedLooks::PressedLooks(int milliseconds, QObject* parent) : QObject(parent), milliseconds_(milliseconds) {
  clock_.start();
  timer_.setSingleShot(true);
  // Never early: the look lasts its whole time.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &PressedLooks::releaseDue);
}

void PressedLooks::press(KeyButton* key) {
  const qint64 until = clock_.elapsed() + milliseconds_;
  auto it = std::find_if(held_.begin(), held_.end(), [key](const Held& h) { return h.key == key; });
  if (it != held_.end())
    it->until = until;
  else
    held_.push_back({key, until});
  // Drawn pressed only as it would have been while typed: holding the focus (not while a
  // program runs).
  if (key->hasFocus()) key->setLookHeld(true);
  key->setDown(true);
  // A running timer already fires no later than this deadline. With 50 ms and keys at 0 and 30, it
  // fires at 50 and is set again for 30 more.
  if (!timer_.isActive()) timer_.start(milliseconds_);
}

void PressedLooks::forget(KeyButton* key) {
  auto it = std::find_if(held_.begin(), held_.end(), [key](const Held& h) { return h.key == key; });
  if (it == held_.end()) return;
  // The button stays down, since the mouse now decides that.
  held_.erase(it);
  key->setLookHeld(false);
}

void PressedLooks::releaseDue() {
  const qint64 now = clock_.elapsed();
  qint64 next = -1;
  for (auto it = held_.begin(); it != held_.end();) {
    if (it->key && it->until > now) {
      next = next < 0 ? it->until : std::min(next, it->until);
      ++it;
      continue;
    }
    if (KeyButton* k = it->key) {
      k->setDown(false);
      k->setLookHeld(false);
    }
    it = held_.erase(it);
  }
  if (next >= 0) timer_.start(static_cast<int>(next - now));
}
