#pragma once

#include "catalogue/FilmList.h"
#include "pages/PageSettings.h"

#include <QString>
#include <functional>

// Which text RetTextResultTL builds; the value is the position of the item in the popup menu.
enum PageSelector : qint16 { PageTable = 0, PageList = 1, PageStyleSheet = 2 };

// Shows a plain one-button alert; the window passes its own, the export tool writes to stderr.
using AlertFn = std::function<void(const QString& text)>;

// The table page, the list page or the style sheet built from the films and the settings.
// Pages end every line with a CR; the style sheet with an LF and a final tab.
QString RetTextResultTL(const FilmList& films, const PageSettings& settings, qint16 selector,
                        const AlertFn& alert);

// The film count in groups of three digits separated by one space: 1234 gives "1 234".
QString FormatFilmCount(qint64 count);
