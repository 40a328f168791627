// Test support of the application shell: the process's start-up as the program runs it, in temporary
// folders, and helpers for temporary folders and environment variables.
//
// EnvironnementApplication (registered once, in application_calvane_test.cpp) makes a private
// folder with the French translation module and "Config.lng" as the program folder, a private runtime
// folder (XDG_RUNTIME_DIR), private settings folders, the platform application (Qt's UNIX dispatcher), and
// runs every module's start-up step. Tests never touch /etc, the user's home or the real runtime folder.
//
// CommandePairControle: one line sent to the control port of a test peer on the loopback, its answer line
// (empty when the peer does not answer within 5 s).
//
// TPortReserve: a port of the test's own for a server it starts (the program's HTTP port, the test peer's),
// from its choice until the reservation is destroyed: a socket bound to it on every address with
// SO_REUSEADDR, which does not listen, kept open. The system chooses it (port 0) among the ports nothing is
// bound to, not even a socket that allows reuse, nor an outgoing connection; while the socket is open no
// choice of the system's hands it out again (another test process's reservation, CTest's shards among them,
// an outgoing connection), and a bind of it without SO_REUSEADDR is refused. The server binds it beside the
// reservation (Qt's listeners set SO_REUSEADDR, and the system lets such sockets share a port while none of
// them listens); its listener then holds it. A test that plays another program holding the port binds it
// with SO_REUSEADDR too, and listens.
//
// SignauxParDefaut: a process started with a signal ignored keeps it ignored across exec (nohup ignores
// SIGHUP, a shell's background job SIGINT and SIGQUIT), and the program rightly keeps ignoring a signal its
// starter ignored. A test that stops a process by a signal starts it with the default disposition and an
// unblocked mask of each signal a test sends, whatever the test itself was started under.
//
// EtatProcessus and RapporterExecution: how a process a test started ended or stands, and what a run of the
// program did, for a failure's output.
//
// The test program's budget: CTest stops a test program at its limit (the TIMEOUT property, told to the
// program as TV_LIMITE_CTEST, in seconds) without a word of where it stood. The program-run fixtures cut each
// of their waits to what is left of that limit, counted from the program's start, less a tenth of it (at most
// 120 s) kept for the reports and the stops (PlafondBorne): a wait the budget cuts fails with its case's
// report, and the cut is said on the error output. Should the program still run when the limit is a third of
// that margin away (a wait no fixture cuts), a watchdog thread (TSurveillanceLimite, started by
// EnvironnementApplication) writes the running test, its step (the last wait a fixture named, NoterEtape) and
// the state of each process the program started (their threads' kernel waits), kills those processes, removes
// the program's temporary folders and ends the program with exit code 1. Without TV_LIMITE_CTEST (the program run by hand) there is no budget.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/demarrage.h"
#include "app/reglages_isoles_test.h"
#include "foundation/object/classe_finalisable.h"
#include "platform/application_plateforme.h"
#include "platform/attente_test.h"
#include "platform/files/dossier_programme.h"

class TPortReserve {
  public:
    TPortReserve() {
        descripteur_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int oui = 1;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        socklen_t taille = sizeof a;
        if (descripteur_ < 0 || ::setsockopt(descripteur_, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui) != 0 ||
            ::bind(descripteur_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::getsockname(descripteur_, reinterpret_cast<sockaddr*>(&a), &taille) != 0) {
            ADD_FAILURE() << "no port reserved: " << std::strerror(errno);
            return;
        }
        Port = ntohs(a.sin_port);
    }
    ~TPortReserve() {
        if (descripteur_ >= 0) ::close(descripteur_);
    }
    TPortReserve(const TPortReserve&) = delete;
    TPortReserve& operator=(const TPortReserve&) = delete;

    std::uint16_t Port = 0;

  private:
    int descripteur_ = -1;
};

// The signals a test sends to the processes it starts.
inline constexpr int kSignauxEnvoyes[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

// Those signals back to their default action and unblocked, in the child between fork and exec: calls that
// are safe there only.
inline void RetablirSignauxEnvoyes() {
    sigset_t masque;
    ::sigemptyset(&masque);
    for (const int s : kSignauxEnvoyes) {
        ::signal(s, SIG_DFL);
        ::sigaddset(&masque, s);
    }
    ::sigprocmask(SIG_UNBLOCK, &masque, nullptr);
}

inline void SignauxParDefaut(QProcess& P) {
    P.setChildProcessModifier([] { RetablirSignauxEnvoyes(); });
}

namespace budget_essais {

// The program's start (its static initialisation, as its process starts).
inline const std::chrono::steady_clock::time_point kDebut = std::chrono::steady_clock::now();

// CTest's limit in ms; 0 without one.
inline long long LimiteMs() {
    static const long long limite = [] {
        const char* v = std::getenv("TV_LIMITE_CTEST");
        return v != nullptr ? std::max(0LL, std::atoll(v)) * 1000 : 0LL;
    }();
    return limite;
}
inline long long MargeMs() {
    return std::min(120000LL, LimiteMs() / 10);
}
inline long long EcouleMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kDebut)
        .count();
}
inline std::mutex& Verrou() {
    static std::mutex verrou;
    return verrou;
}
inline std::string& Etape() {
    static std::string etape;
    return etape;
}
// The running test's full name, or "no test running" (gtest reads it under its own lock).
inline std::string TestEnCours() {
    const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
    return t != nullptr ? std::string(t->test_suite_name()) + "." + t->name() : "no test running";
}

}  // namespace budget_essais

// Names the running test's step (what it waits for) for the report of CTest's limit.
inline void NoterEtape(const std::string& Texte) {
    const std::lock_guard<std::mutex> verrou(budget_essais::Verrou());
    budget_essais::Etape() = Texte;
}

// Ms, or what is left of the test program's budget when that is less (at least 1 ms: a spent budget fails the
// wait at once); a cut is said on the error output.
inline int PlafondBorne(int Ms) {
    using namespace budget_essais;
    if (LimiteMs() <= 0) return Ms;
    const long long reste = LimiteMs() - MargeMs() - EcouleMs();
    if (reste >= Ms) return Ms;
    const int coupe = static_cast<int>(std::max(1LL, reste));
    std::fprintf(
        stderr,
        "app_tests: a wait of %d ms cut to %d ms in %s: the test program's budget (CTest's limit of %lld "
        "s less %lld s) ends then\n",
        Ms, coupe, TestEnCours().c_str(), LimiteMs() / 1000, MargeMs() / 1000);
    std::fflush(stderr);
    return coupe;
}

// "not started", "failed to start (<error>)", "ended with exit code N", "killed by signal N (SIGxxx)", or
// "still <its kernel state in words>, pid P" ("still running (state S: ...)", "still stopped (state T: ...)",
// EtatEnMots) and, with Fils, the state of each of its threads (name, state, kernel wait: a wait
// in the kernel shows there). The process object learns of an end only when something waits on it (a test
// that reads one process leaves the others unread): an end the system holds for the process is taken first,
// without waiting.
// A process's kernel state letter (/proc/<pid>/stat) in words: a process stopped by a signal, or ended and
// not yet reaped, is not running.
inline std::string EtatEnMots(const std::string& Lettre) {
    if (Lettre == "R") return "running (state R)";
    if (Lettre == "S") return "running (state S: asleep, waiting for an event)";
    if (Lettre == "D") return "running (state D: in an uninterruptible kernel wait)";
    if (Lettre == "I") return "running (state I: idle)";
    if (Lettre == "T") return "stopped (state T: stopped by a signal)";
    if (Lettre == "t") return "stopped (state t: held by a tracer)";
    if (Lettre == "Z") return "ended, not yet reaped by its parent (state Z)";
    if (Lettre == "X") return "ended (state X)";
    return "running (state " + Lettre + ")";
}

// The kernel state letter of process Pid; empty when it cannot be read.
inline std::string LettreEtat(const std::string& Pid) {
    std::string etat;
    std::getline(std::ifstream("/proc/" + Pid + "/stat"), etat);
    const auto fin = etat.rfind(')');
    return fin == std::string::npos || fin + 2 >= etat.size() ? std::string() : etat.substr(fin + 2, 1);
}

// The threads of the running process Pid, one line each (name, state, kernel wait).
inline std::string FilsDExecution(const std::string& Pid) {
    std::string r;
    std::error_code e;
    for (const auto& t : std::filesystem::directory_iterator("/proc/" + Pid + "/task", e)) {
        std::string nom, etat, attente;
        std::getline(std::ifstream(t.path() / "comm"), nom);
        std::getline(std::ifstream(t.path() / "stat"), etat);
        std::getline(std::ifstream(t.path() / "wchan"), attente);
        const auto fin = etat.rfind(')');
        r += "\n  " + nom + " " + (fin == std::string::npos ? "?" : etat.substr(fin + 2, 1)) + " " + attente;
    }
    return r;
}

inline std::string EtatProcessus(QProcess& P, bool Fils = false) {
    if (P.state() == QProcess::Running) P.waitForFinished(0);
    if (P.state() != QProcess::NotRunning) {
        const std::string pid = std::to_string(P.processId());
        const std::string lettre = LettreEtat(pid);
        std::string r =
            (lettre.empty() ? std::string("still running") : "still " + EtatEnMots(lettre)) + ", pid " + pid;
        if (!Fils) return r;
        return r + "; its threads (name, state, kernel wait):" + FilsDExecution(pid);
    }
    if (P.error() == QProcess::FailedToStart)
        return "failed to start (" + P.errorString().toStdString() + ")";
    if (P.program().isEmpty()) return "not started";
    if (P.exitStatus() == QProcess::NormalExit) return "ended with exit code " + std::to_string(P.exitCode());
    // A process ended by a signal: Qt gives the signal's number as its exit code.
    const int signal = P.exitCode();
    const char* abrege = ::sigabbrev_np(signal);
    return "killed by signal " + std::to_string(signal) + (abrege ? " (SIG" + std::string(abrege) + ")" : "");
}

// What a run of the program did up to a failure, on the test's output, under the heading Cas: what it
// wrote on its standard output (through the probe: the probe's lines) and its standard error, Sortie and
// Journal as the test read them followed by what it had not read; how the run ended or stands
// (EtatProcessus, its threads when still running); its daily journals (the files under Journaux); then, for
// each other process the test started and named in Autres (the test peer, an X server, a window manager),
// how it ended or stands and what it wrote that the test had not read. Processes never started are left
// out; none is stopped.
inline void RapporterExecution(const std::string& Cas, QProcess& Programme, const std::string& Sortie,
                               const std::string& Journal, const std::filesystem::path& Journaux,
                               std::initializer_list<std::pair<std::string, QProcess*>> Autres) {
    std::ostringstream r;
    r << "##### what happened" << (Cas.empty() ? "" : " (" + Cas + ")") << "\n"
      << "=== the program's standard output ===\n"
      << Sortie << Programme.readAllStandardOutput().toStdString()
      << "\n=== the program's standard error ===\n"
      << Journal << Programme.readAllStandardError().toStdString()
      << "\n=== the program: " << EtatProcessus(Programme, true) << "\n";
    std::error_code e;
    for (const auto& f : std::filesystem::recursive_directory_iterator(Journaux, e))
        if (f.is_regular_file())
            r << "=== " << f.path().filename().string() << " (" << f.path().parent_path().filename().string()
              << ") ===\n"
              << std::string(std::istreambuf_iterator<char>(std::ifstream(f.path()).rdbuf()), {}) << "\n";
    for (const auto& [nom, processus] : Autres) {
        if (processus->program().isEmpty()) continue;
        r << "=== " << nom << ": " << EtatProcessus(*processus) << " ===\n"
          << processus->readAllStandardOutput().toStdString()
          << processus->readAllStandardError().toStdString() << "\n";
    }
    std::printf("%s\n", r.str().c_str());
    std::fflush(stdout);
}

// The processes whose parent is Parent (from /proc): each one's pid, state letter and program.
struct TProcessusEnfant {
    pid_t Pid;
    std::string Etat, Commande;
};
inline std::vector<TProcessusEnfant> ProcessusEnfants(pid_t Parent) {
    std::vector<TProcessusEnfant> enfants;
    const std::string parent = std::to_string(Parent);
    std::error_code e;
    for (const auto& d : std::filesystem::directory_iterator("/proc", e)) {
        const std::string pid = d.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string etat;
        std::getline(std::ifstream(d.path() / "stat"), etat);
        const auto fin = etat.rfind(')');
        std::istringstream champs(fin == std::string::npos ? std::string() : etat.substr(fin + 2));
        std::string lettre, sonParent;
        champs >> lettre >> sonParent;
        if (sonParent != parent) continue;
        std::string commande;
        std::getline(std::ifstream(d.path() / "cmdline"), commande, '\0');
        enfants.push_back({static_cast<pid_t>(std::stoi(pid)), lettre, commande});
    }
    return enfants;
}

// A temporary folder removed with the object. Those alive are known (from any thread): RetirerTous removes
// them, for a program that ends without destroying them (the watchdog of CTest's limit, which ends it by
// std::_Exit).
class TDossierTemporaire {
  public:
    explicit TDossierTemporaire(const std::string& Prefixe)
        : TDossierTemporaire(std::filesystem::temp_directory_path(), Prefixe) {}
    TDossierTemporaire(const std::filesystem::path& Parent, const std::string& Prefixe) {
        std::string modele = (Parent / (Prefixe + "_XXXXXX")).string();
        if (mkdtemp(modele.data()) == nullptr) throw std::runtime_error("mkdtemp");
        Chemin = modele;
        const std::lock_guard<std::mutex> verrou(Verrou());
        Vivants().push_back(this);
    }
    ~TDossierTemporaire() {
        {
            const std::lock_guard<std::mutex> verrou(Verrou());
            std::erase(Vivants(), this);
        }
        std::error_code e;
        std::filesystem::remove_all(Chemin, e);
    }
    TDossierTemporaire(const TDossierTemporaire&) = delete;
    TDossierTemporaire& operator=(const TDossierTemporaire&) = delete;
    std::filesystem::path Chemin;

    // Removes every folder alive; they stay known (their objects remove nothing more when destroyed).
    static void RetirerTous() {
        const std::lock_guard<std::mutex> verrou(Verrou());
        std::error_code e;
        for (const TDossierTemporaire* d : Vivants())
            std::filesystem::remove_all(d->Chemin, e);
    }

  private:
    static std::mutex& Verrou() {
        static std::mutex verrou;
        return verrou;
    }
    static std::vector<TDossierTemporaire*>& Vivants() {
        static std::vector<TDossierTemporaire*> vivants;
        return vivants;
    }
};

// The watchdog of CTest's limit (see the budget above): from Demarrer to Arreter, a thread that, once the
// limit is a third of the budget's margin away, writes the running test, its step and the state of each
// process the test program started (its command line, its threads), kills those, removes the program's
// temporary folders (those alive, TDossierTemporaire, and the settings' folder, TReglagesIsoles: no
// destructor runs after it) and ends the program with exit code 1. Nothing without TV_LIMITE_CTEST.
class TSurveillanceLimite {
  public:
    void Demarrer() {
        using namespace budget_essais;
        if (LimiteMs() <= 0) return;
        const auto echeance = kDebut + std::chrono::milliseconds(LimiteMs() - MargeMs() / 3);
        fil_ = std::thread([this, echeance] {
            std::unique_lock<std::mutex> verrou(mutex_);
            if (!fin_.wait_until(verrou, echeance, [this] { return arret_; })) ArreterProgramme();
        });
    }
    void Arreter() {
        {
            const std::lock_guard<std::mutex> verrou(mutex_);
            arret_ = true;
        }
        fin_.notify_all();
        if (fil_.joinable()) fil_.join();
    }

  private:
    static void ArreterProgramme() {
        using namespace budget_essais;
        std::string etape;
        {
            const std::lock_guard<std::mutex> verrou(Verrou());
            etape = Etape().empty() ? "no step named" : Etape();
        }
        std::ostringstream r;
        r << "##### CTest's limit of " << LimiteMs() / 1000 << " s is " << (LimiteMs() - EcouleMs()) / 1000
          << " s away: the test program stops here, in " << TestEnCours() << ", its last step: " << etape
          << "\n";
        const std::vector<TProcessusEnfant> enfants = ProcessusEnfants(::getpid());
        for (const TProcessusEnfant& p : enfants)
            r << "=== its process " << p.Pid << " (" << p.Commande << "), " << EtatEnMots(p.Etat)
              << "; its threads (name, state, kernel wait):" << FilsDExecution(std::to_string(p.Pid)) << "\n";
        if (enfants.empty()) r << "=== no process of its own running\n";
        const std::string texte = r.str();
        std::fwrite(texte.data(), 1, texte.size(), stderr);
        std::fflush(stderr);
        for (const TProcessusEnfant& p : enfants)
            ::kill(p.Pid, SIGKILL);
        TDossierTemporaire::RetirerTous();
        essai_reglages::TReglagesIsoles::Retirer();
        std::_Exit(1);
    }

    std::thread fil_;
    std::mutex mutex_;
    std::condition_variable fin_;
    bool arret_ = false;
};

// The failures of the running test so far (a test that runs several cases reports each case's).
inline int EchecsDuTest() {
    const testing::TestResult* r = testing::UnitTest::GetInstance()->current_test_info()->result();
    int n = 0;
    for (int i = 0; i < r->total_part_count(); ++i)
        n += r->GetTestPartResult(i).failed();
    return n;
}

// A TCP socket connected to Port on the loopback; -1 when the connection is refused. The caller closes it.
inline int ConnecterLoopback(std::uint16_t Port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(Port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return s;
    if (s >= 0) ::close(s);
    return -1;
}

// One HTTP/1.0 request on the loopback: the whole answer, or empty when the connection is refused or times
// out.
inline std::string EchangeHttp(std::uint16_t Port, const std::string& Requete) {
    const int s = ConnecterLoopback(Port);
    std::string r;
    if (s < 0) return r;
    ::send(s, Requete.data(), Requete.size(), MSG_NOSIGNAL);
    pollfd p{s, POLLIN, 0};
    char tampon[8192];
    while (::poll(&p, 1, attente_essais::kPlafondMs) > 0) {
        const ssize_t n = ::recv(s, tampon, sizeof tampon, 0);
        if (n <= 0) break;
        r.append(tampon, static_cast<std::size_t>(n));
    }
    ::close(s);
    return r;
}

// One GET on the loopback; the whole answer, or empty when the connection is refused or times out.
inline std::string Get(std::uint16_t Port, const std::string& Chemin, bool Navigateur = true) {
    return EchangeHttp(
        Port, "GET " + Chemin + " HTTP/1.0\r\nHost: 127.0.0.1\r\n" +
                  (Navigateur ? "User-Agent: Mozilla/5.0 (X11; Linux x86_64; rv:120.0) Gecko/20100101 "
                                "Firefox/120.0\r\n"
                              : "") +
                  "\r\n");
}

inline std::string CommandePairControle(std::uint16_t Port, const std::string& Ligne) {
    const int s = ConnecterLoopback(Port);
    std::string r;
    if (s >= 0) {
        const std::string q = Ligne + "\n";
        ::send(s, q.data(), q.size(), MSG_NOSIGNAL);
        pollfd p{s, POLLIN, 0};
        char c = 0;
        while (r.find('\n') == std::string::npos && ::poll(&p, 1, attente_essais::kPlafondMs) > 0 &&
               ::recv(s, &c, 1, 0) == 1)
            r += c;
        ::close(s);
    }
    return r;
}

// A private runtime folder (XDG_RUNTIME_DIR, mode 0700) for the program's local socket
// "<32-byte digest>.instance": under the temporary folder, or under /tmp with a short name when the
// temporary folder's path (a long TMPDIR) would push the socket's path past the system's 107 bytes.
inline std::unique_ptr<TDossierTemporaire> DossierExecution() {
    const std::filesystem::path temporaire = std::filesystem::temp_directory_path();
    const std::size_t socket = std::string("/0123456789abcdef0123456789abcdef.instance").size();
    const bool court = (temporaire / "run_XXXXXX").string().size() + socket <= 107;
    return std::make_unique<TDossierTemporaire>(court ? temporaire : std::filesystem::path("/tmp"), "run");
}

// Sets an environment variable (nullptr: unsets it) for the object's lifetime.
class TVariableTemporaire {
  public:
    TVariableTemporaire(const char* Nom, const char* Valeur) : Nom_(Nom) {
        if (const char* ancienne = std::getenv(Nom)) Ancienne_ = ancienne;
        if (Valeur != nullptr)
            setenv(Nom, Valeur, 1);
        else
            unsetenv(Nom);
    }
    ~TVariableTemporaire() {
        if (Ancienne_)
            setenv(Nom_.c_str(), Ancienne_->c_str(), 1);
        else
            unsetenv(Nom_.c_str());
    }

  private:
    std::string Nom_;
    std::optional<std::string> Ancienne_;
};

class EnvironnementApplication : public testing::Environment {
  public:
    void SetUp() override {
        Racine = std::make_unique<TDossierTemporaire>("app_tests");
        Programme = Racine->Chemin / "programme";
        std::filesystem::create_directories(Programme);
        std::filesystem::copy_file(TV_MODULE_FR, Programme / "Traduction-fr.rcc");
        std::filesystem::copy_file(TV_CONFIG_LNG, Programme / "Config.lng");
        Execution = DossierExecution();
        setenv("XDG_RUNTIME_DIR", Execution->Chemin.c_str(), 1);
        setenv("TV_REGLAGES_MACHINE", (Racine->Chemin / "machine").c_str(), 1);
        setenv("TV_REGLAGES_UTILISATEUR", (Racine->Chemin / "utilisateur").c_str(), 1);
        setenv("TV_DOSSIER_UNITES_SYSTEMD", (Racine->Chemin / "unites").c_str(), 1);
        setenv("TV_DOSSIER_IDENTIFIANTS_SERVICES", (Racine->Chemin / "identifiants").c_str(), 1);
        setenv("LC_ALL", "fr_FR.UTF-8", 1);
        unsetenv("INVOCATION_ID");
        unsetenv("CREDENTIALS_DIRECTORY");
        plateforme::DefinirDossierProgramme(Programme.string());
        static int argc = 1;
        static char nom[] = "app_tests";
        static char* argv[] = {nom, nullptr};
        plateforme::TApplicationPlateforme::Creer(argc, argv);
        InitialiserModules();
        Surveillance.Demarrer();
    }
    void TearDown() override {
        Surveillance.Arreter();
        FinaliserModules();
        FinaliserClassesFinalisables();
        Racine.reset();
        Execution.reset();
    }

    static inline std::unique_ptr<TDossierTemporaire> Racine, Execution;
    static inline std::filesystem::path Programme;
    TSurveillanceLimite Surveillance;
};

inline plateforme::TApplicationPlateforme& Plateforme() {
    return *plateforme::TApplicationPlateforme::Instance();
}
