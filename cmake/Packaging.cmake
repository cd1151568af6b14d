# Installing the game for players: `cmake --install BUILD [--prefix DIR]` puts
# the executable in bin/, the content where the executable looks for it
# (QM_INSTALL_CONTENT_DIR, read by src/platform/resources), a desktop entry
# and its icon; `cpack -G DEB` (run in the build folder) makes a Debian package of the same.
# scripts/check-package.sh installs both into temporary folders and runs the game.

install(TARGETS quillmarsh RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${QM_CONTENT_SOURCE_DIR}/ DESTINATION ${QM_INSTALL_CONTENT_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quillmarsh.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The icon is drawn by tools/assets (make_assets) into the content.
install(FILES ${QM_CONTENT_SOURCE_DIR}/UI/Quillmarsh.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME quillmarsh.png)

set(CPACK_PACKAGE_NAME quillmarsh)
set(CPACK_PACKAGE_VENDOR "Quillmarsh")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D arena action game: fight bots, level up, learn spells, gear up")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Quillmarsh is a single-player arena action game. You steer one armoured fighter against bots with "
    "random nicknames and equipment; kills give experience, every level offers upgrades or spells, and "
    "between battles the menu sells, upgrades and equips gear for four slots.")
set(CPACK_PACKAGE_CONTACT "Quillmarsh developers <quillmarsh@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the executable links (SDL2, Bullet, FreeType...) are
# found by dpkg-shlibdeps; the font is read at run time, so it is named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
