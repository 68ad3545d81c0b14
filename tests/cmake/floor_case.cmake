# Configures a check's case project (SOURCE) in BINARY with one CASE and
# checks the outcome: EXPECT is "pass", or a text the failed configuration
# must print.
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCASE=${CASE} -DKMO_CMAKE_DIR=${KMO_CMAKE_DIR}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${BINARY})
if(EXPECT STREQUAL "pass")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Case ${CASE}: the configuration failed:\n${out}${err}")
  endif()
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "Case ${CASE}: the configuration passed; it should fail with \"${EXPECT}\"")
endif()
string(FIND "${err}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "Case ${CASE}: the configuration failed without \"${EXPECT}\":\n${err}")
endif()
