// The web service serving a folder through its path whitelist with the event journal on, for the load test
// against another web server (scripts/bench_http.sh --service); not a Google Benchmark program.
//
//   service_web_dossier FOLDER PORT PROGRAM-FOLDER
//
// Registers every file under FOLDER for GET, listens on 127.0.0.1:PORT with the per-address connection cap
// off (every client of a load test comes from the loopback), and writes the event journal under
// PROGRAM-FOLDER/journaux/evenements/. Runs until it is killed.
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "platform/files/dossier_programme.h"
#include "webserver/publishing/service_web.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FOLDER PORT PROGRAM-FOLDER\n", argv[0]);
        return 2;
    }
    setenv("QT_NO_GLIB", "1", 1);
    QCoreApplication application(argc, argv);
    plateforme::DefinirDossierProgramme(argv[3]);
    TServiceWeb service;
    const std::filesystem::path racine = std::filesystem::absolute(argv[1]);
    std::size_t fichiers = 0;
    for (const auto& entree : std::filesystem::recursive_directory_iterator(racine)) {
        if (!entree.is_regular_file()) continue;
        service.AutoriserChemin(false, std::filesystem::relative(entree.path(), racine).generic_string(), "");
        ++fichiers;
    }
    service.SetRepertoire(racine.string());
    service.Serveur().SetAddr("127.0.0.1");
    service.SetPort(argv[2]);
    service.Serveur().ListenBacklog = 1024;
    service.Serveur().Limites.ConnexionsParAdresseMax = 0;
    try {
        service.SetActivation(true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("listening on 127.0.0.1:%u, %zu files\n", service.Serveur().PortEcoute(), fichiers);
    std::fflush(stdout);
    return QCoreApplication::exec();
}
