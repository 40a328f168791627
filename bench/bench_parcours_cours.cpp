// The web's hot path: the courses of one teacher walked through ParcourirCoursRessource over weeks 1 to 52,
// against a std::vector of (course, weeks, potential weeks) filtered the same way, at three sizes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "timetable/base/vel_net_base.h"
#include "timetable/courses/relations/parcours_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/resources/operations_ressources.h"

namespace {

// Includes each week from a to b inclusive. If a is greater than b, the domain stays empty.
TypeDomaineHebdomadaire Plage(int a, int b) {
    TypeDomaineHebdomadaire d;
    for (int s = a; s <= b; ++s)
        d.Inclure(s);
    return d;
}

// Creates Relations courses, each linked to all three teachers, so each course has three relation
// rows. It also keeps one vector row per course for the plain loop.
struct TBase {
    explicit TBase(int Relations) {
        DefinirNetBaseZero(&Base);
        TypeVersion v;
        v.SetNom("TORVENDALIQUE");
        v.Majeur = 6;
        v.Mineur = 0;
        v.Release = 7;
        Base.SetVersion(v);
        CreerTablesReplique();
        // Some other teachers' relations around the one walked.
        for (int p = 0; p < 3; ++p) {
            TypeArticleRessource* r = URessource::Ligne();
            ReinitialiserLigneRessource(*r, GR_Enseignant, 0);
            r->Numero = 100 + p;
            r->Nom.Affecter("P" + std::to_string(p));
            r->NumeroExterne = static_cast<std::uint32_t>(p + 1);
            XiAjouter(URessource::Table);
            Profs.push_back(XiNumeroCourant(URessource::Table));
        }
        for (int i = 0; i < Relations; ++i) {
            TypeArticleCours* c = LigneCours();
            std::memset(static_cast<void*>(c), 0, sizeof *c);
            c->Numero = 1000 + i;
            c->Genre = GC_Simple;
            c->Etat = 1;
            // Course i spans the 12 weeks starting at week 1 + i mod 40. For example, i = 45 gives
            // weeks 6 to 17. The latest start is week 40, which ends at week 51, so every course
            // lies inside the year.
            c->Domaine = Plage(1 + i % 40, 12 + i % 40);
            c->DomainePotentiel = c->Domaine;
            XiAjouter(VelCours::Table);
            const std::uint32_t cours = XiNumeroCourant(VelCours::Table);
            for (std::uint32_t p : Profs) {
                TypeArticleRelationCours* l = LigneRelationCours();
                ReinitialiserLigneRelationCours(*l);
                // Relation numbers are the row count before adding plus one.
                l->Numero = static_cast<std::int32_t>(XiNombreArticles(VelRelationCours::Table) + 1);
                l->Ressource = p;
                l->Cours = cours;
                l->Domaine = c->Domaine;
                XiAjouter(VelRelationCours::Table);
            }
            // One row per course, even though it has three relations, matching the one teacher
            // walked.
            Vecteur.push_back({cours, c->Domaine, c->DomainePotentiel});
        }
        // Makes the second teacher the current resource row, the one whose courses are walked.
        XiLireNumero(URessource::Table, Profs[1]);
    }
    // Frees the tables before clearing the base pointer, the reverse of setup.
    ~TBase() {
        LibererTablesReplique();
        DefinirNetBaseZero(nullptr);
    }
    struct TLigne {
        std::uint32_t Cours;
        TypeDomaineHebdomadaire Semaines, Potentiel;
    };
    TVelNetBase Base;
    std::vector<std::uint32_t> Profs;
    std::vector<TLigne> Vecteur;
};

// Counts each call into the int64 that d points to. It returns 0 on every call.
std::uint8_t Compter(void* d) {
    ++*static_cast<std::int64_t*>(d);
    return 0;
}

// The counter n keeps growing across iterations; it is only passed to DoNotOptimize.
void BM_ParcourirCoursRessource(benchmark::State& State) {
    TBase b(static_cast<int>(State.range(0)));
    const TypeDomaineHebdomadaire annee = Plage(1, 52);
    std::int64_t n = 0;
    for (auto _ : State) {
        ParcourirCoursRessource(&Compter, &n, false, annee, false, false);
        benchmark::DoNotOptimize(n);
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}

void BM_VecteurFiltre(benchmark::State& State) {
    TBase b(static_cast<int>(State.range(0)));
    const TypeDomaineHebdomadaire annee = Plage(1, 52);
    // The same routine, called through a pointer as the traversal calls it.
    std::uint8_t (*volatile routine)(void*) = &Compter;
    std::int64_t n = 0;
    for (auto _ : State) {
        for (const auto& l : b.Vecteur)
            if (!(l.Potentiel * (l.Semaines * annee)).EstVide()) routine(&n);
        benchmark::DoNotOptimize(n);
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}

// Each size is the course count; the base holds three times as many relations.
BENCHMARK(BM_ParcourirCoursRessource)->Arg(100)->Arg(400)->Arg(1600);
BENCHMARK(BM_VecteurFiltre)->Arg(100)->Arg(400)->Arg(1600);

}  // namespace
