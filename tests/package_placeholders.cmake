# SPDX-License-Identifier: GPL-3.0-or-later
# Which of the maker's settings count as placeholders: the reserved example domains in an
# address, a mail or a reverse-domain identifier, and nothing that merely looks like them.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/Placeholders.cmake)

# Each case: the value, then whether it is a placeholder.
set(cases
    "http://www.example.org|yes"
    "https://example.net/films|yes"
    "contact@example.org|yes"
    "org.example.filmstashhtml|yes"
    "org.example|yes"
    "https://git.example.org/filmstashhtml/raw/branch/main|yes"
    "http://www.example.com:8080|yes"
    "https://films.maker.fr|no"
    "me@counterexample.org|no"
    "https://example.organic.fr|no"
    "org.examples.filmstashhtml|no"
    "fr.maker.filmstashhtml|no")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 SETTING_VALUE)
  list(GET case 1 expected)
  filmstash_placeholder_settings(found SETTING_VALUE)
  if(found)
    set(got yes)
  else()
    set(got no)
  endif()
  if(NOT got STREQUAL expected)
    message(SEND_ERROR "${SETTING_VALUE}: placeholder ${got}, expected ${expected}")
  endif()
endforeach()

# Several settings at once: only those holding a placeholder are named, in order.
set(SITE "http://www.example.org")
set(MAIL "films@maker.fr")
set(APP "org.example.filmstashhtml")
filmstash_placeholder_settings(found SITE MAIL APP)
if(NOT found STREQUAL "SITE;APP")
  message(SEND_ERROR "named ${found}, expected SITE;APP")
endif()
