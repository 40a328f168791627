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
// PortLoopbackLibre: a free loopback port for a server a test starts. It is taken below the system's range
// of ephemeral ports (32768 and up), which outgoing connections of parallel tests draw from: a port handed
// out here and bound a moment later by the program cannot be taken by such a connection in between. The
// search starts at a place of its own for each test process and never hands out a port twice in a process.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/demarrage.h"
#include "foundation/object/classe_finalisable.h"
#include "platform/application_plateforme.h"
#include "platform/attente_test.h"
#include "platform/files/dossier_programme.h"

inline std::uint16_t PortLoopbackLibre() {
    static std::uint16_t suivant = static_cast<std::uint16_t>(20000 + (::getpid() % 640) * 19);
    for (int essai = 0; essai < 12000; ++essai) {
        const std::uint16_t port = suivant;
        suivant = static_cast<std::uint16_t>(suivant >= 32000 ? 20000 : suivant + 1);
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool libre = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        if (libre) return port;
    }
    ADD_FAILURE() << "no free loopback port between 20000 and 32000";
    return 0;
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

// A temporary folder removed with the object.
class TDossierTemporaire {
  public:
    explicit TDossierTemporaire(const std::string& Prefixe)
        : TDossierTemporaire(std::filesystem::temp_directory_path(), Prefixe) {}
    TDossierTemporaire(const std::filesystem::path& Parent, const std::string& Prefixe) {
        std::string modele = (Parent / (Prefixe + "_XXXXXX")).string();
        if (mkdtemp(modele.data()) == nullptr) throw std::runtime_error("mkdtemp");
        Chemin = modele;
    }
    ~TDossierTemporaire() {
        std::error_code e;
        std::filesystem::remove_all(Chemin, e);
    }
    std::filesystem::path Chemin;
};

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
    }
    void TearDown() override {
        FinaliserModules();
        FinaliserClassesFinalisables();
        Racine.reset();
        Execution.reset();
    }

    static inline std::unique_ptr<TDossierTemporaire> Racine, Execution;
    static inline std::filesystem::path Programme;
};

inline plateforme::TApplicationPlateforme& Plateforme() {
    return *plateforme::TApplicationPlateforme::Instance();
}
