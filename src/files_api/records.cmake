# FileData records and their JSON form.
target_sources(velmora_files_api PRIVATE ${CMAKE_CURRENT_LIST_DIR}/file_data_json.cpp)
