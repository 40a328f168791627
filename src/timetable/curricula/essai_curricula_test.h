// Test support of the subject and curriculum tables: network base 0 declared at a chosen version with its
// tables created empty, network orders applied through each table's network layer, and records built by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clientserver/data/net_base.h"
#include "clientserver/data/net_xi.h"
#include "foundation/results/erreur.h"
#include "timetable/base/essai_octets_test.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/curricula/outils_curricula.h"

namespace essai_curricula {

using essai_octets::Version;

// A record of Taille bytes filled field by field.
struct TEnregistrement {
    explicit TEnregistrement(size_t Taille) : Octets(Taille, 0) {}
    TEnregistrement& Entier(size_t Position, uint32_t Valeur) {
        curricula::EcrireCardinal(Octets.data() + Position, Valeur);
        return *this;
    }
    TEnregistrement& Octet(size_t Position, uint8_t Valeur) {
        Octets[Position] = Valeur;
        return *this;
    }
    TEnregistrement& Texte(size_t Position, size_t Taille, const std::string& T) {
        curricula::EcrireTexteCourt(Octets.data() + Position, Taille, T);
        return *this;
    }
    std::vector<uint8_t> Octets;
};

class TBaseCurricula {
  public:
    explicit TBaseCurricula(const TypeVersion& V) {
        DefinirNetBaseZero(&Base);
        NumerosTables().fill(-1);
        Base.SetVersion(V);
        CreerTablesReplique();
    }
    ~TBaseCurricula() {
        LibererTablesReplique();
        DefinirNetBaseZero(nullptr);
    }
    TBaseCurricula(const TBaseCurricula&) = delete;
    TBaseCurricula& operator=(const TBaseCurricula&) = delete;

    TNetXi* Table(int32_t Indice) {
        return dynamic_cast<TNetXi*>(Base.GetDonnee(NumerosTables()[static_cast<size_t>(Indice)]));
    }

    // Applies a network order to the table of index Indice; answers the order's error (nullptr when none).
    TErreur* Ordre(int32_t Indice, TypeGenreModif Genre, uint32_t Article,
                   const std::vector<uint8_t>& Octets = {}) {
        return essai_octets::AppliquerOrdre(Base, Indice, Genre, Article, Octets);
    }
    // Creates article Article from the record; expects no error.
    void Creer(int32_t Indice, uint32_t Article, const TEnregistrement& E) {
        TErreur* e = Ordre(Indice, GM_Creation, Article, E.Octets);
        EXPECT_EQ(e, nullptr) << (e != nullptr ? e->GetMessage() : "");
    }

    TVelNetBase Base;
};

// The messages of an error's children, in order.
inline std::vector<std::string> Messages(TErreur* E) {
    std::vector<std::string> m;
    if (E == nullptr) return m;
    for (int32_t i = 0; i < E->NombreFils(); ++i)
        m.push_back(E->Enfant(i)->GetMessage());
    return m;
}

}  // namespace essai_curricula

#include "timetable/base/essai_chemin_test.h"
#include "timetable/global/essai_droits_test.h"
#include "timetable/parameters/grille.h"

namespace essai_curricula {

// The change-path fixture (request mode against the test peer, local mode on demand) with network base 0
// declared at 6.0.7 and its tables created empty; the rights set by the case, the data client identified as
// user ABC, the grid's places per hour 4.
class TEssaiCurricula : public essai_chemin::TEssaiChemin {
  protected:
    void SetUp() override {
        TEssaiChemin::SetUp();
        if (HasFatalFailure()) return;
        B = std::make_unique<TBaseCurricula>(Version(6, 0, 7));
        CompteursTables().fill(0);
        Droits = std::make_unique<essai_droits::TDroitsConnectes>();
        IdentifierComme("ABC");
        placesParHeure_ = Grille().PlacesParHeure;
        Grille().PlacesParHeure = 4;
    }
    void TearDown() override {
        Grille().PlacesParHeure = placesParHeure_;
        Droits.reset();
        B.reset();
        TEssaiChemin::TearDown();
    }

    // The data client's identification with another user code, as the connected user's code (the login's
    // identification, with the code KXF, otherwise).
    void IdentifierComme(const std::string& Code) {
        Fiche->ClientDonnees().MemoriserIdentification(0, Code, "secret", "superviseur", "");
    }

    std::unique_ptr<TBaseCurricula> B;
    // The connected user's rights (every one unless the case refuses some: 12 creates subjects, 40 modifies
    // curricula and modules).
    std::unique_ptr<essai_droits::TDroitsConnectes> Droits;

  private:
    int32_t placesParHeure_ = 0;
};

}  // namespace essai_curricula
