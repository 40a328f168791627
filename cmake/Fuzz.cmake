# tv_add_fuzz(<name> SOURCES <sources>... LIBS <targets>...)
#
# One fuzz target, a LLVMFuzzerTestOneInput in <name>'s first source, built with its own driver
# (platform/fuzz_pilote.h, TV_FUZZ_DRIVER):
#   - with the tests: <name>_court, a short fixed-seed run registered with CTest;
#   - with TV_LIBFUZZER (clang; scripts/fuzz.sh): <name>, linked with libFuzzer, and <name>_graines, the
#     driver that writes the seed corpus ("--graines DIR") and replays inputs.
function(tv_add_fuzz nom)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    if(TV_BUILD_TESTS)
        tv_garder_reglages_ici()
        add_executable(${nom}_court ${ARG_SOURCES})
        target_compile_definitions(${nom}_court PRIVATE TV_FUZZ_DRIVER)
        target_link_libraries(${nom}_court PRIVATE ${ARG_LIBS})
        add_test(NAME ${nom}_court COMMAND ${nom}_court)
    endif()
    if(TV_LIBFUZZER)
        add_executable(${nom} ${ARG_SOURCES})
        target_compile_options(${nom} PRIVATE -fsanitize=fuzzer)
        target_link_options(${nom} PRIVATE -fsanitize=fuzzer)
        target_link_libraries(${nom} PRIVATE ${ARG_LIBS})
        add_executable(${nom}_graines ${ARG_SOURCES})
        target_compile_definitions(${nom}_graines PRIVATE TV_FUZZ_DRIVER)
        target_link_libraries(${nom}_graines PRIVATE ${ARG_LIBS})
    endif()
endfunction()
