// Shared set-up of the test peer's tests: the Qt application, the pump, a small scenario and a fixture that
// starts the peer on ephemeral loopback ports on the test's own event loop.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <string>

#include "client_minimal.h"
#include "pair.h"

namespace essai {

inline QCoreApplication& Application() {
    static int argc = 1;
    static char nom[] = "dbpeer_tests";
    static char* argv[] = {nom, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

inline void Pompe() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline const char* kScenarioEssai = R"({
  "base": "ESSAI.SMP",
  "utilisateurs": [
    {"numero": 1, "code": "KXF", "nom": "Superviseur", "identifiant": "superviseur", "motDePasse": "secret",
     "motDePasseModifiable": true, "texte": "T", "peutAdministrer": true,
     "reponseLogin": {"resultat": 0, "statut": 0}},
    {"numero": 2, "code": "HWK", "nom": "Invité", "identifiant": "invite", "motDePasse": "",
     "motDePasseModifiable": false, "texte": "", "peutAdministrer": false,
     "reponseLogin": {"resultat": 0, "statut": 2}},
    {"numero": 3, "code": "BLO", "nom": "Bloqué", "identifiant": "bloque", "motDePasse": "x",
     "reponseLogin": {"resultat": 1, "statut": 6}}
  ],
  "profilsUtilisateurs": [
    {"numero": 1, "nom": "Administration", "genre": 0,
     "droits": "FEFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "deconnexionAutomatique": true,
     "delai": 600}
  ],
  "profilsServeurs": [
    {"numero": 5, "nom": "Principal", "port": "49300", "chemin": "C:\\Bases\\ESSAI.SMP", "poste": "POSTE1",
     "adresse": "127.0.0.1", "chargee": true, "publiee": false}
  ],
  "affectations": [ {"numero": 9, "profilServeur": 5, "profilUtilisateur": 1, "utilisateur": 1} ]
})";

class PairTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Application();
        dbpeer::TOptionsPair options;
        options.Scenario = dbpeer::LireScenarioTexte(kScenarioEssai);
        pair_ = std::make_unique<dbpeer::TPairBaseDonnees>(std::move(options));
        std::string erreur;
        ASSERT_TRUE(pair_->Demarrer(erreur)) << erreur;
    }

    // A client connected, after the connection number and the host record.
    std::unique_ptr<TClientMinimal> Client() {
        auto c = std::make_unique<TClientMinimal>(Pompe);
        EXPECT_TRUE(c->Connecter(pair_->PortTcp()));
        TOrdre o;
        EXPECT_TRUE(c->Lire(o)) << c->Erreur;
        EXPECT_EQ(o.Code, 0x110002u);
        c->Numero = o.Donnees.size() == 8 ? U32(o.Donnees.data() + 4) : 0;
        EXPECT_TRUE(c->Lire(o)) << c->Erreur;
        EXPECT_EQ(o.Code, 0x6u);
        return c;
    }

    // A client logged in as KXF.
    std::unique_ptr<TClientMinimal> ClientConnecte() {
        auto c = Client();
        EXPECT_EQ(c->Connexion("KXF", "superviseur", "", "secret", 5), 0) << c->Erreur;
        return c;
    }

    bool TranscriptionContient(const std::string& morceau) const {
        for (const auto& l : pair_->Transcription())
            if (l.find(morceau) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<dbpeer::TPairBaseDonnees> pair_;
};

}  // namespace essai
