# Helpers that give every folder the same shape: one static library, one test program.

# Sources are compiled in batches (unity builds): the Qt and standard headers that every file includes are then
# parsed once per batch instead of once per file, which is most of a cold build's time.
set(TAVORIN_UNITY_BATCH_SIZE 16 CACHE STRING "Source files compiled together in one batch (0: one file at a time)")

function(tavorin_unity_build target)
  if(TAVORIN_UNITY_BATCH_SIZE GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TAVORIN_UNITY_BATCH_SIZE})
    # GCC takes the batched sources for headers and warns about every test fixture in an anonymous namespace.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# Runs moc on the target's sources only when one of them declares Qt meta-objects: moc's step before every
# target costs time and holds back the target's compiles until all it links is built.
function(tavorin_moc_when_needed target)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} declared REGEX "^[ \t]*(Q_OBJECT|Q_GADGET|Q_NAMESPACE)" LIMIT_COUNT 1)
    if(declared)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
      return()
    endif()
  endforeach()
endfunction()

# tavorin_library(<name> DEPS <targets...>): the sources of the current folder as one static library.
function(tavorin_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tavorin_unity_build(${name})
  tavorin_moc_when_needed(${name})
endfunction()

# The tests of a program that check its windows' texts at each font (AtEachTestFont, in tests named *AtEachFont*)
# run once more on a real X server (the xvfb fixture of tests/CMakeLists.txt), whose fonts draw as a desktop's,
# and once more there on a screen of twice the pixels per point.
function(tavorin_text_fit_on_x name sources)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} found REGEX "AtEachTestFont\\(" LIMIT_COUNT 1)
    if(found)
      foreach(scale 1 2)
        add_test(NAME ${name}/x${scale} COMMAND bash ${TAVORIN_XVFB_SCRIPT} run ${TAVORIN_XVFB_FOLDER}
                 $<TARGET_FILE:${name}> --gtest_brief=1 --gtest_filter=*AtEachFont*)
        set_tests_properties(${name}/x${scale} PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED xvfb LABELS xvfb
                             ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_SCALE_FACTOR=${scale}")
      endforeach()
      return()
    endif()
  endforeach()
endfunction()

# tavorin_test(<name> [CORE] [SHARDS <n>] [ALONE <tests...>] DEPS <targets...>): the test sources of the current
# folder as one GoogleTest program. CORE programs run without windows and must not link Qt Widgets. Its tests run in
# <n> processes (4 by default), each taking every n-th test: a process started for each test cost more than most
# tests. A test named under ALONE ("Suite.Name", one that takes as long as a share of the others, such as a crash
# test running many child processes) runs in a process of its own, so that no share holds two of them. Run one test
# with the program's own --gtest_filter. Every process takes seconds, also on a busy machine: one that runs past
# the time limit has hung.
function(tavorin_test name)
  cmake_parse_arguments(ARG "CORE" "SHARDS" "DEPS;ALONE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources})
  if(ARG_CORE)
    target_link_libraries(${name} PRIVATE test_support_core ${ARG_DEPS})
  else()
    target_link_libraries(${name} PRIVATE test_support ${ARG_DEPS})
  endif()
  tavorin_unity_build(${name})
  tavorin_moc_when_needed(${name})
  # Test code is compiled with few optimisations: it runs briefly, and inlining the assertion templates of every
  # test costs a third of the test programs' compile time. The code under test keeps the build's optimisations.
  target_compile_options(${name} PRIVATE -Og)
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 4)
  endif()
  set(shared_filter "")
  if(ARG_ALONE)
    list(JOIN ARG_ALONE ":" alone)
    set(shared_filter "--gtest_filter=-${alone}")
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}/${shard} COMMAND ${name} --gtest_brief=1 ${shared_filter})
    set_tests_properties(${name}/${shard} PROPERTIES TIMEOUT 300 ENVIRONMENT
                         "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
  foreach(test ${ARG_ALONE})
    add_test(NAME ${name}/${test} COMMAND ${name} --gtest_brief=1 --gtest_filter=${test})
    set_tests_properties(${name}/${test} PROPERTIES TIMEOUT 300 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
  tavorin_text_fit_on_x(${name} "${sources}")
endfunction()
