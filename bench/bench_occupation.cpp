// The occupancy grid of a room standing for 3 rooms, built by ConstruireOccupation over weeks 1 to 52 from
// its course relations (each course 2 places long, over every week), against a flat loop adding the same
// relations into 53 x P counters with the same week intersections and the same summary, at three sizes.
// P = 100 places per week (5 days of 20 places).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "timetable/base/vel_net_base.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/grids/occupation.h"
#include "timetable/parameters/grille.h"
#include "timetable/resources/operations_ressources.h"

namespace {

// Places per week, set into the grid's PlacesParSemaine by TBase. Each of the flat loop's counter
// rows is this wide, so week s starts at index s x 100.
constexpr int kPlaces = 100;

// Includes each week from a to b inclusive, so Plage(1, 52) holds 52 weeks. If a is greater than
// b, the loop never runs and the domain stays empty.
TypeDomaineHebdomadaire Plage(int a, int b) {
    TypeDomaineHebdomadaire d;
    for (int s = a; s <= b; ++s)
        d.Inclure(s);
    return d;
}

// Builds the global base, replica tables and grid setting that one benchmark run needs, and undoes
// them on destruction. Only one can be alive at a time, because every step acts on shared global
// state.
struct TBase {
    explicit TBase(int Relations) {
        // Saves the grid parameters before PlacesParSemaine is overwritten, so that the destructor
        // can put them back.
        sauvee_ = Grille();
        Grille().PlacesParSemaine = kPlaces;
        DefinirNetBaseZero(&Base);
        TypeVersion v;
        v.SetNom("TORVENDALIQUE");
        v.Majeur = 6;
        v.Mineur = 0;
        v.Release = 7;
        Base.SetVersion(v);
        CreerTablesReplique();
        // The room walked and another room whose relations sit beside it.
        for (int s = 0; s < 2; ++s) {
            TypeArticleRessource* r = URessource::Ligne();
            ReinitialiserLigneRessource(*r, GR_Salle, 0);
            r->Numero = 100 + s;
            r->Nom.Affecter("S" + std::to_string(s));
            r->NumeroExterne = static_cast<std::uint32_t>(s + 1);
            r->NombreSalles = 3;
            XiAjouter(URessource::Table);
            Salles.push_back(XiNumeroCourant(URessource::Table));
        }
        // Course i starts at place (i x 7) mod 99. For i = 15 that is 105 mod 99 = 6, so it covers
        // places 6 and 7. The mod 99 keeps the start at 98 or below, so a 2-place course ends at
        // place 99 or earlier. Each course gets one relation to each of the two rooms.
        for (int i = 0; i < Relations; ++i) {
            TypeArticleCours* c = LigneCours();
            // Zeroes the whole course row first, so every field not set below is zero.
            std::memset(static_cast<void*>(c), 0, sizeof *c);
            c->Numero = 1000 + i;
            c->Genre = GC_Simple;
            c->Etat = 1;
            c->Domaine = Plage(1, 52);
            c->DomainePotentiel = c->Domaine;
            c->Place = (i * 7) % (kPlaces - 1);
            c->Duree = 2;
            XiAjouter(VelCours::Table);
            const std::uint32_t cours = XiNumeroCourant(VelCours::Table);
            for (std::uint32_t s : Salles) {
                TypeArticleRelationCours* l = LigneRelationCours();
                ReinitialiserLigneRelationCours(*l);
                // Relation numbers are the table's row count before adding plus one, so they run
                // 1, 2, 3 and so on.
                l->Numero = static_cast<std::int32_t>(XiNombreArticles(VelRelationCours::Table) + 1);
                l->Ressource = s;
                l->Cours = cours;
                l->Domaine = c->Domaine;
                XiAjouter(VelRelationCours::Table);
            }
            // Course and relation share the course's weeks, so the flat loop gets one entry per
            // course and sees only the walked room's relations.
            Plat.push_back({c->Place, c->Duree, c->Domaine, c->Domaine});
        }
        // Leaves the first room as the current row of the resource table; this is the room whose
        // grid is built.
        XiLireNumero(URessource::Table, Salles[0]);
    }
    // Releases the occupancy grid, then the tables, then the base, in the reverse order of setup.
    // Restoring the saved grid parameters comes last.
    ~TBase() {
        LibererOccupation();
        LibererTablesReplique();
        DefinirNetBaseZero(nullptr);
        Grille() = sauvee_;
    }
    struct TRelation {
        std::int32_t Place, Duree;
        TypeDomaineHebdomadaire Cours, Relation;
    };
    TVelNetBase Base;
    std::vector<std::uint32_t> Salles;
    std::vector<TRelation> Plat;

  private:
    TGrille sauvee_;
};

void BM_ConstruireOccupation(benchmark::State& State) {
    TBase b(static_cast<int>(State.range(0)));
    const TypeDomaineHebdomadaire semaines = Plage(1, 52);
    for (auto _ : State) {
        ConstruireOccupation(semaines);
        // Reads one cell of the built grid so that the build cannot be optimised away.
        benchmark::DoNotOptimize(GrilleOccupation()->Lignes[0][5]);
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}

void BM_BoucleSimple(benchmark::State& State) {
    TBase b(static_cast<int>(State.range(0)));
    const TypeDomaineHebdomadaire semaines = Plage(1, 52);
    // Holds 53 rows: row 0 is the summary and rows 1 to 52 are the weeks.
    std::vector<std::uint32_t> grille(static_cast<std::size_t>(53 * kPlaces));
    for (auto _ : State) {
        std::fill(grille.begin(), grille.end(), 0u);
        for (const auto& r : b.Plat) {
            // Intersects the requested weeks, the course's weeks and the relation's weeks. Here
            // all three are weeks 1 to 52, so every week is kept.
            const TypeDomaineHebdomadaire w = semaines * r.Cours * r.Relation;
            // Clamps the last place to 99. For example, place 98 with length 2 gives 99.
            const int fin = std::min(r.Place + r.Duree - 1, kPlaces - 1);
            for (int s = 1; s <= 52; ++s) {
                if (!w.Contient(s)) continue;
                for (int p = r.Place; p <= fin; ++p)
                    ++grille[static_cast<std::size_t>(s * kPlaces + p)];
            }
        }
        // Row 0 starts at zero each round and no week adds to it, so afterwards it holds each
        // place's peak count over weeks 1 to 52.
        for (int s = 1; s <= 52; ++s)
            for (int p = 0; p < kPlaces; ++p)
                grille[static_cast<std::size_t>(p)] = std::max(
                    grille[static_cast<std::size_t>(p)], grille[static_cast<std::size_t>(s * kPlaces + p)]);
        benchmark::DoNotOptimize(grille.data());
    }
    // Counts one item per course, the same unit the grid benchmark uses.
    State.SetItemsProcessed(State.iterations() * State.range(0));
}

}  // namespace

BENCHMARK(BM_ConstruireOccupation)->Arg(250)->Arg(1000)->Arg(4000);
BENCHMARK(BM_BoucleSimple)->Arg(250)->Arg(1000)->Arg(4000);
