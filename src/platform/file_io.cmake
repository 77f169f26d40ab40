# Reading files: the one open/read/seek/close wrapper the metadata readers sit on.
target_sources(velmora_platform_fs PRIVATE ${CMAKE_CURRENT_LIST_DIR}/file_reader_linux.cpp ${CMAKE_CURRENT_LIST_DIR}/open_watch.cpp)
