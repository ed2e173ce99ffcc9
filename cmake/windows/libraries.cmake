# The libraries of the Windows build, static, from the prefix that
# scripts/windows-libraries made (YUNMIRA_WINDOWS_LIBRARIES). Only their
# include folders and link lines are taken: SDL's own entry point (SDL2main
# and its -Dmain) is left out, the programs have theirs
# (src/platform/windows/entry.c).
set(YUNMIRA_WINDOWS_LIBRARIES "" CACHE PATH "The prefix of the Windows build's libraries")
if(NOT YUNMIRA_WINDOWS_LIBRARIES)
  message(FATAL_ERROR "The Windows build needs -DYUNMIRA_WINDOWS_LIBRARIES (scripts/windows)")
endif()
set(ENV{PKG_CONFIG_LIBDIR} ${YUNMIRA_WINDOWS_LIBRARIES}/lib/pkgconfig)
# Another prefix (new versions of the libraries) is looked up again.
if(NOT YUNMIRA_WINDOWS_LIBRARIES STREQUAL "${found_windows_libraries}")
  unset(__pkg_config_checked_WINDOWS_SYSTEM CACHE)
  unset(__pkg_config_checked_WINDOWS_LANGUAGE CACHE)
  set(found_windows_libraries ${YUNMIRA_WINDOWS_LIBRARIES} CACHE INTERNAL "")
endif()

# An interface target named target of the static link line of the modules.
function(windows_libraries target name)
  pkg_check_modules(${name} REQUIRED ${ARGN})
  set(link_line ${${name}_STATIC_LDFLAGS})
  list(FILTER link_line EXCLUDE REGEX "^-mwindows$|^-lSDL2main$|^-lmingw32$")
  set(flags ${${name}_STATIC_CFLAGS_OTHER})
  list(FILTER flags EXCLUDE REGEX "^-Dmain=SDL_main$")
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${${name}_STATIC_INCLUDE_DIRS})
  target_compile_options(${target} INTERFACE ${flags})
  target_link_libraries(${target} INTERFACE ${link_line})
endfunction()

# What the platform links, and what the languages' floor links.
windows_libraries(yunmira_system_libraries WINDOWS_SYSTEM sdl2 libpng freetype2 libavformat
                  libavcodec libswscale libswresample libavutil)
windows_libraries(yunmira_language_libraries WINDOWS_LANGUAGE opencc libunibreak)

# The compiler's own runtime (libstdc++, libgcc, winpthreads) is linked in
# too, so that the programs need no DLL that Windows does not have.
add_link_options(-static)
# The zip's programs carry no symbol tables, two thirds of their size.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  add_link_options(-s)
endif()
