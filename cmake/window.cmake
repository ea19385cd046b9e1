# The window host's tests: the key table and the picture's place (test_host
# links the window host library), and the end-to-end run in a real X server.
target_link_libraries(test_host PRIVATE pw_host_window)

# Exit code 77: the X server or xdotool is not installed here.
add_test(NAME window_e2e
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/window_e2e/run.sh
          $<TARGET_FILE:pixwright> ${CMAKE_SOURCE_DIR})
set_tests_properties(window_e2e PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)

# A recording made in the window, replayed under the script host.
add_test(NAME window_record_replay
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/window_e2e/record.sh
          $<TARGET_FILE:pixwright> ${CMAKE_SOURCE_DIR})
set_tests_properties(window_record_replay PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 130)
