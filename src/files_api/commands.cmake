target_sources(velmora_files_api PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/file_examine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rename_files.cpp)
