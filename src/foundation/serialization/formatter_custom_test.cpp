/*
 * Tests TCustomFormatter through the plain and with-size binary formatters: objects written with
 * EcrireObjet and read back with LireObjet, hostile or cut streams that must become read errors,
 * the nesting limit, file formatters made with CreateFichier, and write failures that stay
 * recorded until Terminer. Expected bytes are built with the formatter's own string writer, so
 * these tests follow its encoding rather than spelling it out. Object tests register their classes
 * and format classes in SetUp, because LireObjet finds a class only by its registered name.
 * Hostile and cut inputs are read from block streams over a fixed byte vector, so reading stops
 * exactly at the cut.
 */
#include "foundation/serialization/formatter_custom.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/arrays/array_of_string.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/classe_finalisable.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/object/liste_objets.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/erreur.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/serialization/binary_formatter_with_size.h"
#include "foundation/serialization/custom_serializable.h"
#include "foundation/serialization/formatter_format.h"
#include "foundation/serialization/serializable.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/trees/arbre.h"
#include "platform/streams/flux_bloc.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_fichier.h"
#include "platform/streams/flux_memoire.h"

namespace {

using Octets = std::vector<uint8_t>;

// Copies the bytes of a memory stream from its first byte up to GetTaille; a stream that is not in
// memory, such as a file, gives an empty vector.
Octets Contenu(TCustomFormatter& f) {
    const uint8_t* m = f.GetMemoire();
    return m == nullptr ? Octets{} : Octets(m, m + f.GetTaille());
}

// A registered class with state of several kinds; counts its full and blank constructions.
class TPointFormatterTest : public TCustomSerializable {
    TV_DECLARER_CLASSE(TPointFormatterTest)

    inline static int constructions = 0;
    inline static int constructionsVierges = 0;

    // The full constructor counts in constructions and the blank one counts in
    // constructionsVierges, so a test can tell whether LireObjet built its objects blank.
    TPointFormatterTest(int32_t x, std::string nom) : X(x), Nom(std::move(nom)) { ++constructions; }
    explicit TPointFormatterTest(TConstructionVierge v) : TCustomSerializable(v) { ++constructionsVierges; }
    // Suivant is owned, so deleting the head of a chain deletes the whole chain.
    ~TPointFormatterTest() override { delete Suivant; }

    // Lire must read back in this same order: X, then Nom, then the next point. The format class c
    // is passed down, so the nested point is written in the same way.
    void Ecrire(IFormatter* f, TClasseFormat c) override {
        f->EcrireEntier(X);
        f->EcrireChaine(Nom);
        f->EcrireObjet(Suivant, c);
    }
    void Lire(IFormatter* f, TClasseFormat c) override {
        f->LireEntier(X);
        f->LireChaine(Nom);
        // The expected class makes LireObjet reject a nested object of any other class, as in the
        // "nested object of another class" case.
        Suivant = LireObjetDe<TPointFormatterTest>(*f, c);
    }
    // The value of X is saved at this point so that a test can check that the after-construction
    // step ran once the state had been read, and not on the blank object.
    void AfterConstruction() override {
        TCustomSerializable::AfterConstruction();
        XApresConstruction = X;
        ++apresConstruction;
    }

    int32_t X = 0;
    int32_t XApresConstruction = 0;  // X as the after-construction step saw it
    int apresConstruction = 0;
    std::string Nom;
    TPointFormatterTest* Suivant = nullptr;  // owned
};
// The _VIERGE form gives the class its blank factory. TSansViergeFormatterTest is defined without
// it, and reading that class is a read error.
TV_DEFINIR_CLASSE_VIERGE(TPointFormatterTest, TCustomSerializable)

// Another readable class, to stand where a point is expected.
class TAutreFormatterTest : public TCustomSerializable {
    TV_DECLARER_CLASSE(TAutreFormatterTest)
    using TCustomSerializable::TCustomSerializable;
};
// Inheriting the constructors brings in the blank one, which its _VIERGE definition needs.
TV_DEFINIR_CLASSE_VIERGE(TAutreFormatterTest, TCustomSerializable)

// A serializable class that cannot be created blank.
class TSansViergeFormatterTest : public TCustomSerializable {
    // It has no blank constructor and is defined with TV_DEFINIR_CLASSE, so LireObjet cannot
    // create it and raises a read error.
    TV_DECLARER_CLASSE(TSansViergeFormatterTest)
};
TV_DEFINIR_CLASSE(TSansViergeFormatterTest, TCustomSerializable)

// A format class: the object as its X alone, preceded by a marker.
class TFormatXTest : public TCustomFormatSerialisation {
    TV_DECLARER_CLASSE_FORMAT(TFormatXTest)

    static IFormatter& Formatter(IInterface* i) {
        IFormatter* f = nullptr;
        if (!Supports(i, f)) throw std::logic_error("not a formatter");
        return *f;
    }
    static void Ecrire(TObject* o, IInterface* i) {
        // The 0xF0 marker goes before X, and Lire reads it and discards it. Nom is never written,
        // so an object read back has an empty Nom.
        Formatter(i).EcrireOctet(0xF0);
        Formatter(i).EcrireEntier(static_cast<TPointFormatterTest*>(o)->X);
    }
    static void Lire(TObject* o, IInterface* i) {
        uint8_t marque = 0;
        Formatter(i).LireOctet(marque);
        Formatter(i).LireEntier(static_cast<TPointFormatterTest*>(o)->X);
    }
    // The unique_ptr frees the blank object if Lire raises half way through.
    static TObject* CreerEtLire(TClass c, IInterface* i) {
        auto o = std::unique_ptr<TObject>(c->CreerVierge());
        Lire(o.get(), i);
        return o.release();
    }
};
TV_DEFINIR_CLASSE_FORMAT(TFormatXTest, TCustomFormatSerialisation)

// A format class that inherits every class operation of its parent.
class TFormatXDeriveTest : public TFormatXTest {
    // It redefines nothing. The test shows it writes the same bytes as its parent, except that the
    // stream names this class.
    TV_DECLARER_CLASSE_FORMAT(TFormatXDeriveTest)
};
TV_DEFINIR_CLASSE_FORMAT(TFormatXDeriveTest, TFormatXTest)

class FormatterObjetTest : public ::testing::Test {
  protected:
    // The classes are finalised first, and then this test's classes and format classes are
    // registered again. After that the counters are reset.
    void SetUp() override {
        FinaliserClassesFinalisables();
        EnregistrerClasse(TPointFormatterTest::Classe());
        EnregistrerClasse(TAutreFormatterTest::Classe());
        EnregistrerClasse(TSansViergeFormatterTest::Classe());
        EnregistrerClasse(TObjectList::Classe());
        EnregistrerClasseFormat(TFormatXTest::ClasseFormat());
        EnregistrerClasseFormat(TFormatXDeriveTest::ClasseFormat());
        TPointFormatterTest::constructions = 0;
        TPointFormatterTest::constructionsVierges = 0;
    }
    void TearDown() override { FinaliserClassesFinalisables(); }

    // A stream of the strings given, then the bytes given.
    static Octets Flux(std::initializer_list<std::string> chaines, Octets suite = {}) {
        // Writing through a binary formatter keeps the expected bytes in step with the real string
        // encoding. For example, "NIL" takes 7 bytes: a 4-byte length followed by 3 characters.
        TBinaryFormatter f(nullptr, nullptr, false);
        for (const std::string& s : chaines)
            f.EcrireChaine(s);
        Octets o = Contenu(f);
        o.insert(o.end(), suite.begin(), suite.end());
        return o;
    }
};

TEST_F(FormatterObjetTest, RegisteredClassRoundTrips) {
    TBinaryFormatter f(nullptr, nullptr, false);
    TPointFormatterTest p(-7, "sept");
    p.Suivant = new TPointFormatterTest(8, "huit");
    f.EcrireObjet(&p, nullptr);

    // class name, "NIL", X, Nom, then the next point the same way, then "NIL" for the last one's next.
    Octets attendu = Flux({"TPointFormatterTest", "NIL"}, {0xF9, 0xFF, 0xFF, 0xFF});
    // -7 is 0xFFFFFFF9, stored low byte first as F9 FF FF FF, and 8 becomes 08 00 00 00. So the
    // stream holds the first point's header and X, then its Nom "sept", then the nested point's
    // header and X, then "huit" and the "NIL" that ends the chain.
    const Octets sept = Flux({"sept", "TPointFormatterTest", "NIL"}, {8, 0, 0, 0});
    const Octets huit = Flux({"huit", "NIL"});
    attendu.insert(attendu.end(), sept.begin(), sept.end());
    attendu.insert(attendu.end(), huit.begin(), huit.end());
    EXPECT_EQ(Contenu(f), attendu);

    // The formatter reads back from its own memory stream, starting at 0.
    f.SetPosition(0);
    std::unique_ptr<TObject> lu(f.LireObjet(nullptr));
    auto* q = dynamic_cast<TPointFormatterTest*>(lu.get());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->X, -7);
    EXPECT_EQ(q->Nom, "sept");
    ASSERT_NE(q->Suivant, nullptr);
    EXPECT_EQ(q->Suivant->X, 8);
    EXPECT_EQ(q->Suivant->Nom, "huit");
    EXPECT_EQ(q->Suivant->Suivant, nullptr);
    // The position equals the size, so the reader consumed exactly what the writer produced.
    EXPECT_EQ(f.GetPosition(), f.GetTaille());
    // The after-construction step ran once, after the state was read.
    EXPECT_EQ(q->apresConstruction, 1);
    EXPECT_EQ(q->XApresConstruction, -7);
    EXPECT_EQ(q->Suivant->XApresConstruction, 8);
    // Read back blank: no full constructor ran for the two objects read.
    EXPECT_EQ(TPointFormatterTest::constructions, 2);
    EXPECT_EQ(TPointFormatterTest::constructionsVierges, 2);
}

TEST_F(FormatterObjetTest, NilReadsSevenBytes) {
    // The trailing 0x55 is left unread: after "NIL" nothing more is read, so the position stays at
    // 4 + 3 = 7.
    const Octets octets = Flux({"NIL"}, {0x55});
    plateforme::TMemoryBlockStream flux(octets.data(), static_cast<int64_t>(octets.size()));
    TBinaryFormatter f(&flux, nullptr, false);
    EXPECT_EQ(f.LireObjet(nullptr), nullptr);
    EXPECT_EQ(f.GetPosition(), 7);
}

TEST_F(FormatterObjetTest, ObjectWithoutSerializableWritesNothing) {
    TBinaryFormatter f(nullptr, nullptr, false);
    TObjectList liste;
    f.EcrireObjet(&liste, nullptr);
    // TObjectList does not answer ISerializable, so nothing is written at all, not even a class
    // name.
    EXPECT_EQ(f.GetTaille(), 0);
}

// Both format classes are run: the parent class, and the derived class that only inherits it.
TEST_F(FormatterObjetTest, FormatClassWritesAndReadsTheObject) {
    for (TClasseFormat format : {TFormatXTest::ClasseFormat(), TFormatXDeriveTest::ClasseFormat()}) {
        SCOPED_TRACE(format->Classe->NomClasse);
        TBinaryFormatterWithSize f(nullptr, nullptr, false);
        TPointFormatterTest p(0x01020304, "ignoré");
        f.EcrireObjet(&p, format);
        // 0x01020304 is written low byte first as 04 03 02 01, after the F0 marker. The with-size
        // form matches the bytes built by Flux through the plain form.
        EXPECT_EQ(Contenu(f),
                  Flux({"TPointFormatterTest", std::string(format->Classe->NomClasse)}, {0xF0, 4, 3, 2, 1}));
        f.SetPosition(0);
        // The stream names the format class; the one the caller gives is not used.
        std::unique_ptr<TObject> lu(f.LireObjet(nullptr));
        auto* q = dynamic_cast<TPointFormatterTest*>(lu.get());
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->X, 0x01020304);
        EXPECT_EQ(q->Nom, "");
    }
}

TEST_F(FormatterObjetTest, BaseFormatClassOperationsAreAbstract) {
    TBinaryFormatter f(nullptr, nullptr, false);
    TPointFormatterTest p(1, "un");
    // The operations of the base format class must raise std::logic_error rather than write
    // anything.
    EXPECT_THROW(f.EcrireObjet(&p, TCustomFormatSerialisation::ClasseFormat()), std::logic_error);
}

// Untrusted streams: every one of these is a read error, with exceptions on or off, and leaks nothing.
TEST_F(FormatterObjetTest, HostileObjectStreamsAreReadErrors) {
    struct Cas {
        const char* nom;
        Octets octets;
        TClass attendue;
    };
    // This point stops right after X = 1. Its Nom read comes up short, and the nested LireObjet
    // then finds its class name cut short.
    const Octets point = Flux({"TPointFormatterTest", "NIL"}, {1, 0, 0, 0});
    // For example, 0x13 is 19, the length of "TPointFormatterTest". In the nested case, each "" is
    // 4 zero bytes, giving X = 0 and an empty Nom before the foreign class name. Only "NIL" in
    // capitals marks a null object.
    const Cas cas[] = {
        {"empty stream", {}, nullptr},
        {"name cut short", {0x13, 0, 0, 0, 'T', 'P', 'o'}, nullptr},
        {"name length cut short", {0x13, 0}, nullptr},
        {"NIL cut short", {3, 0, 0, 0, 'N', 'I'}, nullptr},
        {"huge name length", {0xFF, 0xFF, 0xFF, 0x7F, 'N', 'I', 'L'}, nullptr},
        {"lower-case nil", Flux({"nil"}), nullptr},
        {"unknown class", Flux({"TInconnue", "NIL"}), nullptr},
        {"format name cut short", Flux({"TPointFormatterTest"}, {3, 0, 0, 0, 'N'}), nullptr},
        {"unknown format class", Flux({"TPointFormatterTest", "TFormatInconnu"}), nullptr},
        {"class used as a format", Flux({"TPointFormatterTest", "TAutreFormatterTest"}), nullptr},
        {"not creatable blank", Flux({"TSansViergeFormatterTest", "NIL"}), nullptr},
        {"not serializable", Flux({"TObjectList", "NIL"}), nullptr},
        {"other class than expected", Flux({"TAutreFormatterTest", "NIL"}), TPointFormatterTest::Classe()},
        {"other class than expected, format",
         Flux({"TAutreFormatterTest", "TFormatXTest"}, {0xF0, 1, 0, 0, 0}), TPointFormatterTest::Classe()},
        {"nested object of another class",
         Flux({"TPointFormatterTest", "NIL", "", "", "TAutreFormatterTest", "NIL"}), nullptr},
        {"nested object cut short", Octets(point.begin(), point.end()), nullptr},
    };
    for (const Cas& c : cas) {
        // Each case runs with DeclencherExceptions off and then on: both must raise EReadError.
        for (bool exceptions : {false, true}) {
            SCOPED_TRACE(std::string(c.nom) + (exceptions ? ", exceptions" : ""));
            plateforme::TMemoryBlockStream flux(c.octets.data(), static_cast<int64_t>(c.octets.size()));
            TBinaryFormatter f(&flux, nullptr, false);
            f.DeclencherExceptions = exceptions;
            // The result is deleted, so an object that was answered by mistake would still be
            // freed.
            EXPECT_THROW(delete f.LireObjet(nullptr, c.attendue), plateforme::EReadError);
        }
    }
}

TEST_F(FormatterObjetTest, ExpectedClassIsCheckedBeforeAnythingIsCreated) {
    // X 0, Nom "", no next point.
    const Octets octets = Flux({"TPointFormatterTest", "NIL", "", "", "NIL"});
    plateforme::TMemoryBlockStream flux(octets.data(), static_cast<int64_t>(octets.size()));
    TBinaryFormatter f(&flux, nullptr, false);
    // The stream names a point while the caller expects TAutreFormatterTest. The class is refused
    // before any blank point is built, so the count stays 0.
    EXPECT_THROW(LireObjetDe<TAutreFormatterTest>(f, nullptr), plateforme::EReadError);
    EXPECT_EQ(TPointFormatterTest::constructionsVierges, 0);

    // A class derived from the expected one is accepted.
    flux.SetPosition(0);
    // TPointFormatterTest derives from TCustomSerializable, so it is accepted.
    std::unique_ptr<TCustomSerializable> lu(LireObjetDe<TCustomSerializable>(f, nullptr));
    EXPECT_NE(dynamic_cast<TPointFormatterTest*>(lu.get()), nullptr);
}

TEST_F(FormatterObjetTest, NestingDeeperThanTheLimitIsAReadError) {
    // Each point's next point, then "NIL" at the bottom: depth objects in a chain.
    auto chaine = [](int profondeur) {
        // Each level writes the class name, "NIL", X = i and an empty Nom. Writing the next level
        // in place of Suivant makes it nested inside the one before.
        TBinaryFormatter f(nullptr, nullptr, false);
        for (int i = 0; i < profondeur; ++i) {
            f.EcrireChaine("TPointFormatterTest");
            f.EcrireChaine("NIL");
            f.EcrireEntier(i);
            f.EcrireChaine("");
        }
        f.EcrireChaine("NIL");
        return Contenu(f);
    };
    // The bottom "NIL" is read by one more LireObjet call.
    const int limite = TCustomFormatter::kProfondeurMaximaleObjets;
    {
        // A chain of limit − 1 points, plus the bottom "NIL", takes limit LireObjet calls under
        // way at once. That is still accepted.
        const Octets octets = chaine(limite - 1);
        plateforme::TMemoryBlockStream flux(octets.data(), static_cast<int64_t>(octets.size()));
        TBinaryFormatter f(&flux, nullptr, false);
        std::unique_ptr<TObject> lu(f.LireObjet(nullptr));
        EXPECT_NE(lu, nullptr);
    }
    // The chain is read at exactly one past the accepted depth and again far beyond it; both must
    // be read errors.
    for (int profondeur : {limite, 100000}) {
        SCOPED_TRACE(profondeur);
        const Octets octets = chaine(profondeur);
        plateforme::TMemoryBlockStream flux(octets.data(), static_cast<int64_t>(octets.size()));
        TBinaryFormatter f(&flux, nullptr, false);
        EXPECT_THROW(delete f.LireObjet(nullptr), plateforme::EReadError);
        // The depth went back to 0: from the second object on, the chain is short enough to read.
        if (profondeur == limite) {
            // Each level is 4+19 + 4+3 + 4 + 4 = 38 bytes. With 256 levels, (256·38 + 7 − 7) / 256
            // = 38 is the offset of the second point. Reading from there, 255 points, succeeds
            // only if the depth counter went back to 0 after the throw.
            flux.SetPosition(static_cast<int64_t>(octets.size() - 7) / limite);
            std::unique_ptr<TObject> lu(f.LireObjet(nullptr));
            EXPECT_NE(lu, nullptr);
        }
    }
}

class FormatterFichierTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX with a unique name. Each test gets a fresh directory, and
        // TearDown removes it with everything in it.
        char modele[] = "/tmp/formatter_fichier_XXXXXX";
        ASSERT_NE(mkdtemp(modele), nullptr);
        dossier_ = modele;
    }
    void TearDown() override { std::filesystem::remove_all(dossier_); }
    std::string dossier_;
};

TEST_F(FormatterFichierTest, MissingFileIsCreatedEmptyThenOpened) {
    const std::string nom = dossier_ + "/donnees.bin";
    {
        // The file does not exist yet, so CreateFichier creates it empty and then opens it. The
        // formatter owns the file stream, and it is not a memory stream, so GetMemoire answers
        // nullptr.
        auto f = TCustomFormatter::CreateFichier<TBinaryFormatterWithSize>(
            nom, nullptr, plateforme::fmOpenReadWrite | plateforme::fmShareExclusive);
        EXPECT_TRUE(f->GetLibererFlux());
        EXPECT_EQ(f->GetTaille(), 0);
        EXPECT_EQ(f->GetMemoire(), nullptr);
        f->EcrireChaine("abc");
    }
    // The block has ended, so the formatter and the file stream it owns are gone. The file holds
    // the 4-byte length and then "abc": 7 bytes.
    EXPECT_EQ(std::filesystem::file_size(nom), 7u);
    // An existing file keeps its content.
    auto g = TCustomFormatter::CreateFichier<TBinaryFormatter>(nom, nullptr, plateforme::fmOpenRead);
    std::string s;
    // Reopening only for reading keeps the existing content, and LireChaine answers 3 for "abc".
    EXPECT_EQ(g->LireChaine(s), 3);
    EXPECT_EQ(s, "abc");
}

TEST_F(FormatterFichierTest, FileErrorsReachTheCaller) {
    // The directory "absent" does not exist, so creating the file fails with EFCreateError.
    EXPECT_THROW(TCustomFormatter::CreateFichier<TBinaryFormatter>(dossier_ + "/absent/x.bin", nullptr,
                                                                   plateforme::fmOpenReadWrite),
                 plateforme::EFCreateError);
    const std::string nom = dossier_ + "/tenu.bin";
    auto tenu = TCustomFormatter::CreateFichier<TBinaryFormatter>(
        nom, nullptr, plateforme::fmOpenReadWrite | plateforme::fmShareExclusive);
    // The file is held open with fmShareExclusive, so a second open fails with EFOpenError.
    EXPECT_THROW(TCustomFormatter::CreateFichier<TBinaryFormatter>(nom, nullptr, plateforme::fmOpenRead),
                 plateforme::EFOpenError);
}

// A memory stream with room for a given count of bytes, as a disk that fills up: a write past the room
// moves only what fits. Agrandir gives more room, as a disk that someone cleaned.
class TFluxPlaceLimitee : public plateforme::TMemoryStream {
  public:
    explicit TFluxPlaceLimitee(int64_t place) : place_(place) {}
    int64_t Write(const void* tampon, int64_t nombre) override {
        // The room left is counted from the position and is never negative. For example, with room
        // for 6 bytes and the position at 4, a 6-byte write moves only 2.
        const int64_t reste = std::max<int64_t>(0, place_ - Position());
        return TMemoryStream::Write(tampon, std::min(nombre, reste));
    }
    void Agrandir(int64_t octets) { place_ += octets; }

  private:
    int64_t place_;
};

TEST(FormatterEcriture, AWriteThatFailsMidWayIsReportedWhenTheOutputIsFinished) {
    struct Cas {
        const char* nom;
        bool avecTaille;
        int64_t place;
        std::function<void(TCustomFormatter&)> ecrire;
    };
    // After the 4 bytes of EcrireEntier(1): with room for 6, a string of 4 + 6 bytes fits only 2.
    // With room for 5, an 8-byte int64 fits 1. With room for 6, the 4-byte size prefix of the
    // with-size form does not fit in the 2 bytes left.
    const std::vector<Cas> cas = {
        {"string cut short", false, 6, [](TCustomFormatter& f) { f.EcrireChaine("abcdef"); }},
        {"value that does not fit", false, 5, [](TCustomFormatter& f) { f.EcrireInt64(-1); }},
        {"block size that does not fit", true, 6, [](TCustomFormatter& f) { f.EcrireBloc("xyz", 3); }},
        {"string length that does not fit", true, 6, [](TCustomFormatter& f) { f.EcrireChaine("abc"); }},
    };
    for (const auto& c : cas) {
        // The formatter is given ownership of this stream, but the raw pointer is kept so that
        // Agrandir can still be called on it.
        auto* flux = new TFluxPlaceLimitee(c.place);
        std::unique_ptr<TCustomFormatter> f;
        if (c.avecTaille)
            f = std::make_unique<TBinaryFormatterWithSize>(flux, nullptr, true);
        else
            f = std::make_unique<TBinaryFormatter>(flux, nullptr, true);
        EXPECT_EQ(f->EcrireEntier(1), 4) << c.nom;
        // Terminer raises nothing while every write so far has been complete.
        EXPECT_NO_THROW(f->Terminer()) << c.nom;
        c.ecrire(*f);  // the disk fills up here: the count answered is short, nothing raises
        // Once there is room again, later writes move all their bytes, yet the failure already
        // recorded is not cleared.
        flux->Agrandir(100);
        EXPECT_EQ(f->EcrireEntier(2), 4) << c.nom;  // later writes succeed again
        EXPECT_TRUE(f->GetEcritureEchouee()) << c.nom;
        EXPECT_THROW(f->Terminer(), plateforme::EWriteError) << c.nom;
        EXPECT_THROW(f->Terminer(), plateforme::EWriteError) << c.nom;  // it stays failed
    }
}

TEST(FormatterEcriture, AStreamCopyThatFailsPartWayAndARaisingWriteStayFailed) {
    plateforme::TMemoryStream source;
    source.WriteBuffer(std::string(100, 's').data(), 100);
    for (const bool avecTaille : {false, true}) {
        auto* flux = new TFluxPlaceLimitee(50);
        std::unique_ptr<TCustomFormatter> f;
        if (avecTaille)
            f = std::make_unique<TBinaryFormatterWithSize>(flux, nullptr, true);
        else
            f = std::make_unique<TBinaryFormatter>(flux, nullptr, true);
        // The source holds 100 bytes and the destination has room for 50. The copy raises
        // EWriteError even though DeclencherExceptions is false.
        EXPECT_THROW(f->EcrireFlux(source), plateforme::EWriteError) << avecTaille;
        EXPECT_TRUE(f->GetEcritureEchouee()) << avecTaille;
        EXPECT_THROW(f->Terminer(), plateforme::EWriteError) << avecTaille;
    }

    TBinaryFormatter f(new TFluxPlaceLimitee(2), nullptr, true);
    f.DeclencherExceptions = true;
    // With room for 2 bytes, a 4-byte integer falls short. Raising the error here still marks the
    // formatter as failed, so Terminer raises again later.
    EXPECT_THROW(f.EcrireEntier(7), plateforme::EWriteError);
    EXPECT_TRUE(f.GetEcritureEchouee());
    EXPECT_THROW(f.Terminer(), plateforme::EWriteError);
}

TEST(FormatterEcriture, ReadsAndCompleteWritesLeaveNothingToReport) {
    TBinaryFormatter f(nullptr, nullptr, true);
    f.EcrireChaine("abc");
    f.SetPosition(0);
    std::string s;
    int64_t n = 0;
    f.LireChaine(s);
    // Reading past the end only sets LectureIncomplete. It does not count as a write failure.
    f.LireInt64(n);  // a short read is no write error
    EXPECT_FALSE(f.GetEcritureEchouee());
    EXPECT_NO_THROW(f.Terminer());
}

TEST_F(FormatterFichierTest, AFullDiskIsReportedWithTheFileName) {
    // The system's always-full device, where it exists: every write fails with "no space left".
    std::unique_ptr<TBinaryFormatter> f;
    try {
        // /dev/full is where the system keeps its always-full device. Opening it fails on systems
        // without it, so the test is skipped there.
        f = TCustomFormatter::CreateFichier<TBinaryFormatter>(
            "/dev/full", nullptr, plateforme::fmOpenWrite | plateforme::fmShareDenyNone);
    } catch (const plateforme::EStreamError& e) {
        GTEST_SKIP() << "no /dev/full here: " << e.what();
    }
    // The write moves no bytes at all. Terminer must then raise an error whose message names the
    // file.
    EXPECT_EQ(f->EcrireChaine("abc"), 0);
    try {
        f->Terminer();
        ADD_FAILURE() << "no error";
    } catch (const plateforme::EWriteError& e) {
        EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
    }
}

}  // namespace

namespace {

// Every cut of a stream holding a composite object, read by the object reader with exceptions on, raises a
// stream error and leaves the caller's variable as it was, in both formatter forms; what the failed
// readings made is freed (the address checker watches, and a collector pass frees the temporaries).
class LectureCoupee : public ::testing::Test {
  protected:
    void SetUp() override {
        FinaliserClassesFinalisables();
        // The collector is turned on and a pass is run so that no temporaries are left from
        // earlier tests. Then the modules used by the composite objects below are initialised.
        TSingletonRamasseMiettes::SetActif(true);
        TSingletonRamasseMiettes::Executer();
        InitialiserParametres();
        InitialiserModuleArrayOfTObject();
        InitialiserModuleArrayOfString();
        InitialiserProprietesPubliees();
        InitialiserModuleResultat();
        InitialiserModuleArbre();
    }
    void TearDown() override {
        // A final collector pass frees the temporaries left by the failed reads before the classes
        // are finalised.
        TSingletonRamasseMiettes::Executer();
        FinaliserClassesFinalisables();
    }
};

TEST_F(LectureCoupee, EveryCutIsAStreamErrorAndLeavesTheVariableAsItWas) {
    // Made permanent: the collector passes below must not free them.
    std::unique_ptr<TErreur> erreur(TErreur::Creer("parent"));
    std::unique_ptr<TErreur> enfant(TErreur::Creer("enfant"));
    erreur->RendrePermanent();
    enfant->RendrePermanent();
    // Both errors are made permanent and owned by unique_ptr, so the collector passes inside the
    // loop cannot free them.
    erreur->Ajouter(enfant.get());
    TArbre arbre;
    auto* branche = new TArbre();
    arbre.AjouterFils(branche);
    branche->AjouterFils(new TArbre());
    arbre.AjouterFils(new TArbre());
    TArrayOfString textes(4, true, false, false);
    // Places are left empty between the filled ones, so the readers also meet gaps.
    textes.EcrirePlace("un", 0);
    textes.EcrirePlace("trois", 2);
    TPagedArrayOfString pagine(2, true, false, false);
    pagine.EcrirePlace("a", 0);
    pagine.EcrirePlace("e", 4);
    TParametreString parametre("Nom", false);
    parametre.SetValeur("valeur");
    const struct {
        const char* nom;
        TObject* objet;
    } cas[] = {{"error with a child", erreur.get()},
               {"tree", &arbre},
               {"array of texts", &textes},
               {"paged array", &pagine},
               {"string parameter", &parametre}};

    // temoin is the marker value: after each failed read the caller's variable must still point to
    // it.
    TCustomSerializable temoin;
    for (bool avecTaille : {false, true}) {
        for (const auto& c : cas) {
            std::unique_ptr<TBinaryFormatter> ecrivain =
                avecTaille ? std::make_unique<TBinaryFormatterWithSize>(nullptr, nullptr, false)
                           : std::make_unique<TBinaryFormatter>(nullptr, nullptr, false);
            ecrivain->EcrireObjet(c.objet, nullptr);
            const Octets complet = Contenu(*ecrivain);
            // Every proper prefix of the stream is tried, from 0 bytes up to one byte short of the
            // full stream; each one must raise a stream error.
            for (size_t taille = 0; taille < complet.size(); ++taille) {
                SCOPED_TRACE(std::string(c.nom) + (avecTaille ? ", with size" : "") + ", cut at " +
                             std::to_string(taille));
                // The block stream is given only the first taille bytes, so reading stops exactly
                // at the cut.
                plateforme::TMemoryBlockStream flux(complet.data(), static_cast<int64_t>(taille));
                std::unique_ptr<TBinaryFormatter> f =
                    avecTaille ? std::make_unique<TBinaryFormatterWithSize>(&flux, nullptr, false)
                               : std::make_unique<TBinaryFormatter>(&flux, nullptr, false);
                f->DeclencherExceptions = true;
                TObject* variable = &temoin;
                try {
                    variable = f->LireObjet(nullptr);
                    ADD_FAILURE() << "no stream error";
                    // A read that succeeds by mistake is freed, and the variable is restored, so
                    // the checks that follow are not disturbed.
                    LibererObjetLu(variable);
                    variable = &temoin;
                } catch (const plateforme::EStreamError&) {
                }
                // The variable is unchanged, which shows LireObjet raised before anything was
                // assigned to it.
                EXPECT_EQ(variable, &temoin);
            }
            // The whole stream reads back.
            plateforme::TMemoryBlockStream flux(complet.data(), static_cast<int64_t>(complet.size()));
            std::unique_ptr<TBinaryFormatter> f =
                avecTaille ? std::make_unique<TBinaryFormatterWithSize>(&flux, nullptr, false)
                           : std::make_unique<TBinaryFormatter>(&flux, nullptr, false);
            f->DeclencherExceptions = true;
            TObject* lu = f->LireObjet(nullptr);
            ASSERT_NE(lu, nullptr) << c.nom;
            EXPECT_EQ(lu->ClassType(), c.objet->ClassType()) << c.nom;
            IObjetTemporaire* temporaire = nullptr;
            // Only a result that is not a temporary is freed here; temporaries are left to the
            // collector pass on the next line.
            if (!Supports(lu, temporaire) || !temporaire->EstTemporaire()) LibererObjetLu(lu);
            TSingletonRamasseMiettes::Executer();
        }
    }
}

}  // namespace
