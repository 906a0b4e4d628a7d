// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Localisation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>
#include <memory>

namespace Localisation
{
namespace
{

// A function-local static, so that setTranslationFolder and every reader share one path, which
// starts as the Qt resource folder ":/i18n".
QString& folder()
{
    static QString path = QStringLiteral(":/i18n");
    return path;
}

// The base name without ".qm", which QTranslator::load adds itself, for example "de" gives
// "filmstashhtml_de"; translationLanguage appends ".qm" on its own for its existence check.
QString translationFile(const QString& language)
{
    return QStringLiteral("filmstashhtml_") + language;
}

// A translation file is loaded once per language; the texts themselves are looked up at every call.
const QTranslator* translatorFor(const QString& language)
{
    // Keyed by folder and file together, so after setTranslationFolder the same language is loaded
    // afresh from the new folder. A failed load is kept as a null entry, so it is not retried and
    // lookup falls back to the default text.
    static QHash<QString, std::shared_ptr<QTranslator>> loaded;
    const QString file = translationFile(language);
    const QString key = folder() + QLatin1Char('/') + file;
    auto found = loaded.constFind(key);
    if (found == loaded.constEnd()) {
        auto translator = std::make_shared<QTranslator>();
        if (!translator->load(file, folder()))
            translator.reset();
        found = loaded.insert(key, translator);
    }
    return found->get();
}

QString lookup(const char* key, const char16_t* defaultText, const QString& language)
{
    QString translated;
    // An empty language asks the translators the application installed.
    // QCoreApplication::translate gives the key back when none has it, so that result counts as no
    // translation.
    if (language.isEmpty()) {
        translated = QCoreApplication::translate("Localisation", key);
        if (translated == QLatin1String(key))
            translated.clear();
    } else if (const QTranslator* translator = translatorFor(language)) {
        translated = translator->translate("Localisation", key);
    }
    // Both paths leave the string empty when nothing was found, and the UTF-16 default literal is
    // returned instead.
    return translated.isEmpty() ? QString::fromUtf16(defaultText) : translated;
}

} // namespace

// Each FS_TEXT line of the entries header becomes one accessor with the key "Localisation.<name>".
// The same header, included again in entries(), builds the table, so both keep one order.
#define FS_TEXT(name, text)                                                                                  \
    QString name(const QString& language)                                                                    \
    {                                                                                                        \
        return lookup("Localisation." #name, text, language);                                                \
    }
#include "common/LocalisationEntries.h"
#undef FS_TEXT

const std::vector<Entry>& entries()
{
    static const std::vector<Entry> all = {
#define FS_TEXT(name, text) {"Localisation." #name, &name},
#include "common/LocalisationEntries.h"
#undef FS_TEXT
    };
    return all;
}

QString translationFolder()
{
    return folder();
}

void setTranslationFolder(const QString& path)
{
    folder() = path;
}

QString translationLanguage(const QStringList& uiLanguages)
{
    // "en-GB", "en_GB" and "en-Latn-US" all name English; the translation files are per language.
    const QString first = uiLanguages.value(0);
    // With no separator, indexOf gives -1 and left(-1) keeps the whole string, so "fr" stays "fr"
    // and "en-GB" becomes "en". An empty list gives an empty language.
    const QString language =
        first.left(first.indexOf(QRegularExpression(QStringLiteral("[-_.@]")))).toLower();
    if (language.isEmpty())
        return QString();
    const QString file = folder() + QLatin1Char('/') + translationFile(language) + QStringLiteral(".qm");
    // Only a language with a .qm file in the folder is named, so a user language without one means
    // the French defaults.
    return QFileInfo::exists(file) ? language : QString();
}

bool installTranslation(QTranslator& translator)
{
    const QString language = translationLanguage(QLocale().uiLanguages());
    // The translator belongs to the caller and must outlive its installation, since only its
    // address is installed.
    return !language.isEmpty() && translator.load(translationFile(language), folder()) &&
           QCoreApplication::installTranslator(&translator);
}

bool installQtTranslation(QCoreApplication& app, const QLocale& language)
{
    // Parented to the application, so an installed translator is deleted with it; one that fails
    // to load is deleted here.
    auto* translator = new QTranslator(&app);
    if (translator->load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return app.installTranslator(translator);
    delete translator;
    return false;
}

} // namespace Localisation
