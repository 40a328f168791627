#include "i18n/changement_de_langue.h"

#include <memory>
#include <vector>

#include "foundation/containers/arrays/array_of_iinterface.h"
#include "i18n/dictionnaire.h"
#include "i18n/module_de_ressources.h"
#include "platform/non_detruit.h"

namespace detail {

// The process-wide list: interface references in registration order, without duplicates. It exists only
// while it has members. Guarded by the dictionary's lock.
std::unique_ptr<TArrayOfIInterface>& ListeNotifiables() {
    // Never destroyed at exit: a dictionary still alive then unregisters itself from it.
    static plateforme::TNonDetruit<std::unique_ptr<TArrayOfIInterface>> liste;
    return *liste;
}

void LibererListeSiVide() {
    auto& liste = ListeNotifiables();
    if (liste && liste->GetNombreElements() == 0) liste.reset();
}

// The registered parties, in registration order.
std::vector<INotifiableChangementDeLangue*> Parties() {
    std::vector<INotifiableChangementDeLangue*> parties;
    if (const auto& liste = ListeNotifiables())
        for (int32_t i = 0; i < liste->GetNombreElements(); ++i)
            parties.push_back(dynamic_cast<INotifiableChangementDeLangue*>(liste->Lire(i)));
    return parties;
}

}  // namespace detail

bool TChangementDeLangue::EnregistrerNotifiable(INotifiableChangementDeLangue* Notifiable) {
    std::lock_guard verrou(VerrouDictionnaire());
    if (Notifiable == nullptr) return false;
    auto& liste = detail::ListeNotifiables();
    if (!liste) {
        liste = std::make_unique<TArrayOfIInterface>(8, true, false, false);
        liste->SetAvecDoublons(false);
    }
    const bool ajoute = liste->Ajouter(Notifiable) >= 0;
    detail::LibererListeSiVide();
    return ajoute;
}

void TChangementDeLangue::RetirerNotifiable(INotifiableChangementDeLangue* Notifiable) {
    std::lock_guard verrou(VerrouDictionnaire());
    auto& liste = detail::ListeNotifiables();
    if (!liste || Notifiable == nullptr) return;
    // Deleted with its slot, so that the parties after it keep their order.
    IInterface* const element = Notifiable;
    for (int32_t i = 0; i < liste->GetNombreElements(); ++i) {
        if (liste->Lire(i) == element) {
            liste->Supprimer(i, false);
            break;
        }
    }
    detail::LibererListeSiVide();
}

int TChangementDeLangue::NombreNotifiables() {
    std::lock_guard verrou(VerrouDictionnaire());
    const auto& liste = detail::ListeNotifiables();
    return liste ? liste->GetNombreElements() : 0;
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
    const std::vector<INotifiableChangementDeLangue*> parties = detail::Parties();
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
