# The program: start-up, the window and the bridge. scripts/start.sh runs build/src/main/velmora.
if(TARGET velmora_shell)
  find_package(Threads REQUIRED)
  add_library(velmora_startup STATIC
    ${CMAKE_CURRENT_LIST_DIR}/context_thread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fatal.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_config.cpp
    ${CMAKE_CURRENT_LIST_DIR}/startup.cpp)
  target_link_libraries(velmora_startup PUBLIC velmora_bridge velmora_config velmora_shell Threads::Threads
                        PRIVATE velmora_warnings)
  # The test build's start-up switches, or none in the shipped program.
  if(VELMORA_TEST_BUILD)
    target_sources(velmora_startup PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_hooks.cpp)
  else()
    target_sources(velmora_startup PRIVATE ${CMAKE_CURRENT_LIST_DIR}/no_test_hooks.cpp)
  endif()

  add_executable(velmora ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
  target_link_libraries(velmora PRIVATE velmora_startup velmora_warnings)
endif()
