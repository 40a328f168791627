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

class PairTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Application();
        pair_ = dbpeer::DemarrerPairEssai();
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
