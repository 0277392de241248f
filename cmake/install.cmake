# Installation and the Debian package: the program, its launcher, icons, AppStream metadata
# and an autostart entry to copy. Included from the top-level CMakeLists.txt.

include(GNUInstallDirs)

set(NETTAL_DESKTOP_ID org.nettal.Nettal)
set(NETTAL_HOMEPAGE_URL "https://nettal.org" CACHE STRING "Home page named in the AppStream metadata")
set(NETTAL_SCREENSHOT_URL "${NETTAL_HOMEPAGE_URL}/screenshots" CACHE STRING
    "Where the AppStream metadata finds the screenshots of docs/screenshots")

install(TARGETS nettal RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The history's plug-in, in the program's private library folder (ui/history_plugin.h).
install(TARGETS nettal_history_plugin LIBRARY DESTINATION ${NETTAL_PLUGIN_INSTALL_DIR})

install(FILES ${PROJECT_SOURCE_DIR}/data/${NETTAL_DESKTOP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${PROJECT_SOURCE_DIR}/data/${NETTAL_DESKTOP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/data/${NETTAL_DESKTOP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/data/${NETTAL_DESKTOP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Not enabled by installing: the user copies it to ~/.config/autostart.
install(FILES ${PROJECT_SOURCE_DIR}/data/autostart/${NETTAL_DESKTOP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/nettal/autostart)

# The icon is the tray's general picture: scalable, plus PNGs rendered from it at build time.
set(nettal_icon_svg ${PROJECT_SOURCE_DIR}/src/ui/tray/icons/nettal.svg)
install(FILES ${nettal_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${NETTAL_DESKTOP_ID}.svg)

find_package(Qt6 REQUIRED COMPONENTS Svg)
add_executable(nettal_render_icon ${PROJECT_SOURCE_DIR}/data/icons/render_icon.cpp)
target_link_libraries(nettal_render_icon PRIVATE nettal_options Qt6::Gui Qt6::Svg)

set(nettal_icon_pngs)
foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
  set(png ${PROJECT_BINARY_DIR}/data/icons/${size}x${size}/${NETTAL_DESKTOP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/data/icons/${size}x${size}
    COMMAND nettal_render_icon ${nettal_icon_svg} ${size} ${png}
    DEPENDS nettal_render_icon ${nettal_icon_svg}
    VERBATIM)
  list(APPEND nettal_icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(nettal_icons ALL DEPENDS ${nettal_icon_pngs})

# The package's own documents: the copyright file, the Debian changelog and the manual page,
# compressed as Debian has them (gzip -9n: no name or time stamp, so a rebuild is the same).
set(NETTAL_MAINTAINER "Seed d27de035 maintainers <maintainers@users.noreply.c-seed-d27de035.example>"
    CACHE STRING "Maintainer of the Debian package: the project's own address, as in its history")
set(NETTAL_PACKAGE_HOMEPAGE "" CACHE STRING "Homepage field of the Debian package; none until the project has one")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
configure_file(${PROJECT_SOURCE_DIR}/data/debian/copyright.in ${PROJECT_BINARY_DIR}/data/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in ${PROJECT_BINARY_DIR}/data/changelog.Debian @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/nettal.1.in ${PROJECT_BINARY_DIR}/data/nettal.1 @ONLY)
find_program(NETTAL_GZIP gzip REQUIRED)
set(nettal_compressed)
foreach(doc changelog.Debian nettal.1)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/data/${doc}.gz
                     COMMAND ${NETTAL_GZIP} -9 -n -k -f ${PROJECT_BINARY_DIR}/data/${doc}
                     DEPENDS ${PROJECT_BINARY_DIR}/data/${doc})
  list(APPEND nettal_compressed ${PROJECT_BINARY_DIR}/data/${doc}.gz)
endforeach()
add_custom_target(nettal_docs ALL DEPENDS ${nettal_compressed})
install(FILES ${PROJECT_BINARY_DIR}/data/copyright ${PROJECT_BINARY_DIR}/data/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/nettal)
install(FILES ${PROJECT_BINARY_DIR}/data/nettal.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# cpack -G DEB: dependencies from the shared-library scan, plus the plug-ins Qt loads at run
# time (the SVG icon engine), which no scan can see.
set(CPACK_PACKAGE_NAME nettal)
set(CPACK_PACKAGE_VENDOR "The Nettal developers")
set(CPACK_PACKAGE_CONTACT "${NETTAL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "connection usage monitor for the desktop")
set(CPACK_PACKAGE_DESCRIPTION "Nettal counts the bytes sent and received and the time online of the
connection that is up, keeps the totals across connections and runs, warns or
hangs up at limits, resets the totals periodically and lives in the tray.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY nettal)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own translations: the standard buttons and file dialogs in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
if(NETTAL_PACKAGE_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${NETTAL_PACKAGE_HOMEPAGE}")
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)
