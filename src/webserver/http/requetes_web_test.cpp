#include "webserver/http/requetes_web.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RequetesWebTest, NewItemsTakeTheSmallestFreeNumber) {
    TListeRequetes liste;
    EXPECT_EQ(liste.Add().Name(), "Requete 1");
    EXPECT_EQ(liste.Add().Name(), "Requete 2");
    liste.Items(0).SetName("enseignant");
    EXPECT_EQ(liste.Add().Name(), "Requete 1");
    liste.Items(1).SetName("REQUETE 4");
    EXPECT_EQ(liste.Add().Name(), "Requete 2");
    EXPECT_EQ(liste.Add().Name(), "Requete 3");
    EXPECT_EQ(liste.Add().Name(), "Requete 5");  // "REQUETE 4" is taken, case ignored
}

TEST(RequetesWebTest, RenamingChecksAndCarriesTheKeyword) {
    TListeRequetes liste;
    std::vector<std::string> modifies;
    liste.SurModification = [&](TRequete& r) { modifies.push_back(r.Name()); };
    TRequete& a = liste.Add();
    TRequete& b = liste.Add();
    a.SetMotCle("Requete 1");
    a.SetName("enseignant");
    EXPECT_EQ(a.MotCle(), "enseignant");  // the keyword followed the name
    b.SetMotCle("appel");
    b.SetName("Appelfonction");
    EXPECT_EQ(b.MotCle(), "appel");
    EXPECT_THROW(b.SetName("ENSEIGNANT"), ENomRequeteDuplique);
    EXPECT_EQ(b.Name(), "Appelfonction");
    a.SetName("Enseignant");  // equal without regard to case: nothing
    EXPECT_EQ(a.Name(), "enseignant");
    modifies.clear();
    b.SetMotCle("APPEL");  // differs only in case: kept
    EXPECT_EQ(b.MotCle(), "appel");
    EXPECT_TRUE(modifies.empty());
    try {
        b.SetName("enseignant");
        ADD_FAILURE();
    } catch (const ENomRequeteDuplique& e) {
        EXPECT_STREQ(e.what(), "Nom de Colonne dupliqué");
    }
}

TEST(RequetesWebTest, OneDefaultAndNotifications) {
    TListeRequetes liste;
    TRequete& a = liste.Add();
    TRequete& b = liste.Add();
    std::vector<std::string> modifies;
    liste.SurModification = [&](TRequete& r) { modifies.push_back(r.Name()); };
    a.SetDefault(true);
    b.SetDefault(true);
    EXPECT_FALSE(a.Default());
    EXPECT_TRUE(b.Default());
    a.SetEnabled(false);
    a.SetVisible(false);
    a.SetCommentaire("c");
    a.SetCommentaire("c");  // unchanged: no notification
    EXPECT_EQ(modifies, (std::vector<std::string>{"Requete 1", "Requete 1", "Requete 2", "Requete 1",
                                                  "Requete 1", "Requete 1"}));
}

TEST(RequetesWebTest, DesignTimeColumns) {
    TListeRequetes liste;
    TRequete& a = liste.Add();
    a.SetMotCle("appelfonction");
    a.TypeRequete = TTypeRequete::POST;
    a.SetDefault(true);
    a.SetCommentaire("fonctions");
    TRequete& b = liste.Add();
    b.SetEnabled(false);
    const std::vector<std::string> titres = {"Mot Cl\xE9", "Activ\xE9",
                                             "D\xE9"
                                             "faut",
                                             "M\xE9thode", "Commentaire"};
    for (int c = 0; c < TListeRequetes::kNombreColonnes; ++c)
        EXPECT_EQ(TListeRequetes::TitreColonne(c), titres[c]);
    EXPECT_EQ(liste.TexteCellule(0, 0), "appelfonction");
    EXPECT_EQ(liste.TexteCellule(0, 1), "True");
    EXPECT_EQ(liste.TexteCellule(0, 2), "*");
    EXPECT_EQ(liste.TexteCellule(0, 3), "POST");
    EXPECT_EQ(liste.TexteCellule(0, 4), "fonctions");
    EXPECT_EQ(liste.TexteCellule(1, 1), "False");
    EXPECT_EQ(liste.TexteCellule(1, 2), "");
    EXPECT_EQ(liste.TexteCellule(1, 3), "GET");
}

TEST(RequetesWebTest, AssignCopiesTheItems) {
    TListeRequetes source;
    TRequete& a = source.Add();
    a.SetName("Requete 2");
    a.SetMotCle("x");
    a.OnComposePageHtml = [](THttpServer&, THttpConnection&, std::string& t) { t = "x"; };
    TRequete& b = source.Add();
    b.SetName("Requete 1");
    b.TypeRequete = TTypeRequete::POST;
    b.SetDefault(true);
    TListeRequetes copie;
    copie.Add().SetName("ancienne");
    copie.Assign(source);
    ASSERT_EQ(copie.Count(), 2u);
    EXPECT_EQ(copie.Items(0).Name(), "Requete 2");
    EXPECT_EQ(copie.Items(0).MotCle(), "x");
    EXPECT_TRUE(copie.Items(0).OnComposePageHtml);
    EXPECT_EQ(copie.Items(1).Name(), "Requete 1");
    EXPECT_EQ(copie.Items(1).TypeRequete, TTypeRequete::POST);
    EXPECT_TRUE(copie.Items(1).Default());
    EXPECT_EQ(copie.Chercher("ancienne"), nullptr);
}

}  // namespace
