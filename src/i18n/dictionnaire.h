// The dictionary of translations: every user-visible text of the program is looked up here.
//
// Keys are free text keys passed to TraduireTexte (they begin with their unit's name) and the names of the
// program's resource strings (platform/text/chaine_ressource.h), bound to their identifiers. Translations come
// from the "CHAINES" resource (RCDATA) of the installed translation module; resource strings the module does
// not translate keep the default text of the program's "DRC" map.
//
// Public routines (thread-safe; each takes the dictionary with AcquerirDictionnaire and gives it back with
// LibererDictionnaire, and copies the text under the dictionary's lock, so a concurrent language change never
// gives a torn or freed text; the lookups of TraduireTexte and TraduireRessource in code page 0 (or 1252,
// the same CP1252) and in UTF-8 read instead an immutable snapshot of the current table, which each thread
// keeps until the dictionary changes, without taking the lock: a snapshot a thread holds is never changed
// nor freed under it):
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
// executable's first resource-module ask), kept while it has users, freed by FinaliserDictionnaire when it
// has none. VerrouDictionnaire() is the one lock of the localisation layer: it covers the singleton, the use
// count, every lookup and both steps of a language change. It is recursive; nothing else is locked while it
// is held except the object database's own work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "foundation/object/objet_interfacable.h"
#include "i18n/changement_de_langue.h"
#include "platform/files/modules.h"

class TChaineUnicode;
class TEntitesHtml;
class TInstantaneTraductions;
class TNoeudTexteSgml;
class TTableTraductions;

// The dictionary itself. Its creation, in this order: registers the column classes of its table, creates the
// HTML entity table and the current table, calls DemarrerTraduction (chargeurs.h), takes the resource module
// of the executable (the first ask chooses and installs the translation module), reads its "CHAINES"
// (LireChaines), binds the resource strings of every loaded module (LierRessources) and registers in the
// language-change list. AcquerirDictionnaire runs the creation with the calling thread's re-entry guard set
// (TGardeRessource), so that a resource string asked for meanwhile (an error's message) is read untranslated
// from its string table. A map whose identifier is not a number raises EConvertError out of the creation.
//
// "CHAINES" (RCDATA, UTF-8): entries <chaine cle="Key">Text</chaine>, anything else ignored. Only the marker
// 'cle="' (case-sensitive), the closing '">' and "</chaine>" are looked for, in that order; the key is kept
// as written (blanks included), "&amp;", "&lt;", "&gt;" and "&quot;" replaced in that order, each over the
// whole text, then converted to CP1252; the text gets the same replacements after its line breaks became
// CR LF. An entry whose closing marker or "</chaine>" is missing ends the reading. Every entry becomes an
// article bound to no resource string; of equal keys the first read is found.
//
// "DRC" (RCDATA, CP1252, CR LF): the resource-string map. Each "#define " is followed by the name, a blank
// and a five-digit identifier; the name is looked up: an existing article is bound to (identifier, module),
// else a new article with the default text is bound. Default texts come from the lines
// tab name "," tab '"' text '"' of the STRINGTABLE, searched forward only from where the previous default
// text ended (the map lists names in the same order twice; a name whose line is not found from there sets
// the search position to the length of the searched line start); in the text a backslash escapes the next
// character (\r CR, \n LF, any other itself) and line breaks become CR LF. A "#define " without a blank
// after the name ends the reading.
//
// Positions (LireTexteDrc) count from 1. Operations take VerrouDictionnaire(); text objects answered belong
// to the current table and stay valid until the next applied language change, read them under the lock.
class TDictionnaire : public TObjetInterfacable, public INotifiableChangementDeLangue {
    TV_DECLARER_CLASSE(TDictionnaire)

    TDictionnaire();
    // Unregisters from the language-change list, frees the current and pending tables, then the entities.
    ~TDictionnaire() override;

    // The text object of the key, or nullptr.
    TChaineUnicode* ChercherParCle(const std::string& Cle);
    // The text object bound to the resource string, or nullptr.
    TChaineUnicode* ChercherParRessource(std::int32_t IdRessource, plateforme::THandleModule Module);
    // The SGML node of the key (made on first use from the text, double quotes not escaped), or nullptr.
    TNoeudTexteSgml* ChercherNoeudSgml(const std::string& Cle);

    void LireChaines(plateforme::THandleModule Instance, TTableTraductions& Table);
    void LierRessources(TTableTraductions& Table);
    void LireDrc(TTableTraductions& Table, std::string_view Texte, plateforme::THandleModule Module);
    static std::string LireTexteDrc(std::string_view Nom, std::string_view Texte, std::size_t& Position);

    // Reads the new module's "CHAINES" and binds the resource strings into a pending table; False (nothing
    // kept) when it holds no entry.
    bool PreparerChangement(plateforme::THandleModule Module) override;
    // The pending table becomes current (the previous one and its texts are freed); nothing when no change
    // is pending.
    void AppliquerChangement(plateforme::THandleModule Module) override;

    bool GetInterface(const TGUID& iid, void** out) override;

    // The module whose "CHAINES" the current table was read from.
    plateforme::THandleModule InstanceRessources() const noexcept { return InstanceRessources_; }

    // The snapshot of the current table's texts (made on first use after each change of the table).
    std::shared_ptr<const TInstantaneTraductions> Instantane();

  private:
    // The current table changed (or may have): its snapshot is dropped and the readers told.
    void InvaliderInstantane();

    std::unique_ptr<TTableTraductions> Table_;
    std::unique_ptr<TTableTraductions> TableEnAttente_;
    plateforme::THandleModule InstanceRessources_ = 0;
    plateforme::THandleModule InstanceEnAttente_ = 0;
    std::unique_ptr<TEntitesHtml> Entites_;
    std::shared_ptr<const TInstantaneTraductions> Instantane_;
};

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
// Frees the dictionary now when nobody uses it, so that the next use makes it anew from the resource module
// installed then, and ends the "freed when unused" mode FinaliserDictionnaire set: the new dictionary is kept
// between uses again. For a program (or a test) that changes its resource module and goes on translating:
// after FinaliserDictionnaire alone, every later translation would make and free a dictionary of its own.
void OublierDictionnaire();
std::recursive_mutex& VerrouDictionnaire();

// Start-up and shutdown of the localisation layer: installs the replacement loaders (chargeurs.h), traces
// "Initialisation du module Traduction." and creates the dictionary; the shutdown traces "Finalisation du
// module Traduction." and calls FinaliserDictionnaire.
void InitialiserModuleTraduction();
void FinaliserModuleTraduction();
