// Publication settings tables that do not hold a tree, as a damaged or hostile base can bring them, through
// every walk of the tree: the space parameters, the default tree's rebuild, the readers (one node, a path of
// nodes, the children of a node), the writers and the deletions. Each walk ends, never answers a row that
// breaks the tree, and logs such a row once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "clientserver/data/custom_net_donnee.h"
#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "dataengines/xi/verrou_xi.h"
#include "foundation/results/puits_erreurs.h"
#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/chemin_modification.h"
#include "webserver/spacesettings/arbre_publication.h"
#include "webserver/spacesettings/composer_parametres.h"
#include "webserver/spacesettings/controle_arbre_publication.h"
#include "webserver/spacesettings/essai_base_publication_test.h"
#include "webserver/spacesettings/lecteur_parametres_publication.h"
#include "webserver/spacesettings/noeuds_publication.h"
#include "webserver/spacesettings/sources_publication.h"
#include "webserver/xml/xml_donnees.h"

namespace {

// One row as the base brings it.
struct TLigneArbre {
    std::int32_t Numero;
    std::int32_t Parent;
    std::string Nom;
    TypeGenreNoeud Genre = gnDossier;
    std::string Valeur = {};
};

// The errors reported in a scope, as the lines of the default sink.
class TCaptureErreurs {
  public:
    std::string Texte() const {
        std::string t;
        for (const TErreurSignalee& e : puits_.Erreurs())
            t += LigneErreur(e) + "\n";
        return t;
    }
    std::size_t Compte(const std::string& Morceau) const {
        std::size_t n = 0;
        const std::string t = Texte();
        for (std::size_t p = t.find(Morceau); p != std::string::npos; p = t.find(Morceau, p + 1))
            ++n;
        return n;
    }

  private:
    TPuitsErreursCollecteur puits_;
};

// A broken tree: its rows (beside a sound folder "Divers" 1 holding "NomEtablissement" 2) and the rows of it
// that break the tree, by node number.
struct TArbreCasse {
    const char* Nom;
    std::vector<TLigneArbre> Lignes;
    std::vector<std::int32_t> Hors;
};

std::vector<TArbreCasse> ArbresCasses() {
    std::vector<TArbreCasse> arbres = {
        {"self-parent", {{10, 10, "Boucle"}, {11, 10, "Valeur", gnCardinal, "4"}}, {10, 11}},
        {"two-node loop", {{10, 11, "A"}, {11, 10, "B"}, {12, 10, "Valeur", gnCardinal, "4"}}, {10, 11, 12}},
        // The sample's first space with its node number damaged to 0: its children hang from a node that is
        // no longer there.
        {"node 0", {{0, 0, "Espace"}, {20, 19, "CouleurFond", gnCouleur, "#FDDBBA"}}, {0, 20}},
        {"unknown parent", {{10, 999, "Orphelin"}, {11, 10, "Valeur", gnCardinal, "4"}}, {10, 11}},
    };
    TArbreCasse chaine{"10,000-deep chain", {}, {}};
    for (std::int32_t n = 10; n < 10010; ++n) {
        chaine.Lignes.push_back({n, n == 10 ? 0 : n - 1, "Chaine"});
        // A top node is at depth 1: node 10 + k lies at depth k + 1.
        if (n - 10 + 1 > kProfondeurMaxPublication) chaine.Hors.push_back(n);
    }
    arbres.push_back(std::move(chaine));
    return arbres;
}

class ArbreCasse : public ::testing::TestWithParam<TArbreCasse> {
  protected:
    void SetUp() override {
        essai_base_publication::Ouvrir(Base);
        ClientLocal.emplace(true);
        Inserer({1, 0, "Divers"});
        Inserer({2, 1, "NomEtablissement", gnChaine,
                 "Lyc\xe9"
                 "e"});
        for (const TLigneArbre& l : GetParam().Lignes)
            Inserer(l);
    }
    void TearDown() override {
        ClientLocal.reset();
        SourcesPublication() = {};
        essai_base_publication::Fermer();
    }
    // The data client holding its exclusive mode: the change path works on the local tables.
    std::optional<essai_client_identifie::TClientNonConnecte> ClientLocal;

    // The row added as the network layer adds a row read from a base.
    static void Inserer(const TLigneArbre& L) {
        std::vector<std::uint8_t> net(kTailleReseauPublication, 0);
        EncoderFixe32(net.data(), static_cast<std::uint32_t>(L.Numero));
        EncoderFixe32(net.data() + 4, static_cast<std::uint32_t>(L.Parent));
        EcrireTexteCourtFixe(net.data() + 8, kTailleNomNoeud, L.Nom);
        EcrireTexteCourtFixe(net.data() + 44, kTailleValeurNoeud, L.Valeur);
        net[556] = L.Genre;
        net[557] = 1;
        TNoeudPublication* l = TablePublication();
        std::memset(l, 0, sizeof *l);
        ASSERT_TRUE(ReseauVersNoeud(net.data(), l, 0, GM_Creation));
        // The record number the network layer gives the row read at rank k.
        l->Numero = static_cast<std::int32_t>((XiNombreArticles(TableXiPublication()) + 1) *
                                              static_cast<std::uint32_t>(kTailleReseauPublication));
        ASSERT_TRUE(XiAjouter(TableXiPublication())) << L.Numero;
    }

    static bool Hors(std::int32_t Numero) {
        const auto& h = GetParam().Hors;
        return std::find(h.begin(), h.end(), Numero) != h.end();
    }

    static std::string Espace(std::int32_t Numero) {
        TDocumentXml doc = TXmlDonnees::CreerDocument("", "", false);
        pugi::xml_node racine = TXmlDonnees::AjouterRacine(doc, "Parametres");
        const TPorteeLectureSeuleXi lectureSeule;  // the composer positions no table
        ComposerParametresEspace(TVueReplique{}, racine, Numero);
        return TXmlDonnees::EnregistrerDansChaine(doc);
    }

    static std::string Ligne(const TLigneArbre& L) {
        return "n\xc5\x93ud " + std::to_string(L.Numero) + " (parent " + std::to_string(L.Parent) +
               ", nom \"" + L.Nom + "\")";
    }

    TVelNetBase Base;
};

TEST_P(ArbreCasse, TheSpaceParametersHoldTheTreeOnlyAndLogEachBrokenRowOnce) {
    TCaptureErreurs erreurs;
    const std::string premier = Espace(0);
    EXPECT_EQ(Espace(0), premier);
    EXPECT_NE(premier.find("<Divers>"), std::string::npos) << premier;
    EXPECT_EQ(premier.find("Boucle"), std::string::npos);
    EXPECT_EQ(premier.find("<A>"), std::string::npos);
    EXPECT_EQ(premier.find("Orphelin"), std::string::npos);
    EXPECT_EQ(premier.find("CouleurFond"), std::string::npos);
    std::size_t chaines = 0;
    for (std::size_t p = premier.find("<Chaine"); p != std::string::npos; p = premier.find("<Chaine", p + 1))
        ++chaines;
    EXPECT_EQ(chaines, GetParam().Nom == std::string("10,000-deep chain")
                           ? static_cast<std::size_t>(kProfondeurMaxPublication)
                           : 0u);
    // Met by the walk from the top: node 0 among the top nodes (the walk stops at the bound before it meets
    // the nodes below it, and never meets the rows that no parent of the tree leads to).
    for (const TLigneArbre& l : GetParam().Lignes) {
        if (l.Numero == 0) {
            EXPECT_EQ(erreurs.Compte(Ligne(l)), 1u) << erreurs.Texte();
        }
    }
}

TEST_P(ArbreCasse, ReadersAnswerTheRowsOfTheTreeOnly) {
    TCaptureErreurs erreurs;
    for (const TLigneArbre& l : GetParam().Lignes) {
        const bool hors = Hors(l.Numero);
        SCOPED_TRACE(l.Numero);
        EXPECT_EQ(LireNoeudPublication(l.Parent, l.Nom, 0).has_value(), !hors);
        EXPECT_EQ(LireParametrePublicationActif(l.Parent, l.Nom, 0), !hors);
        if (l.Genre == gnDossier) {
            EXPECT_EQ(ChercherNoeudPublication(l.Parent, l.Nom, 0), hors ? 0 : l.Numero);
        }
        if (l.Numero != 0) {
            EXPECT_EQ(LireParametrePublicationActif(l.Numero, "", 0), !hors);
        }
        EXPECT_EQ(ProfondeurNoeudPublication(l.Numero) >= 0, !hors || l.Numero == 0);
        if (hors && l.Numero != 0) {
            EXPECT_TRUE(EnfantsNoeud(l.Numero).empty());
        }
    }
    EXPECT_EQ(LignesHorsArbre().size(), GetParam().Hors.size());
    EXPECT_EQ(ChercherNoeudPublicationParPosition(0, "Espace", 0), 0);
    // Every row breaking the tree logged, once, however often it was met.
    for (const TLigneArbre& l : GetParam().Lignes) {
        if (Hors(l.Numero) && GetParam().Hors.size() <= kLignesHorsArbreSignalees) {
            EXPECT_EQ(erreurs.Compte(Ligne(l)), 1u) << Ligne(l);
        }
    }

    // A path of readers from the top: down the chain as far as the bound, the page reader of the spaces
    // likewise.
    std::int32_t n = 0, profondeur = 0;
    while ((n = ChercherNoeudPublication(n, "Chaine", 0)) != 0)
        ++profondeur;
    EXPECT_LE(profondeur, kProfondeurMaxPublication);
    TParametresPublicationTable pages;
    EXPECT_EQ(pages.LireValeurPublication("Divers", 0, "NomEtablissement"),
              "Lyc\xe9"
              "e");
    EXPECT_FALSE(pages.LireParametrePublicationActif("Espace", 0));
    EXPECT_EQ(pages.LireValeurPublication("Espace", 0, "CouleurFond"), "");
}

TEST_P(ArbreCasse, WritersLeaveTheBrokenRowsAloneAndNeverAddOne) {
    TCaptureErreurs erreurs;
    const std::uint32_t avant = XiNombreArticles(TableXiPublication());
    for (const TLigneArbre& l : GetParam().Lignes) {
        if (!Hors(l.Numero)) continue;
        SCOPED_TRACE(l.Numero);
        EXPECT_FALSE(ModifierValeur(l.Parent, l.Nom, 0, "x", true));
        EXPECT_FALSE(ModifierDrapeaux(l.Parent, l.Nom, 0, false, true));
        EXPECT_FALSE(SupprimerNoeud(l.Parent, l.Nom, 0));
        // Under a node that breaks the tree, nothing is created.
        if (l.Numero != 0) {
            EXPECT_FALSE(CreerNoeud(l.Numero, "Nouveau", 0, gnCardinal, true, "1"));
        }
    }
    EXPECT_EQ(XiNombreArticles(TableXiPublication()), avant);
    EXPECT_TRUE(ModifierValeur(1, "NomEtablissement", 0, "Coll\xe8ge", true));
}

TEST_P(ArbreCasse, TheRebuildDeletesTheBrokenRowsAndBuildsTheWholeDefaultTree) {
    TCaptureErreurs erreurs;
    InitialiserParametresPublication();
    EXPECT_TRUE(LignesHorsArbre().empty());
    const std::int32_t espace = ChercherNoeudPublication(0, "Espace", 0);
    ASSERT_NE(espace, 0);
    EXPECT_NE(ChercherNoeudPublication(espace, "Onglet", 5), 0);
    const std::string enseignants = Espace(0);
    EXPECT_NE(enseignants.find("<Espace>"), std::string::npos);
    EXPECT_EQ(enseignants.find("Chaine"), std::string::npos);

    // The same rows as a rebuild of an empty table, but for the numbers.
    const auto noms = [] {
        std::vector<std::string> v;
        TGardePositionPublication garde;
        for (bool ok = XiPremier(TableXiPublication(), 3); ok; ok = XiSuivant(TableXiPublication(), 3))
            v.push_back(LireTexteCourtFixe(TablePublication()->Nom, kTailleNomNoeud));
        std::sort(v.begin(), v.end());
        return v;
    };
    const auto reconstruit = noms();
    CreerTablePublication();
    InitialiserParametresPublication();
    EXPECT_EQ(reconstruit, noms());
}

TEST_P(ArbreCasse, DeletingTheUnseenRowsDeletesEveryRowOnce) {
    TCaptureErreurs erreurs;
    EffacerMarquesVues();
    SupprimerNoeudsNonVus();
    EXPECT_EQ(XiNombreArticles(TableXiPublication()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Arbres, ArbreCasse, ::testing::ValuesIn(ArbresCasses()),
                         [](const ::testing::TestParamInfo<TArbreCasse>& i) {
                             std::string nom;
                             for (const char c : std::string(i.param.Nom))
                                 if (std::isalnum(static_cast<unsigned char>(c))) nom += c;
                             return nom;
                         });

}  // namespace
