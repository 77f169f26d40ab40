add_library(velmora_bridge STATIC
  ${CMAKE_CURRENT_LIST_DIR}/dispatch_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/decode_args.cpp)
target_link_libraries(velmora_bridge
  PUBLIC velmora_common velmora_files_api velmora_asset_scope nlohmann_json::nlohmann_json
  PRIVATE velmora_warnings)
