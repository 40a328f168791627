// dbpeer: the database-server test peer by hand.
//
//   dbpeer --port N --base FILE --users FILE [--infos FILE] [--control N] [--transcript FILE]
//          [--udp N] [--address A] [--host-ident 0|1]
//
// Listens on 127.0.0.1 (or A) at TCP port N (0: any free port), UDP port --udp (default: any free port) and
// the control port (default: any free port), then prints "LISTENING port=<tcp> control=<port>" and
// "UDP port=<udp>". With --host-ident 0 the server's host record goes only when a client asks for it: after
// the version it asks for (CM_DEMANDER_INFOS_VERSION), or on CM_DEMANDER_HOST (the control command
// "host_ident" switches it too). The control port takes one command per line (the peer's
// commands, "help" lists them, and "quitter" stops the program) and answers each with its result, whose last
// line starts with "ok" or "erreur". Exit status 2 on a bad argument or a port that cannot be opened; -h or
// --help prints the options and exits with 0.
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>
#include <iostream>
#include <string>

#include "pair.h"

namespace {

constexpr const char* kUsage =
    "usage : dbpeer --port N --base FICHIER --users FICHIER [--infos FICHIER] [--control N]"
    " [--transcript FICHIER] [--udp N] [--address A] [--host-ident 0|1]\n";

int Usage(const std::string& message) {
    std::cerr << "dbpeer : " << message << "\n" << kUsage;
    return 2;
}

int Aide() {
    std::cout << kUsage
              << "\n"
                 "Pair de test du serveur de bases de donn\xC3\xA9"
                 "es : sert une base et ses utilisateurs sur la boucle locale.\n"
                 "\n"
                 "  --port N            port TCP des clients (0 : un port libre)\n"
                 "  --base FICHIER      la base enti\xC3\xA8re servie (flux, comme sample/DEMO.flux)\n"
                 "  --users FICHIER     le sc\xC3\xA9nario des utilisateurs (JSON, comme "
                 "sample/DEMO.scenario.json)\n"
                 "  --infos FICHIER     les informations d'utilisateurs servies telles quelles\n"
                 "  --control N         port de contr\xC3\xB4le (par d\xC3\xA9"
                 "faut un port libre)\n"
                 "  --transcript FICHIER  transcription des ordres re\xC3\xA7us et envoy\xC3\xA9s\n"
                 "  --udp N             port UDP (par d\xC3\xA9"
                 "faut un port libre)\n"
                 "  --address A         adresse d'\xC3\xA9"
                 "coute (par d\xC3\xA9"
                 "faut 127.0.0.1)\n"
                 "  --host-ident 0|1    host du serveur envoy\xC3\xA9 apr\xC3\xA8s le num\xC3\xA9ro de "
                 "connexion (1, "
                 "par d\xC3\xA9"
                 "faut),\n"
                 "                      ou seulement sur demande (0 : apr\xC3\xA8s la version "
                 "demand\xC3\xA9"
                 "e,\n"
                 "                      ou sur CM_DEMANDER_HOST)\n"
                 "  -h, --help          affiche cette aide\n"
                 "\n"
                 "Au d\xC3\xA9marrage : \"LISTENING port=<tcp> control=<port>\" puis \"UDP port=<udp>\".\n"
                 "Le port de contr\xC3\xB4le prend une commande par ligne (\"help\" les liste, "
                 "\"quitter\" arr\xC3\xAAte le pair),\n"
                 "par exemple : printf 'help\\n' | nc -w 1 127.0.0.1 <port>\n";
    return 0;
}

bool Port(const std::string& texte, std::uint16_t& port) {
    bool ok = false;
    const int v = QString::fromStdString(texte).toInt(&ok);
    if (!ok || v < 0 || v > 65535) return false;
    port = static_cast<std::uint16_t>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    dbpeer::TOptionsPair options;
    std::string utilisateurs;
    std::uint16_t portControle = 0;
    bool portDonne = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-h" || a == "--help") return Aide();
        if (i + 1 >= argc) return Usage("valeur manquante après " + a);
        const std::string v = argv[++i];
        if (a == "--port") {
            if (!Port(v, options.PortTcp)) return Usage("port invalide : " + v);
            portDonne = true;
        } else if (a == "--base") {
            options.FichierBase = v;
        } else if (a == "--users") {
            utilisateurs = v;
        } else if (a == "--infos") {
            options.FichierInfos = v;
        } else if (a == "--control") {
            if (!Port(v, portControle)) return Usage("port invalide : " + v);
        } else if (a == "--transcript") {
            options.FichierTranscription = v;
        } else if (a == "--udp") {
            if (!Port(v, options.PortUdp)) return Usage("port invalide : " + v);
        } else if (a == "--address") {
            options.AdresseEcoute = v;
        } else if (a == "--host-ident") {
            if (v != "0" && v != "1") return Usage("0 ou 1 attendu : " + v);
            options.HostALOuverture = v == "1";
        } else {
            return Usage("argument inconnu : " + a);
        }
    }
    if (!portDonne || options.FichierBase.empty() || utilisateurs.empty())
        return Usage("--port, --base et --users sont requis");
    try {
        options.Scenario = dbpeer::LireScenario(utilisateurs);
    } catch (const std::exception& e) {
        return Usage(e.what());
    }
    const QHostAddress adresse(QString::fromStdString(options.AdresseEcoute));
    dbpeer::TPairBaseDonnees pair(options);
    std::string erreur;
    if (!pair.Demarrer(erreur)) return Usage(erreur);

    QTcpServer controle;
    if (!controle.listen(adresse, portControle))
        return Usage("port de contrôle : " + controle.errorString().toStdString());
    QObject::connect(&controle, &QTcpServer::newConnection, &controle, [&] {
        while (QTcpSocket* s = controle.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, &pair] {
                while (s->canReadLine()) {
                    const std::string ligne = s->readLine().trimmed().toStdString();
                    if (ligne.empty()) continue;
                    if (ligne == "quitter") {
                        s->write("ok\n");
                        s->flush();
                        QCoreApplication::quit();
                        return;
                    }
                    const std::string reponse = pair.Commande(ligne) + "\n";
                    s->write(reponse.data(), static_cast<qint64>(reponse.size()));
                }
                // A line longer than 64 KiB without its end is refused.
                if (s->bytesAvailable() > 65536) s->abort();
            });
        }
    });
    std::printf("LISTENING port=%u control=%u\nUDP port=%u\n", pair.PortTcp(), controle.serverPort(),
                pair.PortUdp());
    std::fflush(stdout);
    return application.exec();
}
