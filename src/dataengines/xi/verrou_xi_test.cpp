#include "dataengines/xi/verrou_xi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "dataengines/xi/xi.h"

namespace {

struct Ligne {
    std::int32_t Cle;
    std::int32_t Valeur;
};

// A table of n rows ordered by Cle (key 1).
TypeTableXi TableDe(int n) {
    Ligne* t = nullptr;
    XiCreerTable(t, 0, sizeof(Ligne), 1);
    XiDefinirCle(t, 1, 1, false);
    XiDefinirChampCle(t, 1, 1, &t->Cle, 4, ComparerEntier);
    for (int i = 0; i < n; ++i) {
        t->Cle = n - i;
        t->Valeur = i;
        XiAjouter(t);
    }
    return t;
}

// Whether another thread gets the lock now, shared or exclusive.
bool PrisAilleurs(bool Partage) {
    bool pris = false;
    std::thread([&] {
        pris = Partage ? XiVerrou().try_lock_shared() : XiVerrou().try_lock();
        if (pris && Partage) XiVerrou().unlock_shared();
        if (pris && !Partage) XiVerrou().unlock();
    }).join();
    return pris;
}
bool PeutLireAilleurs() {
    return PrisAilleurs(true);
}
bool PeutEcrireAilleurs() {
    return PrisAilleurs(false);
}

TEST(VerrouXi, LEcritureEstReentranteEtRelacheALaFin) {
    {
        TEcritureXi e1;
        {
            TEcritureXi e2;
            EXPECT_FALSE(PeutLireAilleurs());
        }
        EXPECT_FALSE(PeutLireAilleurs());
    }
    EXPECT_TRUE(PeutLireAilleurs());
    EXPECT_TRUE(PeutEcrireAilleurs());
}

TEST(VerrouXi, LesLecteursLisentEnsembleEtTiennentLEcrivainALEcart) {
    TypeTableXi t = TableDe(500);
    std::atomic<std::int64_t> somme{0};
    {
        TLectureXi lecture;
        EXPECT_TRUE(XiLectureSeule());
        EXPECT_TRUE(PeutLireAilleurs());
        EXPECT_FALSE(PeutEcrireAilleurs());
        std::thread autre([&] {
            TLectureXi l;
            TIterateurXi it(t, 1);
            for (bool ok = it.Premier(); ok; ok = it.Suivant())
                somme += static_cast<const Ligne*>(it.Article())->Valeur;
        });
        autre.join();
    }
    EXPECT_FALSE(XiLectureSeule());
    EXPECT_EQ(somme.load(), 499 * 500 / 2);
    EXPECT_TRUE(PeutEcrireAilleurs());
    XiDetruireTable(t);
}

// A writer waiting behind a reader goes before the readers that come after it: a steady flow of readers
// cannot hold the changes off.
TEST(VerrouXi, UnEcrivainQuiAttendPasseAvantLesNouveauxLecteurs) {
    std::atomic<bool> ecrit{false};
    std::thread ecrivain;
    {
        TLectureXi lecture;
        ecrivain = std::thread([&] {
            TEcritureXi e;
            ecrit = true;
        });
        while (PeutLireAilleurs())
            std::this_thread::yield();
        EXPECT_FALSE(ecrit.load());
    }
    ecrivain.join();
    EXPECT_TRUE(ecrit.load());
    EXPECT_TRUE(PeutLireAilleurs());
}

// Rows changed, positioned or by number, and a table made and destroyed inside one writer: the release
// prepares the changed tables still alive for the reads by rank (the destroyed one is forgotten: ASan would
// see it read), and those reads agree.
TEST(VerrouXi, LaFinDeLEcriturePrepareLesTablesChangees) {
    struct TCas {
        const char* Nom;
        void (*Changer)(TypeTableXi, int);
    };
    const TCas cas[] = {
        {"XiAjouter",
         [](TypeTableXi t, int i) {
             static_cast<Ligne*>(t)->Cle = 5000 + i;
             static_cast<Ligne*>(t)->Valeur = 0;
             XiAjouter(t);
         }},
        {"XiAjouterArticle",
         [](TypeTableXi t, int i) {
             const Ligne l{5000 + i, 0};
             XiAjouterArticle(t, &l);
         }},
        {"XiModifierArticle",
         [](TypeTableXi t, int i) {
             // Rows 2000 down to 1701 (keys 1 to 300, the first ones) move past the others.
             const Ligne l{5000 + i, 0};
             XiModifierArticle(t, static_cast<std::uint32_t>(2000 - i), &l);
         }},
        {"XiSupprimerArticle",
         [](TypeTableXi t, int i) { XiSupprimerArticle(t, static_cast<std::uint32_t>(2000 - i)); }},
    };
    for (const TCas& c : cas) {
        TypeTableXi t = TableDe(2000);
        XiPreparerLecture(t);
        {
            TEcritureXi e;
            TypeTableXi passagere = TableDe(10);
            XiDetruireTable(passagere);
            for (int i = 0; i < 300; ++i)
                c.Changer(t, i);
            EXPECT_FALSE(detail::XiInfos(t).LecturePreparee) << c.Nom;
        }
        EXPECT_TRUE(detail::XiInfos(t).LecturePreparee) << c.Nom;
        {
            TLectureXi lecture;
            TIterateurXi it(t, 1);
            const bool supprimes = std::string(c.Nom) == "XiSupprimerArticle";
            EXPECT_TRUE(it.Dernier()) << c.Nom;
            EXPECT_EQ(it.Rang(), supprimes                                   ? 1700u
                                 : c.Nom == std::string("XiModifierArticle") ? 2000u
                                                                             : 2300u)
                << c.Nom;
            EXPECT_EQ(static_cast<const Ligne*>(it.Article())->Cle, supprimes ? 2000 : 5299) << c.Nom;
        }
        XiDetruireTable(t);
    }
}

// The shared lock is re-entrant on its thread: a reader taking it again while a writer waits goes on (a
// second shared take would wait behind the writer, which waits for the first); the writer still goes
// before the readers of other threads, and gets in once the outermost scope ends. A reader inside its
// thread's writer takes nothing.
TEST(VerrouXi, LaLectureEstReentranteSurSonFil) {
    std::atomic<bool> ecrit{false};
    std::thread ecrivain;
    {
        TLectureXi lecture;
        ecrivain = std::thread([&] {
            TEcritureXi e;
            ecrit = true;
        });
        while (PeutLireAilleurs())
            std::this_thread::yield();
        {
            TLectureXi encore;
            EXPECT_TRUE(XiLectureSeule());
        }
        EXPECT_TRUE(XiLectureSeule());
        EXPECT_FALSE(PeutLireAilleurs());
        EXPECT_FALSE(ecrit.load());
    }
    ecrivain.join();
    EXPECT_TRUE(ecrit.load());
    EXPECT_FALSE(XiLectureSeule());
    {
        TEcritureXi e;
        {
            TLectureXi lecture;
            EXPECT_TRUE(XiLectureSeule());
            EXPECT_FALSE(PeutLireAilleurs());
        }
        EXPECT_FALSE(XiLectureSeule());
    }
    EXPECT_TRUE(PeutEcrireAilleurs());
}

// A copy made inside a writer is prepared for the reads by rank, though that writer did not change it.
TEST(VerrouXi, UneCopieFaiteDansLEcritureEstPreparee) {
    TypeTableXi t = TableDe(0);
    detail::XiFixerCapaciteBloc(t, 4);
    TypeTableXi copie = nullptr;
    {
        TEcritureXi e;
        for (int i = 0; i < 50; ++i) {
            const Ligne l{(i * 7) % 50, i};
            XiAjouterArticle(t, &l);
        }
        ASSERT_FALSE(detail::XiInfos(t).LecturePreparee);
        XiDupliquerTable(t, copie);
        EXPECT_TRUE(detail::XiInfos(copie).LecturePreparee);
    }
    EXPECT_TRUE(detail::XiInfos(copie).LecturePreparee);
    {
        TLectureXi lecture;
        TIterateurXi it(copie, 1);
        ASSERT_TRUE(it.LireRang(50));
        EXPECT_EQ(static_cast<const Ligne*>(it.Article())->Cle, 49);
    }
    XiDetruireTable(copie);
    XiDetruireTable(t);
}

// Changes of a table that no read-only thread has read are its thread's own, the lock held or not; those
// of a table readers read are free while the lock is not held (a load before the readers start).
TEST(VerrouXi, LesChangementsHorsEcritureQuiNeCroisentPasDeLecteur) {
    TypeTableXi lue = TableDe(3);
    TypeTableXi propre = TableDe(3);
    {
        TPorteeLectureSeuleXi portee;
        EXPECT_NE(XiVoirArticle(lue, 1), nullptr);
    }
    const Ligne l{9, 9};
    EXPECT_NE(XiAjouterArticle(lue, &l), 0u);
    std::atomic<bool> tenu{false}, fin{false};
    std::thread lecteur([&] {
        TLectureXi lecture;
        tenu = true;
        while (!fin)
            std::this_thread::yield();
    });
    while (!tenu)
        std::this_thread::yield();
    EXPECT_NE(XiAjouterArticle(propre, &l), 0u);
    EXPECT_TRUE(XiSupprimerArticle(propre, 1));
    fin = true;
    lecteur.join();
    XiDetruireTable(propre);
    XiDetruireTable(lue);
}

TEST(VerrouXi, UneTableFaiteDansLaPorteeEstALui) {
    TPorteeLectureSeuleXi portee;
    TypeTableXi t = TableDe(3);
    EXPECT_TRUE(XiPremier(t, 1));
    EXPECT_EQ(static_cast<Ligne*>(t)->Cle, 1);
    EXPECT_EQ(XiNumeroCourant(t), 3u);
    XiDetruireTable(t);
}

#ifdef TV_GARDES_XI
// A thread that holds the shared lock and asks for the exclusive one would wait for itself: stopped.
TEST(VerrouXiDeathTest, UnLecteurNeDevientPasEcrivain) {
    EXPECT_DEATH(
        {
            TLectureXi lecture;
            TEcritureXi ecriture;
        },
        "TEcritureXi by a thread that holds TLectureXi");
    EXPECT_DEATH(
        {
            TLectureXi lecture;
            TLectureXi encore;
            TEcritureXi ecriture;
        },
        "TEcritureXi by a thread that holds TLectureXi");
}

// A change outside a writer, of a table that readers read, while a reader holds the lock: stopped, naming
// the call.
TEST(VerrouXiDeathTest, UnChangementHorsEcritureAvecDesLecteurs) {
    struct TCas {
        const char* Nom;
        void (*Appel)(TypeTableXi);
    };
    const TCas cas[] = {
        {"XiAjouter", [](TypeTableXi h) { XiAjouter(h); }},
        {"XiModifier", [](TypeTableXi h) { XiModifier(h); }},
        {"XiSupprimer", [](TypeTableXi h) { XiSupprimer(h); }},
        {"XiAjouterArticle",
         [](TypeTableXi h) {
             const Ligne l{7, 7};
             XiAjouterArticle(h, &l);
         }},
        {"XiModifierArticle",
         [](TypeTableXi h) {
             const Ligne l{7, 7};
             XiModifierArticle(h, 1, &l);
         }},
        {"XiSupprimerArticle", [](TypeTableXi h) { XiSupprimerArticle(h, 1); }},
        {"XiDetruireTable", [](TypeTableXi h) { XiDetruireTable(h); }},
    };
    TypeTableXi t = TableDe(3);
    {
        TLectureXi lecture;
        Ligne l{};
        EXPECT_TRUE(XiCopierArticle(t, 1, &l));
    }
    ASSERT_TRUE(XiLireNumero(t, 2));
    for (const TCas& c : cas)
        EXPECT_DEATH(
            {
                std::atomic<bool> tenu{false};
                std::thread([&] {
                    TLectureXi lecture;
                    tenu = true;
                    for (;;)
                        std::this_thread::yield();
                }).detach();
                while (!tenu)
                    std::this_thread::yield();
                c.Appel(t);
            },
            std::string(c.Nom) + " outside a TEcritureXi")
            << c.Nom;
    XiDetruireTable(t);
}

// Every call that positions, changes or reads the position of a shared table stops a read-only thread.
TEST(VerrouXiDeathTest, UnLecteurNePositionneRien) {
    TypeTableXi t = TableDe(3);
    struct TCas {
        const char* Nom;
        void (*Appel)(TypeTableXi);
    };
    const TCas cas[] = {
        {"XiLireNumero", [](TypeTableXi h) { XiLireNumero(h, 1); }},
        {"XiLireRang", [](TypeTableXi h) { XiPremier(h, 1); }},
        {"XiRangCourant", [](TypeTableXi h) { XiSuivant(h, 1); }},
        {"XiChercherParCle", [](TypeTableXi h) { XiChercherParCle(h, 1); }},
        {"XiNumeroCourant", [](TypeTableXi h) { XiNumeroCourant(h); }},
        {"XiSauverPointeur", [](TypeTableXi h) { XiSauverPointeur(h); }},
        {"XiModifier", [](TypeTableXi h) { XiModifier(h); }},
        {"XiAjouter", [](TypeTableXi h) { XiAjouter(h); }},
        {"XiDetruireTable", [](TypeTableXi h) { XiDetruireTable(h); }},
        {"XiAjouterArticle", [](TypeTableXi h) { XiAjouterArticle(h, XiVoirArticle(h, 1)); }},
        {"XiModifierArticle", [](TypeTableXi h) { XiModifierArticle(h, 1, XiVoirArticle(h, 1)); }},
        {"XiSupprimerArticle", [](TypeTableXi h) { XiSupprimerArticle(h, 1); }},
    };
    for (const TCas& c : cas)
        EXPECT_DEATH(
            {
                TPorteeLectureSeuleXi portee;
                c.Appel(t);
            },
            c.Nom)
            << c.Nom;
    {
        // The reads without a position are allowed.
        TPorteeLectureSeuleXi portee;
        Ligne l{};
        EXPECT_TRUE(XiCopierArticle(t, 2, &l));
        EXPECT_EQ(l.Cle, 2);
        EXPECT_EQ(XiNombreArticles(t), 3u);
    }
    XiDetruireTable(t);
}
#endif

}  // namespace
