#pragma once

#include <QString>

class QCoreApplication;
class QLocale;
#include <vector>

// The user texts of the program. Each accessor looks its key ("Localisation.<name>") up in the
// translations: an empty language means the user's current language (the translators the
// application installed), another language name the program's own translation for it. When no
// translation has the key, the French default comes back.
namespace Localisation
{

#define FS_TEXT(name, text) QString name(const QString& language = QString());
#include "common/LocalisationEntries.h"
#undef FS_TEXT

struct Entry {
    const char* key;
    QString (*text)(const QString& language);
};

// Every text in the module's order, for the tests and for translators.
const std::vector<Entry>& entries();

// Where the program's translation files live, as "<folder>/filmstashhtml_<language>.qm".
QString translationFolder();
void setTranslationFolder(const QString& folder);

// Installs Qt's own translation (the fields' context menus, the file dialogs, the standard
// buttons, the command line's help) for that language. False when Qt has none for it.
bool installQtTranslation(QCoreApplication& app, const QLocale& language);

} // namespace Localisation
