// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

// The preferences file "FilmstashHTML Prefs.txt": one line per setting, a key, the separator
// " :@: " and the value. This part only turns text into values and back; the window decides
// where the file lies and what the values mean for it.
namespace Prefs
{

inline const QString FileName = QStringLiteral("FilmstashHTML Prefs.txt");
inline const QString Separator = QStringLiteral(" :@: ");

inline const QString KeyWindow = QStringLiteral("Fenetre Win");
inline const QString KeyCatalogue = QStringLiteral("Fich Filmstash");
inline const QString KeyTitle = QStringLiteral("Nom Titre Page");
inline const QString KeySearch = QStringLiteral("Lien Rech");
inline const QString KeyReplacement = QStringLiteral("Rempl");
// Where the last export went. It comes after the five lines the file always holds, so a reader
// that knows only those ignores it as an unknown key.
inline const QString KeyExportFolder = QStringLiteral("Dossier Export");
// The catalogues read last, one line each, the latest first; after the others, so that earlier
// versions ignore them too.
inline const QString KeyRecentCatalogue = QStringLiteral("Catalogue Recent");
constexpr int RecentCataloguesKept = 5;
// Where the last gallery was published; like the export folder, a line earlier readers ignore.
inline const QString KeyGalleryFolder = QStringLiteral("Dossier Galerie");

// The window's place and size as the file keeps them. A missing or unreadable line leaves the
// values that make the geometry check refuse it.
struct Geometry {
    qint16 left = -1;
    qint16 top = -1;
    qint16 width = 0;
    qint16 height = 0;

    bool operator==(const Geometry& o) const
    {
        return left == o.left && top == o.top && width == o.width && height == o.height;
    }
};

// What a file holds. A setting whose key the file lacks stays absent, so the window keeps its
// own value for it.
struct Values {
    Geometry geometry;
    std::optional<QString> catalogue; // path of the package (a colon path in earlier files)
    std::optional<QString> title;
    std::optional<QString> searchPrefix;
    std::optional<QString> replacement;
    std::optional<QString> exportFolder;  // path of the folder
    std::optional<QString> galleryFolder; // path of the folder
    QStringList recentCatalogues;         // paths of packages, the latest first
};

// Splits a file's text into lines at "\r\n", "\n" or "\r"; a final line end adds no line.
QStringList splitLines(const QString& text);

// Reads the lines in file order; a key that comes again wins with its last line (the recent
// catalogues, each line one, excepted: the first five are kept), unknown keys and lines without
// the separator are ignored. Keys are matched without regard to case.
Values parse(const QStringList& lines);

// The five lines in their fixed order, each ended by lineEnd. Absent values are written empty.
// The export folder and then the gallery folder follow, each when there is one, then a line
// for each recent catalogue.
QString format(const Values& values, const QString& lineEnd);

// A number as the file writes it: an optional sign and the leading digits, 0 when there are
// none, held to the 16-bit range the window geometry is kept in.
qint16 leadingNumber(const QString& field);

// Where the window goes for a saved geometry (the window's inside, without its frame), given the
// areas the desktop leaves to windows on each connected screen (without panels and docks) and
// the room the window manager's frame takes around it. A rectangle whose framed window lies wholly
// in one area is used as it is. One that does not keeps its size, shrunk only as far as the area
// needs (never under the minimum), and is moved onto the screen it overlaps most, or the first
// one, title bar included. None when the file holds no usable size (smaller than the minimum) or
// there is no screen.
std::optional<QRect> placeOnScreens(const Geometry& g, const QSize& minimum, const QList<QRect>& areas,
                                    const QMargins& frame = QMargins());

} // namespace Prefs
