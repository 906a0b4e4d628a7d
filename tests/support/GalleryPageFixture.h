// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The gallery page's files for the tests: a film list and settings made in a line, and the
// page's settings block and data files read back as the page's script reads them.

#include "gallery/GalleryPage.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace GalleryFixture
{

struct Film {
    QString title;
    QString media = QStringLiteral("DVD");
    QString duration = QStringLiteral("90");
};

inline FilmList filmList(const QList<Film>& films)
{
    FilmList list;
    for (const Film& f : films) {
        list.titles << f.title;
        list.coverNames << QStringLiteral("%1.jpg").arg(list.filmCount);
        list.media << f.media;
        list.durations << f.duration;
        ++list.filmCount;
    }
    return list;
}

inline GallerySettings gallerySettings(const QString& prefix = QStringLiteral("https://example.org/s?q="),
                                       const QString& replacement = QStringLiteral("+"))
{
    GallerySettings s;
    s.page.title = QStringLiteral("Mes films");
    s.page.searchPrefix = prefix;
    s.page.replacement = replacement;
    return s;
}

inline QByteArray fileBytes(const std::vector<GalleryFile>& files, const QString& name)
{
    for (const GalleryFile& f : files) {
        if (f.name == name)
            return f.bytes;
    }
    return {};
}

inline QJsonObject parsedJson(const QByteArray& json, const QString& name)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << name << error.errorString() << error.offset;
    return doc.object();
}

// The page's settings block, read back as its script reads it.
inline QJsonObject pageSetup(const std::vector<GalleryFile>& files)
{
    const QByteArray index = fileBytes(files, QStringLiteral("index.html"));
    const QByteArray open = "<script type=\"application/json\" id=\"setup\">";
    const qsizetype from = index.indexOf(open);
    const qsizetype to = index.indexOf("</script>", from);
    if (from < 0 || to < 0)
        return {};
    return parsedJson(index.mid(from + open.size(), to - from - open.size()), QStringLiteral("setup"));
}

// A data file hands one JSON object to the page: the object, read back as the browser would.
inline QJsonObject pieceData(const QByteArray& script)
{
    const QByteArray head = ".push(";
    const qsizetype from = script.indexOf(head);
    const qsizetype to = script.lastIndexOf(");");
    if (from < 0 || to < from)
        return {};
    return parsedJson(script.mid(from + head.size(), to - from - head.size()), QStringLiteral("piece"));
}

// The films of every data file the settings name, in their order, one list per field; media
// as the names they stand for, durations as the text the page writes.
inline QJsonObject filmsData(const std::vector<GalleryFile>& files)
{
    QJsonObject all;
    for (const QJsonValue& name : pageSetup(files).value("pieces").toArray()) {
        const QJsonObject piece = pieceData(fileBytes(files, name.toString()));
        const QJsonArray mediaNames = piece.value("mediaNames").toArray();
        for (const QString& field : piece.keys()) {
            if (field == QLatin1String("mediaNames"))
                continue;
            QJsonArray column = all.value(field).toArray();
            for (const QJsonValue& v : piece.value(field).toArray()) {
                if (field == QLatin1String("media"))
                    column.append(mediaNames.at(v.toInt()));
                else if (field == QLatin1String("dur") && v.isDouble())
                    column.append(QString::number(v.toInteger()));
                else
                    column.append(v);
            }
            all.insert(field, column);
        }
    }
    return all;
}

// The files of a published gallery's folder (not its thumbnails), as the page's files are.
inline std::vector<GalleryFile> publishedFiles(const QString& folder)
{
    std::vector<GalleryFile> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(QDir(folder).filePath(name));
        files.push_back({name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()});
    }
    return files;
}

// The thumbnail each film's card shows in a published gallery, by catalogue index, as the data
// names it (relative to the thumbnails folder; "" for a placeholder).
inline QHash<int, QString> publishedThumbs(const QString& folder)
{
    const QJsonObject data = filmsData(publishedFiles(folder));
    const QJsonArray idx = data.value("idx").toArray();
    const QJsonArray names = data.value("thumb").toArray();
    QHash<int, QString> thumbs;
    for (qsizetype i = 0; i < idx.size() && i < names.size(); ++i)
        thumbs.insert(idx.at(i).toInt(), names.at(i).toString());
    return thumbs;
}

inline FilmList numberedFilms(int count)
{
    QList<Film> list;
    for (int i = 0; i < count; ++i)
        list.append({QStringLiteral("Film %1").arg(i)});
    return filmList(list);
}

} // namespace GalleryFixture
