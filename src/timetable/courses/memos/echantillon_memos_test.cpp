// The sample base's course memos and groupings read into the replica: each row's fields equal those its
// manifest lists, the memo identifier counter equals the manifest's, and every row is written back as read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "clientserver/data/net_base.h"
#include "platform/flux_memoire.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/courses/memos/memo_cours.h"
#include "timetable/courses/memos/regroupement_cours.h"

using TChamps = std::map<std::string, std::string>;

namespace {

std::vector<std::uint8_t> Lire(const std::filesystem::path& P) {
    std::ifstream f(P, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// The manifest's UTF-8 text in the rows' code page (the sample's texts keep to Latin-1).
std::string VersCP1252(const std::string& Utf8) {
    std::string r;
    for (std::size_t i = 0; i < Utf8.size(); ++i) {
        const auto o = static_cast<unsigned char>(Utf8[i]);
        if (o < 0x80) {
            r += static_cast<char>(o);
        } else if ((o & 0xE0) == 0xC0 && o <= 0xC3 && i + 1 < Utf8.size()) {
            r += static_cast<char>(((o & 0x03) << 6) | (static_cast<unsigned char>(Utf8[++i]) & 0x3F));
        } else {
            return "?";
        }
    }
    return r;
}

// name="value" pairs (backslash escapes) after the row's symbol.
TChamps Champs(std::istream& L) {
    TChamps c;
    std::string nom;
    char ch = 0;
    while (L >> std::ws && L.get(ch)) {
        if (ch != '=') {
            nom += ch;
            continue;
        }
        L.get(ch);  // opening quote
        std::string valeur;
        while (L.get(ch) && ch != '"') {
            if (ch == '\\') L.get(ch);
            valeur += ch;
        }
        c[nom] = VersCP1252(valeur);
        nom.clear();
    }
    return c;
}

TChamps Memo(std::uint32_t Article, std::vector<std::uint8_t>& Net) {
    if (!ChercherMemoParNumero(Article)) return {};
    Net.assign(264, 0xEE);
    EXPECT_TRUE(VelMemoCours::LigneVersNet(LigneMemo(), Net.data(), 0, GM_Modification));
    return {{"identifiant", std::to_string(LigneMemo()->IdentifiantMemo)},
            {"texte", LigneMemo()->Texte.Texte()}};
}

TChamps Regroupement(std::uint32_t Article, std::vector<std::uint8_t>& Net) {
    if (!ChercherRegroupementParNumero(Article)) return {};
    Net.assign(9, 0xEE);
    EXPECT_TRUE(VelRegroupementCours::LigneVersNet(LigneRegroupement(), Net.data(), 0, GM_Modification));
    return {{"nom", LigneRegroupement()->Nom.Texte()}};
}

// The record written back: the identifier at 4 and the text at 8 of a memo, the name of a grouping.
std::vector<std::uint8_t> Attendu(const std::string& Tag, const TChamps& C) {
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
    const std::filesystem::path dossier = TV_ECHANTILLON;
    const std::vector<std::uint8_t> flux = Lire(dossier / "DEMO.flux");
    ASSERT_GT(flux.size(), 256u);
    TVelNetBase base;
    DefinirNetBaseZero(&base);
    CompteursTables().fill(0);
    plateforme::TMemoryStream entree;
    entree.Write(flux.data(), static_cast<int64_t>(flux.size()));
    entree.SetPosition(0);
    const std::filesystem::path donnees = std::filesystem::temp_directory_path() / "echantillon_memos";
    ASSERT_EQ(LireBaseDepuisFlux(base, entree, donnees.string()), nullptr);

    std::map<std::string, int> lignes;
    bool compteur = false;
    std::ifstream manifeste(dossier / "DEMO.manifeste.txt");
    std::string ligne;
    while (std::getline(manifeste, ligne)) {
        std::istringstream l(ligne);
        std::string mot, tag, symbole;
        l >> mot;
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
        if (tag != ".MCR" && tag != ".RGC") continue;
        std::vector<std::uint8_t> net;
        const TChamps lu = tag == ".MCR" ? Memo(article, net) : Regroupement(article, net);
        const TChamps attendu = Champs(l);
        EXPECT_EQ(lu, attendu) << tag << " " << article << " " << symbole;
        if (!lu.empty()) EXPECT_EQ(net, Attendu(tag, attendu)) << tag << " " << article;
        ++lignes[tag];
    }
    EXPECT_TRUE(compteur);
    EXPECT_EQ(lignes[".MCR"], 3);
    EXPECT_EQ(lignes[".RGC"], 1);
    EXPECT_EQ(XiNombreArticles(VelMemoCours::Table), 3u);
    EXPECT_EQ(XiNombreArticles(VelRegroupementCours::Table), 1u);

    LibererTablesReplique();
    DefinirNetBaseZero(nullptr);
    std::filesystem::remove_all(donnees);
}

}  // namespace
