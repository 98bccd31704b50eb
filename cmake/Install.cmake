# cmake --install: the game (it carries its pictures and sounds inside), its desktop entry, its
# icons and its AppStream metainfo, at the usual places below the prefix.
include(GNUInstallDirs)

set(KV_APP_ID "org.kelvora.Kelvora" CACHE STRING
    "Reverse-DNS id of the application: names the desktop entry, the icons and the metainfo")
set(KV_HOMEPAGE_URL "https://kelvora.org" CACHE STRING "Web page of the project, for the metainfo and the package")
set(KV_SCREENSHOT_URL "${KV_HOMEPAGE_URL}/docs" CACHE STRING
    "Where the README's screenshots (match-start.png, match-later.png) are published")

install(TARGETS kelvora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The application icon is one of the game's own pictures: the vector file as it is, and PNGs drawn
# from it by the build for the desktops that want fixed sizes.
set(icon_picture ${PROJECT_SOURCE_DIR}/assets/snake_follows_finger.svg)
set(icon_dir ${PROJECT_BINARY_DIR}/icons)
set(icon_files)
foreach(side 16 22 24 32 48 64 128 256 512)
  set(png ${icon_dir}/${side}/${KV_APP_ID}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}/${side}
    COMMAND ${CMAKE_COMMAND} -E env LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0
            $<TARGET_FILE:render_pictures> --icon ${icon_picture} ${side} ${png}
    DEPENDS render_pictures ${icon_picture}
    COMMENT "Drawing the ${side} px icon"
    VERBATIM)
  list(APPEND icon_files ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps)
endforeach()
add_custom_target(kelvora_icons ALL DEPENDS ${icon_files})
install(FILES ${icon_picture} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${KV_APP_ID}.svg)

# The day this version was made, for the metainfo's release entry; it changes with the version.
set(KV_RELEASE_DATE 2026-12-22)
configure_file(${PROJECT_SOURCE_DIR}/dist/kelvora.desktop.in ${PROJECT_BINARY_DIR}/dist/${KV_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/dist/kelvora.metainfo.xml.in ${PROJECT_BINARY_DIR}/dist/${KV_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dist/${KV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/dist/${KV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
