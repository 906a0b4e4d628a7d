# SPDX-License-Identifier: GPL-3.0-or-later
# The maker's addresses default to placeholders (example.org and the like), which a build for
# others must not ship: filmstash_placeholder_settings() names the settings that still hold one.
#   filmstash_placeholder_settings(<result variable> <setting names...>)
function(filmstash_placeholder_settings result)
  set(placeholders "")
  foreach(setting IN LISTS ARGN)
    # The reserved example domains (RFC 2606), written as addresses or reversed as identifiers.
    if("${${setting}}" MATCHES "(^|[./@])example\\.(org|net|com)([/:]|$)" OR "${${setting}}" MATCHES
                                                                             "^(org|net|com)\\.example(\\.|$)")
      list(APPEND placeholders ${setting})
    endif()
  endforeach()
  set(${result} "${placeholders}" PARENT_SCOPE)
endfunction()
