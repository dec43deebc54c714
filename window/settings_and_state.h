#pragma once

#include <QString>

#include "storage/settings.h"

class MainWindow;
class SessionNotices;

// Reads a state file (the one named on the command line, the autosave) into the calculator;
// returns the message to show when the file is not a good state file (empty when it was read, or
// could not be opened).
QString readStateFileAtStart(MainWindow& window, const QString& path);

// Whether the settings file asks for the splash at start ([Options] Splash), read before the rest.
bool splashWanted();

// Reads TARVIK.INI into the window's settings and the autosave TARVIK.FIN into its calculator,
// before the window is created: a missing autosave is passed over in silence, a damaged or
// foreign one is reported, changes nothing and is kept aside as TARVIK.FIN.damaged. The
// temporaries of cut-off saves in the folder go first. Returns the stored placement, unchecked.
Placement loadSettingsAndState(MainWindow& window);

// Writes TARVIK.INI (the placement only when the window is not minimised) and the autosave; a
// failed autosave offers Retry until it is written or the user cancels (without askRetry, when
// no box can be shown, it is tried once). Clears stateModified.
void saveSettingsAndState(MainWindow& window, bool askRetry = true);

// Where the window is as the settings keep it: the frame's corner from the screen's corner, and
// the size of the calculator inside the frame (what the start-up gives back to move and resize).
Placement currentPlacement(const MainWindow& window);

// Saves the settings and the autosave when the desktop session ends, and before a suspend when
// a key was pressed since they were last saved. The notices belong to the window.
SessionNotices* watchSession(MainWindow& window);
