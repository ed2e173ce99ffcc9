# Code that is not the platform reads cmake/forbidden.h first: a call of the
# C library's file, environment or process functions in it fails to compile.
function(yunmira_forbid_machine_calls)
  foreach(target ${ARGN})
    target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/cmake/forbidden.h)
  endforeach()
endfunction()

# Each folder of src/ is one static library made of every .cpp in it (and in
# its subfolders when RECURSE is given, but for those EXCLUDE names), so
# adding a file needs no edit here. Only a floor given MACHINE (the
# platform) may call the system itself.
function(yunmira_module name)
  cmake_parse_arguments(M "RECURSE;MACHINE" "" "DEPS;EXCLUDE" ${ARGN})
  if(M_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
    foreach(folder ${M_EXCLUDE})
      list(FILTER sources EXCLUDE REGEX "/${name}/${folder}/")
    endforeach()
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  endif()
  if(sources)
    add_library(yunmira_${name} STATIC ${sources})
    set_property(TARGET yunmira_${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
    if(NOT M_MACHINE)
      yunmira_forbid_machine_calls(yunmira_${name})
    endif()
    set(scope PUBLIC)
  else()
    # A floor with no code yet still passes on what is below it.
    add_library(yunmira_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(yunmira_${name} ${scope} ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(yunmira_${name} ${scope} ${M_DEPS})
endfunction()

# One GoogleTest binary per folder of tests/: every *_test.cpp in it.
function(yunmira_test_folder name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} yunmira_testsupport GTest::gtest_main)
  # The tests' own code is compiled unoptimised in every build (the code
  # under test keeps the build's flags): the test macros' code takes most of
  # an optimising compiler's time, and the tests compile in about half of it.
  target_compile_options(test_${name} PRIVATE -O0)
  # Every test file reads the test framework's header first: read once.
  target_precompile_headers(test_${name} PRIVATE <gtest/gtest.h> <filesystem> <string> <vector>)
  # The sanitizer build (with leak checks at every program's exit) runs the
  # tests that start many programs several times slower.
  set(timeout 120)
  if(YUNMIRA_SANITIZE)
    set(timeout 300)
  endif()
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${timeout})
endfunction()
