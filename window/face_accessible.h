#pragma once

class QString;
class QWidget;

// Gives the face its roles for a screen reader: the captions are static texts; the display is a
// read-only static text named "visor" with the shown text as its value and text, and an update
// event at every change, so a reader announces each new display.
void installFaceAccessibility();
// Tells a reader that the display of widget now shows text (was shows before).
void announceDisplayChange(QWidget* display, const QString& before, const QString& text);
