# The machine's and the user's own settings stay as the tests found them.
#
# The program reads and writes its settings under /etc/Torvendalique and ~/.config/Torvendalique (the user's
# XDG_CONFIG_HOME), its service units under /etc/systemd/system and the services' credentials under
# /etc/ombrelys; a test must use folders of its own instead (TV_REGLAGES_MACHINE, TV_REGLAGES_UTILISATEUR,
# TV_DOSSIER_UNITES_SYSTEMD, TV_DOSSIER_IDENTIFIANTS_SERVICES), whoever runs it: the suite run on a server
# would otherwise point its real service at a test's port. The CTest fixture "reglages_machine" takes a
# picture of those places before the first test (reglages_machine_avant) and compares it after the last
# (reglages_machine_apres, which fails naming what changed): every entry's content, link target, mode and
# owner, as far as the running account could have changed it (scripts/garde_reglages.py); every test of the
# project requires it, so that a run of any subset (ctest -R) is checked too. reglages_machine_garde tests
# the picture itself (scripts/garde_reglages_test.py).
#
# tv_garder_reglages_ici(): every test of the current folder requires the fixture; the folder's tests are
# collected at the end of the folder (a deferred call), so the call may come before or after its add_test.
function(tv_garder_reglages_ici)
    if(NOT TV_BUILD_TESTS)
        return()
    endif()
    get_property(prevue DIRECTORY PROPERTY TV_GARDE_REGLAGES_PREVUE)
    if(NOT prevue)
        set_property(DIRECTORY PROPERTY TV_GARDE_REGLAGES_PREVUE ON)
        cmake_language(DEFER CALL tv_garder_reglages_fin_dossier)
    endif()
endfunction()

function(tv_garder_reglages_fin_dossier)
    get_property(essais DIRECTORY PROPERTY TESTS)
    list(REMOVE_ITEM essais reglages_machine_avant reglages_machine_apres)
    if(essais)
        set_property(TEST ${essais} APPEND PROPERTY FIXTURES_REQUIRED reglages_machine)
    endif()
endfunction()

# The fixture's two ends, and the test of its picture (top-level folder only).
function(tv_garde_reglages_essais)
    set(image "${CMAKE_BINARY_DIR}/reglages_machine_avant.txt")
    set(script "${PROJECT_SOURCE_DIR}/scripts/garde_reglages.py")
    add_test(NAME reglages_machine_avant COMMAND "${Python3_EXECUTABLE}" "${script}" avant "${image}")
    add_test(NAME reglages_machine_apres COMMAND "${Python3_EXECUTABLE}" "${script}" apres "${image}")
    set_tests_properties(reglages_machine_avant PROPERTIES FIXTURES_SETUP reglages_machine)
    set_tests_properties(reglages_machine_apres PROPERTIES FIXTURES_CLEANUP reglages_machine)
    add_test(NAME reglages_machine_garde
             COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/scripts/garde_reglages_test.py")
endfunction()
