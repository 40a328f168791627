// TSerializable: a serializable object whose state is its published properties (rtti.h). Their values live
// in Liste, a TListeParametresPublies (liste_parametres_publies.h) built from the object's class: the
// parameter of the property of index I is at position I, and the indexed accessors read and write it.
//
// Declaring a descendant: its published properties in its class record, its accessors over the indexes:
//
//   // ordre_connexion.h
//   class TOrdreConnexion : public TSerializable {
//       TV_DECLARER_CLASSE(TOrdreConnexion)
//     public:
//       static constexpr int32_t iUtilisateur = 0, iPoste = 1;
//       explicit TOrdreConnexion(bool Temporaire = false) : TSerializable(Temporaire) {}
//       explicit TOrdreConnexion(TConstructionVierge v) : TSerializable(v) {}
//       std::string GetUtilisateur() { return GetChaineParIndice(iUtilisateur); }
//       void SetUtilisateur(const std::string& v) { SetChaineParIndice(iUtilisateur, v); }
//       uint32_t GetPoste() { return GetCardinalParIndice(iPoste); }
//       void SetPoste(uint32_t v) { SetCardinalParIndice(iPoste, v); }
//   };
//   // ordre_connexion.cpp
//   TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TOrdreConnexion, TSerializable,
//       Publiee("Utilisateur", TypesPublies::String, 0), Publiee("Poste", TypesPublies::Cardinal, 1))
//
// Every property has an index, the indexes run from 0 without gaps (inherited properties first), and every
// property type has a parameter class in the parameter-type registry (registre_types_parametre.h) under its
// upper-cased name. A value type without an accessor here uses GetValeurParIndice<P> / SetValeurParIndice<P>
// with its parameter class P. A constructor may set properties: the list follows the object's class as far
// as its construction has gone (see Liste). Objects are built with TCustomSerializable::Create<T>(...) so
// that their class is registered by name; blank instances (read from a stream) get their state from Lire.
//
// Construction: TSerializable(Temporaire) registers the object with the calling thread's garbage collector
// when Temporaire, and builds the list. Destruction takes the object out of the collector, then destroys the
// list (every descriptor and parameter) and the trace companion. A blank instance has no list until Lire.
//
// Stream form (Ecrire / Lire, after the class name and "NIL" that EcrireObjet puts first):
//   Temporaire  Boolean
//   Liste       the list as an object (EcrireObjet with the same ClasseFormat): "TListeParametresPublies",
//               "NIL", the array form whose elements are TParametrePublie objects, then the list's class
//               name and "TParametrePublie"
// Reading True registers the object with the collector of the reading thread; the object read in place of
// the list must be a TListeParametresPublies or nil: a stream naming any other class is a read error
// (plateforme::EReadError), raised before the object is created.
//
// Trace (nothing while the object's trace is off; the default tracer when none is given): the dump of
// tracable.h under the object's class name, whose properties are TracerProprietes (empty here) and whose
// contents are the dump (Tracer with Detail) of every parameter of the list in position order. TexteTrace is
// Tracer(false, default tracer) while the trace is on, empty otherwise.
//
// InitialiserProprietesPubliees is the start-up step of the published-property units: it registers
// TProprietePubliee, TListeProprietesPubliees, TParametrePublie and TListeParametresPublies by name.
//
// One thread at a time builds, writes and reads an object; nothing is locked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/object/objet_temporaire_interface.h"
#include "foundation/parameters/liste_parametres_publies.h"
#include "foundation/parameters/parametre.h"
#include "foundation/serialization/custom_serializable.h"
#include "foundation/trace/tracable.h"

class TSerializable : public TCustomSerializable, public IObjetTemporaire, public ITracable {
    TV_DECLARER_CLASSE(TSerializable)

    explicit TSerializable(bool Temporaire = false, IInterface* Controleur = nullptr);
    explicit TSerializable(TConstructionVierge v) : TCustomSerializable(v) {}
    ~TSerializable() override;

    // A new list of the published properties of Classe, with TParametrePublie descriptors. A descendant
    // that wants other descriptors overrides it.
    virtual std::unique_ptr<TListeParametresPublies> CreerListeParametres(TClass Classe);

    // The object's list; nullptr for a blank instance not read yet (or a stream that held none). A list
    // built by the constructor is built again for the object's class when the class has changed since (a
    // constructor of a descendant is running, or has run): the parameters of the positions that both lists
    // share keep their values.
    TListeParametresPublies* Liste();

    // The parameter of the property of index Indice. Raises std::out_of_range when the list has no
    // parameter at that position.
    TCustomParametre& ParametreParIndice(int32_t Indice);

    // The value of the property of index Indice, held by a parameter of class P. Raises std::out_of_range
    // as ParametreParIndice, and EInvalidCast when the parameter is not a P.
    template <class P>
    typename P::Type GetValeurParIndice(int32_t Indice) {
        return ParametreDe<P>(Indice).GetValeur();
    }
    template <class P>
    void SetValeurParIndice(int32_t Indice, const typename P::Type& Valeur) {
        ParametreDe<P>(Indice).SetValeur(Valeur);
    }

    uint32_t GetCardinalParIndice(int32_t Indice) { return GetValeurParIndice<TParametreCardinal>(Indice); }
    void SetCardinalParIndice(int32_t Indice, uint32_t Valeur) {
        SetValeurParIndice<TParametreCardinal>(Indice, Valeur);
    }
    int32_t GetEntierParIndice(int32_t Indice) { return GetValeurParIndice<TParametreInteger>(Indice); }
    void SetEntierParIndice(int32_t Indice, int32_t Valeur) {
        SetValeurParIndice<TParametreInteger>(Indice, Valeur);
    }
    bool GetBooleenParIndice(int32_t Indice) { return GetValeurParIndice<TParametreBooleen>(Indice); }
    void SetBooleenParIndice(int32_t Indice, bool Valeur) {
        SetValeurParIndice<TParametreBooleen>(Indice, Valeur);
    }
    std::string GetChaineParIndice(int32_t Indice) { return GetValeurParIndice<TParametreString>(Indice); }
    void SetChaineParIndice(int32_t Indice, const std::string& Valeur) {
        SetValeurParIndice<TParametreString>(Indice, Valeur);
    }
    // Dates and times as days (TDateTime).
    double GetDateParIndice(int32_t Indice) { return GetValeurParIndice<TParametreTDateTime>(Indice); }
    void SetDateParIndice(int32_t Indice, double Valeur) {
        SetValeurParIndice<TParametreTDateTime>(Indice, Valeur);
    }
    // The object is referenced, not owned.
    TObject* GetObjetParIndice(int32_t Indice) { return GetValeurParIndice<TParametreObject>(Indice); }
    void SetObjetParIndice(int32_t Indice, TObject* Valeur) {
        SetValeurParIndice<TParametreObject>(Indice, Valeur);
    }

    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;

    // IObjetTemporaire. EstTemporaire asks the collector.
    void RendreTemporaire() override;
    void RendrePermanent() override;
    bool EstTemporaire() override;
    // True while the object is registered with the collector through RendreTemporaire, the constructor or
    // Lire.
    bool Temporaire() const noexcept { return Temporaire_; }

    // ITracable.
    bool GetTraceActive() override;
    void SetTraceActive(bool Valeur) override;
    // Empty here; descendants add their own lines.
    std::string TracerProprietes(TCustomTraceur* Traceur) override;
    std::string TracerContenu(bool Detail, TCustomTraceur* Traceur) override;
    std::string Tracer(bool Detail, TCustomTraceur* Traceur) override;
    std::string TexteTrace() override;

    // Offers IObjetTemporaire and ITracable besides the serializable interfaces.
    bool GetInterface(const TGUID& iid, void** out) override;

  protected:
    // Gives the object Liste as its list, built for its class as it is now (a blank instance read in a form
    // other than its own builds its list this way before reading the values into it).
    void DefinirListe(std::unique_ptr<TListeParametresPublies> Liste);

  private:
    template <class P>
    P& ParametreDe(int32_t Indice) {
        auto* parametre = dynamic_cast<P*>(&ParametreParIndice(Indice));
        if (parametre == nullptr) throw EInvalidCast();
        return *parametre;
    }

    TCustomTracable& Tracable();

    std::unique_ptr<TCustomTracable> Tracable_;
    bool Temporaire_ = false;
    std::unique_ptr<TListeParametresPublies> Liste_;
    // The class the constructor's list was last built for; nullptr for a list read from a stream, which
    // stays as read.
    TClass ClasseDeLaListe_ = nullptr;
};

// Start-up step of the published-property units (see above); again: nothing new.
void InitialiserProprietesPubliees();
