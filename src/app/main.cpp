// The program's entry: everything is in ExecuterProgramme (demarrage.h).
#include "app/demarrage.h"
#include "app/options_asan.h"

int main(int argc, char** argv) {
    return ExecuterProgramme(argc, argv);
}
