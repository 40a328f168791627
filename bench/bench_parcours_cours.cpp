// The web's hot path over the replica: the courses of one teacher walked through its course relations
// (ParcourirCoursRessource, by relation off, the timetable's weeks, as the composers call it), at 100, 400
// and 1600 relations over weeks 1 to 52, each to its own course. Baseline: a std::vector of (course, weeks)
// pairs filtered the same way (the course's potential weeks meet the relation's within the weeks asked for).
#include <benchmark/benchmark.h>

#include <cstring>
#include <utility>
#include <vector>

#include "clientserver/data/net_base.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/courses/relations/parcours_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/resources/operations_ressources.h"
#include "timetable/resources/ressource.h"

namespace {

TypeDomaineHebdomadaire Plage(std::int32_t Premiere, std::int32_t Derniere) {
    TypeDomaineHebdomadaire d;
    for (std::int32_t s = Premiere; s <= Derniere; ++s)
        d.Inclure(s);
    return d;
}

// Network base 0 with one teacher holding N relations, relation i in weeks (i mod 52) + 1 to 52, to course i
// placed in every week.
class TBaseParcours {
  public:
    explicit TBaseParcours(std::int32_t N) {
        DefinirNetBaseZero(&Base);
        TypeVersion v;
        v.SetNom("TORVENDALIQUE");
        v.Majeur = 6;
        v.Mineur = 0;
        v.Release = 7;
        Base.SetVersion(v);
        CreerTablesReplique();
        TypeArticleRessource* r = URessource::Ligne();
        ReinitialiserLigneRessource(*r, GR_Enseignant, 0);
        r->Numero = 1;
        r->Nom.Affecter("ENSEIGNANT");
        r->Code.Affecter("E");
        r->NumeroExterne = 1;
        XiAjouter(URessource::Table);
        Enseignant = XiNumeroCourant(URessource::Table);
        for (std::int32_t i = 0; i < N; ++i) {
            TypeArticleCours* c = LigneCours();
            std::memset(static_cast<void*>(c), 0, sizeof *c);
            c->Numero = i + 1;
            c->Genre = GC_Simple;
            c->Etat = 1;
            c->Domaine = Plage(1, 52);
            c->DomainePotentiel = Plage(1, 52);
            XiAjouter(VelCours::Table);
            const std::uint32_t cours = XiNumeroCourant(VelCours::Table);
            TypeArticleRelationCours* l = LigneRelationCours();
            ReinitialiserLigneRelationCours(*l);
            l->Numero = i + 1;
            l->Ressource = Enseignant;
            l->Cours = cours;
            l->GenreRessource = GR_Enseignant;
            l->Domaine = Plage(i % 52 + 1, 52);
            XiAjouter(VelRelationCours::Table);
            Paires.emplace_back(cours, l->Domaine);
            Potentiels.push_back(c->DomainePotentiel);
        }
        XiLireNumero(URessource::Table, Enseignant);
    }
    ~TBaseParcours() {
        LibererTablesReplique();
        DefinirNetBaseZero(nullptr);
    }
    TBaseParcours(const TBaseParcours&) = delete;
    TBaseParcours& operator=(const TBaseParcours&) = delete;

    TVelNetBase Base;
    std::uint32_t Enseignant = 0;
    std::vector<std::pair<std::uint32_t, TypeDomaineHebdomadaire>> Paires;
    std::vector<TypeDomaineHebdomadaire> Potentiels;
};

std::uint8_t Compter(void* Donnee) {
    ++*static_cast<std::int64_t*>(Donnee);
    return 0;
}

void BM_ParcourirCoursRessource(benchmark::State& State) {
    TBaseParcours b(static_cast<std::int32_t>(State.range(0)));
    const TypeDomaineHebdomadaire semaines = Plage(1, 52);
    std::int64_t visites = 0;
    for (auto _ : State) {
        ParcourirCoursRessource(&Compter, &visites, false, semaines, false, false);
        benchmark::DoNotOptimize(visites);
    }
    State.counters["visites"] = static_cast<double>(visites) / static_cast<double>(State.iterations());
    State.SetItemsProcessed(State.iterations() * State.range(0));
}

void BM_VecteurFiltre(benchmark::State& State) {
    TBaseParcours b(static_cast<std::int32_t>(State.range(0)));
    const TypeDomaineHebdomadaire semaines = Plage(1, 52);
    std::int64_t visites = 0;
    for (auto _ : State) {
        for (std::size_t i = 0; i < b.Paires.size(); ++i)
            if (!(b.Potentiels[i] * b.Paires[i].second * semaines).EstVide()) Compter(&visites);
        benchmark::DoNotOptimize(visites);
    }
    State.counters["visites"] = static_cast<double>(visites) / static_cast<double>(State.iterations());
    State.SetItemsProcessed(State.iterations() * State.range(0));
}

}  // namespace

BENCHMARK(BM_ParcourirCoursRessource)->Arg(100)->Arg(400)->Arg(1600);
BENCHMARK(BM_VecteurFiltre)->Arg(100)->Arg(400)->Arg(1600);
