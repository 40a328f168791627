#include "i18n/changement_de_langue.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "i18n/dictionnaire.h"

namespace detail {

// The process-wide list; exists only while it has members. Guarded by the dictionary's lock.
std::unique_ptr<std::vector<INotifiableChangementDeLangue*>>& ListeNotifiables() {
    static std::unique_ptr<std::vector<INotifiableChangementDeLangue*>> liste;
    return liste;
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

// Placeholder until the module change is written.
bool TListeNotifiables::ChangerModule(const std::string&, const std::string&, const TSortieTrace&) {
    return false;
}
