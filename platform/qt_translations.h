#pragma once

class QLocale;
class QTranslator;

// Qt's own texts (the file and print dialogs, the question before a file is replaced, the
// buttons of a message box) in the user's language, from Qt's translations of the system.
// Installed once; false when the locale has none, and Qt's English stays.
bool installQtTranslations(const QLocale& locale);

// Loads the translation of Qt's own texts for locale into translator without installing it.
bool loadQtTranslations(QTranslator& translator, const QLocale& locale);
