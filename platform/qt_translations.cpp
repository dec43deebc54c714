/*
 * Loads Qt's catalogue for a locale and hands it to the application, remembering success in a
 * static pointer.
 */
#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool loadQtTranslations(QTranslator& translator, const QLocale& locale) {
  return translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool installQtTranslations(const QLocale& locale) {
  static QTranslator* installed = nullptr;
  // After a success the locale is ignored; a failure leaves this null, so a later call tries
  // again.
  if (installed) return true;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!loadQtTranslations(*translator, locale) || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  installed = translator;
  return true;
}
