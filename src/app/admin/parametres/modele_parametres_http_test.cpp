// The publication settings frames' rules over a real HTTP data module: page names applied at each keystroke
// or refused, the addresses shown, the port box, the direct pages, the delay and the compression, each
// change written to the settings file at once; a file that cannot be written is reported.
#include "app/admin/parametres/modele_parametres_http.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/admin/parametres/essai_serveur_http_test.h"
#include "foundation/results/puits_erreurs.h"
#include "i18n/dictionnaire.h"
#include "platform/files/place_disque.h"
#include "platform/network/reseau_ipv4.h"
#include "platform/text/valeurs_reglages.h"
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
             TCas{1, "css/Impression-28327.css", ERefusNomPage::CaractereInterdit},
             TCas{1, "css/Impression.css", ERefusNomPage::CaractereInterdit},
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
    EXPECT_FALSE(Modele.ChangerPort("un-service-inconnu"));
    EXPECT_TRUE(Contient(Essai.Fichier(), "STRING:Port:8080;"));
}

// Each value of the settings file has one rule, whether the file is read (the HTTP data module, made the same
// with or without a window) or the value is typed in the frames: a value accepted one way is accepted the
// other; a refused one keeps the value there was (the default, at reading), is named in a notice (quoted,
// cut), and is never written back.
TEST(ReglesValeursHttp, OneRulePerValueAtReadingAndAtTyping) {
    enum class ESource { Fichier, Saisie };
    struct TCas {
        const char* Type;
        const char* Cle;
        std::string Valeur;
        bool Accepte;
        std::string Attendu;  // the field afterwards: the value when accepted, else the default
        const char* Avis;     // a part of the notice (file) or of the refusal (typed)
    };
    const std::string long255(255, 'n');
    const std::string long256(256, 'n');
    const std::string long300(300, 'n');
    const std::string chiffres300(300, '9');
    const std::vector<TCas> cas = {
        {"STRING", "Port", "8080", true, "8080", ""},
        {"STRING", "Port", "1", true, "1", ""},
        {"STRING", "Port", "65535", true, "65535", ""},
        {"STRING", "Port", "0", false, "80", "n'est pas valide"},
        {"STRING", "Port", "65536", false, "80", "n'est pas valide"},
        {"STRING", "Port", "08080", false, "80", "ne commence pas par un z\xe9ro"},
        {"STRING", "Port", "000080", false, "80", "ne commence pas par un z\xe9ro"},
        {"STRING", "Port", "http", true, "http", ""},
        {"STRING", "Port", "www", true, "www", ""},
        {"STRING", "Port", "http-alt", true, "http-alt", ""},
        {"STRING", "Port", "un-service-inconnu", false, "80", "nom de service inconnu"},
        {"STRING", "Port", "", false, "80", "n'est pas valide"},
        {"STRING", "Port", chiffres300, false, "80", "n'est pas valide"},
        {"STRING", "NomPageEnseignants", "prof", true, "prof", ""},
        {"STRING", "NomPageEnseignants", long255, true, long255, ""},
        {"STRING", "NomPageEnseignants", long256, false, "enseignant", "plus de 255"},
        {"STRING", "NomPageEnseignants", long300, false, "enseignant", "plus de 255"},
        {"STRING", "NomPageEnseignants", "", false, "enseignant", "vide"},
        {"STRING", "NomPageEnseignants", "ETUDIANT", false, "enseignant", "autre espace"},
        {"STRING", "NomPageEnseignants", "krn", false, "enseignant", "r\xe9serv\xe9"},
        {"STRING", "NomPageEnseignants", "css/Impression-28327.css", false, "enseignant", "interdit"},
        {"STRING", "NomPageEnseignants",
         "a\x01"
         "b",
         false, "enseignant", "interdit"},
        // A name is reached as written: what a browser sends unchanged in a path segment is kept; what it
        // changes, cuts or resolves, or the server refuses in a path, is refused with its reason.
        {"STRING", "NomPageEnseignants", "Mes-Eleves_2.0", true, "Mes-Eleves_2.0", ""},
        {"STRING", "NomPageEnseignants", "eleves.", true, "eleves.", ""},
        {"STRING", "NomPageEnseignants", "prof~1", true, "prof~1", ""},
        {"STRING", "NomPageEnseignants", "edt+2026", true, "edt+2026", ""},
        {"STRING", "NomPageEnseignants", "invites(2)", true, "invites(2)", ""},
        {"STRING", "NomPageEnseignants", "accueil!", true, "accueil!", ""},
        {"STRING", "NomPageEnseignants", "a*b,c=d@e$f&g'h[i]", true, "a*b,c=d@e$f&g'h[i]", ""},
        {"STRING", "NomPageEnseignants", "a|b", false, "enseignant", "interdit"},
        {"STRING", "NomPageEnseignants", "a^b", false, "enseignant", "interdit"},
        {"STRING", "NomPageEnseignants", "a{b}", false, "enseignant", "interdit"},
        {"STRING", "NomPageEnseignants", "a`b", false, "enseignant", "interdit"},
        {"STRING", "NomPageEnseignants", "a\"b", false, "enseignant", "interdit"},
        {"STRING", "NomPageEnseignants", "a<b>", false, "enseignant", "interdit"},
        {"STRING", "NomPageEnseignants", "a%20b", false, "enseignant", "interdit"},
        {"STRING", "NomPageEnseignants", "\xe9l\xe8ves", false, "enseignant", "sans accent"},
        {"STRING", "NomPageEnseignants", "mes eleves", false, "enseignant", "interdit"},
        {"STRING", "NomPageEnseignants", "eleves?", false, "enseignant", "interdit"},
        {"STRING", "NomPageEnseignants", "a?b", false, "enseignant", "interdit"},
        {"STRING", "NomPageEnseignants", "a#b", false, "enseignant", "interdit"},
        {"STRING", "NomPageEnseignants", "%41bc", false, "enseignant", "interdit"},
        {"STRING", "NomPageEnseignants", "a/b", false, "enseignant", "interdit"},
        {"STRING", "NomPageEnseignants", "a\\b", false, "enseignant", "interdit"},
        {"STRING", "NomPageEnseignants", "..", false, "enseignant", "en t\xeate"},
        {"STRING", "NomPageEnseignants", ".", false, "enseignant", "en t\xeate"},
        {"STRING", "NomPageEnseignants", ".cache", false, "enseignant", "en t\xeate"},
        {"STRING", "NomPageEnseignants", "a..b", false, "enseignant", "doubl\xe9"},
        {"STRING", "NomPageAccueil", "~accueil", true, "~accueil", ""},
        {"STRING", "NomPageAccueil", "accueil#2", false, "", "interdit"},
        {"STRING", "NomPageAccueil", "", true, "", ""},
        {"STRING", "NomPageAccueil", long300, false, "", "plus de 255"},
    };
    for (const ESource source : {ESource::Fichier, ESource::Saisie}) {
        for (const TCas& c : cas) {
            SCOPED_TRACE(std::string(source == ESource::Fichier ? "file " : "typed ") + c.Cle + " \"" +
                         c.Valeur.substr(0, 20) + "\"");
            const std::string item = std::string(c.Type) + ":" + c.Cle + ":" + c.Valeur + ";";
            const bool port = std::string_view(c.Cle) == "Port";
            const int espace = std::string_view(c.Cle) == "NomPageAccueil" ? 0 : 1;
            std::string refus;
            TServeurHttpEssai essai(source == ESource::Fichier ? item : "CARDINAL:DelaiDePublication:31;");
            Class_Parametre_serveur_http& p = essai.Serveur->ParametresHttp();
            TModeleParametresHttp modele(*essai.Serveur, [] { return std::string("192.0.2.7"); });
            if (source == ESource::Fichier) {
                for (const std::string& avis : p.Avertissements) refus += avis + "\n";
                EXPECT_EQ(p.Avertissements.empty(), c.Accepte) << refus;
                EXPECT_EQ(p.PortRefuse.has_value(), port && !c.Accepte);
            } else {
                // Typed over another value: a refused one leaves it.
                ASSERT_TRUE(port ? modele.ChangerPort("8081") : modele.ChangerNomPage(espace, "avant") ==
                                                                     ERefusNomPage::Aucun);
                const bool accepte = port ? modele.ChangerPort(c.Valeur)
                                          : modele.ChangerNomPage(espace, c.Valeur) == ERefusNomPage::Aucun;
                EXPECT_EQ(accepte, c.Accepte);
                refus = port ? modele.RefusPort()
                             : Class_Parametre_serveur_http::RaisonRefusNomPage(
                                   modele.VerifierNomPage(espace, c.Valeur));
            }
            const std::string avant = source == ESource::Fichier ? c.Attendu : port ? "8081" : "avant";
            const std::string& champ = port ? p.Port : p.NomPage(espace);
            EXPECT_EQ(champ, c.Accepte ? c.Valeur : avant);
            if (!c.Accepte) {
                EXPECT_TRUE(Contient(refus, c.Avis)) << refus;
                // Named, quoted and cut (the file's notice names the key; the port's reason quotes it).
                if (source == ESource::Fichier || port) {
                    const std::string cite = plateforme::CitationReglage(c.Valeur);
                    EXPECT_TRUE(Contient(refus, cite.substr(0, cite.size() - 1))) << refus;
                }
                EXPECT_LT(refus.size(), 400u);
                if (source == ESource::Fichier && !port) EXPECT_TRUE(Contient(refus, c.Cle)) << refus;
            }
            // What is written back reads back whole, without a value refused as typed; a value the file's
            // reading refused is written back as the file held it, and refused again.
            ASSERT_TRUE(modele.Enregistrer());
            const std::string fichier = essai.Fichier();
            const bool garde = source == ESource::Fichier && !c.Accepte;
            EXPECT_LT(fichier.size(), 2000u);
            EXPECT_EQ(Contient(fichier, item),
                      garde || (c.Accepte && (c.Valeur != "" || espace == 0 || port)));
            EXPECT_TRUE(Contient(fichier, "CARDINAL:DelaiDePublication:")) << fichier;
            Class_Parametre_serveur_http relu;
            relu.VerifierNomsPages([&](std::string_view Nom) { return essai.Serveur->NomPageReserve(Nom); });
            if (garde)
                EXPECT_EQ(relu.Avertissements, p.Avertissements);
            else
                EXPECT_TRUE(relu.Avertissements.empty()) << relu.Avertissements.front();
            EXPECT_EQ(port ? relu.Port : relu.NomPage(espace), champ);
        }
    }
}

// The page names as they stand once the whole file is read, by one rule in the reading (with the HTTP data
// module's reserved words), the writing and the window: files the previous version and the window wrote
// read with no notice and no space moved; two spaces never share a name, whatever was refused.
TEST(ReglesValeursHttp, PageNamesAsTheyStandOnceTheFileIsRead) {
    struct TCas {
        const char* Source;
        std::string Items;
        std::array<const char*, 4> Noms;  // home, teachers, students, guests, as read
        std::vector<const char*> Avis;    // a part of each notice, in order
    };
    const auto items = [](const char* Accueil, const char* Enseignants, const char* Etudiants,
                          const char* Invites) {
        return std::string("STRING:NomPageAccueil:") + Accueil + ";STRING:NomPageEnseignants:" + Enseignants +
               ";STRING:NomPageEtudiants:" + Etudiants + ";STRING:NomEspaceInvites:" + Invites + ";";
    };
    const TCas cas[] = {
        {"previous version",
         items("", "Etudiant", "eleves", "invite"),
         {"", "Etudiant", "eleves", "invite"},
         {}},
        {"previous version",
         items("invite", "enseignant", "etudiant", "visiteurs"),
         {"invite", "enseignant", "etudiant", "visiteurs"},
         {}},
        {"window", items("", "etudiant", "eleves", "invite"), {"", "etudiant", "eleves", "invite"}, {}},
        {"window",
         items("accueil", "invite", "enseignant", "etudiant"),
         {"accueil", "invite", "enseignant", "etudiant"},
         {}},
        // The names of the previous version's character set stay where they were.
        {"previous version",
         items("accueil!", "prof~1", "enseignant", "invites(2)"),
         {"accueil!", "prof~1", "enseignant", "invites(2)"},
         {}},
        {"previous version",
         items("", "edt+2026", "l'ecole", "[x]*,=@$&"),
         {"", "edt+2026", "l'ecole", "[x]*,=@$&"},
         {}},
        // A refused name never takes the address another space kept: that space's links stay its own.
        {"previous version",
         items("", "prof 1", "enseignant", "invite"),
         {"", "enseignant2", "enseignant", "invite"},
         {"NomPageEnseignants \"prof 1\" refus\xe9 (caract\xe8re interdit"}},
        {"previous version",
         items("", "prof?1", "enseignant", "enseignant2"),
         {"", "enseignant3", "enseignant", "enseignant2"},
         {"NomPageEnseignants \"prof?1\" refus\xe9 (caract\xe8re interdit"}},
        {"hand",
         items("", "krn", "enseignant", "invite"),
         {"", "enseignant2", "enseignant", "invite"},
         {"NomPageEnseignants \"krn\" refus\xe9 (mot r\xe9serv\xe9"}},
        {"hand",
         items("", "etudiant", "KRN", "invite"),
         {"", "etudiant", "etudiant2", "invite"},
         {"NomPageEtudiants \"KRN\" refus\xe9 (mot r\xe9serv\xe9"}},
        {"hand",
         items("etudiant", "x", "X", "enseignant"),
         {"etudiant", "x", "etudiant2", "enseignant"},
         {"NomPageEtudiants \"X\" refus\xe9 (d\xe9j\xe0"}},
        {"hand",
         items("", "prof", "PROF", "invite"),
         {"", "prof", "etudiant", "invite"},
         {"NomPageEtudiants \"PROF\" refus\xe9 (d\xe9j\xe0"}},
        {"hand",
         items("", "etudiant", "etudiant", "invite"),
         {"", "enseignant", "etudiant", "invite"},
         {"NomPageEnseignants \"etudiant\" refus\xe9 (d\xe9j\xe0"}},
        {"hand",
         items("", "enseignant", "", "enseignant"),
         {"", "enseignant", "etudiant", "invite"},
         {"NomPageEtudiants \"\" refus\xe9 (vide", "NomEspaceInvites \"enseignant\" refus\xe9 (d\xe9j\xe0"}},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(std::string(c.Source) + " " + c.Items);
        TServeurHttpEssai essai("STRING:Port:http-alt;" + c.Items);
        Class_Parametre_serveur_http& p = essai.Serveur->ParametresHttp();
        for (int espace = 0; espace < 4; ++espace)
            EXPECT_EQ(p.NomPage(espace), c.Noms[static_cast<std::size_t>(espace)]) << espace;
        EXPECT_EQ(p.Port, "http-alt");
        ASSERT_EQ(p.Avertissements.size(), c.Avis.size()) << testing::PrintToString(p.Avertissements);
        for (std::size_t i = 0; i < c.Avis.size(); ++i)
            EXPECT_TRUE(Contient(p.Avertissements[i], c.Avis[i])) << p.Avertissements[i];
        const std::vector<std::string> avis = p.Avertissements;
        // Published, every space answers under its own name.
        essai.Serveur->ParametresHttp().Port = "0";
        essai.Serveur->ActivationServiceWeb();
        std::array<std::string, 4> motsCles;
        for (std::size_t i = 0; i < 4; ++i)
            motsCles[i] = essai.Serveur->ServiceWeb().Requetes().Items(i).MotCle();
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(motsCles[i], c.Noms[i]);
            for (std::size_t j = i + 1; j < 4; ++j)
                EXPECT_NE(QString::fromStdString(motsCles[i]).toLower(),
                          QString::fromStdString(motsCles[j]).toLower());
        }
        essai.Serveur->DesActivationServiceWeb();
        p.Port = "http-alt";
        // Written back, read back the same at every start (with the HTTP data module's reserved words): a
        // name refused is written as the file held it, and refused again with the same notice.
        TModeleParametresHttp modele(*essai.Serveur);
        ASSERT_TRUE(modele.Enregistrer());
        Class_Parametre_serveur_http relu;
        relu.VerifierNomsPages([&](std::string_view Nom) { return essai.Serveur->NomPageReserve(Nom); });
        EXPECT_EQ(relu.Avertissements, avis);
        for (int espace = 0; espace < 4; ++espace)
            EXPECT_EQ(relu.NomPage(espace), c.Noms[static_cast<std::size_t>(espace)]) << espace;
        EXPECT_EQ(relu.Port, "http-alt");
    }
}

// The window renames the students' space, then gives the teachers' its old name: both are taken at once,
// written as shown and read back the same after a restart.
TEST_F(ModeleParametresHttp, ARenameIntoAFreedNameIsSavedAsShown) {
    ASSERT_EQ(Modele.ChangerNomPage(2, "eleves"), ERefusNomPage::Aucun);
    ASSERT_EQ(Modele.ChangerNomPage(1, "etudiant"), ERefusNomPage::Aucun);
    EXPECT_TRUE(
        Contient(Essai.Fichier(), "STRING:NomPageEnseignants:etudiant;STRING:NomPageEtudiants:eleves;"))
        << Essai.Fichier();
    EXPECT_TRUE(Essai.Serveur->ServiceWeb().CheminGetAutorise("/etudiant", ""));
    // The reading of the next start, with or without the window.
    Class_Parametre_serveur_http relu;
    EXPECT_TRUE(relu.Avertissements.empty()) << testing::PrintToString(relu.Avertissements);
    EXPECT_EQ(relu.NomPageEnseignants, "etudiant");
    EXPECT_EQ(relu.NomPageEtudiants, "eleves");
}

// The Booleans and the delay of the file by the same rules: a yes/no word in any case, the delay the
// slider can give; anything else keeps the default with a notice that names it.
TEST(ReglesValeursHttp, BooleansAndTheDelayOfTheFile) {
    struct TCas {
        std::string Item;
        bool Compression;
        std::uint32_t Delai;
        const char* Avis;
    };
    const std::vector<TCas> cas = {
        {"BOOLEAN:CompressionHTTP:0;", false, 30, ""},
        {"BOOLEAN:CompressionHTTP:non;", false, 30, ""},
        {"BOOLEAN:CompressionHTTP:False;", false, 30, ""},
        {"BOOLEAN:CompressionHTTP:oui;", true, 30, ""},
        {"BOOLEAN:CompressionHTTP:2;", true, 30, "CompressionHTTP \"2\""},
        {"BOOLEAN:CompressionHTTP:;", true, 30, "CompressionHTTP \"\""},
        {"BOOLEAN:CompressionHTTP:-1;", true, 30, "CompressionHTTP \"-1\""},
        {"BOOLEAN:CompressionHTTP:peut-etre;", true, 30, "CompressionHTTP \"peut-etre\""},
        {"CARDINAL:DelaiDePublication:300;", true, 300, ""},
        {"CARDINAL:DelaiDePublication:29;", true, 30, "DelaiDePublication \"29\""},
        {"CARDINAL:DelaiDePublication:301;", true, 30, "DelaiDePublication \"301\""},
        {"CARDINAL:DelaiDePublication:4294967295;", true, 30, "DelaiDePublication \"4294967295\""},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Item);
        TServeurHttpEssai essai(c.Item);
        Class_Parametre_serveur_http& p = essai.Serveur->ParametresHttp();
        EXPECT_EQ(p.CompressionHTTP, c.Compression);
        EXPECT_EQ(p.DelaiDePublication, c.Delai);
        ASSERT_EQ(p.Avertissements.size(), *c.Avis ? 1u : 0u);
        if (*c.Avis) {
            EXPECT_TRUE(Contient(p.Avertissements[0], c.Avis)) << p.Avertissements[0];
            EXPECT_TRUE(Contient(p.Avertissements[0], "gard\xe9" "e")) << p.Avertissements[0];
        }
        TModeleParametresHttp modele(*essai.Serveur);
        ASSERT_TRUE(modele.Enregistrer());
        if (*c.Avis) EXPECT_TRUE(Contient(essai.Fichier(), c.Item)) << essai.Fichier();
        Class_Parametre_serveur_http relu;
        EXPECT_EQ(relu.Avertissements, p.Avertissements);
    }
}

// A value the file's reading refused stays in the file as it was hand-edited, in its place, whatever the
// publication tab saves afterwards (another value changed), and is refused again at the next reading; the
// value the administrator sets for it replaces it, were it the default that stood in for it.
TEST(ReglesValeursHttp, ARefusedValueKeepsItsTextThroughTheSavesOfOtherValues) {
    struct TCas {
        std::string Item;                                     // as hand-edited
        const char* Avis;                                     // a part of the notice that names it
        std::function<void(TModeleParametresHttp&)> Choisir;  // the administrator sets it to its default
        const char* Choisi;                                   // the item then written
    };
    const std::vector<TCas> cas = {
        {"STRING:Port:8o8o;", "\"8o8o\"", [](TModeleParametresHttp& m) { EXPECT_TRUE(m.ChangerPort("80")); },
         "STRING:Port:80;"},
        {"CARDINAL:DelaiDePublication:5;", "DelaiDePublication \"5\"",
         [](TModeleParametresHttp& m) { m.ChangerDelai(30); }, "CARDINAL:DelaiDePublication:30;"},
        {"STRING:NomPageEtudiants:mes eleves;", "NomPageEtudiants \"mes eleves\"",
         [](TModeleParametresHttp& m) { EXPECT_EQ(m.ChangerNomPage(2, "etudiant"), ERefusNomPage::Aucun); },
         "STRING:NomPageEtudiants:etudiant;"},
        // Two spaces, one name: the teachers' gives way to the students' default.
        {"STRING:NomPageEnseignants:Etudiant;", "NomPageEnseignants \"Etudiant\"",
         [](TModeleParametresHttp& m) { EXPECT_EQ(m.ChangerNomPage(1, "enseignant"), ERefusNomPage::Aucun); },
         "STRING:NomPageEnseignants:enseignant;"},
        {"BOOLEAN:CompressionHTTP:peut-\xeatre;", "CompressionHTTP \"peut-",
         [](TModeleParametresHttp& m) { m.ChangerCompression(true); }, "BOOLEAN:CompressionHTTP:1;"},
        {"BOOLEAN:IntegrerLesKRNPourLesSalles:peut-\xeatre;", "IntegrerLesKRNPourLesSalles \"peut-",
         [](TModeleParametresHttp& m) { m.ChangerPageDirecte(4, false); },
         "BOOLEAN:IntegrerLesKRNPourLesSalles:0;"},
    };
    const std::vector<std::pair<const char*, std::function<void(TModeleParametresHttp&)>>> autres = {
        {"direct pages", [](TModeleParametresHttp& m) { m.ChangerPageDirecte(1, true); }},
        {"guests' name",
         [](TModeleParametresHttp& m) { EXPECT_EQ(m.ChangerNomPage(3, "visiteurs"), ERefusNomPage::Aucun); }},
    };
    const auto ditAvis = [](const std::vector<std::string>& Avertissements, const char* Avis) {
        return std::any_of(Avertissements.begin(), Avertissements.end(),
                           [&](const std::string& a) { return Contient(a, Avis); });
    };
    for (const TCas& c : cas)
        for (const auto& [autre, enregistrer] : autres) {
            SCOPED_TRACE(c.Item + " then " + autre);
            TServeurHttpEssai essai(c.Item);
            Class_Parametre_serveur_http& p = essai.Serveur->ParametresHttp();
            ASSERT_TRUE(ditAvis(p.Avertissements, c.Avis)) << testing::PrintToString(p.Avertissements);
            TModeleParametresHttp modele(*essai.Serveur);
            enregistrer(modele);
            // The whole file, in its format: one line in CP1252 ended by CR LF, the item in its place.
            std::string fichier = essai.Fichier();
            ASSERT_TRUE(fichier.starts_with("version1.0;STRING:Port:")) << fichier;
            ASSERT_TRUE(fichier.ends_with(";\r\n")) << fichier;
            EXPECT_EQ(fichier.find_first_of("\r\n"), fichier.size() - 2) << fichier;
            EXPECT_TRUE(Contient(fichier, ";" + c.Item)) << fichier;
            EXPECT_LT(fichier.find(";" + c.Item), fichier.find("CARDINAL:DelaiDePublication:") + 1)
                << fichier;
            EXPECT_TRUE(ditAvis(p.Avertissements, c.Avis));
            {
                Class_Parametre_serveur_http relu;
                EXPECT_TRUE(ditAvis(relu.Avertissements, c.Avis))
                    << testing::PrintToString(relu.Avertissements);
            }
            // Another save keeps it too; the value set replaces it.
            enregistrer(modele);
            EXPECT_TRUE(Contient(essai.Fichier(), ";" + c.Item)) << essai.Fichier();
            c.Choisir(modele);
            fichier = essai.Fichier();
            EXPECT_FALSE(Contient(fichier, c.Item)) << fichier;
            EXPECT_TRUE(Contient(fichier, c.Choisi)) << fichier;
            Class_Parametre_serveur_http relu;
            EXPECT_TRUE(relu.Avertissements.empty()) << testing::PrintToString(relu.Avertissements);
        }
}

// The values the window has no field for (the guards, the sessions per account, the call threads, the trusted
// proxies): one the reading refused stays in the file as hand-edited through every save of the tab, and is
// refused again at the next reading.
TEST(ReglesValeursHttp, ARefusedValueWithoutAFieldKeepsItsText) {
    const std::vector<std::pair<std::string, const char*>> cas = {
        {"CARDINAL:SessionsParAdresse:beaucoup;", "SessionsParAdresse \"beaucoup\""},
        {"CARDINAL:DelaiOuvertureSession:0;", "DelaiOuvertureSession ne peut valoir 0"},
        {"CARDINAL:SessionsParCompte:10000;", "SessionsParCompte \"10000\""},
        {"CARDINAL:ThreadsAppelsFonction:x;", "ThreadsAppelsFonction \"x\""},
        {"STRING:ProxysDeConfiance:pas-un-reseau;", "ProxysDeConfiance \"pas-un-reseau\""},
    };
    const auto ditAvis = [](const std::vector<std::string>& Avertissements, const char* Avis) {
        return std::any_of(Avertissements.begin(), Avertissements.end(),
                           [&](const std::string& a) { return Contient(a, Avis); });
    };
    for (const auto& [item, avis] : cas) {
        SCOPED_TRACE(item);
        TServeurHttpEssai essai(item);
        ASSERT_TRUE(ditAvis(essai.Serveur->ParametresHttp().Avertissements, avis))
            << testing::PrintToString(essai.Serveur->ParametresHttp().Avertissements);
        TModeleParametresHttp modele(*essai.Serveur);
        for (int fois = 0; fois < 2; ++fois) {
            modele.ChangerPageDirecte(1, fois == 0);
            EXPECT_TRUE(Contient(essai.Fichier(), ";" + item)) << essai.Fichier();
        }
        Class_Parametre_serveur_http relu;
        EXPECT_TRUE(ditAvis(relu.Avertissements, avis)) << testing::PrintToString(relu.Avertissements);
    }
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
        EXPECT_TRUE(Contient(Modele.RefusPort(), "n'est pas valide")) << Modele.RefusPort().substr(0, 200);
        EXPECT_LT(Modele.RefusPort().size(), 200u);
        EXPECT_EQ(Essai.Serveur->ParametresHttp().Port, "8080");
        EXPECT_EQ(Essai.Fichier(), fichier);
    }
    EXPECT_EQ(TexteHttp(TModeleParametresHttp::CleRefus(ERefusNomPage::TropLong)),
              "Le nom de la page ne peut d\xe9passer 255 caract\xe8res.");
    ASSERT_EQ(Modele.ChangerNomPage(1, std::string(255, 'n')), ERefusNomPage::Aucun);
    ASSERT_TRUE(Modele.ChangerPort("65535"));
    Class_Parametre_serveur_http relu;
    EXPECT_EQ(relu.NomPageEnseignants, std::string(255, 'n'));
    EXPECT_EQ(relu.Port, "65535");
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

// A save stopped by a full disk, at its first byte or within the line (as a kill between the two would stop
// it), leaves the file as it was, so the next start reads the old settings; the box says why in the
// program's code page, and the journal has it once.
TEST(EnregistrementParametresHttp, AFailedSaveKeepsTheOldFileSaysWhyAndIsJournaledOnce) {
    const struct {
        const char* Nom;
        std::int64_t Octets;  // that the disk takes
    } cas[] = {{"full at the first byte", 0}, {"full within the line", 20}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TServeurHttpEssai essai("STRING:Port:8080;");
        TModeleParametresHttp modele(*essai.Serveur, [] { return std::string("192.0.2.7"); });
        const std::string avant = essai.Fichier();
        TPuitsErreursCollecteur puits;
        {
            plateforme::TDisquePleinEssai disque(c.Octets);
            modele.ChangerCompression(false);
        }
        EXPECT_EQ(essai.Fichier(), avant);
        ASSERT_EQ(essai.Ui.Messages().size(), 1u);
        const std::string boite = essai.Ui.Messages()[0];
        EXPECT_EQ(boite.rfind(TexteHttp("EcrHttpParametresEnregistrementImpossible") + "\r", 0), 0u) << boite;
        for (const std::string& morceau :
             {std::string("Impossible d'\xe9"
                          "crire le fichier"),
              essai.Dossier + "parametreNet.txt", std::string("No space left on device"),
              std::string("ancien contenu est gard\xe9")})
            EXPECT_TRUE(Contient(boite, morceau)) << boite;
        // Not UTF-8 read again as CP1252 ("\xc3\xa9" for an e acute).
        EXPECT_FALSE(Contient(boite, "\xc3")) << boite;
        ASSERT_EQ(puits.Erreurs().size(), 1u);
        EXPECT_TRUE(Contient(TexteErreurUtf8(puits.Erreurs()[0].Texte), "No space left on device"));
        EXPECT_EQ(Class_Parametre_serveur_http().Port, "8080");
    }
}

// Saves that fail while a name is typed key by key (a full disk, then a file that cannot be replaced): the
// space keeps the name the file holds and the site keeps answering there, the port typed meanwhile is not
// kept either; a run of failures of one cause is said once (one box, one journal line), a new cause or a run
// after a save that succeeded once more.
TEST(EnregistrementParametresHttp, ANameTypedWhileSavesFailIsNotTakenAndARunIsSaidOnce) {
    TServeurHttpEssai essai("STRING:Port:8081;");
    TModeleParametresHttp modele(*essai.Serveur, [] { return std::string("192.0.2.7"); });
    TPuitsErreursCollecteur puits;
    TServiceWeb& service = essai.Serveur->ServiceWeb();
    const std::string fichierAvant = essai.Fichier();
    // The name typed key by key, as the frame passes each text: every key's answer.
    const auto taper = [&](const std::string& Nom) {
        std::vector<ERefusNomPage> refus;
        for (std::size_t n = 1; n <= Nom.size(); ++n)
            refus.push_back(modele.ChangerNomPage(2, Nom.substr(0, n)));
        return refus;
    };
    const std::vector<ERefusNomPage> nonEnregistres(6, ERefusNomPage::NonEnregistre);
    const std::string titre = TexteHttp("EcrHttpParametresEnregistrementImpossible");
    {
        plateforme::TDisquePleinEssai disque(0);
        EXPECT_EQ(taper("eleves"), nonEnregistres);
        EXPECT_EQ(modele.NomPage(2), "etudiant");
        EXPECT_EQ(service.Requetes().Items(2).MotCle(), "etudiant");
        for (const char* chemin : {"/e", "/eleves"})
            EXPECT_FALSE(service.CheminGetAutorise(chemin, "")) << chemin;
        EXPECT_FALSE(modele.ChangerPort("8080"));
        EXPECT_EQ(modele.RefusPort(), titre);
        EXPECT_EQ(modele.Parametres().Port, "8081");
    }
    EXPECT_EQ(essai.Fichier(), fichierAvant);
    ASSERT_EQ(essai.Ui.Messages().size(), 1u) << testing::PrintToString(essai.Ui.Messages());
    EXPECT_TRUE(Contient(essai.Ui.Messages()[0], "No space left on device")) << essai.Ui.Messages()[0];
    EXPECT_EQ(puits.Erreurs().size(), 1u);
    // Room again: the name typed is taken and answers.
    EXPECT_EQ(taper("eleves").back(), ERefusNomPage::Aucun);
    EXPECT_EQ(service.Requetes().Items(2).MotCle(), "eleves");
    EXPECT_TRUE(Contient(essai.Fichier(), "STRING:NomPageEtudiants:eleves;"));
    // A new run, then another cause within it (a folder where the file is): one box each.
    {
        plateforme::TDisquePleinEssai disque(0);
        EXPECT_EQ(taper("eleve2"), nonEnregistres);
    }
    std::filesystem::remove(essai.Dossier + "parametreNet.txt");
    std::filesystem::create_directory(essai.Dossier + "parametreNet.txt");
    EXPECT_EQ(taper("eleve3"), nonEnregistres);
    EXPECT_EQ(service.Requetes().Items(2).MotCle(), "eleves");
    EXPECT_EQ(modele.NomPage(2), "eleves");
    EXPECT_EQ(essai.Ui.Messages().size(), 3u) << testing::PrintToString(essai.Ui.Messages());
    EXPECT_EQ(puits.Erreurs().size(), 3u);
}

}  // namespace
