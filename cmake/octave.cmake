# Octave plug-ins: each plug-in is a MODULE named <name>.mex in one folder,
# ${CMAKE_BINARY_DIR}/mex, compiled against Octave's mex.h (separate-complex
# API, the default of mkoctfile --mex). On Linux a MEX file links no Octave
# library: its host symbols resolve when Octave loads it.

find_program(MKOCTFILE mkoctfile REQUIRED)
find_program(OCTAVE_CLI octave-cli REQUIRED)
execute_process(COMMAND ${MKOCTFILE} -p OCTINCLUDEDIR OUTPUT_VARIABLE octincdir
                OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(octparent ${octincdir} DIRECTORY)
set(OCTAVE_INCLUDE_DIRS ${octincdir} ${octparent})
set(POLY_MEX_DIR ${CMAKE_BINARY_DIR}/mex)

function(poly_add_octave_plugins)
  foreach(name ${POLY_PLUGINS})
    poly_plugin_sources(${name} srcs)
    add_library(mex_${name} MODULE ${srcs})
    target_include_directories(mex_${name} PRIVATE ${CMAKE_SOURCE_DIR}/plugins/${name})
    target_link_libraries(mex_${name} PRIVATE gwframe polycore)
    target_link_options(mex_${name} PRIVATE -Wl,-Bsymbolic)
    set_target_properties(mex_${name} PROPERTIES OUTPUT_NAME ${name} PREFIX "" SUFFIX ".mex"
                                                  LIBRARY_OUTPUT_DIRECTORY ${POLY_MEX_DIR})
  endforeach()
endfunction()

# Every tests/octave/test_*.m is one ctest test, run in octave-cli with the
# plug-in folder and the test helpers on the path.
function(poly_add_octave_tests)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/octave/test_*.m)
  foreach(t ${tests})
    get_filename_component(name ${t} NAME_WE)
    add_test(NAME octave.${name}
             COMMAND ${OCTAVE_CLI} --no-gui --norc --quiet --no-history --eval
                     "addpath('${POLY_MEX_DIR}'); addpath('${CMAKE_SOURCE_DIR}/tests/octave'); ${name}();"
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(octave.${name} PROPERTIES LABELS octave TIMEOUT 600)
  endforeach()
endfunction()
