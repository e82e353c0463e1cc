# A Debian package of what `cmake --install` installs, from the build
# folder:  cpack -G DEB  ->  deskwand_VERSION_amd64.deb, with the programs
# stripped and their debug symbols in deskwand-dbgsym_VERSION_amd64.ddeb.
# The libraries it needs are found from the binaries (dpkg-shlibdeps, from
# dpkg-dev); what the programs load only at run time is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME deskwand)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Deskwand developers")
set(CPACK_PACKAGE_CONTACT "${DESKWAND_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "handheld as the remote control of slide shows and music")
set(CPACK_PACKAGE_DESCRIPTION
    "Deskwand turns a handheld into a remote control for the PC. The handheld links
over a serial port or a TCP connection and sends one byte for each key press;
Deskwand acts on the application whose tab is shown (a slide show of .pptx
and .odp presentations, a media player, a music jukebox or an MPRIS player)
and sends back what the handheld displays: the controls that apply, a status
line, the speaker notes and the key map.
.
The package also holds deskwand-handheld, which stands in for the handheld
over TCP or a pseudo-terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${DESKWAND_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugins (the window system) and GStreamer's decoders and
# audio output are loaded by name, so no binary links them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
# LibreOffice runs as a child process to draw .pptx and .odp slides as
# their author made them; without it they are drawn as text.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-impress-nogui")
# The generator strips the programs itself and keeps their symbols for the
# -dbgsym package (CPACK_STRIP_FILES would strip them first, leaving none).
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebugPackage.cmake)
# Files and folders owned by root, whoever builds the package.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
