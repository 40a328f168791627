// The sample base's course memos and groupings read into the replica: each row's fields equal those its
// manifest lists, the memo identifier counter equals the manifest's, and every row is written back as read.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "timetable/base/echantillon_test.h"
#include "timetable/courses/memos/memo_cours.h"
#include "timetable/courses/memos/regroupement_cours.h"

using echantillon::TChamps;

namespace {

// Returns the memo's fields, or an empty set when record Article is missing. The buffer is
// prefilled with 0xEE so that any byte LigneVersNet leaves unwritten fails the byte comparison.
TChamps Memo(std::uint32_t Article, std::vector<std::uint8_t>& Net) {
    if (!ChercherMemoParNumero(Article)) return {};
    Net.assign(264, 0xEE);
    EXPECT_TRUE(VelMemoCours::LigneVersNet(LigneMemo(), Net.data(), 0, GM_Modification));
    return {{"identifiant", std::to_string(LigneMemo()->IdentifiantMemo)},
            {"texte", LigneMemo()->Texte.Texte()}};
}

// Same as for memos, over a 9-byte grouping record holding only the name.
TChamps Regroupement(std::uint32_t Article, std::vector<std::uint8_t>& Net) {
    if (!ChercherRegroupementParNumero(Article)) return {};
    Net.assign(9, 0xEE);
    EXPECT_TRUE(VelRegroupementCours::LigneVersNet(LigneRegroupement(), Net.data(), 0, GM_Modification));
    return {{"nom", LigneRegroupement()->Nom.Texte()}};
}

// The record written back: the identifier at 4 and the text at 8 of a memo, the name of a grouping.
std::vector<std::uint8_t> Attendu(const std::string& Tag, const TChamps& C) {
    // Example: identifier 258 puts 02 01 00 00 in bytes 4 to 7, lowest byte first, and text "ab"
    // puts 2 at byte 8 and 'a', 'b' at 9 and 10.
    std::vector<std::uint8_t> r;
    auto texte = [&r](std::size_t Position, const std::string& T) {
        r[Position] = static_cast<std::uint8_t>(T.size());
        std::copy(T.begin(), T.end(), r.begin() + static_cast<std::ptrdiff_t>(Position + 1));
    };
    if (Tag == ".MCR") {
        r.assign(264, 0);
        const auto id = static_cast<std::uint32_t>(std::stoul(C.at("identifiant")));
        for (int i = 0; i < 4; ++i)
            r[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(id >> (8 * i));
        texte(8, C.at("texte"));
    } else {
        r.assign(9, 0);
        texte(0, C.at("nom"));
    }
    return r;
}

TEST(EchantillonMemos, RowsEqualTheManifest) {
    TVelNetBase base;
    // Counters are zeroed before loading, so the memo counter checked below comes from the loaded
    // rows alone.
    CompteursTables().fill(0);
    ASSERT_NO_FATAL_FAILURE(echantillon::Charger(base, "echantillon_memos"));

    std::map<std::string, int> lignes;
    bool compteur = false;
    for (const std::string& ligne : echantillon::LignesManifeste()) {
        std::istringstream l(ligne);
        std::string mot, tag, symbole;
        l >> mot;
        // Only the memo table's counter line is checked; the flag proves the manifest listed it.
        if (mot == "counter") {
            int indice = 0, valeur = 0;
            l >> indice >> valeur;
            if (indice == VelMemoCours::IndiceCompteur) {
                EXPECT_EQ(CompteurMemos(), valeur);
                compteur = true;
            }
            continue;
        }
        if (mot != "row") continue;
        std::uint32_t article = 0;
        l >> tag >> article >> symbole;
        // Only memo and grouping rows are compared; rows of other tables are skipped.
        if (tag != ".MCR" && tag != ".RGC") continue;
        std::vector<std::uint8_t> net;
        const TChamps lu = tag == ".MCR" ? Memo(article, net) : Regroupement(article, net);
        const TChamps attendu = echantillon::VersCP1252(echantillon::LireChamps(l));
        EXPECT_EQ(lu, attendu) << tag << " " << article << " " << symbole;
        // The bytes are compared only for rows found; a missing row has already failed the field
        // comparison.
        if (!lu.empty()) {
            EXPECT_EQ(net, Attendu(tag, attendu)) << tag << " " << article;
        }
        ++lignes[tag];
    }
    EXPECT_TRUE(compteur);
    // Both the manifest and the tables must hold exactly three memos and one grouping, so no extra
    // row goes unnoticed.
    EXPECT_EQ(lignes[".MCR"], 3);
    EXPECT_EQ(lignes[".RGC"], 1);
    EXPECT_EQ(XiNombreArticles(VelMemoCours::Table), 3u);
    EXPECT_EQ(XiNombreArticles(VelRegroupementCours::Table), 1u);

    echantillon::Liberer("echantillon_memos");
}

}  // namespace
