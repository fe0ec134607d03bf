# Debug information is written compressed, in the objects and in what is linked from them: a
# build with it is a third of the size on disk, which decides whether a build fits on a small
# build machine at all (every test and benchmark executable carries the game library).
if(CMAKE_BUILD_TYPE MATCHES "^(Debug|RelWithDebInfo)$")
  add_compile_options(-gz)
  add_link_options(-gz)
endif()

# Warnings and sanitizers, linked PRIVATE into our own targets only.
add_library(monster_warnings INTERFACE)
target_compile_options(monster_warnings INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers)
# GCC 12 at -O3 reports a false -Wrestrict inside std::string's own copy when a literal is added
# to a temporary string (GCC bug 105651, fixed in GCC 13). It stays a warning there, so a real
# one is still seen, but no longer stops the release build.
set(MONSTER_GCC12_RELEASE
  "$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_GREATER_EQUAL:$<CXX_COMPILER_VERSION>,12>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>,$<CONFIG:Release>>")
target_compile_options(monster_warnings INTERFACE "$<${MONSTER_GCC12_RELEASE}:-Wno-error=restrict>")

# Batched ("unity") builds: each target's sources are compiled eight to a file, so that the
# game's heavy headers (the JSON records, the match controller) are parsed and their templates
# instantiated once per batch instead of once per source: a full build needs about a third of
# the compiler's time; an edit recompiles its whole batch, so day-to-day builds leave it off. CI
# turns it on. A source in a batch shares its anonymous namespace and its using-declarations
# with its neighbours: helpers with one name and two bodies collide there.
option(MONSTER_UNITY_BUILD "Compile each target's sources in batches of eight" OFF)
if(MONSTER_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
  # A coroutine frame in a batched source holds that source's anonymous-namespace types; GCC
  # reports it only because the source is no longer the main file.
  target_compile_options(monster_warnings INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endif()

add_library(monster_sanitizers INTERFACE)
set(MONSTER_SANITIZE "" CACHE STRING "Sanitizers to enable (e.g. address,undefined or thread)")
if(MONSTER_SANITIZE)
  target_compile_options(monster_sanitizers INTERFACE -fsanitize=${MONSTER_SANITIZE} -fno-omit-frame-pointer)
  target_link_options(monster_sanitizers INTERFACE -fsanitize=${MONSTER_SANITIZE})
endif()

# Where the installed executables find their data: <prefix>/share/monster-arena, given to the
# code relative to the executable's folder so that the prefix can move.
set(MONSTER_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/monster-arena)
file(RELATIVE_PATH MONSTER_DATA_FROM_BIN
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${MONSTER_INSTALL_DATA_DIR})

# monster_link_data(): the folder of the targets being defined gets "assets" and "content"
# links to the source tree, so an executable run from the build tree finds its data beside
# itself exactly as an installed one finds it under the prefix.
function(monster_link_data)
  foreach(dir assets content)
    if(NOT EXISTS ${CMAKE_CURRENT_BINARY_DIR}/${dir})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${CMAKE_CURRENT_BINARY_DIR}/${dir} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# Fuzz builds (clang): our code carries the fuzzer's coverage, and any sanitizer finding stops
# the run instead of printing and going on.
option(MONSTER_BUILD_FUZZ "Build the fuzz targets under fuzz/ (clang's libFuzzer)" OFF)
if(MONSTER_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MONSTER_BUILD_FUZZ needs clang (use the preset \"fuzz\")")
  endif()
  # clang 14 cannot emit the function-type check of coroutines in covered code ("cannot
  # represent a difference across sections"), so that one check is left out.
  target_compile_options(monster_sanitizers INTERFACE -fsanitize=fuzzer-no-link
                         -fno-sanitize-recover=all -fno-sanitize=function)
  # Keeping the code free of warnings is the gcc builds' job; clang's own do not stop this one.
  target_compile_options(monster_warnings INTERFACE -Wno-error)
endif()

# monster_library(<name> <alias> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per folder; the include root is the repository root so that
# code includes "engine/core/object.h" style paths.
function(monster_library name alias)
  cmake_parse_arguments(ML "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ML_SOURCES})
  add_library(${alias} ALIAS ${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_link_libraries(${name} PUBLIC ${ML_PUBLIC_LIBS} PRIVATE ${ML_PRIVATE_LIBS} monster_warnings monster_sanitizers)
endfunction()

# monster_test(<name> SOURCES ... LIBS ... [PROCESS_SUITES ...] [DATABASE_SUITES ...])
# One GoogleTest executable, discovered by ctest. Every test carries one label:
#   unit      in-process and fast (ctest -L unit runs these alone)
#   process   starts a server process (backendd, relayd) and talks to it
#   database  needs a database server installed on the machine
# The suites named under PROCESS_SUITES and DATABASE_SUITES get those labels; the rest are unit.
# The tests find the built-in assets through MONSTER_ASSETS_DIR.
function(monster_test name)
  cmake_parse_arguments(MT "" "" "SOURCES;LIBS;PROCESS_SUITES;DATABASE_SUITES" ${ARGN})
  add_executable(${name} ${MT_SOURCES})
  target_link_libraries(${name} PRIVATE ${MT_LIBS} monster_test_common GTest::gmock GTest::gtest_main monster_warnings monster_sanitizers)
  set(environment "MONSTER_ASSETS_DIR=${PROJECT_SOURCE_DIR}/assets")
  set(labelled)
  foreach(label process database)
    string(TOUPPER ${label} upper)
    if(MT_${upper}_SUITES)
      list(TRANSFORM MT_${upper}_SUITES APPEND ".*" OUTPUT_VARIABLE patterns)
      list(JOIN patterns ":" filter)
      list(APPEND labelled ${patterns})
      gtest_discover_tests(${name} TEST_FILTER "${filter}" DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300 LABELS ${label} ENVIRONMENT "${environment}")
    endif()
  endforeach()
  set(unit_filter)
  if(labelled)
    list(JOIN labelled ":" unit_filter)
    set(unit_filter TEST_FILTER "-${unit_filter}")
  endif()
  gtest_discover_tests(${name} ${unit_filter} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 LABELS unit ENVIRONMENT "${environment}")
endfunction()

# monster_bench(<name> SOURCES ... LIBS ...): one benchmark executable, part of the
# `benchmarks` target and of no other: a benchmark's figures only mean something from the
# release preset (`cmake --build --preset release-bench`), and each one links the whole game, so
# building them in every developer build would cost minutes of linking and gigabytes of disk.
# One is built on its own with `cmake --build build/dev --target NAME`.
function(monster_bench name)
  cmake_parse_arguments(MB "" "" "SOURCES;LIBS" ${ARGN})
  # A partial developer build (MONSTER_ONLY) leaves out benchmarks of folders it skips.
  if(MONSTER_ONLY)
    foreach(lib IN LISTS MB_LIBS)
      if(NOT TARGET ${lib})
        return()
      endif()
    endforeach()
  endif()
  add_executable(${name} EXCLUDE_FROM_ALL ${MB_SOURCES})
  # Benchmarks count allocations by replacing the global operator new/delete in one of their
  # sources; batched with the others, GCC pairs that replacement's free() with their new and
  # refuses it. They are a few sources each, so they are never batched.
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(${name} PRIVATE ${MB_LIBS} benchmark::benchmark monster_warnings)
  add_dependencies(benchmarks ${name})
  monster_link_data()
endfunction()
