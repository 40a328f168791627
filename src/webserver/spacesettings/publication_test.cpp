// The publication settings tree over a replica base in local mode: network rows, readers, writers, the
// default tree and its rebuild, the space parameters and the display helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "clientserver/data/custom_net_donnee.h"
#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "dataengines/xi/verrou_xi.h"
#include "foundation/results/puits_erreurs.h"
#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/parameters/variables_parametres.h"
#include "timetable/sites/sites.h"
#include "webserver/spacesettings/arbre_publication.h"
#include "webserver/spacesettings/composer_parametres.h"
#include "webserver/spacesettings/essai_base_publication_test.h"
#include "webserver/spacesettings/noeuds_publication.h"
#include "webserver/spacesettings/sources_publication.h"
#include "webserver/xml/xml_donnees.h"

namespace {

using Octets = std::vector<std::uint8_t>;

// Opens the publication base, takes the data client's exclusive mode so writers change the local
// tables, counts every signalled change in Signaux and answers the keywords prof, etu and inv for
// spaces 0, 1 and any other.
class Publication : public ::testing::Test {
  protected:
    void SetUp() override {
        essai_base_publication::Ouvrir(Base);
        ClientLocal.emplace(true);
        DefinirCrochetSignalerModification([this] { ++Signaux; });
        SourcesPublication().MotCleEspace = [](std::int32_t e) {
            return std::string(e == 0 ? "prof" : e == 1 ? "etu" : "inv");
        };
    }
    // Each global the tests touch is put back: the client, the signal hook, the sources, the
    // school name and the site settings, so no test sees another's state.
    void TearDown() override {
        ClientLocal.reset();
        DefinirCrochetSignalerModification({});
        SourcesPublication() = {};
        VariablesParametres().NomEtablissement.clear();
        ObtenirSites().InitialiserParametres();
        essai_base_publication::Fermer();
    }
    // The data client holding its exclusive mode: the change path works on the local tables.
    std::optional<essai_client_identifie::TClientNonConnecte> ClientLocal;

    static std::uint32_t NombreNoeuds() { return XiNombreArticles(TableXiPublication()); }

    // Every row as text, in node-number order.
    static std::vector<std::string> Lignes() {
        // The walk moves the table's current row, so the guard is held for the whole loop.
        std::vector<std::string> lignes;
        TGardePositionPublication garde;
        for (bool ok = XiPremier(TableXiPublication(), 2); ok; ok = XiSuivant(TableXiPublication(), 2)) {
            const TNoeudPublication& n = *TablePublication();
            // A row reads as number/parent/name[index]=value|default, then kind, active and
            // modified digits; for example a cardinal node 2 under folder 1 named Taille with
            // value 12 reads "2/1/Taille[0]=12|12 110".
            lignes.push_back(std::to_string(n.NumeroNoeud) + "/" + std::to_string(n.Parent) + "/" +
                             LireTexteCourtFixe(n.Nom, kTailleNomNoeud) + "[" + std::to_string(n.Index) +
                             "]=" + LireTexteCourtFixe(n.Valeur, kTailleValeurNoeud) + "|" +
                             LireTexteCourtFixe(n.ValeurDefaut, kTailleValeurNoeud) + " " +
                             std::to_string(n.Genre) + std::to_string(n.Actif) + std::to_string(n.Modifie));
        }
        return lignes;
    }

    // Composes one space's own parameters and the general ones under a "Parametres" root and
    // answers the XML text.
    static std::string Espace(std::int32_t Numero) {
        TDocumentXml doc = TXmlDonnees::CreerDocument("", "", false);
        pugi::xml_node racine = TXmlDonnees::AjouterRacine(doc, "Parametres");
        // The composers read the replica without positioning any table, under a read-only scope.
        const TPorteeLectureSeuleXi lectureSeule;  // the composer positions no table
        ComposerParametresEspace(TVueReplique{}, racine, Numero);
        ComposerParametresGeneraux(TVueReplique{}, racine, Numero);
        return TXmlDonnees::EnregistrerDansChaine(doc);
    }

    TVelNetBase Base;
    int Signaux = 0;
};

// The network row lays out the node number at 0, parent at 4, name length at 8 and name from 9,
// index at 40, value at 44, default value at 300, kind at 556, active at 557 and modified at 558.
TEST_F(Publication, NetworkRowsConvertBothWaysWithLengthsClampedAndTheHighestNumberRaised) {
    Octets net(kTailleReseauPublication, 0);
    EncoderFixe32(net.data(), 412);
    EncoderFixe32(net.data() + 4, 7);
    net[8] = 200;  // a name length past the field: 30 characters kept
    std::memset(net.data() + 9, 'n', 30);
    EncoderFixe32(net.data() + 40, 3);
    net[44] = 3;
    std::memcpy(net.data() + 45, "abc", 3);
    net[300] = 2;
    std::memcpy(net.data() + 301, "de", 2);
    net[556] = gnChaine;
    net[557] = 1;
    net[558] = 1;
    TNoeudPublication n{};
    // A row converted in creation mode raises the highest node number to its own, 412 here.
    ASSERT_TRUE(ReseauVersNoeud(net.data(), &n, 0, GM_Creation));
    EXPECT_EQ(n.NumeroNoeud, 412);
    EXPECT_EQ(n.Parent, 7);
    EXPECT_EQ(LireTexteCourtFixe(n.Nom, kTailleNomNoeud), std::string(30, 'n'));
    EXPECT_EQ(n.Index, 3);
    EXPECT_EQ(LireTexteCourtFixe(n.Valeur, kTailleValeurNoeud), "abc");
    EXPECT_EQ(LireTexteCourtFixe(n.ValeurDefaut, kTailleValeurNoeud), "de");
    EXPECT_EQ(NumeroNoeudLePlusHaut(), 412);

    // The buffer starts as 0xEE so any byte the conversion left unwritten would show in the
    // comparison.
    Octets retour(kTailleReseauPublication, 0xEE);
    ASSERT_TRUE(NoeudVersReseau(&n, retour.data(), 0, GM_Modification));
    // The only change from the row sent in is the name length, clamped from 200 to 30.
    net[8] = 30;
    EXPECT_EQ(retour, net);
}

// The highest node number is the table's: numbers noted from several threads at once leave the highest of
// them, and a lower one noted afterwards changes nothing.
TEST_F(Publication, TheHighestNumberNotedFromSeveralThreadsIsTheHighest) {
    // Four threads note depart + i*4 + t for i from 0 to 4999, so together they note every number
    // from depart to depart + 4999*4 + 3 = depart + 19999.
    const std::int32_t depart = NumeroNoeudLePlusHaut();
    std::vector<std::thread> fils;
    for (std::int32_t t = 0; t < 4; ++t)
        fils.emplace_back([t, depart] {
            for (std::int32_t i = 0; i < 5000; ++i)
                NoterNumeroNoeud(depart + i * 4 + t);
        });
    for (std::thread& f : fils)
        f.join();
    EXPECT_EQ(NumeroNoeudLePlusHaut(), depart + 19999);
    NoterNumeroNoeud(depart);
    EXPECT_EQ(NumeroNoeudLePlusHaut(), depart + 19999);
}

TEST_F(Publication, WritersChangeNoteAndSignalAndAnswerFalseWhenNothingChanges) {
    ASSERT_TRUE(CreerNoeud(0, "Divers", 0, gnDossier, true, ""));
    // The first node of the empty table takes number 1, and the lookup matches "divers" against
    // "Divers".
    const std::int32_t d = ChercherNoeudPublication(0, "divers", 0);  // names compare without case
    ASSERT_EQ(d, 1);
    EXPECT_FALSE(CreerNoeud(0, "DIVERS", 0, gnDossier, true, ""));  // (parent, name, index) is unique
    ASSERT_TRUE(CreerNoeud(d, "Taille", 0, gnCardinal, true, "12"));
    EXPECT_EQ(ChercherNoeudPublication(d, "Taille", 0), 0);  // not a folder
    EXPECT_EQ(LireParametrePublicationCardinal(d, "Taille", 0), 12u);
    // Two signals: the refused duplicate creation changed nothing and signalled nothing.
    EXPECT_EQ(Signaux, 2);

    // Same value and same flag: ModifierValeur answers False and does not signal.
    EXPECT_FALSE(ModifierValeur(d, "Taille", 0, "12", false));
    EXPECT_TRUE(ModifierValeur(d, "Taille", 0, "14", true));
    EXPECT_EQ(LireParametrePublicationCardinal(d, "Taille", 0), 14u);
    // After the last change the flags are already active and modified, so this call changes
    // nothing.
    EXPECT_FALSE(ModifierDrapeaux(d, "Taille", 0, true, true));
    EXPECT_TRUE(ModifierDrapeaux(d, "Taille", 0, false, true));
    EXPECT_FALSE(LireParametrePublicationActif(d, "Taille", 0));
    EXPECT_EQ(Signaux, 4);
    EXPECT_TRUE(SupprimerNoeud(d, "Taille", 0));
    EXPECT_FALSE(SupprimerNoeud(d, "Taille", 0));
    EXPECT_EQ(LireParametrePublicationCardinal(d, "Taille", 0), 0u);
    // The failed second deletion adds no signal, leaving five.
    EXPECT_EQ(Signaux, 5);
}

TEST_F(Publication, TypedReadersConvertTheirKindAndGiveDefaultsOtherwise) {
    struct Cas {
        const char* Valeur;
        bool Attendu;
    };
    std::int32_t i = 0;
    // "True" and "vrai" count as true in any case; "oui" and an empty text are false.
    for (const Cas& c : {Cas{"vrai", true}, Cas{"VRAI", true}, Cas{"1", true}, Cas{"True", true},
                         Cas{"faux", false}, Cas{"oui", false}, Cas{"", false}}) {
        ASSERT_TRUE(CreerNoeud(0, "B", i, gnBooleen, true, c.Valeur));
        EXPECT_EQ(LireParametrePublicationBooleen(0, "B", i), c.Attendu) << c.Valeur;
        ++i;
    }
    ASSERT_TRUE(CreerNoeud(0, "C", 0, gnCouleur, true, "#FF0000"));
    ASSERT_TRUE(CreerNoeud(0, "C", 1, gnCouleur, true, "rouge"));
    ASSERT_TRUE(CreerNoeud(0, "T", 0, gnChaine, true, "texte"));
    // "#FF0000" converts with its red part in the lowest byte, giving 0x0000FF.
    EXPECT_EQ(LireParametrePublicationCouleur(0, "C", 0), 0x0000FFu);
    // "rouge" does not convert, so the reader answers the Defaut passed, 7; index 2 does not
    // exist, so the next call answers its Defaut, 9.
    EXPECT_EQ(LireParametrePublicationCouleur(0, "C", 1, 7), 7u);
    EXPECT_EQ(LireParametrePublicationCouleur(0, "C", 2, 9), 9u);
    EXPECT_EQ(LireParametrePublicationChaine(0, "T", 0), "texte");
    // A string node read as a cardinal counts as absent and gives 0.
    EXPECT_EQ(LireParametrePublicationCardinal(0, "T", 0), 0u);  // another kind reads as absent
    EXPECT_FALSE(LireParametrePublicationActif(0, "Absent", 0));
}

// A node read again is the node as it is now: after its value changed, after it was deleted and its record
// taken by another node, after it was created again elsewhere, and under another case of its name.
TEST_F(Publication, ANodeReadAgainIsReadAsItIsNow) {
    ASSERT_TRUE(CreerNoeud(0, "Dossier", 0, gnDossier, true, ""));
    const std::int32_t dossier = ChercherNoeudPublication(0, "Dossier", 0);
    ASSERT_TRUE(CreerNoeud(dossier, "Valeur", 1, gnCardinal, true, "1"));
    EXPECT_EQ(LireParametrePublicationCardinal(dossier, "Valeur", 1), 1u);
    ASSERT_TRUE(ModifierValeur(dossier, "Valeur", 1, "2", true));
    EXPECT_EQ(LireParametrePublicationCardinal(dossier, "Valeur", 1), 2u);
    EXPECT_EQ(LireParametrePublicationCardinal(dossier, "VALEUR", 1), 2u);
    ASSERT_TRUE(SupprimerNoeud(dossier, "Valeur", 1));
    EXPECT_EQ(LireParametrePublicationCardinal(dossier, "Valeur", 1), 0u);
    // "Autre" is created with index 1 where "Valeur" was just deleted.
    ASSERT_TRUE(CreerNoeud(dossier, "Autre", 1, gnCardinal, true, "7"));  // takes the freed record
    // Where the readers last found "Valeur" now holds "Autre", and the reader must not answer it
    // for "Valeur".
    EXPECT_EQ(LireParametrePublicationCardinal(dossier, "Valeur", 1), 0u);
    ASSERT_TRUE(CreerNoeud(dossier, "Valeur", 1, gnCardinal, true, "3"));
    EXPECT_EQ(LireParametrePublicationCardinal(dossier, "Valeur", 1), 3u);
    EXPECT_EQ(LireParametrePublicationCardinal(dossier, "Autre", 1), 7u);
    // Same name, another index: absent.
    EXPECT_EQ(LireParametrePublicationCardinal(dossier, "Valeur", 2), 0u);
}

// Readers leave the caller's current row as it was (a row, or none), whether the node they read exists.
TEST_F(Publication, ReadersKeepTheCallersCurrentRow) {
    ASSERT_TRUE(CreerNoeud(0, "Dossier", 0, gnDossier, true, ""));
    const std::int32_t dossier = ChercherNoeudPublication(0, "Dossier", 0);
    ASSERT_TRUE(CreerNoeud(dossier, "B", 0, gnBooleen, true, "vrai"));
    ASSERT_TRUE(CreerNoeud(0, "T", 0, gnChaine, true, "texte"));
    ASSERT_TRUE(PositionnerNoeud(0, "T", 0));
    // The readers run twice, first with the row of "T" current, then with no current row (0).
    for (const std::uint32_t courant : {XiNumeroCourant(TableXiPublication()), 0u}) {
        XiLireNumero(TableXiPublication(), courant);
        EXPECT_TRUE(LireParametrePublicationBooleen(dossier, "B", 0));
        EXPECT_FALSE(LireParametrePublicationBooleen(dossier, "Absent", 0));
        EXPECT_EQ(ChercherNoeudPublication(0, "Dossier", 0), dossier);
        EXPECT_EQ(EnfantsNoeud(dossier).size(), 1u);
        const TLigneLue<TNoeudPublication> lu = NoeudLu(dossier, "b", 0);  // names compare without case
        ASSERT_TRUE(lu);
        EXPECT_EQ(LireTexteCourtFixe(lu->Valeur, kTailleValeurNoeud), "vrai");
        // With an empty name and index 0 the parent argument is the node number, so the same row
        // is found.
        EXPECT_EQ(NoeudLu(lu->NumeroNoeud, "", 0).Numero, lu.Numero);
        EXPECT_FALSE(NoeudLu(dossier, "B", 1));
        // A node number past kNumeroNoeudMax is absent.
        EXPECT_FALSE(NoeudLu(kNumeroNoeudMax + 1, "", 0));
        EXPECT_EQ(XiNumeroCourant(TableXiPublication()), courant);
        // The current row's buffer still holds what the caller had: "texte", or nothing when no
        // row was current.
        EXPECT_EQ(LireTexteCourtFixe(TablePublication()->Valeur, kTailleValeurNoeud),
                  courant != 0 ? "texte" : "");
    }
}

// A second build finds every node and changes no row: same numbers, values, defaults and flags.
TEST_F(Publication, TheDefaultTreeBuiltTwiceLeavesTheSameRows) {
    InitialiserParametresPublication();
    const auto premiere = Lignes();
    ASSERT_GT(premiere.size(), 500u);
    // Well over 500 nodes, all numbered below kNumeroNoeudMax.
    EXPECT_LT(NumeroNoeudLePlusHaut(), kNumeroNoeudMax);
    InitialiserParametresPublication();
    EXPECT_EQ(Lignes(), premiere);
}

// The school name set before the build becomes the NomEtablissement value under Divers.
TEST_F(Publication, ARebuildKeepsUserValuesResetsOthersAndDropsVanishedNodes) {
    VariablesParametres().NomEtablissement =
        "Lyc\xe9"
        "e du Parc";
    InitialiserParametresPublication();
    const std::int32_t accueil = ChercherNoeudPublication(0, "PageAccueil", 0);
    const std::int32_t divers = ChercherNoeudPublication(0, "Divers", 0);
    ASSERT_NE(accueil, 0);
    EXPECT_EQ(LireParametrePublicationChaine(divers, "NomEtablissement", 0),
              "Lyc\xe9"
              "e du Parc");
    // Written as a user change (Modifie true), so the rebuild keeps 200.
    ASSERT_TRUE(ModifierValeur(accueil, "EnteteHauteurFixe", 0, "200", true));
    // Written with Modifie false, so the rebuild gives it back its default, 26.
    ASSERT_TRUE(ModifierValeur(accueil, "NomEtablissementTailleTexte", 0, "30", false));
    // "Ancien" is no node of the default tree; the rebuild never marks it seen and deletes it.
    ASSERT_TRUE(CreerNoeud(divers, "Ancien", 0, gnCardinal, true, "1"));
    InitialiserParametresPublication();
    EXPECT_EQ(LireParametrePublicationCardinal(accueil, "EnteteHauteurFixe", 0), 200u);
    EXPECT_EQ(LireParametrePublicationCardinal(accueil, "NomEtablissementTailleTexte", 0), 26u);
    EXPECT_EQ(LireValeurPublication(gnCardinal, divers, "Ancien", 0), "");
}

// A node numbered 25000 is past the seen marks, so no build marks it and the rebuild deletes it.
TEST_F(Publication, NodesNumberedAbove20000AreNeverMarkedAndGoWithTheRebuild) {
    InitialiserParametresPublication();
    const std::uint32_t avant = NombreNoeuds();
    // A row read from a base with a number past the marks.
    Octets net(kTailleReseauPublication, 0);
    EncoderFixe32(net.data(), 25000);
    net[8] = 6;
    std::memcpy(net.data() + 9, "Divers", 6);
    EncoderFixe32(net.data() + 40, 9);
    net[556] = gnDossier;
    net[557] = 1;
    TNoeudPublication* l = TablePublication();
    // The current row buffer is zeroed so no bytes of the previous row remain before it is filled
    // and appended as a new row.
    std::memset(l, 0, sizeof *l);
    // Converting in creation mode raises the highest node number to 25000.
    ASSERT_TRUE(ReseauVersNoeud(net.data(), l, 0, GM_Creation));
    ASSERT_TRUE(XiAjouter(TableXiPublication()));
    EXPECT_EQ(NombreNoeuds(), avant + 1);
    EXPECT_FALSE(NoeudVu(25000));
    // Creations stop at the last number the marks hold.
    EXPECT_FALSE(CreerNoeud(0, "Nouveau", 0, gnDossier, true, ""));
    InitialiserParametresPublication();
    EXPECT_EQ(ChercherNoeudPublication(25000, "", 0), 0);
}

TEST_F(Publication, TheResetStepLeavesTheTreeAloneUnderOption0x20) {
    // The after-load step is set to the default tree's build; it is cleared at the end so other
    // tests do not run it.
    DefinirEtapeReinitialisationPublication(&InitialiserParametresPublication);
    auto* psi = dynamic_cast<TNetXi*>(Base.GetDonnee(38));
    ASSERT_NE(psi, nullptr);
    // Under kOptionSansArbrePublication loading builds nothing and the table stays empty; with no
    // options the tree is built.
    Base.Options = kOptionSansArbrePublication;
    EXPECT_EQ(psi->FaireApresChargementFichier(), nullptr);
    EXPECT_EQ(NombreNoeuds(), 0u);
    Base.Options = 0;
    EXPECT_EQ(psi->FaireApresChargementFichier(), nullptr);
    EXPECT_GT(NombreNoeuds(), 0u);
    DefinirEtapeReinitialisationPublication(nullptr);
}

// Onglet 5 under Espace holds a password; it is given a value and made active and user-modified
// before the teachers' space is composed.
TEST_F(Publication, SpaceParametersHoldTheirOwnSpaceOnlyAndNeverATabPassword) {
    InitialiserParametresPublication();
    const std::int32_t salles =
        ChercherNoeudPublication(ChercherNoeudPublication(0, "Espace", 0), "Onglet", 5);
    ASSERT_NE(salles, 0);
    ASSERT_TRUE(ModifierValeur(salles, "MotDePasse", 0, "s3cret", true));
    ASSERT_TRUE(ModifierDrapeaux(salles, "MotDePasse", 0, true, true));

    const std::string enseignants = Espace(0);
    // Neither the password text nor a MotDePasse of the string kind (T="3") reaches the space;
    // only its label, of kind 9, does.
    EXPECT_EQ(enseignants.find("s3cret"), std::string::npos);
    EXPECT_EQ(enseignants.find("<MotDePasse T=\"3\""), std::string::npos);
    EXPECT_NE(enseignants.find("<MotDePasse T=\"9\""), std::string::npos);  // the label goes
    EXPECT_EQ(enseignants.find("<PageAccueil>"), std::string::npos);
    EXPECT_NE(enseignants.find("<AvecIdentification T=\"2\"><![CDATA[vrai]]>"), std::string::npos);
    std::size_t espaces = 0;
    for (std::size_t p = enseignants.find("<Espace>"); p != std::string::npos;
         p = enseignants.find("<Espace>", p + 1))
        ++espaces;
    // The teachers' space holds exactly one Espace element, its own.
    EXPECT_EQ(espaces, 1u);
    EXPECT_NE(enseignants.find("<Ressource>"), std::string::npos);

    const std::string accueil = Espace(3);
    auto doc = TXmlDonnees::CreerDocument(accueil, "", false);
    std::vector<std::string> hauts;
    for (pugi::xml_node n : doc->document_element().children())
        hauts.emplace_back(n.name());
    // Space 3 composes as the home page: Divers, PageAccueil and ParametreGeneral at its top, in
    // that order.
    EXPECT_EQ(hauts, (std::vector<std::string>{"Divers", "PageAccueil", "ParametreGeneral"}));
}

TEST_F(Publication, AnInactiveSpaceLosesItsUrlOnTheHomePage) {
    InitialiserParametresPublication();
    // The home page holds the address keyword of each space; "etu" is that of space 1.
    EXPECT_NE(Espace(3).find("<![CDATA[etu]]>"), std::string::npos);
    // Making space 1 inactive removes only its keyword; "prof" and "inv" remain.
    ASSERT_TRUE(ModifierDrapeaux(0, "Espace", 1, false, true));
    const std::string accueil = Espace(3);
    EXPECT_EQ(accueil.find("<![CDATA[etu]]>"), std::string::npos);
    EXPECT_NE(accueil.find("<![CDATA[prof]]>"), std::string::npos);
    EXPECT_NE(accueil.find("<![CDATA[inv]]>"), std::string::npos);
}

// Without the HTTP data module's keywords the home page still composes, its addresses empty, and the missing
// source is reported once per space.
TEST_F(Publication, AHomePageWithoutKeywordsReportsIt) {
    SourcesPublication().MotCleEspace = nullptr;
    InitialiserParametresPublication();
    // Errors reported while the home page composes go to this collector.
    TPuitsErreursCollecteur puits;
    TRemplacementPuitsErreurs remplacement(puits);
    const std::string accueil = Espace(3);
    EXPECT_NE(accueil.find("<Url"), std::string::npos);
    EXPECT_EQ(accueil.find("<![CDATA[etu]]>"), std::string::npos);
    const auto erreurs = puits.Erreurs();
    // Three errors, one for each space listed on the home page, each naming SourcesPublication.
    ASSERT_EQ(erreurs.size(), 3u);
    EXPECT_EQ(erreurs[0].Origine, "SourcesPublication");
}

TEST_F(Publication, GeneralParametersCarryTheBaseCalendar) {
    TDonneesParametresGeneraux d;
    // One character per weekday, 1 for a working day, gives "1111100".
    d.JoursOuvres = {true, true, true, true, true, false, false};
    d.NombreJoursOuvres = 5;
    // 365 holidays, the first one set, give "1" and 364 zeros.
    d.JoursFeries.assign(365, false);
    d.JoursFeries[0] = true;
    d.PlacesParHeure = 2;
    // The hour labels and the end label are joined with "!!", an empty label leaving "!!!!", so
    // "8h00", "", "9h00" and "9h30" give "8h00!!!!9h00!!9h30".
    d.LibellesHeures = {"8h00", "", "9h00"};
    d.LibelleFin = "9h30";
    d.PauseDejeuneDefinie = true;
    d.PauseOption1 = true;
    TDocumentXml doc = TXmlDonnees::CreerDocument("", "", false);
    ComposerParametresGeneraux(TXmlDonnees::AjouterRacine(doc, "Parametres"), 0, d);
    const std::string g = TXmlDonnees::EnregistrerDansChaine(doc);
    EXPECT_NE(g.find("<JoursOuvres T=\"10\"><![CDATA[1111100]]>"), std::string::npos) << g;
    EXPECT_NE(g.find("<JoursFeries T=\"8\"><![CDATA[1" + std::string(364, '0') + "]]>"), std::string::npos);
    EXPECT_NE(g.find("<![CDATA[8h00!!!!9h00!!9h30]]>"), std::string::npos);
    // With the lunch break defined under option 1 the element carries G="0", never G="1".
    EXPECT_NE(g.find("<AvecPauseDejeune G=\"0\""), std::string::npos);
    EXPECT_EQ(g.find("<AvecPauseDejeune G=\"1\""), std::string::npos);
}

// With sites managed, position 1 is the subject (kind 0), position 4 kind 3 and position 10 the
// sites line (kind 10); without them, position 9 gives kind 8 and position 0 gives -1.
TEST_F(Publication, DisplayHelpersSkipTheSiteKindWhenSitesAreNotManaged) {
    InitialiserParametresPublication();
    const std::int32_t enseignants = ChercherNoeudPublication(0, "Ressource", 0);
    struct Cas {
        bool Sites;
        std::int32_t Position;
        bool Editable;
        std::int32_t Genre;
    };
    // The default positions: the subject first (1), the kinds 1 to 8 after it, the sites line at 10.
    for (const Cas& c :
         {Cas{true, 1, false, 0}, Cas{true, 4, false, 3}, Cas{true, 10, false, 10}, Cas{false, 9, false, 8},
          Cas{false, 0, false, -1}, Cas{true, 1, true, 0}, Cas{true, 9, true, 8}, Cas{true, 10, true, 10}}) {
        ObtenirSites().ModifierGestionSites(c.Sites ? 1 : 0, true);
        // The second argument is 0 for the editable list and 2 for the other.
        EXPECT_EQ(GenreAffichageParPosition(enseignants, c.Editable ? 0 : 2, c.Position, c.Editable), c.Genre)
            << c.Sites << " " << c.Position;
    }
    ObtenirSites().ModifierGestionSites(0, true);
    // Without sites the editable list holds 9 kinds and the other 8; with sites managed the
    // editable list grows to 10.
    EXPECT_EQ(NombreGenresAffichage(enseignants, 0), 9);
    EXPECT_EQ(NombreGenresAffichage(enseignants, 2), 8);
    ASSERT_TRUE(ModifierValeur(enseignants, "GenreCouleurCours", 0, "10", true));
    // Colour kind 10 is the site kind: it reads as 0 while sites are not managed and as 10 once
    // they are.
    EXPECT_EQ(LireGenreCouleurCours(enseignants), 0u);
    ObtenirSites().ModifierGestionSites(1, true);
    EXPECT_EQ(NombreGenresAffichage(enseignants, 0), 10);
    EXPECT_EQ(LireGenreCouleurCours(enseignants), 10u);
}

// Each tag ends with CRLF; a string value goes in CDATA, a cardinal goes as plain text.
TEST(EcritureNoeudPublication, TextWritersFrameTheValueAndSplitCData) {
    std::string s;
    EcrireBaliseOuvrante(s, "Espace");
    EcrireNoeudPublication(s, "Nom", gnChaine, "a]]>b");
    EcrireNoeudPublication(s, "Taille", gnCardinal, "12");
    EcrireBaliseFermante(s, "Espace");
    // A "]]>" inside the string splits it into two CDATA sections, "a]]" and ">b".
    EXPECT_EQ(
        s,
        "<Espace>\r\n<Nom T=\"3\"><![CDATA[a]]]]><![CDATA[>b]]></Nom>\r\n<Taille T=\"1\">12</Taille>\r\n"
        "</Espace>\r\n");
    auto doc = TXmlDonnees::CreerDocument(s, "", false);
    std::string nom;
    for (pugi::xml_node t : doc->document_element().child("Nom").children())
        nom += t.value();
    // Joining the Nom element's text children gives back the original "a]]>b".
    EXPECT_EQ(nom, "a]]>b");
}

}  // namespace
