/*
 * The module hook ignores its text; the two builders join a fixed prefix, the name and a final
 * period.
 */
#include "foundation/trace/trace_module.h"

void TracerModule(std::string_view) {}

std::string TexteInitialisationModule(std::string_view Nom) {
    std::string texte = "Initialisation du module ";
    texte.append(Nom).append(".");
    return texte;
}

std::string TexteFinalisationModule(std::string_view Nom) {
    std::string texte = "Finalisation du module ";
    texte.append(Nom).append(".");
    return texte;
}
