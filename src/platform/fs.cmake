target_sources(velmora_platform_fs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/fs_linux.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fs_open_linux.cpp
  ${CMAKE_CURRENT_LIST_DIR}/directory_reader_linux.cpp)
