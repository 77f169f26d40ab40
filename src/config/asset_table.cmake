# The asset table's runtime, and velmora_embed_assets() which turns a built front-end folder into a
# table in read-only data.
pkg_check_modules(BROTLIDEC REQUIRED IMPORTED_TARGET libbrotlidec)
find_program(VELMORA_GPERF gperf REQUIRED)

add_library(velmora_asset_table STATIC asset_table.cpp asset_resolve.cpp percent_decode.cpp)
target_link_libraries(velmora_asset_table PUBLIC velmora_common PRIVATE PkgConfig::BROTLIDEC velmora_warnings)

# velmora_embed_assets(<target> NAME <function> DIST <folder>): a static library defining
# velmora::config::<function>(), the AssetTable of every file below <folder>. It is made again
# whenever a file there changes, appears or goes.
function(velmora_embed_assets target)
  cmake_parse_arguments(ARG "" "NAME;DIST" "" ${ARGN})
  file(GLOB_RECURSE dist_files CONFIGURE_DEPENDS "${ARG_DIST}/*")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME})
  add_custom_command(
    OUTPUT ${out}.cpp ${out}.gperf
    COMMAND velmora_asset_gen ${ARG_DIST} ${ARG_NAME} ${out}.cpp ${out}.gperf
    DEPENDS velmora_asset_gen ${dist_files}
    COMMENT "Compressing the front end in ${ARG_DIST}"
    VERBATIM)
  add_custom_command(
    OUTPUT ${out}_keys.inc
    COMMAND ${VELMORA_GPERF} --output-file=${out}_keys.inc ${out}.gperf
    DEPENDS ${out}.gperf
    COMMENT "Perfect hash of the ${ARG_NAME} keys"
    VERBATIM)
  add_library(${target} STATIC ${out}.cpp ${out}_keys.inc)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${target} PUBLIC velmora_asset_table)
endfunction()
