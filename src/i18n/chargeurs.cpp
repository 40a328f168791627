#include "i18n/chargeurs.h"

#include "i18n/config_lng.h"
#include "i18n/dictionnaire.h"

namespace {

// Set on the thread that is inside a dictionary lookup or creation: a resource string it asks for meanwhile
// is read from the string table instead of entering the dictionary again. Each thread has its own guard: a
// second thread asking at that moment waits for the dictionary's lock and gets the translated text.
thread_local bool garde = false;

}  // namespace

plateforme::THandleModule LoadResourceModuleModifiee(const std::string& NomFichier) {
    ChangerDeLangue({}, {});
    for (const plateforme::TModuleCharge& module : plateforme::ModulesCharges())
        if (module.NomFichier == NomFichier) return module.ModuleRessources;
    return 0;
}

std::string LoadResStringModifiee(const plateforme::TResStringRec& Rec) {
    if (garde) return plateforme::LoadResStringParDefaut(Rec);
    const TGardeRessource gardeLocale;
    std::string texte;
    TraduireRessource(Rec.Identifiant, Rec.Module, 0, texte);
    return texte;
}

std::string LoadStrModifiee(std::int32_t Identifiant) {
    for (const plateforme::TModuleCharge& module : plateforme::ModulesCharges()) {
        std::string texte = plateforme::ChaineDeTable(module.Instance, Identifiant, 1024);
        if (!texte.empty()) return texte;
    }
    return {};
}

std::string FmtLoadStrModifiee(std::int32_t Identifiant, std::span<const TArgumentFormat> Arguments) {
    return FormaterTexte(LoadStrModifiee(Identifiant), Arguments);
}

bool InternalReadComponentResModifiee(std::string_view NomRessource,
                                      const std::function<void(const std::string& Octets)>& Lecteur) {
    // Every window class lives in the executable; a translation module's resource of the same name is never
    // read for a window.
    const auto octets = plateforme::TrouverRessource(plateforme::HInstance(), "RCDATA", NomRessource);
    if (!octets) return false;
    if (Lecteur) Lecteur(*octets);
    return true;
}

void DemarrerTraduction(const TSortieTrace&) {
    if (UNatureExecutable != 1) InstallerChargeurs();
}

void InstallerChargeurs() {
    plateforme::DefinirChargeurChaineRessource(LoadResStringModifiee);
    plateforme::DefinirChargeurChaine(LoadStrModifiee);
    plateforme::DefinirChargeurModuleDeRessources(LoadResourceModuleModifiee);
}

void RetirerChargeurs() {
    plateforme::DefinirChargeurChaineRessource(nullptr);
    plateforme::DefinirChargeurChaine(nullptr);
    plateforme::DefinirChargeurModuleDeRessources(nullptr);
}

bool GardeRessourceActive() {
    return garde;
}

TGardeRessource::TGardeRessource() : precedente_(garde) {
    garde = true;
}

TGardeRessource::~TGardeRessource() {
    garde = precedente_;
}
