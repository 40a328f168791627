// The fixture of the session's tests: the test peer on loopback on the test's event loop, a TKsClient with a
// manual clock pointed at it, a recording user base, and the answers of SurReponseLogin.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clientserver/session/ks_client.h"
#include "clientserver/transport/essai_transport_test.h"
#include "pair.h"

namespace essai_session {

struct TReponseLoginRecue {
    std::uint32_t connexion = 0;
    std::int32_t utilisateur = 0;
    TypeResultatReponseLogin resultat = LoginOk;
    TypeStatutConnection statut = AutoriseModif;
};

// Records what the session hands to the user base, into the shared list of events.
class TBaseEssai : public IBaseUtilisateursSession {
  public:
    explicit TBaseEssai(std::vector<std::string>& Evenements) : evenements_(Evenements) {}
    void MarquerInfosUtilisateursNonRecues() override { evenements_.push_back("marquer"); }
    void SupprimerInfosUtilisateursNonRecues() override { evenements_.push_back("supprimer"); }
    void ViderProfilsServeur() override { evenements_.push_back("vider"); }
    void AppliquerEnregistrement(std::uint32_t, const std::uint8_t*, std::uint32_t) override {
        ++enregistrements;
    }
    void AppliquerOrdreModifUtilisateur(const std::uint8_t*, std::uint32_t) override { ++ordresUtil; }
    std::size_t enregistrements = 0;
    std::size_t ordresUtil = 0;

  private:
    std::vector<std::string>& evenements_;
};

inline TypeVersion VersionPair() {
    TypeVersion v;
    v.Majeur = 6;
    v.Mineur = 0;
    v.Release = 7;
    v.Build = 99;
    return v;
}

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        essai_transport::Application();
        InitialiserModuleSession();
        DefinirFournisseurVersionApplication(VersionPair);
        pair = dbpeer::DemarrerPairEssai();
        client = std::make_unique<TKsClient>(&horloge);
        client->SetAdresseIpServeur("127.0.0.1");
        client->SetPortTcpServeur(std::to_string(pair->PortTcp()));
        client->SetPortUdpServeur(std::to_string(pair->PortUdp()));
        client->SetGenreApplication(GP_ServeurHttp);
        client->BaseUtilisateurs = &base;
        client->StatutDemande = DemandeModif;
        client->SurCommunicationPrete = [this](TKsClientServeur&) { pret = true; };
        client->SurReponseLogin = [this](TKsClient&, std::uint32_t c, std::int32_t u,
                                         TypeResultatReponseLogin r, TypeStatutConnection s) {
            evenements.push_back("login");
            reponses.push_back({c, u, r, s});
        };
    }
    void TearDown() override {
        client.reset();
        pair.reset();
        DefinirFournisseurVersionApplication(nullptr);
    }

    // Connects and logs in; waits for this connection's SurCommunicationPrete, then for the SurReponseLogin
    // that follows (called again after a lost link, it waits for the new connection, not the former one's
    // events).
    void Ouvrir(const std::string& Code, const std::string& Identifiant, const std::string& MotDePasse,
                const std::string& Acces) {
        pret = false;
        const std::size_t avant = reponses.size();
        ASSERT_TRUE(client->Activer(2));
        ASSERT_TRUE(essai_transport::TournerJusqua([&] { return pret; }));
        client->Identifier(0, Code, MotDePasse, Identifiant, Acces);
        ASSERT_TRUE(essai_transport::TournerJusqua([&] { return reponses.size() > avant; }));
    }

    int Compter(std::uint32_t Code) const {
        int n = 0;
        for (const auto& r : pair->Recus())
            if (r.Code == Code) ++n;
        return n;
    }

    // The transcript lines of an order (by name) in one direction ("recu": what the client sent).
    std::vector<std::string> Lignes(const std::string& Nom, const std::string& Sens = "recu") const {
        std::vector<std::string> r;
        for (const auto& l : pair->Transcription())
            if (l.find("\"nom\":\"" + Nom + "\"") != std::string::npos &&
                l.find("\"sens\":\"" + Sens + "\"") != std::string::npos)
                r.push_back(l);
        return r;
    }

    bool TranscriptionContient(const std::string& Morceau) const {
        for (const auto& l : pair->Transcription())
            if (l.find(Morceau) != std::string::npos) return true;
        return false;
    }

    THorlogeManuelle horloge;
    std::unique_ptr<dbpeer::TPairBaseDonnees> pair;
    std::vector<std::string> evenements;
    TBaseEssai base{evenements};
    std::unique_ptr<TKsClient> client;
    bool pret = false;
    std::vector<TReponseLoginRecue> reponses;
};

}  // namespace essai_session
