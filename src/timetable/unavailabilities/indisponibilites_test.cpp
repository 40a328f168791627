// The unavailabilities of resources and courses: both network layouts and the refused owner, the walk of a
// resource's rows with its week and kind filters, the copy and the deletion in local mode (notes, signals,
// the refused copy onto itself) and in request mode against the database-server test peer.
#include "timetable/unavailabilities/indisponibilites.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/essai_chemin_test.h"
#include "timetable/base/unite_table.h"
#include "timetable/courses/memos/fiche_cours.h"
#include "timetable/parameters/grille.h"
#include "timetable/resources/essai_replique_test.h"
#include "timetable/resources/operations_ressources.h"
#include "timetable/resources/ressource.h"

namespace {

using Octets = std::vector<std::uint8_t>;
using TIRS = TUniteTable<VelDisponibiliteRessource>;
using TICR = TUniteTable<VelDisponibiliteCours>;

// Weeks De to A inclusive; De above A gives an empty domain.
TypeDomaineHebdomadaire Semaines(std::int32_t De, std::int32_t A) {
    TypeDomaineHebdomadaire d;
    for (std::int32_t w = De; w <= A; ++w)
        d.Inclure(w);
    return d;
}

// Adds a resource whose Numero and external number are both Numero, and answers its record number,
// which the unavailability rows store as owner.
std::uint32_t AjouterRessource(std::int32_t Numero, TypeGenreRessource Genre, const char* Nom) {
    TypeArticleRessource* r = URessource::Ligne();
    ReinitialiserLigneRessource(*r, Genre, 0);
    r->Numero = Numero;
    r->Nom.Affecter(Nom);
    r->NumeroExterne = static_cast<std::uint32_t>(Numero);
    EXPECT_TRUE(XiAjouter(URessource::Table));
    return XiNumeroCourant(URessource::Table);
}

// Adds a row from a zeroed buffer and answers its record number; U picks the resources' or the
// courses' table.
template <class U>
std::uint32_t AjouterIndispo(std::int32_t Numero, std::uint32_t Proprietaire, std::uint8_t Genre,
                             std::int32_t Premiere, std::int32_t Derniere, TypeDomaineHebdomadaire Sem) {
    TypeArticleIndisponibilite* l = U::Ligne();
    *l = TypeArticleIndisponibilite{};
    l->Numero = Numero;
    l->Proprietaire = Proprietaire;
    l->Genre = Genre;
    l->PremierePlace = Premiere;
    l->DernierePlace = Derniere;
    l->Semaines = Sem;
    EXPECT_TRUE(XiAjouter(U::Table));
    return XiNumeroCourant(U::Table);
}

// The rows of an owner, as (kind, first place, last place).
template <class U>
std::vector<std::vector<std::int32_t>> Lignes(std::uint32_t Proprietaire) {
    // Walks the whole table by key 2 and keeps the owner's rows, so they come in key order: kind 0
    // first, then kind 1 in the order the key keeps equal entries.
    std::vector<std::vector<std::int32_t>> r;
    for (bool ok = XiPremier(U::Table, kCleIndispoProprietaire); ok;
         ok = XiSuivant(U::Table, kCleIndispoProprietaire))
        if (U::Ligne()->Proprietaire == Proprietaire)
            r.push_back({U::Ligne()->Genre, U::Ligne()->PremierePlace, U::Ligne()->DernierePlace});
    return r;
}

// Each test starts with three resources and two records added to table 27, which the course
// unavailabilities name as owners.
class Indisponibilites : public essai_replique::TBaseEssai {
  protected:
    void SetUp() override {
        TBaseEssai::SetUp();
        prof = AjouterRessource(1000, GR_Enseignant, "DURAND");
        autre = AjouterRessource(2000, GR_Enseignant, "MARTIN");
        salle = AjouterRessource(3000, GR_Salle, "A101");
        cours = AjouterBrut(27, 500);
        cours2 = AjouterBrut(27, 600);
    }
    std::uint32_t prof = 0, autre = 0, salle = 0, cours = 0, cours2 = 0;
};

TEST_F(Indisponibilites, RecordsOfBothLayoutsAndTheirOwners) {
    TypeArticleIndisponibilite l{};
    // Current layout: the kind is read.
    Octets net(24, 0);
    EncoderFixe32(net.data(), 1000);
    net[4] = 0;
    EncoderFixe32(net.data() + 8, 4);
    EncoderFixe32(net.data() + 12, 7);
    const TypeDomaineHebdomadaire s = Semaines(3, 9);
    std::memcpy(net.data() + 16, s.Octets.data(), 7);
    ASSERT_TRUE(VelDisponibiliteRessource::NetVersLigne(net.data(), &l, 77, GM_Creation));
    EXPECT_EQ(l.Numero, 77);
    EXPECT_EQ(l.Proprietaire, prof);
    EXPECT_EQ(l.Genre, 0);
    EXPECT_EQ(l.PremierePlace, 4);
    EXPECT_EQ(l.DernierePlace, 7);
    EXPECT_EQ(l.Semaines, s);
    // Filled with 0xee so the equality proves every one of the 24 bytes is written, padding
    // included.
    Octets retour(24, 0xee);
    ASSERT_TRUE(VelDisponibiliteRessource::LigneVersNet(&l, retour.data(), 78, GM_Modification));
    // Writing goes back from record prof to Numero 1000, giving the same image.
    EXPECT_EQ(retour, net);

    // Older layout (below 3.0.0): 20 bytes without a kind, always kind 1.
    Octets ancien(20, 0);
    EncoderFixe32(ancien.data(), 2000);
    EncoderFixe32(ancien.data() + 4, 10);
    EncoderFixe32(ancien.data() + 8, 12);
    std::memcpy(ancien.data() + 12, s.Octets.data(), 7);
    // The layout is chosen from TailleNet, so it is switched for this one read.
    VelDisponibiliteRessource::TailleNet = 20;
    const bool lu = VelDisponibiliteRessource::NetVersLigne(ancien.data(), &l, 79, GM_Creation);
    // Restored before the assertion, so a failure cannot leave later tests on 20 bytes.
    VelDisponibiliteRessource::TailleNet = 24;
    ASSERT_TRUE(lu);
    EXPECT_EQ(l.Genre, kGenreIndisponibilite);
    EXPECT_EQ(l.Proprietaire, autre);
    EXPECT_EQ(l.PremierePlace, 10);
    EXPECT_EQ(l.DernierePlace, 12);
    EXPECT_EQ(l.Semaines, s);

    // A course's unavailability names the course; an unknown owner is refused; a deletion needs nothing.
    EncoderFixe32(net.data(), 600);
    ASSERT_TRUE(VelDisponibiliteCours::NetVersLigne(net.data(), &l, 80, GM_Creation));
    EXPECT_EQ(l.Proprietaire, cours2);
    EncoderFixe32(net.data(), 601);
    EXPECT_FALSE(VelDisponibiliteCours::NetVersLigne(net.data(), &l, 81, GM_Creation));
    EncoderFixe32(net.data(), 999);
    EXPECT_FALSE(VelDisponibiliteRessource::NetVersLigne(net.data(), &l, 82, GM_Creation));
    // A deletion is accepted without any owner lookup, even for the unknown 999.
    EXPECT_TRUE(VelDisponibiliteRessource::NetVersLigne(net.data(), &l, 82, GM_Suppression));
}

// Records the Numero of each visited row and asks to stop once ArretApres rows were seen.
struct TVisites {
    std::vector<std::int32_t> Numeros;
    std::size_t ArretApres = 100;
};
bool Visiter(void* Donnee) {
    auto* v = static_cast<TVisites*>(Donnee);
    v->Numeros.push_back(VelDisponibiliteRessource::Ligne()->Numero);
    // The routine may move both tables: the walk carries on.
    XiPremier(URessource::Table, 3);
    XiPremier(VelDisponibiliteRessource::Table, 1);
    return v->Numeros.size() >= v->ArretApres;
}

TEST_F(Indisponibilites, TheWalkOfAResourceFiltersKindAndWeeks) {
    AjouterIndispo<VelDisponibiliteRessource>(1, prof, 1, 0, 3, Semaines(1, 10));
    AjouterIndispo<VelDisponibiliteRessource>(2, prof, 1, 4, 5, Semaines(20, 30));
    AjouterIndispo<VelDisponibiliteRessource>(3, prof, 0, 6, 7, Semaines(1, 52));
    AjouterIndispo<VelDisponibiliteRessource>(4, autre, 1, 0, 9, Semaines(1, 52));
    // The last added row is the current one, which every walk must restore.
    const std::uint32_t courante =
        AjouterIndispo<VelDisponibiliteRessource>(5, salle, 1, 0, 1, Semaines(1, 2));
    // The walk reads its owner from the current resource.
    ASSERT_TRUE(XiLireNumero(URessource::Table, prof));

    struct TCas {
        std::uint8_t Genre;
        TypeDomaineHebdomadaire Semaines;
        bool Toutes;
        std::size_t ArretApres;
        std::vector<std::int32_t> Attendus;
        bool Resultat;
    };
    // Traced: kind 1 with weeks 5 to 25 meets rows 1 (weeks 1 to 10) and 2 (20 to 30); weeks 11 to
    // 19 meet neither unless Toutes; week 25 only row 2; kind 0 in week 40 row 3; stopping after
    // one visit answers True. Rows 4 and 5 belong to other owners.
    const std::vector<TCas> cas{
        {1, Semaines(5, 25), false, 100, {1, 2}, false}, {1, Semaines(11, 19), false, 100, {}, false},
        {1, Semaines(11, 19), true, 100, {1, 2}, false}, {1, Semaines(25, 25), false, 100, {2}, false},
        {0, Semaines(40, 40), false, 100, {3}, false},   {1, Semaines(1, 52), false, 1, {1}, true},
    };
    for (const TCas& c : cas) {
        TVisites v;
        v.ArretApres = c.ArretApres;
        EXPECT_EQ(ParcourirIndisponibilitesRessource(&Visiter, &v, c.Genre, c.Semaines, c.Toutes),
                  c.Resultat);
        EXPECT_EQ(v.Numeros, c.Attendus);
        // Each walk, stopped or not, leaves the resource and the row where they were.
        EXPECT_EQ(XiNumeroCourant(URessource::Table), prof);
        EXPECT_EQ(XiNumeroCourant(VelDisponibiliteRessource::Table), courante);
    }
    // A routine that deletes its row ends the walk.
    {
        TVisites v;
        // Deleting row 1 ends the walk after one call, though row 2 still matches.
        auto supprimer = [](void* d) {
            static_cast<TVisites*>(d)->Numeros.push_back(VelDisponibiliteRessource::Ligne()->Numero);
            XiSupprimer(VelDisponibiliteRessource::Table);
            return false;
        };
        EXPECT_FALSE(ParcourirIndisponibilitesRessource(supprimer, &v, 1, Semaines(1, 52), true));
        EXPECT_EQ(v.Numeros, (std::vector<std::int32_t>{1}));
    }
    // A resource without rows of that kind: False, nothing visited.
    ASSERT_TRUE(XiLireNumero(URessource::Table, salle));
    TVisites v;
    EXPECT_FALSE(ParcourirIndisponibilitesRessource(&Visiter, &v, 0, Semaines(1, 52), true));
    EXPECT_TRUE(v.Numeros.empty());
}

TEST_F(Indisponibilites, LocalCopyAndDeletion) {
    AjouterIndispo<VelDisponibiliteRessource>(1, prof, 1, 0, 3, Semaines(1, 10));
    AjouterIndispo<VelDisponibiliteRessource>(2, prof, 0, 4, 5, Semaines(20, 30));
    AjouterIndispo<VelDisponibiliteRessource>(3, autre, 1, 8, 9, Semaines(1, 52));

    // From an owner with none: nothing created, True.
    EXPECT_TRUE(CopierIndisponibilites(kIndiceIndisposRessources, salle, autre));
    EXPECT_EQ(XiNombreArticles(VelDisponibiliteRessource::Table), 3u);
    ASSERT_EQ(Signaux.size(), 1u);
    EXPECT_EQ(Signaux[0], kCopierIndisponibilites);

    // Both kinds, places and weeks copied to the target; its own row kept.
    EXPECT_TRUE(CopierIndisponibilites(kIndiceIndisposRessources, prof, autre));
    using V = std::vector<std::vector<std::int32_t>>;
    // The copies join autre's run by kind: kind 0 first, then its own kind 1 row before the copied
    // one.
    EXPECT_EQ(Lignes<VelDisponibiliteRessource>(autre), (V{{0, 4, 5}, {1, 8, 9}, {1, 0, 3}}));
    EXPECT_EQ(Lignes<VelDisponibiliteRessource>(prof), (V{{0, 4, 5}, {1, 0, 3}}));

    // Onto itself: refused, nothing changes.
    const std::size_t signaux = Signaux.size();
    // A source equal to its target is refused before any row is read; the table still holds its 3
    // rows plus the 2 copies.
    EXPECT_FALSE(CopierIndisponibilites(kIndiceIndisposRessources, prof, prof));
    EXPECT_EQ(XiNombreArticles(VelDisponibiliteRessource::Table), 5u);
    EXPECT_EQ(Signaux.size(), signaux);

    // Deletion: every row of the owner, one signal each; a missing owner answers False.
    EXPECT_TRUE(SupprimerIndisponibilites(autre, kIndiceIndisposRessources));
    EXPECT_TRUE(Lignes<VelDisponibiliteRessource>(autre).empty());
    EXPECT_EQ(XiNombreArticles(VelDisponibiliteRessource::Table), 2u);
    // autre had one row and two copies: three deletions, three signals.
    EXPECT_EQ(Signaux.size(), signaux + 3);
    // 4242 is no resource record, so the owner lookup fails.
    EXPECT_FALSE(SupprimerIndisponibilites(4242, kIndiceIndisposRessources));

    // Any table number other than 30 is the courses' table.
    AjouterIndispo<VelDisponibiliteCours>(1, cours, 1, 0, 19, Semaines(1, 5));
    EXPECT_TRUE(CopierIndisponibilites(kIndiceIndisposCours, cours, cours2));
    EXPECT_EQ(Lignes<VelDisponibiliteCours>(cours2), (V{{1, 0, 19}}));
    // Table number 7 is not 30, so course rows are deleted; cours2 keeps its copy.
    EXPECT_TRUE(SupprimerIndisponibilites(cours, 7));
    EXPECT_TRUE(Lignes<VelDisponibiliteCours>(cours).empty());
    EXPECT_EQ(XiNombreArticles(VelDisponibiliteCours::Table), 1u);
    EXPECT_EQ(NombreTraitements(), 0);
}

// The occupancy row of a resource reads its unavailabilities: a soft one covered by a strict one in every
// week asked for sets no B flag; one that reaches past it does.
TEST_F(Indisponibilites, TheOccupancyRowOfAResource) {
    const TGrille grille = Grille();
    // Eight places a week, one cell per place in the row; the grid is restored at the end.
    Grille().PlacesParSemaine = 8;
    // This unit's unavailabilities, without courses.
    TSourcesOccupation sources;
    sources.ParcourirIndisponibilites = &ParcourirIndisponibilitesOccupation;
    AjouterIndispo<VelDisponibiliteRessource>(1, prof, 1, 2, 5, Semaines(1, 10));
    AjouterIndispo<VelDisponibiliteRessource>(2, prof, 0, 3, 4, Semaines(1, 10));
    AjouterIndispo<VelDisponibiliteRessource>(3, prof, 0, 6, 6, Semaines(5, 20));
    AjouterIndispo<VelDisponibiliteRessource>(4, autre, 1, 0, 7, Semaines(1, 52));
    ASSERT_TRUE(XiLireNumero(URessource::Table, prof));
    std::vector<TypeCaseOccupation> ligne(8, 0);
    // Weeks 1 to 10: row 1 covers them all at places 2 to 5 (A with its total bit); row 2, kind 0,
    // falls inside row 1 and adds nothing; row 3 reaches place 6 in weeks 5 to 10 only, a B
    // without its total bit; autre's row is not read.
    ConstruireLigneOccupationRessource(Semaines(1, 10), ligne, sources);
    const TypeCaseOccupation a = kBitA | kBitATotal;
    EXPECT_EQ(ligne, (std::vector<TypeCaseOccupation>{0, 0, a, a, a, a, kBitB, 0}));
    // Weeks 9 to 12: row 1 covers only weeks 9 and 10, so A loses its total bit; row 3 covers all
    // four, so B gains it.
    ConstruireLigneOccupationRessource(Semaines(9, 12), ligne, sources);
    EXPECT_EQ(ligne,
              (std::vector<TypeCaseOccupation>{0, 0, kBitA, kBitA, kBitA, kBitA, kBitB | kBitBTotal, 0}));
    EXPECT_EQ(XiNumeroCourant(URessource::Table), prof);
    Grille() = grille;
}

// Request mode: the owners exist locally, the unavailabilities change only through the server.
class RequetesIndisponibilites : public essai_chemin::TEssaiChemin {
  protected:
    void SetUp() override {
        TEssaiChemin::SetUp();
        if (HasFatalFailure()) return;
        // Only the tables this fixture needs are created, and they are freed in reverse order in
        // TearDown.
        URessource::Creer();
        TIRS::Creer();
        prof = AjouterRessource(1000, GR_Enseignant, "DURAND");
        autre = AjouterRessource(2000, GR_Enseignant, "MARTIN");
        AjouterIndispo<VelDisponibiliteRessource>(1, prof, 1, 0, 3, Semaines(1, 10));
    }
    void TearDown() override {
        TIRS::Liberer();
        URessource::Liberer();
        TEssaiChemin::TearDown();
    }
    std::uint32_t prof = 0, autre = 0;
};

TEST_F(RequetesIndisponibilites, CopyAndDeletionSendTheirBodies) {
    // The test peer answers 1 to both codes, so the two requests sent return True.
    Repondre(kCopierIndisponibilites, 1);
    Repondre(kSupprimerIndisponibilites, 1);
    EXPECT_TRUE(CopierIndisponibilites(kIndiceIndisposRessources, prof, autre));
    // Reading the owners for the request leaves the resources table on the target, autre.
    EXPECT_EQ(XiNumeroCourant(URessource::Table), autre);  // left on the target
    EXPECT_TRUE(SupprimerIndisponibilites(prof, kIndiceIndisposRessources));
    // A missing source or target sends nothing.
    EXPECT_FALSE(CopierIndisponibilites(kIndiceIndisposRessources, 4242, autre));
    EXPECT_FALSE(CopierIndisponibilites(kIndiceIndisposRessources, prof, 4242));
    EXPECT_FALSE(SupprimerIndisponibilites(4242, kIndiceIndisposRessources));

    ReinitialiserIndisponibilitesRessource();
    ReinitialiserIndisponibilitesCours();

    const auto r = Requetes();
    // Two edits and two resets: the three refusals added nothing.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[2]->Requete, kReinitialiserIndisposRessources);
    EXPECT_EQ(r[3]->Requete, kReinitialiserIndisposCours);
    EXPECT_TRUE(r[3]->Donnees.empty());
    EXPECT_EQ(r[0]->Requete, kCopierIndisponibilites);
    EXPECT_EQ(r[0]->Valeur, 0u);
    // Table byte 30, three zeros, then the Numeros of prof (1000) and autre (2000) as
    // EcrireCardinal writes them.
    EXPECT_EQ(r[0]->Donnees, (Octets{30, 0, 0, 0, 0xe8, 0x03, 0, 0, 0xd0, 0x07, 0, 0}));
    EXPECT_EQ(r[1]->Requete, kSupprimerIndisponibilites);
    EXPECT_EQ(r[1]->Valeur, 0u);
    // The deletion puts the owner's Numero first and the table byte after it.
    EXPECT_EQ(r[1]->Donnees, (Octets{0xe8, 0x03, 0, 0, 30, 0, 0, 0}));
    // Nothing changed locally.
    EXPECT_EQ(XiNombreArticles(VelDisponibiliteRessource::Table), 1u);
}

}  // namespace
