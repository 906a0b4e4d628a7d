// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QCoreApplication;
class QLocale;
class QTranslator;

// The user texts of the program. Each accessor looks its text up in the translations, in the
// context "Localisation", by its French text and its key ("Localisation.<name>") as Qt's
// disambiguation: an empty language means the user's current language (the translators the
// application installed), another language name the program's own translation for it. When no
// translation has the text, the French default comes back.
namespace Localisation
{

#define FS_TEXT(name, text) QString name(const QString& language = QString());
#include "core/common/LocalisationEntries.h"
#undef FS_TEXT

struct Entry {
    const char* key;
    const char* french; // UTF-8; with the key, what translation files know the text by
    QString (*text)(const QString& language);
};

// Every text in the module's order, for the tests and for translators.
const std::vector<Entry>& entries();

// Where the program's translation files live, as "<folder>/filmstashhtml_<language>.qm": the
// resources compiled into the program, ":/i18n", unless a test points elsewhere.
QString translationFolder();
void setTranslationFolder(const QString& folder);

// The language of the program's translation for a user whose interface languages are these, most
// wanted first (as QLocale::uiLanguages gives them). Only the first one counts: a user who asks
// for German, then English, keeps the French texts. Empty when the program has no translation
// for that language, French included, since French is the program's own language.
QString translationLanguage(const QStringList& uiLanguages);

// Loads the program's translation for the user's interface language (that of QLocale()) into
// translator and installs it in the application. False, with nothing installed, when the French
// texts stay.
bool installTranslation(QTranslator& translator);

// Installs Qt's own translation (the fields' context menus, the file dialogs, the standard
// buttons, the command line's help) for that language. False when Qt has none for it.
bool installQtTranslation(QCoreApplication& app, const QLocale& language);

} // namespace Localisation
