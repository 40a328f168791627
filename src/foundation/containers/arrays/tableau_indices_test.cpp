/*
 * Exercises TTableauIndices through its public members against its header: sorted-set insertion
 * and removal with page growth and shrinking, 1-based insertion and removal, and copies. It also
 * covers the stream form with the plain and with-size binary formatters, the refusal of hostile
 * streams, and the traces. Helpers build tables by Empiler, compare the counted values or the
 * whole block, and build stream bytes by hand. Two randomized tests replay thousands of operations
 * against std::set and std::vector, checking the page invariants and a write-then-read round trip
 * along the way.
 */
#include "foundation/containers/arrays/tableau_indices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/serialization/binary_formatter_with_size.h"
#include "foundation/trace/traceur.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_memoire.h"

namespace {

using Octets = std::vector<uint8_t>;
using Valeurs = std::vector<uint32_t>;

// Copies only the counted values and returns early at count 0, since Valeurs() may then be
// nullptr.
Valeurs EnUsage(const TTableauIndices& t) {
    if (t.NombreElements() == 0) return {};
    return Valeurs(t.Valeurs(), t.Valeurs() + t.NombreElements());
}

// Copies the whole capacity, so tests can see the zeros past the count.
Valeurs BlocEntier(const TTableauIndices& t) {
    if (t.NombreMaxElements() == 0) return {};
    return Valeurs(t.Valeurs(), t.Valeurs() + t.NombreMaxElements());
}

std::unique_ptr<TTableauIndices> Empile(int32_t page, const Valeurs& valeurs) {
    auto t = std::make_unique<TTableauIndices>(page);
    for (uint32_t v : valeurs)
        t->Empiler(v);
    return t;
}

// Reads back what a formatter wrote into its own memory; one that never wrote may have none.
Octets Contenu(TCustomFormatter& f) {
    const uint8_t* m = f.GetMemoire();
    return m == nullptr ? Octets{} : Octets(m, m + f.GetTaille());
}

enum class Genre { Simple, AvecTaille };

// Builds a plain or with-size binary formatter over the given stream. With no stream, the tests
// read what was written from the formatter's memory through Contenu.
std::unique_ptr<TBinaryFormatter> Formatter(Genre g, plateforme::TStream* flux = nullptr) {
    if (g == Genre::Simple) return std::make_unique<TBinaryFormatter>(flux, nullptr, false);
    return std::make_unique<TBinaryFormatterWithSize>(flux, nullptr, false);
}

// A memory stream holding exactly the bytes given, positioned at its start.
std::unique_ptr<plateforme::TMemoryStream> Flux(const Octets& octets) {
    auto flux = std::make_unique<plateforme::TMemoryStream>();
    if (!octets.empty()) flux->Write(octets.data(), static_cast<int64_t>(octets.size()));
    flux->SetPosition(0);
    return flux;
}

// Appends v least significant byte first, the layout the stream uses for its Int32 values.
void AjouterEntier(Octets& o, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

using TableauIndicesTest = ::testing::Test;

// --- Sorted set
// ---------------------------------------------------------------------------------------------

TEST_F(TableauIndicesTest, SortedInsertionKeepsAscendingDistinctValuesAndGrowsByPages) {
    // Page 2: the third value finds both slots taken, so the capacity grows to 4.
    TTableauIndices t(2);
    EXPECT_TRUE(t.AjouterTrie(5));
    EXPECT_TRUE(t.AjouterTrie(1));
    EXPECT_TRUE(t.AjouterTrie(3));
    EXPECT_EQ(EnUsage(t), (Valeurs{1, 3, 5}));
    EXPECT_EQ(t.NombreElements(), 3);
    EXPECT_EQ(t.NombreMaxElements(), 4);

    // A duplicate changes neither count nor capacity, and the spare slot stays 0.
    EXPECT_FALSE(t.AjouterTrie(3));
    EXPECT_EQ(BlocEntier(t), (Valeurs{1, 3, 5, 0}));
    EXPECT_EQ(t.NombreMaxElements(), 4);
}

TEST_F(TableauIndicesTest, SortedOrderIsUnsigned) {
    TTableauIndices t(16);
    EXPECT_TRUE(t.AjouterTrie(4294967295u));
    EXPECT_TRUE(t.AjouterTrie(1));
    EXPECT_TRUE(t.AjouterTrie(2147483648u));
    EXPECT_TRUE(t.AjouterTrie(2147483647u));
    // Values above 2^31 - 1 sort after it because the comparisons are unsigned.
    EXPECT_EQ(EnUsage(t), (Valeurs{1, 2147483647u, 2147483648u, 4294967295u}));
    EXPECT_FALSE(t.AjouterTrie(4294967295u));
    EXPECT_TRUE(t.RetirerTrie(2147483648u));
    EXPECT_EQ(EnUsage(t), (Valeurs{1, 2147483647u, 4294967295u}));
}

TEST_F(TableauIndicesTest, SortedRemoval) {
    TTableauIndices t(2);
    EXPECT_FALSE(t.RetirerTrie(7));  // empty table

    t.AjouterTrie(7);
    EXPECT_FALSE(t.RetirerTrie(8));
    EXPECT_EQ(EnUsage(t), (Valeurs{7}));
    // Removing the only value frees the one-page block: capacity 2 - page 2 = 0 meets count 0.
    EXPECT_TRUE(t.RetirerTrie(7));
    EXPECT_EQ(t.NombreElements(), 0);
    EXPECT_EQ(t.NombreMaxElements(), 0);
    EXPECT_EQ(t.Valeurs(), nullptr);

    for (uint32_t v : {1u, 2u, 3u, 4u})
        t.AjouterTrie(v);
    ASSERT_EQ(t.NombreMaxElements(), 4);
    EXPECT_TRUE(t.RetirerTrie(2));
    EXPECT_EQ(t.NombreMaxElements(), 4);  // 3 values: no page is free yet
    EXPECT_TRUE(t.RetirerTrie(4));
    // Now 2 values in capacity 4 with page 2: a page is free, so the capacity drops to 2.
    EXPECT_EQ(t.NombreMaxElements(), 2);
    EXPECT_EQ(BlocEntier(t), (Valeurs{1, 3}));
}

// --- 1-based sequence
// ---------------------------------------------------------------------------------------

struct CasInsertion {
    const char* nom;
    int32_t page;
    Valeurs avant;
    uint32_t valeur;
    int32_t position;
    bool reponse;
    Valeurs apres;
    int32_t capacite;
};

// Each case builds its table by Empiler, so the capacity before the insertion is the pushed count
// rounded up to pages, or 0 for no values.
TEST_F(TableauIndicesTest, InsertAtPosition) {
    const std::vector<CasInsertion> cas = {
        {"beyond the count of an empty table", 16, {}, 7, 5, true, {0, 0, 0, 0, 7}, 16},
        {"position 0 is refused", 16, {1, 2}, 9, 0, false, {1, 2}, 16},
        {"negative position is refused", 16, {1, 2}, 9, -3, false, {1, 2}, 16},
        {"position 0 on an empty table", 16, {}, 9, 0, false, {}, 0},
        {"inside", 16, {1, 2, 3}, 8, 2, true, {1, 8, 2, 3}, 16},
        {"first", 16, {1, 2, 3}, 8, 1, true, {8, 1, 2, 3}, 16},
        {"just after the last", 16, {1, 2, 3}, 8, 4, true, {1, 2, 3, 8}, 16},
        {"inside a full table: one page more", 2, {1, 2}, 8, 1, true, {8, 1, 2}, 4},
        {"after a full table", 2, {1, 2}, 8, 3, true, {1, 2, 8}, 4},
        {"far past the capacity: several pages", 2, {1}, 8, 7, true, {1, 0, 0, 0, 0, 0, 8}, 8},
        {"past the count within the capacity", 4, {1}, 8, 4, true, {1, 0, 0, 8}, 4},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        auto t = Empile(c.page, c.avant);
        EXPECT_EQ(t->InsererA(c.valeur, c.position), c.reponse);
        EXPECT_EQ(EnUsage(*t), c.apres);
        EXPECT_EQ(t->NombreMaxElements(), c.capacite);
        // Room past the count holds zeros.
        for (int32_t i = t->NombreElements(); i < t->NombreMaxElements(); ++i)
            EXPECT_EQ(t->Valeurs()[i], 0u);
    }
}

TEST_F(TableauIndicesTest, RemoveAtPosition) {
    auto t = Empile(16, {4, 5});
    t->SupprimerA(1);
    EXPECT_EQ(EnUsage(*t), (Valeurs{5}));
    // The freed slot is zeroed even though capacity 16 does not shrink.
    EXPECT_EQ(t->Valeurs()[1], 0u);

    auto u = Empile(16, {4, 5, 6});
    u->SupprimerA(3);
    // Capacity 16 with 2 values: 16 - 16 is not 2, so nothing shrinks. Only at count 0 does the
    // block go.
    EXPECT_EQ(BlocEntier(*u), (Valeurs{4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    u->SupprimerA(2);
    u->SupprimerA(1);
    EXPECT_EQ(u->NombreElements(), 0);
    EXPECT_EQ(u->NombreMaxElements(), 0);
    EXPECT_EQ(u->Valeurs(), nullptr);
}

TEST_F(TableauIndicesTest, RemoveOutsideTheCountIsRefusedAndChangesNothing) {
    // Page 2 with three values gives capacity 4, which the loop checks is untouched after each
    // refusal.
    auto t = Empile(2, {4, 5, 6});
    for (int32_t position :
         {0, -1, 4, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(position);
        EXPECT_THROW(t->SupprimerA(position), std::out_of_range);
        EXPECT_EQ(BlocEntier(*t), (Valeurs{4, 5, 6, 0}));
    }
    TTableauIndices vide(16);
    // An empty table refuses even position 1.
    EXPECT_THROW(vide.SupprimerA(1), std::out_of_range);
}

TEST_F(TableauIndicesTest, PushGrowsAndTheFreedPageIsGivenBack) {
    TTableauIndices t(3);
    // Page 3: the capacity steps to 3 at the first push, 6 at the fourth and 9 at the seventh.
    const std::vector<int32_t> capacites = {3, 3, 3, 6, 6, 6, 9};
    for (uint32_t i = 0; i < capacites.size(); ++i) {
        EXPECT_TRUE(t.Empiler(100 - i));  // no ordering
        EXPECT_EQ(t.NombreMaxElements(), capacites[i]);
    }
    EXPECT_EQ(EnUsage(t), (Valeurs{100, 99, 98, 97, 96, 95, 94}));
    t.SupprimerA(7);  // 6 values in 9: a page is free
    EXPECT_EQ(t.NombreMaxElements(), 6);
    t.SupprimerA(1);
    // 5 values in 6 leave one free slot, less than a page, so the capacity stays 6.
    EXPECT_EQ(t.NombreMaxElements(), 6);
}

TEST_F(TableauIndicesTest, EmptyingKeepsThePageSize) {
    auto t = Empile(5, {1, 2, 3, 4, 5, 6});
    t->Vider();
    EXPECT_EQ(t->NombreElements(), 0);
    EXPECT_EQ(t->NombreMaxElements(), 0);
    EXPECT_EQ(t->Valeurs(), nullptr);
    EXPECT_EQ(t->TaillePage(), 5);
    t->Empiler(1);
    // The kept page size 5 sets the first new capacity.
    EXPECT_EQ(t->NombreMaxElements(), 5);
}

TEST_F(TableauIndicesTest, PageSizeBelowOneIsRefused) {
    EXPECT_THROW(TTableauIndices(0), std::invalid_argument);
    EXPECT_THROW(TTableauIndices(-16), std::invalid_argument);
}

// --- Copies
// -------------------------------------------------------------------------------------------------

TEST_F(TableauIndicesTest, CopyTakesPageSize16AndTheWholeBlock) {
    TTableauIndices source(512);
    for (uint32_t v : {3u, 1u, 2u})
        source.AjouterTrie(v);
    ASSERT_EQ(source.NombreMaxElements(), 512);

    // The source has one page of 512; the copy must reproduce that capacity even though its own
    // page is 16.
    auto copie = TTableauIndices::CreateCopie(&source);
    EXPECT_EQ(copie->TaillePage(), 16);
    EXPECT_EQ(copie->NombreMaxElements(), 512);
    EXPECT_EQ(EnUsage(*copie), (Valeurs{1, 2, 3}));
    EXPECT_EQ(BlocEntier(*copie), BlocEntier(source));
    // The blocks are distinct, so the copy owns its storage, as the next change to the source
    // shows.
    EXPECT_NE(copie->Valeurs(), source.Valeurs());

    source.AjouterTrie(0);
    EXPECT_EQ(EnUsage(*copie), (Valeurs{1, 2, 3}));

    auto vide = TTableauIndices::CreateCopie(nullptr);
    EXPECT_EQ(vide->TaillePage(), 16);
    EXPECT_EQ(vide->NombreMaxElements(), 0);
    EXPECT_EQ(vide->Valeurs(), nullptr);
}

TEST_F(TableauIndicesTest, AssignReplacesContentAndKeepsOwnPageSize) {
    // The target has page 4, five values and capacity 8; the source has page 3, two values and
    // capacity 3.
    auto cible = Empile(4, {9, 9, 9, 9, 9});
    auto source = Empile(3, {1, 2});
    cible->Assigner(*source);
    EXPECT_EQ(cible->TaillePage(), 4);
    EXPECT_EQ(cible->NombreMaxElements(), 3);
    EXPECT_EQ(EnUsage(*cible), (Valeurs{1, 2}));

    // The copied capacity is not a whole number of the target's pages; growth goes on from it by pages.
    cible->Empiler(3);
    cible->Empiler(4);
    // Capacity 3 fills at the third value, and the fourth push grows it by one page of 4 to 7.
    EXPECT_EQ(cible->NombreMaxElements(), 7);

    cible->Assigner(*cible);
    EXPECT_EQ(EnUsage(*cible), (Valeurs{1, 2, 3, 4}));

    TTableauIndices vide(8);
    cible->Assigner(vide);
    // Assigning an empty table frees the block, leaving Valeurs() nullptr.
    EXPECT_EQ(cible->NombreMaxElements(), 0);
    EXPECT_EQ(cible->Valeurs(), nullptr);
}

// --- Stream form
// --------------------------------------------------------------------------------------------

TEST_F(TableauIndicesTest, OwnPartIs16BytesAndReadsBackWithPageSize16) {
    // The writer has page 512; the reader below ignores it, since neither the page size nor the
    // capacity is written.
    auto t = Empile(512, {1, 0x80000000u, 0xDEADBEEFu});
    TBinaryFormatter f(nullptr, nullptr, false);
    t->Ecrire(&f, nullptr);
    // The 4 count bytes come first, then each value least significant byte first: 12 value bytes,
    // 16 in all.
    const Octets attendu = {3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x80, 0xEF, 0xBE, 0xAD, 0xDE};
    EXPECT_EQ(Contenu(f), attendu);

    f.SetPosition(0);
    std::unique_ptr<TObject> blanc(TTableauIndices::Classe()->CreerVierge());
    auto* lu = dynamic_cast<TTableauIndices*>(blanc.get());
    ASSERT_NE(lu, nullptr);
    // Turning the trace off first lets the check after Lire show that reading turned it back on.
    lu->SetTraceActive(false);
    lu->Lire(&f, nullptr);
    EXPECT_EQ(EnUsage(*lu), (Valeurs{1, 0x80000000u, 0xDEADBEEFu}));
    EXPECT_EQ(lu->TaillePage(), 16);
    // Three values are rounded up to the default page 16.
    EXPECT_EQ(lu->NombreMaxElements(), 16);
    EXPECT_TRUE(lu->GetTraceActive());
}

TEST_F(TableauIndicesTest, ReadingIntoATableWithAPageSizeKeepsIt) {
    auto source = Empile(16, {1, 2, 3, 4, 5});
    TBinaryFormatter f(nullptr, nullptr, false);
    source->Ecrire(&f, nullptr);
    f.SetPosition(0);
    // The target has page 4 and nine values; Lire empties it and puts the five values read into 8
    // slots, two pages.
    auto t = Empile(4, {7, 7, 7, 7, 7, 7, 7, 7, 7});
    t->Lire(&f, nullptr);
    EXPECT_EQ(t->TaillePage(), 4);
    EXPECT_EQ(t->NombreMaxElements(), 8);
    EXPECT_EQ(BlocEntier(*t), (Valeurs{1, 2, 3, 4, 5, 0, 0, 0}));
}

TEST_F(TableauIndicesTest, WrittenAsAnObjectAndCreatedAgainByName) {
    // The class must be registered by name, since the object reader below creates the tables blank
    // from that name.
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TTableauIndices"), TTableauIndices::Classe());
    for (Genre g : {Genre::Simple, Genre::AvecTaille}) {
        SCOPED_TRACE(g == Genre::Simple ? "plain" : "with size");
        auto f = Formatter(g);
        TTableauIndices vide(16);
        auto t = Empile(2, {5, 6, 7});
        f->EcrireObjet(&vide, nullptr);
        f->EcrireObjet(t.get(), nullptr);
        // "TTableauIndices", "NIL", then the table's own part (with the block size before the block).
        const int32_t entete = 4 + 15 + 4 + 3;
        const int32_t bloc = g == Genre::Simple ? 0 : 4;
        // Each object takes the 26-byte header, 4 count bytes and, on the with-size formatter, a
        // 4-byte block size; the second adds 12 value bytes. Plain gives 30 + 42 = 72, and with
        // size 34 + 46 = 80.
        EXPECT_EQ(f->GetTaille(), (entete + 4 + bloc) + (entete + 4 + bloc + 12));

        f->SetPosition(0);
        std::unique_ptr<TTableauIndices> a(LireObjetDe<TTableauIndices>(*f, nullptr));
        std::unique_ptr<TTableauIndices> b(LireObjetDe<TTableauIndices>(*f, nullptr));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->NombreElements(), 0);
        EXPECT_EQ(a->NombreMaxElements(), 0);
        EXPECT_EQ(a->TaillePage(), 16);
        EXPECT_EQ(EnUsage(*b), (Valeurs{5, 6, 7}));
        // A table read blank takes page 16, so three values take capacity 16, not the writer's 4.
        EXPECT_EQ(b->NombreMaxElements(), 16);
        // Both objects consumed the stream to its end, with no byte left over.
        EXPECT_EQ(f->GetPosition(), f->GetTaille());
    }
}

struct CasHostile {
    const char* nom;
    Genre genre;
    Octets octets;
    // Set where the count itself passes the bytes left, so the error must be the one raised before
    // allocation.
    bool compteTropGrand = false;
};

// Builds stream bytes: the count, then the block size when tailleBloc is not negative, then the
// values.
Octets Compte(int32_t n, const Valeurs& valeurs = {}, int32_t tailleBloc = -1) {
    Octets o;
    AjouterEntier(o, static_cast<uint32_t>(n));
    if (tailleBloc >= 0) AjouterEntier(o, static_cast<uint32_t>(tailleBloc));
    for (uint32_t v : valeurs)
        AjouterEntier(o, v);
    return o;
}

TEST_F(TableauIndicesTest, HostileStreamsAreReadErrorsAndLeaveTheTableEmpty) {
    const std::vector<CasHostile> cas = {
        {"empty stream", Genre::Simple, {}},
        {"count cut short", Genre::Simple, {3, 0}},
        {"negative count", Genre::Simple, Compte(-1, {1, 2, 3})},
        {"most negative count", Genre::Simple, Compte(std::numeric_limits<int32_t>::min())},
        {"count past the bytes left", Genre::Simple, Compte(3, {1, 2}), true},
        {"huge count", Genre::Simple, Compte(std::numeric_limits<int32_t>::max(), {1}), true},
        {"count whose bytes wrap 32 bits", Genre::Simple, Compte(0x40000001, {1, 2}), true},
        {"with size: block size missing", Genre::AvecTaille, Compte(0)},
        {"with size: block smaller than the count", Genre::AvecTaille, Compte(3, {1, 2, 3}, 8)},
        {"with size: block larger than the count", Genre::AvecTaille, Compte(2, {1, 2, 3}, 12)},
        {"with size: negative block size", Genre::AvecTaille, Compte(1, {1, 2}, -4)},
        {"with size: block past the bytes left", Genre::AvecTaille, Compte(2, {1}, 8)},
    };
    for (const auto& c : cas) {
        // Each case runs with formatter exceptions off and on, since the table raises EReadError
        // itself either way.
        for (bool exceptions : {false, true}) {
            SCOPED_TRACE(std::string(c.nom) + (exceptions ? ", exceptions on" : ", exceptions off"));
            auto flux = Flux(c.octets);
            auto f = Formatter(c.genre, flux.get());
            f->DeclencherExceptions = exceptions;
            // The table starts with values and a block, so the checks after the failure show that
            // Lire emptied it.
            auto t = Empile(4, {8, 9});
            try {
                t->Lire(f.get(), nullptr);
                ADD_FAILURE() << "no read error";
            } catch (const plateforme::EReadError& e) {
                // A count the bytes left cannot hold is refused before its block is allocated.
                if (c.compteTropGrand) {
                    EXPECT_NE(std::string(e.what()).find("octets restants"), std::string::npos);
                }
            }
            EXPECT_EQ(t->NombreElements(), 0);
            EXPECT_EQ(t->NombreMaxElements(), 0);
            EXPECT_EQ(t->Valeurs(), nullptr);
        }
    }
}

TEST_F(TableauIndicesTest, HostileStreamThroughTheObjectReader) {
    Octets o;
    for (std::string nom : {"TTableauIndices", "NIL"}) {
        AjouterEntier(o, static_cast<uint32_t>(nom.size()));
        o.insert(o.end(), nom.begin(), nom.end());
    }
    // The header names the class and NIL, then announces 1000000 values with only 8 bytes after
    // them; the object reader must end in the table's read error.
    const Octets corps = Compte(1000000, {1, 2});
    o.insert(o.end(), corps.begin(), corps.end());
    auto flux = Flux(o);
    TBinaryFormatter f(flux.get(), nullptr, false);
    // delete frees whatever LireObjet would return, so no object could leak if it did not throw.
    EXPECT_THROW(delete f.LireObjet(nullptr), plateforme::EReadError);
}

// --- Traces
// -------------------------------------------------------------------------------------------------

class TableauIndicesTraceTest : public TableauIndicesTest {
  protected:
    // A tracer whose OnTrace collects each line it writes, so tests can compare the answers with
    // the written lines.
    TCustomTraceur traceur;
    std::vector<std::string> lignes;
    void SetUp() override {
        traceur.OnTrace = [this](TCustomTraceur*, const std::string& l) { lignes.push_back(l); };
    }
};

TEST_F(TableauIndicesTraceTest, WithoutDetailTheValuesAreOneText) {
    auto t = Empile(16, {1, 2});
    EXPECT_EQ(t->TracerContenu(false, &traceur), "Elements = [1, 2]");
    // The written line carries the tracer's line end; the answer does not.
    EXPECT_EQ(lignes, (std::vector<std::string>{"Elements = [1, 2]\r\n"}));

    lignes.clear();
    TTableauIndices vide(16);
    EXPECT_EQ(vide.TracerContenu(false, &traceur), "Elements = []");
    auto grand = Empile(16, {4294967295u});
    EXPECT_EQ(grand->TracerContenu(false, &traceur), "Elements = [4294967295]");
}

TEST_F(TableauIndicesTraceTest, WithDetailEachValueIsACardinalElement) {
    auto t = Empile(16, {7, 4294967295u});
    // Each value gives an element header line and an indented value line, and the tracer level is
    // back to 0 afterwards.
    EXPECT_EQ(t->TracerContenu(true, &traceur),
              "CARDINAL\r\n  Valeur = 7\r\nCARDINAL\r\n  Valeur = 4294967295\r\n");
    EXPECT_EQ(traceur.Niveau(), 0);
}

TEST_F(TableauIndicesTraceTest, WholeDump) {
    auto t = Empile(2, {1, 2, 3});
    // Capacity 4 comes from three values pushed with page 2.
    EXPECT_EQ(t->TracerProprietes(&traceur),
              "TaillePage = 2\r\nNombreMaxElements = 4\r\nNombreElements = 3\r\n");
    lignes.clear();
    const std::string texte = t->Tracer(false, &traceur);
    EXPECT_EQ(texte,
              "TTableauIndices\r\n  TaillePage = 2\r\n  NombreMaxElements = 4\r\n  NombreElements = 3\r\n"
              "Elements = [1, 2, 3]");
    // Inside Tracer the content line is written one level deeper, hence the two leading spaces,
    // which the answer's last part lacks.
    EXPECT_EQ(lignes.back(), "  Elements = [1, 2, 3]\r\n");
    EXPECT_EQ(traceur.Niveau(), 0);
    EXPECT_EQ(t->TexteTrace(), "");
}

TEST_F(TableauIndicesTraceTest, TraceOffProducesNothing) {
    auto t = Empile(2, {1});
    t->SetTraceActive(false);
    EXPECT_EQ(t->TracerProprietes(&traceur), "");
    EXPECT_EQ(t->TracerContenu(false, &traceur), "");
    EXPECT_EQ(t->TracerContenu(true, &traceur), "");
    // Even the whole dump is empty while the trace is off.
    EXPECT_EQ(t->Tracer(true, &traceur), "");
    EXPECT_TRUE(lignes.empty());
}

TEST_F(TableauIndicesTraceTest, AnswersItsInterfaces) {
    TTableauIndices t(16);
    ITracable* tracable = nullptr;
    ISerializable* serialisable = nullptr;
    EXPECT_TRUE(Supports(&t, tracable));
    EXPECT_TRUE(Supports(&t, serialisable));
    // The interface pointer reaches the table's own TracerContenu.
    EXPECT_EQ(tracable->TracerContenu(false, &traceur), "Elements = []");
}

// --- Against models
// -----------------------------------------------------------------------------------------

// The table's page invariants: whole pages (it was never assigned), less than a page free, zeros past the
// count, no block at capacity 0.
void VerifierPages(const TTableauIndices& t) {
    // Asserting first keeps the loop below from reading beyond the block.
    ASSERT_LE(t.NombreElements(), t.NombreMaxElements());
    // Holds only for tables whose capacity never came from Assigner or CreateCopie.
    EXPECT_EQ(t.NombreMaxElements() % t.TaillePage(), 0);
    // Less than a page free follows from growing only when full and shrinking as soon as a whole
    // page frees.
    EXPECT_LT(t.NombreMaxElements() - t.NombreElements(), t.TaillePage());
    EXPECT_EQ(t.Valeurs() == nullptr, t.NombreMaxElements() == 0);
    for (int32_t i = t.NombreElements(); i < t.NombreMaxElements(); ++i)
        ASSERT_EQ(t.Valeurs()[i], 0u);
}

void VerifierRelecture(const TTableauIndices& t) {
    TBinaryFormatterWithSize f(nullptr, nullptr, false);
    // The const_cast is needed because Ecrire is not const; the shown Ecrire only reads the
    // table's fields.
    const_cast<TTableauIndices&>(t).Ecrire(&f, nullptr);
    f.SetPosition(0);
    // Reading into a table of the same page size lets VerifierPages check that the read capacity
    // is the count rounded up to those pages.
    TTableauIndices lu(t.TaillePage());
    lu.Lire(&f, nullptr);
    EXPECT_EQ(EnUsage(lu), EnUsage(t));
    VerifierPages(lu);
}

TEST_F(TableauIndicesTest, RandomSortedSetAgainstStdSet) {
    // A fixed seed makes every run draw the same operations.
    std::mt19937 alea(20240607);
    for (int32_t page : {1, 2, 7, 16, 512}) {
        SCOPED_TRACE(page);
        TTableauIndices t(page);
        std::set<uint32_t> modele;
        // A small range makes hits frequent; both ends of the unsigned range are in it.
        std::uniform_int_distribution<uint32_t> tirage(0, 300);
        for (int i = 0; i < 4000; ++i) {
            // Draws in 0 .. 300: 0 .. 200 stay as drawn, 201 .. 250 map into a band just above
            // 2^31, and 251 .. 300 map to the top 50 values of the unsigned range.
            uint32_t v = tirage(alea);
            if (v > 250)
                v = 4294967295u - (v - 251);
            else if (v > 200)
                v = 2147483600u + v;
            // Three draws in five insert and two remove, so the set grows while removals still
            // often hit.
            if (alea() % 5 < 3) {
                // std::set::insert reports a new value the same way AjouterTrie does.
                ASSERT_EQ(t.AjouterTrie(v), modele.insert(v).second) << v;
            } else {
                ASSERT_EQ(t.RetirerTrie(v), modele.erase(v) == 1) << v;
            }
            ASSERT_EQ(EnUsage(t), Valeurs(modele.begin(), modele.end()));
            if (i % 97 == 0) {
                VerifierPages(t);
                VerifierRelecture(t);
            }
        }
        VerifierPages(t);
    }
}

TEST_F(TableauIndicesTest, RandomSequenceAgainstStdVector) {
    std::mt19937 alea(77);
    for (int32_t page : {1, 3, 16}) {
        SCOPED_TRACE(page);
        TTableauIndices t(page);
        std::vector<uint32_t> modele;
        for (int i = 0; i < 4000; ++i) {
            // Full-range values with no ordering exercise Empiler and InsererA.
            const uint32_t v = static_cast<uint32_t>(alea());
            const int32_t n = static_cast<int32_t>(modele.size());
            switch (alea() % 6) {
                case 0:
                    ASSERT_TRUE(t.Empiler(v));
                    modele.push_back(v);
                    break;
                case 1:
                case 2: {
                    // Mostly inside, sometimes a little past the count, sometimes not positive.
                    const int32_t position = static_cast<int32_t>(alea() % static_cast<uint32_t>(n + 6)) - 2;
                    ASSERT_EQ(t.InsererA(v, position), position > 0);
                    // The model pads with zeros up to the position, as InsererA does past the
                    // count.
                    if (position > n) {
                        modele.resize(static_cast<size_t>(position), 0);
                        modele[static_cast<size_t>(position) - 1] = v;
                    } else if (position > 0) {
                        modele.insert(modele.begin() + (position - 1), v);
                    }
                    break;
                }
                default:
                    if (n == 0) {
                        // An empty sequence must refuse removal; the model stays empty.
                        ASSERT_THROW(t.SupprimerA(1), std::out_of_range);
                    } else {
                        const int32_t position = static_cast<int32_t>(alea() % static_cast<uint32_t>(n)) + 1;
                        t.SupprimerA(position);
                        modele.erase(modele.begin() + (position - 1));
                    }
                    break;
            }
            ASSERT_EQ(EnUsage(t), modele);
            if (i % 89 == 0) {
                VerifierPages(t);
                VerifierRelecture(t);
                // The copy is checked for content only, because its capacity comes from the
                // source, not from its own page size.
                auto copie = TTableauIndices::CreateCopie(&t);
                ASSERT_EQ(EnUsage(*copie), modele);
            }
        }
    }
}

}  // namespace
