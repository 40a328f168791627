// Test support: the end of an executable carrying debug information, built byte by byte.
//
// ImageDebugExemple() is the region from Base to the end of the file (pile_appels_infos_debug.h), holding:
//   names   1 "C:\src\Alpha.pas", 2 "Beta.pas", 3 "Routine1", 4 "Routine2", 5 "Param1", 6 "Param2",
//           7 "RegA", 8 "/usr/src/Gamma.pas"
//   symbols a stack parameter before any routine (passed over); Routine1 at 0x100, length 0x20, with
//           Param1 (stack, -4), RegA (register), Param2 (stack, -24); a routine without a name and a
//           parameter naming name 99 (both passed over); Routine2 at 0x200, length 0x40; a record of an
//           unknown kind; a zero length.
//   lines   Alpha.pas: 0x100 -> 10, 0x110 -> 12, 0x11C -> 15; a file without a name and one with no pairs
//           (passed over); Beta.pas: 0x200 -> 100, 0x230 -> 105; Gamma.pas (named with "/"): 0x300 -> 1.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace test_pile {

class Octets {
  public:
    std::vector<std::uint8_t> b;

    std::size_t pos() const { return b.size(); }
    Octets& u8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Octets& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Octets& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Octets& texte(const std::string& s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Octets& zeros(std::size_t n) {
        b.insert(b.end(), n, 0);
        return *this;
    }
    void poser32(std::size_t p, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[p + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void ajouter(const Octets& o) { b.insert(b.end(), o.b.begin(), o.b.end()); }
};

// A symbol record of the given kind and total size, with u32 fields at the given offsets.
inline Octets Symbole(std::uint16_t genre, std::uint16_t taille,
                      std::initializer_list<std::pair<std::size_t, std::uint32_t>> champs) {
    Octets r;
    r.u16(static_cast<std::uint16_t>(taille - 2)).u16(genre).zeros(taille - 4);
    for (const auto& [pos, valeur] : champs)
        r.poser32(pos, valeur);
    return r;
}

inline Octets Routine(std::uint32_t debut, std::uint32_t longueur, std::uint32_t nom) {
    return Symbole(0x204, 44, {{16, longueur}, {28, debut}, {40, nom}});
}
inline Octets ParametrePile(std::int32_t decalage, std::uint32_t nom) {
    return Symbole(0x200, 16, {{4, static_cast<std::uint32_t>(decalage)}, {12, nom}});
}
inline Octets ParametreRegistre(std::uint32_t nom) {
    return Symbole(2, 14, {{10, nom}});
}

struct Fichier {
    std::uint32_t nom;
    std::vector<std::pair<std::uint32_t, std::uint16_t>> paires;
};

inline Octets Lignes(const std::vector<Fichier>& fichiers) {
    Octets d;
    d.u16(static_cast<std::uint16_t>(fichiers.size()));
    const std::size_t table = d.pos();
    d.zeros(4 * fichiers.size());
    for (std::size_t f = 0; f < fichiers.size(); ++f) {
        d.poser32(table + 4 * f, static_cast<std::uint32_t>(d.pos()));
        const std::size_t enregistrement = d.pos();
        d.u16(0).u32(fichiers[f].nom).u32(0);
        d.poser32(enregistrement + 6, static_cast<std::uint32_t>(d.pos()));
        d.u16(0).u16(static_cast<std::uint16_t>(fichiers[f].paires.size()));
        for (const auto& p : fichiers[f].paires)
            d.u32(p.first);
        for (const auto& p : fichiers[f].paires)
            d.u16(p.second);
    }
    return d;
}

inline std::vector<std::uint8_t> ImageDebugExemple() {
    Octets noms;
    const std::vector<std::string> n = {
        "C:\\src\\Alpha.pas", "Beta.pas", "Routine1", "Routine2", "Param1", "Param2", "RegA",
        "/usr/src/Gamma.pas"};
    noms.u32(static_cast<std::uint32_t>(n.size()));
    for (const auto& s : n)
        noms.u8(static_cast<std::uint8_t>(s.size())).texte(s).u8(0);

    Octets symboles;
    symboles.zeros(4);
    for (const Octets& r : {ParametrePile(-8, 5), Routine(0x100, 0x20, 3), ParametrePile(-4, 5),
                            ParametreRegistre(7), ParametrePile(-24, 6), Routine(0x180, 0x10, 0),
                            ParametrePile(-12, 99), Routine(0x200, 0x40, 4), Symbole(0x999, 4, {})})
        symboles.ajouter(r);
    symboles.u16(0);

    const Octets lignes = Lignes({{1, {{0x100, 10}, {0x110, 12}, {0x11C, 15}}},
                                  {0, {{0x120, 20}}},
                                  {2, {}},
                                  {2, {{0x200, 100}, {0x230, 105}}},
                                  {8, {{0x300, 1}}}});

    // Region: signature, directory offset, the three data, the directory.
    Octets r;
    r.texte("FB0A").u32(0);
    struct Entree {
        std::uint16_t genre;
        std::uint32_t pos, taille;
    };
    std::vector<Entree> entrees;
    // The names come last in the directory: they are read first all the same.
    for (const auto& [genre, donnees] :
         {std::pair<std::uint16_t, const Octets*>{0x127, &lignes}, {0x125, &symboles}, {0x130, &noms}}) {
        entrees.push_back(
            {genre, static_cast<std::uint32_t>(r.pos()), static_cast<std::uint32_t>(donnees->b.size())});
        r.ajouter(*donnees);
    }
    r.poser32(4, static_cast<std::uint32_t>(r.pos()));
    r.u16(8).u16(16).u16(static_cast<std::uint16_t>(entrees.size())).u16(0);
    for (const auto& e : entrees)
        r.u16(e.genre).u16(0).u32(e.pos).u32(e.taille).u32(0);
    return r.b;
}

}  // namespace test_pile
