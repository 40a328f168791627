// Loading the base from the database server, the whole way: the scaled synthetic base (tools/basegen, seed 1,
// at three sizes) served by the database-server test peer on loopback, the program's client data module,
// replica and connection state machine; timed from the first chunk of the base stream to the state
// "EnEdition" (30). In the same run, zlib alone inflates the same stream from its compressed bytes. The goal:
// the load at least half of zlib's speed (counter "vs_zlib" >= 0.5). Reported too: the resident memory added
// by the loaded replica against the size of the uncompressed base stream ("rss_sur_base", measured after the
// last load against the start of the first; noisy, as freed memory is reused), the heap in use after the
// load against before the first, over the same size ("tas_sur_base": mmap-ed blocks included), the share of
// the time spent receiving (and inflating, chunk by chunk) the stream before the replica reads it
// ("transfert_part"), and the speed of the replica's read alone ("lecture_Mo_s": the uncompressed size over
// the time from the whole stream received to state 30). "cpu_vs_zlib" is vs_zlib over processor time instead
// of elapsed time: this process's own (the in-process peer's included) from the first chunk to state 30
// against zlib's, which stays steady when other programs share the processor. BM_ChargementBaseProcessus runs
// the peer as the dbpeer program, BM_ChargementBase in this process; BM_ChargementBaseUnMorceau asks one
// chunk at a time (the window of chunk requests at 1), for comparison. BM_ChargementBaseDistant runs the
// dbpeer program on the processors this process is not pinned to (a server on its own machine: its work no
// longer shares the measured processor), with the window of chunk requests (argument 2: its size; 1 is one
// chunk at a time).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QProcess>

#include <malloc.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/demarrage.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "app/publication/machine_etats_client.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "constructeur.h"
#include "echelle.h"
#include "pair.h"
#include "platform/application_plateforme.h"
#include "platform/files/dossier_programme.h"
#include "sorties.h"
#include "timetable/base/base_zr.h"
#include "timetable/base/branchement_replique.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/base/vel_ouver.h"

namespace {

using Horloge = std::chrono::steady_clock;

class TPublicationBanc : public IModulePublication {
  public:
    std::string NomPlanning() override { return {}; }
    bool ControleLoginRequis() override { return false; }
    void SetControleLoginRequis(bool) override {}
    bool Activation() override { return true; }
    void ActualiserCommandes() override {}
};

double TempsProcesseur(clockid_t Horloge) {
    timespec t{};
    clock_gettime(Horloge, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long RssOctets() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, rss = 0;
    f >> pages >> rss;
    return rss * sysconf(_SC_PAGESIZE);
}

std::vector<std::uint8_t> FluxEchelle(int Facteur) {
    basegen::TParametresEchelle p;
    p.graine = 1;
    p.cours = 50000 * Facteur / 4;
    p.enseignants = 2000 * Facteur / 4;
    p.etudiants = 20000 * Facteur / 4;
    p.relations = 150000 * Facteur / 4;
    basegen::TOptionsConstruction options;
    options.nomSiteDefaut = "Site";
    options.lignesManifeste = false;
    return basegen::Flux(basegen::ConstruireBase(basegen::LignesEchelle(p), options));
}

void Demarrer() {
    static bool fait = [] {
        static int argc = 1;
        static char nom[] = "bench_chargement_base";
        static char* argv[] = {nom, nullptr};
        setenv("QT_NO_GLIB", "1", 1);
        plateforme::DefinirDossierProgramme(TV_DOSSIER_BIN);
        plateforme::TApplicationPlateforme::Creer(argc, argv);
        InitialiserModules();
        return true;
    }();
    (void)fait;
}

// Facteur 4 is the full scaled base (about 50,000 courses); 1 and 2 a quarter and a half of it. The peer runs
// in this process (on the same event loop: every chunk's round trip is paid by this thread) or, with
// Processus, as the dbpeer program (as the server runs for real).
// The processors this process may not run on (none when it may run on all): the separate peer's.
cpu_set_t ProcesseursLibres() {
    cpu_set_t moi, libres;
    CPU_ZERO(&libres);
    if (sched_getaffinity(0, sizeof moi, &moi) != 0) return libres;
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    for (long c = 0; c < n && c < CPU_SETSIZE; ++c)
        if (!CPU_ISSET(c, &moi)) CPU_SET(c, &libres);
    return libres;
}

void Charger(benchmark::State& State, bool Processus,
             std::uint32_t Fenetre = TReglagesStreams{}.MorceauxEnAvance, bool Distant = false) {
    Demarrer();
    const std::vector<std::uint8_t> flux = FluxEchelle(static_cast<int>(State.range(0)));

    uLongf taille = compressBound(static_cast<uLong>(flux.size()));
    std::vector<std::uint8_t> compresse(taille);
    compress2(compresse.data(), &taille, flux.data(), static_cast<uLong>(flux.size()), Z_DEFAULT_COMPRESSION);
    compresse.resize(taille);

    std::unique_ptr<dbpeer::TPairBaseDonnees> pair;
    QProcess programme;
    std::uint16_t port = 0;
    // The peer reads its base file at each request: kept until the end.
    const std::string fichier = "/tmp/bench_chargement_base_" + std::to_string(getpid()) + ".flux";
    if (Processus) {
        std::ofstream(fichier, std::ios::binary)
            .write(reinterpret_cast<const char*>(flux.data()), static_cast<std::streamsize>(flux.size()));
        if (Distant) {
            const cpu_set_t libres = ProcesseursLibres();
            if (CPU_COUNT(&libres) == 0) {
                State.SkipWithError("no processor left for the peer: pin this program with taskset");
                return;
            }
            programme.setChildProcessModifier([libres] { sched_setaffinity(0, sizeof libres, &libres); });
        }
        programme.start(QStringLiteral(TV_DBPEER),
                        {"--port", "0", "--base", QString::fromStdString(fichier), "--users",
                         QStringLiteral(TV_ECHANTILLON "/DEMO.scenario.json")});
        std::string sortie;
        for (int i = 0; i < 100 && sortie.find("LISTENING") == std::string::npos; ++i) {
            programme.waitForReadyRead(100);
            sortie += programme.readAllStandardOutput().toStdString();
        }
        const auto p = sortie.find("port=");
        if (p == std::string::npos) {
            State.SkipWithError("the dbpeer program did not start");
            return;
        }
        port = static_cast<std::uint16_t>(std::stoi(sortie.substr(p + 5)));
    } else {
        pair = dbpeer::DemarrerPairEssai();
        pair->DefinirFlux(StreamBase, flux);
        port = pair->PortTcp();
    }
    auto base = CreerBaseReplique();
    auto fiche = std::make_unique<TFicheNetClient>();
    TFicheNetClient& f = *fiche;
    auto baseZR = BrancherReplique(f, "/tmp/bench_chargement_base");
    TEcranClientNouveau ecran(&f);
    if (Processus) {
        ecran.CodeLogin = "HWK";  // the sample's guest
    } else {
        ecran.CodeLogin = "KXF";  // the test scenario's supervisor
        ecran.IdentifiantLogin = "superviseur";
        ecran.MotDePasseLogin = "secret";
    }
    TFicheNetClientHttp module(std::move(fiche), ecran);
    TPublicationBanc publication;
    TMachineEtatsClient machine(ecran, module, publication);
    TKsClientDonnees& client = f.ClientDonnees();
    client.SetPortTcpServeur(std::to_string(port));
    client.ReglagesStreams.MorceauxEnAvance = Fenetre;
    client.OnVerifierVersionServeur = [](TKsClient&, const TypeVersion&) { return true; };
    Horloge::time_point premierOctet{};
    double processeurPremierOctet = 0;
    bool enCours = false;
    client.SurProgressionStream = [&](TKsClientServeur&, std::uint8_t genre, std::uint32_t, std::uint32_t) {
        if (genre == StreamBase && !enCours) {
            enCours = true;
            premierOctet = Horloge::now();
            processeurPremierOctet = TempsProcesseur(CLOCK_PROCESS_CPUTIME_ID);
        }
    };

    // The end of the transfer (the whole stream received and inflated, before the replica reads it).
    Horloge::time_point finTransfert{};
    auto lire = client.SurLireStream;
    client.SurLireStream = [&, lire](TKsClientServeur& k, plateforme::TStream& flux, std::uint8_t genre,
                                     const std::string& code) {
        if (genre == StreamBase) finTransfert = Horloge::now();
        lire(k, flux, genre, code);
    };

    const long rssAvant = RssOctets();
    long rssApres = 0;
    // The heap in use (allocated and not freed) after the load, against before the first: what the loaded
    // replica holds, without the allocator's reuse of freed memory that makes the resident growth noisy.
    const auto tas = [] {
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    const std::size_t tasAvant = tas();
    std::size_t tasApres = 0;
    double charge = 0, inflation = 0, transfert = 0, chargeProcesseur = 0, inflationProcesseur = 0;
    for (auto _ : State) {
        enCours = false;
        module.EffacerErreurs();
        ecran.LoginEnvoye = false;
        ecran.SetEtatClient(2);
        const auto limite = Horloge::now() + std::chrono::seconds(120);
        while (ecran.EtatClient() != 30 && Horloge::now() < limite) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            bool done = true;
            machine.TraiterEtatClient(done);
        }
        const auto fin = Horloge::now();
        const double processeurFin = TempsProcesseur(CLOCK_PROCESS_CPUTIME_ID);
        if (ecran.EtatClient() != 30) {
            State.SkipWithError(("state 30 not reached: " + NomEtatClient(ecran.EtatClient())).c_str());
            break;
        }
        const double secondes = std::chrono::duration<double>(fin - premierOctet).count();
        State.SetIterationTime(secondes);
        charge += secondes;
        chargeProcesseur += processeurFin - processeurPremierOctet;
        transfert += std::chrono::duration<double>(finTransfert - premierOctet).count();
        rssApres = RssOctets();
        tasApres = tas();

        std::vector<std::uint8_t> sortie(flux.size());
        const auto debut = Horloge::now();
        const double processeurDebut = TempsProcesseur(CLOCK_THREAD_CPUTIME_ID);
        uLongf n = static_cast<uLongf>(sortie.size());
        uncompress(sortie.data(), &n, compresse.data(), static_cast<uLong>(compresse.size()));
        inflation += std::chrono::duration<double>(Horloge::now() - debut).count();
        inflationProcesseur += TempsProcesseur(CLOCK_THREAD_CPUTIME_ID) - processeurDebut;
        benchmark::DoNotOptimize(sortie.data());

        client.Desactiver(0, 3, true);
        const auto arret = Horloge::now() + std::chrono::seconds(10);
        while (client.TcpActif() && Horloge::now() < arret)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    State.counters["base_Mo"] = static_cast<double>(flux.size()) / 1e6;
    State.counters["compresse_Mo"] = static_cast<double>(compresse.size()) / 1e6;
    State.counters["chargement_Mo_s"] =
        charge > 0 ? static_cast<double>(flux.size()) * static_cast<double>(State.iterations()) / charge / 1e6
                   : 0;
    State.counters["zlib_Mo_s"] =
        inflation > 0
            ? static_cast<double>(flux.size()) * static_cast<double>(State.iterations()) / inflation / 1e6
            : 0;
    State.counters["transfert_part"] = charge > 0 ? transfert / charge : 0;
    State.counters["lecture_Mo_s"] = charge > transfert ? static_cast<double>(flux.size()) *
                                                              static_cast<double>(State.iterations()) /
                                                              (charge - transfert) / 1e6
                                                        : 0;
    State.counters["vs_zlib"] = charge > 0 ? inflation / charge : 0;
    State.counters["cpu_vs_zlib"] = chargeProcesseur > 0 ? inflationProcesseur / chargeProcesseur : 0;
    State.counters["cpu_ms"] =
        chargeProcesseur * 1e3 /
        static_cast<double>(std::max<benchmark::IterationCount>(1, State.iterations()));
    State.counters["tas_sur_base"] =
        (static_cast<double>(tasApres) - static_cast<double>(tasAvant)) / static_cast<double>(flux.size());
    State.counters["rss_sur_base"] =
        static_cast<double>(rssApres - rssAvant) / static_cast<double>(flux.size());
    LibererTables();
    baseZR.reset();
    if (Processus) {
        programme.kill();
        programme.waitForFinished(10000);
        std::remove(fichier.c_str());
    }
}

void BM_ChargementBase(benchmark::State& State) {
    Charger(State, false);
}
void BM_ChargementBaseProcessus(benchmark::State& State) {
    Charger(State, true);
}
void BM_ChargementBaseUnMorceau(benchmark::State& State) {
    Charger(State, false, 1);
}
void BM_ChargementBaseDistant(benchmark::State& State) {
    Charger(State, true, static_cast<std::uint32_t>(State.range(1)), true);
}
BENCHMARK(BM_ChargementBaseProcessus)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ChargementBase)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK(BM_ChargementBaseUnMorceau)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_ChargementBaseDistant)
    ->Args({4, 32})
    ->Args({4, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
