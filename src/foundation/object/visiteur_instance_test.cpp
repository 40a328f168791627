#include "foundation/object/visiteur_instance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/object/objet_compte_test.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/trace/tracable.h"

namespace {

class TFeuille : public TCustomTracable {
    TV_DECLARER_CLASSE(TFeuille)

    explicit TFeuille(std::string nom) : nom_(std::move(nom)) {}
    std::string TracerProprietes(TCustomTraceur* Traceur) override {
        return Traceur->TracerValeur("Nom", nom_);
    }
    std::string TexteTrace() override { return "<" + nom_ + ">"; }

  private:
    std::string nom_;
};
TV_DEFINIR_CLASSE(TFeuille, TCustomTracable)

// Walks objects in order and stops at the first true, as the traversals do.
bool Parcourir(const std::vector<TObject*>& objets, TCustomTraiterInstance& visiteur) {
    for (TObject* o : objets)
        if (visiteur.Traiter(o)) return true;
    return false;
}

class Visiteurs : public ::testing::Test {
  protected:
    void TearDown() override { TSingletonRamasseMiettes::Executer(); }
    TFeuille a{"a"}, b{"b"}, c{"c"};
    TObject neutre;
};

TEST_F(Visiteurs, TracerInstanceJoinsTheTextsOrAppendsTheDumps) {
    struct Cas {
        const char* nom;
        bool avecTexteTrace;
        std::string attendu;
    };
    const Cas cas[] = {
        {"display texts joined by CR LF", true, "<a>\r\n<b>\r\n<c>"},
        {"dumps one after the other", false,
         "TFeuille\r\n  Nom = a\r\nTFeuille\r\n  Nom = b\r\nTFeuille\r\n  Nom = c\r\n"},
    };
    for (const Cas& c0 : cas) {
        SCOPED_TRACE(c0.nom);
        TCustomTraceur t;
        auto* visiteur = new TTracerInstance(false, c0.avecTexteTrace, &t);
        EXPECT_FALSE(Parcourir({&a, &neutre, &b, &c}, *visiteur));
        EXPECT_EQ(visiteur->Texte, c0.attendu);
    }
}

TEST_F(Visiteurs, CountersCountEveryVisitedObject) {
    auto* compteur = new TCompterInstances();
    EXPECT_EQ(compteur->Nombre, 0);
    EXPECT_FALSE(Parcourir({&a, &neutre, nullptr}, *compteur));
    EXPECT_EQ(compteur->Nombre, 3);
}

TEST_F(Visiteurs, SupprimerInstancesFreesTheVisitedObjects) {
    int detruits = 0;
    auto* suppression = new TSupprimerInstances();
    EXPECT_FALSE(Parcourir({new TObjetCompte(detruits), nullptr, new TObjetCompte(detruits)}, *suppression));
    EXPECT_EQ(detruits, 2);
}

TEST_F(Visiteurs, VisitorsAreTemporaryAndFreedByTheNextPass) {
    auto* compteur = new TCompterInstances();
    auto* traceur = new TTracerInstance(true, true, nullptr);
    EXPECT_TRUE(compteur->EstTemporaire());
    EXPECT_TRUE(traceur->EstTemporaire());
    TListeObjetsADetruire* liste = TSingletonRamasseMiettes::ServiceExistant()->ListeADetruire();
    const int32_t avant = liste->Count();
    delete traceur;  // freed by the caller first: leaves the list
    EXPECT_EQ(liste->Count(), avant - 1);
    TSingletonRamasseMiettes::Executer();
    EXPECT_EQ(liste->Count(), 0);
}

}  // namespace
