include(${CMAKE_CURRENT_LIST_DIR}/asset_table.cmake)

# The front end comes from ui/dist (scripts/build.sh builds it first); without it a one-page
# stand-in keeps the program building.
set(VELMORA_UI_DIST ${PROJECT_SOURCE_DIR}/ui/dist CACHE PATH "The built front end that the program embeds")
if(EXISTS ${VELMORA_UI_DIST}/index.html)
  set(velmora_dist ${VELMORA_UI_DIST})
else()
  message(WARNING "${VELMORA_UI_DIST} has no index.html: embedding a stand-in page. Run `npm run build` in ui/ first.")
  set(velmora_dist ${CMAKE_CURRENT_LIST_DIR}/placeholder_dist)
  # Configure again, with the real front end, once it has been built.
  file(GLOB velmora_dist_probe CONFIGURE_DEPENDS ${VELMORA_UI_DIST}/*.html)
endif()
velmora_embed_assets(velmora_embedded_assets NAME embedded_asset_table DIST ${velmora_dist})

# The default window icon: the first image of icons/icon.ico as 32 x 32 RGBA.
set(velmora_icon_source ${CMAKE_CURRENT_BINARY_DIR}/window_icon_rgba.cpp)
add_custom_command(
  OUTPUT ${velmora_icon_source}
  COMMAND velmora_icon_rgba ${PROJECT_SOURCE_DIR}/icons/icon.ico ${velmora_icon_source}
  DEPENDS velmora_icon_rgba ${PROJECT_SOURCE_DIR}/icons/icon.ico
  COMMENT "Decoding the default window icon"
  VERBATIM)
add_library(velmora_window_icon STATIC ${velmora_icon_source})
target_link_libraries(velmora_window_icon PUBLIC velmora_common)

add_library(velmora_config STATIC app_context.cpp permission_gate.cpp permission_data.cpp label_pattern.cpp shell_open.cpp)
target_link_libraries(velmora_config
  PUBLIC velmora_common velmora_asset_scope velmora_asset_table velmora_embedded_assets velmora_window_icon
         nlohmann_json::nlohmann_json
  PRIVATE velmora_warnings)

# Linux counterparts of the executable's icon: a desktop entry and hicolor icons.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/velmora.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/icons/32x32.png DESTINATION share/icons/hicolor/32x32/apps RENAME velmora.png)
install(FILES ${PROJECT_SOURCE_DIR}/icons/128x128.png DESTINATION share/icons/hicolor/128x128/apps RENAME velmora.png)
install(FILES ${PROJECT_SOURCE_DIR}/icons/128x128@2x.png DESTINATION share/icons/hicolor/256x256/apps RENAME velmora.png)
install(FILES ${PROJECT_SOURCE_DIR}/icons/icon.svg DESTINATION share/icons/hicolor/scalable/apps RENAME velmora.svg)
