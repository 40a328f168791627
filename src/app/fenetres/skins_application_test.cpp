/*
 * Checks TSkinsApplication and the skin file lookup with GoogleTest. The cases cover index mapping
 * modulo 128 and set replacement, each set's glyph list and order without a skin file, the letter
 * and colour-blind tables, the copy of a newer source over the local skin file, and the refusal of
 * a fifo or of another account's link at the skin file's name. Each case builds its own
 * TSkinsApplication and temporary folders, so the cases share no state. The last case forks a
 * child that switches account, and it needs root to run fully.
 */
#include "app/fenetres/skins_application.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "app/environnement_test.h"
#include "platform/attente_test.h"
#include "platform/files/compte_essai_test.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "ui/skin/jeux_couleurs.h"
#include "ui/skin/skin_data.h"

namespace {

namespace fs = std::filesystem;

// Writes the whole text in binary, so the content compared later matches what was written byte for
// byte.
void EcrireFichier(const fs::path& Chemin, const std::string& Contenu) {
    std::ofstream f(Chemin, std::ios::binary);
    f << Contenu;
}

// Reads the whole file in binary; a file that cannot be opened gives an empty string.
std::string LireFichier(const fs::path& Chemin) {
    std::ifstream f(Chemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST(SkinsApplication, LesJeuxSontPrisModulo128) {
    TSkinsApplication skins;
    TKSbsSkinData* jeux[kNombreJeuxSkin];
    for (int i = 0; i < kNombreJeuxSkin; ++i)
        jeux[i] = skins.Creer(i, JeuPredefini(kJeuReference));
    // Expected results: 128 and 131 wrap to sets 0 and 3. 4 and 132 land outside 0..3, and -1
    // stays negative under %, so all three give nullptr.
    const struct {
        int Indice;
        TKSbsSkinData* Attendu;
    } cas[] = {{0, jeux[0]},   {1, jeux[1]}, {3, jeux[3]},   {128, jeux[0]}, {129, jeux[1]},
               {131, jeux[3]}, {4, nullptr}, {132, nullptr}, {-1, nullptr}};
    for (const auto& c : cas)
        EXPECT_EQ(skins.DonneesSkin(c.Indice), c.Attendu) << c.Indice;
    // Creer applies no modulo, so index 4 is refused outright.
    EXPECT_EQ(skins.Creer(4, JeuPredefini(0)), nullptr);

    // A set made again replaces the one of its index; freed sets are gone.
    TKSbsSkinData* nouveau = skins.Creer(1, JeuPredefini(0));
    EXPECT_EQ(skins.DonneesSkin(129), nouveau);
    TJeuxCouleurs jeu;
    ASSERT_TRUE(skins.CopierJeuCouleurs(1, jeu));
    EXPECT_TRUE(jeu.MemesCouleurs(JeuPredefini(0)));
    // After Liberer the slot is empty, so both lookups fail.
    skins.Liberer();
    EXPECT_EQ(skins.DonneesSkin(1), nullptr);
    EXPECT_FALSE(skins.CopierJeuCouleurs(1, jeu));
}

TEST(SkinsApplication, ChaqueJeuPrendSesGlyphesDansLOrdreSansFichierSkin) {
    // Each row gives a count and the first and last names; each row is checked both against the
    // table and against the bitmaps Creer added in that order.
    const struct {
        int Indice;
        std::size_t Nombre;
        const char* Premier;
        const char* Dernier;
    } table[] = {{0, 18, "+AjoutItem", "BtnPeriodeSkine"},
                 {1, 36, "+AjoutItem", "FlechePermutationVerticale"},
                 {2, 2, "Btn3PointsPetit", "BtnPeriodeSkine"},
                 {3, 3, "+AjoutItem", "AgrandissementFicheCours"}};
    // DefinirFichierSkin is never called, so no bytes are held and no skin file is loaded into the
    // sets.
    TSkinsApplication skins;
    for (const auto& t : table) {
        const auto& glyphes = GlyphesJeuSkin(t.Indice);
        ASSERT_EQ(glyphes.size(), t.Nombre) << t.Indice;
        EXPECT_EQ(glyphes.front(), t.Premier);
        EXPECT_EQ(glyphes.back(), t.Dernier);
        TKSbsSkinData* skin = skins.Creer(t.Indice, JeuPredefini(kJeuReference));
        ASSERT_EQ(skin->BitmapsNommes.size(), t.Nombre);
        for (std::size_t i = 0; i < t.Nombre; ++i)
            EXPECT_EQ(skin->BitmapsNommes[i].Nom, glyphes[i]);
        // No skin file: the set has no skin pictures, so its windows are drawn unskinned.
        EXPECT_TRUE(skin->Images.empty());
        EXPECT_FALSE(skin->EnableSkinEffects);
        // The last glyph is found by name, and an unknown name gives nullptr.
        EXPECT_NE(skins.Image(t.Dernier, t.Indice), nullptr);
        EXPECT_EQ(skins.Image("Inconnu", t.Indice), nullptr);
    }
    // Spot checks inside set 1 pin its order where it differs from set 0: TriCurseur sits at
    // position 6 and the first print layout at position 12.
    EXPECT_EQ(GlyphesJeuSkin(1)[6], "TriCurseur");
    EXPECT_EQ(GlyphesJeuSkin(1)[12], "Impportrait1KRN");
    // Index 4 is past the table, so the list is empty.
    EXPECT_TRUE(GlyphesJeuSkin(4).empty());
}

TEST(SkinsApplication, ImagesLettresEtVariantesDaltonien) {
    EXPECT_EQ(CleImageLettre("CoursFixe"), "TKSPngObject-#CoursFixe");
    EXPECT_EQ(CleTexteImageLettre("CoursFixe"), "ApplicationZRImageLettreCoursFixe");
    const auto& lettres = DefinitionsImagesLettres();
    // The sizes pin both tables: 18 letter images and 37 colour-blind pictures.
    ASSERT_EQ(lettres.size(), 18u);
    EXPECT_EQ(lettres[1].Nom, "CoursFixe");
    EXPECT_EQ(lettres[1].Base, "CarreOrange16");
    EXPECT_EQ(lettres[4].Couleur, 255u);  // "JoursFeries" in red
    EXPECT_EQ(lettres.back().Taille, 8);
    const auto& daltonien = ImagesAvecVarianteDaltonien();
    ASSERT_EQ(daltonien.size(), 37u);
    EXPECT_EQ(daltonien.front(), "AbsProfMotifAdministratif");
    EXPECT_EQ(daltonien.back(), "VerrouVertPetit");
}

// The skin file lookup: the folder named by the settings, its copy over the local file when newer.
TEST(SkinsApplication, FichierSkinCopieQuandPlusRecent) {
    // One reference time serves every row. Both files get explicit times relative to it, so the
    // newer-file check does not depend on how fast the files are written.
    const auto maintenant = fs::file_time_type::clock::now();
    // The same-date row uses the fallback name, so it also proves that equal times keep the local
    // file along that path. The last row proves that the fallback name alone finds a newer source.
    const struct {
        const char* Cas;
        bool Local;
        bool Source;
        int AgeSourceParRapportAuLocal;  // seconds; > 0 the source is newer
        bool ParChemin;                  // the folder named by the executable's path, else by the file's name
        const char* Attendu;             // the local file's content, nullptr when there is none
    } table[] = {
        {"aucun fichier", false, false, 0, true, nullptr},
        {"local seul", true, false, 0, true, "local"},
        {"source seule", false, true, 0, true, "source"},
        {"source plus recente", true, true, 100, true, "source"},
        {"source plus ancienne", true, true, -100, true, "local"},
        {"source de meme date", true, true, 0, false, "local"},
        {"dossier nomme par le nom du fichier", true, true, 100, false, "source"},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.Cas);
        // Fresh temporary folders are made for each row, so no row sees another row's files.
        TDossierTemporaire programme("skin_programme"), source("skin_source");
        const fs::path local = programme.Chemin / "ZRSkin2008.skn";
        const fs::path distant = source.Chemin / "ZRSkin2008.skn";
        if (t.Local) {
            EcrireFichier(local, "local");
            fs::last_write_time(local, maintenant);
        }
        if (t.Source) {
            EcrireFichier(distant, "source");
            fs::last_write_time(distant, maintenant + std::chrono::seconds(t.AgeSourceParRapportAuLocal));
        }
        // The executable path is only a settings key here; no file exists at it.
        const std::string exe = (programme.Chemin / "programme").string();
        std::map<std::string, std::string> reglages;
        // Only one name is set. With ParChemin false, the lookup by the executable path answers
        // empty and the fallback name has to be tried.
        reglages[t.ParChemin ? exe : "ZRSkin2008"] = source.Chemin.string();
        int absences = 0;
        // The reader mimics the settings store: an absent name gives an empty string.
        const std::string trouve = TrouverFichierSkin(
            programme.Chemin.string(), exe,
            [&](const std::string& Nom) { return reglages.count(Nom) ? reglages[Nom] : std::string(); },
            [&] { ++absences; });
        // With no file anywhere, the answer is empty and there is exactly one absence signal.
        // Otherwise the answer is the local path, its content shows which file won, and there is
        // no signal.
        if (t.Attendu == nullptr) {
            EXPECT_TRUE(trouve.empty());
            EXPECT_EQ(absences, 1);
        } else {
            EXPECT_EQ(trouve, local.string());
            EXPECT_EQ(LireFichier(local), t.Attendu);
            EXPECT_EQ(absences, 0);
        }
    }
}

// The skin file of a program folder another account may write: a fifo at its name, or that account's link to
// a root-only copy, is not read (a fifo at once, never waited on) and is said; the sets go without skin file.
// Should the reading wait on the fifo (the fault) past the tests' cap, a writer that comes and goes lets it
// go.
TEST(SkinsApplication, FichierSkinNiFifoNiLienDUnAutreCompte) {
    TDossierTemporaire programme("skin_refus");
    const fs::path local = programme.Chemin / "ZRSkin2008.skn";
    ASSERT_EQ(::mkfifo(local.c_str(), 0666), 0);
    int absences = 0;
    // With a null reader no copy is tried. The fifo exists at the name, so its path is answered
    // and no absence is signalled, and the refusal is left to the read.
    EXPECT_EQ(TrouverFichierSkin(programme.Chemin.string(), "", nullptr, [&] { ++absences; }),
              local.string());
    EXPECT_EQ(absences, 0);
    {
        plateforme::TInterfaceUtilisateurEnregistreuse ui;
        TSkinsApplication skins;
        std::promise<void> fin;
        // The read runs on its own thread, so a read blocked on the fifo cannot hang the test
        // thread itself.
        std::thread lecture([&] {
            skins.DefinirFichierSkin(local.string());
            fin.set_value();
        });
        // Waits at most the tests' cap; ready in time means the read returned without waiting on
        // the fifo.
        const bool seule = fin.get_future().wait_for(std::chrono::milliseconds(attente_essais::kPlafondMs)) ==
                           std::future_status::ready;
        if (!seule) {
            // Opening and then closing a non-blocking writer lets a reader blocked on the fifo's
            // open or read go on, so the join below returns.
            const int ecrivain = ::open(local.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (ecrivain >= 0) ::close(ecrivain);
        }
        lecture.join();
        EXPECT_TRUE(seule) << "waited on the fifo";
        // Expects exactly one journal line, naming the file and saying that it is a fifo.
        EXPECT_EQ(testing::PrintToString(ui.Journal()),
                  testing::PrintToString(std::vector<std::string>{
                      "Skin : \"" + local.string() + "\" n'est pas lu : \"" + local.string() +
                      "\" n'est pas un fichier ordinaire : c'est un tube nomm\xC3\xA9 (fifo)"}));
    }

    // The rest needs root, both to hand the folder to another account and to switch the child to
    // that account.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root: the link is planted by another account";
    const std::optional<compte_essai::TCompte> autre = compte_essai::AutreCompte();
    if (!autre) GTEST_SKIP() << "no account \"daemon\" on this machine";
    fs::remove(local);
    // Makes a root-only copy, in a 0700 folder as a 0600 file, which only a read through the link
    // would reach.
    const fs::path secret = programme.Chemin / "secret";
    fs::create_directory(secret);
    ASSERT_EQ(::chmod(secret.c_str(), 0700), 0);
    fs::copy_file(TV_SKIN_FICHIER, secret / "ZRSkin2008.skn");
    ASSERT_EQ(::chmod((secret / "ZRSkin2008.skn").c_str(), 0600), 0);
    // The program folder is handed to the other account, so that account may plant entries at the
    // skin file's name.
    ASSERT_EQ(::chown(programme.Chemin.c_str(), autre->Uid, autre->Gid), 0);
    ASSERT_EQ(::chmod(programme.Chemin.c_str(), 0755), 0);
    // The child switches account and plants the link. Exit 100 means the switch failed, and 1
    // means the symlink call failed.
    const pid_t enfant = ::fork();
    if (enfant == 0) {
        if (!compte_essai::DevenirAutreCompte(*autre)) ::_exit(100);
        ::_exit(::symlink((secret / "ZRSkin2008.skn").c_str(), local.c_str()) == 0 ? 0 : 1);
    }
    // Expects 0 from the child, meaning the link is in place and was made by the other account.
    ASSERT_EQ(compte_essai::IssueEnfant(enfant), 0);
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    TSkinsApplication skins;
    // Reading through that link must be refused and logged once, the line naming the link and its
    // owning account.
    skins.DefinirFichierSkin(local.string());
    const std::vector<std::string> journal = ui.Journal();
    ASSERT_EQ(journal.size(), 1u) << testing::PrintToString(journal);
    EXPECT_NE(journal[0].find("le lien symbolique \"" + local.string() + "\" est d'un autre compte (daemon"),
              std::string::npos)
        << journal[0];
}

}  // namespace
