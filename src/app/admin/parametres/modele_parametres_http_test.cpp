// The publication settings frames' rules over a real HTTP data module: page names applied at each keystroke
// or refused, the addresses shown, the port box, the direct pages, the delay and the compression, each
// change written to the settings file at once; a file that cannot be written is reported.
#include "app/admin/parametres/modele_parametres_http.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/admin/parametres/essai_serveur_http_test.h"
#include "i18n/dictionnaire.h"
#include "platform/network/reseau_ipv4.h"
#include "webserver/http/http_server.h"
#include "webserver/publishing/parametre_serveur_http.h"
#include "webserver/publishing/service_web.h"

namespace {

std::string TexteHttp(const char* Cle) {
    std::string t;
    Traduire(Cle, t);
    return t;
}

bool Contient(const std::string& Texte, const std::string& Morceau) {
    return Texte.find(Morceau) != std::string::npos;
}

class ModeleParametresHttp : public testing::Test {
  protected:
    TServeurHttpEssai Essai;
    TModeleParametresHttp Modele{*Essai.Serveur, [] { return std::string("192.0.2.7"); }};
};

TEST_F(ModeleParametresHttp, PageNamesAreAppliedOrRefused) {
    const char* cles[] = {"NomPageAccueil", "NomPageEnseignants", "NomPageEtudiants", "NomEspaceInvites"};
    struct TCas {
        int Espace;
        std::string Nom;
        ERefusNomPage Refus;
    };
    for (const TCas& c : {
             TCas{0, "bienvenue", ERefusNomPage::Aucun},
             TCas{0, "", ERefusNomPage::Aucun},  // the home page's default: the site's root
             TCas{1, "prof", ERefusNomPage::Aucun},
             TCas{1, "", ERefusNomPage::Vide},
             TCas{3, "", ERefusNomPage::Vide},
             TCas{1, "Etudiant", ERefusNomPage::DejaUtilise},
             TCas{0, "INVITE", ERefusNomPage::DejaUtilise},
             TCas{2, "KRN", ERefusNomPage::Reserve},
             TCas{2, "appelfonction", ERefusNomPage::Reserve},
             TCas{3, "EmploiDuTemps", ERefusNomPage::Reserve},
             TCas{0, "robots.txt", ERefusNomPage::Reserve},
             TCas{1, "Accueil-32042.js", ERefusNomPage::Reserve},
             TCas{1, "css/Impression-28327.css", ERefusNomPage::Reserve},
             TCas{1, "css/Impression.css", ERefusNomPage::Reserve},
             TCas{2, "a:b", ERefusNomPage::CaractereInterdit},
             TCas{2, "a;b", ERefusNomPage::CaractereInterdit},
             TCas{2, "a\r\nb", ERefusNomPage::CaractereInterdit},
             TCas{3, "visiteurs", ERefusNomPage::Aucun},
             TCas{2, std::string(255, 'e'), ERefusNomPage::Aucun},
             TCas{2, std::string(256, 'f'), ERefusNomPage::TropLong},
             TCas{0, std::string(5 << 20, 'g'), ERefusNomPage::TropLong},
         }) {
        SCOPED_TRACE(c.Nom.substr(0, 80));
        const std::string avant = Modele.NomPage(c.Espace);
        const std::string fichierAvant = Essai.Fichier();
        TRequete& requete = Essai.Serveur->ServiceWeb().Requetes().Items(static_cast<std::size_t>(c.Espace));
        const std::string motCleAvant = requete.MotCle();
        EXPECT_EQ(Modele.ChangerNomPage(c.Espace, c.Nom), c.Refus);
        if (c.Refus == ERefusNomPage::Aucun) {
            EXPECT_EQ(Modele.NomPage(c.Espace), c.Nom);
            EXPECT_EQ(requete.MotCle(), c.Nom);
            EXPECT_TRUE(
                Contient(Essai.Fichier(), std::string("STRING:") + cles[c.Espace] + ":" + c.Nom + ";"));
            EXPECT_TRUE(Essai.Serveur->ServiceWeb().CheminGetAutorise("/" + c.Nom, ""));
            EXPECT_STREQ(TModeleParametresHttp::CleRefus(c.Refus), "");
        } else {
            EXPECT_EQ(Modele.NomPage(c.Espace), avant);
            EXPECT_EQ(requete.MotCle(), motCleAvant);
            EXPECT_EQ(Essai.Fichier(), fichierAvant);
            EXPECT_FALSE(TexteHttp(TModeleParametresHttp::CleRefus(c.Refus)).empty());
        }
    }
    bool page = false;
    for (const TLigneFichierWeb& l : GestionFichierjs()->Lignes())
        page = page || (l.Genre == kGenrePage && l.NomBase == "prof");
    EXPECT_TRUE(page);
    EXPECT_TRUE(Essai.Ui.Messages().empty());
}

TEST_F(ModeleParametresHttp, ThePortFollowsTheLocalAddressButNeverTheSpaceAddresses) {
    const std::string routeur = TexteHttp("EcrHttpParametresAdresseRouteur");
    const std::string locale = TexteHttp("EcrHttpParametresAdresseLocale");
    // Listening on every address: the machine's address.
    THttpServer& ecoute = Essai.Serveur->ServiceWeb().Serveur();
    ecoute.SetAddr("0.0.0.0");
    EXPECT_EQ(Modele.TexteAdresseLocale(), locale + " 192.0.2.7");
    EXPECT_TRUE(Modele.ChangerPort("8080"));
    EXPECT_TRUE(Modele.RefusPort().empty());
    EXPECT_EQ(Essai.Serveur->ParametresHttp().Port, "8080");
    EXPECT_TRUE(Contient(Essai.Fichier(), "STRING:Port:8080;"));
    EXPECT_EQ(Modele.TexteAdresseLocale(), locale + " 192.0.2.7:8080");
    // Published on one address only (TV_HTTP_ADRESSE), that address is the one shown.
    for (const auto& [adresse, montre] : {std::pair<std::string, std::string>{"127.0.0.1", "127.0.0.1"},
                                          {"::1", "[::1]"},
                                          {"0.0.0.0", "192.0.2.7"}}) {
        ecoute.SetAddr(adresse);
        EXPECT_EQ(Modele.TexteAdresseLocale(), locale + " " + montre + ":8080") << adresse;
    }
    EXPECT_EQ(TModeleParametresHttp::AdresseEspace("prof"), " http://" + routeur + "/prof");
    // What is not a port is refused: nothing stored, nothing written, the reason given.
    for (const char* refuse : {"80a", "99999", "18340 x", "", "-1", "80;x"}) {
        EXPECT_FALSE(Modele.ChangerPort(refuse)) << refuse;
        EXPECT_TRUE(Contient(Modele.RefusPort(), std::string("\"") + refuse + "\"")) << Modele.RefusPort();
        EXPECT_EQ(Essai.Serveur->ParametresHttp().Port, "8080");
        EXPECT_TRUE(Contient(Essai.Fichier(), "STRING:Port:8080;"));
    }
    EXPECT_TRUE(Modele.ChangerPort("http"));
    EXPECT_TRUE(Contient(Essai.Fichier(), "STRING:Port:http;"));
}

// A value too long for the settings file (megabytes typed or pasted in an entry) is refused as it is typed:
// nothing stored, nothing written, the reason given in a short text; what is stored reads back whole, with
// the items written after it.
TEST_F(ModeleParametresHttp, AnOverlongValueIsRefusedAsItIsTyped) {
    Essai.Serveur->ParametresHttp().ConnexionsParAdresse = 12;
    Modele.ChangerDelai(120);
    ASSERT_TRUE(Modele.ChangerPort("8080"));
    const std::string fichier = Essai.Fichier();
    for (const std::size_t taille : {std::size_t{256}, std::size_t{5} << 20}) {
        SCOPED_TRACE(taille);
        EXPECT_EQ(Modele.ChangerNomPage(1, std::string(taille, 'n')), ERefusNomPage::TropLong);
        EXPECT_FALSE(Modele.ChangerPort(std::string(taille - 2, '0') + "81"));
        EXPECT_TRUE(Contient(Modele.RefusPort(), "plus de 255 caract\xe8res"))
            << Modele.RefusPort().substr(0, 200);
        EXPECT_LT(Modele.RefusPort().size(), 200u);
        EXPECT_EQ(Essai.Serveur->ParametresHttp().Port, "8080");
        EXPECT_EQ(Essai.Fichier(), fichier);
    }
    EXPECT_EQ(TexteHttp(TModeleParametresHttp::CleRefus(ERefusNomPage::TropLong)),
              "Le nom de la page ne peut d\xe9passer 255 caract\xe8res.");
    ASSERT_EQ(Modele.ChangerNomPage(1, std::string(255, 'n')), ERefusNomPage::Aucun);
    ASSERT_TRUE(Modele.ChangerPort(std::string(253, '0') + "81"));
    Class_Parametre_serveur_http relu;
    EXPECT_EQ(relu.NomPageEnseignants, std::string(255, 'n'));
    EXPECT_EQ(relu.Port, std::string(253, '0') + "81");
    EXPECT_EQ(relu.DelaiDePublication, 120u);
    EXPECT_EQ(relu.ConnexionsParAdresse, 12u);
    EXPECT_TRUE(relu.Avertissements.empty()) << testing::PrintToString(relu.Avertissements);
}

TEST(GraduationsDelai, MarksAreNumbersWithTheirUnitOthersAreLeftOut) {
    const std::vector<TGraduationDelai> marques = GraduationsDelai("30s  1mn              2mn   x  12 5mn  ");
    std::vector<std::pair<std::string, int>> lues;
    for (const TGraduationDelai& g : marques)
        lues.emplace_back(g.Texte, g.Secondes);
    EXPECT_EQ(lues, (std::vector<std::pair<std::string, int>>{
                        {"30s", 30}, {"1mn", 60}, {"2mn", 120}, {"5mn", 300}}));
    EXPECT_TRUE(GraduationsDelai("").empty());
}

TEST_F(ModeleParametresHttp, TheMachinesAddressIsItsFirstIPv4AddressOutsideLoopback) {
    const std::string adresse = PremiereAdresseIPv4Locale();
    const auto valeur = plateforme::LireAdresseIPv4(adresse);
    ASSERT_TRUE(valeur.has_value()) << adresse;
    EXPECT_EQ(plateforme::TexteAdresseIPv4(*valeur), adresse);
    TModeleParametresHttp systeme(*Essai.Serveur);
    Essai.Serveur->ServiceWeb().Serveur().SetAddr("0.0.0.0");
    EXPECT_TRUE(Contient(systeme.TexteAdresseLocale(), " " + adresse));
}

TEST_F(ModeleParametresHttp, ThePortBoxIsRefusedWhilePublishing) {
    EXPECT_TRUE(Modele.CocherPort(true));
    EXPECT_FALSE(Modele.CocherPort(false));
    EXPECT_TRUE(Essai.Ui.Messages().empty());
    Essai.Serveur->ParametresHttp().Port = "0";
    Essai.Serveur->ActivationServiceWeb();
    ASSERT_TRUE(Modele.PublicationEnCours());
    Essai.Ui.Vider();
    EXPECT_FALSE(Modele.CocherPort(true));
    ASSERT_EQ(Essai.Ui.Messages().size(), 1u);
    EXPECT_EQ(Essai.Ui.Messages()[0], TexteHttp("EcrHttpParametresMessageArretPublication"));
    Essai.Serveur->DesActivationServiceWeb();
}

TEST_F(ModeleParametresHttp, DirectPagesAreCopiedIntoTheModuleAtOnce) {
    struct TCas {
        int Genre;
        bool TFicheServeurHttp::*Module;
        const char* Cle;
        const char* Exemple;
    };
    const std::string domaine = TexteHttp("EcrHttpParametresNomDeDomaine");
    const std::string identifiant = TexteHttp("EcrHttpParametresIdentifiant");
    for (const TCas& c :
         {TCas{1, &TFicheServeurHttp::IntegrerLesKRNPourLesEnseignants, "Enseignants", "ENSEIGNANT"},
          TCas{2, &TFicheServeurHttp::IntegrerLesKRNPourLesEtudiants, "Etudiants", "ETUDIANT"},
          TCas{3, &TFicheServeurHttp::IntegrerLesKRNPourLesDiplomes, "Diplomes", "DIPLOME"},
          TCas{4, &TFicheServeurHttp::IntegrerLesKRNPourLesSalles, "Salles", "SALLE"}}) {
        SCOPED_TRACE(c.Genre);
        const std::string item = std::string("BOOLEAN:IntegrerLesKRNPourLes") + c.Cle + ":";
        Modele.ChangerPageDirecte(c.Genre, true);
        EXPECT_TRUE(Modele.PageDirecte(c.Genre));
        EXPECT_TRUE((*Essai.Serveur).*c.Module);
        EXPECT_TRUE(Contient(Essai.Fichier(), item + "1;"));
        Modele.ChangerPageDirecte(c.Genre, false);
        EXPECT_FALSE((*Essai.Serveur).*c.Module);
        EXPECT_TRUE(Contient(Essai.Fichier(), item + "0;"));
        EXPECT_EQ(
            TModeleParametresHttp::AdresseExemple(c.Genre),
            "http://\"" + domaine + "\"/krn?genre=" + c.Exemple + "&identifiant=\"" + identifiant + "\"");
    }
}

TEST_F(ModeleParametresHttp, TheDelayStaysWithinThirtyToThreeHundredSeconds) {
    for (const auto& [saisi, stocke] :
         {std::pair{10, 30u}, {30, 30u}, {150, 150u}, {300, 300u}, {301, 300u}}) {
        Modele.ChangerDelai(saisi);
        EXPECT_EQ(Modele.Delai(), stocke);
        EXPECT_TRUE(Contient(Essai.Fichier(), "CARDINAL:DelaiDePublication:" + std::to_string(stocke) + ";"));
    }
}

TEST_F(ModeleParametresHttp, CompressionReachesTheWebServiceAtOnce) {
    Modele.ChangerCompression(false);
    EXPECT_FALSE(Essai.Serveur->ServiceWeb().Deflate());
    EXPECT_TRUE(Contient(Essai.Fichier(), "BOOLEAN:CompressionHTTP:0;"));
    Modele.ChangerCompression(true);
    EXPECT_TRUE(Essai.Serveur->ServiceWeb().Deflate());
    EXPECT_TRUE(Contient(Essai.Fichier(), "BOOLEAN:CompressionHTTP:1;"));
}

TEST_F(ModeleParametresHttp, AFileThatCannotBeWrittenIsReported) {
    // A folder where the file should be: the write fails.
    std::filesystem::create_directory(Essai.Dossier + "parametreNet.txt");
    Modele.ChangerDelai(120);
    EXPECT_EQ(Modele.Delai(), 120u);
    ASSERT_EQ(Essai.Ui.Messages().size(), 1u);
    EXPECT_EQ(Essai.Ui.Messages()[0].rfind(TexteHttp("EcrHttpParametresEnregistrementImpossible"), 0), 0u);
    EXPECT_FALSE(Modele.Enregistrer());
}

}  // namespace
