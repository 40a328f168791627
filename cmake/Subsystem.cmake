# tv_add_subsystem(<target> [DEPENDS <targets>...] [PRIVATE_DEPENDS <targets>...])
#
# One library target per subsystem folder. Its sources are every .cpp below the folder except the tests
# (*_test.cpp), fuzz entry points (*_fuzz.cpp) and a program's entry point (main.cpp); headers are included
# as "<folder-relative path>" from src/.
# The folder's tests (*_test.cpp) build into one GoogleTest program, <target>_tests, registered with CTest as
# one test.
function(tv_add_subsystem target)
    cmake_parse_arguments(ARG "" "" "DEPENDS;PRIVATE_DEPENDS;TEST_DEPENDS" ${ARGN})
    file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    set(lib_sources)
    set(test_sources)
    foreach(src IN LISTS all_sources)
        if(src MATCHES "_test\\.cpp$")
            list(APPEND test_sources "${src}")
        elseif(NOT src MATCHES "_fuzz\\.cpp$" AND NOT src MATCHES "/main\\.cpp$")
            list(APPEND lib_sources "${src}")
        endif()
    endforeach()

    if(lib_sources)
        add_library(${target} STATIC ${lib_sources})
        target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} Threads::Threads PRIVATE ${ARG_PRIVATE_DEPENDS})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${target} INTERFACE ${ARG_DEPENDS} Threads::Threads)
    endif()

    if(TV_BUILD_TESTS AND test_sources)
        add_executable(${target}_tests ${test_sources})
        target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_TEST_DEPENDS} GTest::gtest GTest::gtest_main
                              GTest::gmock)
        # One CTest entry per test program: a process per test case costs more in sanitizer start-up than the
        # tests themselves. The program prints only the failures (--gtest_brief).
        add_test(NAME ${target}_tests COMMAND ${target}_tests --gtest_brief=1
                 WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    endif()
endfunction()
