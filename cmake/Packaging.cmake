# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by CPack from what `cmake --install` puts in place (scripts/package.sh).
# The libraries the programs link become dependencies through dpkg-shlibdeps (package dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME filmstashhtml)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "publish a Cinetrove film catalogue as web pages")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "FilmstashHTML <${FILMSTASH_CONTACT_MAIL}>")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${FILMSTASH_SITE_URL})
# CPack puts the summary first and indents these lines; an empty line separates paragraphs.
set(CPACK_PACKAGE_DESCRIPTION
    "FilmstashHTML reads the film catalogue of the DVD-cataloguing application
Cinetrove (the package Filmstash.fsdb) and publishes it as web pages: a table
page of the covers, each linked to a web search for the film, a list page and
their style sheet.

The desktop program filmstashhtml (in French, or in English for users whose
language is English) shows the pages, copies them to the clipboard or exports
them with the covers; the command-line tool filmstashhtml-export publishes
without a window, for scripts.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its window-system plugins at run time, so no library link names them: without the
# platform plugins the window cannot open at all.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Qt's own texts (file dialogs, standard buttons, context menus) in French come from there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
