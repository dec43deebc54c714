#pragma once

#include <QIcon>

// The program's picture at every size of the desktop's icon theme: the window's icon, the same
// picture as the launcher's and the about box's. Each size is read only when it is first drawn.
QIcon programIcon();

// The same picture offering the window system only the sizes a title bar and a task bar draw
// (16, 32, 48 px): the window system reads every size offered before the window is first shown,
// so the window starts with these and takes programIcon() once it is on the screen. Any size
// asked for is still drawn from its own file.
QIcon programIconForFirstShow();
