// Test support shared by the table tests: a base version of the product, network records built from their
// bytes (little-endian numbers, short texts as a length byte then the characters, padded with zeros), and a
// network order applied to a table of network base 0 as the data client would apply it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/data/net_base.h"
#include "clientserver/data/net_xi.h"
#include "foundation/results/erreur.h"
#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"

namespace essai_octets {

using Octets = std::vector<std::uint8_t>;

inline TypeVersion Version(std::uint32_t Majeur, std::uint32_t Mineur, std::uint32_t Release,
                           std::uint32_t Build = 0) {
    TypeVersion v;
    v.SetNom("TORVENDALIQUE");
    v.Majeur = Majeur;
    v.Mineur = Mineur;
    v.Release = Release;
    v.Build = Build;
    return v;
}

inline Octets Entier(std::uint32_t v) {
    Octets o(4, 0);
    EncoderFixe32(o.data(), v);
    return o;
}

// A short text in a field of Taille bytes (Taille must exceed the text's length).
inline Octets Chaine(const std::string& Texte, std::size_t Taille) {
    Octets o(Taille, 0);
    o[0] = static_cast<std::uint8_t>(Texte.size());
    std::memcpy(o.data() + 1, Texte.data(), Texte.size());
    return o;
}

inline Octets Concatener(std::initializer_list<Octets> Parties) {
    Octets o;
    for (const Octets& p : Parties)
        o.insert(o.end(), p.begin(), p.end());
    return o;
}

// The network order Genre on article Article of the table of index Indice (its record at most
// kTailleMaxArticleOrdre bytes of Enregistrement), applied through that table's network layer in network base
// Base: the order's error, nullptr when none.
inline TErreur* AppliquerOrdre(TVelNetBase& Base, std::int32_t Indice, TypeGenreModif Genre,
                               std::uint32_t Article, const Octets& Enregistrement = {}) {
    auto o = std::make_unique<TypeOrdreModification>();
    o->Genre = Genre;
    o->NumeroTable = NumerosTables()[static_cast<std::size_t>(Indice)];
    o->NumeroArticle = static_cast<std::int32_t>(Article);
    if (!Enregistrement.empty())
        std::memcpy(o->Article, Enregistrement.data(),
                    std::min<std::size_t>(Enregistrement.size(), kTailleMaxArticleOrdre));
    auto* table = dynamic_cast<TNetXi*>(Base.GetDonnee(o->NumeroTable));
    return table->AppliquerModification(*o);
}

}  // namespace essai_octets
