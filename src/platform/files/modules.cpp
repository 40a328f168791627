/*
 * Keeps one process-wide state behind a single mutex: the executable's resource module, the
 * executable's resource table seeded with the generated map, and the data modules keyed by handle,
 * with the next handle to give. The executable always has handle 1 and is never stored among the
 * data modules, so each routine first tests for it and then looks the handle up in the map. Each
 * lookup answers a copy, taken either under the lock or from a shared pointer held past it.
 * FindResourceHInstance asks the loader once per process, guarded by an atomic flag rather than
 * the mutex, so the loader can call back into this unit.
 */
#include "platform/files/modules.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

#include "platform/text/chaine_ressource.h"
#include "platform/files/dossier_programme.h"
#include "platform/non_detruit.h"
#include "platform/files/ressources_programme.h"

namespace plateforme {

namespace {

// Data handles start at kExecutable + 1, so the executable's handle can never be given to a data
// module.
constexpr THandleModule kExecutable = 1;

using TTableRessources = decltype(TRessourcesModule::Ressources);

// The shared pointer lets a reader keep the resources alive after the lock is released, even if
// LibererModule erases the entry meanwhile; ChargerModuleDonnees replaces a null pointer with an
// empty module, which keeps the field non-null.
struct TModuleDonnees {
    std::string NomFichier;
    std::shared_ptr<const TRessourcesModule> Ressources;  // never null
};

struct TEtat {
    std::mutex Verrou;
    // The executable's resource module; 0 until one is installed.
    THandleModule RessourcesExecutable = 0;
    // The executable's resources: the generated map, then what AjouterRessourceProgramme added.
    TTableRessources RessourcesProgramme{{"RCDATA", {{"DRC", std::string(DrcProgramme())}}}};
    // Holds data modules only; the executable is never a key, so finding a handle here is the test
    // for "a data module not yet freed".
    std::map<THandleModule, TModuleDonnees> Donnees;
    // Only ever incremented, so a freed handle is not given again: the first data module gets 2,
    // the next 3, and so on.
    THandleModule Prochain = kExecutable + 1;
};

// Built on first use and never destroyed: finalisations that run at exit may still free modules or read
// resources.
TEtat& Etat() {
    static TNonDetruit<TEtat> etat;
    return *etat;
}

// Set by the first FindResourceHInstance of the executable, before the loader is called, so that a call made
// from inside the loader (or from another thread meanwhile) does not ask again.
std::atomic<bool> gExecutableDemande{false};
// Atomic so DefinirChargeurModuleDeRessources can swap it without the mutex; null stands for the
// default loader, which FindResourceHInstance treats as answering 0.
std::atomic<TChargeurModuleDeRessources> gChargeur{nullptr};

const std::string& NomExecutable() {
    // Computed on the first call only, under the language's thread-safe initialisation of function
    // statics, and reused by every later call.
    static const std::string nom = CheminExecutable();
    return nom;
}

// The data module's resources (shared, immutable), or null when Module is not a data module.
std::shared_ptr<const TRessourcesModule> RessourcesDonnees(THandleModule Module) {
    TEtat& etat = Etat();
    std::lock_guard<std::mutex> verrou(etat.Verrou);
    const auto it = etat.Donnees.find(Module);
    // The shared pointer is copied while the lock is held; the caller then searches the resources
    // with the lock released.
    return it == etat.Donnees.end() ? nullptr : it->second.Ressources;
}

// The outer map compares with std::less<>, so Type is looked up without a copy; the inner map does
// not, so Nom is turned into a std::string. Matching is exact and case-sensitive, and a hit
// answers a copy of the bytes.
std::optional<std::string> Chercher(const TTableRessources& table, std::string_view Type,
                                    std::string_view Nom) {
    const auto type = table.find(Type);
    if (type == table.end()) return std::nullopt;
    const auto ressource = type->second.find(std::string(Nom));
    if (ressource == type->second.end()) return std::nullopt;
    return ressource->second;
}

// Binary search, so the generated table must be sorted by ascending Identifiant. For identifiers
// {3, 7, 9} and a search for 8, lower_bound stops on 9, which differs, so the answer is the empty
// view.
std::string_view ChaineProgramme(std::int32_t Identifiant) {
    const auto textes = detail::TextesChainesProgramme();
    const auto it = std::lower_bound(
        textes.begin(), textes.end(), Identifiant,
        [](const detail::TTexteChaineProgramme& e, std::int32_t id) { return e.Identifiant < id; });
    if (it == textes.end() || it->Identifiant != Identifiant) return {};
    return it->Texte;
}

}  // namespace

namespace detail {

// Forgets that the executable's resource module was asked for and removes it, so that a test can watch
// the first ask again.
void ReinitialiserModuleDeRessourcesPourTest() {
    TEtat& etat = Etat();
    std::lock_guard<std::mutex> verrou(etat.Verrou);
    // Only the handle is cleared; a data module installed earlier stays registered, and the caller
    // frees it (the test fixture's TearDown does).
    etat.RessourcesExecutable = 0;
    gExecutableDemande.store(false);
}

}  // namespace detail

THandleModule HInstance() {
    return kExecutable;
}

std::vector<TModuleCharge> ModulesCharges() {
    TEtat& etat = Etat();
    std::lock_guard<std::mutex> verrou(etat.Verrou);
    // The list always has exactly one entry; ModuleRessources stays 0 until a resource module is
    // installed.
    return {TModuleCharge{kExecutable, NomExecutable(), etat.RessourcesExecutable}};
}

THandleModule FindResourceHInstance(THandleModule Instance) {
    // Only the executable is in the list, so data modules and unknown handles answer 0 without
    // touching the flag.
    if (Instance != kExecutable) return 0;
    TEtat& etat = Etat();
    // exchange lets only the first caller run the loader. Callers arriving while it runs skip it
    // and read the value stored so far, which may still be 0, so they answer kExecutable.
    if (!gExecutableDemande.exchange(true)) {
        const TChargeurModuleDeRessources chargeur = gChargeur.load();
        // Called without this unit's lock: the loader may install a module through DefinirModuleDeRessources.
        const THandleModule charge = chargeur != nullptr ? chargeur(NomExecutable()) : 0;
        // A 0 answer leaves alone whatever the loader installed itself through
        // DefinirModuleDeRessources; a non-zero answer replaces it.
        if (charge != 0) {
            std::lock_guard<std::mutex> verrou(etat.Verrou);
            etat.RessourcesExecutable = charge;
        }
    }
    std::lock_guard<std::mutex> verrou(etat.Verrou);
    return etat.RessourcesExecutable != 0 ? etat.RessourcesExecutable : kExecutable;
}

bool DefinirModuleDeRessources(THandleModule Instance, THandleModule Ressources) {
    if (Instance != kExecutable) return false;
    TEtat& etat = Etat();
    std::lock_guard<std::mutex> verrou(etat.Verrou);
    // The value is stored as given; 0 makes FindResourceHInstance answer the executable itself
    // again, and the loader is not asked again.
    etat.RessourcesExecutable = Ressources;
    return true;
}

void DefinirChargeurModuleDeRessources(TChargeurModuleDeRessources Chargeur) {
    // Has an effect only before the first FindResourceHInstance of the executable, since the
    // loader is read only on that call.
    gChargeur.store(Chargeur);
}

THandleModule ChargerModuleDonnees(std::string NomFichier,
                                   std::shared_ptr<const TRessourcesModule> Ressources) {
    // An empty module answers nullopt to every resource and an empty string to every table lookup.
    if (Ressources == nullptr) Ressources = std::make_shared<const TRessourcesModule>();
    TEtat& etat = Etat();
    std::lock_guard<std::mutex> verrou(etat.Verrou);
    const THandleModule handle = etat.Prochain++;
    etat.Donnees.emplace(handle, TModuleDonnees{std::move(NomFichier), std::move(Ressources)});
    return handle;
}

bool LibererModule(THandleModule Module) {
    // Declared before the lock guard, so it is destroyed after the guard: the last reference to a
    // possibly large module is dropped with the mutex already unlocked.
    std::shared_ptr<const TRessourcesModule> libere;  // released after the lock
    TEtat& etat = Etat();
    std::lock_guard<std::mutex> verrou(etat.Verrou);
    const auto it = etat.Donnees.find(Module);
    // The executable is never in Donnees, so LibererModule(HInstance()) answers false here.
    if (it == etat.Donnees.end()) return false;
    libere = std::move(it->second.Ressources);
    etat.Donnees.erase(it);
    return true;
}

bool ModuleExiste(THandleModule Module) {
    if (Module == kExecutable) return true;
    TEtat& etat = Etat();
    std::lock_guard<std::mutex> verrou(etat.Verrou);
    return etat.Donnees.count(Module) != 0;
}

std::string NomFichierModule(THandleModule Module) {
    if (Module == kExecutable) return NomExecutable();
    TEtat& etat = Etat();
    std::lock_guard<std::mutex> verrou(etat.Verrou);
    const auto it = etat.Donnees.find(Module);
    return it == etat.Donnees.end() ? std::string() : it->second.NomFichier;
}

std::optional<std::string> TrouverRessource(THandleModule Module, std::string_view Type,
                                            std::string_view Nom) {
    if (Module == kExecutable) {
        TEtat& etat = Etat();
        std::lock_guard<std::mutex> verrou(etat.Verrou);
        // Read under the lock because AjouterRessourceProgramme may change this table at any time;
        // Chercher's copy is made before the lock is released.
        return Chercher(etat.RessourcesProgramme, Type, Nom);
    }
    // A data module is searched without the lock, through the shared pointer taken in
    // RessourcesDonnees.
    const auto ressources = RessourcesDonnees(Module);
    if (ressources == nullptr) return std::nullopt;
    return Chercher(ressources->Ressources, Type, Nom);
}

std::string ChaineDeTable(THandleModule Module, std::int32_t Identifiant, std::size_t TailleTampon) {
    // A buffer of 0 or 1 has no room for any character beside its terminator.
    if (TailleTampon < 2) return {};
    std::string chaine;
    if (Module == kExecutable) {
        chaine = std::string(ChaineProgramme(Identifiant));
    } else {
        const auto ressources = RessourcesDonnees(Module);
        if (ressources == nullptr) return {};
        const auto it = ressources->Chaines.find(Identifiant);
        if (it == ressources->Chaines.end()) return {};
        chaine = it->second;
    }
    // Cuts in bytes: "abcdef" with TailleTampon 6 keeps 5 bytes, "abcde"; with 7 or more the whole
    // string passes.
    if (chaine.size() > TailleTampon - 1) chaine.resize(TailleTampon - 1);
    return chaine;
}

void AjouterRessourceProgramme(std::string Type, std::string Nom, std::string Octets) {
    TEtat& etat = Etat();
    std::lock_guard<std::mutex> verrou(etat.Verrou);
    // operator[] creates the type's map if needed and replaces any resource already stored under
    // the same name.
    etat.RessourcesProgramme[std::move(Type)][std::move(Nom)] = std::move(Octets);
}

}  // namespace plateforme
