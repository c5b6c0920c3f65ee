# Source checks: layering of includes, headers that compile alone (a build step), Qt entry points that dispatch,
# formatting.
# Included at the end of the top-level CMakeLists.txt, when every target exists.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Collects the targets defined in <dir> and below it.
function(tavorin_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tavorin_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Writes every target's folder, direct link dependencies (those it uses, those it passes on to its users),
# include folders and sources to <file>, one tab-separated line per target, so that the layering check
# follows the build's own dependency graph.
function(tavorin_write_target_manifest file)
  tavorin_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(lines "root\t${PROJECT_SOURCE_DIR}\n")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    get_target_property(interface_sources ${target} INTERFACE_SOURCES)
    get_target_property(interface_deps ${target} INTERFACE_LINK_LIBRARIES)
    get_target_property(include_dirs ${target} INCLUDE_DIRECTORIES)
    get_target_property(interface_include_dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
    set(deps ${interface_deps})
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(deps ${target} LINK_LIBRARIES)
    endif()
    list(APPEND sources ${interface_sources})
    list(APPEND include_dirs ${interface_include_dirs})
    list(FILTER sources EXCLUDE REGEX "-NOTFOUND$")
    list(FILTER deps EXCLUDE REGEX "-NOTFOUND$")
    list(FILTER interface_deps EXCLUDE REGEX "-NOTFOUND$")
    list(FILTER include_dirs EXCLUDE REGEX "-NOTFOUND$")
    string(APPEND lines "target\t${target}\t${dir}\t${deps}\t${interface_deps}\t${include_dirs}\t${sources}\n")
  endforeach()
  file(WRITE ${file} "${lines}")
endfunction()

set(TAVORIN_TARGET_MANIFEST ${PROJECT_BINARY_DIR}/checks/targets.tsv)
tavorin_write_target_manifest(${TAVORIN_TARGET_MANIFEST})

add_test(NAME check_layering
         COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check_layering.py ${TAVORIN_TARGET_MANIFEST}
                 ${PROJECT_SOURCE_DIR}/docs/architecture.md)
add_test(NAME check_layering_selftest
         COMMAND Python3::Interpreter -m unittest -q test_check_layering
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/scripts)
# Every place where Qt calls into our code goes through ui::Dispatch.
add_test(NAME check_dispatch COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check_dispatch.py
                                    ${PROJECT_SOURCE_DIR}/src)
add_test(NAME check_dispatch_selftest
         COMMAND Python3::Interpreter -m unittest -q test_check_dispatch
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/scripts)
# docs/index.md lists every source file with its purpose line.
add_test(NAME check_docs_index
         COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/docs_index.py ${PROJECT_SOURCE_DIR} --check)
add_test(NAME check_docs_index_selftest
         COMMAND Python3::Interpreter -m unittest -q test_docs_index
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/scripts)
# Every entry draws with the build's own fonts (cmake/TavorinTestFonts.cmake).
add_test(NAME check_test_fonts COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check_test_fonts.py
                                       ${CMAKE_CTEST_COMMAND} ${PROJECT_BINARY_DIR})
# clang-format is a test package (scripts/install-deps.sh --tests); run alone with ctest -L format.
add_test(NAME check_format COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/format.sh --check)
# The format and header self-test entries run long and are declared last: a cost starts them first in a fresh build
# folder (tavorin_test's COST).
set_tests_properties(check_format PROPERTIES LABELS "format" COST 15 ENVIRONMENT "${TAVORIN_TEST_ENVIRONMENT}")

# Every header of src/ compiles on its own, checked by the build; the self-test proves that the check fails on a
# header that is not self-contained, names it, and checks again only the header that changed.
include(cmake/TavorinHeaderCheck.cmake)
tavorin_collect_targets(${PROJECT_SOURCE_DIR}/src src_targets)
foreach(target IN LISTS src_targets)
  tavorin_check_headers(${target})
endforeach()
add_test(NAME check_headers_selftest
         COMMAND Python3::Interpreter -m unittest -q test_header_check
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/scripts)
set_tests_properties(check_layering check_layering_selftest check_dispatch check_dispatch_selftest check_headers_selftest
                     check_docs_index check_docs_index_selftest check_test_fonts
                     PROPERTIES LABELS "checks" ENVIRONMENT "${TAVORIN_TEST_ENVIRONMENT};PYTHONDONTWRITEBYTECODE=1")
set_tests_properties(check_headers_selftest PROPERTIES COST 15 ENVIRONMENT
                     "${TAVORIN_TEST_ENVIRONMENT};PYTHONDONTWRITEBYTECODE=1;CMAKE_COMMAND=${CMAKE_COMMAND};CMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}")
