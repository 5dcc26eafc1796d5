# Journeys of a newcomer through the real program (tests/e2e/run.py): the built oxbeam-zq on a
# private Xvfb with an empty home folder, driven with xdotool, once bare and once under the openbox
# window manager. Screenshots and logs go to build/<config>/test-output/e2e/<mode>/<journey>/.
set(OXBEAM_E2E_OUTPUT ${OXBEAM_TEST_OUTPUT_ROOT}/e2e)
foreach(mode bare wm)
  add_test(NAME e2e_${mode}
           COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/run.py --program $<TARGET_FILE:oxbeam-zq> --mode ${mode}
                   --output ${OXBEAM_E2E_OUTPUT})
  # Every wait of a journey is bounded; the whole run is too. A missing tool skips (77) outside CI.
  set_tests_properties(e2e_${mode} PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77 LABELS "e2e;x11;xvfb")
endforeach()

# The projects some journeys open are written by our own writers: a tool beside the program.
add_executable(oxbeam-e2e-midisong ${CMAKE_CURRENT_LIST_DIR}/tools/midisong.cpp)
target_link_libraries(oxbeam-e2e-midisong PRIVATE oxbeam)
set_target_properties(oxbeam-e2e-midisong PROPERTIES RUNTIME_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:oxbeam-zq>)
