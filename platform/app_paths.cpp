#include "platform/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "resources/language.h"
#include "resources/strings.h"
#include "storage/settings.h"

QString configFolder() {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  // Made for the user alone: other users of the machine must not read the financial state. A
  // folder that is there keeps its mode.
  if (!QFileInfo::exists(dir)) {
    QDir().mkpath(QFileInfo(dir).path());
    QDir().mkdir(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  return dir;
}

QString settingsFilePath() { return QDir(configFolder()).filePath(QString::fromStdString(iniFileName())); }

QString autosaveFilePath() { return QDir(configFolder()).filePath(QString::fromStdString(autosaveFileName())); }

QString programDirectory() { return QCoreApplication::applicationDirPath() + QLatin1Char('/'); }

QString locateHelpFile(const QString& programDir) {
  // The help in the language of the texts (tarvik.en.hlp), else the calculator's own.
  const QString name = QString::fromStdString(loadText(11007));
  QStringList names{name};
  if (const std::string_view language = textLanguage(); !language.empty())
    names.prepend(QFileInfo(name).completeBaseName() + QLatin1Char('.') +
                  QString::fromLatin1(language.data(), qsizetype(language.size())) + QLatin1Char('.') +
                  QFileInfo(name).suffix());
  for (const QString& n : names)
    for (const QString& path : {programDir + n, programDir + QStringLiteral("../share/tarvik/") + n}) {
      const QFileInfo file(path);
      if (file.isFile()) return QDir::cleanPath(file.absoluteFilePath());
    }
  return {};
}

QString locateExamplePrograms(const QString& programDir) {
  for (const QString& path :
       {programDir + QStringLiteral("programs"), programDir + QStringLiteral("../share/tarvik/programs")})
    if (QFileInfo(path).isDir()) return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  return {};
}
