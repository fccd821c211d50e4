# A .deb that brings everything the program needs on a clean Debian.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME normgraph)
set(CPACK_PACKAGE_CONTACT "${NORMGRAPH_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION
    "A small desktop program with one window. Type a standard deviation and a
mean, and it draws the x axis, the normal density curve over ten units
centred on the mean, and a marker at its peak. Each curve is drawn over the
ones before, so several can be compared.

Numbers are read the same whatever the language settings, and the full-width
digits of a Japanese input method count as well. The interface is in
Japanese.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${NORMGRAPH_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Stripped as Debian strips its own: symbols, the compiler's .comment and
# notes, after CPack's install and before packing.
set(CPACK_STRIP_FILES OFF)
set(CPACK_NORMGRAPH_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/scripts/strip-package.cmake)
# Beyond the shared libraries: the X11 platform plugin, and a font with the
# Japanese labels' glyphs, without which they would render as boxes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipaexfont-gothic | fonts-noto-cjk | fonts-vlgothic")
# Qt's Wayland platform, so that a Wayland session shows the window natively
# (crisp at fractional scales) rather than through XWayland; without it the
# program still runs on X.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
