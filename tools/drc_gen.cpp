// Build-time generator of the program's resource strings.
//
//   drc_gen <output .cpp> <source file>...
//
// Reads every TV_CHAINE_RESSOURCE declaration of the given sources and writes the C++ unit that holds the
// resource-string map, the name and text tables and UNatureExecutable (rules in drc_gen_noyau.h). The output
// is rewritten only when its content changes, so an unchanged set of strings rebuilds nothing. Any error
// (unreadable file, malformed declaration, text CP1252 cannot hold, name declared twice with different
// texts) is printed with the file at fault and stops the build.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "drc_gen_noyau.h"

namespace {

bool LireFichier(const std::string& nom, std::string& contenu) {
    std::ifstream entree(nom, std::ios::binary);
    if (!entree) return false;
    std::ostringstream tampon;
    tampon << entree.rdbuf();
    contenu = tampon.str();
    return !entree.bad();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: drc_gen <output .cpp> <source file>...\n";
        return 2;
    }
    const std::string cible = argv[1];
    try {
        std::vector<std::pair<std::string, std::vector<drc_gen::DeclarationTrouvee>>> fichiers;
        for (int i = 2; i < argc; ++i) {
            std::string contenu;
            if (!LireFichier(argv[i], contenu))
                throw drc_gen::ErreurGeneration(std::string(argv[i]) + ": cannot read");
            fichiers.emplace_back(argv[i], drc_gen::LireDeclarations(contenu, argv[i]));
        }
        const std::string source = drc_gen::SourceGeneree(drc_gen::Assembler(fichiers));

        std::string actuel;
        if (LireFichier(cible, actuel) && actuel == source) return 0;
        std::ofstream sortie(cible, std::ios::binary | std::ios::trunc);
        sortie << source;
        sortie.close();
        if (!sortie) throw drc_gen::ErreurGeneration(cible + ": cannot write");
    } catch (const drc_gen::ErreurGeneration& e) {
        std::cerr << "drc_gen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
