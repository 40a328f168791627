#include "dataengines/xi/liste_numeros.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "dataengines/xi/memoire.h"

namespace {

// An initialised list that frees itself.
struct Liste {
    TypeListeNumeros L;
    Liste() { ListeNumerosInitialiser(L); }
    Liste(std::initializer_list<std::uint32_t> valeurs) : Liste() {
        for (std::uint32_t v : valeurs)
            ListeNumerosAjouter(v, L);
    }
    ~Liste() { ListeNumerosLiberer(L); }
    std::vector<std::uint32_t> Valeurs() const { return {L.Elements, L.Elements + L.Nombre}; }
};

using V = std::vector<std::uint32_t>;

TEST(ListeNumeros, InitialiseFreeAndEmpty) {
    Liste l{1, 2};
    EXPECT_EQ(l.L.Capacite, 5u);
    ListeNumerosVider(l.L);
    EXPECT_EQ(l.L.Capacite, 5u);
    EXPECT_EQ(l.L.Nombre, 0u);
    ASSERT_NE(l.L.Elements, nullptr);
    ListeNumerosLiberer(l.L);
    EXPECT_EQ(l.L.Capacite, 0u);
    EXPECT_EQ(l.L.Elements, nullptr);
}

TEST(ListeNumeros, SortedInsertionAndCapacitySteps) {
    Liste l;
    std::vector<bool> reponses;
    for (std::uint32_t v : {5, 3, 9, 3})
        reponses.push_back(ListeNumerosInserer(v, l.L));
    EXPECT_EQ(reponses, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(l.Valeurs(), (V{3, 5, 9}));
    EXPECT_EQ(l.L.Capacite, 5u);
    ListeNumerosInsererValeur(l.L, 1);
    ListeNumerosInserer(7, l.L);
    EXPECT_EQ(l.L.Capacite, 5u);
    ListeNumerosInserer(0xFFFFFFFFu, l.L);  // a sixth distinct number
    EXPECT_EQ(l.L.Capacite, 10u);
    EXPECT_EQ(l.Valeurs(), (V{1, 3, 5, 7, 9, 0xFFFFFFFFu}));
    EXPECT_TRUE(ListeNumerosRetirer(7, l.L));
    EXPECT_FALSE(ListeNumerosRetirer(7, l.L));
    EXPECT_EQ(l.L.Capacite, 5u);  // back down to 5 items
    EXPECT_EQ(l.Valeurs(), (V{1, 3, 5, 9, 0xFFFFFFFFu}));
    while (l.L.Nombre > 0)
        ListeNumerosSupprimerRang(1, l.L);
    EXPECT_EQ(l.L.Capacite, 0u);
    EXPECT_EQ(l.L.Elements, nullptr);
    EXPECT_TRUE(ListeNumerosInserer(4, l.L));  // grows again from nothing
    EXPECT_EQ(l.L.Capacite, 5u);
}

TEST(ListeNumeros, SearchPositions) {
    Liste vide;
    std::uint32_t position = 99;
    EXPECT_FALSE(ListeNumerosChercher(4, vide.L, position));
    EXPECT_EQ(position, 1u);

    Liste l{10, 20, 30};
    struct Cas {
        std::uint32_t v, position;
        bool trouve;
    };
    for (const Cas& c :
         {Cas{5, 1, false}, Cas{10, 1, true}, Cas{15, 2, false}, Cas{30, 3, true}, Cas{31, 4, false}}) {
        EXPECT_EQ(ListeNumerosChercher(c.v, l.L, position), c.trouve) << c.v;
        EXPECT_EQ(position, c.position) << c.v;
        EXPECT_EQ(ListeNumerosPosition(c.v, l.L), c.position);
        EXPECT_EQ(ListeNumerosContient(l.L, c.v), c.trouve);
    }
}

TEST(ListeNumeros, RemovalByPositionRefusesOutOfRange) {
    Liste l{1, 2, 3};
    EXPECT_FALSE(ListeNumerosSupprimerRang(0, l.L));
    EXPECT_FALSE(ListeNumerosSupprimerRang(4, l.L));
    EXPECT_TRUE(ListeNumerosSupprimerRang(2, l.L));
    EXPECT_EQ(l.Valeurs(), (V{1, 3}));
    EXPECT_EQ(l.L.Elements[2], 0u);  // the vacated entry is zeroed
}

TEST(ListeNumeros, AppendSortCopy) {
    Liste l{9, 1, 7, 1, 3, 8};
    EXPECT_EQ(l.L.Capacite, 10u);
    ListeNumerosTrier(l.L);
    EXPECT_EQ(l.Valeurs(), (V{1, 1, 3, 7, 8, 9}));

    TypeListeNumeros copie;
    ListeNumerosCopier(l.L, copie);
    EXPECT_EQ(copie.Capacite, 10u);
    EXPECT_EQ(copie.Nombre, 6u);
    EXPECT_NE(copie.Elements, l.L.Elements);
    EXPECT_EQ(0, std::memcmp(copie.Elements, l.L.Elements, 40));
    ListeNumerosLiberer(copie);

    TypeListeNumeros rien;
    ListeNumerosCopier(copie, rien);  // a source without block gives none
    EXPECT_EQ(rien.Elements, nullptr);
}

TEST(ListeNumeros, Merge) {
    struct Cas {
        V source, destination, attendu;
    };
    const Cas cas[] = {
        {{2, 4, 6}, {1, 4, 7}, {1, 2, 4, 6, 7}},
        {{}, {1, 2}, {1, 2}},
        {{8, 9}, {1, 2}, {1, 2, 8, 9}},
        {{1, 2}, {8, 9}, {1, 2, 8, 9}},
        {{1, 2, 3, 4, 5, 6, 7}, {}, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Cas& c : cas) {
        Liste s, d;
        for (auto v : c.source)
            ListeNumerosAjouter(v, s.L);
        for (auto v : c.destination)
            ListeNumerosAjouter(v, d.L);
        ListeNumerosFusionner(s.L, d.L);
        EXPECT_EQ(d.Valeurs(), c.attendu);
        EXPECT_GE(d.L.Capacite, d.L.Nombre);
        EXPECT_EQ(d.L.Capacite % 5, 0u);
    }
    Liste s{3, 1};
    TypeListeNumeros sansBloc{};
    ListeNumerosFusionner(s.L, sansBloc);  // no block: a copy
    EXPECT_EQ(sansBloc.Nombre, 2u);
    EXPECT_EQ(sansBloc.Elements[0], 3u);
    ListeNumerosLiberer(sansBloc);
}

TEST(ListeNumeros, Compare) {
    struct Cas {
        V a, b;
        std::int32_t attendu;
    };
    const Cas cas[] = {{{0, 5}, {1, 2, 3}, -1}, {{1, 2}, {1, 3}, -1}, {{1, 3}, {1, 2}, 1},
                       {{1, 2}, {1, 2}, 0},     {{}, {}, 0},          {{0xFFFFFFFFu}, {1}, 1}};
    for (const Cas& c : cas) {
        Liste a, b;
        for (auto v : c.a)
            ListeNumerosAjouter(v, a.L);
        for (auto v : c.b)
            ListeNumerosAjouter(v, b.L);
        EXPECT_EQ(ListeNumerosComparer(a.L, b.L), c.attendu);
    }
}

TEST(ListeNumeros, BufferFormRoundTrip) {
    Liste l{7, 9};
    std::int32_t taille = 0;
    void* tampon = nullptr;
    ListeNumerosEcrire(l.L, taille, tampon);
    ASSERT_EQ(taille, 12);
    const unsigned char attendu[12] = {2, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(tampon, attendu, 12));

    for (int forme = 0; forme < 2; ++forme) {
        TypeListeNumeros lue;
        const void* apres = forme == 0 ? ListeNumerosLire(tampon, lue) : ListeNumerosLire(tampon, 12, lue);
        EXPECT_EQ(apres, static_cast<const unsigned char*>(tampon) + 12);
        EXPECT_EQ(ListeNumerosComparer(lue, l.L), 0);
        EXPECT_EQ(lue.Capacite, 5u);
        ListeNumerosLiberer(lue);
    }
    LibererMemoire(tampon);

    Liste onze;
    for (std::uint32_t v = 1; v <= 11; ++v)
        ListeNumerosAjouter(v, onze.L);
    ListeNumerosEcrire(onze.L, taille, tampon);
    TypeListeNumeros lue;
    ListeNumerosLire(tampon, static_cast<std::size_t>(taille), lue);
    EXPECT_EQ(lue.Capacite, onze.L.Capacite);  // as appends would leave it
    EXPECT_EQ(ListeNumerosComparer(lue, onze.L), 0);
    ListeNumerosLiberer(lue);
    LibererMemoire(tampon);

    Liste vide;
    ListeNumerosEcrire(vide.L, taille, tampon);
    EXPECT_EQ(taille, 4);
    LibererMemoire(tampon);
}

TEST(ListeNumeros, HostileBuffersAreRefused) {
    struct Cas {
        std::vector<unsigned char> octets;
        bool accepte;
    };
    const Cas cas[] = {
        {{}, false},                                    // no count
        {{1, 0, 0}, false},                             // short count
        {{2, 0, 0, 0, 7, 0, 0, 0}, false},              // count beyond the size
        {{0xFF, 0xFF, 0xFF, 0x7F}, false},              // huge count
        {{0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}, false},  // negative count
        {{1, 0, 0, 0, 7, 0, 0, 0, 0xAA}, true},         // trailing bytes are left alone
        {{0, 0, 0, 0}, true},
    };
    for (const Cas& c : cas) {
        TypeListeNumeros lue;
        const void* apres = ListeNumerosLire(c.octets.data(), c.octets.size(), lue);
        EXPECT_EQ(apres != nullptr, c.accepte) << c.octets.size();
        if (!c.accepte) {
            EXPECT_EQ(lue.Nombre, 0u);
        }
        ListeNumerosLiberer(lue);
    }
    const unsigned char negatif[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    TypeListeNumeros lue;
    EXPECT_EQ(ListeNumerosLire(negatif, lue), nullptr);
    EXPECT_EQ(lue.Nombre, 0u);
    ListeNumerosLiberer(lue);
}

}  // namespace
