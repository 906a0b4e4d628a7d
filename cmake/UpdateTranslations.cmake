# SPDX-License-Identifier: GPL-3.0-or-later
# Refreshes translation files from the program's sources with Qt's lupdate, run by the target
# update_translations and by the tests on copies:
#   cmake -DLUPDATE=<lupdate> -DSOURCE_DIR=<src> -DTS_FILES=<a.ts;b.ts> -P UpdateTranslations.cmake
# lupdate merges: translations already in a file stay, texts new in the code come in unfinished,
# and an entry the code no longer has is kept, marked vanished, rather than thrown away (so a
# translation added by hand under a wrong context is not lost; Qt Linguist shows it). The files
# carry no source locations: line numbers would change with every edit of the code and make the
# files conflict between branches for nothing.
foreach(var LUPDATE SOURCE_DIR TS_FILES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "UpdateTranslations.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(
  COMMAND ${LUPDATE} -locations none -no-ui-lines -recursive ${SOURCE_DIR} -ts ${TS_FILES}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${result}) on ${TS_FILES}")
endif()
