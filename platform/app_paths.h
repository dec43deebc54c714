#pragma once

#include <QString>

// The per-user configuration folder, where TARVIK.INI and the autosave file TARVIK.FIN live
// (created when missing).
QString configFolder();
QString settingsFilePath();
