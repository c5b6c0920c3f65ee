# Every header of a library compiles on its own: a build step per header compiles a file that includes only that
# header (syntax only), with its library's include folders, definitions and options. Ninja runs these steps in
# parallel with the rest of the build and again only for a header that changed, or one it includes.
#
# Clang checks the headers when it is installed (a test package): with the most used Qt and standard headers
# precompiled, which clang loads lazily, a check costs a fraction of a compile. GCC's precompiled headers cost
# more to load than they spare, so without clang the build's own compiler checks, slowly and without them.
# TAVORIN_STRICT_HEADER_CHECK leaves the precompiled headers out, so that a missing Qt or standard include fails
# too.

option(TAVORIN_STRICT_HEADER_CHECK "Check headers without precompiled Qt and standard headers" OFF)
find_program(TAVORIN_HEADER_CHECKER NAMES clang++ DOC "The compiler that checks that headers compile on their own")
if(NOT TAVORIN_HEADER_CHECKER)
  set(TAVORIN_HEADER_CHECKER ${CMAKE_CXX_COMPILER})
endif()
get_filename_component(checker_name ${TAVORIN_HEADER_CHECKER} NAME)
string(REGEX MATCH "clang" TAVORIN_HEADER_CHECKER_IS_CLANG "${checker_name}")
set(TAVORIN_HEADER_CHECK_DIR ${PROJECT_BINARY_DIR}/headers)

# What is precompiled: Qt's and the standard library's headers only, so that a missing include of ours still
# fails. Libraries with windows get QWidget too.
set(TAVORIN_PRECOMPILED_CORE QList QObject QString QStringList QVariant functional memory vector)
set(TAVORIN_PRECOMPILED_WIDGETS ${TAVORIN_PRECOMPILED_CORE} QWidget)

# Sets <out> to the targets that <target> links, directly or through others.
function(tavorin_link_closure target out)
  set(seen ${${out}})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(deps ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(deps ${target} LINK_LIBRARIES)
  endif()
  foreach(dep IN LISTS deps)
    if(TARGET ${dep} AND NOT dep IN_LIST seen)
      list(APPEND seen ${dep})
      get_target_property(imported ${dep} IMPORTED)
      if(NOT imported)
        tavorin_link_closure(${dep} seen)
      endif()
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Sets <out> to <text> with the characters that regular expressions give a meaning escaped.
function(tavorin_regex_escape out text)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" escaped "${text}")
  set(${out} "${escaped}" PARENT_SCOPE)
endfunction()

# The options that compile <target>'s sources, as a response file: <out> names it. Include folders of the project
# are searched as our own, the others as the system's (so that Qt's headers do not warn).
function(tavorin_header_flags target out)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  list(FILTER flags EXCLUDE REGEX "^-g")
  list(APPEND flags -std=c++${CMAKE_CXX_STANDARD})
  # An option of GCC's that clang does not know.
  set(options "$<FILTER:$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${target},COMPILE_OPTIONS>>,EXCLUDE,^-Wno-subobject-linkage$>")
  set(dirs "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>>")
  tavorin_regex_escape(source_re "${PROJECT_SOURCE_DIR}")
  tavorin_regex_escape(binary_re "${PROJECT_BINARY_DIR}")
  set(ours "$<FILTER:${dirs},INCLUDE,^(${source_re}|${binary_re})/>")
  set(system "$<FILTER:${dirs},EXCLUDE,^(${source_re}|${binary_re})/>")
  # The compiler's own folders stay out, as in the build: searched early, they hide the standard library's.
  if(CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    tavorin_regex_escape(implicit_re "${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES}")
    string(REPLACE ";" "|" implicit_re "${implicit_re}")
    set(system "$<FILTER:${system},EXCLUDE,^(${implicit_re})/?$>")
  endif()
  set(defines "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>>")
  set(nl "\n")
  string(JOIN "\n" content ${flags}
         "$<$<BOOL:${options}>:$<JOIN:${options},${nl}>>"
         "$<$<BOOL:${defines}>:-D$<JOIN:${defines},${nl}-D>>"
         "$<$<BOOL:${ours}>:\"-I$<JOIN:${ours},\"${nl}\"-I>\">"
         "$<$<BOOL:${system}>:-isystem${nl}\"$<JOIN:${system},\"${nl}-isystem${nl}\">\">")
  set(file ${TAVORIN_HEADER_CHECK_DIR}/${target}.flags)
  file(GENERATE OUTPUT ${file} CONTENT "${content}\n")
  set(${out} ${file} PARENT_SCOPE)
endfunction()

# Sets <out> to the precompiled header (made once, with <flags>) that <target> gets: none without clang, in a
# strict check or for a library without Qt.
function(tavorin_header_pch target flags out)
  set(${out} "" PARENT_SCOPE)
  if(TAVORIN_STRICT_HEADER_CHECK OR NOT TAVORIN_HEADER_CHECKER_IS_CLANG)
    return()
  endif()
  set(closure "")
  tavorin_link_closure(${target} closure)
  if("Qt6::Widgets" IN_LIST closure)
    set(kind widgets)
  elseif("Qt6::Core" IN_LIST closure)
    set(kind core)
  else()
    return()
  endif()
  set(header ${TAVORIN_HEADER_CHECK_DIR}/precompiled-${kind}.h)
  set(${out} ${header}.pch PARENT_SCOPE)
  get_property(made GLOBAL PROPERTY TAVORIN_HEADER_PCH_${kind})
  if(made)
    return()
  endif()
  set_property(GLOBAL PROPERTY TAVORIN_HEADER_PCH_${kind} ON)
  string(TOUPPER ${kind} upper)
  list(TRANSFORM TAVORIN_PRECOMPILED_${upper} REPLACE "(.+)" "#include <\\1>\n" OUTPUT_VARIABLE lines)
  string(JOIN "" lines ${lines})
  file(CONFIGURE OUTPUT ${header} CONTENT "${lines}")
  add_custom_command(OUTPUT ${header}.pch
                     COMMAND ${TAVORIN_HEADER_CHECKER} @${flags} -fpch-instantiate-templates -x c++-header ${header}
                             -o ${header}.pch
                     DEPENDS ${header} ${flags}
                     COMMENT "Precompiling the Qt and standard headers that header checks share (${kind})"
                     VERBATIM)
endfunction()

# tavorin_check_headers(<target>): a build step per header among <target>'s sources, under the target
# <target>_headers in the default build.
function(tavorin_check_headers target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  list(FILTER sources INCLUDE REGEX "\\.(h|hpp)$")
  if(NOT sources)
    return()
  endif()
  tavorin_header_flags(${target} flags)
  tavorin_header_pch(${target} ${flags} pch)
  set(use_pch "")
  if(pch)
    set(use_pch -include-pch ${pch})
  endif()
  set(stamps "")
  foreach(source IN LISTS sources)
    get_filename_component(header ${source} ABSOLUTE BASE_DIR ${dir})
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${header})
    set(unit ${TAVORIN_HEADER_CHECK_DIR}/${name}.cpp)
    set(stamp ${TAVORIN_HEADER_CHECK_DIR}/${name}.ok)
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n")
    # The check's object file, next to empty, marks that the header passed. Warnings are the build's business.
    # The compiler names the mark in its dependency file as ninja does, so that ninja reads the file as it is.
    file(RELATIVE_PATH mark ${CMAKE_BINARY_DIR} ${stamp})
    cmake_policy(PUSH)
    cmake_policy(SET CMP0116 OLD)
    add_custom_command(OUTPUT ${stamp}
                       COMMAND ${TAVORIN_HEADER_CHECKER} @${flags} ${use_pch} -w -c -o ${stamp} -MD -MF ${stamp}.d
                               -MT ${mark} ${unit}
                       DEPENDS ${unit} ${flags} ${pch}
                       DEPFILE ${stamp}.d
                       COMMENT "Checking that ${name} compiles on its own"
                       VERBATIM)
    cmake_policy(POP)
    list(APPEND stamps ${stamp})
  endforeach()
  add_custom_target(${target}_headers ALL DEPENDS ${stamps})
endfunction()
