# The native tools installed as a Debian program (cmake --install), and the package
# of them (cpack -G DEB): the tools in bin, the engine that mksaver copies and the demo
# saver in share/screensaver-engine, the man pages in their sections.
include(GNUInstallDirs)

# The package's name, and its folder under share.
set(SAVER_INSTALL_NAME screensaver-engine)
# The engine is cross-built in another build folder (build/win32); script/build names it.
set(SAVER_ENGINE "" CACHE FILEPATH "The saver.scr that is installed for mksaver and that makes the demo saver")
set(saver_data_dir ${CMAKE_INSTALL_DATADIR}/${SAVER_INSTALL_NAME})

# An installed mksaver finds the installed engine from where it runs, whatever the prefix.
file(RELATIVE_PATH engine_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/${SAVER_INSTALL_NAME}/saver.scr)
target_compile_definitions(mksaver PRIVATE SAVER_ENGINE_FROM_BIN="${engine_from_bin}")
target_compile_definitions(saver-studio PRIVATE SAVER_ENGINE_FROM_BIN="${engine_from_bin}")

install(TARGETS mksaver saver-inspect saver-render saver-play saver-studio RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(SAVER_ENGINE)
  # The demo saver as script/demo makes it, from demo/demo.json and demo-pictures.
  set(demo_dir ${CMAKE_BINARY_DIR}/demo)
  add_custom_command(OUTPUT ${demo_dir}/Demo.scr
    COMMAND demo-pictures ${demo_dir}/pictures
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/demo/demo.json ${demo_dir}/demo.json
    COMMAND mksaver ${demo_dir}/demo.json ${demo_dir}/Demo.scr --engine ${SAVER_ENGINE} >/dev/null
    DEPENDS demo-pictures mksaver ${PROJECT_SOURCE_DIR}/demo/demo.json ${SAVER_ENGINE}
    COMMENT "Making the demo saver")
  add_custom_target(demo_saver ALL DEPENDS ${demo_dir}/Demo.scr)
  install(FILES ${SAVER_ENGINE} ${demo_dir}/Demo.scr DESTINATION ${saver_data_dir})
else()
  install(CODE "message(FATAL_ERROR \"No engine to install: configure with -DSAVER_ENGINE=path/to/saver.scr \
(script/build gives build/win32/bin/saver.scr)\")")
endif()

# Man pages are written in roff (man/); installed compressed, as Debian keeps them.
file(GLOB man_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.[1-9])
set(man_pages)
foreach(source ${man_sources})
  get_filename_component(page ${source} NAME)
  string(REGEX REPLACE "^.*\\.([1-9])$" "\\1" section ${page})
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${CMAKE_BINARY_DIR}/man/${page}
    COMMAND gzip -9 -n -f ${CMAKE_BINARY_DIR}/man/${page}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND man_pages ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${SAVER_INSTALL_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Screen-saver engine maintainers <maintainers@users.noreply.c-seed-f5a4ddc7.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make, check and play Windows screen savers of photos")
set(CPACK_PACKAGE_DESCRIPTION "mksaver makes a Windows screen saver (.scr) from a folder of photos or a
JSON manifest; saver-inspect lists and checks one; saver-render writes its frames
as PNG pictures or a video; saver-play plays it natively on X11, also as an
XScreenSaver hack. With the Windows engine and a demo saver.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver, wine")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies are the libraries the tools link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
