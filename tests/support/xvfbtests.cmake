# X11 smoke tests under Xvfb. Every tests/<folder>/*_xtest.cpp is globbed; the files of one folder
# form the executable `xtest_<folder_with_underscores>`, which links `oxbeam` + GoogleTest like the
# other tests. CTest runs each such executable in shards like the other test programs
# (`xtest_<folder>/<i>of<n>`), each through run-under-xvfb, which starts a private server (no window
# manager) for it. Without Xvfb the test is reported skipped with a message. Screenshots and other
# files a test writes go to the folder named by OXBEAM_TEST_OUTPUT:
# build/<config>/test-output/xtest_<folder>/.
file(GLOB_RECURSE xtest_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_xtest.cpp)
set(xtest_folders)
foreach(source ${xtest_sources})
  get_filename_component(dir ${source} DIRECTORY)
  list(APPEND xtest_folders ${dir})
endforeach()
list(REMOVE_DUPLICATES xtest_folders)

set(OXBEAM_XVFB_RUNNER ${CMAKE_CURRENT_SOURCE_DIR}/support/run-under-xvfb)

foreach(dir ${xtest_folders})
  file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${dir})
  string(REPLACE "/" "_" name ${rel})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*_xtest.cpp)
  # Each shard starts a server of its own (the server picks a free display); one runs at a time, as
  # drags and drops between clients wait on the server in real time.
  oxbeam_test_program(xtest_${name} SOURCES ${sources} LABELS x11 xvfb
    RUNNER ${OXBEAM_XVFB_RUNNER} ${OXBEAM_TEST_OUTPUT_ROOT}/xtest_${name}
    PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK xvfb)
endforeach()
