// The dictionary of translations: every user-visible text of the program is looked up here.
//
// Keys are free text keys passed to TraduireTexte (they begin with their unit's name) and the names of the
// program's resource strings (platform/chaine_ressource.h), bound to their identifiers. Translations come from
// the "CHAINES" resource (RCDATA) of the installed translation module; resource strings the module does not
// translate keep the default text of the program's "DRC" map.
//
// Public routines (thread-safe; each takes the dictionary with AcquerirDictionnaire and gives it back with
// LibererDictionnaire, and copies the text under the dictionary's lock, so a concurrent language change never
// gives a torn or freed text):
//   TraduireTexte(Cle, CodePage, Texte)     the key's translation in the code page (0 = CP1252); empty when
//                                           the key is absent. Keys compare without regard to case.
//   Traduire(Cle, Texte)                    TraduireTexte with code page 0.
//   TraduireTexteSgml(Cle, CodePage, Texte) the translation as SGML text (&, < and > as entities; characters
//                                           the code page lacks as entities); empty when absent.
//   TraduireRessource(Id, Module, CodePage, Texte) / TraduireRessourceUtf8(Id, Module, Texte)
//                                           the text bound to a resource string; empty when none.
//   ModuleDeRessourcesCharge()              True when a translation module's texts were really loaded: the
//                                           text of resource string 65535 of the executable is not empty and
//                                           an entry bound to no resource string exists. The program refuses
//                                           to start when it is False (TexteModuleDeRessourcesAbsent).
//
// The singleton: created on first use (the creation chooses and installs the translation module through the
// executable's first resource-module ask), kept while it has users, freed by FinaliserDictionnaire when it has
// none. VerrouDictionnaire() is the one lock of the localisation layer: it covers the singleton, the use count,
// every lookup and both steps of a language change. It is recursive; nothing else is locked while it is held
// except the object database's own work.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/modules.h"

class TDictionnaire;

void TraduireTexte(std::string_view Cle, std::int32_t CodePage, std::string& Texte);
void Traduire(std::string_view Cle, std::string& Texte);
void TraduireTexteSgml(std::string_view Cle, std::int32_t CodePage, std::string& Texte);
void TraduireRessource(std::int32_t IdRessource, plateforme::THandleModule Module, std::int32_t CodePage,
                       std::string& Texte);
void TraduireRessourceUtf8(std::int32_t IdRessource, plateforme::THandleModule Module, std::string& Texte);
bool ModuleDeRessourcesCharge();

// The message shown when the program starts without its translation module.
inline constexpr std::string_view TexteModuleDeRessourcesAbsent =
    "Installation incorrecte : impossible de charger le module de ressources.";

TDictionnaire* AcquerirDictionnaire();
void LibererDictionnaire();
void FinaliserDictionnaire();
std::recursive_mutex& VerrouDictionnaire();

// Start-up and shutdown of the localisation layer: installs the replacement loaders (chargeurs.h), traces
// "Initialisation du module Traduction." and creates the dictionary; the shutdown traces "Finalisation du
// module Traduction." and calls FinaliserDictionnaire.
void InitialiserModuleTraduction();
void FinaliserModuleTraduction();
