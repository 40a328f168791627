// Test tables of the network data tests: an Xi row of 16 bytes {Numero, Ident, Valeur, Drapeaux} and a
// network record of 8 bytes {Ident, Valeur} (or 4 bytes {Ident} for the 4-byte tables), with the
// conversions and locators that the table units give, over Xi tables kept in numbered slots (the
// procedures are plain functions). Also the files of the tests: whole-file reads and writes, and a folder of
// its own for each test.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "clientserver/data/net_base.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "dataengines/xi/xi.h"

namespace essai {

inline std::vector<uint8_t> LireFichier(const std::filesystem::path& P) {
    std::ifstream f(P, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

inline void EcrireFichier(const std::filesystem::path& P, const std::vector<uint8_t>& B) {
    std::ofstream f(P, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(B.data()), static_cast<std::streamsize>(B.size()));
}

// An empty folder for the running test, named after Prefixe, the process and the test (the test removes it).
inline std::filesystem::path CreerDossierDuTest(const std::string& Prefixe) {
    const std::filesystem::path dossier = std::filesystem::temp_directory_path() /
                                          (Prefixe + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dossier);
    std::filesystem::create_directories(dossier);
    return dossier;
}

struct LigneEssai {
    uint32_t Numero;
    uint32_t Ident;
    uint32_t Valeur;
    uint32_t Drapeaux;
};

// A network record whose Valeur is this fails to convert to a row; a row whose Valeur is kValeurIllisible
// fails to convert back.
inline constexpr uint32_t kValeurRefusee = 0xBADBAD;
inline constexpr uint32_t kValeurIllisible = 0xBAD0;

inline uint32_t Mot(const void* p, size_t i) {
    uint32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(p) + 4 * i, 4);
    return v;
}

inline bool NetVersLigne8(const void* S, void* D, uint32_t Numero, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    if (Mot(S, 1) == kValeurRefusee) return false;
    auto* l = static_cast<LigneEssai*>(D);
    l->Numero = Numero;
    l->Ident = Mot(S, 0);
    l->Valeur = Mot(S, 1);
    return true;
}

inline bool LigneVersNet8(const void* S, void* D, uint32_t, TypeGenreModif) {
    const auto* l = static_cast<const LigneEssai*>(S);
    if (l->Valeur == kValeurIllisible) return false;
    std::memcpy(D, &l->Ident, 4);
    std::memcpy(static_cast<uint8_t*>(D) + 4, &l->Valeur, 4);
    return true;
}

inline bool NetVersLigne4(const void* S, void* D, uint32_t Numero, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    auto* l = static_cast<LigneEssai*>(D);
    l->Numero = Numero;
    l->Ident = Mot(S, 0);
    l->Valeur = 0;
    return true;
}

inline bool LigneVersNet4(const void* S, void* D, uint32_t, TypeGenreModif) {
    std::memcpy(D, &static_cast<const LigneEssai*>(S)->Ident, 4);
    return true;
}

// Slot N: an Xi table with key 1 on Numero and key 2 on Ident (unique or not).
template <int N>
struct Emplacement {
    static inline TypeTableXi Table = nullptr;

    static LigneEssai* Ligne() { return static_cast<LigneEssai*>(Table); }

    static void Creer(bool IdentUnique) {
        Detruire();
        XiCreerTable(Table, 0, sizeof(LigneEssai), 2);
        XiDefinirCle(Table, 1, 1, false);
        XiDefinirChampCle(Table, 1, 1, &Ligne()->Numero, 4, ComparerCardinal);
        XiDefinirCle(Table, 2, 1, IdentUnique);
        XiDefinirChampCle(Table, 2, 1, &Ligne()->Ident, 4, ComparerCardinal);
    }
    static void Detruire() {
        if (Table != nullptr) XiDetruireTable(Table);
        Table = nullptr;
    }

    // ProcArticleExiste: the row whose Numero is N becomes current; else the previous row stays current.
    static bool Existe(uint32_t Numero) {
        const uint32_t avant = XiNumeroCourant(Table);
        Ligne()->Numero = Numero;
        XiChercherParCle(Table, 1);
        if (XiStatut == 1) return true;
        if (avant != 0)
            XiLireNumero(Table, avant);
        else
            std::memset(Table, 0, sizeof(LigneEssai));
        return false;
    }
    // ProcLocaliserArticle: by Ident.
    static bool Localiser(uint32_t Ident) {
        const uint32_t avant = XiNumeroCourant(Table);
        Ligne()->Ident = Ident;
        XiChercherParCle(Table, 2);
        if (XiStatut == 1) return true;
        if (avant != 0) XiLireNumero(Table, avant);
        return false;
    }

    // The rows in key-0 order as {Numero, Ident, Valeur}.
    static std::vector<std::vector<uint32_t>> Lignes() {
        std::vector<std::vector<uint32_t>> r;
        XiSauverPointeur(Table);
        for (bool ok = XiPremier(Table, 0); ok; ok = XiSuivant(Table, 0))
            r.push_back({Ligne()->Numero, Ligne()->Ident, Ligne()->Valeur});
        XiRestaurerPointeur(Table);
        return r;
    }
};

// A table declared with the slot's procedures.
template <int N, class T = TNetXi>
T* DeclarerEssai(TNetBase& Base, const std::string& Tag, int32_t Taille = 8, const std::string& Nom = "") {
    T* t = Base.template AjouterNetXi<T>(&Emplacement<N>::Table, Taille, Nom.empty() ? Tag : Nom, Tag, true,
                                         false);
    t->ProcConvertionNetXiToXi = Taille == 4 ? &NetVersLigne4 : &NetVersLigne8;
    t->ProcConvertionXiToNetXi = Taille == 4 ? &LigneVersNet4 : &LigneVersNet8;
    t->ProcArticleExiste = &Emplacement<N>::Existe;
    t->ProcLocaliserArticle = &Emplacement<N>::Localiser;
    return t;
}

// Little-endian byte builders for the hand-made fixtures.
inline void Ajouter32(std::vector<uint8_t>& B, uint32_t V) {
    for (int i = 0; i < 4; ++i)
        B.push_back(static_cast<uint8_t>(V >> (8 * i)));
}
inline void AjouterFF(std::vector<uint8_t>& B, size_t N) {
    B.insert(B.end(), N, 0xFF);
}
inline void AjouterChaine(std::vector<uint8_t>& B, const std::string& S) {
    Ajouter32(B, static_cast<uint32_t>(S.size()));
    B.insert(B.end(), S.begin(), S.end());
}
// A table content of 8-byte records: {Ident, Valeur} pairs; an Ident of 0xFFFFFFFF with Valeur 0xFFFFFFFF
// is a free place.
inline std::vector<uint8_t> Contenu8(const std::vector<std::pair<uint32_t, uint32_t>>& Articles) {
    std::vector<uint8_t> b;
    AjouterFF(b, 8);
    for (auto [i, v] : Articles) {
        Ajouter32(b, i);
        Ajouter32(b, v);
    }
    return b;
}

}  // namespace essai
