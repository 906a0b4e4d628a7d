# SPDX-License-Identifier: GPL-3.0-or-later
# The two Debian packages, made by CPack from what `cmake --install` puts in place
# (scripts/package.sh): filmstashhtml-export, the tool alone (Qt Core and Gui), for servers; and
# filmstashhtml, the window, which depends on it. The libraries each program links become its
# package's dependencies through dpkg-shlibdeps (package dpkg-dev).
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Placeholders.cmake)

# A build meant for others should carry the maker's real addresses: say which are still
# placeholders, and refuse them when the package build asks so (it does unless told otherwise).
option(FILMSTASH_REFUSE_PLACEHOLDERS "Fail the configuration while a maker's address is a placeholder" OFF)
filmstash_placeholder_settings(
  filmstash_placeholders FILMSTASH_SITE_URL FILMSTASH_CONTACT_MAIL FILMSTASH_DOWNLOAD_URL FILMSTASH_APP_ID
  FILMSTASH_DEVELOPER_ID FILMSTASH_REPOSITORY_URL FILMSTASH_REPOSITORY_FILES_URL)
if(filmstash_placeholders)
  list(JOIN filmstash_placeholders ", " filmstash_placeholder_names)
  set(filmstash_placeholder_message
      "These settings still hold placeholder addresses: ${filmstash_placeholder_names}. Set them with -D<setting>=... for a build that others install.")
  if(FILMSTASH_REFUSE_PLACEHOLDERS)
    message(FATAL_ERROR "${filmstash_placeholder_message} (scripts/package.sh --allow-placeholders builds all the same.)")
  endif()
  message(WARNING "${filmstash_placeholder_message}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME filmstashhtml)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tool window)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FILMSTASH_DEVELOPER_NAME} <${FILMSTASH_CONTACT_MAIL}>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${FILMSTASH_SITE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# CPack puts a package's first description line as its summary and indents the others; an
# empty line separates paragraphs.
set(filmstash_about
    "FilmstashHTML reads the film catalogue of the DVD-cataloguing application
Cinetrove (the package Filmstash.fsdb) and publishes it as web pages: a table
page of the covers, each linked to a web search for the film, a list page and
their style sheet, and a web gallery for computers and phones.")

set(CPACK_DEBIAN_TOOL_PACKAGE_NAME filmstashhtml-export)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_TOOL_DESCRIPTION
    "publish a Cinetrove film catalogue as web pages (command-line tool)
${filmstash_about}

This package holds the command-line tool filmstashhtml-export, which
publishes without a window (for scripts, cron and systemd timers), and a
systemd service and timer that publish a catalogue every night.")
# Covers drawn as SVG, and TIFF or WebP covers, are read through Qt's image plugins. The gallery
# draws SVG covers on Qt's offscreen platform (a platform plugin, which no library link names).
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_TOOL_PACKAGE_RECOMMENDS "libqt6svg6, qt6-image-formats-plugins")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME filmstashhtml)
set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION video)
set(CPACK_DEBIAN_WINDOW_DESCRIPTION
    "publish a Cinetrove film catalogue as web pages
${filmstash_about}

This package holds the desktop program filmstashhtml (in French, or in
English for users whose language is English), which shows the pages, copies
them to the clipboard or exports them with the covers. The command-line tool
comes with the package filmstashhtml-export.")
# Qt finds its window-system plugins at run time, so no library link names them: without the
# platform plugins the window cannot open at all.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "filmstashhtml-export (= ${PROJECT_VERSION}), qt6-qpa-plugins")
# Qt's own texts (file dialogs, standard buttons, context menus) in French come from there.
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "qt6-translations-l10n, libqt6svg6, qt6-image-formats-plugins")
# A stripped program keeps the compilers' version notes (.comment), which nothing reads.
foreach(component_program "tool;filmstashhtml-export" "window;filmstashhtml")
  list(GET component_program 0 component)
  list(GET component_program 1 program)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" COMMAND_ERROR_IS_FATAL ANY)
  endif()" COMPONENT ${component})
endforeach()
include(CPack)
