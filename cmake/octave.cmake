# Octave plug-ins: each plug-in is a MODULE named <name>.mex in one folder,
# ${CMAKE_BINARY_DIR}/mex, compiled against Octave's mex.h (separate-complex
# API, the default of mkoctfile --mex).

find_program(MKOCTFILE mkoctfile REQUIRED)
find_program(OCTAVE_CLI octave-cli REQUIRED)
execute_process(COMMAND ${MKOCTFILE} -p OCTINCLUDEDIR OUTPUT_VARIABLE octincdir
                OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(octparent ${octincdir} DIRECTORY)
set(OCTAVE_INCLUDE_DIRS ${octincdir} ${octparent})
set(POLY_MEX_DIR ${CMAKE_BINARY_DIR}/mex)
# The Octave statement that puts the test helpers on the path, which every
# Octave test runs first.
set(POLY_OCTAVE_TEST_PATH
    "addpath('${CMAKE_SOURCE_DIR}/tests/octave'); addpath('${CMAKE_SOURCE_DIR}/tests/octave/support');")
include(${CMAKE_CURRENT_LIST_DIR}/octpkg.cmake)

# The plug-ins are linked by mkoctfile --mex itself, not by CMake's own rule.
# What a loadable .mex file needs besides our objects differs by release and
# only the installed Octave knows it: up to Octave 9 nothing (the host's
# symbols resolve at load); from Octave 10 the MEX interface is a library of
# its own (liboctmex), and Octave 11 loads only a file that defines
# __octave_mex_soversion__ with the running Octave's value. mkoctfile --mex
# compiles that definition and adds the library where the release wants them.
# The rule holds for every MODULE library of this directory; the plug-ins are
# the only ones.
set(CMAKE_CXX_CREATE_SHARED_MODULE
    "${MKOCTFILE} --mex <LINK_FLAGS> -o <TARGET> <OBJECTS> <LINK_LIBRARIES>")

# What a plug-in exports (a version script, so on GNU ld targets only).
set(POLY_MEX_EXPORTS ${CMAKE_SOURCE_DIR}/gateway/exports.map)
function(poly_add_octave_plugins)
  foreach(name ${POLY_PLUGINS})
    poly_plugin_sources(${name} srcs)
    add_library(mex_${name} MODULE ${srcs})
    target_include_directories(mex_${name} PRIVATE ${CMAKE_SOURCE_DIR}/plugins/${name})
    target_link_libraries(mex_${name} PRIVATE gwframe polycore)
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
      target_link_options(mex_${name} PRIVATE -Wl,--version-script=${POLY_MEX_EXPORTS})
      set_property(TARGET mex_${name} APPEND PROPERTY LINK_DEPENDS ${POLY_MEX_EXPORTS})
    endif()
    set_target_properties(mex_${name} PROPERTIES OUTPUT_NAME ${name} PREFIX "" SUFFIX ".mex"
                                                  LIBRARY_OUTPUT_DIRECTORY ${POLY_MEX_DIR})
  endforeach()
  poly_copy_help_files()
  foreach(name ${POLY_PLUGINS})
    add_dependencies(mex_${name} mex_help)
  endforeach()
  poly_add_octave_package()
endfunction()

# The help files inst/*.m go beside the plug-ins: in one folder a .mex takes
# precedence over a same-named .m, which then serves only help and test.
function(poly_copy_help_files)
  file(GLOB helpfiles CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/inst/*.m)
  set(copies "")
  foreach(f ${helpfiles})
    get_filename_component(fname ${f} NAME)
    add_custom_command(OUTPUT ${POLY_MEX_DIR}/${fname}
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${POLY_MEX_DIR}/${fname}
                       DEPENDS ${f} VERBATIM)
    list(APPEND copies ${POLY_MEX_DIR}/${fname})
  endforeach()
  # The tpoly class folder, private functions included, so that the plug-in
  # folder alone on the path gives the class as well.
  file(GLOB_RECURSE classfiles CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/inst
       ${CMAKE_SOURCE_DIR}/inst/@tpoly/*.m)
  foreach(f ${classfiles})
    add_custom_command(OUTPUT ${POLY_MEX_DIR}/${f}
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/inst/${f}
                               ${POLY_MEX_DIR}/${f}
                       DEPENDS ${CMAKE_SOURCE_DIR}/inst/${f} VERBATIM)
    list(APPEND copies ${POLY_MEX_DIR}/${f})
  endforeach()
  add_custom_target(mex_help ALL DEPENDS ${copies})
endfunction()

# Every tests/octave/test_*.m is one ctest test, run in octave-cli with the
# plug-in folder and the test helpers on the path.
function(poly_add_octave_tests)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/octave/test_*.m)
  foreach(t ${tests})
    get_filename_component(name ${t} NAME_WE)
    add_test(NAME octave.${name}
             COMMAND ${OCTAVE_CLI} --no-gui --norc --quiet --no-history --eval
                     "addpath('${POLY_MEX_DIR}'); ${POLY_OCTAVE_TEST_PATH} ${name}();"
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(octave.${name} PROPERTIES LABELS octave TIMEOUT 600)
  endforeach()

  add_test(NAME octave.exports
           COMMAND ${OCTAVE_CLI} --no-gui --norc --quiet --no-history --eval
                   "${POLY_OCTAVE_TEST_PATH} check_exports('${POLY_MEX_DIR}', plugin_names('${CMAKE_SOURCE_DIR}'));"
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(octave.exports PROPERTIES LABELS octave)

  # build_mex.m, the build script for users without CMake, builds every
  # plug-in into a fresh folder, and the end-to-end tests run against it.
  add_test(NAME octave.build_mex
           COMMAND ${OCTAVE_CLI} --no-gui --norc --quiet --no-history --eval
                   "${POLY_OCTAVE_TEST_PATH} check_build_mex('${CMAKE_SOURCE_DIR}');"
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(octave.build_mex PROPERTIES LABELS octave TIMEOUT 1200)
  poly_add_octave_package_test()

  # The MATLAB-language files that MATLAB runs too hold no Octave-only
  # syntax; the check's own cases beside it.
  add_test(NAME matlab_subset
           COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/matlab_subset.py ${CMAKE_SOURCE_DIR})
  add_test(NAME matlab_subset.cases
           COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/tools/matlab_subset_test.py)
  set_tests_properties(matlab_subset matlab_subset.cases PROPERTIES LABELS matlab)
endfunction()
