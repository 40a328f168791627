// Test support for the sample base (TV_ECHANTILLON, written by tools/basegen): its whole-base stream
// DEMO.flux read into a replica, its manifest DEMO.manifeste.txt read line by line, and the forms in which
// the manifest writes a row's fields.
//
// The manifest's lines: "table NUMBER TAG size=N rows=N", "counter INDEX VALUE" and
// "row TAG NUMBER SYMBOL name="value" ..." (values in UTF-8, backslash escapes before '"' and '\').
//
// Charger reads the stream into Base, made network base 0, its data files under the temporary folder
// Donnees(Nom); Liberer frees the replica's tables, unsets network base 0 and removes that folder. Charger is
// a void routine with fatal assertions: call it as ASSERT_NO_FATAL_FAILURE(echantillon::Charger(...)).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "clientserver/data/net_base.h"
#include "foundation/system/domaine_hebdomadaire.h"
#include "platform/streams/flux_memoire.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/resources/references_reseau.h"

namespace echantillon {

using TChamps = std::map<std::string, std::string>;

inline std::filesystem::path Dossier() {
    return TV_ECHANTILLON;
}

inline std::vector<std::uint8_t> LireFichier(const std::filesystem::path& P) {
    std::ifstream f(P, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), {});
}

inline std::vector<std::uint8_t> LireFlux() {
    return LireFichier(Dossier() / "DEMO.flux");
}

inline std::filesystem::path Donnees(const std::string& Nom) {
    return std::filesystem::temp_directory_path() / Nom;
}

// Flux read into Base (network base 0 must already be Base): the reader's error, nullptr when read.
inline TErreur* LireDansBase(TVelNetBase& Base, const std::vector<std::uint8_t>& Flux,
                             const std::string& Nom) {
    plateforme::TMemoryStream entree;
    entree.Write(Flux.data(), static_cast<std::int64_t>(Flux.size()));
    entree.SetPosition(0);
    return LireBaseDepuisFlux(Base, entree, Donnees(Nom).string());
}

inline void Charger(TVelNetBase& Base, const std::string& Nom) {
    const std::vector<std::uint8_t> flux = LireFlux();
    ASSERT_GT(flux.size(), 256u);
    DefinirNetBaseZero(&Base);
    ASSERT_EQ(LireDansBase(Base, flux, Nom), nullptr);
}

inline void Liberer(const std::string& Nom) {
    LibererTablesReplique();
    DefinirNetBaseZero(nullptr);
    std::filesystem::remove_all(Donnees(Nom));
}

inline std::vector<std::string> LignesManifeste() {
    std::ifstream manifeste(Dossier() / "DEMO.manifeste.txt");
    std::vector<std::string> lignes;
    for (std::string ligne; std::getline(manifeste, ligne);)
        lignes.push_back(ligne);
    return lignes;
}

// A "row" line of the manifest: the whole line, its table's tag and the row's network number.
struct TLigneManifeste {
    std::string Texte;
    std::string Tag;
    std::uint32_t Numero = 0;
};

// The manifest's "row" lines of the tables whose tags are in Tags, in the manifest's order.
inline std::vector<TLigneManifeste> LignesDesTables(const std::set<std::string>& Tags) {
    std::vector<TLigneManifeste> lignes;
    for (const std::string& ligne : LignesManifeste()) {
        std::istringstream l(ligne);
        std::string mot;
        TLigneManifeste r{ligne, {}, 0};
        l >> mot >> r.Tag >> r.Numero;
        if (mot == "row" && Tags.count(r.Tag) != 0) lignes.push_back(std::move(r));
    }
    return lignes;
}

// The name="value" pairs read from L to its end (escapes resolved, values as written).
inline TChamps LireChamps(std::istream& L) {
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
        c[nom] = valeur;
        nom.clear();
    }
    return c;
}

// The fields of a "row" line: the pairs after its first four words.
inline TChamps ChampsDeLigne(const std::string& Ligne) {
    std::istringstream l(Ligne);
    std::string mot;
    for (int mots = 0; mots < 4; ++mots)
        l >> mot;
    return LireChamps(l);
}

// Every field the manifest lists (Attendus) is among the row's fields (Obtenus) with the same value; Compares
// counts the fields compared.
inline void Comparer(const TChamps& Attendus, const TChamps& Obtenus, int& Compares) {
    for (const auto& [nom, valeur] : Attendus) {
        const auto o = Obtenus.find(nom);
        ASSERT_NE(o, Obtenus.end()) << nom;
        EXPECT_EQ(o->second, valeur) << nom;
        ++Compares;
    }
}

// The manifest's UTF-8 text in the rows' code page (the sample's texts keep to Latin-1, which CP1252 holds
// at the same codes from 0xA0 on); "?" for anything else.
inline std::string VersCP1252(const std::string& Utf8) {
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

inline TChamps VersCP1252(TChamps C) {
    for (auto& [nom, valeur] : C)
        valeur = VersCP1252(valeur);
    return C;
}

// A tag and a network number as the manifest writes a reference: "0", or "TAG@number".
inline std::string Ref(const std::string& Tag, std::uint32_t Numero) {
    return Numero == 0 ? "0" : Tag + "@" + std::to_string(Numero);
}

// The reference held by a row of table Indice to record Enregistrement of that table.
inline std::string Reference(std::int32_t Indice, std::uint32_t Enregistrement) {
    return Ref(kTablesReplique[static_cast<std::size_t>(Indice)].Tag,
               ReferenceDEnregistrement(Indice, Enregistrement));
}

// The weeks 1..52 for which Contient(week) holds, as runs "a-b" (one week as its number) separated by ",".
template <class F>
std::string SuitesSemaines(F Contient) {
    std::string t;
    for (int s = 1; s <= 52;) {
        if (!Contient(s)) {
            ++s;
            continue;
        }
        int fin = s;
        while (fin < 52 && Contient(fin + 1))
            ++fin;
        if (!t.empty()) t += ',';
        t += std::to_string(s);
        if (fin > s) t += "-" + std::to_string(fin);
        s = fin + 1;
    }
    return t;
}

inline std::string Semaines(const TypeDomaineHebdomadaire& D) {
    return SuitesSemaines([&D](int s) { return D.Contient(s); });
}

// The civil date of a day count from 1899-12-30, as "yyyy-mm-dd".
inline std::string Date(double Jours) {
    using namespace std::chrono;
    const year_month_day j{sys_days{1899y / 12 / 30} + days{static_cast<int>(Jours)}};
    char t[16];
    std::snprintf(t, sizeof t, "%04d-%02u-%02u", static_cast<int>(j.year()), static_cast<unsigned>(j.month()),
                  static_cast<unsigned>(j.day()));
    return t;
}

}  // namespace echantillon
