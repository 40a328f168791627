/*
 * Tests of the HTTP data module, run against recording doubles of every dependency, in-memory
 * published data and settings, a fixed journal clock, and a fingerprint function that agrees with
 * the web files the fixture writes. Each test writes the settings file first and then builds the
 * module, because the module reads its settings only at construction. Requests go either through
 * an in-memory connection bench, from a chosen peer address, or through real sockets on the
 * loopback. The tests then compare answer bodies, the calls each double recorded, the
 * user-interface events and the error sink's texts with exact expected values.
 */
#include "webserver/publishing/fiche_serveur_http.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/results/puits_erreurs.h"
#include "foundation/services/minuterie.h"
#include "i18n/dictionnaire.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "platform/limite_descripteurs.h"
#include "timetable/reference/essai_reference_test.h"  // TModuleFrancais
#include "webserver/compose/identification.h"
#include "webserver/crypto/empreinte_md5.h"
#include "webserver/http/banc_http_test.h"
#include "webserver/journals/fichier_journal.h"
#include "webserver/journals/journaux_test_outils.h"
#include "webserver/publishing/chargement_coquille.h"
#include "webserver/publishing/donnees_publiees_test.h"
#include "webserver/publishing/export_direct.h"
#include "webserver/publishing/fichiers_web.h"
#include "webserver/publishing/liaison_sessions.h"
#include "webserver/publishing/pool_appels.h"
#include "webserver/publishing/porte_test.h"
#include "webserver/publishing/sessions/buffer_requetes_torvendalique.h"
#include "webserver/publishing/sessions/essai_sessions_test.h"

namespace {

using publication::test::TDonneesEssai;

// Two current user agents that count as supported browsers and get the space shells; kAncien below
// gets the unsupported-browser page instead.
constexpr const char* kFirefox =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:128.0) Gecko/20100101 Firefox/128.0";
constexpr const char* kChromium =
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chromium/120.0 Safari/537.36";
// A browser older than the client of the spaces.
constexpr const char* kAncien =
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; fr; rv:1.9.2) Gecko/20100115 Firefox/3.6";

// Window double: each call is recorded in Appels as "kind:value", in call order, so tests can
// compare whole sequences or just the last entry. Utilisateur is the connected user that the
// administrator check reads and that a successful dialog writes. With SaisieTerminable false,
// TerminerSaisie refuses, which is how the button test blocks a stop.
class TFenetreEssai : public IFenetrePrincipaleHttp {
  public:
    std::vector<std::string> Appels;
    std::string Utilisateur;
    bool SaisieTerminable = true;
    bool Existe() override { return true; }
    void DefinirLegendePublication(const std::string& T) override { Appels.push_back("legende:" + T); }
    void DefinirTitre(const std::string& T) override { Appels.push_back("titre:" + T); }
    void AfficherNomBase(const std::string& N) override { Appels.push_back("base:" + N); }
    void ActualiserAffichage() override { Appels.push_back("actualiser"); }
    std::string UtilisateurConnecte() override { return Utilisateur; }
    void DefinirUtilisateurConnecte(const std::string& C) override {
        Utilisateur = C;
        Appels.push_back("utilisateur:" + C);
    }
    bool TerminerSaisie() override { return SaisieTerminable; }
    // Recorded as "Name:1" or "Name:0"; ServiceCommands reads the last four entries to see which
    // commands were enabled.
    void ActiverCommande(std::string_view N, bool A) override {
        Appels.push_back(std::string(N) + (A ? ":1" : ":0"));
    }
};

// Users double: each check answers from its own flag and logs itself, so a test can see which
// single check the module picked for a case by reading the last entry of Appels.
class TUtilisateursEssai : public IControleUtilisateurs {
  public:
    bool Superviseur = false, Administration = false, AdminProfil = false, Dialogue = false;
    std::vector<std::string> Appels;
    bool EstSuperviseur(const std::string& c) override {
        Appels.push_back("superviseur:" + c);
        return Superviseur;
    }
    bool AutoriseAdministration(const std::string& c) override {
        Appels.push_back("administration:" + c);
        return Administration;
    }
    bool AdministrateurSurProfil(const std::string& c, std::int32_t p) override {
        Appels.push_back("profil:" + c + ":" + std::to_string(p));
        return AdminProfil;
    }
    // Logs the dialog's mode and profile. On success it hands back the code "ADM", which the
    // module then makes the connected user; on refusal the code is empty.
    bool ControlerConnexion(int m, std::int32_t p, std::string& code) override {
        Appels.push_back("dialogue:" + std::to_string(m) + ":" + std::to_string(p));
        code = Dialogue ? "ADM" : "";
        return Dialogue;
    }
};

// Profiles double: the current profile is 7, and every publish attempt is recorded. Publishing
// succeeds only for profile 7 and always names the planning "Planning 2026", the value the tests
// then expect in NomPlanning.
class TProfilsEssai : public TProfilsServeurSansClient {
  public:
    std::int32_t Courant = 7;
    std::vector<std::int32_t> Publies;
    bool Communication = true;
    std::int32_t ProfilCourant() override { return Courant; }
    bool ClientDonneesExiste() override { return true; }
    bool PublierProfil(std::int32_t p, std::string& nom) override {
        Publies.push_back(p);
        nom = "Planning 2026";
        return p == 7;
    }
    std::string NomBase() override { return "Base ZR"; }
    bool CommunicationActive() override { return Communication; }
};

// System-services double: Existe answers both existence queries, and Reussite decides the result
// of both Installer and Supprimer.
class TServicesEssai : public TServicesSystemeAbsents {
  public:
    bool Service = false, Enregistre = false, Existe = false, Reussite = true;
    std::string Detail;  // what the creation says it gave, or why it failed
    std::vector<std::string> Appels;
    bool ModeService() override { return Service; }
    bool EstEnregistre() override { return Enregistre; }
    bool ExisteServices(std::string_view) override { return Existe; }
    bool ServiceExistePourExecutable() override { return Existe; }
    // Hands Detail back as the creation's detail or as its failure reason, so the message-box text
    // can be checked against it.
    bool Installer(std::string& detail) override {
        Appels.push_back("installer");
        detail = Detail;
        return Reussite;
    }
    bool Supprimer() override {
        Appels.push_back("supprimer");
        return Reussite;
    }
    void SupprimerTous(std::string_view f) override { Appels.push_back("tous:" + std::string(f)); }
};

// Write-queue double: EnAttente is the pending count. The stop wait reads it to move its progress,
// and the end of each function call reads it to decide whether to wake the writer.
class TEcrituresEssai : public IFileEcritures {
  public:
    std::vector<std::string> Appels;
    bool Thread = true;
    std::int32_t EnAttente = 0;
    void Ouvrir() override { Appels.push_back("ouvrir"); }
    void Fermer() override { Appels.push_back("fermer"); }
    bool ThreadExiste() override { return Thread; }
    std::int32_t NombreEnAttente() override { return EnAttente; }
    void ReveillerThreadEcriture() override { Appels.push_back("reveiller"); }
};

// Function-call double. Each call is logged as "name|session|encryption|parameter|order|saves
// minus restores". That last field is 1 when the call is composed on the event loop's thread,
// where the cursors have been saved but not yet restored, and 0 on a worker, where nothing is
// saved.
class TAppelsEssai : public IAppelsFonction {
  public:
    TDonneesEssai* Donnees = nullptr;
    std::vector<std::string> Appels;
    bool Lever = false;
    std::string TraiterAppelFonction(const TAppelFonction& A, std::int64_t& Traitee) override {
        // The cursors were saved before the call and are not yet restored (composed on the event loop).
        Appels.push_back(A.NomDeFonction + "|" + std::to_string(A.Session) + "|" + A.Cryptage + "|" +
                         A.Parametre + "|" + A.NumeroOrdre + "|" +
                         std::to_string(Donnees->Sauvegardes - Donnees->Restaurations));
        // The address the call was read with, plus " locale" when the request counted as coming
        // from this machine.
        Adresses.push_back(A.Adresse + (A.RequeteLocale ? " locale" : ""));
        if (Pendant) Pendant();
        // The throw comes after the logging and the Pendant hook, so a failing call is still
        // counted and can still be held at a gate.
        if (Lever) throw std::runtime_error("panne");
        // Session 0 answers as handled by session 42; any other session answers as itself.
        Traitee = A.Session == 0 ? 42 : A.Session;
        return "<REPONSE>" + A.NomDeFonction + "</REPONSE>";
    }
    std::vector<std::string> Adresses;
    std::function<void()> Pendant;  // run by each call while it composes (on a worker with the pool)
    std::string ComposerPageCommune(const std::string& P) override { return "commune:" + P; }
};

// Idle-event double: the handler is just stored, and tests run an idle pass by calling
// Gestionnaire themselves.
class TReposEssai : public IEvenementRepos {
  public:
    TSurRepos Gestionnaire;
    TSurRepos Lire() override { return Gestionnaire; }
    void Definir(TSurRepos G) override { Gestionnaire = std::move(G); }
};

// The body is whatever follows the first blank line. Without one (no answer, or headers cut short)
// the result is empty, which then fails the comparison instead of throwing.
std::string Corps(const std::string& reponse) {
    const std::size_t p = reponse.find("\r\n\r\n");
    return p == std::string::npos ? std::string() : reponse.substr(p + 4);
}

class FicheServeurHttp : public journaux::test::DossierProgrammeTemporaire {
  protected:
    // A temporary program folder and a Qt application exist before anything else, since the
    // module's timer and sockets need the event loop.
    void SetUp() override {
        DossierProgrammeTemporaire::SetUp();
        ApplicationQtDeTest();
        // Each shipped file gets the content "contenu de <served path>", which is exactly what the
        // injected fingerprint function hashes. Creation's check therefore passes unless a test
        // writes other bytes over a file.
        for (const auto& f : kFichiersWeb)
            Ecrire(Servi(f), "contenu de " + Servi(f));
        appels.Donnees = &donnees;
        // Only the home page and the teachers' space are active. The students' and guests' spaces
        // stay off, so they answer the unavailable page.
        parametres.DefinirActif("PageAccueil", 0, true);
        parametres.DefinirActif("Espace", 0, true);
        // The base fills the establishment's name under "Divers"; the home page's own node stays empty in
        // practice, and is not what the title reads.
        parametres.DefinirValeur("Divers", 0, "NomEtablissement", "Universit\xe9 de Test");
        // A different name on the home page's own node: a title built from that node would not
        // match the shells the tests expect.
        parametres.DefinirValeur("PageAccueil", 0, "NomEtablissement", "Autre nom");
        // The space's name, used as the link text of the unsupported-browser page.
        parametres.DefinirValeur("PageAccueil", 0, "AccesEspace[0]/NomEspace", "Espace enseignants");
    }
    // The module goes before the temporary folder, so its timer, workers and journal files stop
    // while their paths still exist.
    void TearDown() override {
        fiche.reset();
        DossierProgrammeTemporaire::TearDown();
    }
    // Writes under "<program folder>wwwroot/", creating parent folders, in binary mode so the
    // bytes land exactly as given.
    void Ecrire(const std::string& Url, const std::string& Contenu) {
        const std::string chemin = dossier_ + "wwwroot/" + Url;
        std::filesystem::create_directories(std::filesystem::path(chemin).parent_path());
        std::ofstream(chemin, std::ios::binary) << Contenu;
    }
    // The served path of a shipped file: its URL, or its logical path when it has none, with
    // backslashes turned into slashes.
    static std::string Servi(const TFichierWebLivre& f) {
        std::string s(f.Url.empty() ? f.Chemin : f.Url);
        std::replace(s.begin(), s.end(), '\\', '/');
        return s;
    }
    // Replaces the settings file with one line: "version1.0;", the items as "KIND:Name:Value;",
    // then CRLF. It must be written before Creer to take effect.
    void Reglages(const std::string& Items) {
        std::ofstream(dossier_ + "parametreNet.txt", std::ios::binary) << "version1.0;" + Items + "\r\n";
    }
    // Builds the module over the fixture's doubles. A test that installs the real session layer
    // sets appelsUtilises or ecrituresUtilisees first, and those are used in place of the default
    // doubles.
    TFicheServeurHttp& Creer() {
        TDependancesServeurHttp d;
        d.Fenetre = &fenetre;
        d.Utilisateurs = &utilisateurs;
        d.Profils = &profils;
        d.Services = &services;
        d.Ecritures = ecrituresUtilisees != nullptr ? ecrituresUtilisees : &ecritures;
        d.Appels = appelsUtilises != nullptr ? appelsUtilises : &appels;
        d.Donnees = &donnees;
        d.Parametres = &parametres;
        d.Repos = &repos;
        d.Horloge = &horloge_;
        // MD5 in lower case of "contenu de " plus the URL, the same text SetUp writes. Any other
        // content or a missing file therefore reads as altered.
        d.Empreintes = [](std::string_view Url) {
            return CalculerMD5Minuscules("contenu de " + std::string(Url));
        };
        d.VersionProgramme = "6.0.7.2";
        d.JournalDiffere = journalDiffere;
        d.ArretSansSurveillance = arretSansSurveillance;
        fiche = std::make_unique<TFicheServeurHttp>(std::move(d));
        return *fiche;
    }
    // The answer of a request fed through a connection in memory from the address.
    std::string Requete(const std::string& Texte, const std::string& Adresse = "127.0.0.1") {
        // The connection writes its journal lines with the fixture's clock, so every test finds
        // them in the same dated file.
        auto c = std::make_unique<TMyHttpConnection>();
        c->HorlogeJournal = &horloge_;
        TBancConnexion banc(fiche->ServiceWeb().Serveur(), std::move(c));
        banc.Socket->Adresse = Adresse;
        // Only what the socket received after this send is returned, not anything written before
        // it.
        const std::size_t avant = banc.Socket->Sortie.size();
        banc.Envoyer(Texte);
        // A function call composed by a worker is answered from the event loop.
        EXPECT_TRUE(AttendreQue([&] { return !banc.Connexion->AttendReponse(); }));
        // Deferred socket writes are flushed so that an answer sent back from the event loop
        // reaches Sortie.
        banc.Socket->ExecuterDifferes();
        return banc.Socket->Sortie.substr(avant);
    }
    // Defaults: a supported browser and the local address, so local-only routes answer unless a
    // test says otherwise.
    std::string Get(const std::string& Chemin, const std::string& UserAgent = kFirefox,
                    const std::string& Adresse = "127.0.0.1") {
        return Requete("GET " + Chemin + " HTTP/1.1\r\nHost: x\r\nUser-Agent: " + UserAgent + "\r\n\r\n",
                       Adresse);
    }
    // A form-encoded POST with an exact Content-Length. The caller passes the body already
    // encoded.
    std::string Post(const std::string& Chemin, const std::string& Corps) {
        return Requete("POST " + Chemin +
                       " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                       "Content-Length: " +
                       std::to_string(Corps.size()) + "\r\n\r\n" + Corps);
    }
    // The text of a page's title line.
    static std::string Titre(const std::string& Page) {
        // Relies on the shell's exact layout: two spaces of indent and a CRLF after the closing
        // tag. The offset 9 is the length of "  <title>".
        const std::size_t debut = Page.find("  <title>");
        const std::size_t fin = Page.find("</title>\r\n", debut);
        // Returns a telling string rather than failing, so the EXPECT_EQ that follows prints the
        // whole page.
        if (debut == std::string::npos || fin == std::string::npos) return "no title in: " + Page;
        return Page.substr(debut + 9, fin - debut - 9);
    }
    // The exact expected space shell. The platform title comes from translation, and with no
    // translation module it is empty, so " - " is dropped. The home link is "./" because the
    // default home page name is empty. The body's onload carries Start (space, page kind,
    // resource), and only the home space, 3, has the footer.
    std::string Coquille(int Espace, int Genre, int Ressource, const std::string& Balises) {
        std::string titre;
        TraduireTexteSgml("EcrHttpPrincipalPlateformeTorvendalique", 20127, titre);
        const std::string pied =
            Espace == 3
                ? "<div class=\"PiedPage\"><a class=\"Lien\" href=\"https://www.ombrelys.fr/\" "
                  "target=\"_blank\" rel=\"noopener\">OMBRELYS - TORVENDALIQUE<sup>&reg;</sup></a> Version : "
                  "6.0.7.2</div>\r\n"
                : "";
        return "<!DOCTYPE html>\r\n<html lang=\"fr\">\r\n <head id=\"head\">\r\n"
               "  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n  " +
               ScriptAvisChargement(Espace) + "\r\n  <title>Universit\xe9 de Test" +
               (titre.empty() ? "" : " - " + titre) + "</title>\r\n" +
               "  <link rel=\"home\" href=\"./\">\r\n </head>\r\n"
               " <body class=\"BodySansBordure Scroll\" onload=\"Start (" +
               std::to_string(Espace) + ", " + std::to_string(Genre) + ", " + std::to_string(Ressource) +
               ")\">\r\n  " + ScriptChargementCoquille() + "\r\n" + Balises +
               "<div id=\"impression\" style=\"position:absolute; z-index:1100;\"></div>\r\n" +
               "  <div id=\"bloquer\" class=\"BloquerInterface NePasImprimer\" "
               "style=\"display:None;\"><table "
               "width=\"100%\" height=\"100%\" border=\"0\" cellspacing=\"0\" "
               "cellpadding=\"0\"><tr><td></td></tr>"
               "</table></div>\r\n" +
               "<div id=\"div\" class=\"NePasImprimer\"></div>\r\n" + pied +
               "<div id=\"debug\" class=\"Debug\" style=\"display:none\" tabindex=\"-1\"></div>\r\n" +
               " </body>\r\n</html>\r\n";
    }

    TFenetreEssai fenetre;
    TUtilisateursEssai utilisateurs;
    TProfilsEssai profils;
    TServicesEssai services;
    TEcrituresEssai ecritures;
    TAppelsEssai appels;
    TDonneesEssai donnees;
    TParametresPublicationMemoire parametres;
    TReposEssai repos;
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    IAppelsFonction* appelsUtilises = nullptr;     // none: appels
    IFileEcritures* ecrituresUtilisees = nullptr;  // none: ecritures
    bool journalDiffere = false;
    std::function<void(const std::string&)> arretSansSurveillance;
    std::unique_ptr<TFicheServeurHttp> fiche;
};

// Settings are read at construction: compression off, the rooms' direct pages on, and a cap of 7
// connections per address.
TEST_F(FicheServeurHttp, CreationCopiesTheSettingsAndStartsTheTimer) {
    Reglages(
        "BOOLEAN:CompressionHTTP:0;BOOLEAN:IntegrerLesKRNPourLesSalles:1;CARDINAL:ConnexionsParAdresse:7;");
    auto& f = Creer();
    EXPECT_TRUE(f.CreationReussie());
    EXPECT_FALSE(f.ServiceWeb().Deflate());
    // The setting is the cap's floor, the descriptors of the process giving more.
    TLimitesHttp attendues;
    // The expected limits are computed the same way the module computes them, from the setting and
    // the process's descriptor limit, so the test holds on any machine.
    AjusterAuxDescripteurs(attendues, 7, plateforme::LimiteDescripteurs());
    EXPECT_GE(f.ServiceWeb().Serveur().Limites.ConnexionsParAdresseMax, 7);
    EXPECT_EQ(f.ServiceWeb().Serveur().Limites.ConnexionsParAdresseMax, attendues.ConnexionsParAdresseMax);
    EXPECT_EQ(f.ServiceWeb().Serveur().Limites.NouveauxAuPlafondMax, attendues.NouveauxAuPlafondMax);
    EXPECT_TRUE(f.IntegrerLesKRNPourLesSalles);
    EXPECT_FALSE(f.IntegrerLesKRNPourLesEnseignants);
    // In desktop mode the administrator check is required by default; the timer runs every 600000
    // ms, ten minutes.
    EXPECT_TRUE(f.ControleLoginRequis());
    EXPECT_TRUE(f.Timer1().isActive());
    EXPECT_EQ(f.Timer1().interval(), 600000);
    const char* motsCles[] = {"accueil", "enseignant",    "etudiant",     "invite",
                              "krn",     "appelfonction", "emploidutemps"};
    // The seven keywords in their fixed item order. Item 0 is the default item, and item 5 is the
    // only POST.
    ASSERT_EQ(f.ServiceWeb().Requetes().Count(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(f.ServiceWeb().Requetes().Items(i).MotCle(), motsCles[i]);
    EXPECT_TRUE(f.ServiceWeb().Requetes().Items(0).Default());
    EXPECT_EQ(f.ServiceWeb().Requetes().Items(5).TypeRequete, TTypeRequete::POST);
    EXPECT_TRUE(ui.Messages().empty());
    fiche.reset();
    // In service mode the login check is not required and the end-of-session query answers 1;
    // outside it, the query returns nullopt and the message goes to its default handler.
    services.Service = true;
    EXPECT_FALSE(Creer().ControleLoginRequis());
    EXPECT_EQ(fiche->WMQueryEndSession(), 1);
    services.Service = false;
    fiche.reset();
    EXPECT_EQ(Creer().WMQueryEndSession(), std::nullopt);
}

TEST_F(FicheServeurHttp, AFailedFileCheckStopsStartUp) {
    // One shipped file overwritten before creation: its fingerprint no longer matches.
    Ecrire("Enseignant-50298.js", "alt\xe9r\xe9");
    auto& f = Creer();
    EXPECT_FALSE(f.CreationReussie());
    ASSERT_EQ(ui.Messages().size(), 1u);
    // The message lists each altered file on its own line, with "\r" as the separator.
    EXPECT_EQ(ui.Messages()[0], "Fichiers alt\xe9r\xe9s :\rEnseignant-50298.js\r");
}

TEST_F(FicheServeurHttp, SpacePagesShellsUnpublishedAndUnsupportedBrowsers) {
    auto& f = Creer();
    f.ActivationServiceWeb();
    // Activation registered the keywords and the pages. Turning the listener off leaves them in
    // place, and the bench's in-memory requests still reach the handlers.
    f.ServiceWeb().SetActivation(false);  // requests go through memory
    // The script tags of space 0, built by the web-file registry; the shell embeds them as they
    // are.
    const std::string balisesEnseignant = GestionFichierjs()->ComposerBalises(0);
    EXPECT_NE(balisesEnseignant.find("Enseignant-50298.js"), std::string::npos);

    const std::string r = Get("/enseignant");
    EXPECT_EQ(r.substr(0, 17), "HTTP/1.1 200 OK\r\n");
    EXPECT_EQ(Corps(r), Coquille(0, 0, 0, balisesEnseignant));
    // The home page is the empty keyword of the default settings.
    EXPECT_EQ(Corps(Get("/")), Coquille(3, 0, 0, GestionFichierjs()->ComposerBalises(3)));
    // An unpublished space: the unavailable page with the status of a normal answer.
    const std::string etudiant = Get("/etudiant");
    EXPECT_EQ(etudiant.substr(0, 17), "HTTP/1.1 200 OK\r\n");
    EXPECT_EQ(Corps(etudiant), TFicheServeurHttp::ComposePageIndisponible());
    // A current Chromium gets the space.
    EXPECT_EQ(Corps(Get("/enseignant", kChromium)), Coquille(0, 0, 0, balisesEnseignant));
    // An unsupported browser, then the same forced with FD=1.
    const std::string page = Corps(Get("/enseignant", kAncien));
    // The unsupported-browser page is a full HTML page. Its link keeps the page's keyword, adds
    // FD=1 and uses the space's name from the settings.
    EXPECT_EQ(page.substr(0, 17), "<!DOCTYPE html>\r\n");
    EXPECT_NE(page.find("<A href=\"enseignant?FD=1\">Espace enseignants</A>"), std::string::npos);
    EXPECT_EQ(Corps(Get("/enseignant?FD=1", kAncien)), Coquille(0, 0, 0, balisesEnseignant));
}

// The title names the establishment as text, then the platform; " - " stands only between two texts that
// are there (without the translation module the platform's title is empty).
TEST_F(FicheServeurHttp, TheSpacePageTitleNamesTheEstablishmentAsText) {
    // Each case sets the establishment's name, then builds and activates a fresh module and
    // returns the title of the teachers' space.
    const auto titre = [this](const char* Etablissement) {
        parametres.DefinirValeur("Divers", 0, "NomEtablissement", Etablissement);
        fiche.reset();
        auto& f = Creer();
        f.ActivationServiceWeb();
        f.ServiceWeb().SetActivation(false);
        return Titre(Corps(Get("/enseignant")));
    };
    {
        // The French module stays installed only for this block, so inside it the platform's title
        // is not empty.
        essai_reference::TModuleFrancais francais;
        ASSERT_TRUE(francais.Installe);
        // Cases: accented text kept as it is; markup characters and both quote marks HTML-escaped;
        // and an empty name, where the title starts with the platform's title and no separator.
        const struct {
            const char* Nom;
            std::string Titre;
        } cas[] = {
            {"Universit\xe9 de D\xe9monstration",
             "Universit\xe9 de D\xe9monstration - Plateforme TORVENDALIQUE.net"},
            {"<b>R&D</b> \"l'\xe9"
             "cole\"",
             "&lt;b&gt;R&amp;D&lt;/b&gt; &quot;l&#39;\xe9"
             "cole&quot; - Plateforme TORVENDALIQUE.net"},
            {"", "Plateforme TORVENDALIQUE.net"},
        };
        for (const auto& c : cas) {
            SCOPED_TRACE(c.Nom);
            EXPECT_EQ(titre(c.Nom), c.Titre);
        }
    }
    // Outside the block the translation may be absent. The title is then the establishment's name
    // alone, or empty when that name is empty too.
    std::string plateforme;
    TraduireTexteSgml("EcrHttpPrincipalPlateformeTorvendalique", 20127, plateforme);
    if (plateforme.empty()) {
        EXPECT_EQ(titre("Universit\xe9 de Test"), "Universit\xe9 de Test");
        EXPECT_EQ(titre(""), "");
    }
}

TEST_F(FicheServeurHttp, PageNamesOfTheSettingsAreTheKeywords) {
    // Two items renamed by the settings: the teachers' space answers at "prof" and the home page
    // at "bienvenue".
    Reglages("STRING:NomPageEnseignants:prof;STRING:NomPageAccueil:bienvenue;");
    auto& f = Creer();
    f.ActivationServiceWeb();
    f.ServiceWeb().SetActivation(false);
    EXPECT_EQ(Corps(Get("/prof")).substr(0, 17), "<!DOCTYPE html>\r\n");
    EXPECT_NE(Corps(Get("/prof")).find("Start (0, 0, 0)"), std::string::npos);
    EXPECT_NE(Corps(Get("/bienvenue")).find("Start (3, 0, 0)"), std::string::npos);
    // The old keyword is gone once it is renamed: "/enseignant" is now a 404.
    EXPECT_EQ(Get("/enseignant").substr(9, 13), "404 Not Found");
    // Each new page name is registered exactly once as a page row of the web-file registry.
    const auto& lignes = GestionFichierjs()->Lignes();
    for (const char* page : {"bienvenue", "prof"}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(
            std::count_if(lignes.begin(), lignes.end(),
                          [&](const TLigneFichierWeb& l) { return l.Genre == kGenrePage && l.Url == page; }),
            1);
    }
}

// A name that differs from the keyword it renames only in case (the keyword then keeps its spelling) is
// allowed and linked as the settings write it: the address shown is the one that answers.
TEST_F(FicheServeurHttp, APageNameDifferingFromItsKeywordOnlyInCaseAnswersAsWritten) {
    // Names that differ from their keywords only in letter case are accepted and served under the
    // spelling the settings give.
    Reglages("STRING:NomPageEnseignants:Enseignant;STRING:NomPageEtudiants:ETUDIANT;");
    auto& f = Creer();
    f.ActivationServiceWeb();
    f.ServiceWeb().SetActivation(false);
    EXPECT_NE(Corps(Get("/Enseignant")).find("Start (0, 0, 0)"), std::string::npos);
    EXPECT_EQ(Get("/ETUDIANT").substr(0, 17), "HTTP/1.1 200 OK\r\n");
    // The unsupported-browser page links the name as written, not the keyword.
    EXPECT_NE(Corps(Get("/Enseignant", kAncien)).find("<A href=\"Enseignant?FD=1\">"), std::string::npos);
}

TEST_F(FicheServeurHttp, DysfunctionAfterTheTimerFindsAnAlteredFileGoneAfterASoundCheck) {
    auto& f = Creer();
    f.ActivationServiceWeb();
    f.ServiceWeb().SetActivation(false);
    // The first check finds every file sound, so the flag stays off.
    f.Timer1Timer();
    EXPECT_FALSE(f.Dysfonctionnement());
    Ecrire("css/Impression-28327.css", "autre");
    f.Timer1Timer();
    EXPECT_TRUE(f.Dysfonctionnement());
    // While a file is altered, an active space answers the dysfunction text in place of its shell.
    EXPECT_EQ(Corps(Get("/enseignant")), f.TextePageDysfonctionnement());
    // A space that is off still answers the unavailable page.
    EXPECT_EQ(Corps(Get("/etudiant")), TFicheServeurHttp::ComposePageIndisponible());
    // Writing back the expected content clears the flag at the next check, and the shell returns.
    Ecrire("css/Impression-28327.css", "contenu de css/Impression-28327.css");
    f.Timer1Timer();
    EXPECT_FALSE(f.Dysfonctionnement());
    EXPECT_EQ(Corps(Get("/enseignant")), Coquille(0, 0, 0, GestionFichierjs()->ComposerBalises(0)));
    // A missing image counts as well.
    std::filesystem::remove(dossier_ + "wwwroot/images/Ferie.png");
    f.Timer1Timer();
    EXPECT_TRUE(f.Dysfonctionnement());
}

TEST_F(FicheServeurHttp, DirectPagesByGenreSettingAndName) {
    struct Cas {
        const char* nom;
        std::string reglages;
        std::string url;
        std::string adresse;
        std::string onload;  // empty: the unavailable page
    };
    // All four direct-page settings switched on.
    const std::string tous =
        "BOOLEAN:IntegrerLesKRNPourLesEnseignants:1;BOOLEAN:IntegrerLesKRNPourLesEtudiants:1;"
        "BOOLEAN:IntegrerLesKRNPourLesDiplomes:1;BOOLEAN:IntegrerLesKRNPourLesSalles:1;";
    const Cas cas[] = {
        {"teacher on", tous, "genre=ENSEIGNANT&identifiant=DUPONT", "127.0.0.2", "Start (4, 2, 1)"},
        {"teacher off", "", "genre=ENSEIGNANT&identifiant=DUPONT", "127.0.0.2", ""},
        {"teacher by identifier", tous, "genre=ENSEIGNANT&identifiant=ENS1", "127.0.0.2", "Start (4, 2, 1)"},
        {"name in another case", tous, "genre=ENSEIGNANT&identifiant=Dupont", "127.0.0.2", ""},
        {"unknown teacher", tous, "genre=ENSEIGNANT&identifiant=X", "127.0.0.2", ""},
        {"a diploma's name as teacher", tous, "genre=ENSEIGNANT&identifiant=Licence%201", "127.0.0.2", ""},
        {"diploma on", tous, "genre=DIPLOME&identifiant=Licence%201", "127.0.0.2", "Start (4, 3, 3)"},
        {"diploma off", "", "genre=DIPLOME&identifiant=DIP1", "127.0.0.2", ""},
        {"room on", tous, "genre=SALLE&identifiant=Salle%20A101", "127.0.0.2", "Start (4, 5, 5)"},
        {"room off", "", "genre=SALLE&identifiant=SAL1", "127.0.0.2", ""},
        {"student on", tous, "genre=ETUDIANT&identifiant=BERNARD", "127.0.0.2", "Start (4, 4, 10)"},
        {"student by identifier", tous, "genre=ETUDIANT&identifiant=ELE2", "127.0.0.2", "Start (4, 4, 11)"},
        {"student off", "", "genre=ETUDIANT&identifiant=BERNARD", "127.0.0.2", ""},
        {"genre in lower case", tous, "genre=enseignant&identifiant=DUPONT", "127.0.0.2", ""},
        {"unknown genre", tous, "genre=PROF&identifiant=DUPONT", "127.0.0.2", ""},
        {"no identifier", tous, "genre=ENSEIGNANT", "127.0.0.2", ""},
        {"long genre", tous, "genre=" + std::string(1000, 'E') + "&identifiant=DUPONT", "127.0.0.2", ""},
        {"long identifier", tous, "genre=ENSEIGNANT&identifiant=" + std::string(1000, 'x'), "127.0.0.2", ""},
        {"student list elsewhere", tous, "genre=LISTEETUDIANT&identifiant=DIP1", "127.0.0.2", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // A fresh module for each case, since the direct-page flags are copied at creation.
        fiche.reset();
        Reglages(c.reglages);
        Creer();
        const std::string corps = Corps(Get("/krn?" + c.url, kFirefox, c.adresse));
        // An empty onload means the exact unavailable page is expected.
        if (c.onload.empty()) {
            EXPECT_EQ(corps, TFicheServeurHttp::ComposePageIndisponible());
        } else {
            EXPECT_NE(corps.find(c.onload), std::string::npos) << corps;
        }
    }
    // The student list of a diploma from this machine, an IPv4-mapped address included.
    for (const char* adresse : {"127.0.0.1", "::ffff:127.0.0.1"}) {
        SCOPED_TRACE(adresse);
        // With no Accept header the list comes back as its XML document, identical to what the
        // export function produces for that diploma.
        EXPECT_EQ(Corps(Get("/krn?genre=LISTEETUDIANT&identifiant=DIP1", kFirefox, adresse)),
                  ExporterListeEtudiantsDiplome("DIP1", donnees));
    }
    // The page of a resource not found names itself in the browser's tab and history: a title in its head.
    const std::string introuvable = Corps(Get("/krn?genre=ENSEIGNANT&identifiant=X", kFirefox, "127.0.0.2"));
    // The title sits between the head's opening and closing lines, checked by comparing positions.
    const std::size_t titre = introuvable.find("\r\n  <title>Impossible d'afficher la page</title>\r\n");
    ASSERT_NE(titre, std::string::npos) << introuvable;
    EXPECT_LT(introuvable.find("\r\n <head>\r\n"), titre);
    EXPECT_LT(titre, introuvable.find("\r\n </head>\r\n"));
}

// A direct page found is titled with the name of the row it shows (found by its name or by its identifier; a
// student's with the first name), then the spaces' title; a row not found keeps the unavailable page's title.
TEST_F(FicheServeurHttp, DirectPageTitlesNameTheirRow) {
    using TRessource = publication::test::TDonneesEssai::TRessource;
    using TEleve = publication::test::TDonneesEssai::TEleve;
    // An added room whose name carries markup, quotes and accented bytes, to check how the title
    // escapes them.
    donnees.Ressources.push_back(
        TRessource{6, kGenreSalle, {"B", "Salle <B> & \"C\" \xC9t\xE9", "", "SAL2"}});
    // A student with no first name: the title has the surname alone, with no trailing blank.
    donnees.Eleves.push_back(TEleve{13, {"SEUL", "", "", "ELE3"}, "DIP1"});
    Reglages(
        "BOOLEAN:IntegrerLesKRNPourLesEnseignants:1;BOOLEAN:IntegrerLesKRNPourLesEtudiants:1;"
        "BOOLEAN:IntegrerLesKRNPourLesDiplomes:1;BOOLEAN:IntegrerLesKRNPourLesSalles:1;");
    Creer();
    std::string plateforme;
    TraduireTexteSgml("EcrHttpPrincipalPlateformeTorvendalique", 20127, plateforme);
    // The platform part of the title: " - " plus the platform's title, or nothing without
    // translation.
    const std::string site = plateforme.empty() ? "" : " - " + plateforme;
    const struct {
        const char* Url;
        std::string Titre;
    } cas[] = {
        {"ENSEIGNANT&identifiant=DUPONT", "DUPONT - Universit\xe9 de Test" + site},
        {"ENSEIGNANT&identifiant=ENS1", "DUPONT - Universit\xe9 de Test" + site},
        {"DIPLOME&identifiant=DIP2", "Master ]]&gt; 2 - Universit\xe9 de Test" + site},
        {"SALLE&identifiant=SAL2",
         "Salle &lt;B&gt; &amp; &quot;C&quot; \xC9t\xE9 - Universit\xe9 de Test" + site},
        {"ETUDIANT&identifiant=BERNARD", "BERNARD Luc - Universit\xe9 de Test" + site},
        {"ETUDIANT&identifiant=ELE3", "SEUL - Universit\xe9 de Test" + site},
        {"ENSEIGNANT&identifiant=X", "Impossible d'afficher la page"},
    };
    // Each identifier is asked for from a non-local address, and the title is read from the
    // answer's head.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Url);
        EXPECT_EQ(Titre(Corps(Get(std::string("/krn?genre=") + c.Url, kFirefox, "127.0.0.2"))), c.Titre);
    }
    // Without the establishment's name: the row's name, then the platform's title when there is one.
    parametres.DefinirValeur("Divers", 0, "NomEtablissement", "");
    EXPECT_EQ(Titre(Corps(Get("/krn?genre=ENSEIGNANT&identifiant=MARTIN", kFirefox, "127.0.0.2"))),
              "MARTIN" + site);
}

// A direct page's identifier is read as CP1252 (the server's own links), then, when that names no row and the
// bytes are well-formed UTF-8, as UTF-8 (an address typed or pasted with accented letters). Neither reading
// finds a row that is not published on the web.
TEST_F(FicheServeurHttp, DirectPagesOfAccentedIdentifiersInBothEncodings) {
    using TRessource = publication::test::TDonneesEssai::TRessource;
    using TEleve = publication::test::TDonneesEssai::TEleve;
    // A teacher whose name and identifier both hold accented CP1252 bytes, so it can be found
    // through either encoding.
    donnees.Ressources.push_back(
        TRessource{20, kGenreEnseignant, {"ELO", "\xC9LO\xCFSE \xC7\xC0-\xD1", "", "ENS\xC9"}});
    // A name whose CP1252 bytes are well-formed UTF-8 ("\xC3\xA9" reads "\xE9"), and the name they read.
    donnees.Ressources.push_back(TRessource{21, kGenreEnseignant, {"A", "\xC3\xA9", "", ""}});
    // The name that the bytes of row 21 read as UTF-8. Row 21 must still win when those bytes are
    // sent, since CP1252 is tried first.
    donnees.Ressources.push_back(TRessource{22, kGenreEnseignant, {"E", "\xE9", "", ""}});
    // The trailing false leaves the row unpublished: neither reading may find it.
    donnees.Ressources.push_back(TRessource{23, kGenreEnseignant, {"NOE", "NO\xCBL", "", "ENS\xCB"}, false});
    // Checks that a character CP1252 lacks is not turned into "?" and matched against this row.
    donnees.Ressources.push_back(TRessource{24, kGenreEnseignant, {"AQ", "A?", "", ""}});
    donnees.Ressources.push_back(TRessource{25, kGenreSalle, {"ETE", "Salle \xC9t\xE9", "", ""}});
    donnees.Eleves.push_back(TEleve{30, {"GA\xCBL", "Lou", "", ""}, "DIP1"});
    donnees.Eleves.push_back(TEleve{31, {"NO\xCBLLE", "Ana", "", ""}, "DIP1", false});
    // Cases: CP1252 links and typed UTF-8 both resolve to the same row, and "+" reads as a blank.
    // Overlong, cut or mixed UTF-8 finds nothing, and so does a name looked up under the wrong
    // kind.
    const struct {
        const char* Nom;
        std::string Url;
        std::string Onload;  // empty: the unavailable page
    } cas[] = {
        {"teacher, CP1252 link", "ENSEIGNANT&identifiant=%C9LO%CFSE%20%C7%C0-%D1", "Start (4, 2, 20)"},
        {"teacher, typed UTF-8", "ENSEIGNANT&identifiant=%C3%89LO%C3%8FSE%20%C3%87%C3%80-%C3%91",
         "Start (4, 2, 20)"},
        {"teacher, typed UTF-8 with + for the blank",
         "ENSEIGNANT&identifiant=%C3%89LO%C3%8FSE+%C3%87%C3%80-%C3%91", "Start (4, 2, 20)"},
        {"teacher's identifier, CP1252", "ENSEIGNANT&identifiant=ENS%C9", "Start (4, 2, 20)"},
        {"teacher's identifier, UTF-8", "ENSEIGNANT&identifiant=ENS%C3%89", "Start (4, 2, 20)"},
        {"CP1252 bytes that are UTF-8 name their own row first", "ENSEIGNANT&identifiant=%C3%A9",
         "Start (4, 2, 21)"},
        {"the other name in CP1252", "ENSEIGNANT&identifiant=%E9", "Start (4, 2, 22)"},
        {"room, typed UTF-8", "SALLE&identifiant=Salle%20%C3%89t%C3%A9", "Start (4, 5, 25)"},
        {"student, CP1252", "ETUDIANT&identifiant=GA%CBL", "Start (4, 4, 30)"},
        {"student, typed UTF-8", "ETUDIANT&identifiant=GA%C3%8BL", "Start (4, 4, 30)"},
        {"unpublished teacher, CP1252", "ENSEIGNANT&identifiant=NO%CBL", ""},
        {"unpublished teacher, UTF-8", "ENSEIGNANT&identifiant=NO%C3%8BL", ""},
        {"unpublished teacher's identifier, UTF-8", "ENSEIGNANT&identifiant=ENS%C3%8B", ""},
        {"unpublished student, UTF-8", "ETUDIANT&identifiant=NO%C3%8BLLE", ""},
        {"overlong UTF-8", "ENSEIGNANT&identifiant=%E0%83%89LO%C3%8FSE%20%C3%87%C3%80-%C3%91", ""},
        {"the two encodings mixed", "ENSEIGNANT&identifiant=%C9LO%C3%8FSE%20%C3%87%C3%80-%C3%91", ""},
        {"cut UTF-8", "ENSEIGNANT&identifiant=%C3%89LO%C3%8FSE%20%C3%87%C3%80-%C3", ""},
        {"a character CP1252 lacks is no \"?\"", "ENSEIGNANT&identifiant=A%C4%80", ""},
        {"a teacher's name as a room", "SALLE&identifiant=%C3%89LO%C3%8FSE%20%C3%87%C3%80-%C3%91", ""},
    };
    Reglages(
        "BOOLEAN:IntegrerLesKRNPourLesEnseignants:1;BOOLEAN:IntegrerLesKRNPourLesEtudiants:1;"
        "BOOLEAN:IntegrerLesKRNPourLesDiplomes:1;BOOLEAN:IntegrerLesKRNPourLesSalles:1;");
    Creer();
    // One module serves every case, since the settings do not change between them.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        const std::string corps = Corps(Get("/krn?genre=" + c.Url, kFirefox, "127.0.0.2"));
        if (c.Onload.empty()) {
            EXPECT_EQ(corps, TFicheServeurHttp::ComposePageIndisponible());
        } else {
            EXPECT_NE(corps.find(c.Onload), std::string::npos) << corps.substr(0, 400);
        }
    }
}

// The trusted proxies of the settings reach the server; a port that is not one is refused with its own
// message at the start of publication, and ends an unattended run.
TEST_F(FicheServeurHttp, TrustedProxiesAndAnInvalidPort) {
    // The trusted proxies are parsed at creation and handed to the server.
    Reglages("STRING:ProxysDeConfiance:127.0.0.1;");
    auto& f = Creer();
    ASSERT_TRUE(f.ServiceWeb().Serveur().ProxysDeConfiance);
    EXPECT_TRUE(f.ServiceWeb().Serveur().ProxysDeConfiance->Contient("127.0.0.1"));
    fiche.reset();
    // Each invalid port is logged once at creation. Starting publication then fails with a message
    // that says the port is not valid.
    for (const char* port : {"99999", "18340 x", "", "-1"}) {
        SCOPED_TRACE(port);
        Reglages(std::string("STRING:Port:") + port + ";");
        // A sink created for each case collects only what that case's creation logs.
        TPuitsErreursCollecteur puits;
        auto& g = Creer();
        ASSERT_EQ(puits.Textes().size(), 1u);
        EXPECT_NE(puits.Textes()[0].find(std::string("Le port HTTP \"") + port + "\" n'est pas valide"),
                  std::string::npos);
        g.ActivationServiceWeb();
        EXPECT_FALSE(g.ServiceWeb().Activation());
        ASSERT_FALSE(ui.Messages().empty());
        EXPECT_NE(ui.Messages().back().find("n'est pas valide"), std::string::npos) << ui.Messages().back();
        fiche.reset();
    }
    // A port of a whole line of the file (here 3 MiB of digits) is quoted cut, in the title as in the text.
    {
        // A port of 3 << 20 = 3145728 nines. The box's text stays under 400 characters and its
        // title under 100, so the port is quoted cut.
        Reglages("STRING:Port:" + std::string(3 << 20, '9') + ";");
        TPuitsErreursCollecteur puits;
        auto& g = Creer();
        g.ActivationServiceWeb();
        EXPECT_FALSE(g.ServiceWeb().Activation());
        const auto evenements = ui.Evenements();
        ASSERT_FALSE(evenements.empty());
        const auto& boite = evenements.back();
        EXPECT_NE(boite.Texte.find("n'est pas valide"), std::string::npos) << boite.Texte.substr(0, 200);
        EXPECT_LT(boite.Texte.size(), 400u);
        EXPECT_LT(boite.Titre.size(), 100u);
        fiche.reset();
    }
    // Unattended: the run ends at creation already.
    std::vector<std::string> arrets;
    // Records each reason the unattended stop is given, rather than ending the test program.
    arretSansSurveillance = [&](const std::string& Raison) { arrets.push_back(Raison); };
    Reglages("STRING:Port:99999;");
    Creer();
    // Ended once, at creation already, with the port quoted in the reason.
    ASSERT_EQ(arrets.size(), 1u);
    EXPECT_NE(arrets[0].find("\"99999\""), std::string::npos);
    // A valid port on the next creation does not end the run: the count stays at one.
    Reglages("STRING:Port:8080;");
    fiche.reset();
    Creer();
    EXPECT_EQ(arrets.size(), 1u);
}

TEST_F(FicheServeurHttp, TimetableExportsFromThisMachineOnly) {
    Creer();
    // The index is static: it is the same page whatever the data.
    const std::string index = TFicheServeurHttp::ComposeIndexEmploiDuTemps();
    // Accented words appear as HTML entities; the fifth link asks for export kind 4, students by
    // diploma.
    for (const char* texte :
         {"<title>Acc&egrave;s direct aux emplois du temps</title>", ">Dipl&ocirc;mes</a>",
          ">&Eacute;tudiants</a>", ">Enseignants</a>", ">Salles</a>",
          ">&Eacute;tudiants par dipl&ocirc;me</a>",
          "<a "
          "href=\"emploidutemps?nomdefonction=FonctionExportListeDeRessourcePourRequeteDirecteEmploiDuTemps"
          "&amp;RequeteDirectePourEmploiDuTempsXSLT=4\">"}) {
        SCOPED_TRACE(texte);
        EXPECT_NE(index.find(texte), std::string::npos) << index;
    }
    // A well-formed page (its entities are HTML's: read here as text).
    pugi::xml_document page;
    EXPECT_TRUE(page.load_string(index.c_str(), pugi::parse_default | pugi::parse_doctype));
    // Exactly five exports are listed.
    EXPECT_EQ(page.select_nodes("//li").size(), 5u);
    EXPECT_EQ(Corps(Get("/emploidutemps")), index);
    // The IPv4-mapped prefix written in capitals still counts as this machine.
    EXPECT_EQ(Corps(Get("/emploidutemps", kFirefox, "::FFFF:127.0.0.1")), index);
    // Not local: another loopback-range address, the IPv6 loopback, and a mapped address other
    // than 127.0.0.1.
    for (const char* autre : {"127.0.0.2", "::1", "::ffff:127.0.0.2"}) {
        SCOPED_TRACE(autre);
        const std::string r = Get("/emploidutemps", kFirefox, autre);
        EXPECT_EQ(r.substr(0, 22), "HTTP/1.1 404 Not Found");
        EXPECT_EQ(Corps(r), "404 Not Found");
    }
    // A request that came through a proxy is not local, trusted or not, whatever it claims.
    const std::string transmise =
        "GET /emploidutemps HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: 127.0.0.1\r\n\r\n";
    // A forwarding header makes the request not local even though the peer is 127.0.0.1.
    EXPECT_EQ(Corps(Requete(transmise)), "404 Not Found");
    // On the direct-page keyword, the refused student list answers the unavailable page, not a
    // 404.
    EXPECT_EQ(Corps(Requete("GET /krn?genre=LISTEETUDIANT&identifiant=DIP1 HTTP/1.1\r\nHost: x\r\n"
                            "Forwarded: for=127.0.0.1\r\n\r\n")),
              TFicheServeurHttp::ComposePageIndisponible());
    // Even a connection from a trusted proxy does not count as local.
    std::string erreur;
    fiche->ServiceWeb().Serveur().ProxysDeConfiance =
        std::make_shared<const TProxysDeConfiance>(*TProxysDeConfiance::Lire("127.0.0.1", erreur));
    EXPECT_EQ(Corps(Get("/emploidutemps")), "404 Not Found");
    fiche->ServiceWeb().Serveur().ProxysDeConfiance = nullptr;
    // The index answers with this exact Content-Type text, compared byte for byte.
    EXPECT_NE(Get("/emploidutemps").find("Content-Type: text/html;  charset=ISO-8859-1\r\n"),
              std::string::npos);
    // Without a browser's Accept, the XML documents with an XML media type.
    const std::string base = "/emploidutemps?nomdefonction=F&RequeteDirectePourEmploiDuTempsXSLT=";
    // Kinds 0 to 6 each answer the document composed by the export function, with the XML media
    // type.
    for (int genre = 0; genre <= 6; ++genre) {
        SCOPED_TRACE(genre);
        const std::string r = Get(base + std::to_string(genre));
        EXPECT_EQ(Corps(r), ComposerExportDirect(genre, donnees));
        EXPECT_NE(r.find("Content-Type: application/xml; charset=ISO-8859-1\r\n"), std::string::npos) << r;
    }
    // A kind that is not a number gives the error document, compared with what the error composer
    // builds.
    EXPECT_EQ(Corps(Get(base + "x")), ComposerErreurXML("2"));
}

// The page form of the exports: a browser's Accept or format=html gets the sheet's page made here,
// format=xml the document; a sheet that cannot be applied, or a document without sheet, gives the document.
TEST_F(FicheServeurHttp, ExportsAsAPageForABrowserAndAsXmlForAProgram) {
    Creer();
    // A room sheet that prints how many rooms the document lists. The data used here holds one, so
    // the page form shows "<p>1</p>".
    Ecrire("xsl/salle.xsl",
           "<?xml version=\"1.0\"?><xsl:stylesheet version=\"1.0\" "
           "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:output method=\"html\" "
           "encoding=\"ISO-8859-1\"/><xsl:template match=\"/\"><p><xsl:value-of "
           "select=\"count(/LISTE/SALLE)\"/></p></xsl:template></xsl:stylesheet>");
    // A typical browser Accept, which ranks text/html first.
    const std::string navigateur = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
    const auto get = [&](const std::string& Url, const std::string& Accept) {
        return Requete("GET " + Url + " HTTP/1.1\r\nHost: x\r\nUser-Agent: " + kFirefox +
                           (Accept.empty() ? "" : "\r\nAccept: " + Accept) + "\r\n\r\n",
                       "127.0.0.1");
    };
    const std::string salles = "/emploidutemps?nomdefonction=F&RequeteDirectePourEmploiDuTempsXSLT=3";
    struct Cas {
        const char* Nom;
        std::string Url;
        std::string Accept;
        bool Page;
    };
    const Cas cas[] = {{"browser", salles, navigateur, true},
                       {"format=html", salles + "&format=html", "", true},
                       {"format=HTML", salles + "&format=HTML", "*/*", true},
                       {"browser asking for XML", salles + "&format=xml", navigateur, false},
                       {"program", salles, "*/*", false},
                       {"XML type", salles, "application/xml", false},
                       {"no Accept", salles, "", false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const std::string r = get(c.Url, c.Accept);
        if (c.Page) {
            EXPECT_NE(r.find("Content-Type: text/html; charset=ISO-8859-1\r\n"), std::string::npos) << r;
            EXPECT_NE(Corps(r).find("<p>1</p>"), std::string::npos) << r;
        } else {
            EXPECT_NE(r.find("Content-Type: application/xml; charset=ISO-8859-1\r\n"), std::string::npos);
            EXPECT_EQ(Corps(r), ComposerExportDirect(3, donnees));
        }
    }
    // The teachers' sheet of this folder is not a sheet: the document; so are kind 5 and the error document.
    const std::string base = "/emploidutemps?nomdefonction=F&RequeteDirectePourEmploiDuTempsXSLT=";
    // "9" is beyond the kinds and gives the error document. Kinds 2 and 5 have no usable sheet and
    // also give their documents.
    for (const char* genre : {"2", "5", "9"}) {
        SCOPED_TRACE(genre);
        const std::string r = get(base + genre, navigateur);
        EXPECT_NE(r.find("Content-Type: application/xml; charset=ISO-8859-1\r\n"), std::string::npos);
        EXPECT_EQ(Corps(r), ComposerExportDirect(std::stoi(genre), donnees));
    }
}

TEST_F(FicheServeurHttp, FunctionCallsRestoreCursorsWakeTheWriterAndWriteJournals) {
    // Composed on the event loop's thread.
    Reglages("CARDINAL:ThreadsAppelsFonction:0;");
    // With the setting at 0 there is no pool: the call is composed on the event loop's thread.
    Creer();
    ASSERT_EQ(fiche->PoolAppels(), nullptr);
    // One write pending: the writer must be woken once the call is answered.
    ecritures.EnAttente = 1;
    const std::string r = Post("/appelfonction",
                               "espace=0&utilisateur=u&nomdefonction=FonctionEmploiDuTemps&parametre=P%2B1"
                               "&session=12&numeroordrecommunication=N&cryptage=AES");
    EXPECT_EQ(Corps(r), "<REPONSE>FonctionEmploiDuTemps</REPONSE>");
    ASSERT_EQ(appels.Appels.size(), 1u);
    // The form decoding turned "P%2B1" into "P+1". The last field is 1, so the cursors were saved
    // during the call.
    EXPECT_EQ(appels.Appels[0], "FonctionEmploiDuTemps|12|AES|P+1|N|1");
    // One save and one restore per call.
    EXPECT_EQ(donnees.Sauvegardes, 1);
    EXPECT_EQ(donnees.Restaurations, 1);
    EXPECT_EQ(ecritures.Appels, std::vector<std::string>{"reveiller"});
    // The call leaves a line in the events journal, and the load counters move.
    const std::string journal = Lire(dossier_ + "journaux/evenements/2026-03-07.log");
    EXPECT_NE(journal.find("FonctionEmploiDuTemps - "), std::string::npos);
    EXPECT_GT(fiche->Performance().Temps() + fiche->Performance().FluxEntrant(), 0u);

    // A session that is not a number is 0; the common page; nothing pending: the writer sleeps.
    ecritures.EnAttente = 0;
    // The session "x1" reads as 0; the common page is answered by the session layer's composer.
    EXPECT_EQ(Corps(Post("/appelfonction", "nomdefonction=PageCommune&parametre=abc&session=x1")),
              "commune:abc");
    // A session past the 64-bit range also reads as 0.
    EXPECT_EQ(Corps(Post("/appelfonction", "nomdefonction=F&session=99999999999999999999")),
              "<REPONSE>F</REPONSE>");
    EXPECT_EQ(appels.Appels.back(), "F|0||||1");
    // No further wake: nothing was pending for the last two calls.
    EXPECT_EQ(ecritures.Appels.size(), 1u);
    EXPECT_EQ(donnees.Sauvegardes, donnees.Restaurations);

    // A failing call still restores the cursors.
    appels.Lever = true;
    Post("/appelfonction", "nomdefonction=F&session=3");
    // Four calls so far, the throwing one included, and each was saved and then restored.
    EXPECT_EQ(donnees.Sauvegardes, 4);
    EXPECT_EQ(donnees.Restaurations, 4);
}

// The full request text of one function call; requests built this way can be concatenated to
// pipeline them on one connection.
std::string PostAppel(const std::string& Fonction, int Session) {
    const std::string corps = "nomdefonction=" + Fonction + "&session=" + std::to_string(Session);
    return "POST /appelfonction HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " +
           std::to_string(corps.size()) + "\r\n\r\n" + corps;
}

TEST_F(FicheServeurHttp, WorkersComposeTheCallsAndTheEventLoopAnswersThemInOrder) {
    Reglages("CARDINAL:ThreadsAppelsFonction:3;");
    Creer();
    ASSERT_NE(fiche->PoolAppels(), nullptr);
    // The pool takes its size from the setting.
    EXPECT_EQ(fiche->PoolAppels()->Taille(), 3u);
    // One write pending at the end of every call, so each call wakes the writer.
    ecritures.EnAttente = 1;
    auto c = std::make_unique<TMyHttpConnection>();
    c->HorlogeJournal = &horloge_;
    TBancConnexion banc(fiche->ServiceWeb().Serveur(), std::move(c));
    // Three calls pipelined on one connection: each is read once the previous one is answered.
    EXPECT_EQ(banc.Envoyer(PostAppel("Un", 5) + PostAppel("Deux", 6) + PostAppel("Trois", 0)), "");
    // Flushes the deferred writes, then collects "<REPONSE>name" for each answer, up to the next
    // closing tag.
    const auto reponses = [&] {
        banc.Socket->ExecuterDifferes();
        std::vector<std::string> r;
        for (std::size_t p = 0; (p = banc.Socket->Sortie.find("<REPONSE>", p)) != std::string::npos; ++p)
            r.push_back(banc.Socket->Sortie.substr(p, banc.Socket->Sortie.find("</", p) - p));
        return r;
    };
    // Waits for all three answers, which come back from the event loop after the workers compose
    // them.
    ASSERT_TRUE(AttendreQue([&] { return reponses().size() == 3; }));
    EXPECT_EQ(reponses(), (std::vector<std::string>{"<REPONSE>Un", "<REPONSE>Deux", "<REPONSE>Trois"}));
    EXPECT_EQ(banc.Socket->Sortie.substr(0, 17), "HTTP/1.1 200 OK\r\n");
    // Read on the event loop's thread: the client's address; no table position saved on the workers.
    EXPECT_EQ(appels.Adresses, (std::vector<std::string>(3, "127.0.0.1 locale")));
    // The last field is 0: nothing was saved on the worker.
    EXPECT_EQ(appels.Appels[0], "Un|5||||0");
    EXPECT_EQ(donnees.Sauvegardes + donnees.Restaurations, 0);
    // One wake per call.
    EXPECT_EQ(ecritures.Appels, (std::vector<std::string>(3, "reveiller")));
    EXPECT_GT(fiche->Performance().Temps() + fiche->Performance().FluxEntrant(), 0u);
    // The journal names the session that handled each call, as the event loop's own calls do.
    const std::string journal = Lire(dossier_ + "journaux/evenements/2026-03-07.log");
    EXPECT_NE(journal.find("Trois - "), std::string::npos);

    // A call that fails on its worker drops its connection, as on the event loop.
    appels.Lever = true;
    // A second connection whose call fails on its worker.
    TBancConnexion panne(fiche->ServiceWeb().Serveur(), std::make_unique<TMyHttpConnection>());
    TPuitsErreursCollecteur puits;
    panne.Envoyer(PostAppel("F", 3));
    ASSERT_TRUE(AttendreQue([&] { return panne.Ferme(); }));
    // Nothing is written back: the connection is closed without an answer.
    EXPECT_EQ(panne.Socket->Sortie, "");
    // The exception reaches the error sink once, with its text.
    ASSERT_EQ(puits.Erreurs().size(), 1u);
    EXPECT_NE(puits.Textes()[0].find("panne"), std::string::npos);
}

// The worker deflates what it composed when the client asks for it: the answer goes out deflated once, with
// its coding; a client that does not ask, or the setting off, gets it as composed.
TEST_F(FicheServeurHttp, WorkersDeflateTheAnswersOfClientsThatAskOnce) {
    const struct {
        const char* Reglage;
        const char* Entetes;
        bool Deflate;
    } cas[] = {
        {"BOOLEAN:CompressionHTTP:1;", "Accept-Encoding: gzip, deflate\r\n", true},
        {"BOOLEAN:CompressionHTTP:1;", "", false},
        {"BOOLEAN:CompressionHTTP:0;", "Accept-Encoding: gzip, deflate\r\n", false},
    };
    // One module for each case, with two workers and the case's compression setting.
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.Reglage) + c.Entetes);
        Reglages(std::string("CARDINAL:ThreadsAppelsFonction:2;") + c.Reglage);
        Creer();
        ASSERT_NE(fiche->PoolAppels(), nullptr);
        {
            TBancConnexion banc(fiche->ServiceWeb().Serveur(), std::make_unique<TMyHttpConnection>());
            const std::string corps = "nomdefonction=Un&session=5";
            banc.Envoyer(std::string("POST /appelfonction HTTP/1.1\r\nHost: x\r\n") + c.Entetes +
                         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                         std::to_string(corps.size()) + "\r\n\r\n" + corps);
            // Waits until the answer's headers are complete.
            ASSERT_TRUE(AttendreQue([&] {
                banc.Socket->ExecuterDifferes();
                return banc.Socket->Sortie.find("\r\n\r\n") != std::string::npos;
            }));
            const std::string& r = banc.Socket->Sortie;
            EXPECT_EQ(r.find("Content-Encoding: deflate\r\n") != std::string::npos, c.Deflate) << r;
            // The body inflates back to the composed answer exactly, so it was deflated once, not
            // twice.
            EXPECT_EQ(c.Deflate ? Inflater(Corps(r)) : Corps(r), "<REPONSE>Un</REPONSE>");
        }
        fiche.reset();
    }
}

TEST_F(FicheServeurHttp, AClientThatLeavesWhileItsCallIsComposedLosesOnlyItsAnswer) {
    // The default settings start the workers, one for each processor.
    Creer();
    // A gate that holds the composer inside its Pendant hook until the test opens it.
    TPorteTest porte;
    appels.Pendant = [&] { porte.Attendre(); };
    auto banc = std::make_unique<TBancConnexion>(fiche->ServiceWeb().Serveur(),
                                                 std::make_unique<TMyHttpConnection>());
    banc->Envoyer(PostAppel("Un", 5));
    // Waits until the call has reached its composer, then drops the client while it is still
    // composing.
    porte.AttendreArrivees(1);
    banc.reset();
    porte.Ouvrir();
    // The answer comes back to the event loop and finds no connection: nothing is sent, nothing breaks.
    ASSERT_TRUE(AttendreQue([&] { return fiche->Performance().Temps() > 0; }));
    // The call was composed once, even though its answer had nowhere to go.
    EXPECT_EQ(appels.Appels.size(), 1u);
    // The next client is answered.
    appels.Pendant = nullptr;
    EXPECT_EQ(Corps(Post("/appelfonction", "nomdefonction=Deux&session=2")), "<REPONSE>Deux</REPONSE>");
}

TEST_F(FicheServeurHttp, StoppingTheWorkersFinishesTheCallsUnderWayAndDropsTheQueued) {
    Reglages("CARDINAL:ThreadsAppelsFonction:1;");
    Creer();
    TPorteTest porte;
    appels.Pendant = [&] { porte.Attendre(); };
    // With one worker, the first call takes it and the second is queued behind it.
    TBancConnexion un(fiche->ServiceWeb().Serveur(), std::make_unique<TMyHttpConnection>());
    TBancConnexion deux(fiche->ServiceWeb().Serveur(), std::make_unique<TMyHttpConnection>());
    un.Envoyer(PostAppel("Un", 5));
    deux.Envoyer(PostAppel("Deux", 6));
    porte.AttendreArrivees(1);
    TPoolAppels* pool = fiche->PoolAppels();
    ASSERT_NE(pool, nullptr);
    // Exactly one call waits in the queue while the worker is held at the gate.
    ASSERT_EQ(pool->EnAttente(), 1u);
    // The gate opens once the stop has dropped the queued call, so that the worker, freed, finds nothing
    // to take, however slowly the stop is reached.
    std::thread ouvreur([&] {
        // A cap of 60 seconds, so the helper thread ends even if the queue never empties.
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (pool->EnAttente() != 0 && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        porte.Ouvrir();
    });
    // The stop drops the queued call and waits for the call under way, which ends once the helper
    // opens the gate.
    fiche->ArreterAppels();
    ouvreur.join();
    // Only the first call was composed; the dropped one never reached its composer.
    EXPECT_EQ(appels.Appels.size(), 1u);
    // A call after the stop drops its connection.
    TBancConnexion trois(fiche->ServiceWeb().Serveur(), std::make_unique<TMyHttpConnection>());
    trois.Envoyer(PostAppel("Trois", 7));
    // After the stop, a call closes its connection at once.
    EXPECT_TRUE(trois.Ferme());
    // The module goes with the first answer still queued to the event loop: it is dropped with it.
    fiche.reset();
    // Running the event loop here would deliver any answer still queued to it. The first
    // connection still receives nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(un.Socket->Sortie, "");
    EXPECT_EQ(appels.Appels.size(), 1u);
}

// The load log counts a call's time from its worker's start to its composed answer: a call that waited
// for the only worker adds its own short composing, not its wait (which would make the minute's share pass
// 100 % with several workers).
TEST_F(FicheServeurHttp, TheLoadLogCountsACallFromItsWorkersStart) {
    Reglages("CARDINAL:ThreadsAppelsFonction:1;");
    Creer();
    TPorteTest porte;
    using THorloge = std::chrono::steady_clock;
    std::vector<THorloge::duration> durees;  // the time each call spent in its composer
    // Times how long each call spends in its composer. Only the first call, "Un", blocks at the
    // gate; the call just logged is the last entry of Appels, since the double logs before it runs
    // this hook.
    appels.Pendant = [&] {
        const auto debut = THorloge::now();
        if (appels.Appels.back().rfind("Un|", 0) == 0) porte.Attendre();
        durees.push_back(THorloge::now() - debut);
    };
    TBancConnexion un(fiche->ServiceWeb().Serveur(), std::make_unique<TMyHttpConnection>());
    TBancConnexion deux(fiche->ServiceWeb().Serveur(), std::make_unique<TMyHttpConnection>());
    un.Envoyer(PostAppel("Un", 5));
    porte.AttendreArrivees(1);
    // The second call is queued behind the held worker.
    deux.Envoyer(PostAppel("Deux", 6));
    // The second call waits two seconds for the worker: a wait far longer than the rest of the two calls'
    // work, even on a busy machine, so that the margin below tells the wait from that work.
    const std::chrono::milliseconds attente(2000);
    std::this_thread::sleep_for(attente);
    porte.Ouvrir();
    ASSERT_TRUE(AttendreQue([&] {
        deux.Socket->ExecuterDifferes();
        return deux.Socket->Sortie.find("<REPONSE>Deux") != std::string::npos;
    }));
    ASSERT_EQ(durees.size(), 2u);
    // The two calls' composing time, in microseconds, the unit the load log's time is compared in.
    const auto composees =
        std::chrono::duration_cast<std::chrono::microseconds>(durees[0] + durees[1]).count();
    // What the composers took, and a margin for the rest of the two calls' work (half the wait).
    EXPECT_GE(fiche->Performance().Temps(), composees);
    // The margin is 1000000 microseconds, one second, which is half the two-second wait. Counting
    // the wait would go past it.
    EXPECT_LT(fiche->Performance().Temps(), composees + 1'000'000);
}

// Form encoding of a field value: every byte but letters and digits as %XX.
std::string Encoder(const std::string& Texte) {
    // Each byte other than a letter or digit becomes "%" and two upper-case hex digits; for
    // example "+" (0x2B) gives "%2B" and a blank gives "%20".
    static const char* const kHexa = "0123456789ABCDEF";
    std::string s;
    for (const unsigned char c : Texte) {
        if (std::isalnum(c)) {
            s += static_cast<char>(c);
        } else {
            s += '%';
            s += kHexa[c >> 4];
            s += kHexa[c & 15];
        }
    }
    return s;
}

// The real session layer behind the module: the request analyser over a teachers' source, a
// request buffer and key store, the function-call binding over it, and a write queue over the same
// buffer.
TEST_F(FicheServeurHttp, TeachersFlowThroughTheHandlerAndTheSessionLayer) {
    using essai_sessions::Decouper;
    using essai_sessions::Present;
    using essai_sessions::TTrame;
    using essai_sessions::Type;
    using essai_sessions::ValeurDe;
    const auto Xml = [](std::string_view Fonction, std::string_view Contenu = "") {
        return essai_sessions::Requete(Fonction, Contenu);
    };
    essai_sessions::TClesConnues cles;
    essai_sessions::TSourceEnseignants enseignants;
    // Teacher 7, with its password; the authentication below proves that password.
    enseignants.Lignes[7] = {"motdepasse", 4107};
    TBufferRequetesTorvendalique buffer{false};
    TComposeursXml composeurs;
    // Every space counts as published for the composers.
    composeurs.EspacePublie = [](int) { return true; };
    Objet_AnalyseRequeteXML analyse(
        composeurs, &enseignants, &buffer, {}, [] { return std::int64_t{50000}; },
        [&](int n) { return cles(n); });
    TAppelsFonctionSessions liaison(analyse);
    TFileEcrituresSessions file(buffer, nullptr);
    // The fixture's module is routed to the real layer instead of its doubles.
    appelsUtilises = &liaison;
    ecrituresUtilisees = &file;
    Creer();

    std::int32_t session = 0;
    std::string cle;
    std::string cleBis;  // "ChallengeBis", proved by every call after the opening one until authentication
    std::uint32_t ordre = 0;
    // One call posted to appelfonction the way the script client posts it; answers the decoded answer.
    const auto appeler = [&](const std::string& Fonction, const std::string& Xml,
                             const std::string& Cryptage) {
        std::string charge, numero;
        // Before the key is known, the payload is encrypted with an empty key, and the order
        // number is "0" until ChallengeBis arrives, then encrypted with it. Once the key is known,
        // both use it, and the payload's mode follows the requested encryption.
        if (cle.empty()) {
            charge = ChiffrerChargeSession(Xml, "", 2);
            numero = cleBis.empty() ? "0" : ChiffrerChargeSession(std::to_string(++ordre), cleBis, 1);
        } else {
            numero = ChiffrerChargeSession(std::to_string(++ordre), cle, 1);
            charge = ChiffrerChargeSession(Xml, cle, Cryptage == "AES" ? 1 : 2);
        }
        // The frame is posted with every field that the script client sends; the encrypted values
        // are form-encoded byte by byte.
        const std::string corps = Corps(Post(
            "/appelfonction", "espace=0&utilisateur=&nomdefonction=" + Fonction +
                                  "&parametre=" + Encoder(charge) + "&session=" + std::to_string(session) +
                                  "&numeroordrecommunication=" + Encoder(numero) + "&cryptage=" + Cryptage));
        // The answer's frame carries the session, the order and the payload. The session and the
        // order are taken up for the next call.
        const TTrame t = Decouper(corps);
        EXPECT_TRUE(t.Valide) << corps;
        session = std::stoi(t.Session);
        const std::string o = DechiffrerChargeSession(t.Ordre, cle, 1);
        if (!o.empty()) ordre = static_cast<std::uint32_t>(std::stoul(o));
        const std::string reponse = DechiffrerChargeSession(t.Charge, cle, 2);
        // Only the first answer, before any key exists, provides ChallengeBis.
        if (cle.empty() && cleBis.empty()) cleBis = ValeurDe(reponse, "ChallengeBis");
        return reponse;
    };
    const std::string p =
        appeler("FonctionParametres", Xml("FonctionParametres", "<Espace G=\"0\"/>"), "MD5");
    // The opening call gives this session its number.
    EXPECT_EQ(ValeurDe(p, "NumeroSession"), "2");
    const std::string id =
        appeler("FonctionIdentificationSecurise", Xml("FonctionIdentificationSecurise"), "MD5");
    // The challenge is proved by encrypting it with the teacher's password.
    const std::string a = appeler(
        "FonctionAuthentificationSecurise",
        Xml("FonctionAuthentificationSecurise",
            Type("NumeroRessource", 1, "7") +
                Type("Challenge", 3, ChiffrerChargeSession(ValeurDe(id, "Challenge"), "motdepasse", 1))),
        "MD5");
    ASSERT_EQ(ValeurDe(a, "ISIDENTIFIED"), "true");
    // The session key comes back encrypted with the password.
    cle = DechiffrerChargeSession(ValeurDe(a, "Cle"), "motdepasse", 1);
    EXPECT_EQ(ordre, 5u);
    const std::string r =
        appeler("FonctionChangerMotDePasse",
                Xml("FonctionChangerMotDePasse", Type("MotDePasseNouveau", 3, "neuf")), "AES");
    EXPECT_TRUE(Present(r, "Traitement"));
    // The password change queues one write into the buffer.
    EXPECT_EQ(file.NombreEnAttente(), 1);
    // Composed by the workers (the default): no table position is saved nor restored.
    ASSERT_NE(fiche->PoolAppels(), nullptr);
    EXPECT_EQ(donnees.Sauvegardes, 0);
    EXPECT_EQ(donnees.Restaurations, 0);
    // The journal names the session that handled each call.
    const std::string journal = Lire(dossier_ + "journaux/evenements/2026-03-07.log");
    EXPECT_NE(journal.find("FonctionChangerMotDePasse - "), std::string::npos);
}

TEST_F(FicheServeurHttp, PortInUseStopsPublicationAndDrainsTheQueueUnderTheWaitWindow) {
    // Another listener holds a port the system chose, so the module's listener cannot open it.
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, 0));
    Reglages("STRING:Port:" + std::to_string(occupant.serverPort()) + ";");
    auto& f = Creer();
    // Listening on the loopback only, the same address the occupant holds.
    f.ServiceWeb().Serveur().SetAddr("127.0.0.1");
    bool ancienAppele = false;
    // The idle handler in place before the stop wait; it must be given back at the end.
    repos.Gestionnaire = [&](bool&) { ancienAppele = true; };
    // Three writes pending at the start: that count becomes the progress window's maximum.
    ecritures.EnAttente = 3;

    TPuitsErreursCollecteur puits;
    f.Activation();
    EXPECT_FALSE(f.ServiceWeb().Activation());
    // The socket layer's reason reaches the error sink.
    ASSERT_EQ(puits.Erreurs().size(), 1u);
    // The socket layer's reason reaches the sink under the server's origin and names the port.
    EXPECT_EQ(puits.Erreurs()[0].Origine, "ServeurHttp");
    EXPECT_NE(puits.Erreurs()[0].Texte.find(std::to_string(occupant.serverPort())), std::string::npos)
        << puits.Erreurs()[0].Texte;
    ASSERT_EQ(ui.Messages().size(), 1u);
    // The queue was closed and never opened.
    EXPECT_EQ(ecritures.Appels, std::vector<std::string>{"fermer"});
    EXPECT_TRUE(f.AttenteEnCours());
    // No profile was published.
    EXPECT_TRUE(profils.Publies.empty());
    std::string publier;
    Traduire("VelConstPublier_la_base3", publier);
    // The window went back to the "publish" caption and shows the base's name last.
    EXPECT_NE(std::find(fenetre.Appels.begin(), fenetre.Appels.end(), "legende:" + publier),
              fenetre.Appels.end());
    EXPECT_EQ(fenetre.Appels.back(), "base:Base ZR");

    // The idle passes of the stop wait until the queue is empty, then the previous handler is back.
    bool fini = true;
    // Each idle pass reports the writes done out of the three pending at the start: 3 pending
    // gives 0, 1 gives 2, and 0 gives 3, ending the wait.
    repos.Gestionnaire(fini);
    ecritures.EnAttente = 1;
    repos.Gestionnaire(fini);
    EXPECT_TRUE(f.AttenteEnCours());
    ecritures.EnAttente = 0;
    repos.Gestionnaire(fini);
    EXPECT_FALSE(f.AttenteEnCours());
    // The handler now in place is the previous one, back in place and run on the next idle pass.
    ASSERT_TRUE(repos.Gestionnaire);
    repos.Gestionnaire(fini);
    EXPECT_TRUE(ancienAppele);
    // The global progress window: shown with the text, moved on out of the total, hidden at the end.
    std::vector<int> valeurs;
    int affichee = 0, masquee = 0;
    for (const auto& e : ui.Evenements()) {
        using G = plateforme::TInterfaceUtilisateurEnregistreuse::EGenre;
        if (e.Genre == G::ProgressionAffichee) {
            ++affichee;
            EXPECT_EQ(e.Texte, "Arr\xeat en cours ...");
        }
        if (e.Genre == G::Progression) {
            EXPECT_EQ(e.Maximum, 3);
            EXPECT_EQ(e.Texte, "Arr\xeat en cours ...");
            valeurs.push_back(e.Valeur);
        }
        if (e.Genre == G::ProgressionMasquee) ++masquee;
        // The global progress window is used; no window of its own is created.
        EXPECT_NE(e.Genre, G::FenetreCreee);
    }
    EXPECT_EQ(valeurs, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(affichee, 1);
    EXPECT_EQ(masquee, 1);
}

// With a window the program goes on after the message (above); unattended, the run ends with a failure
// naming the port, once publication has stopped.
TEST_F(FicheServeurHttp, PortInUseEndsAnUnattendedRun) {
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, 0));
    const std::string port = std::to_string(occupant.serverPort());
    std::vector<std::string> arrets;
    // Checks that publication has already stopped when the unattended stop is asked for.
    arretSansSurveillance = [&](const std::string& Raison) {
        EXPECT_FALSE(fiche->ServiceWeb().Activation());
        arrets.push_back(Raison);
    };
    Reglages("STRING:Port:" + port + ";");
    auto& f = Creer();
    f.ServiceWeb().Serveur().SetAddr("127.0.0.1");
    // Creation with a valid but occupied port does not end the run; only the start of publication
    // does.
    EXPECT_TRUE(arrets.empty());
    TPuitsErreursCollecteur puits;
    f.Activation();
    EXPECT_FALSE(f.ServiceWeb().Activation());
    ASSERT_EQ(arrets.size(), 1u);
    EXPECT_NE(arrets[0].find(port), std::string::npos) << arrets[0];
    // The reason is the message's title.
    std::vector<std::string> titres;
    for (const auto& e : ui.Evenements())
        if (e.Genre == plateforme::TInterfaceUtilisateurEnregistreuse::EGenre::Message)
            titres.push_back(e.Titre);
    EXPECT_EQ(titres, std::vector<std::string>{arrets[0]});
}

TEST_F(FicheServeurHttp, PublicationOverRealHttpAndItsStop) {
    auto& f = Creer();
    // Port 0: the system chooses, and the listener reports the port it got.
    f.ParametresHttp().Port = "0";  // a port the system chooses
    f.ServiceWeb().Serveur().SetAddr("127.0.0.1");
    // A connected user who is an administrator of the current profile, so the button's check
    // passes.
    fenetre.Utilisateur = "ADM";
    utilisateurs.AdminProfil = true;
    // With publication off, the button starts it.
    f.BoutonActivation1Click();
    ASSERT_TRUE(f.ServiceWeb().Activation());
    EXPECT_EQ(ecritures.Appels, std::vector<std::string>{"ouvrir"});
    // Profile 7 was published, and its name went into NomPlanning.
    EXPECT_EQ(profils.Publies, std::vector<std::int32_t>{7});
    EXPECT_EQ(f.NomPlanning, "Planning 2026");
    EXPECT_FALSE(f.AttenteEnCours());

    QTcpSocket client;
    // Connects to the port the listener actually opened.
    client.connectToHost(QHostAddress::LocalHost, f.ServiceWeb().Serveur().PortEcoute());
    ASSERT_TRUE(AttendreQue([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    client.write(QByteArray("GET /enseignant HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: ") + kFirefox +
                 "\r\n\r\n");
    const std::string attendu = Coquille(0, 0, 0, GestionFichierjs()->ComposerBalises(0));
    std::string recu;
    // Keeps reading until the body is at least as long as the expected shell.
    ASSERT_TRUE(AttendreQue([&] {
        recu += client.readAll().toStdString();
        return recu.size() >= attendu.size() && Corps(recu).size() >= attendu.size();
    }));
    EXPECT_EQ(recu.substr(0, 17), "HTTP/1.1 200 OK\r\n");
    EXPECT_EQ(Corps(recu), attendu);
    client.close();

    // The button stops publication after the administrator check and forgets the planning.
    f.BoutonActivation1Click();
    EXPECT_FALSE(f.ServiceWeb().Activation());
    EXPECT_EQ(f.NomPlanning, "");
    // The second click checked the connected user against the current profile, 7.
    EXPECT_EQ(utilisateurs.Appels.back(), "profil:ADM:7");
}

TEST_F(FicheServeurHttp, ListenAddressFromTheEnvironment) {
    // Without the variable the server listens on every interface.
    unsetenv("TV_HTTP_ADRESSE");
    EXPECT_EQ(Creer().ServiceWeb().Serveur().Addr(), "0.0.0.0");
    fiche.reset();
    setenv("TV_HTTP_ADRESSE", "127.0.0.1", 1);
    EXPECT_EQ(Creer().ServiceWeb().Serveur().Addr(), "127.0.0.1");
    // The variable is cleared again so later tests listen on the default address.
    unsetenv("TV_HTTP_ADRESSE");
}

TEST_F(FicheServeurHttp, HeadlessWindowLogsThePublicationState) {
    // The button's captions are the French module's texts: installed here, whatever ran before.
    essai_reference::TModuleFrancais francais;
    ASSERT_TRUE(francais.Installe);
    std::string arreter;
    std::string publier;
    Traduire("VelConstArr\xeater_la_publication4", arreter);
    Traduire("VelConstPublier_la_base3", publier);
    // The two captions differ, which is how the headless window tells the two states apart.
    ASSERT_NE(arreter, publier);
    TFenetrePrincipaleSansEcran sansEcran;
    // The headless window writes one line to standard error for each state, prefixed with
    // "ServeurHttp : ".
    testing::internal::CaptureStderr();
    sansEcran.DefinirLegendePublication(arreter);
    sansEcran.DefinirLegendePublication(publier);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ServeurHttp : publication en cours\nServeurHttp : publication arr\u00eat\u00e9e\n");
}

// A timer of the test: the wake-ups planned are kept and run by hand (Echoir), those due at a time of the
// test's clock, in the order of their deadlines and then of their first planning.
class TMinuterieEssai : public IMinuterie {
  public:
    // One plan for each key: planning again under the same key replaces that plan's deadline and
    // action.
    void Planifier(const void* Cle, std::int64_t Echeance, TAction Action) override {
        for (TPlan& p : plans_)
            if (p.Cle == Cle) {
                p.Echeance = Echeance;
                p.Action = std::move(Action);
                return;
            }
        plans_.push_back({Cle, Echeance, std::move(Action)});
    }
    void Annuler(const void* Cle) override {
        std::erase_if(plans_, [Cle](const TPlan& p) { return p.Cle == Cle; });
    }
    // Retirer does the same as Annuler here.
    void Retirer(const void* Cle) override { Annuler(Cle); }
    // Runs the earliest due plan first; among equal deadlines the one planned first wins, since
    // only a strictly earlier deadline replaces it. Each plan is removed before it runs, so an
    // action can plan again, and the loop goes on until nothing due remains.
    void Echoir(std::int64_t Maintenant) {
        for (;;) {
            auto due = plans_.end();
            for (auto it = plans_.begin(); it != plans_.end(); ++it)
                if (it->Echeance <= Maintenant && (due == plans_.end() || it->Echeance < due->Echeance))
                    due = it;
            if (due == plans_.end()) return;
            TAction action = std::move(due->Action);
            plans_.erase(due);
            action();
        }
    }
    bool Vide() const { return plans_.empty(); }

  private:
    struct TPlan {
        const void* Cle;
        std::int64_t Echeance;
        TAction Action;
    };
    std::vector<TPlan> plans_;
};

// While the database server is down, each try to connect stops the publication again: the headless window
// writes its lines when the state changes, not at each try; a stop before anything was published writes
// nothing (the state it started in); a state that keeps changing back and forth within a minute is capped,
// its counts written when the window goes.
TEST_F(FicheServeurHttp, HeadlessWindowWritesItsLinesWhenTheStateChanges) {
    essai_reference::TModuleFrancais francais;
    ASSERT_TRUE(francais.Installe);
    std::string arreter;
    std::string publier;
    Traduire("VelConstArr\xeater_la_publication4", arreter);
    Traduire("VelConstPublier_la_base3", publier);
    // The test's clock starts at 990; the window reads it through the lambda given below.
    std::int64_t maintenant = 990;
    TMinuterieEssai minuterie;
    TPuitsErreursCollecteur puits;
    {
        // The window uses the test's clock and timer. Its destruction at the block's end writes
        // the counts still held.
        TFenetrePrincipaleSansEcran fenetre([&maintenant] { return maintenant; }, &minuterie);
        // Moves the clock, then runs the wake-ups due by then.
        const auto aInstant = [&](std::int64_t t) {
            maintenant = t;
            minuterie.Echoir(t);
        };
        // What a stop and a start of the publication set.
        const auto arret = [&] {
            fenetre.DefinirLegendePublication(publier);
            fenetre.DefinirTitre("T - service arr\xeat\xe9");
        };
        const auto publication = [&] {
            fenetre.DefinirLegendePublication(arreter);
            fenetre.DefinirTitre(
                "T - base publi\xe9"
                "e");
        };
        // Tries before the first start (the port refused, the server down): nothing was published.
        arret();
        aInstant(995);
        arret();
        aInstant(1000);
        publication();
        // A 90-second outage with a try every two seconds.
        for (std::int64_t t = 1010; t < 1100; t += 2) {
            aInstant(t);
            arret();
        }
        aInstant(1100);
        publication();
        aInstant(1105);
        arret();
        // Back and forth within the minute: counted.
        aInstant(1106);
        publication();
        aInstant(1107);
        arret();
    }
    // Nothing is left planned once the window is gone.
    EXPECT_TRUE(minuterie.Vide());
    const std::string omises = " ligne(s) semblable(s) omise(s) en une minute";
    const std::string enCours = "publication en cours";
    const std::string arretee =
        "publication arr\xeat\xe9"
        "e";
    const std::string titreArret = "titre : T - service arr\xeat\xe9";
    const std::string titrePublie =
        "titre : T - base publi\xe9"
        "e";
    // At the end, each text held back by the one-minute cap is written with its count.
    EXPECT_EQ(puits.Textes(), (std::vector<std::string>{
                                  enCours, titrePublie,     // 1000
                                  arretee, titreArret,      // 1010
                                  enCours, titrePublie,     // 1100
                                  arretee, titreArret,      // 1105
                                  arretee + " : 1" + omises,  // the end
                                  enCours + " : 1" + omises,
                                  titrePublie + " : 1" + omises,
                                  titreArret + " : 1" + omises,
                              }));
    for (const TErreurSignalee& e : puits.Erreurs())
        EXPECT_EQ(e.Origine, "ServeurHttp");
}

TEST_F(FicheServeurHttp, AdministratorCheck) {
    auto& f = Creer();
    // Not required: True at once.
    f.SetControleLoginRequis(false);
    EXPECT_TRUE(f.VerifierLoginAdministrateur(true, 7));
    EXPECT_TRUE(utilisateurs.Appels.empty());

    struct Cas {
        const char* nom;
        std::string utilisateur;
        bool superviseurSeul;
        std::int32_t profil;
        bool superviseur, administration, adminProfil, dialogue;
        bool attendu;
        std::string appel;
        bool message;
    };
    // With someone connected, the only-supervisor request checks the supervisor alone, profile 0
    // checks the administration flag, and any other profile checks that profile. With nobody
    // connected, the dialog runs in mode 0 for the supervisor, 3 with a profile and 2 without. A
    // refusal from the dialog shows no message.
    const Cas cas[] = {
        {"supervisor", "KXF", true, 7, true, false, false, false, true, "superviseur:KXF", false},
        {"not supervisor", "ABC", true, 7, false, true, true, false, false, "superviseur:ABC", true},
        {"administration flag", "ABC", false, 0, false, true, false, false, true, "administration:ABC",
         false},
        {"profile admin", "ABC", false, 7, false, false, true, false, true, "profil:ABC:7", false},
        {"not profile admin", "ABC", false, 7, false, true, false, false, false, "profil:ABC:7", true},
        {"dialog mode 0", "", true, 7, false, false, false, true, true, "dialogue:0:7", false},
        // With nobody connected the dialog asks for the same user: an administrator of the planning.
        {"dialog mode 3", "", false, 7, false, false, false, false, false, "dialogue:3:7", false},
        {"dialog mode 3 given", "", false, 7, false, false, false, true, true, "dialogue:3:7", false},
        {"dialog mode 2", "", false, 0, false, false, false, true, true, "dialogue:2:0", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        fenetre.Utilisateur = c.utilisateur;
        utilisateurs.Superviseur = c.superviseur;
        utilisateurs.Administration = c.administration;
        utilisateurs.AdminProfil = c.adminProfil;
        utilisateurs.Dialogue = c.dialogue;
        const std::size_t messages = ui.Messages().size();
        // The requirement is set again for each case, since every check clears it.
        f.SetControleLoginRequis(true);
        EXPECT_EQ(f.VerifierLoginAdministrateur(c.superviseurSeul, c.profil), c.attendu);
        EXPECT_FALSE(f.ControleLoginRequis());
        EXPECT_EQ(utilisateurs.Appels.back(), c.appel);
        EXPECT_EQ(ui.Messages().size(), messages + (c.message ? 1 : 0));
        // A dialog that passes leaves its user, "ADM", connected.
        if (c.utilisateur.empty() && c.attendu) {
            EXPECT_EQ(fenetre.Utilisateur, "ADM");
        }
    }
}

// With the deferred journal, the lines of the requests answered while publishing are written by the
// journals' thread and all of them are in the file once publication stops; the listen queue is the module's.
TEST_F(FicheServeurHttp, DeferredJournalLinesAreAllWrittenAtTheStop) {
    journalDiffere = true;
    auto& f = Creer();
    f.ParametresHttp().Port = "0";  // a port the system chooses
    // The server's listen queue is the module's constant.
    EXPECT_EQ(f.ServiceWeb().Serveur().ListenBacklog, TFicheServeurHttp::kFileEcoute);
    f.ServiceWeb().Serveur().SetAddr("127.0.0.1");
    f.ActivationServiceWeb();
    ASSERT_TRUE(f.ServiceWeb().Activation());
    // Deferred journal writing is on only while publication runs.
    EXPECT_TRUE(journaux::EcritureDifferee());
    constexpr int kAppels = 50;
    for (int i = 0; i < kAppels; ++i)
        Post("/appelfonction", "nomdefonction=FonctionEmploiDuTemps&parametre=P&session=3");
    // Stopping publication writes out every deferred line: all 50 calls' lines are in the file.
    f.DesActivationServiceWeb();
    EXPECT_FALSE(journaux::EcritureDifferee());
    const std::string journal = Lire(dossier_ + "journaux/evenements/2026-03-07.log");
    std::size_t lignes = 0;
    for (std::size_t p = journal.find("FonctionEmploiDuTemps - "); p != std::string::npos;
         p = journal.find("FonctionEmploiDuTemps - ", p + 1))
        ++lignes;
    EXPECT_EQ(lignes, static_cast<std::size_t>(kAppels));
}

TEST_F(FicheServeurHttp, ClosingWhilePublishingNeedsAnAdministrator) {
    auto& f = Creer();
    f.ParametresHttp().Port = "0";  // a port the system chooses
    f.ServiceWeb().Serveur().SetAddr("127.0.0.1");
    // While not publishing, closing needs no check.
    EXPECT_TRUE(f.FormCloseQuery());
    EXPECT_TRUE(utilisateurs.Appels.empty());
    f.ActivationServiceWeb();
    ASSERT_TRUE(f.ServiceWeb().Activation());
    // While publishing with nobody connected, the dialog asks for an administrator of profile 7
    // and refuses.
    EXPECT_FALSE(f.FormCloseQuery());
    EXPECT_EQ(utilisateurs.Appels.back(), "dialogue:3:7");
    // Once the dialog passes, closing is allowed and the requirement is cleared.
    utilisateurs.Dialogue = true;
    EXPECT_TRUE(f.FormCloseQuery());
    EXPECT_FALSE(f.ControleLoginRequis());
    // An entry that cannot be ended stops the button.
    fenetre.SaisieTerminable = false;
    f.BoutonActivation1Click();
    // Publication stays on.
    EXPECT_TRUE(f.ServiceWeb().Activation());
}

TEST_F(FicheServeurHttp, ServiceCommands) {
    auto& f = Creer();
    // Outside service mode, with no service present, registering is enabled and both unregistering
    // commands are disabled.
    f.ActualiserCommandes();
    EXPECT_EQ(std::vector<std::string>(fenetre.Appels.end() - 4, fenetre.Appels.end()),
              (std::vector<std::string>{"CmdCreerRaccourci:1", "CmdEnregistrerServiceNT:1",
                                        "CmdDesenregistrerServiceNT:0", "CmdDesenregistrerServicesNTZR:0"}));

    // Four clicks: communication off, then a service already there, both refused without calling
    // Installer; then a success; then a failure with no reason given.
    profils.Communication = false;
    f.CmdEnregistrerServiceNTClick();
    profils.Communication = true;
    services.Existe = true;
    f.CmdEnregistrerServiceNTClick();
    services.Existe = false;
    f.CmdEnregistrerServiceNTClick();
    services.Reussite = false;
    f.CmdEnregistrerServiceNTClick();
    const auto ev = ui.Evenements();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].Titre,
              "Cr\xe9"
              "ation du service syst\xE8me impossible");
    EXPECT_EQ(ev[1].Titre,
              "Cr\xe9"
              "ation du service syst\xE8me impossible");
    EXPECT_EQ(ev[2].Titre,
              "Cr\xe9"
              "ation du service syst\xe8me termin\xe9"
              "e");
    EXPECT_EQ(ev[2].Texte.find("Au prochain d\xe9marrage de l'ordinateur "), 0u);
    // With an empty detail nothing follows the text, so no line break is added.
    EXPECT_EQ(ev[2].Texte.find("\r\n"), std::string::npos);
    EXPECT_EQ(ev[3].Texte, "Veuillez renouveler l'op\xe9ration plus tard.");
    // Installer was reached only by the last two clicks.
    EXPECT_EQ(services.Appels, (std::vector<std::string>{"installer", "installer"}));
    // In service mode, unregistering is refused with its explanation, and removing every service
    // is refused too; neither reaches the services double.
    services.Service = true;
    f.CmdDesenregistrerServiceNTClick();
    f.CmdDesenregistrerServicesNTZRClick();
    EXPECT_EQ(ui.Evenements()[4].Texte.find("Cette commande n\xe9"
                                            "cessite que TORVENDALIQUE.net ne "),
              0u);
    EXPECT_EQ(ui.Evenements()[5].Titre, "Suppression de services syst\xE8me impossible");
    EXPECT_EQ(services.Appels.size(), 2u);
    // Outside service mode, the failing Supprimer gives the retry text, and the removal of every
    // service is asked for under "ZR".
    services.Service = false;
    f.CmdDesenregistrerServiceNTClick();
    EXPECT_EQ(ui.Evenements()[6].Texte, "Veuillez renouveler l'op\xe9ration plus tard.");
    f.CmdDesenregistrerServicesNTZRClick();
    EXPECT_EQ(services.Appels.back(), "tous:ZR");
    // What the creation gave the service follows its box's text; a failure's reason is its box's text.
    const struct {
        bool Reussite;
        const char* Detail;
    } details[] = {
        {true,
         "Serveur de donn\xe9"
         "es du service : 10.1.2.3, port 50123 (/etc/Torvendalique/Reglages.ini)."},
        {false,
         "La commande \"systemctl enable netzr60service3.service\" a \xe9"
         "chou\xe9 (code 1) : Failed to enable unit: Access denied."},
        {false,
         "Le fichier \"/etc/systemd/system/netzr60service3.service\" ne peut pas \xeatre \xe9"
         "crit : No space left on device."},
    };
    // On success the detail follows the box's text after a blank line; on failure the detail is
    // the whole text, under the failure title.
    for (const auto& d : details) {
        services.Reussite = d.Reussite;
        services.Detail = d.Detail;
        f.CmdEnregistrerServiceNTClick();
        const auto message = ui.Evenements().back();
        if (d.Reussite) {
            EXPECT_EQ(message.Texte.find("Au prochain d\xe9marrage de l'ordinateur "), 0u);
            const std::size_t ligne = message.Texte.find("\r\n\r\n");
            ASSERT_NE(ligne, std::string::npos) << message.Texte;
            EXPECT_EQ(message.Texte.substr(ligne + 4), d.Detail);
        } else {
            EXPECT_EQ(message.Titre,
                      "Cr\xe9"
                      "ation du service syst\xE8me impossible");
            EXPECT_EQ(message.Texte, d.Detail);
        }
    }
}

}  // namespace
