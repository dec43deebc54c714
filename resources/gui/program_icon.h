#pragma once

#include <QIcon>

// The program's picture at every size of the desktop's icon theme: the window's icon, the same
// picture as the launcher's and the about box's.
QIcon programIcon();
