# Makes the music again into OUT_DIR with GENERATOR and compares both files byte for byte with
# the ones the build made in MUSIC_DIR. Run as: cmake -DGENERATOR=... -DOUT_DIR=... -DMUSIC_DIR=... -P
file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
execute_process(COMMAND ${GENERATOR} ${OUT_DIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "generator failed: ${rc}")
endif()
foreach(name rubberduckie.mp3 tubdrain.mp3)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT_DIR}/${name} ${MUSIC_DIR}/${name}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${name} made again differs from ${MUSIC_DIR}/${name}")
  endif()
  message(STATUS "${name} made again is byte for byte the same")
endforeach()
file(REMOVE_RECURSE ${OUT_DIR})
