# Metadata of one file: the media probe, the EXIF reader and the track reader.
target_sources(velmora_file_lib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/read_exif_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/readers/byte_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/readers/buffered_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/readers/media_probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/readers/tiff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/readers/jpeg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/readers/heif.cpp
  ${CMAKE_CURRENT_LIST_DIR}/readers/exif_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/readers/track_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/readers/track_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/readers/item_date.cpp
  ${CMAKE_CURRENT_LIST_DIR}/readers/quicktime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/readers/matroska.cpp
)
