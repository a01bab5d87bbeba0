# What `cmake --install` puts where, and the Debian package CPack makes of it
# (`cpack -G DEB` in the build directory).
include(GNUInstallDirs)

set(NUV_APP_ID jp.nuv.nuvkirmo)
set(NUV_DESKTOP_DATA ${PROJECT_SOURCE_DIR}/data/desktop)

install(TARGETS nuvkirmo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET hideterm)
    # The terminal stand-in and the demo it plays: nuvkirmo-demo lays out a seeded service from
    # share/nuvkirmo/demo.
    install(TARGETS hideterm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(PROGRAMS ${NUV_DESKTOP_DATA}/nuvkirmo-demo DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/demo/lay_out_demo.py
        DESTINATION ${CMAKE_INSTALL_DATADIR}/nuvkirmo/demo)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/demo/service
        DESTINATION ${CMAKE_INSTALL_DATADIR}/nuvkirmo/demo)
endif()

# The installation files, which the first start copies into the user's program directory.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/install/
    DESTINATION ${CMAKE_INSTALL_DATADIR}/nuvkirmo)

install(FILES ${NUV_DESKTOP_DATA}/${NUV_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${NUV_DESKTOP_DATA}/${NUV_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${NUV_DESKTOP_DATA}/nuvkirmo.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${NUV_DESKTOP_DATA}/icons/${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME nuvkirmo.png)
endforeach()
install(FILES ${NUV_DESKTOP_DATA}/nuvkirmo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${NUV_DESKTOP_DATA}/nuvkirmo.bash-completion
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    RENAME nuvkirmo)
# The user guide, which the help menu opens from here (bin/../share/nuvkirmo/guide); beside the
# program's other files rather than under doc/, which minimal systems leave out.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/guide/
    DESTINATION ${CMAKE_INSTALL_DATADIR}/nuvkirmo/guide)
install(FILES ${PROJECT_SOURCE_DIR}/contrib/systemd/nuvkirmo-patrol.service
    ${PROJECT_SOURCE_DIR}/contrib/systemd/nuvkirmo-patrol.timer
    ${PROJECT_SOURCE_DIR}/contrib/cron/nuvkirmo-patrol.crontab
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/nuvkirmo/examples)

set(CPACK_PACKAGE_NAME nuvkirmo)
set(CPACK_PACKAGE_VENDOR "NUV")
set(CPACK_PACKAGE_CONTACT "NUV Kirmo <nuvkirmo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "auto-patrol manager and offline reader for an online service")
set(CPACK_PACKAGE_DESCRIPTION
    "NUV Kirmo patrols the forums, mail and notices of an online service through its terminal
program, files what it fetched into a store of monthly logs, and lets you read, search and
answer it offline. The interface is Japanese. The package also holds hideterm, the terminal
stand-in that the demo patrols against.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY nuvkirmo)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # nuvkirmo_1.0.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (Qt 6, SQLite, the C++ runtime) come from dpkg-shlibdeps; Qt's
# platform plugins, without which no window opens, and a font with Japanese glyphs are named
# here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, python3")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic")
include(CPack)
