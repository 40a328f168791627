// The program's entry: everything is in ExecuterProgramme (demarrage.h).
#include "app/demarrage.h"

int main(int argc, char** argv) {
    return ExecuterProgramme(argc, argv);
}
