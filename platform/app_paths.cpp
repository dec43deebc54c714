#include "platform/app_paths.h"

#include <QDir>
#include <QStandardPaths>

QString configFolder() {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  QDir().mkpath(dir);
  return dir;
}

QString settingsFilePath() { return QDir(configFolder()).filePath(QStringLiteral("TARVIK.INI")); }
