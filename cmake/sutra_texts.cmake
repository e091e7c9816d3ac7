# Writes the sūtra texts the rule engine shows in its steps, as C++ initialisers:
#   SUTRAS    data/sutrapatha.tsv (number, text_iast): every sūtra's text, written into OUT_TEXTS;
#   READINGS  data/rule_readings.tsv (number, reading_iast, devanagari): how the steps write the
#             sūtras of the rule table whose words they show apart, written into OUT_READINGS.
#   cmake -DSUTRAS=... -DREADINGS=... -DOUT_TEXTS=sutra_texts.inc -DOUT_READINGS=rule_readings.inc
#         -P sutra_texts.cmake
# A line that is not number TAB text stops the build, so a slip in either table is found here.
cmake_policy(SET CMP0007 NEW)

# "6.1.77" -> "6, 1, 77"; anything else is an error.
function(sutra_parts number file out)
  if(NOT number MATCHES "^[1-8]\\.[1-4]\\.[1-9][0-9]?[0-9]?$")
    message(FATAL_ERROR "${file}: \"${number}\" is not a sūtra number (adhyāya.pāda.sūtra)")
  endif()
  string(REPLACE "." ", " parts "${number}")
  set(${out} "${parts}" PARENT_SCOPE)
endfunction()

# The text as a C string literal (UTF-8 kept as it is).
function(c_literal text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "@SEMICOLON@" ";" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# The lines of a table after its header. A semicolon (3.4.2 holds one) would split a CMake list,
# so it travels as @SEMICOLON@ until c_literal writes it back.
function(table_lines file out)
  file(READ "${file}" content ENCODING UTF-8)
  string(REPLACE ";" "@SEMICOLON@" content "${content}")
  string(REPLACE "\r" "" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  list(POP_FRONT lines) # the header
  list(FILTER lines EXCLUDE REGEX "^$")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Splits "a<TAB>b<TAB>c" into the variables named; missing fields are empty.
function(split_tabs line)
  set(rest "${line}")
  foreach(name IN LISTS ARGN)
    string(FIND "${rest}" "\t" tab)
    if(tab EQUAL -1)
      set(${name} "${rest}" PARENT_SCOPE)
      set(rest "")
    else()
      string(SUBSTRING "${rest}" 0 ${tab} field)
      math(EXPR next "${tab} + 1")
      string(SUBSTRING "${rest}" ${next} -1 rest)
      set(${name} "${field}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

set(header "// Written by the build from data/sutrapatha.tsv and data/rule_readings.tsv; do not edit.\n")

table_lines("${SUTRAS}" lines)
set(body "")
foreach(line IN LISTS lines)
  split_tabs("${line}" number text)
  sutra_parts("${number}" "${SUTRAS}" parts)
  c_literal("${text}" literal)
  string(APPEND body "{{${parts}}, ${literal}},\n")
endforeach()
file(WRITE "${OUT_TEXTS}.tmp" "${header}${body}")
file(COPY_FILE "${OUT_TEXTS}.tmp" "${OUT_TEXTS}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT_TEXTS}.tmp")

table_lines("${READINGS}" lines)
set(body "")
foreach(line IN LISTS lines)
  split_tabs("${line}" number reading devanagari)
  sutra_parts("${number}" "${READINGS}" parts)
  c_literal("${reading}" literal)
  if(devanagari STREQUAL "")
    set(glyphs "RuleGlyphs::CompoundsJoined")
  elseif(devanagari STREQUAL "apart")
    set(glyphs "RuleGlyphs::WordsApart")
  elseif(devanagari STREQUAL "hyphens")
    set(glyphs "RuleGlyphs::AsWritten")
  else()
    message(FATAL_ERROR "${READINGS}: ${number}: the devanagari column is empty, \"apart\" or \"hyphens\", not \"${devanagari}\"")
  endif()
  string(APPEND body "{{${parts}}, ${literal}, ${glyphs}},\n")
endforeach()
file(WRITE "${OUT_READINGS}.tmp" "${header}${body}")
file(COPY_FILE "${OUT_READINGS}.tmp" "${OUT_READINGS}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT_READINGS}.tmp")
