# The Sandhi examples file, from its readable source in IAST.
add_custom_command(
  OUTPUT ${MORVENA_SAMPLE_OUT}/sandhi.smp
  COMMAND morvena-mksmp ${CMAKE_CURRENT_SOURCE_DIR}/sandhi/examples.txt ${MORVENA_SAMPLE_OUT}/sandhi.smp
  DEPENDS morvena-mksmp ${CMAKE_CURRENT_SOURCE_DIR}/sandhi/examples.txt
  COMMENT "Writing the Sandhi examples file (sandhi.smp)"
  VERBATIM)
add_custom_target(sandhi_examples ALL DEPENDS ${MORVENA_SAMPLE_OUT}/sandhi.smp)
