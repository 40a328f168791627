/*
 * Checks the texts ValeurPublicationVraie accepts, and TParametresPublicationTable reading a tree
 * written through the Definir writers into an empty replica table with a local data client. It
 * covers active and inactive folders, the colour, cardinal, Boolean and string kinds, indexed path
 * steps and a set of paths that must read as empty.
 */
#include "webserver/spacesettings/lecteur_parametres_publication.h"

#include <gtest/gtest.h>

#include <optional>

#include "clientserver/data/custom_net_donnee.h"
#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "webserver/spacesettings/essai_base_publication_test.h"
#include "webserver/spacesettings/noeuds_publication.h"
#include "webserver/spacesettings/sources_publication.h"

namespace {

TEST(ValeurPublication, BooleanTexts) {
    for (const char* vrai : {"1", "true", "TRUE", "vrai", "Vrai"})
        EXPECT_TRUE(ValeurPublicationVraie(vrai)) << vrai;
    // The empty text, "oui" and a trailing space are all false: only the three words match, and
    // they must match exactly.
    for (const char* faux : {"", "0", "faux", "oui", "vrai "})
        EXPECT_FALSE(ValeurPublicationVraie(faux)) << faux;
}

// The settings tree of a replica base in local mode, a few nodes written through the tree's writers.
class ParametresPublicationTable : public testing::Test {
  protected:
    void SetUp() override {
        // Network base 0 gets its tables created empty before the client is made.
        essai_base_publication::Ouvrir(base_);
        ClientLocal.emplace(true);
    }
    void TearDown() override {
        // Undone in reverse: the client first, then the publication sources, then the tables and
        // network base 0.
        ClientLocal.reset();
        SourcesPublication() = {};
        essai_base_publication::Fermer();
    }
    // The data client holding its exclusive mode: the change path works on the local tables.
    std::optional<essai_client_identifie::TClientNonConnecte> ClientLocal;
    TVelNetBase base_;
};

TEST_F(ParametresPublicationTable, FoldersPathsKindsAndAbsentNodes) {
    TParametresPublicationTable lecteur;
    // Before any writer runs the table is empty, so even the home page reads inactive.
    EXPECT_FALSE(lecteur.LireParametrePublicationActif("PageAccueil", 0));

    const std::int32_t p = DefinirDossier(0, "PageAccueil", 0);
    // Red in the low byte: CouleurDeTexte swaps the byte order, so this reads back as "#FF0000"
    // below.
    DefinirCouleur(p, "Entete.CouleurFond", 0, 0x0000FF);  // red in the low byte
    DefinirCardinal(p, "EnteteHauteurFixe", 0, 150);
    DefinirBooleen(p, "AvecEnteteHauteurFixe", 0, true);
    // The folder has index 1, so paths to it must say "AccesEspace[1]".
    const std::int32_t a = DefinirDossier(p, "AccesEspace", 1);
    DefinirChaine(a, "NomEspace", 0, "Espace \xe9tudiants");
    DefinirChaine(DefinirDossier(0, "Divers", 0), "NomEtablissement", 0, "Universit\xe9");
    // Espace 2 exists but is inactive, while Espace 0 is never created; both must read false.
    DefinirDossier(0, "Espace", 2, false);

    EXPECT_TRUE(lecteur.LireParametrePublicationActif("PageAccueil", 0));
    EXPECT_FALSE(lecteur.LireParametrePublicationActif("Espace", 2));
    EXPECT_FALSE(lecteur.LireParametrePublicationActif("Espace", 0));
    EXPECT_EQ(lecteur.LireValeurPublication("PageAccueil", 0, "Entete.CouleurFond"), "#FF0000");
    EXPECT_EQ(lecteur.LireValeurPublication("PageAccueil", 0, "EnteteHauteurFixe"), "150");
    EXPECT_TRUE(
        ValeurPublicationVraie(lecteur.LireValeurPublication("PageAccueil", 0, "AvecEnteteHauteurFixe")));
    EXPECT_EQ(lecteur.LireValeurPublication("PageAccueil", 0, "AccesEspace[1]/NomEspace"),
              "Espace \xe9tudiants");
    EXPECT_EQ(lecteur.LireValeurPublication("Divers", 0, "NomEtablissement"), "Universit\xe9");
    // Index 0 of AccesEspace is absent, a step without brackets means index 0, "[x]" is not a
    // number, "Fils" hangs under a cardinal, and "" names no node.
    for (const char* absent : {"AccesEspace[0]/NomEspace", "AccesEspace/NomEspace", "Inconnu",
                               "AccesEspace[x]/N", "EnteteHauteurFixe/Fils", ""}) {
        SCOPED_TRACE(absent);
        EXPECT_EQ(lecteur.LireValeurPublication("PageAccueil", 0, absent), "");
    }
    // Espace 0 has no folder, so the walk stops at the root.
    EXPECT_EQ(lecteur.LireValeurPublication("Espace", 0, "CouleurFond"), "");
}

}  // namespace
