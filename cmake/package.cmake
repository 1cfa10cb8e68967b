# The Debian package: `cpack -G DEB` in the build folder (make package) writes
# tarvel3_VERSION_ARCH.deb holding what `cmake --install --prefix /usr` installs, the programs
# stripped. The shared libraries it needs come from the programs (dpkg-shlibdeps); the
# soundfont the music loads and the fonts the game copies or falls back to are named here, as
# no program links them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvel3)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TARVEL3_MAINTAINER}")
set(CPACK_PACKAGE_VENDOR "The Tarvel 3 authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fantasy strategy game for one to five players")
# The summary above is the synopsis line; this is the long description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tarvel 3 is a turn-based fantasy strategy game. In a custom game up to five
players, people at the same screen or the computer, lead a mage and an army of
knights, elves, necromancers and druids across a map made from a seed of their
choosing: they move by movement points over grass, dirt and rocky sand, fight,
cast spells, open treasure chests and explore through the fog of war, and save
the game at any time.
.
Every window and picture is drawn by the game itself, with music composed for
it; the window scales to any size and switches to full screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "timgm6mb-soundfont, fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Folders as Debian has them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Only the binary package; the source is the repository.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
