// Modification commands: their request form through the with-size formatter, empty blocks, unknown data
// names and hostile sizes.
#include "clientserver/data/commande_modification.h"

#include <gtest/gtest.h>

#include "clientserver/data/essai_donnees_test.h"
#include "clientserver/data/net_base.h"
#include "clientserver/network/comportement.h"
#include "clientserver/network/format_ordre_reseau.h"
#include "foundation/serialization/binary_formatter_with_size.h"
#include "platform/streams/flux_memoire.h"

using namespace essai;

namespace {

class CommandeModificationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Base becomes the base of index 0, so reading a command resolves ".PON" to Table;
        // TearDown clears it before the fixture's Base is destroyed.
        Emplacement<0>::Creer(false);
        Table = DeclarerEssai<0>(Base, ".PON");
        DefinirNetBaseZero(&Base);
    }
    void TearDown() override {
        DefinirNetBaseZero(nullptr);
        Emplacement<0>::Detruire();
    }

    // Writes C in the request mode and reads it back.
    std::unique_ptr<TCommandeModificationArticle> AllerRetour(TCommandeModificationArticle& C) {
        plateforme::TMemoryStream m;
        // One with-size formatter serves both ways: it writes, Octets keeps the bytes for checking
        // the tail, then the stream is rewound and read back.
        TBinaryFormatterWithSize f(&m, nullptr, false);
        f.EcrireObjet(&C, TFSModeRequete::ClasseFormat());
        Octets.assign(m.Memory(), m.Memory() + m.Size());
        m.SetPosition(0);
        return std::unique_ptr<TCommandeModificationArticle>(
            LireObjetDe<TCommandeModificationArticle>(f, TFSModeRequete::ClasseFormat()));
    }

    TNetBase Base;
    TNetXi* Table = nullptr;
    std::vector<uint8_t> Octets;
};

TEST_F(CommandeModificationTest, RoundTripThroughTheWithSizeFormatter) {
    TCommandeModificationArticle c(Table);
    c.SetIdent(12);
    c.SetCommande(-3);
    c.Donnees = {9, 8, 7, 6, 5};
    auto lu = AllerRetour(c);
    ASSERT_NE(lu, nullptr);
    EXPECT_EQ(lu->FNetDonnee, Table);
    EXPECT_EQ(lu->GetIdent(), 12);
    EXPECT_EQ(lu->GetCommande(), -3);
    EXPECT_EQ(lu->Donnees, c.Donnees);
    // The tail of the form: name, Taille, then the block with its own count.
    std::vector<uint8_t> fin;
    // The expected tail: the name, Taille 5, the block's own count 5, then the five bytes.
    AjouterChaine(fin, ".PON");
    Ajouter32(fin, 5);
    Ajouter32(fin, 5);
    fin.insert(fin.end(), {9, 8, 7, 6, 5});
    ASSERT_GE(Octets.size(), fin.size());
    EXPECT_EQ(std::vector<uint8_t>(Octets.end() - static_cast<long>(fin.size()), Octets.end()), fin);
    // The command read back runs locally against Table without error.
    EXPECT_FALSE(lu->ExecuterAvecComportement(TComportementLocal::ClasseComportement())->EstErreur());
}

TEST_F(CommandeModificationTest, AnEmptyBlock) {
    TCommandeModificationArticle c(Table);
    auto lu = AllerRetour(c);
    ASSERT_NE(lu, nullptr);
    EXPECT_EQ(lu->Taille(), 0);
    std::vector<uint8_t> fin;
    AjouterChaine(fin, ".PON");
    Ajouter32(fin, 0);
    Ajouter32(fin, 0);
    EXPECT_EQ(std::vector<uint8_t>(Octets.end() - static_cast<long>(fin.size()), Octets.end()), fin);
}

TEST_F(CommandeModificationTest, AnUnknownDataName) {
    // Built without a data object, so an empty name is written.
    TCommandeModificationArticle sans;  // no data object: an empty name
    auto lu = AllerRetour(sans);
    ASSERT_NE(lu, nullptr);
    EXPECT_EQ(lu->FNetDonnee, nullptr);
    TResultat* r = lu->Traiter();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetMessage(), "TCommandeModificationArticle.Traiter : FNetDonnee non trouvée");

    TCommandeModificationArticle c(Table);
    // The name ".PON" is written, but with no base of index 0 the lookup gives null.
    DefinirNetBaseZero(nullptr);  // read where the base has no such data
    lu = AllerRetour(c);
    EXPECT_EQ(lu->FNetDonnee, nullptr);
}

TEST_F(CommandeModificationTest, HostileSizesAreReadErrors) {
    TCommandeModificationArticle c(Table);
    c.Donnees = {1, 2, 3};
    AllerRetour(c);
    // Each size is patched into the bytes: -1 is negative; 4 fits the remaining bytes once the
    // last byte is cut, but the block read comes short; 0x7FFFFFFF is past the end of the stream.
    for (int32_t taille : {-1, 4, 0x7FFFFFFF}) {
        std::vector<uint8_t> b = Octets;
        // Taille stands before the block's count and its 3 bytes.
        const size_t pos = b.size() - 3 - 4 - 4;
        for (int i = 0; i < 4; ++i)
            b[pos + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(taille) >> (8 * i));
        if (taille == 4) b.resize(b.size() - 1);
        plateforme::TMemoryStream m;
        m.WriteBuffer(b.data(), static_cast<int64_t>(b.size()));
        m.SetPosition(0);
        TBinaryFormatterWithSize f(&m, nullptr, false);
        EXPECT_THROW(LireObjetDe<TCommandeModificationArticle>(f, TFSModeRequete::ClasseFormat()),
                     plateforme::EReadError)
            << taille;
    }
}

}  // namespace
