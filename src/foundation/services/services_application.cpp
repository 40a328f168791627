/*
 * Keeps the registry's six service lists in one heap block created lazily under a mutex. Listes
 * creates the block and registers the class for finalisation; ListesExistantes, Retirer,
 * DesactiverTout and NombreServices only look, and treat a missing block as empty. Enregistrer
 * checks kind and priority, takes the service out of whichever list held it and appends it.
 * Executer walks one kind's three lists in priority order. Finaliser detaches the block, so a
 * later Listes builds a new one and registers again.
 */
#include "foundation/services/services_application.h"

#include <array>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "foundation/services/stockage_interfaces.h"

TV_DEFINIR_CLASSE(TServicesApplication, TClasseFinalisable)

namespace {

// 2 kinds × 3 priorities give the six lists; every range check uses these bounds.
constexpr int32_t kGenres = 2;
constexpr int32_t kPriorites = 3;

struct TListesServices {
    std::array<std::array<TInterfaceList, kPriorites>, kGenres> listes;
};

std::mutex gVerrouServicesApplication;
std::unique_ptr<TListesServices> gListes;
// Cleared by Finaliser together with gListes, so the next Listes call rebuilds the block.
bool gListesCreees = false;

TListesServices& Listes() {
    std::lock_guard verrou(gVerrouServicesApplication);
    if (!gListesCreees) {
        gListes = std::make_unique<TListesServices>();
        gListesCreees = true;
        TClasseFinalisable::Enregistrer<TServicesApplication>();
    }
    return *gListes;
}

// The lists when they exist, else nullptr.
TListesServices* ListesExistantes() {
    std::lock_guard verrou(gVerrouServicesApplication);
    return gListesCreees ? gListes.get() : nullptr;
}

void VerifierGenre(int32_t Genre) {
    if (Genre < 0 || Genre >= kGenres)
        throw std::out_of_range("Genre de service hors limites (" + std::to_string(Genre) + ")");
}

IService* CommeService(IInterface* element) {
    IService* service = nullptr;
    Supports(element, service);
    return service;
}

}  // namespace

bool TServicesApplication::Enregistrer(IService* Service, int32_t Genre, int32_t Priorite, bool Activer) {
    VerifierGenre(Genre);
    if (Priorite < 0 || Priorite >= kPriorites)
        throw std::out_of_range("Priorité de service hors limites (" + std::to_string(Priorite) + ")");
    Listes();
    // A service found in any list is taken out first, so it ends up in exactly one; nouveau is
    // true when it was in none.
    const bool nouveau = !Retirer(Service);
    Listes().listes[Genre][Priorite].Add(Service);
    // Activer only switches on: false leaves an already active service active.
    if (Activer) Service->SetActif(true);
    return nouveau;
}

bool TServicesApplication::Retirer(IService* Service) {
    TListesServices* listes = ListesExistantes();
    if (listes == nullptr) return false;
    // Stops at the first list that held it.
    for (auto& genre : listes->listes)
        for (TInterfaceList& liste : genre)
            if (liste.Remove(Service) >= 0) return true;
    return false;
}

void TServicesApplication::Executer(int32_t Genre) {
    VerifierGenre(Genre);
    TListesServices& listes = Listes();
    for (TInterfaceList& liste : listes.listes[Genre]) {
        // Count read once: a service appended during the pass waits for the next pass.
        const int32_t nombre = liste.Count();
        for (int32_t i = 0; i < nombre; ++i) {
            IInterface* element;
            {
                // Only the read is locked; the list is not held locked while the service runs.
                liste.Verrouiller();
                element = i < liste.Count() ? liste.Items(i) : nullptr;
                liste.Deverrouiller();
            }
            // A list that shrank below i ends its walk here; the next priority's list still runs.
            if (element == nullptr) break;
            IService* service = CommeService(element);
            // Items that are not services are skipped; nothing is caught, so an exception leaves
            // Executer with the later services unrun.
            if (service != nullptr && service->GetActif()) service->Executer();
        }
    }
}

void TServicesApplication::DesactiverTout() {
    TListesServices* listes = ListesExistantes();
    if (listes == nullptr) return;
    for (auto& genre : listes->listes)
        for (TInterfaceList& liste : genre)
            for (int32_t i = 0; i < liste.Count(); ++i)
                if (IService* service = CommeService(liste.Items(i))) service->SetActif(false);
}

void TServicesApplication::Finaliser() {
    std::unique_ptr<TListesServices> listes;
    {
        std::lock_guard verrou(gVerrouServicesApplication);
        // Moved out under the lock; the block is destroyed when listes leaves scope, after the
        // lock is released.
        listes = std::move(gListes);
        gListesCreees = false;
    }
}

int32_t TServicesApplication::NombreServices(int32_t Genre, int32_t Priorite) {
    VerifierGenre(Genre);
    if (Priorite < 0 || Priorite >= kPriorites)
        throw std::out_of_range("Priorité de service hors limites (" + std::to_string(Priorite) + ")");
    TListesServices* listes = ListesExistantes();
    // Without lists, answers 0 rather than creating them.
    return listes == nullptr ? 0 : listes->listes[Genre][Priorite].Count();
}
