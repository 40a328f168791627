#include "foundation/results/eresultat.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/classe_finalisable.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/erreur.h"
#include "foundation/results/registres_resultats_test.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/services/ramasse_miettes.h"

namespace {

using Octets = std::vector<uint8_t>;

Octets operator+(Octets a, const Octets& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Octets Ecrire(TObject* o) {
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(o, nullptr);
    const uint8_t* m = f.GetMemoire();
    return m == nullptr ? Octets{} : Octets(m, m + f.GetTaille());
}

Octets Chaine(std::string_view s) {
    const auto n = static_cast<uint32_t>(s.size());
    Octets o{static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
             static_cast<uint8_t>(n >> 24)};
    o.insert(o.end(), s.begin(), s.end());
    return o;
}

std::unique_ptr<EResultat> Relire(const Octets& o) {
    TBinaryFormatter f(nullptr, nullptr, false);
    f.Ecrire(o.data(), static_cast<int32_t>(o.size()));
    f.SetPosition(0);
    return std::unique_ptr<EResultat>(LireObjetDe<EResultat>(f, nullptr));
}

using EResultatTest = RegistresResultats;

TEST_F(EResultatTest, DeclencherRaisesTheResultWithItsMessage) {
    struct Cas {
        const char* nom;
        TResultat* resultat;
        const char* message;
    };
    const Cas cas[] = {
        {"error", TErreur::Creer("TTable.Supprimer : Impossible de supprimer l'article"),
         "TTable.Supprimer : Impossible de supprimer l'article"},
        {"cancellation", TErreurAnnulation::Creer("Annulé"), "Annulé"},
        {"plain result", CreerResultat<TResultat>(), ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        try {
            c.resultat->Declencher();
            ADD_FAILURE() << "Declencher returned";
        } catch (const EResultat& e) {
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_EQ(e.Resultat, static_cast<IResultat*>(c.resultat));
        }
    }
    // Caught as any standard exception too.
    EXPECT_THROW(cas[0].resultat->Declencher(), std::exception);
}

TEST_F(EResultatTest, TheExceptionAnswersSerializableOnlyForAWritableResult) {
    EResultat sans(nullptr);
    EXPECT_STREQ(sans.what(), "");
    void* p = nullptr;
    EXPECT_EQ(sans.QueryInterface(ISerializable::IID, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(sans.QueryInterface(IInterface::IID, &p), S_OK);
    EXPECT_EQ(sans._AddRef(), 1);
    EXPECT_EQ(sans._Release(), 1);
    // The formatter still finds the interface in the object's own table.
    EXPECT_TRUE(Supports(static_cast<TObject*>(&sans), ISerializable::IID));

    TErreur* erreur = TErreur::Creer("m");
    EResultat avec(erreur);
    EXPECT_EQ(avec.QueryInterface(ISerializable::IID, &p), S_OK);
    EXPECT_EQ(p, static_cast<ISerializable*>(&avec));
    EXPECT_EQ(avec.QueryInterface(IResultat::IID, &p), E_NOINTERFACE);
}

TEST_F(EResultatTest, WrittenAndReadBackTheExceptionCarriesTheResultWithAnEmptyMessage) {
    TErreur* erreur = TErreur::Creer("parent");
    erreur->Ajouter(TErreur::Creer("cause"));
    EResultat e(erreur);
    const Octets octets = Ecrire(&e);
    Octets attendu = Chaine("EResultat") + Chaine("NIL") + Ecrire(erreur);
    EXPECT_EQ(octets, attendu);

    std::unique_ptr<EResultat> lu = Relire(octets);
    EXPECT_STREQ(lu->what(), "");
    ASSERT_NE(lu->Resultat, nullptr);
    EXPECT_EQ(lu->Resultat->GetMessage(), "parent");
    INoeud* noeud = nullptr;
    ASSERT_TRUE(Supports(static_cast<IInterface*>(lu->Resultat), noeud));
    EXPECT_EQ(noeud->NombreFils(), 1);

    // Without a result: "NIL" both ways.
    EResultat vide(nullptr);
    EXPECT_EQ(Ecrire(&vide), Chaine("EResultat") + Chaine("NIL") + Chaine("NIL"));
    EXPECT_EQ(Relire(Ecrire(&vide))->Resultat, nullptr);
}

TEST_F(EResultatTest, AReadObjectThatIsNoResultIsFreedAndAPermanentResultIsOwned) {
    TParametreString parametre("p", false);
    std::unique_ptr<EResultat> lu = Relire(Chaine("EResultat") + Chaine("NIL") + Ecrire(&parametre));
    EXPECT_EQ(lu->Resultat, nullptr);

    // A result written permanent is read permanent; the exception and its copies free it with the last one.
    std::unique_ptr<TErreur> permanent(TErreur::Creer("garde"));
    permanent->RendrePermanent();
    EResultat e(permanent.get());
    lu = Relire(Ecrire(&e));
    ASSERT_NE(lu->Resultat, nullptr);
    auto copie = std::make_unique<EResultat>(*lu);
    lu.reset();
    EXPECT_EQ(copie->Resultat->GetMessage(), "garde");
    EXPECT_EQ(TSingletonRamasseMiettes::IndiceDe(dynamic_cast<TObject*>(copie->Resultat)), -1);
}

}  // namespace
