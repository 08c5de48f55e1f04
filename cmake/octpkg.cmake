# The Octave package: target octave_package assembles an archive that
# `pkg install` accepts (DESCRIPTION, COPYING, INDEX, post_install.m, inst/
# with the help files, src/ with the C++ sources and a Makefile that builds
# each plug-in with mkoctfile --mex), and one ctest test installs it into a
# temporary prefix and runs the tests of every function.

set(POLY_PKG_NAME polytrunc)
set(POLY_PKG_VERSION ${PROJECT_VERSION}.0)
set(POLY_PKG_ARCHIVE ${CMAKE_BINARY_DIR}/${POLY_PKG_NAME}-${POLY_PKG_VERSION}.tar.gz)

function(poly_add_octave_package)
  add_custom_target(octave_package
                    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}
                            -DSTAGE=${CMAKE_BINARY_DIR}/octpkg -DNAME=${POLY_PKG_NAME}
                            -DVERSION=${POLY_PKG_VERSION} -DARCHIVE=${POLY_PKG_ARCHIVE}
                            -P ${CMAKE_SOURCE_DIR}/cmake/octpkg_assemble.cmake
                    COMMENT "Octave package ${POLY_PKG_ARCHIVE}" VERBATIM)
endfunction()

function(poly_add_octave_package_test)
  add_test(NAME octave.package_archive
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target octave_package)
  set_tests_properties(octave.package_archive PROPERTIES LABELS octave FIXTURES_SETUP octpkg)
  add_test(NAME octave.package_install
           COMMAND ${OCTAVE_CLI} --no-gui --norc --quiet --no-history --eval
                   "${POLY_OCTAVE_TEST_PATH} check_octave_package('${POLY_PKG_ARCHIVE}', '${POLY_PKG_NAME}', '${CMAKE_SOURCE_DIR}');"
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(octave.package_install PROPERTIES LABELS octave TIMEOUT 1200
                                                         FIXTURES_REQUIRED octpkg)
endfunction()
