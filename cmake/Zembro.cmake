# Helpers shared by every folder's CMakeLists.txt.

# The same floating point in every configuration, so a seeded match plays the same in a Debug build with
# the sanitizers and in an optimised one (tests/match/determinism_test.cpp holds it to that): no
# contraction of a multiply and an add into one fused operation (GCC contracts C++ by default wherever the
# target has FMA, and only when optimising), and no fast math.
add_compile_options(-ffp-contract=off -fno-fast-math)

# zembro_module(<name> [DIR <dir>] [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# One static library made of every .cpp under DIR (default: the current folder).
function(zembro_module name)
    cmake_parse_arguments(ARG "" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
    if(NOT ARG_DIR)
        set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
        zembro_warnings(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

function(zembro_warnings target)
    # GCC 12 reports false -Wrestrict/-Wstringop-overflow positives inside libstdc++'s string code at -O2.
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers
        -Wno-restrict -Wno-stringop-overflow)
endfunction()

# zembro_tests(<name> DEPS <targets>... [SOURCES <files>...])
# One GoogleTest executable of every *_test.cpp in the current folder; each test is a ctest entry.
function(zembro_tests name)
    cmake_parse_arguments(ARG "" "" "DEPS;SOURCES;LABELS" ${ARGN})
    zembro_require_targets(${ARG_DEPS})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    list(APPEND sources ${ARG_SOURCES})
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    zembro_warnings(${name})
    # GCC 12 at -O2 reports false maybe-uninitialized positives on static tables of cases whose rows hold
    # strings with default member values; a test table is always fully initialised.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${name} PRIVATE -Wno-maybe-uninitialized)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

# zembro_benchmark(<name> SOURCES <files>... DEPS <targets>...)
function(zembro_benchmark name)
    cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
    zembro_require_targets(${ARG_DEPS})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    zembro_warnings(${name})
    set_property(GLOBAL APPEND PROPERTY ZEMBRO_BENCHMARKS ${name})
endfunction()

# Adds every subfolder of <dir> that has a CMakeLists.txt, looking deeper through folders without one.
function(zembro_add_subfolders dir)
    file(GLOB children LIST_DIRECTORIES true ${dir}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${child})
            if(EXISTS ${child}/CMakeLists.txt)
                add_subdirectory(${child})
            else()
                zembro_add_subfolders(${child})
            endif()
        endif()
    endforeach()
endfunction()

# Skips the calling test or benchmark folder when a folder it needs is not part of this build.
macro(zembro_require_targets)
    foreach(dep ${ARGN})
        if(NOT TARGET ${dep} AND NOT dep MATCHES "::")
            message(STATUS "${CMAKE_CURRENT_SOURCE_DIR}: skipped, ${dep} is not built")
            return()
        endif()
    endforeach()
endmacro()
