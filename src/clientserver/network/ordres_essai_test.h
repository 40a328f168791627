// Orders, interlocutor types and a connection used by the tests of the orders and of the behaviours.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "clientserver/network/interlocuteur.h"
#include "clientserver/network/ordre_reseau.h"
#include "foundation/results/erreur.h"

namespace essai {

// No published property; counts its executions.
class TOrdreVide : public TRequeteReseau {
    TV_DECLARER_CLASSE(TOrdreVide)
    explicit TOrdreVide(TInterlocuteurReseau* I = nullptr) : TRequeteReseau(I) {}
    explicit TOrdreVide(TConstructionVierge v) : TRequeteReseau(v) {}
    // Returning nullptr is the success case; the failure case is shown in TOrdreTrois, which
    // returns an error object instead.
    TResultat* Traiter() override {
        ++Executions;
        return nullptr;
    }
    // Goes up by one on each call of Traiter, so a test can count how many times the order ran.
    int Executions = 0;
};

// A (Integer, request only), B (Integer, response only), C (String, both ways). Traiter sets B to twice A,
// appends "!" to C and fails when A is negative.
class TOrdreTrois : public TRequeteReseau {
    TV_DECLARER_CLASSE(TOrdreTrois)
    static constexpr int32_t iA = 0, iB = 1, iC = 2;
    explicit TOrdreTrois(TInterlocuteurReseau* I = nullptr) : TRequeteReseau(I) {}
    explicit TOrdreTrois(TConstructionVierge v) : TRequeteReseau(v) {}
    // Starts from the base list and changes the directions of two properties. B becomes response
    // only (2) and C goes both ways (3). A keeps whatever direction the base list gives it.
    std::unique_ptr<TListeParametresPublies> CreerListeParametres(TClass Classe) override {
        std::unique_ptr<TListeParametresPublies> liste = TRequeteReseau::CreerListeParametres(Classe);
        // Relies on the base building a TListeParametresPubliesReseau. ParametreReseau returns
        // nullptr for an index out of range or a descriptor of another class, hence each if.
        auto* reseau = static_cast<TListeParametresPubliesReseau*>(liste.get());
        if (TParametrePublieReseau* b = reseau->ParametreReseau(iB)) b->DefinirSens(2);
        if (TParametrePublieReseau* c = reseau->ParametreReseau(iC)) c->DefinirSens(3);
        return liste;
    }
    TResultat* Traiter() override {
        // A negative A returns an error and leaves B and C unchanged. For example, A=5 and C="x"
        // give B=10 and C="x!".
        if (A() < 0) return TErreur::Creer("A négatif");
        SetB(A() * 2);
        SetC(C() + "!");
        return nullptr;
    }
    // Each accessor goes through the published parameter at its fixed index, so the values are
    // those the list serializes.
    int32_t A() { return GetEntierParIndice(iA); }
    void SetA(int32_t v) { SetEntierParIndice(iA, v); }
    int32_t B() { return GetEntierParIndice(iB); }
    void SetB(int32_t v) { SetEntierParIndice(iB, v); }
    std::string C() { return GetChaineParIndice(iC); }
    void SetC(const std::string& v) { SetChaineParIndice(iC, v); }
};

// Its Traiter does nothing and succeeds; it only gives a command class to the tests.
class TCommandeEssai : public TCommandeReseau {
    TV_DECLARER_CLASSE(TCommandeEssai)
    explicit TCommandeEssai(TInterlocuteurReseau* I = nullptr) : TCommandeReseau(I) {}
    explicit TCommandeEssai(TConstructionVierge v) : TCommandeReseau(v) {}
    TResultat* Traiter() override { return nullptr; }
};

// Its Traiter does nothing and succeeds; it only gives a notification class to the tests.
class TNotificationEssai : public TNotificationReseau {
    TV_DECLARER_CLASSE(TNotificationEssai)
    explicit TNotificationEssai(TInterlocuteurReseau* I = nullptr) : TNotificationReseau(I) {}
    explicit TNotificationEssai(TConstructionVierge v) : TNotificationReseau(v) {}
    TResultat* Traiter() override { return nullptr; }
};

// Carries an object parameter (TObject) both ways.
class TOrdreObjet : public TRequeteReseau {
    TV_DECLARER_CLASSE(TOrdreObjet)
    explicit TOrdreObjet(TInterlocuteurReseau* I = nullptr) : TRequeteReseau(I) {}
    explicit TOrdreObjet(TConstructionVierge v) : TRequeteReseau(v) {}
    TResultat* Traiter() override { return nullptr; }
    // Reads the object at index 0, the one published as "Objet".
    TObject* Objet() { return GetObjetParIndice(0); }
};

// TTypeEssai and TTypeAutre are two distinct interlocutor types with no behaviour of their own.
class TTypeEssai : public TTypeInterlocuteur {
    TV_DECLARER_CLASSE(TTypeEssai)
    TTypeEssai() = default;
    explicit TTypeEssai(TConstructionVierge v) : TTypeInterlocuteur(v) {}
};

class TTypeAutre : public TTypeInterlocuteur {
    TV_DECLARER_CLASSE(TTypeAutre)
    TTypeAutre() = default;
    explicit TTypeAutre(TConstructionVierge v) : TTypeInterlocuteur(v) {}
};

// A connection standing for the client/server component: records what it is asked to send.
class TConnexionEssai : public TObjetInterfacable, public IInterlocuteurReseau {
    TV_DECLARER_CLASSE(TConnexionEssai)
    TResultat* EnvoyerOrdreReseauSynchrone(TOrdreReseau* Ordre, bool) override {
        Synchrones.push_back(Ordre);
        return CreerResultat<TResultatOKOrdreReseau>();
    }
    // Asynchrones and Cibles grow together, so entry i of Cibles is the target of entry i of
    // Asynchrones.
    void EnvoyerOrdreReseau(TOrdreReseau* Ordre, uint32_t Cible) override {
        Asynchrones.push_back(Ordre);
        Cibles.push_back(Cible);
    }
    // A test can set EstActif to false so the connection reports itself inactive.
    bool Actif() override { return EstActif; }
    // Offers IInterlocuteurReseau first, then whatever the base class offers.
    bool GetInterface(const TGUID& iid, void** out) override {
        return OffrirInterface<IInterlocuteurReseau>(this, iid, out) ||
               TObjetInterfacable::GetInterface(iid, out);
    }
    bool EstActif = true;
    std::vector<TOrdreReseau*> Synchrones, Asynchrones;
    std::vector<uint32_t> Cibles;
};

// Registers the five order classes. The interlocutor types and the connection are not registered.
void EnregistrerOrdresEssai();

}  // namespace essai
