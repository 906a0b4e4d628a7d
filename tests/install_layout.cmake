# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh folder and checks that every file a desktop installation needs
# is there. Run by ctest:
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DAPP_ID=... -DWORK_DIR=... [-DAPPSTREAMCLI=...] -P install_layout.cmake
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/usr
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    bin/filmstashhtml
    bin/filmstashhtml-export
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/mime/packages/${APP_ID}.xml
    share/icons/hicolor/scalable/apps/filmstashhtml.svg
    share/man/man1/filmstashhtml.1.gz
    share/filmstashhtml/help/using-the-program.html
    share/man/man1/filmstashhtml-export.1.gz
    share/doc/filmstashhtml/changelog.gz
    share/doc/filmstashhtml/copyright
    share/doc/filmstashhtml-export/changelog.gz
    share/doc/filmstashhtml-export/copyright
    share/doc/filmstashhtml-export/examples/NAME.conf
    lib/systemd/system/filmstashhtml-publish@.service
    lib/systemd/system/filmstashhtml-publish@.timer)
foreach(size 16 22 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/filmstashhtml.png)
endforeach()
foreach(path IN LISTS expected)
  if(NOT EXISTS ${WORK_DIR}/usr/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
foreach(program filmstashhtml filmstashhtml-export)
  if(IS_DIRECTORY ${WORK_DIR}/usr/bin/${program})
    message(FATAL_ERROR "not a program: bin/${program}")
  endif()
endforeach()

# The tool's package, which servers install, holds the tool's files and none of the window's:
# the two packages are made of these two components.
set(tool_files
    bin/filmstashhtml-export
    lib/systemd/system/filmstashhtml-publish@.service
    lib/systemd/system/filmstashhtml-publish@.timer
    share/doc/filmstashhtml-export/changelog.gz
    share/doc/filmstashhtml-export/copyright
    share/doc/filmstashhtml-export/examples/NAME.conf
    share/man/man1/filmstashhtml-export.1.gz)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component tool --prefix ${WORK_DIR}/tool/usr
                RESULT_VARIABLE result OUTPUT_QUIET)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${WORK_DIR}/tool/usr ${WORK_DIR}/tool/usr/*)
list(SORT installed)
if(NOT result EQUAL 0 OR NOT installed STREQUAL tool_files)
  message(FATAL_ERROR "the tool's component holds: ${installed}")
endif()
# The service starts the tool where it is installed.
file(STRINGS ${WORK_DIR}/usr/lib/systemd/system/filmstashhtml-publish@.service exec_start REGEX "^ExecStart=")
if(NOT exec_start MATCHES "^ExecStart=${WORK_DIR}/usr/bin/filmstashhtml-export |^ExecStart=/[^ ]*/bin/filmstashhtml-export ")
  message(FATAL_ERROR "service: ${exec_start}")
endif()

# The menu entry starts the installed program with the file it is given, and names the installed
# icon.
file(STRINGS ${WORK_DIR}/usr/share/applications/${APP_ID}.desktop exec REGEX "^Exec=")
file(STRINGS ${WORK_DIR}/usr/share/applications/${APP_ID}.desktop icon REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=filmstashhtml %f" OR NOT icon STREQUAL "Icon=filmstashhtml")
  message(FATAL_ERROR "menu entry: ${exec} ${icon}")
endif()

# The licence in Debian's machine-readable form: the format line first, and every file under the
# GPL, whose terms the file holds in a paragraph of their own.
set(copyright ${WORK_DIR}/usr/share/doc/filmstashhtml/copyright)
file(STRINGS ${copyright} format LIMIT_COUNT 1)
file(STRINGS ${copyright} all_files REGEX "^Files: \\*$")
file(STRINGS ${copyright} licence REGEX "^License: GPL-3\\+$")
list(LENGTH licence licence_lines)
if(NOT format STREQUAL "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
   OR NOT all_files OR NOT licence_lines EQUAL 2)
  message(FATAL_ERROR "copyright: '${format}' '${all_files}' '${licence}'")
endif()

# The AppStream description: the program's licence, and screenshots that are the repository's
# own pictures.
set(metainfo ${WORK_DIR}/usr/share/metainfo/${APP_ID}.metainfo.xml)
file(STRINGS ${metainfo} project_license REGEX "<project_license>")
file(STRINGS ${metainfo} images REGEX "<image>")
if(NOT project_license MATCHES "<project_license>GPL-3.0-or-later</project_license>" OR NOT images)
  message(FATAL_ERROR "metainfo: '${project_license}' '${images}'")
endif()
foreach(image IN LISTS images)
  # CMAKE_MATCH_1 is set by the match, after the arguments of that if() were read.
  set(picture "")
  if(image MATCHES "/(docs/[^/<]+)</image>")
    set(picture ${CMAKE_MATCH_1})
  endif()
  if(NOT picture OR NOT EXISTS ${SOURCE_DIR}/${picture})
    message(FATAL_ERROR "metainfo: a screenshot that is not a picture of the repository: ${image}")
  endif()
endforeach()

# AppStream's view of the whole installation: the description finds its menu entry and icon.
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net ${WORK_DIR} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate-tree failed")
  endif()
endif()
file(REMOVE_RECURSE ${WORK_DIR})
