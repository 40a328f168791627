#include "clientserver/dataclient/fiche_net_client.h"

#include "clientserver/data/net_base.h"
#include "clientserver/data/net_controle_base.h"
#include "clientserver/dataclient/base_utilisateurs_session.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "dataengines/xi/verrou_xi.h"
#include "foundation/results/puits_erreurs.h"

namespace {
TKsClientDonnees* clientDonnees = nullptr;
}  // namespace

void DefinirClientDonnees(TKsClientDonnees* Client) {
    clientDonnees = Client;
    DefinirCommunicationBaseUtilisateur(Client != nullptr ? Client->CommunicationTcp() : nullptr);
}

TKsClientDonnees* ClientDonneesCourant() {
    return clientDonnees;
}

TFicheNetClient::TFicheNetClient(IHorlogeMinuteurs* Horloge)
    : base_(std::make_unique<TBaseUtilisateurs>()),
      session_(std::make_unique<TBaseUtilisateursSession>(*base_)),
      client_(std::make_unique<TKsClientDonnees>(Horloge)) {
    ::SetBaseChargee(false);
    ReinitialiserOperationsUtilisateurs();
    base_->AvantChangement = [this](TTableUtilisateurs t, std::uint8_t g) {
        if (AvantOrdreUtilisateur) AvantOrdreUtilisateur(t, g);
    };
    base_->ApresChangement = [this](TTableUtilisateurs t, std::uint8_t g) {
        if (ApresOrdreUtilisateur) ApresOrdreUtilisateur(t, g);
    };

    TKsClientDonnees& c = *client_;
    c.SetAdresseIpServeur(kAdresseServeurParDefaut);
    c.SetPortUdpServeur(kPortsServeurParDefaut);
    c.SetPortTcpServeur(kPortsServeurParDefaut);
    c.SetGenreApplication(GP_ServeurHttp);
    c.SetNomApplication(kNomApplicationClient);
    if (c.CommunicationTcp() != nullptr) c.CommunicationTcp()->KeepSocketTcpAlive = true;
    c.ConnexionTcpAutomatique = true;
    c.StatutDemande = DemandeInvite;
    c.BaseUtilisateurs = session_.get();
    c.Loaded();

    // The host record sent to the server carries this program's version after the host name.
    c.RemplirHost = [](TKsClient&, std::uint8_t, std::uint32_t, std::uint8_t* Host) {
        EncoderVersion(Host + kPositionVersionHostClient, VersionApplication());
    };
    // Every change of the replica is made under the tables' lock taken exclusively (verrou_xi.h): the
    // workers of the web server read them meanwhile.
    c.TraiterOrdreModif = [](TKsClient&, const std::uint8_t* d, std::uint32_t n) {
        const TEcritureXi ecriture;
        AppliquerOrdreModification(d, n);
    };
    c.SurLireStream = [this](TKsClientServeur&, plateforme::TStream& flux, std::uint8_t genre,
                             const std::string&) { LireStream(flux, genre); };
    c.SurReponseLogin = [this](TKsClient& k, std::uint32_t, std::int32_t, TypeResultatReponseLogin r,
                               TypeStatutConnection) {
        if (r != LoginOk) return;
        SetProfilServeurConnecte(k.ParametreLogin());
        SetCodeUtilisateurConnecte(client_->CodeUtilisateurIdentifie());
    };
    c.ExecuterRequete = [this](TKsClientServeur& k, std::uint32_t connexion, std::uint32_t code,
                               std::uint32_t parametre, const std::uint8_t* d, std::uint32_t n) {
        std::uint8_t resultat = 0;
        if (ExecuterRequeteParametres) {
            const TEcritureXi ecriture;
            resultat = ExecuterRequeteParametres(code, parametre, n, d);
        }
        if (TCommunicationTcpClient* t = k.CommunicationTcp())
            t->RepondreRequete(t->AdresseRequete(connexion), &resultat, 1);
    };

    TNetControleBase::OnBaseDisponible = [this](bool disponible) {
        TCommunicationTcpClient* t = client_->CommunicationTcp();
        if (t == nullptr) return;
        if (!disponible && !t->ReceptionBaseEnCours()) {
            fenetreParBase_ = true;
            client_->DebuterMiseEnAttente();
        } else if (disponible && fenetreParBase_) {
            fenetreParBase_ = false;
            client_->TerminerMiseEnAttente();
        }
    };

    DefinirClientRequetes(client_.get());
    DefinirClientDonnees(client_.get());
}

TFicheNetClient::~TFicheNetClient() {
    TNetControleBase::OnBaseDisponible = nullptr;
    if (ClientRequetes() == client_.get()) DefinirClientRequetes(nullptr);
    if (ClientDonneesCourant() == client_.get()) DefinirClientDonnees(nullptr);
    client_->BaseUtilisateurs = nullptr;
    ::SetBaseChargee(false);
    ReinitialiserOperationsUtilisateurs();
}

bool TFicheNetClient::BaseChargee() const {
    return ::BaseChargee();
}

void TFicheNetClient::SetBaseChargee(bool Chargee) {
    ::SetBaseChargee(Chargee);
}

std::int32_t TFicheNetClient::ProfilServeurConnecte() const {
    return ::ProfilServeurConnecte();
}

void TFicheNetClient::SetProfilServeurConnecte(std::int32_t Numero) {
    ::DefinirProfilServeurConnecte(Numero);
}

void TFicheNetClient::LireStream(plateforme::TStream& Flux, std::uint8_t Genre) {
    // A base load (the close of the previous one with it) and the user information change the tables.
    if (Genre == StreamBase) {
        const std::uint64_t lecture = ++lecturesBase_;
        bool lue = false;
        {
            const TEcritureXi ecriture;
            if (AvantLectureBase) AvantLectureBase();
            SetBaseChargee(false);
            if (FermerBase) FermerBase();
            lue = TraiterStreamBase && TraiterStreamBase(Flux);
        }
        // The lock released: the site's calls are answered while a person is asked about the read.
        if (lue && ConfirmerLectureBase) {
            const bool gardee = ConfirmerLectureBase();
            // Another base read while the question showed: that newer read has settled everything.
            if (lecture != lecturesBase_) return;
            // A link lost meanwhile leaves no server to keep the base in step with: it is not kept.
            if (!gardee || !client_->TcpActif()) {
                const TEcritureXi ecriture;
                if (FermerBase) FermerBase();
                lue = false;
            }
        }
        if (!lue) {
            // Nothing to replay onto: the window closes, the held orders are dropped.
            client_->TerminerMiseEnAttente();
            return;
        }
        SetBaseChargee(true);
        client_->DemanderStream(StreamInfosUtilisateur);
    } else if (Genre == StreamInfosUtilisateur) {
        const TEcritureXi ecriture;
        if (TraiterStreamInfosUtilisateurs) {
            TraiterStreamInfosUtilisateurs(Flux);
        } else if (TNetBase* base = NetBaseZero()) {
            // The user information of network base 0 (its data objects' own sections).
            if (TErreur* e = base->LireInfosUtilisateurDansStream(Flux))
                SignalerErreur("TFicheNetClient.LireStream", TErreur::TexteAvecCauses(e));
        }
    }
}
