# Helpers that give every folder the same shape: one static library, one test program.

# Sources are compiled in batches (unity builds): the Qt and standard headers that every file includes are then
# parsed once per batch instead of once per file, which is most of a cold build's time.
set(TAVORIN_UNITY_BATCH_SIZE 16 CACHE STRING "Source files compiled together in one batch (0: one file at a time)")
# Targets compiled one file at a time all the same: the mutation check (scripts/mutate.py) changes one file of them
# per mutant, and recompiling that file alone costs a fifth of recompiling its batch.
set(TAVORIN_UNBATCHED_TARGETS "" CACHE STRING "Targets compiled one file at a time whatever the batch size")
# Targets whose containers check every index, so that a mutant reading past the end of a list stops its tests
# rather than read what lies beyond unseen.
set(TAVORIN_CHECKED_TARGETS "" CACHE STRING "Targets whose Qt and standard containers check their indexes")

function(tavorin_unity_build target)
  if(TAVORIN_UNITY_BATCH_SIZE GREATER 0 AND NOT target IN_LIST TAVORIN_UNBATCHED_TARGETS)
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
  if(name IN_LIST TAVORIN_CHECKED_TARGETS)
    target_compile_definitions(${name} PRIVATE QT_FORCE_ASSERTS _GLIBCXX_ASSERTIONS)
  endif()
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
                             ENVIRONMENT "${TAVORIN_TEST_ENVIRONMENT};QT_QPA_PLATFORM=xcb;QT_SCALE_FACTOR=${scale}")
      endforeach()
      return()
    endif()
  endforeach()
endfunction()

# tavorin_shards_by_time(<out> <file> <n> <alone>): the GoogleTest filters of <n> processes that share the tests
# listed in <file> by their time. Longest first, each goes to the process with the least time so far. Process 0
# runs everything the others do not, so that a test missing from the list (a new one) still runs exactly once;
# the others run what they were given. The tests of <alone> run in none of them.
function(tavorin_shards_by_time out file shards alone)
  file(STRINGS ${file} lines REGEX "^[A-Za-z]")
  set(entries "")
  set(suites "")
  foreach(line ${lines})
    if(NOT line MATCHES "^([A-Za-z0-9_]+)(\\.[A-Za-z0-9_]+)? ([0-9]+)$")
      message(FATAL_ERROR "${file}: \"${line}\" is not \"Suite[.Name] milliseconds\"")
    endif()
    # Zero-padded, so that sorting the text sorts the times.
    string(LENGTH "${CMAKE_MATCH_3}" digits)
    math(EXPR pad "10 - ${digits}")
    string(REPEAT "0" ${pad} zeros)
    list(APPEND entries "${zeros}${CMAKE_MATCH_3} ${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
    if(CMAKE_MATCH_2)
      list(APPEND split "${CMAKE_MATCH_1}")
    else()
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  foreach(suite ${split})
    if(suite IN_LIST suites)
      message(FATAL_ERROR "${file}: ${suite} is listed both whole and by its tests")
    endif()
  endforeach()
  list(SORT entries ORDER DESCENDING)
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    set(load_${shard} 0)
    set(tests_${shard} "")
  endforeach()
  foreach(entry ${entries})
    string(REGEX MATCH "^0*([0-9]+) (.*)$" _ "${entry}")
    set(ms ${CMAKE_MATCH_1})
    set(test ${CMAKE_MATCH_2})
    if(NOT test MATCHES "\\.")
      set(test "${test}.*")
    endif()
    set(lightest 0)
    foreach(shard RANGE ${last})
      if(load_${shard} LESS load_${lightest})
        set(lightest ${shard})
      endif()
    endforeach()
    math(EXPR load_${lightest} "${load_${lightest}} + ${ms}")
    list(APPEND tests_${lightest} "${test}")
  endforeach()
  set(others "")
  set(filters "")
  foreach(shard RANGE 1 ${last})
    list(APPEND others ${tests_${shard}})
    list(JOIN tests_${shard} ":" positive)
    set(negative "")
    if(alone)
      list(JOIN alone ":" negative)
      set(negative "-${negative}")
    endif()
    # An empty share would run every test: it runs none instead.
    if(positive STREQUAL "")
      set(positive "-*")
      set(negative "")
    endif()
    list(APPEND filters "${positive}${negative}")
  endforeach()
  list(APPEND others ${alone})
  list(JOIN others ":" rest)
  list(PREPEND filters "-${rest}")
  set(${out} "${filters}" PARENT_SCOPE)
endfunction()

# tavorin_test(<name> [CORE] [SHARDS <n>] [TIMES <file>] [ALONE <tests...>] [COST <seconds>] DEPS <targets...>): the
# test sources of the current folder as one GoogleTest program. CORE programs run without windows and must not link Qt Widgets. Its
# tests run in <n> processes (4 by default), each taking every n-th test: a process started for each test cost more
# than most tests. A program whose tests differ much in length names under TIMES a file of the milliseconds its
# suites took ("Suite 1234" a line; a suite longer than a share is listed by its tests, "Suite.Name 1234", and then
# never as a whole), and the processes share them by time instead (tavorin_shards_by_time). A test named under ALONE
# ("Suite.Name", one that takes as long as a share of the others, such as a crash test running many child
# processes) runs in a process of its own, so that no share holds two of them. Run one test with the program's own
# --gtest_filter. Every process takes seconds, also on a busy machine: one that runs past the time limit has hung.
# A program whose processes run long gives under COST about how many seconds its longest takes: a fresh build folder
# keeps no record of past runs, and ctest then starts its entries in the order they are declared, so that long ones
# declared late would still run on one core after the others ended; a cost starts them first.
function(tavorin_test name)
  cmake_parse_arguments(ARG "CORE" "SHARDS;TIMES;COST" "DEPS;ALONE" ${ARGN})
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
  if(ARG_TIMES)
    tavorin_shards_by_time(filters ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_TIMES} ${ARG_SHARDS} "${ARG_ALONE}")
    foreach(shard RANGE ${last})
      list(GET filters ${shard} filter)
      add_test(NAME ${name}/${shard} COMMAND ${name} --gtest_brief=1 --gtest_filter=${filter})
      set_tests_properties(${name}/${shard} PROPERTIES TIMEOUT 300
                           ENVIRONMENT "${TAVORIN_TEST_ENVIRONMENT};QT_QPA_PLATFORM=offscreen")
    endforeach()
  else()
    foreach(shard RANGE ${last})
      add_test(NAME ${name}/${shard} COMMAND ${name} --gtest_brief=1 ${shared_filter})
      set_tests_properties(${name}/${shard} PROPERTIES TIMEOUT 300 ENVIRONMENT
                           "${TAVORIN_TEST_ENVIRONMENT};QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
  endif()
  foreach(test ${ARG_ALONE})
    add_test(NAME ${name}/${test} COMMAND ${name} --gtest_brief=1 --gtest_filter=${test})
    set_tests_properties(${name}/${test} PROPERTIES TIMEOUT 300
                         ENVIRONMENT "${TAVORIN_TEST_ENVIRONMENT};QT_QPA_PLATFORM=offscreen")
  endforeach()
  if(ARG_COST)
    foreach(shard RANGE ${last})
      set_tests_properties(${name}/${shard} PROPERTIES COST ${ARG_COST})
    endforeach()
  endif()
  tavorin_text_fit_on_x(${name} "${sources}")
endfunction()
