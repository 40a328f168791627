#include "i18n/changement_de_langue.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "i18n/dictionnaire.h"
#include "i18n/module_de_ressources.h"
#include "platform/non_detruit.h"

namespace detail {

// The process-wide list; exists only while it has members. Guarded by the dictionary's lock.
std::unique_ptr<std::vector<INotifiableChangementDeLangue*>>& ListeNotifiables() {
    // Never destroyed at exit: a dictionary still alive then unregisters itself from it.
    static plateforme::TNonDetruit<std::unique_ptr<std::vector<INotifiableChangementDeLangue*>>> liste;
    return *liste;
}

void LibererListeSiVide() {
    auto& liste = ListeNotifiables();
    if (liste && liste->empty()) liste.reset();
}

}  // namespace detail

bool TChangementDeLangue::EnregistrerNotifiable(INotifiableChangementDeLangue* Notifiable) {
    std::lock_guard verrou(VerrouDictionnaire());
    if (Notifiable == nullptr) return false;
    auto& liste = detail::ListeNotifiables();
    if (!liste) liste = std::make_unique<std::vector<INotifiableChangementDeLangue*>>();
    bool ajoute = false;
    if (std::find(liste->begin(), liste->end(), Notifiable) == liste->end()) {
        liste->push_back(Notifiable);
        ajoute = true;
    }
    detail::LibererListeSiVide();
    return ajoute;
}

void TChangementDeLangue::RetirerNotifiable(INotifiableChangementDeLangue* Notifiable) {
    std::lock_guard verrou(VerrouDictionnaire());
    auto& liste = detail::ListeNotifiables();
    if (!liste) return;
    liste->erase(std::remove(liste->begin(), liste->end(), Notifiable), liste->end());
    detail::LibererListeSiVide();
}

int TChangementDeLangue::NombreNotifiables() {
    std::lock_guard verrou(VerrouDictionnaire());
    const auto& liste = detail::ListeNotifiables();
    return liste ? static_cast<int>(liste->size()) : 0;
}

bool TListeNotifiables::ChangerModule(const std::string& Fichier, const std::string& Prefixe,
                                      const TSortieTrace& Trace) {
    // The download and the reading of the file run before the lock is taken: translations go on meanwhile.
    TModuleDeRessources module(Fichier, Trace);
    if (!Prefixe.empty()) module.MettreAJour(Prefixe);
    const plateforme::THandleModule handle = module.Charger(false);
    if (handle == 0) return false;

    std::lock_guard verrou(VerrouDictionnaire());
    // A party may register or unregister parties while it is asked: the change asks those registered when it
    // began.
    std::vector<INotifiableChangementDeLangue*> parties;
    if (const auto& liste = detail::ListeNotifiables()) parties = *liste;
    for (INotifiableChangementDeLangue* partie : parties) {
        if (!partie->PreparerChangement(handle)) {
            detail::LibererListeSiVide();
            return false;
        }
    }
    module.Installer();
    for (INotifiableChangementDeLangue* partie : parties)
        partie->AppliquerChangement(handle);
    detail::LibererListeSiVide();
    return true;
}
