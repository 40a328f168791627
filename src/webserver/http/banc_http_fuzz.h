// What the two fuzz targets of the HTTP connection share: a document folder made once per process (files
// inside, a "secret" file beside it that no answer may ever carry), connections driven through a socket in
// memory with handlers for every decision, the answers' framing check, the seeds and the description of their
// mutation.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fuzz_pilote.h"
#include "platform/streams/flux_memoire.h"
#include "webserver/http/http_connection.h"
#include "webserver/http/socket_http_memoire.h"

inline constexpr std::string_view kSecretFuzz = "SECRET-HORS-DOSSIER";

class THorlogeFixeFuzz : public THorlogeHttp {
  public:
    std::int64_t Millisecondes() override { return 1000000; }
    std::int64_t SecondesUnix() override { return 1797163200; }
};

class TEnvironnementFuzzHttp {
  public:
    TEnvironnementFuzzHttp() {
        char modele[] = "/tmp/http_fuzz_XXXXXX";
        if (mkdtemp(modele) == nullptr) std::abort();
        racine_ = modele;
        docDir_ = racine_ + "/www";
        std::filesystem::create_directories(docDir_ + "/sous");
        Ecrire(racine_ + "/secret", std::string(kSecretFuzz));
        Ecrire(docDir_ + "/index.html", "<html>accueil</html>");
        Ecrire(docDir_ + "/a.txt", "bonjour");
        Ecrire(docDir_ + "/a.js", "var a = 1;");
        Ecrire(docDir_ + "/vide.txt", "");
        Ecrire(docDir_ + "/sous/index.html", "sous-dossier");
        std::string mille;
        for (int i = 0; i < 1000; ++i)
            mille.push_back(static_cast<char>('a' + i % 26));
        Ecrire(docDir_ + "/mille.htm", mille);
    }
    ~TEnvironnementFuzzHttp() {
        std::error_code e;
        std::filesystem::remove_all(racine_, e);
    }

    // A new connection over a socket in memory (Socket points at it).
    std::unique_ptr<THttpConnection> NouvelleConnexion(TSocketHttpMemoire*& Socket) {
        auto c = std::make_unique<THttpConnection>();
        c->DocDir = docDir_;
        c->DefaultDoc = "index.html";
        c->deflate = true;
        c->Horloge = &horloge_;
        c->OnGetDocument = [](THttpConnection& x, THttpGetFlag& flag) {
            if (x.Path == "/panne") throw std::runtime_error("panne");
            if (x.Path == "/flux") {
                auto flux = std::make_unique<plateforme::TMemoryStream>();
                flux->WriteBuffer("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nflux", 42);
                x.DocStream = std::move(flux);
                flag = hgSendStream;
            } else if (x.Path == "/404") {
                flag = hg404;
            } else if (x.Path == "/403") {
                flag = hg403;
            } else if (x.Path == "/rien") {
                flag = hgSendDirList;
            }
        };
        c->OnPostDocument = [](THttpConnection& x, THttpGetFlag& flag) {
            if (x.Path == "/poste") flag = hgAcceptData;
        };
        c->OnPostedData = [](THttpConnection& x, int) {
            // Takes what has arrived and answers at once: the rest of a longer body is dropped.
            char tampon[512];
            while (x.Receive(tampon, sizeof(tampon)) > 0) {
            }
            x.PostedDataReceived();
            auto flux = std::make_unique<plateforme::TMemoryStream>();
            flux->WriteBuffer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", 40);
            x.DocStream = std::move(flux);
            x.SendStream();
        };
        auto s = std::make_unique<TSocketHttpMemoire>();
        Socket = s.get();
        c->Attacher(std::move(s), nullptr);
        return c;
    }

  private:
    static void Ecrire(const std::string& nom, const std::string& contenu) {
        std::ofstream(nom, std::ios::binary) << contenu;
    }

    std::string racine_;
    std::string docDir_;
    THorlogeFixeFuzz horloge_;
};

inline TEnvironnementFuzzHttp& EnvironnementFuzzHttp() {
    static TEnvironnementFuzzHttp environnement;
    return environnement;
}

// The bytes sent must be whole answers one after the other: a status line starting "HTTP/" (or an 8-byte
// version holding it) without control bytes, header lines, an empty line, and the body that Content-Length
// announces (none for 304). The secret file's bytes never appear in the body of a successful answer (2xx),
// nor anywhere when the request did not carry them: an error page may quote the path asked for. Aborts
// otherwise.
inline void VerifierReponses(std::string_view sortie, std::string_view requete) {
    if (requete.find(kSecretFuzz) == std::string_view::npos &&
        sortie.find(kSecretFuzz) != std::string_view::npos)
        std::abort();
    while (!sortie.empty()) {
        const std::size_t finEntete = sortie.find("\r\n\r\n");
        if (finEntete == std::string_view::npos) std::abort();
        const std::string_view entete = sortie.substr(0, finEntete + 2);
        const std::string_view statut = entete.substr(0, entete.find("\r\n"));
        if (statut.find("HTTP/") == std::string_view::npos || statut.find("HTTP/") > 3) std::abort();
        for (const char c : statut)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
        std::size_t corps = 0;
        if (statut.find(" 304 ") == std::string_view::npos) {
            std::size_t p = entete.find("\r\nContent-Length: ");
            if (p == std::string_view::npos) p = entete.find("\r\nContent-length: ");
            if (p == std::string_view::npos) std::abort();
            corps = std::strtoul(std::string(entete.substr(p + 18, 12)).c_str(), nullptr, 10);
        }
        if (sortie.size() < finEntete + 4 + corps) std::abort();
        const std::size_t version = statut.find("HTTP/");
        const bool succes = statut.size() > version + 9 && statut[version + 9] == '2';
        if (succes && sortie.substr(finEntete + 4, corps).find(kSecretFuzz) != std::string_view::npos)
            std::abort();
        sortie.remove_prefix(finEntete + 4 + corps);
    }
}

inline std::vector<std::vector<std::uint8_t>> GrainesHttp() {
    return GrainesTextes({
        "GET /a.txt HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\nGET / HTTP/1.0\r\n\r\n",
        "\r\nGET /sous HTTP/1.1\r\nHost: h\r\nHost: h:80\r\nConnection: keep-alive\r\n\r\nGET /absent "
        "HTTP/1.1\r\nHost: h\r\n\r\n",
        "GET /mille.htm HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nRange: bytes=0-9,-5,20-\r\n\r\n"
        "GET /mille.htm HTTP/1.1\r\nHost: h\r\nAccept-Encoding: deflate\r\nRange: bytes=2-3\r\nConnection: "
        "keep-alive\r\n\r\n",
        "GET /../secret HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\nGET /%2e%2e/secret "
        "HTTP/1.1\r\nHost: h\r\n\r\n",
        "GET /..%5csecret HTTP/1.1\r\nHost: h\r\n\r\n",
        "GET ../SECRET-HORS-DOSSIER HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\nGET "
        "/404?SECRET-HORS-"
        "DOSSIER HTTP/1.1\r\nHost: h\r\n\r\n",
        "GET /a.js HTTP/1.1\r\nHost: h\r\nIf-Modified-Since: x\r\n\r\nHEAD / HTTP/1.1\r\nHost: "
        "h\r\nConnection: keep-alive\r\n\r\n",
        "POST /poste HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nContent-Length: 5\r\n\r\nabcdePOST "
        "/poste "
        "HTTP/1.1\r\nHost: h\r\n"
        "Connection: keep-alive\r\n\r\nPOST /a.txt HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\n\r\nxyz",
        "GET /flux HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\nGET /404 HTTP/1.1\r\nHost: "
        "h\r\nConnection: "
        "keep-alive\r\n\r\n"
        "GET /403 HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\nGET /rien HTTP/1.1\r\nHost: h\r\n\r\n",
        "POST /x HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n",
        "POST /x HTTP/1.1\r\nHost: h\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
        "GET /vide.txt HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\nGET /panne HTTP/1.1\r\nHost: "
        "h\r\n\r\n",
    });
}

// The mutation of an HTTP stream behind entete leading bytes: the common mutator with the protocol's
// fragments, copies of pieces of the stream (more requests, repeated headers), at most 4096 bytes of stream.
inline TMutationFuzz MutationHttp(std::size_t entete) {
    TMutationFuzz m;
    m.Entete = entete;
    m.Morceaux = {"\r\n",
                  "\n",
                  " ",
                  "..",
                  "%2e",
                  "%5c",
                  "%00",
                  "/",
                  "?",
                  ":",
                  "Content-Length: 7\r\n",
                  "Range: bytes=",
                  "-",
                  ",",
                  "Connection: keep-alive\r\n",
                  "HTTP/1.1",
                  "POST /poste ",
                  "Accept-Encoding: deflate\r\n",
                  "\r\n\r\n",
                  "GET /a.txt "};
    m.Speciale = CopierMorceauFuzz;
    m.TailleMax = entete + 4096;
    return m;
}
