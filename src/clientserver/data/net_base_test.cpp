// Network bases: the ".KRN" control file and table files against hand-built fixtures, versions,
// declarations, names, commands after the records, bad input, whole-base streams and verification.
#include "clientserver/data/net_base.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <unistd.h>
#include <csignal>

#include <filesystem>
#include <fstream>

#include "clientserver/data/commande_modification.h"
#include "clientserver/data/essai_donnees_test.h"
#include "clientserver/data/net_xi.h"
#include "clientserver/data/net_database_formatter.h"
#include "clientserver/data/verification_article.h"
#include "foundation/serialization/binary_formatter_with_size.h"
#include "platform/files/magasin_reglages.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "platform/streams/flux_fichier.h"
#include "platform/streams/flux_memoire.h"

using namespace essai;
namespace fs = std::filesystem;
using Lignes = std::vector<std::vector<uint32_t>>;

namespace {

// A table that records the commands addressed to it.
class TNetXiCommandes : public TNetXi {
  public:
    using TNetXi::TNetXi;
    // Only article commands are noted, by their ident, in the order they arrive; any other command
    // is accepted with no error and leaves no trace, so the commands test can compare Recues with
    // the order in which they were written.
    TErreur* TraiterCommande(TCommandeModification* C) override {
        if (auto* a = dynamic_cast<TCommandeModificationArticle*>(C)) Recues.push_back(a->GetIdent());
        return nullptr;
    }
    std::vector<int32_t> Recues;
};

// Two tables, ".PON" (with commands) and ".RES"; from version 2 on a third, ".ETU". Emptying the tables
// creates their Xi tables again, as the replica does when a read starts.
class TBaseEssai : public TNetBase {
  public:
    TBaseEssai() {
        Logiciel.SetNom("Essai");
        Logiciel.Majeur = 1;
        Logiciel.Mineur = 2;
        Logiciel.Release = 3;
        Logiciel.Build = 4;
    }
    // Each call bumps Declarations, so a test can tell whether a version change declared the
    // tables again. The declaration order gives .PON table number 0 and .RES number 1; .ETU
    // becomes number 2 only from major version 2 on. The Xi slots are created after the tables are
    // declared.
    void DeclarerDonnees(const TypeVersion& V) override {
        ++Declarations;
        Pon = DeclarerEssai<0, TNetXiCommandes>(*this, ".PON");
        Res = DeclarerEssai<1>(*this, ".RES");
        if (V.Majeur >= 2) DeclarerEssai<2>(*this, ".ETU");
        CreerTablesXi();
    }
    // After the base empties its tables, fresh Xi slots are created. A second Lire therefore
    // replaces the rows instead of adding to them, which is why the first test still sees 2 rows
    // after reading twice.
    void ViderTables() override {
        TNetBase::ViderTables();
        CreerTablesXi();
    }
    void VersionDuLogiciel(TypeVersion& V) override { V = Logiciel; }
    // All three slots are created, even when version 1 declares only two tables; slot 2 is then
    // simply unused.
    static void CreerTablesXi() {
        Emplacement<0>::Creer(false);
        Emplacement<1>::Creer(false);
        Emplacement<2>::Creer(false);
    }

    TypeVersion Logiciel;
    int Declarations = 0;
    TNetXiCommandes* Pon = nullptr;
    TNetXi* Res = nullptr;
};

// Builds a TypeVersion from its four numbers, for SetVersion and comparisons.
TypeVersion Version(uint32_t Majeur, uint32_t Mineur, uint32_t Release, uint32_t Build) {
    TypeVersion v;
    v.Majeur = Majeur;
    v.Mineur = Mineur;
    v.Release = Release;
    v.Build = Build;
    return v;
}

// The 276-byte header of a database file written by TBaseEssai.
std::vector<uint8_t> EnteteKrn(const char* Nom = "Essai", uint32_t Majeur = 1) {
    // Layout: four leading bytes taken as they are, then a 256-byte short string, then four 32-bit
    // version numbers (Majeur, 2, 3, 4). That makes 4 + 256 + 16 = 276 bytes.
    std::vector<uint8_t> b = {0x0B, 0x0D, 0x01, 0x00};
    std::vector<uint8_t> nom(256, 0);
    // Byte 0 of the short string holds the length and bytes 1 onward the characters, so Nom must
    // stay within 255 bytes; the unused bytes stay zero.
    nom[0] = static_cast<uint8_t>(std::strlen(Nom));
    std::memcpy(nom.data() + 1, Nom, std::strlen(Nom));
    b.insert(b.end(), nom.begin(), nom.end());
    for (uint32_t p : {Majeur, 2u, 3u, 4u})
        Ajouter32(b, p);
    return b;
}

// A block of a whole-base stream is a 32-bit size followed by that many bytes; an empty Bloc gives
// only a size of 0.
void AjouterBloc(std::vector<uint8_t>& B, const std::vector<uint8_t>& Bloc) {
    Ajouter32(B, static_cast<uint32_t>(Bloc.size()));
    B.insert(B.end(), Bloc.begin(), Bloc.end());
}

// The 256-byte name record that opens a whole-base stream, in the same short-string layout as the
// name inside EnteteKrn.
std::vector<uint8_t> NomFlux(const std::string& Nom) {
    std::vector<uint8_t> b(256, 0);
    b[0] = static_cast<uint8_t>(Nom.size());
    std::memcpy(b.data() + 1, Nom.data(), Nom.size());
    return b;
}

// The bytes are copied into a memory stream that is rewound to 0; without SetPosition(0),
// LireBaseDepuisFlux would start at the end and find no name record.
TErreur* LireFlux(TNetBase& Base, const std::vector<uint8_t>& Octets, const std::string& Dossier) {
    plateforme::TMemoryStream m;
    m.WriteBuffer(Octets.data(), static_cast<int64_t>(Octets.size()));
    m.SetPosition(0);
    return LireBaseDepuisFlux(Base, m, Dossier);
}

// The message of E and of all its descendants, joined.
std::string Messages(TResultat* E) {
    // A null result gives "". Otherwise messages are joined depth first, parent before children,
    // with " | " between them, so a test can search for a text anywhere in the error tree.
    if (E == nullptr) return "";
    std::string s = E->GetMessage();
    for (int32_t i = 0; i < E->NombreFils(); ++i)
        s += " | " + Messages(E->Enfant(i));
    return s;
}

class NetBaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ArretLecture() = false;
        Dossier = CreerDossierDuTest("i24b_");
        Base = std::make_unique<TBaseEssai>();
        DefinirNetBaseZero(Base.get());
        Base->SetVersion(Version(1, 2, 3, 4));
        // Names base.KRN, base.PON and base.RES in the test folder without writing any of them.
        Base->SetNomBase((Dossier / "base.KRN").string(), false);
    }
    // The base is released first, then the three Xi slots, then the folder with every file the
    // test wrote.
    void TearDown() override {
        Base.reset();
        Emplacement<0>::Detruire();
        Emplacement<1>::Detruire();
        Emplacement<2>::Detruire();
        fs::remove_all(Dossier);
    }
    // Two rows in .PON, one in .RES.
    void Remplir() {
        plateforme::TMemoryStream m;
        const auto pon = Contenu8({{1, 10}, {0xFFFFFFFF, 0xFFFFFFFF}, {2, 20}});
        for (auto [t, c] : {std::pair<TNetXi*, std::vector<uint8_t>>{Base->Pon, pon},
                            std::pair<TNetXi*, std::vector<uint8_t>>{Base->Res, Contenu8({{7, 70}})}}) {
            plateforme::TMemoryStream flux;
            flux.WriteBuffer(c.data(), static_cast<int64_t>(c.size()));
            flux.SetPosition(0);
            TFichierReseau f(&flux, ClasseFormatterDe<TBinaryFormatter>(), false);
            ASSERT_EQ(t->Lire(&f), nullptr);
        }
    }
    // The full path of the base's file with the given extension, e.g. Nom(".PON") is
    // Dossier/base.PON.
    std::string Nom(const char* Extension) const {
        return (Dossier / (std::string("base") + Extension)).string();
    }

    // The recording user interface that the refused-records test queries with Messages() and
    // answers with RepondreProchain.
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    fs::path Dossier;
    std::unique_ptr<TBaseEssai> Base;
};

TEST_F(NetBaseTest, WritesTheFixturesAndReadsThemBack) {
    Remplir();
    // Three files: the control file, always index 0, then one per table extension.
    EXPECT_EQ(Base->NombreFichiers(), 3);
    EXPECT_EQ(Base->GetFichier(0)->GetExtension(), ".KRN");
    ASSERT_EQ(Base->Ecrire(), nullptr);
    // The control file is the 276-byte header alone, since no commands were written.
    EXPECT_EQ(LireFichier(Nom(".KRN")), EnteteKrn());
    // The marker row read by Remplir is not written back.
    EXPECT_EQ(LireFichier(Nom(".PON")), Contenu8({{1, 10}, {2, 20}}));
    EXPECT_EQ(LireFichier(Nom(".RES")), Contenu8({{7, 70}}));
    EXPECT_EQ(Base->NombreFichiersAbsents(), 0);

    // A fresh base reads them back: the header's version declares its tables.
    Base.reset();
    Base = std::make_unique<TBaseEssai>();
    DefinirNetBaseZero(Base.get());
    Base->SetNomBase(Nom(".KRN"), false);
    // A fresh base has no tables until the header's version declares them during Lire.
    EXPECT_EQ(Base->NombreTables(), 0);
    ASSERT_EQ(Base->Lire(), nullptr);
    EXPECT_EQ(Base->Declarations, 1);
    // The first column is the article number: 8 and 16, in steps of 8.
    EXPECT_EQ(Emplacement<0>::Lignes(), (Lignes{{8, 1, 10}, {16, 2, 20}}));
    EXPECT_EQ(Emplacement<1>::Lignes(), (Lignes{{8, 7, 70}}));
    EXPECT_TRUE(Base->ControleFichier()->GetBaseDisponible());

    // Read again with the same version: not re-declared, but emptied before the rows come back.
    ASSERT_EQ(Base->Lire(), nullptr);
    EXPECT_EQ(Base->Declarations, 1);
    // Still 2 rows, not 4: the tables were emptied before the same rows came back.
    EXPECT_EQ(Emplacement<0>::Lignes().size(), 2u);

    // A database file of the header alone (empty table blocks): no error, every table emptied.
    std::vector<uint8_t> flux = NomFlux("base.KRN");
    AjouterBloc(flux, EnteteKrn());
    AjouterBloc(flux, {});
    AjouterBloc(flux, {});
    ASSERT_EQ(LireFlux(*Base, flux, Dossier.string()), nullptr);
    EXPECT_TRUE(Emplacement<0>::Lignes().empty());
    EXPECT_TRUE(Emplacement<1>::Lignes().empty());
}

TEST_F(NetBaseTest, AFailedTableWriteReachesTheCaller) {
    Remplir();
    ASSERT_TRUE(Emplacement<0>::Existe(8));
    // An unreadable value is put into row 8 and committed through XiModifier, so converting that
    // row fails when the table is written.
    Emplacement<0>::Ligne()->Valeur = kValeurIllisible;
    ASSERT_TRUE(XiModifier(Emplacement<0>::Table));
    TErreur* e = Base->Ecrire();
    ASSERT_NE(e, nullptr);
    EXPECT_NE(Messages(e).find("erreur de conversion"), std::string::npos);
    // Ecrire stops at the first error, and .RES comes after .PON in file order, so .RES was never
    // created.
    EXPECT_FALSE(fs::exists(Nom(".RES")));  // the write stopped at the failing table
}

TEST_F(NetBaseTest, ADiskThatFillsUpFailsTheWrite) {
    // A file-size limit stands for a full disk: the control file (276 bytes) fits, the table file of 60 rows
    // does not, and its writes fail (EFBIG, the signal ignored). A truncated file is never reported as
    // written.
    std::vector<std::pair<uint32_t, uint32_t>> lignes;
    // 60 rows make a .PON file well past the 300-byte limit, while the 276-byte control file fits
    // under it.
    for (uint32_t k = 1; k <= 60; ++k)
        lignes.push_back({k, 10 * k});
    plateforme::TMemoryStream flux;
    const auto contenu = Contenu8(lignes);
    flux.WriteBuffer(contenu.data(), static_cast<int64_t>(contenu.size()));
    flux.SetPosition(0);
    TFichierReseau f(&flux, ClasseFormatterDe<TBinaryFormatter>(), false);
    ASSERT_EQ(Base->Pon->Lire(&f), nullptr);

    rlimit avant{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &avant), 0);
    // Without ignoring SIGXFSZ, going past the limit would kill the test process; with it ignored,
    // the write returns EFBIG instead.
    const auto signalAvant = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = avant;
    limite.rlim_cur = 300;
    // Only the soft limit is lowered, so the saved value can be put back as it was.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    TErreur* e = Base->Ecrire();
    // The limit and the signal are restored before any assertion, because a failing ASSERT returns
    // early and would leave them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &avant);
    std::signal(SIGXFSZ, signalAvant);
    ASSERT_NE(e, nullptr);
    EXPECT_NE(Messages(e).find(".PON"), std::string::npos) << Messages(e);
    EXPECT_NE(Messages(e).find("incompl"), std::string::npos) << Messages(e);
}

TEST_F(NetBaseTest, Versions) {
    Remplir();
    TNetXi* pon = Base->Pon;
    // A value set by hand, to check that it survives a re-declaration.
    pon->DernierIdentifiant = 41;

    // The build number alone does not count as another version: the tables are neither declared
    // again nor replaced.
    Base->SetVersion(Version(1, 2, 3, 99));  // only the build differs: nothing changes
    EXPECT_EQ(Base->Declarations, 1);
    EXPECT_EQ(Base->Pon, pon);

    // Major version 2 adds .ETU: 3 tables and 4 files, with .ETU last at file index 3, named after
    // the base.
    Base->SetVersion(Version(2, 0, 0, 0));  // another version: re-declared, the kept values given back
    EXPECT_EQ(Base->Declarations, 2);
    EXPECT_EQ(Base->NombreTables(), 3);
    EXPECT_EQ(Base->NombreFichiers(), 4);
    EXPECT_EQ(Base->Pon->DernierIdentifiant, 41u);
    EXPECT_EQ(VersionCourante().Majeur, 2u);
    EXPECT_EQ(Base->GetFichier(3)->GetNomFichier(), Nom(".ETU"));

    // The empty version declares nothing, and names are no longer found.
    Base->SetVersion(TypeVersion{});  // the empty version: the control file alone
    EXPECT_EQ(Base->NombreTables(), 0);
    EXPECT_EQ(Base->NombreFichiers(), 1);
    EXPECT_EQ(Base->ChercherDonnee(".PON"), nullptr);
}

TEST_F(NetBaseTest, TwoTablesOfOneExtensionAndNames) {
    // Slot 3 backs the two extra tables; TearDown destroys only slots 0 to 2, so it is destroyed
    // at the end of this test.
    Emplacement<3>::Creer(false);
    // Two declarations with the same ".PON" extension share the base's one .PON TNetFichier. The
    // file then holds 3 data objects (table 0 plus a and b), and a and b take table numbers 2 and
    // 3 after the two already declared.
    TNetXi* a = DeclarerEssai<3>(*Base, ".PON", 8, "A");
    TNetXi* b = DeclarerEssai<3>(*Base, ".PON", 8, "A");
    EXPECT_EQ(a->File, b->File);
    EXPECT_EQ(a->File->NombreDonnees(), 3);
    EXPECT_EQ(a->NumeroDonnee, 2);
    EXPECT_EQ(b->NumeroDonnee, 3);
    // Both tables are named "A"; the name finds the one declared last.
    EXPECT_EQ(Base->ChercherDonnee("A"), b);
    EXPECT_EQ(Base->GetDonnee(2), a);
    // Still 3 files: a shared extension opens no new file.
    EXPECT_EQ(Base->NombreFichiers(), 3);

    // The control file keeps its own extension, .SMP, while the table files take the new stem with
    // their own extensions.
    EXPECT_TRUE(Base->SetNomBase((Dossier / "autre.SMP").string(), false));
    // Removing the 8 characters of "base.KRN" leaves the folder path with its separator.
    EXPECT_EQ(Base->NomBase, Nom(".KRN").substr(0, Nom(".KRN").size() - 8) + "autre.SMP");
    EXPECT_EQ(Base->GetFichier(1)->GetNomFichier(), (Dossier / "autre.PON").string());
    Emplacement<3>::Detruire();
}

TEST_F(NetBaseTest, CommandsAreAppendedAfterTheRecordsAndRunWhenRead) {
    Remplir();
    ASSERT_EQ(Base->Ecrire(), nullptr);
    TNetFichier* controle = Base->GetFichier(0);
    for (int32_t ident : {5, 6}) {
        // Each pass opens the control file, writes one article command (ident 5, then 6) through a
        // database formatter, and closes it again.
        ASSERT_EQ(controle->Ouvrir(1, false), nullptr);
        TNetDatabaseFormatter f(controle);
        TCommandeModificationArticle c(Base->Pon);
        c.SetIdent(ident);
        c.SetCommande(9);
        c.Donnees = {1, 2, 3};
        ASSERT_EQ(f.EcrireCommande(&c), nullptr);
        controle->Fermer();
    }
    const std::vector<uint8_t> fichier = LireFichier(Nom(".KRN"));
    ASSERT_GT(fichier.size(), 276u + 8);
    // The seven bytes right after the 276-byte header are a 32-bit length of 3 followed by "CMD",
    // the same string layout that AjouterChaine writes.
    const std::vector<uint8_t> suite(fichier.begin() + 276, fichier.begin() + 283);
    EXPECT_EQ(suite, (std::vector<uint8_t>{3, 0, 0, 0, 'C', 'M', 'D'}));

    // Reading runs the commands after the records, and the table gets them in the order they were
    // written.
    ASSERT_EQ(Base->Lire(), nullptr);
    EXPECT_EQ(Base->Pon->Recues, (std::vector<int32_t>{5, 6}));
}

TEST_F(NetBaseTest, BadDatabaseFiles) {
    Remplir();
    ASSERT_EQ(Base->Ecrire(), nullptr);
    struct Cas {
        const char* Quoi;
        std::vector<uint8_t> Octets;
        const char* Attendu;
    };
    std::vector<Cas> cas;
    {
        std::vector<uint8_t> court = EnteteKrn();
        // 100 bytes, fewer than the 276 of a header.
        court.resize(100);
        cas.push_back({"truncated header", court, "LireEnteteFichier"});
    }
    {
        std::vector<uint8_t> b = EnteteKrn();
        // A DATA record names a data object and then a class; "INCONNUE" names nothing the base
        // declared.
        AjouterChaine(b, "DATA");
        AjouterChaine(b, "INCONNUE");
        AjouterChaine(b, "TNetXi");
        cas.push_back({"DATA naming no data object", b, "inconnue"});
    }
    {
        std::vector<uint8_t> b = EnteteKrn();
        AjouterChaine(b, "DATA");
        // ".PON" names a table, which a DATA record may not name.
        AjouterChaine(b, ".PON");
        AjouterChaine(b, "TNetXi");
        cas.push_back({"DATA naming a table", b, "est une table"});
    }
    {
        std::vector<uint8_t> b = EnteteKrn();
        AjouterChaine(b, "DATA");
        // A name length of 0x7FFFFFFF with no bytes after it must be reported as truncated.
        Ajouter32(b, 0x7FFFFFFF);  // a hostile name length
        cas.push_back({"DATA with a cut name", b, "tronqué"});
    }
    {
        std::vector<uint8_t> b = EnteteKrn();
        AjouterChaine(b, "CMD");
        // A CMD record whose class, TErreur, is not a command.
        AjouterChaine(b, "TErreur");
        AjouterChaine(b, "TFSModeRequete");
        cas.push_back({"CMD object that is no command", b, "Erreur de lecture"});
    }
    // Every case overwrites only the control file; the .PON and .RES files written earlier stay in
    // place.
    for (const Cas& c : cas) {
        EcrireFichier(Nom(".KRN"), c.Octets);
        TErreur* e = Base->Lire();
        ASSERT_NE(e, nullptr) << c.Quoi;
        EXPECT_NE(Messages(e).find(c.Attendu), std::string::npos) << c.Quoi << ": " << Messages(e);
    }
    // Another string where a record is expected ends the loops without error.
    std::vector<uint8_t> b = EnteteKrn();
    // A record tag that is neither DATA nor CMD ends the loops; the table files are still read, so
    // .PON has its 2 rows.
    AjouterChaine(b, "AUTRE");
    EcrireFichier(Nom(".KRN"), b);
    EXPECT_EQ(Base->Lire(), nullptr);
    EXPECT_EQ(Emplacement<0>::Lignes().size(), 2u);
}

TEST_F(NetBaseTest, WholeBaseStreams) {
    // A server path with backslashes and ".." is reduced to "Lycee.KRN" inside the test folder.
    std::vector<uint8_t> flux = NomFlux("C:\\Serveur\\..\\Donnees\\Lycee.KRN");
    AjouterBloc(flux, EnteteKrn());
    AjouterBloc(flux, Contenu8({{1, 10}, {2, 20}, {3, 30}}));
    AjouterBloc(flux, {});  // a block of size 0 leaves that file unread
    ASSERT_EQ(LireFlux(*Base, flux, Dossier.string()), nullptr);
    EXPECT_EQ(Base->NomBase, (Dossier / "Lycee.KRN").string());
    EXPECT_EQ(Emplacement<0>::Lignes().size(), 3u);
    EXPECT_EQ(Emplacement<1>::Lignes().size(), 0u);
    // State 7 is set only around the read and is gone afterwards.
    EXPECT_FALSE(Base->AEtat(EB_LectureFlux));

    // Written back as a stream: the same blocks (the empty table now as its empty record).
    plateforme::TMemoryStream sortie;
    ASSERT_EQ(EcrireBaseDansFlux(*Base, sortie), nullptr);
    std::vector<uint8_t> attendu;
    AjouterBloc(attendu, EnteteKrn());
    AjouterBloc(attendu, Contenu8({{1, 10}, {2, 20}, {3, 30}}));
    AjouterBloc(attendu, Contenu8({}));
    EXPECT_EQ(std::vector<uint8_t>(sortie.Memory(), sortie.Memory() + sortie.Size()), attendu);

    // A name that is no file name is refused before anything is read.
    std::vector<uint8_t> refuse = NomFlux("..");
    AjouterBloc(refuse, EnteteKrn());
    EXPECT_NE(LireFlux(*Base, refuse, Dossier.string()), nullptr);
    EXPECT_NE(LireFlux(*Base, {1, 2, 3}, Dossier.string()), nullptr);
}

// A whole-base stream in memory is read in place (the file images are views of it); from any other stream
// each image is copied. Both read the same rows and refuse the same cut streams and hostile block sizes
// with the same messages, and a read in place leaves the stream's bytes as they were.
TEST_F(NetBaseTest, AStreamInMemoryReadsInPlaceAsAnyOtherStreamReads) {
    // Every case starts with the name record and the header block.
    const auto debut = [] {
        std::vector<uint8_t> b = NomFlux("base.KRN");
        AjouterBloc(b, EnteteKrn());
        return b;
    };
    struct Cas {
        const char* Quoi;
        std::vector<uint8_t> Octets;
        const char* Attendu;  // nullptr: read without error
    };
    std::vector<Cas> cas;
    {
        std::vector<uint8_t> b = debut();
        AjouterBloc(b, Contenu8({{1, 10}, {0xFFFFFFFF, 0xFFFFFFFF}, {2, 20}}));
        AjouterBloc(b, Contenu8({{3, 30}}));
        cas.push_back({"good", b, nullptr});
    }
    {
        std::vector<uint8_t> b = debut();
        // Two bytes where a four-byte block size is expected.
        b.insert(b.end(), {8, 0});  // half a block size
        cas.push_back({"cut in a block size", b, "TNetFichier.Lire"});
    }
    {
        std::vector<uint8_t> b = debut();
        // 0xFFFFFFF0 is read as a signed 32-bit size, -16, and the message quotes that value.
        Ajouter32(b, 0xFFFFFFF0);  // a negative block size
        AjouterFF(b, 16);
        cas.push_back({"negative block size", b, "taille de flux -16"});
    }
    {
        std::vector<uint8_t> b = debut();
        // The message gives both the announced size and the 16 bytes that actually follow.
        Ajouter32(b, 0x7FFFFFFF);  // far more than the stream holds
        AjouterFF(b, 16);
        cas.push_back({"hostile block size", b, "taille de flux 2147483647 pour 16 octets restants"});
    }
    {
        std::vector<uint8_t> b = debut();
        AjouterBloc(b, Contenu8({{1, 10}, {2, 20}}));
        // Cutting 3 bytes leaves the last block shorter than its size says.
        b.resize(b.size() - 3);  // the last block cut short
        cas.push_back({"cut block", b, "octets restants"});
    }
    const std::string fichier = (Dossier / "flux.bin").string();
    for (const Cas& c : cas) {
        struct Lecture {
            std::string Messages;
            Lignes Pon, Res;
        };
        // The slots are created again before each read, so both reads start from empty tables and
        // their rows can be compared.
        const auto lire = [&](plateforme::TStream& Flux) {
            Emplacement<0>::Creer(false);
            Emplacement<1>::Creer(false);
            Lecture l;
            l.Messages = Messages(LireBaseDepuisFlux(*Base, Flux, Dossier.string()));
            l.Pon = Emplacement<0>::Lignes();
            l.Res = Emplacement<1>::Lignes();
            return l;
        };
        plateforme::TMemoryStream memoire;
        memoire.WriteBuffer(c.Octets.data(), static_cast<int64_t>(c.Octets.size()));
        memoire.SetPosition(0);
        // The memory stream is read in place, and its bytes must be unchanged afterwards.
        const Lecture enPlace = lire(memoire);
        EXPECT_EQ(std::vector<uint8_t>(memoire.Memory(), memoire.Memory() + memoire.Size()), c.Octets)
            << c.Quoi;
        // The same bytes are read from a file stream, where each file image is copied.
        EcrireFichier(fichier, c.Octets);
        plateforme::TFileStream disque(fichier, plateforme::fmOpenRead);
        const Lecture copie = lire(disque);
        EXPECT_EQ(enPlace.Messages, copie.Messages) << c.Quoi;
        EXPECT_EQ(enPlace.Pon, copie.Pon) << c.Quoi;
        EXPECT_EQ(enPlace.Res, copie.Res) << c.Quoi;
        // A good read has 2 .PON rows (the marker row is not kept) and 1 .RES row.
        if (c.Attendu == nullptr) {
            EXPECT_EQ(enPlace.Messages, "") << c.Quoi;
            EXPECT_EQ(enPlace.Pon.size(), 2u) << c.Quoi;
            EXPECT_EQ(enPlace.Res.size(), 1u) << c.Quoi;
        } else {
            EXPECT_NE(enPlace.Messages.find(c.Attendu), std::string::npos)
                << c.Quoi << ": " << enPlace.Messages;
        }
    }
}

TEST_F(NetBaseTest, TheNameRecordIsAlways256Bytes) {
    struct Cas {
        std::vector<uint8_t> Nom;
        std::string Attendu;
    };
    std::vector<uint8_t> dix = NomFlux("0123456789");
    // Byte 0 is the length 10 and bytes 1 to 10 are the name; the 245 bytes from 11 fill the
    // record up to 256.
    std::memset(dix.data() + 11, 'x', 245);   // characters past the length are ignored
    const std::string avant = Base->NomBase;  // an empty name keeps the base's own
    // An empty name keeps the earlier NomBase; a ten-character name becomes that name with .KRN
    // inside the test folder.
    for (const Cas& c : {Cas{NomFlux(""), avant}, Cas{dix, (Dossier / "0123456789.KRN").string()}}) {
        std::vector<uint8_t> flux = c.Nom;
        AjouterBloc(flux, EnteteKrn());
        AjouterBloc(flux, Contenu8({{1, 10}}));
        AjouterBloc(flux, Contenu8({}));
        ASSERT_EQ(LireFlux(*Base, flux, Dossier.string()), nullptr) << c.Attendu;
        EXPECT_EQ(Base->NomBase, c.Attendu);
        EXPECT_EQ(Emplacement<0>::Lignes().size(), 1u);
    }
}

TEST_F(NetBaseTest, AfterAFailedReadTheNextGoodStreamIsReadWhole) {
    std::vector<uint8_t> mauvais = NomFlux("base.KRN");
    AjouterBloc(mauvais, EnteteKrn());
    // The block announces 5000 bytes but only 8 follow.
    Ajouter32(mauvais, 5000);  // a block announcing more than the stream holds
    AjouterFF(mauvais, 8);
    EXPECT_NE(LireFlux(*Base, mauvais, Dossier.string()), nullptr);
    // After the failed read, the stop flag is set and state 7 is cleared all the same.
    EXPECT_TRUE(ArretLecture());
    EXPECT_FALSE(Base->AEtat(EB_LectureFlux));

    std::vector<uint8_t> bon = NomFlux("base.KRN");
    AjouterBloc(bon, EnteteKrn());
    AjouterBloc(bon, Contenu8({{1, 10}, {2, 20}}));
    AjouterBloc(bon, Contenu8({{3, 30}}));
    // Lire clears the flag first, so the next good stream fills both tables.
    ASSERT_EQ(LireFlux(*Base, bon, Dossier.string()), nullptr);
    EXPECT_FALSE(ArretLecture());
    EXPECT_EQ(Emplacement<0>::Lignes().size(), 2u);
    EXPECT_EQ(Emplacement<1>::Lignes().size(), 1u);
}

// Refused records answered No. Headless (the setting at 0) the read stops on them; with a window the read
// goes on without them and the question, noted, is answered after it. Either way the cause names the table
// and who answered, and the next read starts without it.
TEST_F(NetBaseTest, ARefusedRecordAnsweredNoGivesTheCauseOfTheAbandonedRead) {
    std::vector<uint8_t> flux = NomFlux("base.KRN");
    AjouterBloc(flux, EnteteKrn());
    AjouterBloc(flux, Contenu8({{1, 10}, {2, kValeurRefusee}}));
    AjouterBloc(flux, Contenu8({{3, 30}}));
    // The expected cause, in the program's code page; each case adds its own ending, which says
    // who answered.
    const std::string cause = "Des articles de la table .PON ont \xE9t\xE9 refus\xE9s et la lecture n'a pas "
                              "\xE9t\xE9 poursuivie (Non, ";
    {
        SCOPED_TRACE("headless");
        // The services without a screen are installed only for this block.
        plateforme::TServicesInterfaceSansEcran sansEcran;
        const plateforme::TRemplacementServicesInterface installation(sansEcran);
        ::setenv(plateforme::kVariableReglagesMachine, Dossier.c_str(), 1);
        ASSERT_TRUE(plateforme::EcrireTexteReglage(plateforme::EPorteeReglages::Machine, kCleReglagesReseau,
                                                   kReglageAccepterArticlesRefuses, "0"));
        TErreur* e = LireFlux(*Base, flux, Dossier.string());
        ::unsetenv(plateforme::kVariableReglagesMachine);
        ASSERT_NE(e, nullptr);
        // The read stopped at .PON, before .RES.
        EXPECT_TRUE(Emplacement<1>::Lignes().empty());  // the read stopped before .RES
        EXPECT_EQ(CauseAbandonLecture(), cause + "AccepterArticlesRefuses).");
        EXPECT_NE(Messages(e).find("Abandon lecture : " + CauseAbandonLecture()), std::string::npos)
            << Messages(e);
        // A headless read asks nothing and notes nothing.
        EXPECT_TRUE(QuestionsArticlesRefuses().empty());
    }
    {
        SCOPED_TRACE("window");
        // With a window the read succeeds and shows nothing while it runs; it notes exactly one
        // question.
        ASSERT_EQ(LireFlux(*Base, flux, Dossier.string()), nullptr);
        EXPECT_TRUE(CauseAbandonLecture().empty());
        EXPECT_EQ(Emplacement<1>::Lignes().size(), 1u);  // read whole, without the refused record
        EXPECT_TRUE(ui.Messages().empty());
        ASSERT_EQ(QuestionsArticlesRefuses().size(), 1u);
        // The noted question is answered No after the read: RepondreQuestionsArticlesRefuses
        // answers false and sets the cause.
        ui.RepondreProchain(plateforme::MR_Non);
        EXPECT_FALSE(RepondreQuestionsArticlesRefuses());
        EXPECT_EQ(CauseAbandonLecture(), cause + "r\xE9ponse \xE0 la question).");
    }
    // The next read starts without it.
    QuestionsArticlesRefuses() = {{"?", ".PON"}};
    std::vector<uint8_t> bon = NomFlux("base.KRN");
    AjouterBloc(bon, EnteteKrn());
    AjouterBloc(bon, Contenu8({{1, 10}}));
    AjouterBloc(bon, Contenu8({{3, 30}}));
    ASSERT_EQ(LireFlux(*Base, bon, Dossier.string()), nullptr);
    EXPECT_TRUE(CauseAbandonLecture().empty());
    EXPECT_TRUE(QuestionsArticlesRefuses().empty());
}

TEST_F(NetBaseTest, SupprimerBaseRemovesTheBaseFilesOnly) {
    Remplir();
    ASSERT_EQ(Base->Ecrire(), nullptr);
    // .B1 and .BAK files with the base's stem go with the base; .TXT, and a .B1 file with another
    // stem, stay.
    EcrireFichier(Nom(".B1"), {1});
    EcrireFichier(Nom(".BAK"), {1});
    EcrireFichier(Nom(".TXT"), {1});
    EcrireFichier(Dossier / "autre.B1", {1});
    EXPECT_TRUE(Base->SupprimerBase());
    for (const char* e : {".KRN", ".PON", ".RES", ".B1", ".BAK"})
        EXPECT_FALSE(fs::exists(Nom(e))) << e;
    EXPECT_TRUE(fs::exists(Nom(".TXT")));
    EXPECT_TRUE(fs::exists(Dossier / "autre.B1"));
}

TEST_F(NetBaseTest, SaveAndRestoreAllTables) {
    Remplir();
    // Restoring with nothing saved does nothing and gives no error.
    EXPECT_EQ(Base->RestaurerTables(false), nullptr);  // nothing saved: nothing, no error
    ASSERT_EQ(Base->SauverTables(), nullptr);
    TypeOrdreModification o;
    o.Genre = GM_Suppression;
    // Deletes row 8 of .RES after the save, so the restore has something to bring back.
    o.NumeroArticle = 8;
    EXPECT_EQ(Base->Res->AppliquerModification(o), nullptr);
    EXPECT_TRUE(Emplacement<1>::Lignes().empty());
    ASSERT_EQ(Base->RestaurerTables(false), nullptr);
    EXPECT_EQ(Emplacement<1>::Lignes().size(), 1u);
    // After a restore with GarderCopie false, the base no longer counts as saved.
    EXPECT_FALSE(Base->Sauvee);
}

TEST_F(NetBaseTest, PartialSendingWritesOnlyTheChangedRows) {
    Remplir();
    // State 8 is above 7 and leaves Etats at 0.
    Base->AjouterEtat(8);  // above 7: ignored
    EXPECT_EQ(Base->Etats, 0);
    // Setting state 6 on the base turns partial sending on in its tables.
    Base->AjouterEtat(EB_EnvoiPartiel);
    EXPECT_TRUE(Base->Pon->GetEnvoiPartiel());
    TypeOrdreModification o;
    o.Genre = GM_Modification;
    // Changes row 24 (the second .PON row after Remplir) to {2, 21}; its number is noted in
    // NumerosModifies.
    o.NumeroArticle = 24;
    const uint32_t article[2] = {2, 21};
    std::memcpy(o.Article, article, 8);
    ASSERT_EQ(Base->Pon->AppliquerModification(o), nullptr);
    ASSERT_NE(Base->Pon->NumerosModifies, nullptr);
    EXPECT_EQ(*Base->Pon->NumerosModifies, (std::vector<uint32_t>{24}));

    // The changed numbers are found again through the table's second locator (here by article number).
    Base->Pon->ProcLocaliserArticle = &Emplacement<0>::Existe;
    plateforme::TMemoryStream m;
    TFichierReseau f(&m, ClasseFormatterDe<TBinaryFormatter>(), false);
    ASSERT_EQ(Base->Pon->Ecrire(&f), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(m.Memory(), m.Memory() + m.Size()), Contenu8({{2, 21}}));
    // Removing the state turns partial sending off in the table as well.
    Base->RetirerEtat(EB_EnvoiPartiel);
    EXPECT_FALSE(Base->Pon->GetEnvoiPartiel());
}

// A work session that takes changes.
class TSessionOuverte : public TNetSessionDeTravail {
  public:
    // Unlike the base session, this session takes changes, so they mark it as modified.
    bool AccepterModifications() override { return true; }
};

TEST(NetSessionTest, LocalChangesMarkTheSessionAndAWriteEndsIt) {
    Emplacement<0>::Creer(false);
    // A plain TNetBase with no formatter class, options 0 and a factory for the accepting session.
    TNetBase base(nullptr, 0, nullptr,
                  [] { return std::unique_ptr<TNetSessionDeTravail>(new TSessionOuverte); });
    TNetXi* t = DeclarerEssai<0>(base, ".PON");
    EXPECT_FALSE(base.Session().GetModifiee());
    // Clears the slot's current row before creating a record from it.
    std::memset(Emplacement<0>::Table, 0, sizeof(LigneEssai));
    ASSERT_EQ(t->Creer(), nullptr);
    EXPECT_TRUE(base.Session().GetModifiee());
    plateforme::TMemoryStream m;
    // Writes into memory, so no file is created for the name set below.
    TBinaryFormatterWithSize f(&m, nullptr, false);
    base.SetNomBase("/tmp/session.KRN", false);
    ASSERT_EQ(base.Ecrire(&f), nullptr);
    // A successful Ecrire ends the session and clears its mark.
    EXPECT_FALSE(base.Session().GetModifiee());
    Emplacement<0>::Detruire();
}

// Counts the rows it checks.
class TVerificationCompte : public TVerificationArticle {
  public:
    // Counts each row checked and never fails.
    TErreur* VerifierArticle(TOptionsVerificationArticle*) override {
        ++Appels;
        return nullptr;
    }
    int Appels = 0;
};

TEST_F(NetBaseTest, PartialAndGlobalVerification) {
    Remplir();
    auto verif = std::make_unique<TVerificationCompte>();
    TVerificationCompte* v = verif.get();
    Base->Pon->AjouterVerification(std::move(verif));
    auto verifier = [&](TypePorteeVerification P) {
        TOptionsVerification o(P, TypeOptionsVerification::Toutes(), false);
        return Base->Verifier(&o);
    };

    // A global check visits both .PON rows and leaves no list of numbers to check.
    EXPECT_EQ(verifier(OV_Globale), nullptr);
    EXPECT_EQ(v->Appels, 2);
    EXPECT_EQ(Base->Pon->NumerosAVerifier, nullptr);

    // A partial check right after a global one checks every row again, then leaves an empty list.
    EXPECT_EQ(verifier(OV_Partielle), nullptr);  // after a global one: every row again
    EXPECT_EQ(v->Appels, 4);
    ASSERT_NE(Base->Pon->NumerosAVerifier, nullptr);
    EXPECT_TRUE(Base->Pon->NumerosAVerifier->empty());

    // Existe(24) positions the slot on row 24; NoterModificationTable then notes that row for the
    // table with that number, through base zero.
    ASSERT_TRUE(Emplacement<0>::Existe(24));
    NoterModificationTable(GM_Modification, Base->Pon->NumeroDonnee);
    EXPECT_EQ(verifier(OV_Partielle), nullptr);  // only the row changed in between
    // Only the row noted since the last check is checked: one more call.
    EXPECT_EQ(v->Appels, 5);
}

// Reads and writes a user-information block of one Int32.
class TBaseInfos : public TNetBase {
  public:
    // Reads one Int32 into Lu.
    TErreur* LireInfosUtilisateurs(IFormatter* F) override {
        F->LireEntier(Lu);
        return nullptr;
    }
    TErreur* EcrireInfosUtilisateurs(IFormatter* F) override {
        F->EcrireEntier(77);
        return nullptr;
    }
    // Counts how often the user information ends.
    TErreur* FinInfosUtilisateurs() override {
        ++Fins;
        return nullptr;
    }
    int32_t Lu = 0;
    int Fins = 0;
};

TEST(InfosUtilisateurTest, StreamsOfUserInformation) {
    TBaseInfos base;
    plateforme::TMemoryStream m;
    EXPECT_EQ(base.EcrireInfosUtilisateurDansStream(m), nullptr);
    // The block is a 32-bit size of 4, followed by 77 as a little-endian Int32.
    const std::vector<uint8_t> attendu = {4, 0, 0, 0, 77, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(m.Memory(), m.Memory() + m.Size()), attendu);
    m.SetPosition(0);
    EXPECT_EQ(base.LireInfosUtilisateurDansStream(m), nullptr);
    EXPECT_EQ(base.Lu, 77);
    // A full block is read without calling FinInfosUtilisateurs.
    EXPECT_EQ(base.Fins, 0);

    // An empty block, then a block announcing more than the stream holds: each ends the user information.
    for (const std::vector<uint8_t>& octets :
         {std::vector<uint8_t>{0, 0, 0, 0}, std::vector<uint8_t>{9, 0, 0, 0, 1}}) {
        plateforme::TMemoryStream f;
        f.WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
        f.SetPosition(0);
        TErreur* e = base.LireInfosUtilisateurDansStream(f);
        EXPECT_EQ(e == nullptr, octets.size() == 4);
    }
    EXPECT_EQ(base.Fins, 2);
}

TEST(NomBaseDepuisServeurTest, ABareFileNameInTheDataFolder) {
    struct Cas {
        const char* Nom;
        const char* Attendu;
    };
    // Only the last path element is kept, so "../../etc/passwd" stays inside /d as passwd, and a
    // "C:" prefix is dropped too. An empty last element, as in "" and "dossier/", or "." or "..",
    // gives "".
    const Cas cas[] = {
        {"Lycee.KRN", "/d/Lycee.KRN"},
        {"C:\\Bases\\Lycee.KRN", "/d/Lycee.KRN"},
        {"../../etc/passwd", "/d/passwd"},
        {"C:Lycee.KRN", "/d/Lycee.KRN"},
        {"..", ""},
        {"a/..", ""},
        {"", ""},
        {"dossier/", ""},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(NomBaseDepuisServeur(c.Nom, "/d"), c.Attendu) << c.Nom;
    // A name holding a NUL, built with its length of 3 so the NUL is kept, is refused.
    EXPECT_EQ(NomBaseDepuisServeur(std::string("a\0b", 3), "/d"), "");
}

}  // namespace
