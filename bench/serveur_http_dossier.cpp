// A server that serves a folder, for the load tests of the HTTP server (scripts/bench_http.sh); not a
// Google Benchmark program.
//
//   serveur_http_dossier FOLDER PORT
//
// Listens on 127.0.0.1:PORT with the server's default settings, except that the per-address connection cap
// is off (every client of a load test comes from the loopback). Runs until it is killed.
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "webserver/http/http_server.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER PORT\n", argv[0]);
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
