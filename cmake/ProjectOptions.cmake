# Warnings and sanitizers, linked PRIVATE into our own targets only.
add_library(monster_warnings INTERFACE)
target_compile_options(monster_warnings INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers)

add_library(monster_sanitizers INTERFACE)
set(MONSTER_SANITIZE "" CACHE STRING "Sanitizers to enable (e.g. address,undefined)")
if(MONSTER_SANITIZE)
  target_compile_options(monster_sanitizers INTERFACE -fsanitize=${MONSTER_SANITIZE} -fno-omit-frame-pointer)
  target_link_options(monster_sanitizers INTERFACE -fsanitize=${MONSTER_SANITIZE})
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

# monster_test(<name> SOURCES ... LIBS ...): one GoogleTest executable, discovered by ctest.
function(monster_test name)
  cmake_parse_arguments(MT "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${MT_SOURCES})
  target_link_libraries(${name} PRIVATE ${MT_LIBS} monster_test_common GTest::gmock GTest::gtest_main monster_warnings monster_sanitizers)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# monster_bench(<name> SOURCES ... LIBS ...)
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
  if(TARGET benchmark::benchmark)
    add_executable(${name} ${MB_SOURCES})
    target_link_libraries(${name} PRIVATE ${MB_LIBS} benchmark::benchmark monster_warnings)
  endif()
endfunction()
