#include "platform/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "dialogs/settings.h"
#include "resources/strings.h"

QString configFolder() {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  QDir().mkpath(dir);
  return dir;
}

QString settingsFilePath() { return QDir(configFolder()).filePath(QString::fromStdString(iniFileName())); }

QString autosaveFilePath() { return QDir(configFolder()).filePath(QString::fromStdString(autosaveFileName())); }

QString programDirectory() { return QCoreApplication::applicationDirPath() + QLatin1Char('/'); }

QString locateHelpFile(const QString& programDir) {
  const QString name = QString::fromStdString(loadText(11007));
  for (const QString& path : {programDir + name, programDir + QStringLiteral("../share/tarvik/") + name}) {
    const QFileInfo file(path);
    if (file.isFile()) return QDir::cleanPath(file.absoluteFilePath());
  }
  return {};
}
