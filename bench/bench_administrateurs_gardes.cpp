// The administrators of a user base kept beside the settings after its read, at 10, 200 and 2,000
// administrators (among 1,000 other users), in settings folders of the benchmark's own. Measured, on the
// thread that reads the base (the keeper's thread finishes its work outside the measure):
//   LectureDepart...    the user base filled (the read) and its administrators handed to a keeper that knows
//                       nothing yet while the files hold the same list (the first read after a start);
//   Relecture...        the same base read again, handed to the same keeper, its list unchanged (a re-read
//                       after a cut);
// the read alone for reference (LectureSeule); and, for the keeper's own cost, the same each time up to the
// keeper's end of work (...JusquAuDisque: the list checked, or found unchanged, and the files compared).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "clientserver/codec/codage.h"
#include "clientserver/userbase/administrateurs_gardes.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/gardien_administrateurs.h"
#include "platform/files/magasin_reglages.h"

namespace {

constexpr int kAutresUtilisateurs = 1000;

// Both settings scopes in a folder of the benchmark's own, removed at the end.
struct TDossierBanc {
    std::string Dossier;
    TDossierBanc() {
        std::string modele = (std::filesystem::temp_directory_path() / "tv-banc-gardes-XXXXXX").string();
        if (mkdtemp(modele.data()) == nullptr) std::abort();
        Dossier = modele;
        setenv(plateforme::kVariableReglagesMachine, (Dossier + "/machine").c_str(), 1);
        setenv(plateforme::kVariableReglagesUtilisateur, (Dossier + "/utilisateur").c_str(), 1);
        InitialiserCodage();
    }
    ~TDossierBanc() { std::filesystem::remove_all(Dossier); }
};

void DossierBanc() {
    static TDossierBanc dossier;
}

// The I-th code of 3 digits or letters (base 36), never the supervisor's or the guest's.
std::string CodeBanc(int I) {
    static const char kChiffres[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string c(3, '0');
    for (int k = 2; k >= 0; --k, I /= 36)
        c[static_cast<std::size_t>(k)] = kChiffres[I % 36];
    return c;
}

// The read: the supervisor, Administrateurs - 1 users who may administer, then the others.
void LireBase(TBaseUtilisateurs& Base, int Administrateurs) {
    int suivant = 0;
    for (int i = 0; i < Administrateurs + kAutresUtilisateurs; ++i) {
        TUtilisateur u;
        u.Numero = i + 1;
        if (i == 0) {
            u.Code = "KXF";
        } else {
            do
                u.Code = CodeBanc(suivant++);
            while (u.Code == "KXF" || u.Code == "HWK");
        }
        u.Nom = "Utilisateur " + std::to_string(i);
        u.Identifiant = "id" + std::to_string(i);
        u.MotDePasseCode = TMotDePasse("mdp" + std::to_string(i)).TexteCode();
        u.PeutAdministrer = i < Administrateurs;
        if (!Base.CreerLigneUtilisateur(u)) std::abort();
    }
}

// The files hold the list of that base.
void PreparerFichiers(int Administrateurs) {
    TBaseUtilisateurs base;
    LireBase(base, Administrateurs);
    GarderAdministrateurs(base);
}

// For reference: the read alone, nothing kept.
void BM_LectureSeule(benchmark::State& State) {
    DossierBanc();
    const int n = static_cast<int>(State.range(0));
    for (auto _ : State) {
        TBaseUtilisateurs base;
        LireBase(base, n);
    }
}

void BM_LectureDepart(benchmark::State& State) {
    DossierBanc();
    const int n = static_cast<int>(State.range(0));
    PreparerFichiers(n);
    for (auto _ : State) {
        auto gardien = std::make_unique<TGardienAdministrateurs>();
        TBaseUtilisateurs base;
        LireBase(base, n);
        gardien->Garder(base);
        State.PauseTiming();
        gardien->Attendre();
        gardien.reset();
        State.ResumeTiming();
    }
}

// A first read kept whole: the keeper then knows every administrator's digest.
void PremiereLecture(TGardienAdministrateurs& Gardien, int Administrateurs) {
    TBaseUtilisateurs base;
    LireBase(base, Administrateurs);
    Gardien.Garder(base);
    Gardien.Attendre();
}

void BM_Relecture(benchmark::State& State) {
    DossierBanc();
    const int n = static_cast<int>(State.range(0));
    PreparerFichiers(n);
    TGardienAdministrateurs gardien;
    PremiereLecture(gardien, n);
    for (auto _ : State) {
        TBaseUtilisateurs base;
        LireBase(base, n);
        gardien.Garder(base);
        State.PauseTiming();
        gardien.Attendre();
        State.ResumeTiming();
    }
}

void BM_LectureDepartJusquAuDisque(benchmark::State& State) {
    DossierBanc();
    const int n = static_cast<int>(State.range(0));
    PreparerFichiers(n);
    for (auto _ : State) {
        TGardienAdministrateurs gardien;
        TBaseUtilisateurs base;
        LireBase(base, n);
        gardien.Garder(base);
        gardien.Attendre();
    }
}

void BM_RelectureJusquAuDisque(benchmark::State& State) {
    DossierBanc();
    const int n = static_cast<int>(State.range(0));
    PreparerFichiers(n);
    TGardienAdministrateurs gardien;
    PremiereLecture(gardien, n);
    for (auto _ : State) {
        TBaseUtilisateurs base;
        LireBase(base, n);
        gardien.Garder(base);
        gardien.Attendre();
    }
}

void Tailles(benchmark::internal::Benchmark* B) {
    B->Arg(10)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}

// A start's read leaves the keeper seconds of checks at 2,000 administrators: a few reads, each one timed.
void TaillesDepart(benchmark::internal::Benchmark* B) {
    B->Arg(10)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}

BENCHMARK(BM_LectureSeule)->Apply(Tailles);
BENCHMARK(BM_LectureDepart)->Apply(TaillesDepart);
BENCHMARK(BM_Relecture)->Apply(Tailles);
BENCHMARK(BM_LectureDepartJusquAuDisque)->Apply(TaillesDepart);
BENCHMARK(BM_RelectureJusquAuDisque)->Apply(Tailles);

}  // namespace
