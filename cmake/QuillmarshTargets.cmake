# Helpers shared by every target of the project's own code.

# Warnings are errors on our code only; third-party headers come in as SYSTEM.
# Left out on purpose: -Wnull-dereference, whose findings depend on the
# optimiser's inlining and so differ between the debug and release builds;
# and g++ 12's -Wrestrict, which misfires inside std::string at -O3 (GCC bug 105329).
function(qm_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Werror
    -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# qm_module(NAME SOURCES ... DEPS ...) declares the static library qm_NAME
# with src/ as its include root, so headers are included as "platform/core/X.h".
function(qm_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SYSTEM_DEPS" ${ARGN})
  add_library(qm_${name} STATIC ${ARG_SOURCES})
  target_include_directories(qm_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(qm_${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
  qm_warnings(qm_${name})
endfunction()

# Copies content/ next to a target's executable, so the program and the
# tests read the same tree the player gets. The copy follows the files
# themselves: an edited document is copied on the next build even when no
# code changed (a copy made only when the target links would leave tests
# reading the old text).
function(qm_content target)
  # One copy per folder: executables that share a folder share its content/.
  get_directory_property(copy QM_CONTENT_COPY)
  if(NOT copy)
    file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${QM_CONTENT_SOURCE_DIR}/*)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/content.stamp)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${QM_CONTENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/content
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${content_files}
      COMMENT "Copying content/ beside ${target}"
      VERBATIM)
    set(copy ${target}_content)
    add_custom_target(${copy} ALL DEPENDS ${stamp})
    set_directory_properties(PROPERTIES QM_CONTENT_COPY ${copy})
  endif()
  add_dependencies(${target} ${copy})
endfunction()

# qm_test(NAME SOURCES ... DEPS ...) builds one GoogleTest executable and
# registers each of its tests with CTest.
function(qm_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  qm_warnings(${name})
  qm_content(${name})
  gtest_discover_tests(${name} WORKING_DIRECTORY $<TARGET_FILE_DIR:${name}> DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QM_TEST=1")
endfunction()

# qm_bench(NAME SOURCES ... DEPS ...) builds one Google Benchmark executable
# (bench/ is not part of ctest: benchmarks are run by hand, see README).
function(qm_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  qm_warnings(${name})
  qm_content(${name})
endfunction()
