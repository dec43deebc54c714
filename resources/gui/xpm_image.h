#pragma once

#include <QImage>

// A picture compiled in as XPM, as Qt's XPM reader makes it (an 8-bit indexed image, "None"
// transparent). The program's pictures, one character a pixel with colours as #RRGGBB or None,
// are read here directly, several times faster: the splash, the first window, shows four of them.
// Any other XPM goes to Qt's reader.
QImage xpmImage(const char* const xpm[]);
