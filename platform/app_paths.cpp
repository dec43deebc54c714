#include "platform/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include "dialogs/settings.h"

QString configFolder() {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  QDir().mkpath(dir);
  return dir;
}

QString settingsFilePath() { return QDir(configFolder()).filePath(QString::fromStdString(iniFileName())); }

QString autosaveFilePath() { return QDir(configFolder()).filePath(QString::fromStdString(autosaveFileName())); }

QString programDirectory() { return QCoreApplication::applicationDirPath() + QLatin1Char('/'); }
