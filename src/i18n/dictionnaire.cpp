// Placeholder: the dictionary is being written; these answer as an empty dictionary would.
#include "i18n/dictionnaire.h"

void TraduireTexte(std::string_view, std::int32_t, std::string& Texte) { Texte.clear(); }
void Traduire(std::string_view, std::string& Texte) { Texte.clear(); }
void TraduireTexteSgml(std::string_view, std::int32_t, std::string& Texte) { Texte.clear(); }
void TraduireRessource(std::int32_t, plateforme::THandleModule, std::int32_t, std::string& Texte) {
    Texte.clear();
}
void TraduireRessourceUtf8(std::int32_t, plateforme::THandleModule, std::string& Texte) { Texte.clear(); }
bool ModuleDeRessourcesCharge() { return false; }
TDictionnaire* AcquerirDictionnaire() { return nullptr; }
void LibererDictionnaire() {}
void FinaliserDictionnaire() {}
std::recursive_mutex& VerrouDictionnaire() {
    static std::recursive_mutex verrou;
    return verrou;
}
void InitialiserModuleTraduction() {}
void FinaliserModuleTraduction() {}
