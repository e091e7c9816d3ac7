# The lexicon files the program unpacks at start-up, written beside the executables from the
# readable sources here by the project's own tool.
set(MORVENA_LEXICON_OUT ${CMAKE_BINARY_DIR}/bin)

add_custom_command(
  OUTPUT ${MORVENA_LEXICON_OUT}/amarakosha.cse
  COMMAND morvena-lexdata amarakosha ${CMAKE_CURRENT_SOURCE_DIR}/amarakosha.txt ${MORVENA_LEXICON_OUT}/amarakosha.cse
  DEPENDS morvena-lexdata ${CMAKE_CURRENT_SOURCE_DIR}/amarakosha.txt
  COMMENT "Writing amarakosha.cse"
  VERBATIM)

add_custom_command(
  OUTPUT ${MORVENA_LEXICON_OUT}/ganapatha.cse
  COMMAND morvena-lexdata ganapatha ${CMAKE_CURRENT_SOURCE_DIR}/ganapatha.tsv
          ${CMAKE_CURRENT_SOURCE_DIR}/kaumudi_numbers.tsv ${CMAKE_CURRENT_SOURCE_DIR}/sutrapatha.tsv
          ${MORVENA_LEXICON_OUT}/ganapatha.cse
  DEPENDS morvena-lexdata ${CMAKE_CURRENT_SOURCE_DIR}/ganapatha.tsv ${CMAKE_CURRENT_SOURCE_DIR}/kaumudi_numbers.tsv
          ${CMAKE_CURRENT_SOURCE_DIR}/sutrapatha.tsv
  COMMENT "Writing ganapatha.cse"
  VERBATIM)

add_custom_target(lexicon_data ALL DEPENDS ${MORVENA_LEXICON_OUT}/amarakosha.cse ${MORVENA_LEXICON_OUT}/ganapatha.cse)
