# Writes the roots of the shipped Dhātupāṭha (data/dhatupatha.tsv: code7, gana, serial,
# upadesha_iast, root_iast, pada, it_class, artha_iast) as C++ initialisers for the rule engine,
# which judges a root before a kṛt suffix by its gaṇa, its place in the gaṇa, its it-markers and
# whether it takes iṭ:
#   {"root_iast", gana, serial, "upadesha_iast", "it_class"},
#   cmake -DIN=dhatupatha.tsv -DOUT=dhatu_roots.inc -P dhatu_roots.cmake
# A row whose gaṇa or serial is no number, or whose it-class is not seṭ, aniṭ, veṭ or empty, stops
# the build.
cmake_policy(SET CMP0007 NEW)
file(READ "${IN}" content ENCODING UTF-8)
string(REPLACE "\r" "" content "${content}")
string(REPLACE ";" "," content "${content}") # no field the engine reads holds one
string(REPLACE "\n" ";" lines "${content}")
list(POP_FRONT lines) # the header
list(FILTER lines EXCLUDE REGEX "^$")
set(body "")
foreach(line IN LISTS lines)
  string(REPLACE "\t" ";" fields "${line}")
  list(LENGTH fields n)
  if(n LESS 7)
    message(FATAL_ERROR "${IN}: \"${line}\" has fewer than seven fields")
  endif()
  list(GET fields 1 gana)
  list(GET fields 2 serial)
  list(GET fields 3 upadesha)
  list(GET fields 4 root)
  list(GET fields 6 itClass)
  if(NOT gana MATCHES "^[1-9][0-9]?$" OR NOT serial MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "${IN}: \"${line}\": the gaṇa and serial are numbers")
  endif()
  if(NOT itClass MATCHES "^(seṭ|aniṭ|veṭ|)$")
    message(FATAL_ERROR "${IN}: \"${line}\": the it-class is seṭ, aniṭ, veṭ or empty, not \"${itClass}\"")
  endif()
  foreach(text IN ITEMS root upadesha)
    if(${text} MATCHES "[\"\\\\]" OR ${text} STREQUAL "")
      message(FATAL_ERROR "${IN}: \"${line}\": an empty root or one with a quote or backslash")
    endif()
  endforeach()
  string(APPEND body "{\"${root}\", ${gana}, ${serial}, \"${upadesha}\", \"${itClass}\"},\n")
endforeach()
file(WRITE "${OUT}.tmp" "// Written by the build from data/dhatupatha.tsv; do not edit.\n${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
