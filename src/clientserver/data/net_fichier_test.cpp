// Formatter files and network data files: sharing, creation, the choice of the formatter class, source
// blocks, names, and a table file on disk.
#include "clientserver/data/net_fichier.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "clientserver/data/essai_donnees_test.h"
#include "clientserver/data/net_base.h"
#include "clientserver/data/net_database_formatter.h"
#include "clientserver/data/net_formatter.h"
#include "foundation/serialization/binary_formatter_with_size.h"
#include "platform/streams/flux_fichier.h"
#include "platform/streams/flux_memoire.h"
#include "platform/interface_utilisateur_enregistreuse.h"

using namespace essai;
namespace fs = std::filesystem;

namespace {

// Each test gets its own folder and sets the retry delay to 0, so bounded retries fail at once
// instead of waiting; the delay goes back to 100 and the folder is removed afterwards.
class DossierTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ArretLecture() = false;
        Dossier = CreerDossierDuTest("i24_");
        TFichierReseau::DelaiEssaiMs = 0;
    }
    void TearDown() override {
        TFichierReseau::DelaiEssaiMs = 100;
        fs::remove_all(Dossier);
    }
    fs::path Dossier;
};

using FichierReseauTest = DossierTest;

// A creating open empties an existing file; an open without the creating flags fails on a missing
// file and leaves nothing behind.
TEST_F(FichierReseauTest, CreationOverwritingAndMissingFiles) {
    const std::string nom = (Dossier / "a.PON").string();
    EcrireFichier(nom, {1, 2, 3});
    {
        auto f =
            TFichierReseau::CreateFichier(nom, false, true, true, ClasseFormatterDe<TBinaryFormatter>(), 1);
        EXPECT_EQ(f->GetTaille(), 0);
    }
    // The file is checked on disk after the scope has dropped the stream.
    EXPECT_EQ(fs::file_size(nom), 0u);

    const std::string absent = (Dossier / "b.PON").string();
    try {
        TFichierReseau::CreateFichier(absent, false, false, false, ClasseFormatterDe<TBinaryFormatter>(), 0);
        FAIL() << "no exception";
    } catch (const plateforme::EFCreateError& e) {
        EXPECT_NE(std::string(e.what()).find("Impossible de créer le fichier"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(absent));
}

TEST_F(FichierReseauTest, SharingAndBoundedRetries) {
    const std::string nom = (Dossier / "a.PON").string();
    EcrireFichier(nom, {1, 2});
    auto classe = ClasseFormatterDe<TBinaryFormatter>();
    {
        // The first mode-1 opening excludes a second mode-1 opening and a waiting mode-0 one; with
        // the delay at 0 the retries end quickly in EStreamError.
        auto premier = TFichierReseau::CreateFichier(nom, false, false, false, classe, 1);
        EXPECT_THROW(TFichierReseau::CreateFichier(nom, false, false, false, classe, 1),
                     plateforme::EStreamError);
        EXPECT_THROW(TFichierReseau::CreateFichier(nom, true, false, false, classe, 0),
                     plateforme::EStreamError);
    }
    // Once the exclusive holder is gone, two mode-0 readers can share the file.
    auto lecteur1 = TFichierReseau::CreateFichier(nom, false, false, false, classe, 0);
    auto lecteur2 = TFichierReseau::CreateFichier(nom, false, false, false, classe, 0);
    uint8_t octets[4] = {};
    EXPECT_EQ(lecteur1->Lire(octets, 4), 2);  // past the end: a short read, no exception
    EXPECT_TRUE(lecteur1->GetLectureIncomplete());
    IFormatter* f = nullptr;
    // A file's Formatter answers the file itself when asked for IFormatter.
    EXPECT_TRUE(Supports(lecteur2->Formatter(), IFormatter::IID, reinterpret_cast<void**>(&f)));
    EXPECT_EQ(f, static_cast<IFormatter*>(lecteur2.get()));
}

TEST(NetFormatterTest, ChoiceByFirstWordAndExtension) {
    struct Cas {
        uint16_t Mot;
        const char* Extension;
        TClasseNetFormatter Attendu;
    };
    // Reading picks the first registered class that accepts the pair, so 0xFFFF picks the table
    // format even with ".KRN", and 3339 picks the database format even with ".PON".
    const Cas cas[] = {
        {0, ".PON", nullptr},                           // a file of 0 or 1 byte reads as the word 0
        {0xFFFF, ".XYZ", TNetOldXiFormatter::Info()},   // a table content, whatever its extension
        {0xFFFF, ".KRN", TNetOldXiFormatter::Info()},   // registration order: the table format first
        {3339, ".PON", TNetDatabaseFormatter::Info()},  // a database file, whatever its extension
        {0x1234, ".SMP", nullptr},                      // the replica's control format is not ours
    };
    for (const Cas& c : cas)
        EXPECT_EQ(ClasseFormatterPourLire(c.Mot, c.Extension), c.Attendu) << c.Mot << c.Extension;

    TNetBase base;
    base.SetNomBase("/tmp/base.SMP", false);
    // The writing class depends on the file, not only its extension: a control file finds none,
    // the base file with ".krn" (any case) takes the database format, and a separate table file
    // with ".KRN" takes the table format.
    EXPECT_EQ(ClasseFormatterPourEcrire(base.GetFichier(0)),
              nullptr);  // a control file is never a table file
    base.SetNomBase("/tmp/base.krn", false);
    EXPECT_EQ(ClasseFormatterPourEcrire(base.GetFichier(0)), TNetDatabaseFormatter::Info());
    TNetFichier table(&base, base.ClasseFormatter, ".KRN");
    EXPECT_EQ(ClasseFormatterPourEcrire(&table), TNetOldXiFormatter::Info());
}

TEST(NetFichierNomTest, SetNomFichier) {
    TNetBase base;
    TNetFichier f(&base, base.ClasseFormatter, ".SMP");
    // An empty name leaves everything unchanged.
    f.SetNomFichier("", true);
    EXPECT_EQ(f.GetNomFichier(), "");
    f.SetNomFichier("/d/Base.KRN", false);
    EXPECT_EQ(f.GetNomFichier(), "/d/Base.SMP");
    EXPECT_EQ(f.GetExtension(), ".SMP");
    f.SetNomFichier("/d/Base.KRN", true);
    EXPECT_EQ(f.GetNomFichier(), "/d/Base.KRN");
    EXPECT_EQ(f.GetExtension(), ".KRN");
    f.SetNomFichier("/d/Autre", true);  // no extension in the name: Extension kept
    EXPECT_EQ(f.GetNomFichier(), "/d/Autre.KRN");
    f.SetExtension(".PON");
    EXPECT_EQ(f.GetNomFichier(), "/d/Autre.PON");
}

using NetFichierTest = DossierTest;

TEST_F(NetFichierTest, TinyFilesAndEmptySourceBlocks) {
    TNetBase base;
    base.SetNomBase((Dossier / "base.KRN").string(), false);
    Emplacement<0>::Creer(false);
    TNetXi* t = DeclarerEssai<0>(base, ".PON");
    TNetFichier* f = t->File;
    // Both an empty file and a 1-byte file read as the word 0, which no class recognises.
    for (const std::vector<uint8_t>& contenu : {std::vector<uint8_t>{}, std::vector<uint8_t>{0xFF}}) {
        EcrireFichier(f->GetNomFichier(), contenu);
        TErreur* e = f->Lire(nullptr, true);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetMessage(), "TNetFichier.Lire : Format de fichier inconnu");
    }

    // An empty block of a source reads nothing and answers nil.
    plateforme::TMemoryStream flux;
    // Four zero bytes are a block size of 0: nothing is read, the answer is nullptr, and the
    // source stands just past the size.
    const uint8_t zero[4] = {0, 0, 0, 0};
    flux.WriteBuffer(zero, 4);
    flux.SetPosition(0);
    TBinaryFormatterWithSize source(&flux, nullptr, false);
    EXPECT_EQ(f->Lire(&source, true), nullptr);
    EXPECT_EQ(flux.Position(), 4);

    // A block announcing more bytes than the source holds: an error, nothing allocated or read.
    plateforme::TMemoryStream court;
    std::vector<uint8_t> b;
    // A size of 1000000 with 8 bytes behind it raises inside ImageBloc, which Lire answers as an
    // error with nothing read.
    Ajouter32(b, 1000000);
    AjouterFF(b, 8);
    court.WriteBuffer(b.data(), static_cast<int64_t>(b.size()));
    court.SetPosition(0);
    TBinaryFormatterWithSize source2(&court, nullptr, false);
    EXPECT_NE(f->Lire(&source2, true), nullptr);
    EXPECT_EQ(t->NombreArticles(), 0u);
    Emplacement<0>::Detruire();
}

TEST_F(NetFichierTest, ATableFileOnDiskIsWrittenReadOpenedAndVerified) {
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    TNetBase base;
    base.SetNomBase((Dossier / "base.KRN").string(), false);
    Emplacement<0>::Creer(false);
    TNetXi* t = DeclarerEssai<0>(base, ".PON");
    TNetFichier* f = t->File;
    EXPECT_EQ(f->GetNomFichier(), (Dossier / "base.PON").string());

    TErreur* e = f->Ouvrir(0, false);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetMessage(), "Le fichier " + f->GetNomFichier() + " n'existe pas");

    // Of the three rows written, only two become articles, and the rewrite below keeps only those
    // two.
    EcrireFichier(f->GetNomFichier(), Contenu8({{1, 10}, {0xFFFFFFFF, 0xFFFFFFFF}, {3, 30}}));
    ASSERT_EQ(f->Lire(nullptr, true), nullptr);
    EXPECT_EQ(t->NombreArticles(), 2u);
    EXPECT_EQ(f->Verifier(nullptr), nullptr);
    EXPECT_EQ(f->Taille(), 32);

    ASSERT_EQ(f->Ecrire(nullptr), nullptr);
    EXPECT_EQ(LireFichier(f->GetNomFichier()), Contenu8({{1, 10}, {3, 30}}));
    EXPECT_EQ(f->Verifier(nullptr), nullptr);

    // A row changed in memory only: the file no longer matches.
    ASSERT_TRUE(Emplacement<0>::Existe(16));
    // The row is changed in memory only, so verifying against the unchanged file must answer an
    // error.
    Emplacement<0>::Ligne()->Valeur = 31;
    ASSERT_TRUE(XiModifier(Emplacement<0>::Table));
    e = f->Verifier(nullptr);
    ASSERT_NE(e, nullptr);

    // Opened exclusively elsewhere: a waiting opening ends with an error after its bounded retries.
    {
        // While another stream holds the file exclusively, the waiting opening gives up after its
        // retries with the opening error.
        plateforme::TFileStream verrou(f->GetNomFichier(),
                                       plateforme::fmOpenReadWrite | plateforme::fmShareExclusive);
        e = f->Ouvrir(0, true);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetMessage(), "Impossible d'ouvrir le fichier " + f->GetNomFichier());
    }
    // Supprimer closes the file first, then deletes it.
    EXPECT_TRUE(f->Supprimer());
    EXPECT_FALSE(f->Existe());
    Emplacement<0>::Detruire();
}

}  // namespace
