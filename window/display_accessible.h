#pragma once

class QString;
class QWidget;

// Gives the calculator's display its face for a screen reader: the role of a static text, the
// name "visor", the shown text as its value and text, and an update event at every change, so
// a reader announces each new display.
void installDisplayAccessibility();
// Tells a reader that the display of widget now shows text (was shows before).
void announceDisplayChange(QWidget* display, const QString& before, const QString& text);
