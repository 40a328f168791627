// End to end on the loopback: the HTTP data module publishing on a free port, page names read from the
// settings file or typed key by key through the address frame's rules, and the pages asked by a real client
// socket as written and percent-encoded; the spaces' link to the home page.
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

// Every byte of the name percent-encoded, as a client may spell any of them.
std::string Encode(const std::string& Nom) {
    static const char hexa[] = "0123456789ABCDEF";
    std::string e;
    for (const char c : Nom)
        e.append(1, '%').append(1, hexa[static_cast<unsigned char>(c) >> 4]).append(1, hexa[c & 0xF]);
    return e;
}

// The module publishing on a port the system chooses, the home page and the three spaces on.
std::uint16_t Publier(TServeurHttpEssai& Essai) {
    Essai.Publication.DefinirActif("PageAccueil", 0, true);
    for (int espace = 0; espace < 3; ++espace)
        Essai.Publication.DefinirActif("Espace", espace, true);
    Essai.Serveur->ParametresHttp().Port = "0";
    Essai.Serveur->ActivationServiceWeb();
    EXPECT_TRUE(Essai.Serveur->ServiceWeb().Activation());
    return Essai.Serveur->ServiceWeb().Serveur().PortEcoute();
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
    for (const std::string& saisi :
         {std::string("Mes-Eleves_2.0"), std::string("\xe9l\xe8ves"), std::string("mes eleves"),
          std::string("eleves?"), std::string(".."), std::string("%41bc"), std::string("a?b"),
          std::string("edt+2026(l'ecole)!"), std::string("a|b"), std::string("accueil.")}) {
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

// The teachers' name of a settings file, as the previous version wrote it: every name it took and a browser
// reached (a name of the characters Chromium sends unchanged in a path segment: the rule let through all but
// ":", ";" and control characters, and the server compared the path as sent) is read back without a notice,
// answers as written and percent-encoded, and is written back the same. A name no request reaches as written
// is refused with its reason, and the teachers answer at their default.
TEST(PublicationNomPage, EachNameOfTheFileIsKeptWhereABrowserReachesItElseRefusedWithItsReason) {
    const struct {
        std::string Nom;
        const char* Raison;  // nullptr: kept
    } cas[] = {
        {"prof~1", nullptr},
        {"edt+2026", nullptr},
        {"invites(2)", nullptr},
        {"accueil!", nullptr},
        {"a*b", nullptr},
        {"x,y", nullptr},
        {"k=v", nullptr},
        {"nom@site", nullptr},
        {"cout$", nullptr},
        {"r&d", nullptr},
        {"l'ecole", nullptr},
        {"[2026]", nullptr},
        {"Mes-Eleves_2.0", nullptr},
        {"eleves.", nullptr},
        {"~", nullptr},
        {"mes eleves", "caract\xe8re interdit"},
        {"eleves?", "caract\xe8re interdit"},
        {"a#b", "caract\xe8re interdit"},
        {"%41bc", "caract\xe8re interdit"},
        {"a/b", "caract\xe8re interdit"},
        {"a\\b", "caract\xe8re interdit"},
        {"\xe9l\xe8ves", "sans accent"},
        {"a|b", "caract\xe8re interdit"},
        {"a^b", "caract\xe8re interdit"},
        {"a{b}", "caract\xe8re interdit"},
        {"a`b", "caract\xe8re interdit"},
        {"a\"b", "caract\xe8re interdit"},
        {"a<b>", "caract\xe8re interdit"},
        {"..", "ni en t\xeate"},
        {".x", "ni en t\xeate"},
        {"x..y", "doubl\xe9"},
        {"a\x7f", "caract\xe8re interdit"},
        {std::string(256, 'n'), "plus de 255"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom.substr(0, 20));
        TServeurHttpEssai essai("STRING:NomPageEnseignants:" + c.Nom + ";");
        const Class_Parametre_serveur_http& p = essai.Serveur->ParametresHttp();
        if (c.Raison == nullptr) {
            EXPECT_TRUE(p.Avertissements.empty()) << testing::PrintToString(p.Avertissements);
            EXPECT_EQ(p.NomPageEnseignants, c.Nom);
        } else {
            ASSERT_EQ(p.Avertissements.size(), 1u) << testing::PrintToString(p.Avertissements);
            EXPECT_NE(p.Avertissements[0].find(c.Raison), std::string::npos) << p.Avertissements[0];
            EXPECT_EQ(p.NomPageEnseignants, "enseignant");
        }
        const std::uint16_t port = Publier(essai);
        const std::string nom = p.NomPageEnseignants;
        // FD=1: the space's page for a client that names no browser.
        for (const std::string& chemin : {"/" + nom + "?FD=1", "/" + Encode(nom) + "?FD=1"}) {
            const std::string page = GetBoucleLocale(port, chemin);
            EXPECT_EQ(Statut(page), "HTTP/1.0 200 OK") << chemin;
            EXPECT_NE(page.find("Start (0, 0, 0)"), std::string::npos) << chemin << "\n"
                                                                       << page.substr(0, 300);
        }
        essai.Serveur->DesActivationServiceWeb();
        essai.Serveur->ParametresHttp().Port = "80";
        TModeleParametresHttp modele(*essai.Serveur);
        ASSERT_TRUE(modele.Enregistrer());
        // A name refused stays in the file as it was written there.
        const std::string ecrit = c.Raison == nullptr ? nom : c.Nom;
        EXPECT_NE(essai.Fichier().find("STRING:NomPageEnseignants:" + ecrit + ";"), std::string::npos);
    }
}

// A teachers' name kept or refused never moves the students from the address they were published at: the
// students named "enseignant" stay there, whatever the teachers' name.
TEST(PublicationNomPage, ARefusedNameNeverTakesTheAddressOfAnotherSpace) {
    const struct {
        const char* Enseignants;
        const char* AdresseEnseignants;
    } cas[] = {{"prof~1", "/prof~1"}, {"prof 1", "/enseignant2"}, {"krn", "/enseignant2"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Enseignants);
        TServeurHttpEssai essai(std::string("STRING:NomPageEnseignants:") + c.Enseignants +
                                ";STRING:NomPageEtudiants:enseignant;");
        const std::uint16_t port = Publier(essai);
        EXPECT_NE(GetBoucleLocale(port, "/enseignant?FD=1").find("Start (1, 0, 0)"), std::string::npos);
        EXPECT_NE(GetBoucleLocale(port, std::string(c.AdresseEnseignants) + "?FD=1").find("Start (0, 0, 0)"),
                  std::string::npos);
        EXPECT_EQ(Statut(GetBoucleLocale(port, "/etudiant")).substr(9, 3), "404");
        essai.Serveur->DesActivationServiceWeb();
    }
}

// Once the home page has a name the root answers 404: every space's page links the home page at its name of
// the moment, a name typed while the server runs included.
TEST(PublicationNomPage, ASpacePageLinksTheHomePageAtItsCurrentName) {
    TServeurHttpEssai essai;
    const std::uint16_t port = Publier(essai);
    const auto lien = [&](const std::string& Chemin) {
        const std::string page = GetBoucleLocale(port, Chemin + "?FD=1");
        const std::size_t debut = page.find("<link rel=\"home\" href=\"");
        if (debut == std::string::npos) return "no link in: " + page.substr(0, 400);
        return page.substr(debut + 23, page.find('"', debut + 23) - debut - 23);
    };
    EXPECT_EQ(lien("/etudiant"), "./");
    TModeleParametresHttp modele(*essai.Serveur, [] { return std::string("192.0.2.7"); });
    std::string saisie;
    for (const char c : std::string("accueil")) {
        saisie += c;
        ASSERT_EQ(modele.ChangerNomPage(0, saisie), ERefusNomPage::Aucun);
    }
    EXPECT_EQ(Statut(GetBoucleLocale(port, "/accueil")), "HTTP/1.0 200 OK");
    EXPECT_NE(GetBoucleLocale(port, "/accueil?FD=1").find("Start (3, 0, 0)"), std::string::npos);
    EXPECT_EQ(Statut(GetBoucleLocale(port, "/")).substr(9, 3), "404");
    for (const char* chemin : {"/enseignant", "/etudiant", "/invite"})
        EXPECT_EQ(lien(chemin), "./accueil") << chemin;
    ASSERT_EQ(modele.ChangerNomPage(0, "l'accueil&co"), ERefusNomPage::Aucun);
    EXPECT_EQ(lien("/etudiant"), "./l&#39;accueil&amp;co");
    EXPECT_EQ(Statut(GetBoucleLocale(port, "/l'accueil&co")), "HTTP/1.0 200 OK");
    ASSERT_EQ(modele.ChangerNomPage(0, ""), ERefusNomPage::Aucun);
    EXPECT_EQ(lien("/invite"), "./");
    essai.Serveur->DesActivationServiceWeb();
}

}  // namespace
