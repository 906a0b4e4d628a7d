// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the program's help page from the README: its "Using the program" section, turned from
// Markdown into HTML, which F1 opens in the browser.
//   make_help_page README.md OUTPUT.html

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextStream>

namespace
{

const QByteArray Heading = "## Using the program";

// The section from its heading to the next heading of the same level.
QByteArray usingSection(const QByteArray& readme)
{
    const qsizetype start = readme.indexOf("\n" + Heading + "\n");
    if (start < 0)
        return QByteArray();
    qsizetype end = readme.indexOf("\n## ", start + 1 + Heading.size());
    if (end < 0)
        end = readme.size();
    return readme.mid(start + 1, end - start - 1);
}

int fail(const QString& message)
{
    QTextStream(stderr) << "make_help_page: " << message << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // The document's fonts need a display's application, which the build has none of.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return fail(QStringLiteral("usage: make_help_page README.md OUTPUT.html"));
    QFile readme(args.at(1));
    if (!readme.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1: %2").arg(readme.fileName(), readme.errorString()));
    const QByteArray section = usingSection(readme.readAll());
    if (section.isEmpty())
        return fail(
            QStringLiteral("%1: no section \"%2\"").arg(readme.fileName(), QString::fromUtf8(Heading)));
    QTextDocument document;
    document.setMarkdown(QString::fromUtf8(section));
    document.setMetaInformation(QTextDocument::DocumentTitle,
                                QStringLiteral("FilmstashHTML — Using the program"));
    QSaveFile page(args.at(2));
    if (!page.open(QIODevice::WriteOnly) || page.write(document.toHtml().toUtf8()) < 0 || !page.commit())
        return fail(QStringLiteral("%1: %2").arg(page.fileName(), page.errorString()));
    return 0;
}
