# tv_add_subsystem(<target> [DEPENDS <targets>...] [PRIVATE_DEPENDS <targets>...] [TEST_SHARDS <n>])
#
# One library target per subsystem folder. Its sources are every .cpp below the folder except the tests
# (*_test.cpp), fuzz entry points (*_fuzz.cpp), tests that need a widget application (*_qtest.cpp: the
# subsystem builds its own program for them when it has one) and a program's entry point (main.cpp); headers
# are included as "<folder-relative path>" from src/.
# The folder's tests (*_test.cpp) build into one GoogleTest program, <target>_tests, registered with CTest as
# one test; with TEST_SHARDS n, as n tests <target>_tests_1 ... <target>_tests_n, each running every n-th test
# case of the program (GoogleTest's sharding), so that CTest runs them side by side and a long program stays far
# from its time limit with a single link.
#
# Libraries and test programs are compiled in batches (a unity build, TV_UNITY_TESTS): the units of one
# folder, in name order, TV_UNITY_BATCH at a time (the library's units and the test files apart). A batch
# parses the shared headers (and the test framework) once and emits the templates they instantiate once,
# which makes the sanitizer build two to three times cheaper. Names at file scope in a unit, anonymous
# namespaces included, must therefore differ from those of the other units of its folder (give a helper the
# unit's topic in its name), and a unit must not rely on a using-directive of another. A unit that cannot
# comply is listed in TV_UNITY_SEPARES (the top-level CMakeLists.txt) and compiled on its own.
function(tv_add_subsystem target)
    cmake_parse_arguments(ARG "" "TEST_SHARDS" "DEPENDS;PRIVATE_DEPENDS;TEST_DEPENDS" ${ARGN})
    file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    set(lib_sources)
    set(test_sources)
    foreach(src IN LISTS all_sources)
        if(src MATCHES "_qtest\\.cpp$")
            # A widget test: neither in the library nor in the test program without a widget application.
        elseif(src MATCHES "_test\\.cpp$")
            list(APPEND test_sources "${src}")
        elseif(NOT src MATCHES "_fuzz\\.cpp$" AND NOT src MATCHES "/main\\.cpp$")
            list(APPEND lib_sources "${src}")
        endif()
    endforeach()

    if(lib_sources)
        add_library(${target} STATIC ${lib_sources})
        target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} Threads::Threads PRIVATE ${ARG_PRIVATE_DEPENDS})
        tv_pch(${target})
        tv_unity(${target})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${target} INTERFACE ${ARG_DEPENDS} Threads::Threads)
    endif()

    if(TV_BUILD_TESTS AND test_sources)
        tv_garder_reglages_ici()
        add_executable(${target}_tests ${test_sources})
        tv_unity(${target}_tests)
        tv_pch(${target}_tests TESTS)
        target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_TEST_DEPENDS} GTest::gtest GTest::gtest_main
                              GTest::gmock)
        # One CTest entry per test program: a process per test case costs more in sanitizer start-up than the
        # tests themselves. The program prints only the failures (--gtest_brief).
        if(ARG_TEST_SHARDS AND ARG_TEST_SHARDS GREATER 1)
            foreach(i RANGE 1 ${ARG_TEST_SHARDS})
                math(EXPR index "${i} - 1")
                add_test(NAME ${target}_tests_${i} COMMAND ${target}_tests --gtest_brief=1
                         WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
                set_tests_properties(${target}_tests_${i} PROPERTIES ENVIRONMENT
                                     "GTEST_TOTAL_SHARDS=${ARG_TEST_SHARDS};GTEST_SHARD_INDEX=${index}")
            endforeach()
        else()
            add_test(NAME ${target}_tests COMMAND ${target}_tests --gtest_brief=1
                     WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
        endif()
    endif()
endfunction()

# Batches the sources of library or test program <target> (see tv_add_subsystem) when TV_UNITY_TESTS is on:
# one group per folder and TV_UNITY_BATCH units, so that a unit added to a folder changes only that folder's
# batches.
function(tv_unity target)
    if(NOT TV_UNITY_TESTS)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # A batch includes its test files, so a fixture in an anonymous namespace looks to the compiler like a
    # header's type used by the test classes derived from it: the warning says nothing about a batch.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    get_target_property(sources ${target} SOURCES)
    set(chemins)
    foreach(src IN LISTS sources)
        get_filename_component(chemin "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        file(RELATIVE_PATH relatif "${PROJECT_SOURCE_DIR}" "${chemin}")
        if(NOT relatif IN_LIST TV_UNITY_SEPARES)
            list(APPEND chemins "${relatif}")
        endif()
    endforeach()
    list(SORT chemins)
    set(dossier_courant "")
    foreach(relatif IN LISTS chemins)
        get_filename_component(dossier "${relatif}" DIRECTORY)
        if(NOT dossier STREQUAL dossier_courant)
            set(dossier_courant "${dossier}")
            set(rang 0)
        endif()
        math(EXPR lot "${rang} / ${TV_UNITY_BATCH}")
        math(EXPR rang "${rang} + 1")
        string(MAKE_C_IDENTIFIER "${dossier}_${lot}" groupe)
        set_source_files_properties("${PROJECT_SOURCE_DIR}/${relatif}" TARGET_DIRECTORY ${target}
                                    PROPERTIES UNITY_GROUP "${groupe}")
    endforeach()
endfunction()

# Precompiles, when TV_PCH is on, the standard headers that most units of the project include (and the test
# framework for the test programs): a unit's compile time is mostly the parsing of those headers. Each
# target gets its own precompiled header, built with its own flags. Off by default: a compiler cache does
# not reuse units compiled against a precompiled header, and the headers a unit really needs are checked
# only without it. scripts/test.sh turns it on for its clang builds, whose precompiled headers are cheap to
# build and to load.
set(TV_PCH_EN_TETES "<algorithm>" "<array>" "<cstdint>" "<cstring>" "<functional>" "<limits>" "<map>"
    "<memory>" "<optional>" "<stdexcept>" "<string>" "<string_view>" "<utility>" "<vector>")
function(tv_pch target)
    cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
    if(NOT TV_PCH)
        return()
    endif()
    if(ARG_TESTS)
        target_precompile_headers(${target} PRIVATE ${TV_PCH_EN_TETES} "<gtest/gtest.h>")
    else()
        target_precompile_headers(${target} PRIVATE ${TV_PCH_EN_TETES})
    endif()
endfunction()

# Adds headers to the precompiled header of <target> when TV_PCH is on: the widget library's headers for
# the targets whose units nearly all include them (their parsing is most of such a unit's compile time):
# TV_PCH_QT_CORE for the test programs that turn the event loop, TV_PCH_QT_WIDGETS for the window toolkit,
# the application and their tests.
set(TV_PCH_QT_CORE "<QCoreApplication>" "<QEventLoop>" "<QObject>" "<QString>" "<QTimer>")
set(TV_PCH_QT_WIDGETS ${TV_PCH_QT_CORE} "<QApplication>" "<QEvent>" "<QImage>" "<QKeyEvent>" "<QLabel>"
    "<QMouseEvent>" "<QPainter>" "<QPointer>" "<QRect>" "<QWidget>")
function(tv_pch_ajouter target)
    if(TV_PCH)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()
