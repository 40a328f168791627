// Published network parameters: the parameters of a network order (ordre_reseau.h) are its published
// properties, each carried by a TParametrePublieReseau that knows in which direction it travels.
//
// TParametrePublieReseau: a TParametrePublie (the descriptor owning the value parameter) with FormatsParMode,
// a TAssociationClasseClasse from a mode format (TFSModeRequete, TFSModeReponse) to the format class handed
// to the value parameter when it is written in that mode (nullptr in this system). A mode that is not a key
// is a direction in which the parameter does not travel; a new descriptor travels in neither.
//   DefinirSens(Sens, ClasseFormat)  1 request only (TFSModeRequete mapped, TFSModeReponse removed), 2
//   response
//                                    only, 3 both; any other value changes nothing.
//   Ecrire / Lire (Formatter, F)     when F is a key of FormatsParMode, F's Ecrire / Lire with this
//                                    descriptor (which lands in EcrireRequete ... LireReponse); nothing
//                                    otherwise (the own form, F nullptr, writes nothing either).
//   EcrireRequete / EcrireReponse    the value parameter's own Ecrire with the format class of the mode:
//                                    name (string), Indice (Int32), Temporaire (Boolean), then the value.
//   LireRequete / LireReponse        the value parameter's Lire without format class; the descriptor owns
//                                    what it holds, so a parameter read as temporary is made permanent,
//                                    also when its reading raises.
//   EcrireReference / LireReference  nothing. EcrireContenu / LireContenu: the value parameter's Ecrire /
//                                    Lire without format class.
// A descriptor without value parameter (a type with no parameter class) writes and reads nothing.
//
// TListeParametresPubliesReseau: the list of the published parameters of one object, with
// TParametrePublieReseau descriptors by default. Its stream form is only the descriptors' forms one after the
// other, in list order, with the list's format class: no count, header or marker, so the reader must build
// the same list from the same class with the same directions.
//
// TParametreObjetReseau: the object parameter, registered for the type name "TObject" (in place of the
// foundation's TParametreObject) so that every published object property travels with it. Its value is an
// object held by reference, never destroyed by the parameter. Stream form: the parameter fields, then the
// object with EcrireObjet and the same format class ("NIL" for none). An object read is handed to the
// garbage collector (it is temporary until its new owner makes it permanent), with, after it, the elements
// of an object array read that does not own them (array_of_tobject.h), except a live network object found
// by reference, which stays its owner's. Trace: the "Parametre" block with the type text
// "IObjetReseau" holding the object's own dump.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "clientserver/network/format_ordre_reseau.h"
#include "clientserver/network/objet_reseau.h"
#include "foundation/containers/associations/association_classe_classe.h"
#include "foundation/parameters/liste_parametres_publies.h"
#include "foundation/parameters/parametre.h"
#include "foundation/parameters/parametre_publie.h"

class TParametrePublieReseau : public TParametrePublie,
                               public IContenuReseau,
                               public ISerialisationRequete,
                               public ISerialisationReponse {
    TV_DECLARER_CLASSE(TParametrePublieReseau)

    TParametrePublieReseau(TClass ClasseProprietaire_, const std::string& Libelle_,
                           std::string_view NomDuType_, uint8_t TypeKind_, TClass ClasseObjet_, bool Stocke_);
    explicit TParametrePublieReseau(TConstructionVierge v) : TParametrePublie(v) {}
    ~TParametrePublieReseau() override;

    // Sens 1, 2 or 3 (see above); ClasseFormat nullptr in this system.
    void DefinirSens(int32_t Sens, TClasseFormat ClasseFormat = nullptr);
    // Whether the parameter travels in the mode Mode (TFSModeRequete or TFSModeReponse).
    bool Voyage(TClasseFormat Mode) const;

    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;

    void EcrireRequete(IFormatter* Formatter) override;
    void LireRequete(IFormatter* Formatter) override;
    void EcrireReponse(IFormatter* Formatter) override;
    void LireReponse(IFormatter* Formatter) override;
    void EcrireReference(IFormatter* Formatter) override;
    void LireReference(IFormatter* Formatter) override;
    void EcrireContenu(IFormatter* Formatter) override;
    void LireContenu(IFormatter* Formatter) override;

    bool GetInterface(const TGUID& iid, void** out) override;

    std::unique_ptr<TAssociationClasseClasse> FormatsParMode = std::make_unique<TAssociationClasseClasse>();

  private:
    // The format class mapped to Mode, nullptr for none.
    TClasseFormat FormatDuMode(TClasseFormat Mode) const;
    void LireValeur(IFormatter* Formatter);
};

class TListeParametresPubliesReseau : public TListeParametresPublies {
    TV_DECLARER_CLASSE(TListeParametresPubliesReseau)

    // ClasseDesDescripteurs nullptr means TParametrePublieReseau.
    explicit TListeParametresPubliesReseau(TClass ClasseListee, TClass ClasseDesDescripteurs = nullptr);
    explicit TListeParametresPubliesReseau(TConstructionVierge v) : TListeParametresPublies(v) {}

    // The descriptor at logical index i; nullptr when it is not a TParametrePublieReseau or i is out of
    // range.
    TParametrePublieReseau* ParametreReseau(int32_t i);

    void Serialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Deserialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
};

// Derives from the foundation's TParametreObject, so that the typed accessors of every serializable
// (GetObjetParIndice, SetObjetParIndice) keep working on the properties it carries.
class TParametreObjetReseau : public TParametreObject {
    TV_DECLARER_CLASSE(TParametreObjetReseau)
    explicit TParametreObjetReseau(bool Temporaire = false) : TParametreObject(Temporaire) {}
    TParametreObjetReseau(std::string NomParametre, bool Temporaire)
        : TParametreObject(std::move(NomParametre), Temporaire) {}
    explicit TParametreObjetReseau(TConstructionVierge v) : TParametreObject(v) {}

    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    std::string TracerProprietes(TCustomTraceur* Traceur) override;
};

// Registers TParametrePublieReseau, TListeParametresPubliesReseau and TParametreObjetReseau by name, and
// TParametreObjetReseau as the parameter class of the type name "TObject".
void InitialiserModuleParametresPubliesReseau();
