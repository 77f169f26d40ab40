# The Debian package, made by `cpack` in a build folder: the program, with the desktop entry and
# icons that the configuration installs. The fonts are recommended: without a CJK and an emoji
# font the Chinese interface and the rename button's rocket draw as boxes.
install(TARGETS velmora RUNTIME DESTINATION bin)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_CONTACT "Velmora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Renames photos and videos after their capture metadata")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk, fonts-noto-color-emoji")
include(CPack)
