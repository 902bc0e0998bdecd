# Shared target settings: warnings, test executables.

function(vostra_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wdouble-promotion)
endfunction()

# vostra_add_test(NAME SOURCES file... LIBS lib...)
# One GoogleTest program; each TEST becomes its own CTest entry.
function(vostra_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    vostra_warnings(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    # NO_PRETTY_VALUES: a parameter without a printer would put its bytes (pointers too) in the name.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${ARG_PROPERTIES})
endfunction()

# vostra_add_app_bench(NAME SOURCES file...)
# One Google Benchmark program that starts the application off-screen (tests/assets/started_app).
function(vostra_add_app_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/assets/started_app.cpp)
    target_link_libraries(${name} PRIVATE vostra_system vostra_resources benchmark::benchmark)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    vostra_warnings(${name})
endfunction()
