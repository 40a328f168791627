// The publication settings' writers in request mode, against the database-server test peer: the exact
// request bytes, and the replica left as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/essai_chemin_test.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "webserver/spacesettings/arbre_publication.h"
#include "webserver/spacesettings/essai_base_publication_test.h"
#include "webserver/spacesettings/noeuds_publication.h"

namespace {

using Octets = std::vector<std::uint8_t>;

class PublicationRequete : public essai_chemin::TEssaiChemin {
  protected:
    void SetUp() override {
        TEssaiChemin::SetUp();
        if (HasFatalFailure()) return;
        essai_base_publication::Ouvrir(Base);
        // One folder and one value, made in local mode.
        ModeLocal(true);
        ASSERT_TRUE(CreerNoeud(0, "Divers", 0, gnDossier, true, ""));
        ASSERT_TRUE(CreerNoeud(1, "Nom", 0, gnChaine, true, "Coll\xe8ge"));
        ModeLocal(false);
        Signaux.clear();
    }
    void TearDown() override {
        essai_base_publication::Fermer();
        TEssaiChemin::TearDown();
    }
    TVelNetBase Base;
};

// Each writer goes to the test peer as a request, and its answer is taken from the peer, not from
// the table.
TEST_F(PublicationRequete, EachWriterSendsItsCodeParameterAndDataAndLeavesTheTable) {
    // The peer answers 0 to a creation, so CreerNoeud answers False even though its request was
    // sent.
    Repondre(0x802D0100, 0);  // the creation refused: nothing becomes current
    EXPECT_FALSE(CreerNoeud(1, "Taille", 2, gnCardinal, true, "12"));
    EXPECT_TRUE(ModifierValeur(1, "Nom", 0,
                               "Lyc\xe9"
                               "e",
                               true));
    EXPECT_TRUE(ModifierDrapeaux(1, "Nom", 0, false, false));
    EXPECT_TRUE(SupprimerNoeud(1, "Nom", 0));

    const auto r = Requetes();
    ASSERT_EQ(r.size(), 4u);
    // The creation data is the network row without its leading node number: parent at 0, name
    // length at 4 and name from 5, index at 36, value length at 40 and text from 41, default value
    // length at 296 and text from 297, kind at 552, active at 553, and the modified byte at 554
    // left 0.
    Octets creation(556, 0);
    EncoderFixe32(creation.data(), 1);  // parent
    creation[4] = 6;
    std::memcpy(creation.data() + 5, "Taille", 6);
    EncoderFixe32(creation.data() + 36, 2);  // index
    creation[40] = 2;
    std::memcpy(creation.data() + 41, "12", 2);
    // The default value repeats the value "12", as a new node's value is also its default.
    creation[296] = 2;
    std::memcpy(creation.data() + 297, "12", 2);
    creation[552] = gnCardinal;
    creation[553] = 1;
    EXPECT_EQ(r[0]->Requete, 0x802D0100u);
    EXPECT_EQ(r[0]->Valeur, 0u);
    EXPECT_EQ(r[0]->Donnees, creation);

    // The value goes as a 256-byte text: a length byte, 5 here, then the single-byte characters,
    // the rest zero.
    Octets valeur(256, 0);
    valeur[0] = 5;
    std::memcpy(valeur.data() + 1,
                "Lyc\xe9"
                "e",
                5);
    EXPECT_EQ(r[1]->Requete, 0x802D0201u);
    // Parameter 2 is the node number of "Nom", the child of folder 1.
    EXPECT_EQ(r[1]->Valeur, 2u);
    EXPECT_EQ(r[1]->Donnees, valeur);
    EXPECT_EQ(r[2]->Requete, 0x802D0203u);
    EXPECT_EQ(r[2]->Valeur, 2u);
    // Only the active byte, 0 for false, is sent; the modified flag is not part of the data.
    EXPECT_EQ(r[2]->Donnees, Octets{0});
    EXPECT_EQ(r[3]->Requete, 0x802D0300u);
    EXPECT_EQ(r[3]->Valeur, 2u);
    EXPECT_TRUE(r[3]->Donnees.empty());

    // The replica is unchanged until the server's orders come back.
    EXPECT_EQ(LireParametrePublicationChaine(1, "Nom", 0), "Coll\xe8ge");
    EXPECT_TRUE(LireParametrePublicationActif(1, "Nom", 0));
    // Still the two rows made in SetUp: the creation was only requested.
    EXPECT_EQ(XiNombreArticles(TableXiPublication()), 2u);
    EXPECT_TRUE(Signaux.empty());
}

// In request mode the default tree is one request, code 0x802D0000, parameter 0 and no data, and
// the replica keeps its two rows.
TEST_F(PublicationRequete, TheDefaultTreeIsAskedOfTheServer) {
    InitialiserParametresPublication();
    const auto r = Requetes();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->Requete, 0x802D0000u);
    EXPECT_EQ(r[0]->Valeur, 0u);
    EXPECT_TRUE(r[0]->Donnees.empty());
    EXPECT_EQ(XiNombreArticles(TableXiPublication()), 2u);
}

}  // namespace
