# Records the SHA-256 of every packed lexicon file in one list beside them, in the lines sha256sum
# writes, so that the program can tell a file damaged on disk from the one the build wrote.
#   cmake -DOUT=<list> -P digests.cmake <file>...
set(lines "")
math(EXPR last "${CMAKE_ARGC} - 1")
set(files "")
foreach(i RANGE 0 ${last})
  if(CMAKE_ARGV${i} STREQUAL "-P")
    set(files "")
    set(collect ON)
  elseif(collect)
    list(APPEND files "${CMAKE_ARGV${i}}")
  endif()
endforeach()
list(REMOVE_AT files 0) # the script itself
foreach(file IN LISTS files)
  file(SHA256 "${file}" digest)
  get_filename_component(name "${file}" NAME)
  string(APPEND lines "${digest}  ${name}\n")
endforeach()
file(WRITE "${OUT}.new" "${lines}")
file(RENAME "${OUT}.new" "${OUT}")
