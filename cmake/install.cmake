# What `cmake --install` puts where, and the Debian package CPack makes of it:
# the three programs, the demo game, the desktop entries, the icons drawn
# from the demo's fox, the AppStream metainfo, the manual pages, the
# copyright and the changelog.
set(app_id org.yunmira.Yunmira)
set(install_src ${PROJECT_SOURCE_DIR}/data/install)

install(TARGETS yunmira yunmira-setup yunmira-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The demo as the build made it; the configurator's file comes with it, so
# that the installed demo starts at once.
install(DIRECTORY ${CMAKE_BINARY_DIR}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/yunmira/demo)
install(FILES ${install_src}/${app_id}.desktop ${install_src}/${app_id}.Setup.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${install_src}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${install_src}/man/yunmira.6 ${install_src}/man/yunmira-setup.6
              ${install_src}/man/yunmira-tool.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The package's documents: the copyright of the program, the demo and the
# libraries, and the changelog, compressed as Debian keeps it.
set(doc_dir ${CMAKE_BINARY_DIR}/doc)
add_custom_command(
  OUTPUT ${doc_dir}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${doc_dir}
  COMMAND gzip -9n -c ${install_src}/doc/changelog > ${doc_dir}/changelog.gz
  DEPENDS ${install_src}/doc/changelog
  COMMENT "Compressing the changelog")
add_custom_target(package_docs ALL DEPENDS ${doc_dir}/changelog.gz)
install(FILES ${install_src}/doc/copyright ${doc_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/yunmira)

# The icon: the first cell of the fox figure's texture (the fox standing),
# cut out of the demo's art as its own SVG and rendered in the hicolor sizes.
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_svg ${icon_dir}/${app_id}.svg)
set(icon_sizes 16 22 24 32 48 64 128 256)
set(icon_pngs)
foreach(size ${icon_sizes})
  list(APPEND icon_pngs ${icon_dir}/${size}/${app_id}.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_svg}
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/data/demo/art/fox.svg -DOUT=${icon_svg}
          -P ${PROJECT_SOURCE_DIR}/cmake/make_icon.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/data/demo/art/fox.svg ${PROJECT_SOURCE_DIR}/cmake/make_icon.cmake
  COMMENT "Cutting the icon out of the fox figure" VERBATIM)
set(render_commands)
foreach(size ${icon_sizes})
  list(APPEND render_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}/${size}
       COMMAND rsvg-convert -w ${size} -h ${size} -o ${icon_dir}/${size}/${app_id}.png ${icon_svg})
endforeach()
add_custom_command(OUTPUT ${icon_pngs} ${render_commands} DEPENDS ${icon_svg}
                   COMMENT "Rendering the icon in the hicolor sizes" VERBATIM)
add_custom_target(icons ALL DEPENDS ${icon_pngs})
foreach(size ${icon_sizes})
  install(FILES ${icon_dir}/${size}/${app_id}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The demo is part of what is installed: `cmake --install` after a build of
# `all` finds it, since the demo target is part of all.
set_property(DIRECTORY APPEND PROPERTY ADDITIONAL_CLEAN_FILES ${icon_dir})

# The Debian package (scripts/package): its dependencies are found by
# dpkg-shlibdeps from the programs' libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME yunmira)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Yunmira developers <yunmira@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "raise a spirit fox day by day (game engine and demo game)")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Yunmira plays a classic Windows game of raising a spirit fox from its original\n data files, in a scaling window, and comes with a free demo game.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-arphic-uming | fonts-noto-cjk")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
