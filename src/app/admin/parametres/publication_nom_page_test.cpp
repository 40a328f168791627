// End to end on the loopback: the HTTP data module publishing on a free port, a page name typed key by key
// through the address frame's rules, and the pages asked by a real client socket.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>

#include <algorithm>
#include <string>

#include "app/admin/parametres/essai_serveur_http_test.h"
#include "app/admin/parametres/modele_parametres_http.h"

namespace {

// The whole answer to a GET over HTTP/1.0 (the server closes the connection after it); empty when nothing
// came within the guard delay.
std::string GetBoucleLocale(std::uint16_t Port, const std::string& Chemin) {
    QTcpSocket socket;
    std::string reponse;
    QEventLoop boucle;
    QObject::connect(&socket, &QTcpSocket::connected, [&] {
        const std::string requete = "GET " + Chemin + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        socket.write(requete.data(), static_cast<qint64>(requete.size()));
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { reponse += socket.readAll().toStdString(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, &boucle, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &boucle, &QEventLoop::quit);
    QTimer garde;
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, &boucle, &QEventLoop::quit);
    garde.start(10000);
    socket.connectToHost(QHostAddress::LocalHost, Port);
    boucle.exec();
    reponse += socket.readAll().toStdString();
    return reponse;
}

std::string Statut(const std::string& Reponse) {
    return Reponse.substr(0, Reponse.find("\r\n"));
}

TEST(PublicationNomPage, ATypedHomePageNameAnswersAtOnce) {
    TServeurHttpEssai essai;
    essai.Publication.DefinirActif("PageAccueil", 0, true);
    TFicheServeurHttp& serveur = *essai.Serveur;
    serveur.ParametresHttp().Port = "0";  // a port the system chooses
    serveur.ActivationServiceWeb();
    ASSERT_TRUE(serveur.ServiceWeb().Activation());
    const std::uint16_t port = serveur.ServiceWeb().Serveur().PortEcoute();
    ASSERT_NE(port, 0);
    const std::string accueil = GetBoucleLocale(port, "/");
    ASSERT_EQ(Statut(accueil), "HTTP/1.0 200 OK");
    ASSERT_EQ(accueil.find(TFicheServeurHttp::ComposePageIndisponible()), std::string::npos);
    EXPECT_EQ(Statut(GetBoucleLocale(port, "/bienvenue")).substr(9, 3), "404");

    TModeleParametresHttp modele(serveur, [] { return std::string("192.0.2.7"); });
    std::string saisie;
    for (const char c : std::string("bienvenue")) {
        saisie += c;
        ASSERT_EQ(modele.ChangerNomPage(0, saisie), ERefusNomPage::Aucun);
    }
    const std::string page = GetBoucleLocale(port, "/bienvenue");
    EXPECT_EQ(Statut(page), "HTTP/1.0 200 OK");
    EXPECT_EQ(page.substr(page.find("\r\n\r\n")), accueil.substr(accueil.find("\r\n\r\n")));
    EXPECT_NE(essai.Fichier().find("STRING:NomPageAccueil:bienvenue;"), std::string::npos);
    // The refused name of another keyword changes nothing: the direct pages still answer as they did.
    const std::string krn = GetBoucleLocale(port, "/krn?genre=SALLE&identifiant=B12");
    EXPECT_EQ(modele.ChangerNomPage(0, "krn"), ERefusNomPage::Reserve);
    EXPECT_EQ(GetBoucleLocale(port, "/krn?genre=SALLE&identifiant=B12"), krn);
    EXPECT_EQ(Statut(GetBoucleLocale(port, "/bienvenue")), "HTTP/1.0 200 OK");
    serveur.DesActivationServiceWeb();
}

// Every name the window takes is reached by a browser's request, as written and in any percent-encoded
// spelling; a name no request would reach is refused and the page stays where it answered.
TEST(PublicationNomPage, ANameIsTakenOnlyWhereARequestReachesIt) {
    TServeurHttpEssai essai;
    essai.Publication.DefinirActif("PageAccueil", 0, true);
    TFicheServeurHttp& serveur = *essai.Serveur;
    serveur.ParametresHttp().Port = "0";
    serveur.ActivationServiceWeb();
    ASSERT_TRUE(serveur.ServiceWeb().Activation());
    const std::uint16_t port = serveur.ServiceWeb().Serveur().PortEcoute();
    const std::string accueil = GetBoucleLocale(port, "/");
    ASSERT_EQ(Statut(accueil), "HTTP/1.0 200 OK");
    const std::string corps = accueil.substr(accueil.find("\r\n\r\n"));
    const auto encode = [](const std::string& Nom) {
        static const char hexa[] = "0123456789ABCDEF";
        std::string e;
        for (const char c : Nom)
            e.append(1, '%').append(1, hexa[static_cast<unsigned char>(c) >> 4]).append(1, hexa[c & 0xF]);
        return e;
    };

    TModeleParametresHttp modele(serveur, [] { return std::string("192.0.2.7"); });
    std::string nom;  // the name the home page answers under
    for (const std::string& saisi : {std::string("Mes-Eleves_2.0"), std::string("\xe9l\xe8ves"),
                                     std::string("mes eleves"), std::string("eleves?"), std::string(".."),
                                     std::string("%41bc"), std::string("a?b"), std::string("accueil.")}) {
        SCOPED_TRACE(saisi);
        if (modele.ChangerNomPage(0, saisi) == ERefusNomPage::Aucun) nom = saisi;
        EXPECT_EQ(modele.NomPage(0), nom);
        for (const std::string& chemin : {"/" + nom, "/" + encode(nom)}) {
            const std::string page = GetBoucleLocale(port, chemin);
            EXPECT_EQ(Statut(page), "HTTP/1.0 200 OK") << chemin;
            EXPECT_EQ(page.substr(std::min(page.size(), page.find("\r\n\r\n"))), corps) << chemin;
        }
    }
    EXPECT_EQ(nom, "accueil.");
    // A name that differs from the space's keyword only in case answers as it is written.
    ASSERT_EQ(modele.ChangerNomPage(2, "ETUDIANT"), ERefusNomPage::Aucun);
    EXPECT_EQ(Statut(GetBoucleLocale(port, "/ETUDIANT")), "HTTP/1.0 200 OK");
    serveur.DesActivationServiceWeb();
}

}  // namespace
