// The network object database of the timetable model: its name, its interlocutor and the behaviour chosen
// by the data client.
#include "timetable/base/base_zr.h"

#include <gtest/gtest.h>

#include "clientserver/data/net_base.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "timetable/base/vel_net_base.h"

namespace {

// Data client for the tests: it offers IInterlocuteurReseau, its sends do nothing and it reports
// itself active.
class TClientEssai : public TObjetInterfacable, public IInterlocuteurReseau {
    TV_DECLARER_CLASSE(TClientEssai)
    TResultat* EnvoyerOrdreReseauSynchrone(TOrdreReseau*, bool) override { return nullptr; }
    void EnvoyerOrdreReseau(TOrdreReseau*, uint32_t) override {}
    bool Actif() override { return true; }
    // Offers IInterlocuteurReseau first and falls back to the inherited interfaces; this is what
    // TInterlocuteurBase's Supports check finds.
    bool GetInterface(const TGUID& iid, void** out) override {
        return OffrirInterface<IInterlocuteurReseau>(this, iid, out) ||
               TObjetInterfacable::GetInterface(iid, out);
    }
};

class BaseZR : public ::testing::Test {
  protected:
    // Resets the interlocutor-type manager so no type or current interlocutor from an earlier test
    // remains.
    void SetUp() override { TGestionnaireTypesInterlocuteur::Finaliser(); }
    void TearDown() override {
        TGestionnaireTypesInterlocuteur::Finaliser();
        // Clears network base 0 so a replica set by one test does not rename bases in the next.
        DefinirNetBaseZero(nullptr);
    }
};

TEST_F(BaseZR, TakesTheNameOfNetworkBaseZerosFile) {
    // With no network base 0 set, the given name is kept.
    EXPECT_EQ(TBaseNetlib("Sans base").Nom, "Sans base");
    TVelNetBase replique;
    replique.NomBase = "/donnees/DEMO.SMP";
    DefinirNetBaseZero(&replique);
    EXPECT_EQ(TBaseNetlib("Base ZR").Nom, "/donnees/DEMO.SMP");
}

TEST_F(BaseZR, ChoosesTheBehaviourFromTheDataClient) {
    struct Cas {
        bool Client;
        TClasseComportement Attendu;
    };
    for (const Cas& c : {Cas{true, TComportementEnvoiRequete::ClasseComportement()},
                         Cas{false, TComportementLocal::ClasseComportement()}}) {
        // Reset per case, so the type and interlocutor from the previous iteration do not remain.
        TGestionnaireTypesInterlocuteur::Finaliser();
        TClientEssai client;
        TObject neutre;
        // A plain TObject does not offer the interface, so that case expects the local behaviour.
        TBaseZR base(TTypeInterlocuteurServeurZR::Classe(),
                     c.Client ? static_cast<TObject*>(&client) : &neutre);
        EXPECT_EQ(base.Nom, "Base ZR");
        auto* courant =
            dynamic_cast<TInterlocuteurBase*>(TGestionnaireTypesInterlocuteur::InterlocuteurCourant());
        ASSERT_NE(courant, nullptr);
        EXPECT_EQ(courant->Base, &base);
        EXPECT_EQ(courant->Comportement, c.Attendu);
        // The constructor has listed the server interlocutor type with the base.
        EXPECT_NE(base.ChercherTypeInterlocuteur(TTypeInterlocuteurServeurZR::Classe()), nullptr);
        TGestionnaireTypesInterlocuteur::Finaliser();
    }
}

TEST_F(BaseZR, RegistersItsClassesByName) {
    InitialiserBaseZR();
    // A second call must not fail or register anything twice.
    InitialiserBaseZR();
    for (const char* nom : {"TTableNetlib", "TBaseNetlib", "TBaseZR"})
        EXPECT_NE(TGestionnaireNomsDeClasse::Trouver(nom), nullptr) << nom;
}

}  // namespace

// Defines the class registration declared in TClientEssai.
TV_DEFINIR_CLASSE(TClientEssai, TObjetInterfacable)
