#pragma once

#include <QString>

class QWidget;

// A file message: the error sound, then a box with the stop icon and OK, captioned "TARVIK".
void showFileError(QWidget* owner, const QString& text);
// A failed save: the exclamation sound, then a box with the exclamation icon, Retry and Cancel,
// captioned "TARVIK". True when the user chose Retry.
bool askRetry(QWidget* owner, const QString& text);
// The start-up error "Unable to run TARVIK!".
void showStartUpError();
