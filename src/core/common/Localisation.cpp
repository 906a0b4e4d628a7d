// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/Localisation.h"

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

QString& folder()
{
    static QString path = QStringLiteral(":/i18n");
    return path;
}

QString translationFile(const QString& language)
{
    return QStringLiteral("filmstashhtml_") + language;
}

// A translation file is loaded once per language; the texts themselves are looked up at every call.
const QTranslator* translatorFor(const QString& language)
{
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

// A text as the table holds it: the French text, which is also what translation files know it by,
// and its key, which tells apart texts that are equal in French.
struct Source {
    const char* text;
    const char* key;
};

constexpr bool sameText(const char* a, const char* b)
{
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

QString lookup(const Source& source, const QString& language)
{
    if (language.isEmpty())
        return QCoreApplication::translate("Localisation", source.text, source.key);
    if (const QTranslator* translator = translatorFor(language)) {
        const QString translated = translator->translate("Localisation", source.text, source.key);
        if (!translated.isEmpty())
            return translated;
    }
    return QString::fromUtf8(source.text);
}

} // namespace

// The key is written out in the table for lupdate's sake; the build checks that it names the entry.
#define FS_TEXT(name, source)                                                                                \
    QString name(const QString& language)                                                                    \
    {                                                                                                        \
        static constexpr Source entry source;                                                                \
        static_assert(sameText(entry.key, "Localisation." #name), "the key of " #name " is not its name");   \
        return lookup(entry, language);                                                                      \
    }
#include "core/common/LocalisationEntries.h"
#undef FS_TEXT

const std::vector<Entry>& entries()
{
    static const std::vector<Entry> all = {
#define FS_TEXT(name, source) {"Localisation." #name, Source source.text, &name},
#include "core/common/LocalisationEntries.h"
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
    const QString language =
        first.left(first.indexOf(QRegularExpression(QStringLiteral("[-_.@]")))).toLower();
    if (language.isEmpty())
        return QString();
    const QString file = folder() + QLatin1Char('/') + translationFile(language) + QStringLiteral(".qm");
    return QFileInfo::exists(file) ? language : QString();
}

bool installTranslation(QTranslator& translator)
{
    const QString language = translationLanguage(QLocale().uiLanguages());
    return !language.isEmpty() && translator.load(translationFile(language), folder()) &&
           QCoreApplication::installTranslator(&translator);
}

bool installQtTranslation(QCoreApplication& app, const QLocale& language)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return app.installTranslator(translator);
    delete translator;
    return false;
}

} // namespace Localisation
