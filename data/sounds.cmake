# The program's sounds (the greeting, the intro's drum and its five thunders), made by the
# project's own generator and written beside the executables.
set(MORVENA_SOUND_FILES ${MORVENA_SAMPLE_OUT}/init.wav ${MORVENA_SAMPLE_OUT}/mridanga.wav)
foreach(k 1 2 3 4 5)
  list(APPEND MORVENA_SOUND_FILES ${MORVENA_SAMPLE_OUT}/thunder${k}.wav)
endforeach()
add_custom_command(
  OUTPUT ${MORVENA_SOUND_FILES}
  COMMAND morvena-sounds ${MORVENA_SAMPLE_OUT}
  DEPENDS morvena-sounds
  COMMENT "Writing the sounds (init.wav, mridanga.wav, thunder1-5.wav)"
  VERBATIM)
add_custom_target(sounds ALL DEPENDS ${MORVENA_SOUND_FILES})
