# Metadata value texts: EXIF field values, video dates and items.
target_sources(velmora_file_lib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/exif_value.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exif_general_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exif_value_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shortest_decimal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trim_quotes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/track_date_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/track_item_text.cpp)
