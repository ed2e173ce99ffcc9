# The libraries of the Windows build, static, from the prefix that
# scripts/windows-libraries made (YUNMIRA_WINDOWS_LIBRARIES). Only
# their include folders and link lines are taken: SDL's own entry point
# (SDL2main and its -Dmain) is left out, the programs have theirs
# (src/platform/windows/entry.c).
set(YUNMIRA_WINDOWS_LIBRARIES "" CACHE PATH "The prefix of the Windows build's libraries")
if(NOT YUNMIRA_WINDOWS_LIBRARIES)
  message(FATAL_ERROR "The Windows build needs -DYUNMIRA_WINDOWS_LIBRARIES (scripts/windows)")
endif()
set(ENV{PKG_CONFIG_LIBDIR} ${YUNMIRA_WINDOWS_LIBRARIES}/lib/pkgconfig)
# Another prefix (new versions of the libraries) is looked up again.
if(NOT YUNMIRA_WINDOWS_LIBRARIES STREQUAL "${found_windows_libraries}")
  unset(__pkg_config_checked_WINDOWS_LIBS CACHE)
  set(found_windows_libraries ${YUNMIRA_WINDOWS_LIBRARIES} CACHE INTERNAL "")
endif()
pkg_check_modules(WINDOWS_LIBS REQUIRED sdl2 libpng freetype2 libavformat libavcodec libswscale
                  libswresample libavutil)
set(link_line ${WINDOWS_LIBS_STATIC_LDFLAGS})
list(FILTER link_line EXCLUDE REGEX "^-mwindows$|^-lSDL2main$|^-lmingw32$")
add_library(yunmira_system_libraries INTERFACE)
target_include_directories(yunmira_system_libraries SYSTEM INTERFACE ${WINDOWS_LIBS_STATIC_INCLUDE_DIRS})
target_link_libraries(yunmira_system_libraries INTERFACE ${link_line})
# The compiler's own runtime (libstdc++, libgcc, winpthreads) is linked in
# too, so that the programs need no DLL that Windows does not have.
add_link_options(-static)
