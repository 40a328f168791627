// The process's loaded modules and their resources.
//
// The program keeps a list of loaded modules, as a run-time library does: here the executable alone, whose
// instance handle is HInstance() and whose file name is the executable's path. Each module of the list has a
// resource module: the translation module installed for it, or 0 until one is installed; FindResourceHInstance
// answers it, or the module itself when it has none.
//
// Resources are byte strings found by type and name ("RCDATA"/"DRC", "RCDATA"/"CHAINES", image and cursor
// names), and string-table strings found by a 32-bit identifier. The executable's resources are the program's
// own: its resource-string map ("RCDATA"/"DRC", generated from the code at build time) and its string table
// (the default texts of the resource strings, CP1252), plus any resource added with AjouterRessourceProgramme.
// Other modules are loaded as data (ChargerModuleDonnees): the caller gives their resources already parsed;
// their code, if any, is never run. Handles are small non-zero numbers, never reused in one process.
//
// First ask for a resource module: the first time FindResourceHInstance is called for a module, the
// resource-module loader (DefinirChargeurModuleDeRessources; by default one that answers 0) is called with the
// module's file name, outside any lock of this unit (it may load and install a translation module through
// DefinirModuleDeRessources); a non-zero answer becomes the module's resource module. Later calls answer the
// stored value without asking again.
//
// Every routine is thread-safe. Lookups answer copies, so a module freed by another thread never leaves a
// caller with a dangling text.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plateforme {

using THandleModule = std::uint32_t;  // instance handle; 0 = none

// The executable's instance handle (non-zero, constant).
THandleModule HInstance();

// One module of the loaded-module list.
struct TModuleCharge {
    THandleModule Instance = 0;
    std::string NomFichier;            // full path of the module's file
    THandleModule ModuleRessources = 0;  // its resource module; 0 = none installed
};

// The loaded modules in list order (the executable only).
std::vector<TModuleCharge> ModulesCharges();

// The resource module of Instance: the installed one, else Instance itself; 0 when Instance is not a loaded
// module of the list. Asks the resource-module loader the first time (see the header comment).
THandleModule FindResourceHInstance(THandleModule Instance);

// Sets the resource module of a loaded module of the list (0 removes it); False when Instance is not one.
bool DefinirModuleDeRessources(THandleModule Instance, THandleModule Ressources);

// The resource-module loader: called with a module's file name; answers a resource module or 0.
using TChargeurModuleDeRessources = THandleModule (*)(const std::string& NomFichier);
// Installs the loader (nullptr restores the default, which answers 0).
void DefinirChargeurModuleDeRessources(TChargeurModuleDeRessources Chargeur);

// The resources of a module loaded as data: type -> name -> bytes, and the string table.
struct TRessourcesModule {
    std::map<std::string, std::map<std::string, std::string>, std::less<>> Ressources;
    std::map<std::int32_t, std::string> Chaines;
};

// Registers a module loaded as data and answers its new handle.
THandleModule ChargerModuleDonnees(std::string NomFichier, std::shared_ptr<const TRessourcesModule> Ressources);
// Unloads a module loaded as data; False when the handle is not one (the executable is never unloaded).
bool LibererModule(THandleModule Module);
// True when the handle is the executable or a module loaded as data and not freed.
bool ModuleExiste(THandleModule Module);
// The file name of a module (the executable's path, or the file a data module was loaded from); empty when
// the handle is unknown.
std::string NomFichierModule(THandleModule Module);

// A resource of a module, found by type and exact name; nullopt when the module or the resource is absent.
std::optional<std::string> TrouverRessource(THandleModule Module, std::string_view Type, std::string_view Nom);

// A string of a module's own string table, cut to TailleTampon - 1 bytes as a fixed buffer would; empty when
// the module or the string is absent, or when TailleTampon is below 2.
std::string ChaineDeTable(THandleModule Module, std::int32_t Identifiant, std::size_t TailleTampon);

// Adds (or replaces) a resource of the executable. The generated resource-string map is added this way
// at start; the rest of the program keeps its windows in code and adds none.
void AjouterRessourceProgramme(std::string Type, std::string Nom, std::string Octets);

}  // namespace plateforme

// Build state of the executable: 1 when the build prepared it for translation (its resource-string map is
// linked in and the loaders are redirected at start by the localisation layer). Set by the generated
// resource unit.
extern const std::uint8_t UNatureExecutable;
