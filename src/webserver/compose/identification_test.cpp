// Identification of teachers, tab passwords, the error document and the range checks.
#include "webserver/compose/identification.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "dataengines/xi/verrou_xi.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/courses/relations/essai_relations_test.h"
#include "webserver/crypto/charge_session.h"
#include "webserver/crypto/empreinte_md5.h"
#include "webserver/spacesettings/arbre_publication.h"
#include "webserver/spacesettings/noeuds_publication.h"
#include "webserver/spacesettings/table_publication.h"
#include "webserver/xml/xml_donnees_modele_produit.h"

namespace {

using Xml = TXmlDonneesModeleProduit;

// A replica base in local mode with the default publication tree, and resource rows: a teacher whose web
// password is "secret", a teacher without password and a room.
class Identification : public ::testing::Test, public essai_relations::TLignesEssai {
  protected:
    void SetUp() override {
        DefinirNetBaseZero(&Base);
        InstallerTablePublication();
        TypeVersion v;
        v.SetNom("TORVENDALIQUE");
        v.Majeur = 6;
        v.Release = 7;
        Base.SetVersion(v);
        CreerTablesReplique();
        ClientLocal.emplace(true);
        InitialiserParametresPublication();
        Secret = Enseignant("secret");
        SansMotDePasse = Enseignant("");
        Salle = Ressource(GR_Salle);
        Document = TXmlDonnees::CreerDocument("", "", false);
        Requete = TXmlDonnees::AjouterRacine(Document, "Requete");
        Reponse = Xml::AjouterNoeud(Requete, "Reponse");
    }
    void TearDown() override {
        ClientLocal.reset();
        LibererTablesReplique();
        DefinirNetBaseZero(nullptr);
        RoutinesTables() = {};
    }
    // The data client holding its exclusive mode: the change path works on the local tables.
    std::optional<essai_client_identifie::TClientNonConnecte> ClientLocal;

    std::int32_t Enseignant(const std::string& MotDePasse) {
        const std::uint32_t r = Ressource(GR_Enseignant);
        URessource::Ligne()->MotDePasse.Affecter(MotDePasse);
        EXPECT_TRUE(XiModifier(URessource::Table));
        return static_cast<std::int32_t>(r);
    }

    std::string Identifier(std::int64_t Ressource, const std::string& Empreinte) {
        Requete.remove_child("NumeroRessource");
        Requete.remove_child("Password");
        Reponse.remove_children();
        Xml::AjouterEntier(Requete, "NumeroRessource", static_cast<std::int32_t>(Ressource));
        Xml::AjouterChaine(Requete, "Password", Empreinte);
        const TPorteeLectureSeuleXi lectureSeule;  // the composer positions no table
        ComposerIdentification(TVueReplique{}, Requete, Reponse);
        std::string s;
        for (pugi::xml_node n : Reponse.children()) {
            s += n.name();
            for (pugi::xml_node f : n.children())
                s += std::string(":") + f.name();
        }
        return s;
    }

    TVelNetBase Base;
    std::int32_t Secret = 0, SansMotDePasse = 0, Salle = 0;
    TDocumentXml Document;
    pugi::xml_node Requete;
    pugi::xml_node Reponse;
};

std::string Majuscules(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST_F(Identification, TeachersAreIdentifiedByTheLowerCaseDigestOfANonEmptyPassword) {
    const std::string bon = CalculerMD5Minuscules("secret");
    struct Cas {
        std::int64_t Ressource;
        std::string Empreinte;
        const char* Attendu;
    };
    for (const Cas& c :
         {Cas{Secret, bon, "IDENTIFICATION:ISIDENTIFIED"}, Cas{Secret, Majuscules(bon), "IDENTIFICATION"},
          Cas{Secret, CalculerMD5Minuscules("autre"), "IDENTIFICATION"},
          Cas{SansMotDePasse, CalculerMD5Minuscules(""), "IDENTIFICATION"},  // an empty password never
          Cas{Salle, CalculerMD5Minuscules(""), "IDENTIFICATION"},           // a room never
          Cas{Salle + 1, bon, ""}, Cas{-1, bon, ""}, Cas{Secret, "", ""}})
        EXPECT_EQ(Identifier(c.Ressource, c.Empreinte), c.Attendu) << c.Ressource << " " << c.Empreinte;
    // The caller's current row is kept.
    XiLireNumero(URessource::Table, static_cast<std::uint32_t>(Salle));
    EXPECT_TRUE(VerifierMotDePasseRessource(Secret, bon));
    EXPECT_EQ(XiNumeroCourant(URessource::Table), static_cast<std::uint32_t>(Salle));
}

// The guard's journal names an account by its teacher's name and first name, or its tab's label; an account
// it cannot name keeps a generic name, and a key of another form is left as it is.
TEST_F(Identification, AccountNamesForTheJournal) {
    ASSERT_TRUE(XiLireNumero(URessource::Table, static_cast<std::uint32_t>(Secret)));
    URessource::Ligne()->Nom.Affecter("DUPONT");
    URessource::Ligne()->Prenom.Affecter("Marie");
    ASSERT_TRUE(XiModifier(URessource::Table));
    const std::int32_t espace = ChercherNoeudPublication(0, "Espace", 0);
    ASSERT_NE(espace, 0);
    std::int32_t salles = 0;
    for (std::int32_t i = 0; i <= 5 && salles == 0; ++i) {
        const std::int32_t onglet = ChercherNoeudPublication(espace, "Onglet", i);
        if (onglet != 0 && LireParametrePublicationCardinal(onglet, "Numero", 0) == 5) salles = onglet;
    }
    ASSERT_NE(salles, 0);
    // A label typed in as a plain text (the default tree's labels are translation keys, not named here).
    ASSERT_TRUE(SupprimerNoeud(salles, "Libelle", 0));
    DefinirChaine(salles, "Libelle", 0, "Salles A", true);

    const auto r = [](std::int32_t n) { return "ressource:" + std::to_string(n); };
    const struct {
        std::string Compte, Attendu;
    } cas[] = {
        {r(Secret), "DUPONT Marie"},
        {r(SansMotDePasse), "R2"},                          // no first name
        {r(Salle), "enseignant " + std::to_string(Salle)},  // not a teacher
        {r(Salle + 1), "enseignant " + std::to_string(Salle + 1)},
        {"onglet:5", "onglet Salles A"},
        {"onglet:77", "onglet 77"},
        {"ressource:", "ressource:"},
        {"ressource:7x", "ressource:7x"},
        {"onglet:-1", "onglet:-1"},
        {"10.0.0.1", "10.0.0.1"},
    };
    const TPorteeLectureSeuleXi lectureSeule;  // read without positioning a table
    for (const auto& c : cas)
        EXPECT_EQ(NomCompteMotDePasse(c.Compte), c.Attendu) << c.Compte;
}

TEST(ErreurXml, FourLinesEndingInCrLf) {
    EXPECT_EQ(ComposerErreurXML("2"),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<ERREUR>\r\n"
              "<CODEERREUR T=\"3\"><![CDATA[2]]></CODEERREUR>\r\n</ERREUR>\r\n");
}

TEST(ControlesParametres, RangesOfTheRequestParameters) {
    EXPECT_TRUE(EstGenreRessourceValide(3));
    EXPECT_FALSE(EstGenreRessourceValide(4));
    EXPECT_FALSE(EstNumeroSemaineValide(0));
    EXPECT_TRUE(EstNumeroSemaineValide(1));
    EXPECT_TRUE(EstNumeroSemaineValide(52));
    EXPECT_FALSE(EstNumeroSemaineValide(53));
    EXPECT_TRUE(EstGenreRechercheValide(1));
    EXPECT_FALSE(EstGenreRechercheValide(2));
    EXPECT_TRUE(EstGenreOngletValide(6));
    EXPECT_FALSE(EstGenreOngletValide(7));
    EXPECT_TRUE(EstGenreExportValide(5));
    EXPECT_FALSE(EstGenreExportValide(6));
    EXPECT_FALSE(EstTexteNonVide(""));
}

// The tab passwords of the teachers' space, from the default tree.
class MotDePasseOnglet : public Identification {
  protected:
    void SetUp() override {
        Identification::SetUp();
        Espace = ChercherNoeudPublication(0, "Espace", 0);
        ASSERT_NE(Espace, 0);
    }

    bool Valide(std::int64_t Genre, const std::string& Challenge, const std::string& Attendu) {
        Requete.remove_child("NumeroGenreOnglet");
        Requete.remove_child("Challenge");
        Reponse.remove_children();
        Xml::AjouterEntier(Requete, "NumeroGenreOnglet", static_cast<std::int32_t>(Genre));
        Xml::AjouterChaine(Requete, "Challenge", Challenge);
        const TPorteeLectureSeuleXi lectureSeule;  // the composer positions no table
        ComposerMotDePasseOnglet(TVueReplique{}, Requete, Reponse, Attendu);
        if (Genre > 6) {
            EXPECT_FALSE(Reponse.child("PARAMETRE"));
        }
        return Reponse.child("PARAMETRE").child("VALIDE");
    }

    std::int32_t Espace = 0;
};

TEST_F(MotDePasseOnglet, TheChallengeDeciphersWithTheStoredTabPassword) {
    // The rooms' tab (kind 5) at the last index, "NombreOnglets".
    ASSERT_EQ(LireParametrePublicationCardinal(Espace, "NombreOnglets", 0), 5u);
    const std::int32_t salles = ChercherNoeudPublication(Espace, "Onglet", 5);
    ASSERT_TRUE(ModifierValeur(salles, "MotDePasse", 0, "cle-salles", true));
    const std::string attendu = "Xy12";
    const std::string bon = ChiffrerChargeSession(attendu, "cle-salles", 1);
    EXPECT_TRUE(Valide(5, bon, attendu));
    EXPECT_FALSE(Valide(5, ChiffrerChargeSession(attendu, "autre", 1), attendu));
    EXPECT_FALSE(Valide(5, bon, "autre"));
    EXPECT_FALSE(Valide(5, "zz" + bon.substr(2), attendu));  // not hexadecimal: does not decipher
    EXPECT_FALSE(Valide(3, bon, attendu));                   // another tab, without password
    EXPECT_FALSE(Valide(3, ChiffrerChargeSession(attendu, "", 1), attendu));
    EXPECT_FALSE(Valide(7, bon, attendu));
}

}  // namespace
