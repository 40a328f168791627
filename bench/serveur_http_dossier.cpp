// A server that serves a folder, for the load tests of the HTTP server (scripts/bench_http.sh); not a
// Google Benchmark program.
//
//   serveur_http_dossier FOLDER PORT [CAP]
//
// Listens on 127.0.0.1:PORT with the server's default settings and the web service's listen queue (1024),
// except that the per-address connection cap is off (every client of a load test comes from the loopback),
// or, with CAP, exactly CAP (scripts/bench_http_plafond.sh), the newcomers held past it fitted to the
// process's descriptors as the web service fits them (limites_http.h). Runs until it is killed.
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/limite_descripteurs.h"
#include "webserver/http/http_server.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s FOLDER PORT [CAP]\n", argv[0]);
        return 2;
    }
    setenv("QT_NO_GLIB", "1", 1);
    QCoreApplication application(argc, argv);
    THttpServer serveur;
    serveur.SetDocDir(argv[1]);
    serveur.SetAddr("127.0.0.1");
    serveur.SetPort(argv[2]);
    serveur.ListenBacklog = 1024;
    serveur.Limites.ConnexionsParAdresseMax = 0;
    if (argc == 4) {
        const int cap = std::stoi(argv[3]);
        AjusterAuxDescripteurs(serveur.Limites, cap, plateforme::LimiteDescripteurs());
        serveur.Limites.ConnexionsParAdresseMax = cap;
    }
    try {
        serveur.Start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("listening on 127.0.0.1:%u\n", serveur.PortEcoute());
    std::fflush(stdout);
    return QCoreApplication::exec();
}
