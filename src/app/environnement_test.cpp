// The test support of the program runs (environnement_test.h): a reserved port stays the test's own until a
// server binds it beside the reservation; a process started by a test takes the signals the test sends even
// when the test was started with them ignored; a failure names how each process ended; near CTest's limit the
// test program says where its test stood and ends.
#include "app/environnement_test.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QTcpServer>

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/attente_test.h"

namespace {

// The program's listener binds the reserved port beside the reservation and serves on it; meanwhile a bind
// without SO_REUSEADDR (a check of a free port), a second listener and the system's choices for other
// reservations never get it.
TEST(PortReserve, IsTheTestsOwnUntilTheServerBindsItBeside) {
    const TPortReserve reserve;
    ASSERT_NE(reserve.Port, 0);
    const int essai = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(reserve.Port);
    EXPECT_NE(::bind(essai, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::close(essai);
    std::vector<std::unique_ptr<TPortReserve>> autres;
    for (int i = 0; i < 200; ++i) {
        autres.push_back(std::make_unique<TPortReserve>());
        EXPECT_NE(autres.back()->Port, reserve.Port);
    }

    QTcpServer programme;
    ASSERT_TRUE(programme.listen(QHostAddress::Any, reserve.Port)) << programme.errorString().toStdString();
    const int client = ConnecterLoopback(reserve.Port);
    EXPECT_GE(client, 0);
    EXPECT_TRUE(programme.waitForNewConnection(attente_essais::kPlafondMs));
    if (client >= 0) ::close(client);
    QTcpServer second;
    EXPECT_FALSE(second.listen(QHostAddress::Any, reserve.Port));
}

// Ignores the signals of kSignauxEnvoyes in the test's process for its lifetime, as nohup (SIGHUP) and a
// shell's background job (SIGINT, SIGQUIT) start it.
class TSignauxIgnores {
  public:
    TSignauxIgnores() {
        for (std::size_t i = 0; i < std::size(kSignauxEnvoyes); ++i)
            anciens_[i] = std::signal(kSignauxEnvoyes[i], SIG_IGN);
    }
    ~TSignauxIgnores() {
        for (std::size_t i = 0; i < std::size(kSignauxEnvoyes); ++i)
            std::signal(kSignauxEnvoyes[i], anciens_[i]);
    }

  private:
    void (*anciens_[std::size(kSignauxEnvoyes)])(int) = {};
};

// Each end as a failure names it; a signal a test sends ends the process it started whatever the test's own
// dispositions (here a shell that sends it to itself: a signal ignored on entry stays ignored in a shell).
TEST(ProcessusEssai, EachEndIsNamedAndTheSignalsSentReachTheProcessEvenWhenTheTestIgnoresThem) {
    const TSignauxIgnores ignores;
    const struct {
        const char* Script;
        const char* Attendu;
    } cas[] = {
        {"exit 3", "ended with exit code 3"},
        {"kill -KILL $$", "killed by signal 9 (SIGKILL)"},
        {"kill -HUP $$; exit 0", "killed by signal 1 (SIGHUP)"},
        {"kill -INT $$; exit 0", "killed by signal 2 (SIGINT)"},
        {"kill -QUIT $$; exit 0", "killed by signal 3 (SIGQUIT)"},
        {"kill -TERM $$; exit 0", "killed by signal 15 (SIGTERM)"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Script);
        QProcess p;
        SignauxParDefaut(p);
        p.start("/bin/sh", {"-c", c.Script});
        ASSERT_TRUE(p.waitForFinished(attente_essais::kPlafondMs)) << EtatProcessus(p, true);
        EXPECT_EQ(EtatProcessus(p), c.Attendu);
    }
    QProcess p;
    EXPECT_EQ(EtatProcessus(p), "not started");
    p.start("/nulle/part", {});
    p.waitForStarted(attente_essais::kPlafondMs);
    EXPECT_EQ(EtatProcessus(p).rfind("failed to start (", 0), 0u) << EtatProcessus(p);
    QProcess enCours;
    enCours.start("/bin/sh", {"-c", "read ligne"});
    ASSERT_TRUE(enCours.waitForStarted(attente_essais::kPlafondMs));
    const std::string pid = std::to_string(enCours.processId());
    const std::string etat = EtatProcessus(enCours, true);
    EXPECT_TRUE(std::regex_search(
        etat, std::regex("^still running \\(state [RSD][^)]*\\), pid " + pid + "; its threads")))
        << etat;
    EXPECT_NE(etat.find("\n  sh "), std::string::npos) << etat;
    // Stopped by a signal (a program, a browser or an X server held by SIGSTOP): said stopped, not running.
    ASSERT_EQ(::kill(static_cast<pid_t>(enCours.processId()), SIGSTOP), 0);
    siginfo_t arret{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(enCours.processId()), &arret, WSTOPPED | WNOWAIT), 0)
        << std::strerror(errno);
    EXPECT_EQ(EtatProcessus(enCours).rfind("still stopped (state T: stopped by a signal), pid " + pid, 0), 0u)
        << EtatProcessus(enCours);
    ::kill(static_cast<pid_t>(enCours.processId()), SIGCONT);
    enCours.closeWriteChannel();
    EXPECT_TRUE(enCours.waitForFinished(attente_essais::kPlafondMs));
}

// A process that ended while the test watched another (the test peer killed, an X server ended by a signal)
// is named by its end, read from the system, not "still running": nothing of the test waited on it before.
TEST(ProcessusEssai, AProcessThatEndedUnwatchedIsNamedByItsEnd) {
    const struct {
        const char* Script;
        const char* Attendu;
    } cas[] = {
        {"exit 4", "ended with exit code 4"},
        {"kill -KILL $$", "killed by signal 9 (SIGKILL)"},
        {"kill -TERM $$; exit 0", "killed by signal 15 (SIGTERM)"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Script);
        QProcess p;
        SignauxParDefaut(p);
        p.start("/bin/sh", {"-c", c.Script});
        ASSERT_TRUE(p.waitForStarted(attente_essais::kPlafondMs)) << EtatProcessus(p);
        // Its end, seen without reaping it (the process object still has it to read).
        siginfo_t fin{};
        ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(p.processId()), &fin, WEXITED | WNOWAIT | __WALL), 0)
            << std::strerror(errno);
        EXPECT_EQ(EtatProcessus(p), c.Attendu);
        EXPECT_EQ(p.state(), QProcess::NotRunning);
    }
}

// The test program told a limit of 20 s (TV_LIMITE_CTEST: far above its start, seconds on busy cores),
// running this test alone with TV_ESSAI_SANS_FIN: a process of its own started, a wait the budget cuts (said
// on the error output), then a wait for nothing. Before CTest's limit the program writes the running test,
// its last step and its process, kills that process, removes its temporary folders (its program, runtime and
// settings folders, made in the temporary folder this test gives it) and ends with exit code 1, instead of
// being stopped by CTest without a word.
TEST(BudgetEssais, NearCTestsLimitTheProgramSaysWhereItsTestStoodAndEnds) {
    const std::string nom = "BudgetEssais.NearCTestsLimitTheProgramSaysWhereItsTestStoodAndEnds";
    if (std::getenv("TV_ESSAI_SANS_FIN") != nullptr) {
        QProcess sommeil;
        sommeil.start("/bin/sleep", {"600"});
        ASSERT_TRUE(sommeil.waitForStarted(attente_essais::kPlafondMs));
        // Stopped by a signal, as a hung browser or X server may be: the report says it stopped, not running.
        ::kill(static_cast<pid_t>(sommeil.processId()), SIGSTOP);
        NoterEtape("waiting for nothing, its wait cut to " + std::to_string(PlafondBorne(600000)) + " ms");
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert("TV_LIMITE_CTEST", "20");
    environnement.insert("TV_ESSAI_SANS_FIN", "1");
    // Short enough for the child's runtime folder to be made there too (DossierExecution).
    const auto temporaire = DossierExecution();
    environnement.insert("TMPDIR", QString::fromStdString(temporaire->Chemin.string()));
    // The child runs this test, whatever shard of CTest's runs this one.
    for (const char* v : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT", "XML_OUTPUT_FILE"})
        environnement.remove(v);
    QProcess programme;
    programme.setProcessEnvironment(environnement);
    programme.start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()),
                    {QString::fromStdString("--gtest_filter=" + nom)});
    ASSERT_TRUE(programme.waitForStarted(attente_essais::kPlafondMs));
    // Its limit, and a minute past it for a program that overran it (then its process is killed with it).
    if (!programme.waitForFinished(20000 + attente_essais::kPlafondMs)) {
        ADD_FAILURE() << EtatProcessus(programme, true);
        for (const TProcessusEnfant& p : ProcessusEnfants(static_cast<pid_t>(programme.processId())))
            ::kill(p.Pid, SIGKILL);
        return;
    }
    const std::string erreur = programme.readAllStandardError().toStdString();
    EXPECT_EQ(programme.exitStatus(), QProcess::NormalExit) << erreur;
    EXPECT_EQ(programme.exitCode(), 1) << erreur;
    EXPECT_NE(erreur.find("app_tests: a wait of 600000 ms cut to "), std::string::npos) << erreur;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        erreur, m,
        std::regex("##### CTest's limit of 20 s is [0-9]+ s away: the test program stops here, in " + nom +
                   ", its last step: waiting for nothing, its wait cut to ([0-9]+) ms\n")))
        << erreur;
    EXPECT_LE(std::stoi(m[1]), 18000) << erreur;
    ASSERT_TRUE(
        std::regex_search(erreur, m,
                          std::regex("\n=== its process ([0-9]+) \\(/bin/sleep\\), stopped \\(state T: "
                                     "stopped by a signal\\); its threads \\(name, state, kernel "
                                     "wait\\):\n  sleep T ")))
        << erreur;
    // Killed: gone, or a zombie that nobody has reaped yet.
    const std::string stat = "/proc/" + m[1].str() + "/stat";
    const auto tue = [&] {
        std::string etat;
        if (!std::getline(std::ifstream(stat), etat)) return true;
        const auto fin = etat.rfind(')');
        return fin != std::string::npos && etat.compare(fin + 2, 1, "Z") == 0;
    };
    const QDeadlineTimer limite(attente_essais::kPlafondMs);
    while (!tue() && !limite.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(tue()) << stat;
    std::string restes;
    for (const auto& e : std::filesystem::directory_iterator(temporaire->Chemin))
        restes += " " + e.path().filename().string();
    EXPECT_EQ(restes, "") << "left in the child's temporary folder";
}

}  // namespace
