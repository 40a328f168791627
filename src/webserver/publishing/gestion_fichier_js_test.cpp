/*
 * Checks the space names and lists, the row rules of TGestionFichierjs, and InitialiserFichiersWeb
 * against a temporary program folder whose wwwroot the tests fill. Most tests pass their own
 * digest source, Empreinte, so the 45 files written by EcrireTous pass the check; the last tests
 * use the build's table. The registry is process-wide, so the fixture's TearDown frees it after
 * each test.
 */
#include "webserver/publishing/gestion_fichier_js.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/interface_utilisateur_enregistreuse.h"
#include "webserver/crypto/empreinte_md5.h"
#include "webserver/journals/journaux_test_outils.h"
#include "webserver/publishing/empreintes_fichiers_web.h"
#include "webserver/publishing/fichiers_web.h"
#include "webserver/publishing/service_web.h"

namespace {

using journaux::test::DossierProgrammeTemporaire;

TEST(EspacesWeb, NamesAndListsOfSpaces) {
    EXPECT_EQ(NomEspaceWeb(0), "Enseignant");
    EXPECT_EQ(NomEspaceWeb(1), "Etudiant");
    EXPECT_EQ(NomEspaceWeb(2), "Invite");
    EXPECT_EQ(NomEspaceWeb(3), "Accueil");
    EXPECT_EQ(NomEspaceWeb(4), "KRN");
    EXPECT_EQ(NomEspaceWeb(9), "Accueil");
    // Bits 0, 1, 2 and 4 are the four names given; bit 3, Accueil, is not in the list.
    EXPECT_EQ(EspacesDeListe("Enseignant;Etudiant;Invite;KRN"), 0b10111);
    EXPECT_EQ(EspacesDeListe("Accueil"), 0b01000);
    EXPECT_EQ(EspacesDeListe(""), 0);
    // "xxEnseignantsyy" contains "Enseignant", so bit 0 is set.
    EXPECT_EQ(EspacesDeListe("xxEnseignantsyy"), 0b00001);  // a substring test
    EXPECT_EQ(EspacesDeListe("enseignant"), 0);             // case counts
}

// A program folder with its wwwroot holding the files the test writes.
class FichiersWeb : public DossierProgrammeTemporaire {
  protected:
    void SetUp() override {
        DossierProgrammeTemporaire::SetUp();
        // Files are written under wwwroot by their served names, where CheminFichier looks for
        // them.
        std::filesystem::create_directories(dossier_ + "wwwroot");
    }
    void TearDown() override {
        // Frees the process-wide registry so the next test starts without one.
        LibererFichiersWeb();
        DossierProgrammeTemporaire::TearDown();
    }
    std::string Ecrire(const std::string& Url, const std::string& Contenu) {
        const std::string chemin = dossier_ + "wwwroot/" + Url;
        std::filesystem::create_directories(std::filesystem::path(chemin).parent_path());
        std::ofstream(chemin, std::ios::binary) << Contenu;
        return chemin;
    }
    // Writes the 45 files under their served names; each holds its own name.
    void EcrireTous() {
        for (const auto& f : kFichiersWeb)
            Ecrire(Servi(f), "contenu de " + Servi(f));
    }
    // Same rule as the registry's URL: the logical path when there is no served name, with "\"
    // turned into "/".
    static std::string Servi(const TFichierWebLivre& f) {
        std::string s(f.Url.empty() ? f.Chemin : f.Url);
        std::replace(s.begin(), s.end(), '\\', '/');
        return s;
    }
    // The digests a build would compute from the files EcrireTous writes.
    static std::string Empreinte(std::string_view Url) {
        // Matches what EcrireTous writes, in lower case, so every file written passes the check.
        return CalculerMD5Minuscules("contenu de " + std::string(Url));
    }
};

TEST_F(FichiersWeb, RowsKeepTheirFieldsAndIdentity) {
    TGestionFichierjs g;
    g.AjouterFichierWeb(EspacesDeListe("Enseignant"), "css\\Impression.css", "abc",
                        "css\\Impression-28327.css");
    g.AjouterPage(0, "enseignant");
    g.AjouterPage(1, "appelfonction");
    g.AjouterPage(0, "ENSEIGNANT");  // same identity: nothing added
    ASSERT_EQ(g.Lignes().size(), 3u);
    const auto& l = g.Lignes()[0];
    EXPECT_EQ(l.Genre, kGenreFichierWeb);
    EXPECT_EQ(l.NomBase, "Impression");
    EXPECT_EQ(l.Chemin, "css\\Impression.css");
    EXPECT_EQ(l.Url, "css/Impression-28327.css");
    EXPECT_EQ(l.Extension, "css");
    EXPECT_EQ(l.Methode, 0);
    EXPECT_EQ(l.Empreinte, "abc");
    // Keyword rows carry the method they were added with and no digest.
    EXPECT_EQ(g.Lignes()[2].Methode, 1);
    EXPECT_EQ(g.Lignes()[2].Empreinte, "");

    // The same logical path overwrites in place.
    g.AjouterFichierWeb(EspacesDeListe("KRN"), "css\\Impression.css", "def", "");
    // The overwrite keeps the row count and position; with an empty served name the URL falls back
    // to the logical path.
    ASSERT_EQ(g.Lignes().size(), 3u);
    EXPECT_EQ(g.Lignes()[0].Url, "css/Impression.css");
    EXPECT_EQ(g.Lignes()[0].Empreinte, "def");
    EXPECT_EQ(g.Lignes()[0].Espaces, EspacesDeListe("KRN"));
}

TEST_F(FichiersWeb, MissingDigestTakesTheUpperCaseDigestOfTheLogicalPath) {
    Ecrire("robots.txt", "User-agent: *\n");
    TGestionFichierjs g;
    // With no digest given, each row takes the upper-case MD5 of the file at its logical path:
    // robots.txt exists there, Accueil.js does not, so its digest stays empty.
    g.AjouterFichierWeb(0, "robots.txt", "", "");
    g.AjouterFichierWeb(0, "Accueil.js", "", "Accueil-32042.js");  // no file at the logical path
    // Written after the row was added, so it cannot change the empty digest; it makes the served
    // file exist so nothing is listed missing.
    Ecrire("Accueil-32042.js", "x");
    EXPECT_EQ(g.Lignes()[0].Empreinte, CalculerMD5("User-agent: *\n"));
    EXPECT_EQ(g.Lignes()[1].Empreinte, "");
    // Upper case never equals the lower-cased computed digest.
    EXPECT_EQ(g.ListerFichiersAlteres(kGenreFichierWeb), "robots.txt");
    // Accueil-32042.js has no expected digest, so the altered check skips it, and it exists, so it
    // is not missing.
    EXPECT_EQ(g.ListerFichiersManquants(kGenreFichierWeb), "");
}

TEST_F(FichiersWeb, RegistersTheFortyFiveFilesAndWhitelistsServedNamesOnly) {
    EcrireTous();
    TServiceWeb service;
    // Two keywords the service holds, a GET and a POST, become the rows after the 45 files.
    service.Requetes().Add().SetMotCle("enseignant");
    auto& post = service.Requetes().Add();
    post.SetMotCle("appelfonction");
    post.TypeRequete = TTypeRequete::POST;
    plateforme::TInterfaceUtilisateurEnregistreuse ui;

    EXPECT_TRUE(InitialiserFichiersWeb(service, Empreinte));
    EXPECT_TRUE(ui.Messages().empty());
    ASSERT_NE(GestionFichierjs(), nullptr);
    const auto& lignes = GestionFichierjs()->Lignes();
    // 45 file rows in kFichiersWeb order, then the two keyword rows.
    ASSERT_EQ(lignes.size(), 47u);
    for (std::size_t i = 0; i < kNombreFichiersWeb; ++i) {
        SCOPED_TRACE(lignes[i].Url);
        EXPECT_EQ(lignes[i].Genre, kGenreFichierWeb);
        EXPECT_EQ(lignes[i].Url, Servi(kFichiersWeb[i]));
        EXPECT_EQ(lignes[i].Empreinte.size(), 32u);
        // Each served name is allowed for GET with an empty tag.
        EXPECT_TRUE(service.CheminGetAutorise("/" + lignes[i].Url, ""));
    }
    EXPECT_EQ(lignes[45].Genre, kGenrePage);
    EXPECT_EQ(lignes[46].Methode, 1);
    EXPECT_TRUE(service.CheminGetAutorise("/css/Impression-28327.css", ""));
    // The logical path of a file served under another name is not whitelisted; only its served
    // name is.
    EXPECT_FALSE(service.CheminGetAutorise("/css/Impression.css", ""));
    EXPECT_TRUE(service.CheminGetAutorise("/images/Ferie.png", ""));
    EXPECT_TRUE(service.CheminGetAutorise("/enseignant", ""));
    EXPECT_TRUE(service.CheminPostAutorise("/appelfonction"));
    // Whitelisting follows the method: the GET keyword is not allowed for POST.
    EXPECT_FALSE(service.CheminPostAutorise("/enseignant"));
}

TEST_F(FichiersWeb, AlteredUpperCaseAndMissingAreListedAndStopStartUp) {
    EcrireTous();
    // Rewrites one file with other content so its digest no longer matches; Ferie.png is removed
    // so it is missing.
    Ecrire("KRN-50298.js", "autre contenu");
    std::filesystem::remove(dossier_ + "wwwroot/images/Ferie.png");
    TServiceWeb service;
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    // Gives robots.txt an upper-case digest, which the check never matches because it lower-cases
    // only the computed one.
    const auto empreintes = [](std::string_view Url) {
        std::string e = Empreinte(Url);
        if (Url == "robots.txt")
            std::transform(e.begin(), e.end(), e.begin(),
                           [](char c) { return static_cast<char>(toupper(c)); });
        return e;
    };

    EXPECT_FALSE(InitialiserFichiersWeb(service, empreintes));
    const auto* g = GestionFichierjs();
    // The altered list follows the row order, which puts robots.txt before KRN-50298.js.
    EXPECT_EQ(g->ListerFichiersAlteres(kGenreFichierWeb), "robots.txt, KRN-50298.js");
    EXPECT_EQ(g->ListerFichiersManquants(kGenreFichierWeb), "images/Ferie.png");
    const auto ev = ui.Evenements();
    ASSERT_EQ(ev.size(), 1u);
    // One message with the OK button: each heading and list ends with a carriage return, the
    // altered part first.
    EXPECT_EQ(ev[0].Texte,
              "Fichiers alt\xe9r\xe9s :\rrobots.txt, KRN-50298.js\rFichiers manquants :\rimages/Ferie.png\r");
    EXPECT_EQ(ev[0].Titre, kTitreFichiersAlteres);
    EXPECT_EQ(ev[0].Boutons, plateforme::BM_Ok);
}

TEST_F(FichiersWeb, ShellTagsOfTheHomeAndTeachersSpaces) {
    EcrireTous();
    TServiceWeb service;
    ASSERT_TRUE(InitialiserFichiersWeb(service, Empreinte));
    // Space 3 gets only the files whose list names Accueil: one script with a line feed, then one
    // style sheet with empty media.
    EXPECT_EQ(GestionFichierjs()->ComposerBalises(3),
              "<script src=\"Accueil-32042.js\"></script>\n"
              "<link rel=stylesheet type=\"text/css\" href=\"AccueilStyle-29805.css\" media=\"\">");
    // In space 0 Impression gets media "print" and ObjetFenetreStyle "screen"; the tags keep the
    // kFichiersWeb order.
    EXPECT_EQ(
        GestionFichierjs()->ComposerBalises(0),
        "<link rel=stylesheet type=\"text/css\" href=\"css/Impression-28327.css\" media=\"print\">"
        "<link rel=stylesheet type=\"text/css\" href=\"css/ObjetFenetreStyle-36066.css\" media=\"screen\">"
        "<script src=\"script/demo-30872.js\"></script>\n"
        "<script src=\"Enseignant-50298.js\"></script>\n"
        "<link rel=stylesheet type=\"text/css\" href=\"EnseignantStyle-31064.css\" media=\"\">");
}

TEST_F(FichiersWeb, MissingFilesOfTheBuildAreListedMissingAtStartUp) {
    // Without a test source the digests come from the build's table; a file it did not find has none and,
    // missing here too, is listed missing, never altered.
    TServiceWeb service;
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    EXPECT_FALSE(InitialiserFichiersWeb(service));
    // Absent files are never listed as altered, whatever their digest, since the altered check
    // skips them.
    EXPECT_EQ(GestionFichierjs()->ListerFichiersAlteres(kGenreFichierWeb), "");
    EXPECT_NE(GestionFichierjs()->ListerFichiersManquants(kGenreFichierWeb).find("robots.txt"),
              std::string::npos);
}

TEST(EmpreintesFichiersWeb, TheBuildTableAnswersLowerCaseDigestsOfItsFiles) {
    // An unknown name answers an empty digest; the rest runs only when the build's table holds
    // files.
    EXPECT_EQ(EmpreinteFichierLivre("pas/de/fichier"), "");
    if (NombreFichiersLivres() == 0) GTEST_SKIP() << "resources/wwwroot holds no file in this build";
    const auto e = EmpreinteFichierLivre("robots.txt");
    // robots.txt may be absent from the table; when present its digest is 32 lower-case
    // hexadecimal digits.
    if (!e.empty()) {
        EXPECT_EQ(e.size(), 32u);
        EXPECT_EQ(e.find_first_not_of("0123456789abcdef"), std::string_view::npos);
    }
}

TEST(EmpreintesFichiersWeb, TheShippedFilesPassTheStartUpCheck) {
    const std::string bin = TV_DOSSIER_BIN;
    // Runs only when the build both computed digests and placed a wwwroot folder beside the
    // program.
    if (NombreFichiersLivres() == 0 || !std::filesystem::is_directory(bin + "wwwroot"))
        GTEST_SKIP() << "this build ships no web files beside the program";
    plateforme::DefinirDossierProgramme(bin);
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    TServiceWeb service;
    const bool sains = InitialiserFichiersWeb(service);
    EXPECT_EQ(GestionFichierjs()->ListerFichiersAlteres(kGenreFichierWeb), "");
    EXPECT_EQ(GestionFichierjs()->ListerFichiersManquants(kGenreFichierWeb), "");
    EXPECT_TRUE(sains);
    // Frees the registry and resets the program folder by hand, since this test uses no fixture.
    LibererFichiersWeb();
    plateforme::DefinirDossierProgramme("");
}

}  // namespace
