/*
 * Tests of TelechargerHttp against a local test server that answers with prepared raw responses
 * and records the requests it received. They check three things. Status, announced length and body
 * come back as sent, including short and empty bodies and an embedded NUL. The request line and
 * headers are as expected. Every failure case gives nullopt. Other tests show that a collector
 * pass during the wait spares the caller's temporaries, and that a process with no application
 * object fails.
 */
#include "i18n/telechargement.h"

#include <gtest/gtest.h>
#include <QAbstractEventDispatcher>
#include <QObject>

#include <chrono>
#include <cstdlib>
#include <string>

#include "foundation/object/objet_temporaire.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/services/ramasse_miettes_etat_test.h"
#include "i18n/application_qt_test.h"
#include "i18n/serveur_http_test.h"

namespace {

using namespace std::chrono_literals;

TEST(Telechargement, StatutLongueurEtCorpsTelsQuArrives) {
    ApplicationQtDeTest();
    // The explicit length 14 keeps the NUL byte inside the body: 6 + 1 + 7 bytes, followed by
    // 100000 'x', for 100014 in all.
    const std::string corps = std::string("module\0binaire", 14) + std::string(100000, 'x');
    struct Cas {
        const char* nom;
        std::string reponse;
        int statut;
        std::int64_t annonce;
        std::string recu;
    };
    const Cas cas[] = {
        {"200 complet", ReponseHttp(200, corps), 200, static_cast<std::int64_t>(corps.size()), corps},
        {"404", ReponseHttp(404, "<!DOCTYPE html>absent"), 404, 21, "<!DOCTYPE html>absent"},
        {"corps court", ReponseHttp(200, corps.substr(0, 500), 1000), 200, 1000, corps.substr(0, 500)},
        {"corps vide", ReponseHttp(200, ""), 200, 0, ""},
    };
    for (const auto& c : cas) {
        ServeurHttpTest serveur({{c.reponse}});
        const auto reponse = TelechargerHttp(serveur.Adresse() + "modules/Traduction-fr.rcc");
        ASSERT_TRUE(reponse) << c.nom;
        EXPECT_EQ(reponse->Statut, c.statut) << c.nom;
        EXPECT_EQ(reponse->LongueurAnnoncee, c.annonce) << c.nom;
        EXPECT_EQ(reponse->Corps, c.recu) << c.nom;
        const auto requetes = serveur.Requetes();
        ASSERT_EQ(requetes.size(), 1u) << c.nom;
        EXPECT_TRUE(requetes[0].starts_with("GET /modules/Traduction-fr.rcc HTTP/1.1\r\n")) << requetes[0];
        EXPECT_NE(requetes[0].find("\r\nUser-Agent: Module de traduction Ombrelys\r\n"), std::string::npos)
            << requetes[0];
        EXPECT_NE(requetes[0].find("\r\nAccept-Encoding: identity\r\n"), std::string::npos) << requetes[0];
    }
}

TEST(Telechargement, EchecsSansReponseUtilisable) {
    ApplicationQtDeTest();
    struct Cas {
        const char* nom;
        ReponsePreparee reponse;
    };
    const Cas cas[] = {
        {"sans Content-Length", {"HTTP/1.0 200 OK\r\nConnection: close\r\n\r\nmodule"}},
        {"annonce démesurée", {ReponseHttp(200, "m", TailleMaxTelechargement + 1)}},
        {"pas du HTTP", {"SSH-2.0-OpenSSH\r\n"}},
        {"muet", {"", true}},
    };
    for (const auto& c : cas) {
        ServeurHttpTest serveur({c.reponse});
        // 300 ms keeps the silent case short, since it ends only through the transfer timeout.
        EXPECT_FALSE(TelechargerHttp(serveur.Adresse() + "m.rcc", 300ms)) << c.nom;
    }

    int portFerme = 0;
    {
        ServeurHttpTest serveur({{ReponseHttp(200, "m")}});
        // The server is destroyed at the end of this block, so its port is closed when the
        // download tries it below.
        portFerme = serveur.Port();
    }
    EXPECT_FALSE(TelechargerHttp("http://127.0.0.1:" + std::to_string(portFerme) + "/m.rcc", 300ms));
    for (const char* adresse :
         {"", "pas une adresse", "ftp://127.0.0.1/m.rcc", "file:///etc/passwd", "http:///m.rcc"})
        EXPECT_FALSE(TelechargerHttp(adresse, 300ms)) << adresse;
}

// A temporary object that notes its destruction.
class TTemporaireSonde : public TObjetTemporaire {
  public:
    // Writes through the reference, so the flag must outlive the object.
    explicit TTemporaireSonde(bool& detruit) : TObjetTemporaire(true), detruit_(detruit) {}
    ~TTemporaireSonde() override { detruit_ = true; }

  private:
    bool& detruit_;
};

TEST(Telechargement, UnePasseDuRamasseMiettesPendantLAttenteLaisseLesTemporairesDeLAppelant) {
    ApplicationQtDeTest();
    // Activated here and restored at the end, so the collector setting of this test does not carry
    // into others.
    TEtatRamasseMiettesSauve etat;
    etat.Activer();
    // A pass before the probes are made, so that earlier temporaries play no part in the counts.
    TSingletonRamasseMiettes::Executer();
    bool tenuDetruit = false;
    new TTemporaireSonde(tenuDetruit);  // held by the caller across the download
    // The collector runs whenever the loop goes idle, as the program's services do; the first pass has a
    // temporary of the wait itself to free.
    int passes = 0;
    bool pendantDetruit = false;
    const QMetaObject::Connection connexion =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] {
            // Only the first idle moment makes a probe; every idle moment runs a pass and is
            // counted.
            if (passes++ == 0) new TTemporaireSonde(pendantDetruit);
            TSingletonRamasseMiettes::Executer();
        });
    ServeurHttpTest serveur({{ReponseHttp(200, "module")}});
    const auto reponse = TelechargerHttp(serveur.Adresse() + "m.rcc");
    QObject::disconnect(connexion);
    ASSERT_TRUE(reponse);
    EXPECT_EQ(reponse->Corps, "module");
    EXPECT_GT(passes, 0);
    EXPECT_TRUE(pendantDetruit);
    // The probe made before the call survives every pass during the wait, while the one made
    // inside the wait was freed.
    EXPECT_FALSE(tenuDetruit);
    TSingletonRamasseMiettes::Executer();  // the wait is over: the caller's temporaries go at the next pass
    EXPECT_TRUE(tenuDetruit);
    etat.Restaurer();
}

TEST(Telechargement, SansApplicationQtEchoue) {
    // A fresh process, where no application object was ever made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ServeurHttpTest serveur({{ReponseHttp(200, "module")}});
            std::exit(TelechargerHttp(serveur.Adresse() + "m.rcc", 300ms) ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
