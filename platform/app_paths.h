#pragma once

#include <QString>

// The per-user configuration folder, where TARVIK.INI and the autosave file TARVIK.FIN live
// (created when missing).
QString configFolder();
QString settingsFilePath();
QString autosaveFilePath();

// The folder of the program's executable, ending in "/": the help file and the companion
// programs are looked for there.
QString programDirectory();
// The help file beside the executable (the build tree), else in ../share/tarvik (installed);
// empty when neither exists.
QString locateHelpFile(const QString& programDir);
// The folder of the example programs: programs/ beside the executable (the build tree), else
// ../share/tarvik/programs (installed); empty when neither exists.
QString locateExamplePrograms(const QString& programDir);
