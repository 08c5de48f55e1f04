# cmake -DSRC=<source dir> -DSTAGE=<work dir> -DNAME=<package> -DVERSION=<x.y.z>
#       -DARCHIVE=<file.tar.gz> -P octpkg_assemble.cmake
# Lays out the package tree <STAGE>/<NAME>-<VERSION> and packs it.
set(root ${NAME}-${VERSION})
set(tree ${STAGE}/${root})
file(REMOVE_RECURSE ${tree})
file(MAKE_DIRECTORY ${tree}/inst ${tree}/src)

set(POLY_PKG_VERSION ${VERSION})
string(TIMESTAMP POLY_PKG_DATE "%Y-%m-%d" UTC)
configure_file(${SRC}/pkg/DESCRIPTION.in ${tree}/DESCRIPTION @ONLY)
file(COPY ${SRC}/pkg/COPYING ${SRC}/pkg/INDEX ${SRC}/pkg/post_install.m DESTINATION ${tree})
file(COPY ${SRC}/pkg/Makefile DESTINATION ${tree}/src)

file(GLOB helpfiles ${SRC}/inst/*.m)
file(COPY ${helpfiles} DESTINATION ${tree}/inst)
# The tpoly class folder, and the cookbook and demonstration beside the
# functions, so that each runs by name once the package is loaded.
file(COPY ${SRC}/inst/@tpoly DESTINATION ${tree}/inst)
file(GLOB examples ${SRC}/examples/*.m)
file(COPY ${examples} DESTINATION ${tree}/inst)

foreach(dir core gateway)
  file(GLOB files ${SRC}/${dir}/*.cpp ${SRC}/${dir}/*.h ${SRC}/${dir}/*.map)
  file(COPY ${files} DESTINATION ${tree}/src/${dir})
endforeach()

# Only plug-ins with sources; a folder holding headers alone is not built.
file(GLOB plugindirs LIST_DIRECTORIES true ${SRC}/plugins/*)
foreach(dir ${plugindirs})
  file(GLOB sources ${dir}/*.cpp)
  if(IS_DIRECTORY ${dir} AND sources)
    get_filename_component(name ${dir} NAME)
    file(GLOB headers ${dir}/*.h)
    file(COPY ${sources} ${headers} DESTINATION ${tree}/src/plugins/${name})
  endif()
endforeach()

file(REMOVE ${ARCHIVE})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${ARCHIVE} ${root} WORKING_DIRECTORY ${STAGE}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not pack ${ARCHIVE}")
endif()
message(STATUS "Octave package: ${ARCHIVE}")
