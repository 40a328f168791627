#include "dataengines/objectdb/columns/array_of_type_nom_type_et_classe_champ.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dataengines/objectdb/columns/champs.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/trace/traceur.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_memoire.h"

namespace {

using TElement = TypeNomTypeEtClasseChamp;
using M = TMethodesTypeNomTypeEtClasseChamp;

using ArrayOfTypeNomTypeEtClasseChampTest = ::testing::Test;

TEST_F(ArrayOfTypeNomTypeEtClasseChampTest, NamesCompareWithoutCaseAndClassesNeverTakePart) {
    struct Cas {
        const char* nom;
        TElement a;
        TElement b;
        int8_t attendu;
    };
    const Cas cas[] = {
        {"same name in other case, other class", {"ENTIER", TChampInteger::Classe()}, {"entier", nullptr}, 0},
        {"lower name", {"chaine", nullptr}, {"ENTIER", nullptr}, -1},
        {"higher name", {"ENTIER", nullptr}, {"chaine", nullptr}, 1},
        {"empty name first", {"", nullptr}, {"A", nullptr}, -1},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(M::Comparer(c.a, c.b, 0, 0), c.attendu) << c.nom;

    const TElement vide = M::ValeurVide();
    EXPECT_EQ(vide.Nom, "");
    EXPECT_EQ(vide.Classe, TCustomChamp::Classe());
}

TEST_F(ArrayOfTypeNomTypeEtClasseChampTest, WrittenThenReadKeepsTheNameAndFindsTheClassByName) {
    TGestionnaireNomsDeClasse::Enregistrer(TChampInteger::Classe());
    TGestionnaireNomsDeClasse::Enregistrer(TBinaryFormatter::Classe());
    struct Cas {
        const char* nom;
        TElement ecrit;
        TClass attendue;
    };
    const Cas cas[] = {
        {"registered column class", {"ENTIER", TChampInteger::Classe()}, TChampInteger::Classe()},
        {"no class", {"RIEN", nullptr}, nullptr},
        // Registered by name, but not a column class.
        {"not a column class", {"AUTRE", TBinaryFormatter::Classe()}, nullptr},
    };
    for (const Cas& c : cas) {
        plateforme::TMemoryStream flux;
        TBinaryFormatter ecriture(&flux, nullptr, false);
        M::Ecrire(c.ecrit, &ecriture, nullptr);
        flux.SetPosition(0);
        TBinaryFormatter lecture(&flux, nullptr, false);
        const TElement lu = M::Lire(&lecture, nullptr);
        EXPECT_EQ(lu.Nom, c.ecrit.Nom) << c.nom;
        EXPECT_EQ(lu.Classe, c.attendue) << c.nom;
    }
}

TEST_F(ArrayOfTypeNomTypeEtClasseChampTest, ClassNameUnknownToTheRegistryGivesNoClass) {
    plateforme::TMemoryStream flux;
    TBinaryFormatter ecriture(&flux, nullptr, false);
    ecriture.EcrireChaine("ENTIER");
    ecriture.EcrireChaine("TChampInconnuDuRegistre");
    flux.SetPosition(0);
    TBinaryFormatter lecture(&flux, nullptr, false);
    const TElement lu = M::Lire(&lecture, nullptr);
    EXPECT_EQ(lu.Nom, "ENTIER");
    EXPECT_EQ(lu.Classe, nullptr);
}

TEST_F(ArrayOfTypeNomTypeEtClasseChampTest, AStreamEndingInsideTheElementIsAReadError) {
    plateforme::TMemoryStream complet;
    TBinaryFormatter ecriture(&complet, nullptr, false);
    M::Ecrire({"ENTIER", TChampInteger::Classe()}, &ecriture, nullptr);
    const int64_t taille = complet.Size();
    for (int64_t coupe : {int64_t{2}, int64_t{7}, int64_t{10}, taille - 1}) {
        complet.SetPosition(0);
        plateforme::TMemoryStream court;
        court.CopyFrom(complet, coupe);
        court.SetPosition(0);
        TBinaryFormatter lecture(&court, nullptr, false);
        EXPECT_THROW(M::Lire(&lecture, nullptr), plateforme::EReadError) << coupe;
    }
}

TEST_F(ArrayOfTypeNomTypeEtClasseChampTest, DumpHasTheNameAndTheClassName) {
    TCustomTraceur traceur;
    const std::string texte = M::Tracer({"ENTIER", TChampInteger::Classe()}, false, &traceur);
    EXPECT_NE(texte.find("TypeNomTypeEtClasseChamp"), std::string::npos);
    EXPECT_NE(texte.find("Nom = ENTIER"), std::string::npos);
    EXPECT_NE(texte.find("Classe = TChampInteger"), std::string::npos);
    EXPECT_NE(M::Tracer({"", nullptr}, false, &traceur).find("Classe = NIL"), std::string::npos);
}

}  // namespace
