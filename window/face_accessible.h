#pragma once

class DisplayWidget;
class QAccessibleEvent;
class QString;

// Gives the face its roles for a screen reader: the captions are static texts; the display is a
// read-only static text described as "visor" and named by all it shows ("1,5 E 6, BEGIN"). The
// display holds the calculator's focus and its value counts its changes: a reader speaks the
// focused object when its value changes, so each new result, error and annunciator is spoken.
void installFaceAccessibility();
// Tells a reader that the display now shows spoken (it showed before): the name and the text change.
void announceDisplayChange(DisplayWidget* display, const QString& before, const QString& spoken);

// Where those events go: to the reader through Qt, or to a test's recorder (nullptr: to the reader).
using AccessibleEventSink = void (*)(QAccessibleEvent*);
void setAccessibleEventSink(AccessibleEventSink sink);
