// Test support of the change path, for every table unit's operation routines: a data client logged in on
// the database-server test peer (request mode, the requests recorded by the peer), a switch to local mode,
// the signals counted with the operation code current at each, and the operation stack checked empty after
// every case (balanced on every path, exceptions included).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clientserver/codec/codage.h"
#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "clientserver/transport/essai_transport_test.h"
#include "clientserver/transport/minuteur.h"
#include "pair.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"

namespace essai_chemin {

class TEssaiChemin : public ::testing::Test {
  protected:
    void SetUp() override {
        essai_transport::Application();
        InitialiserModuleSession();
        InitialiserCodage();
        Pair = dbpeer::DemarrerPairEssai();
        Fiche = std::make_unique<TFicheNetClient>(&Horloge);
        TKsClientDonnees& c = Fiche->ClientDonnees();
        c.SetPortTcpServeur(std::to_string(Pair->PortTcp()));
        c.SetPortUdpServeur(std::to_string(Pair->PortUdp()));
        c.OnVerifierVersionServeur = [](TKsClient&, const TypeVersion&) { return true; };
        c.SurCommunicationPrete = [this](TKsClientServeur&) { pret_ = true; };
        auto login = c.SurReponseLogin;
        c.SurReponseLogin = [this, login](TKsClient& k, std::uint32_t n, std::int32_t u,
                                          TypeResultatReponseLogin r, TypeStatutConnection s) {
            login(k, n, u, r, s);
            ++logins_;
        };
        c.OnPreRequeteAuServeur = [this](TKsClient&, std::uint32_t&) {
            InitiauxPendantRequete.push_back(TraitementInitial());
        };
        c.StatutDemande = DemandeModif;
        ASSERT_TRUE(c.Activer(2));
        ASSERT_TRUE(essai_transport::TournerJusqua([&] { return pret_; }));
        c.Identifier(0, "KXF", "secret", "superviseur", "");
        ASSERT_TRUE(essai_transport::TournerJusqua([&] { return logins_ == 1; }));
        ASSERT_EQ(ClientRequetes(), &c);
        ASSERT_TRUE(ModificationsParRequetes());
        DefinirCrochetSignalerModification([this] { Signaux.push_back(TraitementInitial()); });
    }
    void TearDown() override {
        DefinirCrochetSignalerModification({});
        Fiche.reset();
        Pair.reset();
        EXPECT_EQ(NombreTraitements(), 0);
    }

    // Local mode (the data client holds its exclusive mode, as the server's notice sets it) or back to
    // request mode.
    void ModeLocal(bool Local) { essai_client_identifie::ChangerModeLocal(Fiche->ClientDonnees(), Local); }

    // The answer of the peer to one request code.
    void Repondre(TypeCodeTraitement Code, std::uint8_t Resultat, std::vector<std::uint8_t> Donnees = {}) {
        dbpeer::TReponseRequete r;
        r.Resultat = Resultat;
        r.Donnees = std::move(Donnees);
        Pair->DefinirReponseRequete(Code, r);
    }

    // The requests the peer received, in order (code in Requete, parameter in Valeur, data in Donnees).
    std::vector<const dbpeer::TOrdreRecuPair*> Requetes() const {
        std::vector<const dbpeer::TOrdreRecuPair*> r;
        for (const auto& o : Pair->Recus())
            if (o.Requete != 0) r.push_back(&o);
        return r;
    }

    THorlogeManuelle Horloge;
    std::unique_ptr<dbpeer::TPairBaseDonnees> Pair;
    std::unique_ptr<TFicheNetClient> Fiche;
    std::vector<TypeCodeTraitement> Signaux;
    std::vector<TypeCodeTraitement> InitiauxPendantRequete;

  private:
    bool pret_ = false;
    int logins_ = 0;
};

}  // namespace essai_chemin
