#pragma once

class QWidget;

// Waits that long while events are handled (keys pressed meanwhile act at once); the wait
// ends early when the program is quitting.
void pauseWithEvents(int milliseconds);
// Waits that long without handling events, after painting toRepaint at once.
void pauseWithoutEvents(int milliseconds, QWidget* toRepaint);
