// Test support of the HTTP layer: the test program's Qt application, a temporary document folder, a clock
// the tests set, a connection driven through a socket in memory, and the inflation of raw deflate bodies.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/attente_test.h"
#include "webserver/http/date_http.h"
#include "webserver/http/http_connection.h"
#include "webserver/http/http_server.h"
#include "webserver/http/socket_http_memoire.h"

// The one QCoreApplication of the test program, with Qt's own UNIX event dispatcher as the program uses;
// the tests run in UTC unless they say otherwise.
inline QCoreApplication& ApplicationQtDeTest() {
    static QCoreApplication* const application = [] {
        setenv("QT_NO_GLIB", "1", 1);
        setenv("TZ", "UTC", 1);
        tzset();
        static int argc = 1;
        static char nom[] = "webserver_tests";
        static char* argv[] = {nom, nullptr};
        return new QCoreApplication(argc, argv);
    }();
    return *application;
}

// Runs the event loop until Condition holds or Ms milliseconds have passed (by default the tests' cap, a
// minute); answers Condition.
inline bool AttendreQue(const std::function<bool()>& Condition, int Ms = attente_essais::kPlafondMs) {
    QElapsedTimer minuterie;
    minuterie.start();
    while (!Condition()) {
        if (minuterie.elapsed() > Ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// A clock that moves only when told.
class THorlogeTest : public THorlogeHttp {
  public:
    std::int64_t Millisecondes() override { return Ms; }
    std::int64_t SecondesUnix() override { return Unix; }
    std::int64_t Ms = 1000000;
    std::int64_t Unix = 1797163200;  // Sun, 13 Dec 2026 12:00:00 UTC
};

// 2020-01-02 03:04:05 UTC, the last write time of the folder's files.
inline constexpr std::int64_t kDateFichiers = 1577934245;
inline constexpr const char* kLastModified = "Thu, 02 Jan 2020 03:04:05";
// Today at 00:00 UTC plus 24 months, for THorlogeTest's date.
inline constexpr const char* kExpires = "Wed, 13 Dec 2028 00:00:00";

// A temporary folder "<tmp>/http_XXXXXX" with the document folder "www" in it and a "secret" file beside it.
class TDossierHttp {
  public:
    TDossierHttp() {
        char modele[] = "/tmp/http_XXXXXX";
        racine_ = mkdtemp(modele);
        std::filesystem::create_directories(DocDir() + "/script");
        std::filesystem::create_directories(DocDir() + "/sous");
        Ecrire(racine_ + "/secret", "SECRET-HORS-DOSSIER");
        Ecrire(DocDir() + "/index.html", "<html>accueil</html>");
        Ecrire(DocDir() + "/a.txt", "bonjour");
        Ecrire(DocDir() + "/script/a.js", "var a = 1;");
        Ecrire(DocDir() + "/sous/index.html", "sous-dossier");
        Ecrire(DocDir() + "/.cache", "cache");
        Ecrire(DocDir() + "/vide.txt", "");
        std::string mille;
        for (int i = 0; i < 1000; ++i)
            mille.push_back(static_cast<char>('A' + i % 26));
        Ecrire(DocDir() + "/mille.bin", mille);
    }
    ~TDossierHttp() {
        std::error_code e;
        std::filesystem::remove_all(racine_, e);
    }
    std::string DocDir() const { return racine_ + "/www"; }
    const std::string& Racine() const { return racine_; }
    // Writes a file with the fixed last write time.
    static void Ecrire(const std::string& nom, const std::string& contenu) {
        std::ofstream(nom, std::ios::binary) << contenu;
        const timespec temps[2] = {{kDateFichiers, 0}, {kDateFichiers, 0}};
        utimensat(AT_FDCWD, nom.c_str(), temps, 0);
    }
    // Leaves a socket's name at nom: it exists, is no folder, and cannot be opened to be sent. False when the
    // system refused it.
    static bool EcrireInouvrable(const std::string& nom) {
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        if (nom.size() >= sizeof adresse.sun_path) return false;
        nom.copy(adresse.sun_path, nom.size());
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0) return false;
        const bool lie = ::bind(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0;
        ::close(s);
        return lie;
    }

  private:
    std::string racine_;
};

// A connection whose settings come from a server that is not started, driven through a socket in memory.
struct TBancConnexion {
    explicit TBancConnexion(THttpServer& Serveur, std::unique_ptr<THttpConnection> c = nullptr)
        : Connexion(c ? std::move(c) : std::make_unique<THttpConnection>()) {
        auto s = std::make_unique<TSocketHttpMemoire>();
        Socket = s.get();
        Serveur.WSocketServerClientConnect(*Connexion, 0);
        Connexion->Attacher(std::move(s), &Serveur);
    }
    // Feeds the bytes in one read and runs the deferred calls; answers what was sent meanwhile.
    std::string Envoyer(std::string_view Octets) {
        const std::size_t avant = Socket->Sortie.size();
        AlimenterConnexion(*Connexion, *Socket, Octets);
        return Socket->Sortie.substr(avant);
    }
    bool Ferme() const { return Socket->EnvoiFerme || Socket->Abandonne; }

    std::unique_ptr<THttpConnection> Connexion;
    TSocketHttpMemoire* Socket;
};

// The text that the raw deflate stream Compresse (no zlib header) gives, up to 1 MiB.
inline std::string Inflater(const std::string& Compresse) {
    z_stream flux{};
    EXPECT_EQ(inflateInit2(&flux, 15), Z_OK);
    std::string sortie(1 << 20, '\0');
    flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Compresse.data()));
    flux.avail_in = static_cast<uInt>(Compresse.size());
    flux.next_out = reinterpret_cast<Bytef*>(sortie.data());
    flux.avail_out = static_cast<uInt>(sortie.size());
    EXPECT_EQ(inflate(&flux, Z_FINISH), Z_STREAM_END);
    sortie.resize(flux.total_out);
    inflateEnd(&flux);
    return sortie;
}

// Test programs that include this header have their Qt application before any server is made.
inline const bool kApplicationQtCreee = (ApplicationQtDeTest(), true);
