// The sites' and resources' operations in request mode against the database-server test peer: the code,
// parameter, data and wait flag each sends, how the answer positions the table, and that the local tables
// stay as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "timetable/global/essai_droits_test.h"
#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/essai_chemin_test.h"
#include "timetable/base/essai_octets_test.h"
#include "timetable/resources/operations_ressources.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/services_ressources.h"
#include "timetable/sites/sites.h"

namespace {

using essai_octets::Concatener;
using essai_octets::Entier;
using essai_octets::Octets;

class Requetes : public essai_chemin::TEssaiChemin {
  protected:
    void SetUp() override {
        TEssaiChemin::SetUp();
        if (HasFatalFailure()) return;
        TKsClientDonnees& c = Fiche->ClientDonnees();
        auto pre = c.OnPreRequeteAuServeur;
        c.OnPreRequeteAuServeur = [this, pre, &c](TKsClient& k, std::uint32_t& p) {
            pre(k, p);
            Attentes.push_back(c.AfficherAttenteRequete);
        };
        ServicesRessources() = TServicesRessources{};
        // The tables as the server's rows made them: two sites (numbers 40 and 80, identifiers 1 and 2), a
        // travel between them (number 16), a room (number 560) on the first.
        ObtenirSites().CreerTables();
        URessource::Creer();
        AjouterSite(40, 1, "Defaut");
        AjouterSite(80, 2, "Nord");
        nord = XiNumeroCourant(USite::Table);
        TypeArticleTrajetSite* t = UTrajetSite::Ligne();
        std::memset(static_cast<void*>(t), 0, sizeof *t);
        t->Numero = 16;
        t->Identifiant = 1;
        t->SiteA = 1;
        t->SiteB = 2;
        ASSERT_TRUE(XiAjouter(UTrajetSite::Table));
        trajet = XiNumeroCourant(UTrajetSite::Table);
        TypeArticleRessource* r = URessource::Ligne();
        ReinitialiserLigneRessource(*r, GR_Salle, 10);
        r->Numero = 560;
        r->Nom.Affecter("A101");
        r->NumeroExterne = 1;
        r->Site = 1;
        ASSERT_TRUE(XiAjouter(URessource::Table));
        salle = XiNumeroCourant(URessource::Table);
        // The resources' counter as such rows come with it: a local creation numbers the next one 2, whatever
        // the tests run before left in it.
        CompteursTables()[kIndiceCompteurRessources] = 1;
    }
    void TearDown() override {
        URessource::Liberer();
        ObtenirSites().LibererTables();
        TEssaiChemin::TearDown();
    }

    void AjouterSite(std::int32_t Numero, std::int32_t Identifiant, const char* Nom) {
        TypeArticleSite* s = USite::Ligne();
        std::memset(static_cast<void*>(s), 0, sizeof *s);
        s->Numero = Numero;
        s->Identifiant = Identifiant;
        s->Nom.Affecter(Nom);
        ASSERT_TRUE(XiAjouter(USite::Table));
    }

    void Verifier(std::size_t Rang, TypeCodeTraitement Code, std::uint32_t Valeur, const Octets& Donnees,
                  std::uint8_t Attente) {
        const auto r = essai_chemin::TEssaiChemin::Requetes();
        ASSERT_GT(r.size(), Rang);
        EXPECT_EQ(r[Rang]->Requete, Code);
        EXPECT_EQ(r[Rang]->Valeur, Valeur);
        EXPECT_EQ(r[Rang]->Donnees, Donnees);
        ASSERT_GT(Attentes.size(), Rang);
        EXPECT_EQ(Attentes[Rang], Attente);
    }

    std::vector<std::uint8_t> Attentes;
    std::uint32_t nord = 0, trajet = 0, salle = 0;
};

Octets Nom31(const char* Nom) {
    Octets o(31, 0);
    o[0] = static_cast<std::uint8_t>(std::strlen(Nom));
    std::memcpy(o.data() + 1, Nom, o[0]);
    return o;
}

TEST_F(Requetes, SiteOperationsSendTheirRecordsAndTheListFormsTheirSelection) {
    TSites& s = ObtenirSites();
    Repondre(kCreerSite, 1, Entier(80));
    ASSERT_TRUE(s.CreerSite("Sud", 0x10));
    EXPECT_EQ(XiNumeroCourant(USite::Table), nord);  // positioned on the answered number
    Octets creation = Nom31("Sud");
    creation.resize(32, 0);
    creation = Concatener({creation, Entier(0x10)});
    Verifier(0, kCreerSite, 0, creation, 0);

    ASSERT_TRUE(XiLireNumero(USite::Table, nord));
    ASSERT_TRUE(s.RenommerSite("Septentrion"));
    Verifier(1, kRenommerSite, 80, Nom31("Septentrion"), 0);
    ASSERT_TRUE(s.ModifierCouleurSite(7));
    Verifier(2, kCouleurSite, 80, Entier(7), 0);

    TypeListeNumeros liste;
    ListeNumerosInitialiser(liste);
    ListeNumerosInserer(1, liste);
    ListeNumerosInserer(nord, liste);
    ListeNumerosInserer(55, liste);  // a missing row is not sent
    ASSERT_TRUE(s.RenommerSites(liste, "X"));
    Verifier(3, kRenommerSites, 0, Concatener({Nom31("X"), Entier(2), Entier(40), Entier(80)}), 1);
    ASSERT_TRUE(s.ModifierCouleurSites(liste, 9));
    Verifier(4, kCouleurSites, 0, Concatener({Entier(9), Entier(2), Entier(40), Entier(80)}), 1);

    // The answer to a deletion lists the rows deleted: it replaces the caller's list.
    Repondre(kSupprimerSites, 1, Concatener({Entier(1), Entier(80)}));
    ASSERT_TRUE(s.SupprimerSites(liste));
    Verifier(5, kSupprimerSites, 0, Concatener({Entier(2), Entier(40), Entier(80)}), 1);
    ASSERT_EQ(liste.Nombre, 1u);
    EXPECT_EQ(liste.Elements[0], nord);

    ASSERT_TRUE(XiLireNumero(USite::Table, nord));
    ASSERT_TRUE(s.SupprimerSite());
    Verifier(6, kSupprimerSite, 80, {}, 0);

    // The travels.
    Repondre(kCreerTrajet, 1, Entier(16));
    ASSERT_TRUE(s.CreerTrajet(nord, 1, -2));
    Verifier(7, kCreerTrajet, 0, Concatener({Entier(2), Entier(1), Entier(static_cast<std::uint32_t>(-2))}),
             0);
    EXPECT_EQ(XiNumeroCourant(UTrajetSite::Table), trajet);
    ASSERT_TRUE(s.ModifierValeurTrajet(45));
    Verifier(8, kValeurTrajet, 16, Entier(45), 0);
    TypeListeNumeros trajets;
    ListeNumerosInitialiser(trajets);
    ListeNumerosInserer(trajet, trajets);
    ASSERT_TRUE(s.ModifierValeurTrajets(trajets, 50));
    Verifier(9, kValeurTrajets, 0, Concatener({Entier(50), Entier(1), Entier(16)}), 1);
    ASSERT_TRUE(s.SupprimerTrajet());
    Verifier(10, kSupprimerTrajet, 16, {}, 0);

    // A refused request answers False.
    Repondre(kCouleurSite, 0);
    ASSERT_TRUE(XiLireNumero(USite::Table, nord));
    EXPECT_FALSE(s.ModifierCouleurSite(3));

    // Nothing changed locally.
    EXPECT_EQ(XiNombreArticles(USite::Table), 2u);
    EXPECT_EQ(s.NomSite(nord), "Nord");
    EXPECT_EQ(s.CouleurSite(nord), 0);
    ASSERT_TRUE(XiLireNumero(UTrajetSite::Table, trajet));
    EXPECT_EQ(UTrajetSite::Ligne()->Valeur, 0);
    ListeNumerosLiberer(liste);
    ListeNumerosLiberer(trajets);
}

TEST_F(Requetes, ResourceOperationsSendTheirRecords) {
    // CreerRessource: the 92-byte record, then the table positioned on the answered number.
    Repondre(kCreerRessource, 1, Entier(560));
    ASSERT_TRUE(CreerRessource(GR_Enseignant, "Martin", "MA", "Paul", 0, 12, 1));
    EXPECT_EQ(XiNumeroCourant(URessource::Table), salle);
    Octets attendu(92, 0);
    attendu[0] = GR_Enseignant;
    const Octets nom = Nom31("Martin"), prenom = Nom31("Paul");
    std::copy(nom.begin(), nom.end(), attendu.begin() + 1);
    std::copy(prenom.begin(), prenom.end(), attendu.begin() + 32);
    attendu[63] = 2;
    attendu[64] = 'M';
    attendu[65] = 'A';
    attendu[84] = 12;
    attendu[88] = 1;
    Verifier(0, kCreerRessource, 0, attendu, 0);
    EXPECT_EQ(RequeteCreerRessource(GR_Enseignant, "Martin", "MA", "Paul", 0, 12, 1), attendu);

    // An answered number that is not in the table: False.
    Repondre(kCreerRessource, 1, Entier(9999));
    EXPECT_FALSE(CreerRessource(GR_Salle, "B", "B", {}, 0, 0, 0));

    ASSERT_TRUE(XiLireNumero(URessource::Table, salle));
    ASSERT_TRUE(ModifierSiteSalle(nord));
    Verifier(2, kModifierSiteSalle, 560, Entier(2), 0);
    EXPECT_EQ(URessource::Ligne()->Site, 1);  // unchanged until the server's order arrives

    TypeDomaineHebdomadaire w;
    w.Inclure(3);
    EXPECT_EQ(ModifierDomaineRessource(0, w), 0);
    Verifier(3, kModifierDomaineRessource, 560, Octets{0, 8, 0, 0, 0, 0, 0, 0}, 0);

    // Without the right nothing is sent.
    essai_droits::TDroitsConnectes droits;
    droits.Refuser({kDroitCreerSalles});
    EXPECT_FALSE(CreerRessource(GR_Salle, "C", "C", {}, 0, 0, 0));
    EXPECT_EQ(essai_chemin::TEssaiChemin::Requetes().size(), 4u);
}

}  // namespace

namespace {

TEST_F(Requetes, ResetsAndDeleteAllSendTheirBareCodes) {
    ObtenirSites().ReinitialiserSites();
    ObtenirSites().ReinitialiserTrajets();
    ReinitialiserRessources();
    ASSERT_TRUE(ObtenirSites().SupprimerTousSites());
    ASSERT_TRUE(ObtenirSites().SupprimerTousTrajets());
    const TypeCodeTraitement attendus[] = {
        kReinitialiserSites, kReinitialiserTrajets, kReinitialiserRessources, kSupprimerTousSites,
        kReinitialiserSites, kSupprimerTousTrajets, kReinitialiserTrajets};
    const auto r = essai_chemin::TEssaiChemin::Requetes();
    ASSERT_EQ(r.size(), std::size(attendus));
    for (std::size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i]->Requete, attendus[i]);
        EXPECT_TRUE(r[i]->Donnees.empty());
    }
    EXPECT_EQ(XiNombreArticles(USite::Table), 2u);  // nothing changed locally
}

}  // namespace

namespace {

// In local mode a resource created here carries the code of the user the data client identified with.
TEST_F(Requetes, ALocalCreationCarriesTheConnectedUsersCode) {
    ModeLocal(true);
    ASSERT_TRUE(CreerRessource(GR_Groupe, "G", "G", {}, 0, 0, 0));
    EXPECT_EQ(URessource::Ligne()->CodeUtilisateur.Texte(), "KXF");
    EXPECT_TRUE(essai_chemin::TEssaiChemin::Requetes().empty());
}

}  // namespace
