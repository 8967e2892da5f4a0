# Runs GENERATOR into an empty OUT_DIR and compares every file it writes byte for byte with the
# file of the same name in EXPECTED_DIR (the committed assets, or what the build made).
# Run as: cmake -DGENERATOR=... -DOUT_DIR=... -DEXPECTED_DIR=... -P CheckRegenerated.cmake
file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
execute_process(COMMAND ${GENERATOR} ${OUT_DIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "generator failed: ${rc}")
endif()
file(GLOB generated RELATIVE ${OUT_DIR} ${OUT_DIR}/*)
list(LENGTH generated count)
if(count EQUAL 0)
  message(FATAL_ERROR "generator wrote nothing")
endif()
foreach(name ${generated})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT_DIR}/${name} ${EXPECTED_DIR}/${name}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${name} made again differs from ${EXPECTED_DIR}/${name}")
  endif()
  message(STATUS "${name} made again is byte for byte the same")
endforeach()
file(REMOVE_RECURSE ${OUT_DIR})
