# What `cmake --install` puts where: the game, its data, and what a desktop needs to show it
# (an entry in its menus, a page in its software centre, icons, a manual page).

set(ZARVIO_APP_ID "example.zarvio.Zarvio" CACHE STRING
    "The game's reverse-DNS id, from its home page's domain: names its desktop entry, metainfo and icon")
set(ZARVIO_SCREENSHOT_URL "${PROJECT_HOMEPAGE_URL}screenshots/level6.png" CACHE STRING
    "Where packaging/screenshot.png is published, for software centres")

install(TARGETS zarvio RUNTIME DESTINATION ${ZARVIO_INSTALL_BINDIR})
# The pictures of the Tiled tilesets are for the level editor only.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${ZARVIO_INSTALL_DATADIR}
        REGEX "/tilesets/(objects|icons)$" EXCLUDE REGEX "/tilesets/.*\\.png$" EXCLUDE)

if(IS_ABSOLUTE "${ZARVIO_INSTALL_DATADIR}")
  set(ZARVIO_MAN_DATADIR "${ZARVIO_INSTALL_DATADIR}")
else()
  set(ZARVIO_MAN_DATADIR "${CMAKE_INSTALL_PREFIX}/${ZARVIO_INSTALL_DATADIR}")
endif()
set(zarvio_packaging ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/zarvio.desktop.in ${zarvio_packaging}/${ZARVIO_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/zarvio.metainfo.xml.in
               ${zarvio_packaging}/${ZARVIO_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/zarvio.6.in ${zarvio_packaging}/zarvio.6 @ONLY)

install(FILES ${zarvio_packaging}/${ZARVIO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${zarvio_packaging}/${ZARVIO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${zarvio_packaging}/zarvio.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
set(ZARVIO_ICON_SIZES 16 32 48 64 128 256)
foreach(size ${ZARVIO_ICON_SIZES})
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${ZARVIO_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
