/*
 * The data client's overrides route each received modification order either straight to the base
 * class or into the holding block, and close the holding-back window wherever the session would
 * otherwise leave it open. `enAttente_` and `tailles_` are filled together: the block holds the
 * orders' bytes end to end and the list holds each order's size in the same order.
 * `RejouerOrdresEnAttente` walks both, and `DebuterOrdresEnAttente` empties both. The version
 * check, the exclusive-mode answers and the exclusive-mode notices work on the TCP communication
 * and the current interlocutor.
 */
#include "clientserver/dataclient/ks_client_donnees.h"

#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/codec/protocole.h"
#include "clientserver/network/comportement.h"
#include "clientserver/network/interlocuteur.h"

TV_DEFINIR_CLASSE(TKsClientDonnees, TKsClient)

namespace {

// Any `CM_MODE_EXCLUSIF_MODIFIE` of another size is ignored; the reads below stop at byte 208,
// inside these 212.
inline constexpr std::uint32_t kTailleModeExclusifModifie = 212;
inline constexpr std::size_t kPositionVersionHostServeur = 85;
inline constexpr std::size_t kLongueurInfosDemandeur = 200;

// Does nothing unless the current interlocutor is a `TInterlocuteurReseau`.
void DonnerComportement(TClasseComportement Comportement) {
    if (auto* i =
            dynamic_cast<TInterlocuteurReseau*>(TGestionnaireTypesInterlocuteur::InterlocuteurCourant()))
        i->Comportement = Comportement;
}

}  // namespace

TKsClientDonnees::TKsClientDonnees(IHorlogeMinuteurs* Horloge) : TKsClient(Horloge) {}

TKsClientDonnees::~TKsClientDonnees() = default;

void TKsClientDonnees::MemoriserIdentification(std::uint32_t Connexion, const std::string& CodeUtilisateur,
                                               const std::string& MotDePasse, const std::string& Identifiant,
                                               const std::string& TexteAcces) {
    // Taken before the base call, so `courant_` is cleared only when the identified code changes;
    // a reconnection with the same code keeps the local user.
    const std::string avant = CodeUtilisateurIdentifie();
    TKsClient::MemoriserIdentification(Connexion, CodeUtilisateur, MotDePasse, Identifiant, TexteAcces);
    if (CodeUtilisateurIdentifie() != avant) courant_.clear();
}

void TKsClientDonnees::RecevoirOrdreModif(const std::uint8_t* Donnees, std::uint32_t Taille) {
    TCommunicationTcpClient* tcp = CommunicationTcp();
    // Holding keeps offsets implicit: orders of 17 and 9 bytes give a 26-byte block and sizes {17,
    // 9}.
    if (tcp != nullptr && tcp->ReceptionBaseEnCours()) {
        enAttente_.insert(enAttente_.end(), Donnees, Donnees + Taille);
        tailles_.push_back(Taille);
        return;
    }
    TKsClient::RecevoirOrdreModif(Donnees, Taille);
}

void TKsClientDonnees::DebuterOrdresEnAttente() {
    // Swapping with empty vectors also releases their capacity.
    std::vector<std::uint8_t>().swap(enAttente_);
    std::vector<std::uint32_t>().swap(tailles_);
}

void TKsClientDonnees::RejouerOrdresEnAttente() {
    // Each order is copied out before it is handed on: an order that arrives while a handler runs a nested
    // loop is still held (the flags clear after the replay), appended, and replayed after the others.
    std::size_t pos = 0;
    std::vector<std::uint8_t> ordre;
    // The size is re-read on each pass, so orders appended during the replay are replayed in this
    // same loop. With sizes {17, 9}, the first order is bytes [0,17) and the second [17,26).
    for (std::size_t k = 0; k < tailles_.size(); ++k) {
        const std::uint32_t n = tailles_[k];
        ordre.assign(enAttente_.begin() + static_cast<std::ptrdiff_t>(pos),
                     enAttente_.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
        TKsClient::RecevoirOrdreModif(ordre.data(), n);
    }
    // Emptied only after every order, late ones included, was handed on.
    DebuterOrdresEnAttente();
}

void TKsClientDonnees::FermerFenetre() {
    TCommunicationTcpClient* tcp = CommunicationTcp();
    // Does nothing when no window is open or when the user-information hand-over is already
    // running.
    if (tcp != nullptr && tcp->ReceptionBaseEnCours() && !tcp->RemiseInfosUtilisateursEnCours())
        tcp->FinReceptionInfosUtilisateurs();
}

bool TKsClientDonnees::RecevoirReponseLogin(const TypeInfosEchange& Infos, const std::uint8_t* Donnees) {
    // Only the answer to this connection's own login.
    if (Infos.aIdentConnexion == 0 || Infos.aIdentConnexion == NumeroConnexion()) FermerFenetre();
    return TKsClient::RecevoirReponseLogin(Infos, Donnees);
}

bool TKsClientDonnees::RecevoirHost(TCommunicationIp& Communication, const std::uint8_t* Host) {
    // Only host records on the TCP communication are checked; others go straight to the base
    // class.
    if (&Communication == CommunicationTcp() &&
        !VerifierVersionServeur(DecoderVersion(Host + kPositionVersionHostServeur))) {
        // As at the connection: both communications close with the cause, which the server receives.
        if (CommunicationUdp() != nullptr) CommunicationUdp()->Desactiver(MDA_VersionsIncompatibles, false);
        CommunicationTcp()->Desactiver(MDA_VersionsIncompatibles, false);
        // False, and the base class never sees the record.
        return false;
    }
    return TKsClient::RecevoirHost(Communication, Host);
}

void TKsClientDonnees::SignalerStreamRefuse(std::uint8_t Genre, const std::string& Raison) {
    // Refusals of other stream kinds leave the window as it is.
    if (Genre == StreamBase || Genre == StreamInfosUtilisateur) FermerFenetre();
    TKsClient::SignalerStreamRefuse(Genre, Raison);
}

void TKsClientDonnees::SignalerDesactivationTcp() {
    FermerFenetre();
    TKsClient::SignalerDesactivationTcp();
}

bool TKsClientDonnees::RecevoirReponseDemandeModeExclusif(const TypeInfosEchange&, std::uint8_t Reponse) {
    if (SurReponseDemandeModeExclusif) SurReponseDemandeModeExclusif(*this, Reponse);
    // The event fires for every answer; only a non-zero (granted) answer switches the behaviour.
    if (Reponse != 0) DonnerComportement(TComportementLocal::ClasseComportement());
    return true;
}

bool TKsClientDonnees::RecevoirReponseLiberationModeExclusif(const TypeInfosEchange&, std::uint8_t Reponse) {
    if (SurReponseLiberationModeExclusif) SurReponseLiberationModeExclusif(*this, Reponse);
    if (Reponse != 0) DonnerComportement(TComportementEnvoiRequete::ClasseComportement());
    // The synchronous wait ends whether the release was granted or not.
    if (CommunicationTcp() != nullptr) CommunicationTcp()->TerminerAttente(Reponse != 0);
    return true;
}

bool TKsClientDonnees::RecevoirModeExclusifModifie(const TypeInfosEchange& Infos, const std::uint8_t* Donnees,
                                                   std::uint32_t Taille) {
    TCommunicationTcpClient* tcp = CommunicationTcp();
    // Still answers true, so a malformed notice is dropped without any further effect.
    if (Taille != kTailleModeExclusifModifie || tcp == nullptr) return true;
    const std::uint8_t genre = Donnees[0];
    const bool etat = Donnees[1] != 0;
    tcp->ValiderModeExclusif = Donnees[2];
    tcp->ActionModeExclusif = static_cast<TypeActionExclusive>(Donnees[3]);
    tcp->IdentDemandeurModeExclusif = octets_le::LireU32(Donnees + 4);
    tcp->InfosDemandeurModeExclusif = LireChaineCourte(Donnees + 8, kLongueurInfosDemandeur);
    // The context above is stored for every kind; only kinds 2 and 3 change the mode.
    if (genre == GP_Serveur || genre == GP_Client)
        tcp->ChangerModeExclusif(etat, genre, Infos.aIdentConnexion);
    return true;
}

bool TKsClientDonnees::RecevoirVerrouModeExclusifModifie(const TypeInfosEchange& Infos,
                                                         const std::uint8_t* Donnees, std::uint32_t Taille) {
    TCommunicationTcpClient* tcp = CommunicationTcp();
    // Two bytes: the process kind, then the new lock state.
    if (Taille != 2 || tcp == nullptr) return true;
    const std::uint8_t genre = Donnees[0];
    if (genre == GP_Serveur || genre == GP_Client)
        tcp->ChangerVerrouModeExclusif(Donnees[1] != 0, genre, Infos.aIdentConnexion);
    return true;
}
