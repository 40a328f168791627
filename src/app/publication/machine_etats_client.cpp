#include "app/publication/machine_etats_client.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <utility>

#include "app/fenetres/principale/etat_ecran_principal.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "app/publication/journal_connexion.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/transport/communication_tcp_client.h"
#include "platform/interface_utilisateur.h"

TMachineEtatsClient::TMachineEtatsClient(TEcranClientNouveau& Ecran, TFicheNetClientHttp& Client,
                                         IModulePublication& Publication, TDiffere Differer)
    : ecran_(Ecran), client_(Client), publication_(Publication), differer_(std::move(Differer)) {
    if (differer_) return;
    for (int genre = 0; genre < NbMinuteurs; ++genre) {
        minuteurs_[genre] = std::make_unique<QTimer>();
        minuteurs_[genre]->setSingleShot(true);
        QObject::connect(minuteurs_[genre].get(), &QTimer::timeout, [this, genre] {
            const std::function<void()> action = std::move(actions_[genre]);
            actions_[genre] = nullptr;
            if (action) action();
        });
    }
}

TMachineEtatsClient::~TMachineEtatsClient() = default;

void TMachineEtatsClient::Planifier(EMinuteur Genre, int DelaiMs, std::function<void()> Action) {
    // Counts the action for as long as its scheduler holds it.
    struct TJeton {
        std::shared_ptr<int> Compte;
        explicit TJeton(std::shared_ptr<int> C) : Compte(std::move(C)) { ++*Compte; }
        ~TJeton() { --*Compte; }
        TJeton(const TJeton&) = delete;
        TJeton& operator=(const TJeton&) = delete;
    };
    std::function<void()> gardee = [vivant = std::weak_ptr<const bool>(vivant_), action = std::move(Action),
                                    jeton = std::make_shared<TJeton>(planifiees_)] {
        if (vivant.expired()) return;
        action();
    };
    if (differer_) {
        differer_(DelaiMs, std::move(gardee));
        return;
    }
    actions_[Genre] = std::move(gardee);
    minuteurs_[Genre]->start(DelaiMs);
}

namespace {

bool AttendLeServeur(std::uint8_t Etat) {
    return Etat == 21 || Etat == 22 || Etat == 23 || Etat == 26 || Etat == 28;
}

}  // namespace

void TMachineEtatsClient::TraiterEtatClient(bool& Done) {
    if (Fenetre != nullptr && Fenetre->MessageEnCours()) return;
    const std::uint8_t debut = ecran_.EtatClient();
    if (!ecran_.GetEtatClientChange() && debut != 29) return;
    if (Fenetre != nullptr) AgirFenetre(debut);
    Agir(debut);
    const std::uint8_t fin = ecran_.EtatClient();
    if (Fenetre != nullptr) SuivreOnglets(fin);
    if (fin != debut) Done = false;
    if (AttendLeServeur(fin)) SurveillerSilence(fin, ++changements_, client_.DelaiReponse * 1000);
}

void TMachineEtatsClient::SurveillerSilence(std::uint8_t Etat, std::uint64_t Changement, int DelaiMs) {
    const TCommunicationTcpClient* tcp = client_.Fiche().ClientDonnees().CommunicationTcp();
    const std::uint64_t activite = client_.Activite;
    const std::uint64_t recues = tcp != nullptr ? tcp->Receptions() : 0;
    Planifier(Silence, DelaiMs, [this, Etat, Changement, activite, recues] {
        if (changements_ != Changement || ecran_.EtatClient() != Etat) return;
        const int delai = client_.DelaiReponse * 1000;
        const TCommunicationTcpClient* tcp = client_.Fiche().ClientDonnees().CommunicationTcp();
        // The server said a long operation runs and not yet that it ended: its silence is no fault, checked
        // again later (a link lost meanwhile moves the state on by itself).
        if (tcp != nullptr && tcp->TraitementLongEnCours()) {
            SurveillerSilence(Etat, Changement, delai);
            return;
        }
        // The server spoke meanwhile: its silence counts from its last word (the end of its long operation
        // among them).
        if (tcp != nullptr && tcp->Receptions() != recues) {
            const auto depuis = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - tcp->DerniereReception());
            SurveillerSilence(Etat, Changement,
                              static_cast<int>(std::clamp<std::int64_t>(delai - depuis.count(), 1, delai)));
            return;
        }
        // A transfer that moved on, or a message box waiting for its user (the question on refused records
        // asked once the base is read), is no silence of the server: checked again later.
        if (client_.Activite != activite || (Fenetre != nullptr && Fenetre->MessageEnCours())) {
            SurveillerSilence(Etat, Changement, delai);
            return;
        }
        client_.ServeurMuet();
    });
}

void TMachineEtatsClient::Agir(std::uint8_t Etat) {
    TKsClientDonnees& client = client_.Fiche().ClientDonnees();
    if (DialogueLogin && AfficherDialogueLogin && (Etat == 0 || Etat == 24 || Etat == 25))
        AfficherDialogueLogin(Etat == 24);
    switch (Etat) {
        case 0: {
            const bool baseRefusee = std::exchange(client_.BaseRefusee, false);
            const bool reprendre = std::exchange(client_.ReprendreApresCoupure, false);
            // A retry still pending is for an earlier stop: this one decides.
            const unsigned generation = ++generation_;
            ecran_.SetEtatClient(1);
            if (!SansSurveillance && !reprendre) break;
            if (SansSurveillance && client_.ConnexionRefusee) {
                plateforme::AfficherMessageAvecDelai(
                    "Le serveur de donn\xE9"
                    "es refuse ce serveur Http : arr\xEAt.",
                    std::string(), 0, plateforme::GM_Information, 0);
                client_.Journal().ArretProgramme(client_.CauseArret());
                if (Arreter) Arreter(1);
                break;
            }
            {
                int plancher = kDelaiReconnexionMin;
                if (baseRefusee) {
                    basesRefusees_ = std::min(basesRefusees_ + 1, 7);
                    plancher = std::min(1 << (basesRefusees_ - 1), kDelaiRepriseBaseRefusee);
                }
                const int delai = std::max(client_.DelaiReconnexion, plancher);
                Planifier(Reprise, delai * 1000, [this, generation] {
                    if (generation != generation_ || ecran_.EtatClient() != 1) return;
                    client_.EffacerErreurs();
                    ecran_.SetEtatClient(2);
                });
            }
            break;
        }
        case 2:
            ecran_.SetEtatClient(client_.ErreurConnexion ? 0 : 20);
            break;
        case 8:
            if (!publication_.NomPlanning().empty()) {
                ecran_.SelectionnerPlanningParNom(publication_.NomPlanning());
                break;
            }
            ecran_.SetEtatClient(10);
            break;
        case 10:
            ecran_.LoginEnvoye = false;
            break;
        case 20:
            ecran_.SetEtatClient(21);
            client.DesactiverUdpSiTcpInactif(2);
            if (!client.TcpActif() && !client.Activer(2)) {
                client_.ErreurConnexion = true;
                ecran_.SetEtatClient(0);
            }
            break;
        case 23: {
            client.DemanderProfilsServeur();
            // The request waits: a refusal or a lost connection meanwhile has moved the state on, and
            // stands.
            if (ecran_.EtatClient() != 23) break;
            ecran_.SetEtatClient(24);
            publication_.SetControleLoginRequis(publication_.NomPlanning().empty());
            // A link cut before the base it asked was read: the login the server accepted for this planning
            // goes again, as it goes after a cut once published.
            const bool loginGarde = loginAccepte_ && profilLoginAccepte_ == client.ParametreLogin();
            if (!DialogueLogin || !publication_.ControleLoginRequis() ||
                !ecran_.UtilisateurConnecte().empty() || loginGarde)
                ecran_.SetEtatClient(25);
            publication_.SetControleLoginRequis(false);
            break;
        }
        case 24:
            // A login is asked (refused, or none kept): the one accepted before no longer goes by itself.
            loginAccepte_ = false;
            if (DialogueLogin) break;
            if (client_.LoginRefuse) client_.ConnexionRefusee = true;
            ecran_.LoginEnvoye = false;
            client.Desactiver(0, 3, false);
            ecran_.SetEtatClient(0);
            break;
        case 25:
            if (Fenetre != nullptr) {
                if (!Fenetre->AutoriserLogin(client.ParametreLogin())) {
                    if (ecran_.EtatClient() != 25) break;
                    ecran_.LoginEnvoye = false;
                    ecran_.LoginSaisiParUtilisateur = false;
                    ecran_.DeconnexionDemandee = true;
                    client.Desactiver(0, 2, false);
                    ecran_.SetEtatClient(0);
                    break;
                }
                // The check waits for a person: a lost link meanwhile has moved the state on, and stands.
                if (ecran_.EtatClient() != 25) break;
            }
            if (DefinirIdentiteService) DefinirIdentiteService();
            ecran_.SetEtatClient(26);
            if (!ecran_.EnvoyerLogin(client)) ecran_.SetEtatClient(27);
            break;
        case 27:
            // Reached on a login the server accepted, the base not yet read.
            loginAccepte_ = true;
            profilLoginAccepte_ = client.ParametreLogin();
            ecran_.SetEtatClient(28);
            client.DemanderStream(StreamBase);
            break;
        case 29:
            // The base read: once published, the publication's rule (its planning's name) decides.
            loginAccepte_ = false;
            basesRefusees_ = 0;
            ecran_.SetEtatClient(30);
            if (publication_.Activation()) client_.Journal().PublicationDemarree();
            break;
        case 30:
            publication_.ActualiserCommandes();
            break;
        default:
            break;
    }
}

void TMachineEtatsClient::AgirFenetre(std::uint8_t Etat) {
    if (DialogueLogin && AfficherDialogueLogin &&
        (Etat == 2 || Etat == 8 || Etat == 20 || Etat == 27 || Etat == 29))
        AfficherDialogueLogin(false);
    switch (Etat) {
        case 0:
        case 2:
        case 23:
        case 25:
        case 27:
        case 29:
            Fenetre->AfficherAttenteConnexion(false);
            break;
        case 8:
            Fenetre->AfficherAttenteConnexion(false);
            Fenetre->AfficherAffichage("PLANGS", "ACCES", false);
            break;
        case 20:
            Fenetre->AfficherAttenteConnexion(true);
            break;
        default:
            break;
    }
}

void TMachineEtatsClient::SuivreOnglets(std::uint8_t Etat) {
    const TOngletsEtat o =
        OngletsSelonEtat(Etat, Fenetre->OngletDisponible("PRM_PUB"), Fenetre->OngletDisponible("PRM_CNX"));
    bool rafraichir = false;
    if (o.Change) {
        Fenetre->SetOngletDisponible("PRM_PUB", o.Publication);
        Fenetre->SetOngletDisponible("PRM_CNX", o.Connexion);
        rafraichir = true;
    }
    if (o.AfficherPublication && Fenetre->AfficherAffichage("PRM_PUB", "PUB_HTTP_ADRESSE", true))
        rafraichir = false;
    if (Fenetre->VerifierAffichageCourant()) return;
    if (rafraichir) Fenetre->RafraichirOnglets();
}
