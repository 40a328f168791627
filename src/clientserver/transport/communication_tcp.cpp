/*
 * Implements the TCP side of the frame layer. The constructor registers four order handlers that
 * decode fixed headers and hand the payload to the owner's callbacks. The sender methods pack
 * little-endian records and pass them to EnvoyerOrdre. Three state flags, each held for the client
 * and the general scope, change through Set..., Signaler... and Apres... steps. A keep-alive timer
 * built from the given clock sends an empty order to the own connection, and
 * DesactiverCommunication stops it. Received length fields are cut to the bytes present before
 * use.
 */
#include "clientserver/transport/communication_tcp.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/codec/trace_simple.h"
#include "platform/streams/flux.h"

// A function-local static, so the mutex is created once, on first use, thread-safely, and every
// caller shares it.
std::mutex& VerrouGlobalTcp() {
    static std::mutex verrou;
    return verrou;
}

namespace {

// A fixed-size record of integers: the little-endian helpers write into it.
template <std::size_t N>
using Enregistrement = std::array<std::uint8_t, N>;

}  // namespace

TCommunicationTcp::TCommunicationTcp(IHorlogeMinuteurs* Horloge)
    : TCommunicationIp(kGenreTcp), horloge_(Horloge != nullptr ? Horloge : &HorlogeMinuteursQt()) {
    // The timer is only created here; RelancerEntretien starts it and ArreterEntretien stops it.
    entretien_ = horloge_->CreerMinuteur([this] { EntretenirConnexion(); });
    EnregistrerOrdre(
        CM_ENVOYER_REQUETE, "CM_ENVOYER_REQUETE",
        [this](const sockaddr_in& p, const TypeInfosEchange& i, std::uint32_t t, const std::uint8_t* d,
               std::uint32_t) {
            const std::uint32_t requete = octets_le::LireU32(d + 2);
            const std::uint32_t valeur = octets_le::LireU32(d + 11);
            // The length field is capped at the bytes after the 19-byte header: with t = 25 and a
            // field of 100, taille is 6.
            const std::uint32_t taille = std::min(octets_le::LireU32(d + 15), t - kTailleEnteteRequete);
            // The base AutoriserRequete refuses every request, so without an override the sender
            // gets the one-byte 0 answer and ExecuterRequete never runs.
            if (AutoriserRequete(i.aIdentConnexion, requete)) {
                if (ExecuterRequete)
                    ExecuterRequete(*this, p, i.aIdentConnexion, requete, valeur, d + kTailleEnteteRequete,
                                    taille);
            } else {
                const std::uint8_t zero = 0;
                // The refusal goes to the requester's connection, or to the own one when its
                // number is 0.
                RepondreRequete(AdresseRequete(i.aIdentConnexion), &zero, 1);
            }
            return true;
        },
        kTailleMaxTrame, kTailleEnteteRequete);
    EnregistrerOrdre(
        CM_ENVOYER_OrdreReseau, "CM_ENVOYER_OrdreReseau",
        [this](const sockaddr_in& p, const TypeInfosEchange& i, std::uint32_t t, const std::uint8_t* d,
               std::uint32_t) {
            const std::string nom = LireChaineCourte(d + 7, 128);
            const std::uint32_t taille = std::min(octets_le::LireU32(d + 136), t - kTailleEnteteOrdreReseau);
            // Unlike requests, a refused or unhandled order gets no answer; it runs only with both
            // the override's consent and a set callback.
            if (AutoriserOrdreReseau(i.aIdentConnexion, nom) && ExecuterOrdreReseau)
                ExecuterOrdreReseau(*this, p, i, nom, d + kTailleEnteteOrdreReseau, taille);
            return true;
        },
        kTailleMaxTrame, kTailleEnteteOrdreReseau);
    EnregistrerOrdre(
        CM_REPONDRE_REQUETE, "CM_REPONDRE_REQUETE",
        [this](const sockaddr_in&, const TypeInfosEchange& i, std::uint32_t t, const std::uint8_t* d,
               std::uint32_t) {
            // The whole payload is passed on, because request answers have no header to parse.
            if (OnReceptionReponseRequete) OnReceptionReponseRequete(*this, i.aIdentConnexion, d, t);
            return true;
        },
        kTailleMaxTrame, 0);
    EnregistrerOrdre(
        CM_REPONDRE_OrdreReseau, "CM_REPONDRE_OrdreReseau",
        [this](const sockaddr_in&, const TypeInfosEchange& i, std::uint32_t t, const std::uint8_t* d,
               std::uint32_t) {
            const std::string nom = LireChaineCourte(d, 128);
            // Capped the same way as the request length, against the 133-byte answer header.
            const std::uint32_t taille =
                std::min(octets_le::LireU32(d + 129), t - kTailleEnteteReponseOrdreReseau);
            if (OnReceptionReponseOrdre)
                OnReceptionReponseOrdre(*this, i, nom, d + kTailleEnteteReponseOrdreReseau, taille);
            return true;
        },
        kTailleMaxTrame, kTailleEnteteReponseOrdreReseau);
}

TCommunicationTcp::~TCommunicationTcp() = default;

TypeInfosEchange TCommunicationTcp::AdresseConnexion(std::uint32_t Connexion) const {
    // Connection 0 means the own connection, whose number NumeroPropre gives (0 in this class,
    // another number in a subclass that overrides it).
    return {Connexion != 0 ? Connexion : NumeroPropre(), kGenreAdresseConnexion};
}

TypeInfosEchange TCommunicationTcp::AdresseRequete(std::uint32_t Connexion) {
    return AdresseConnexion(Connexion);
}

TypeInfosEchange TCommunicationTcp::AdresseCommande(std::uint32_t Connexion) {
    return AdresseConnexion(Connexion);
}

TypeInfosEchange TCommunicationTcp::AdresseOrdre(std::uint32_t Connexion) {
    return AdresseConnexion(Connexion);
}

bool TCommunicationTcp::RepondreRequete(const TypeInfosEchange& Adresse, const void* Donnees,
                                        std::uint32_t Longueur) {
    return EnvoyerOrdre(Adresse, CM_REPONDRE_REQUETE, kProtocole, Longueur, Donnees);
}

bool TCommunicationTcp::RepondreOrdreReseau(const TypeInfosEchange& Adresse, std::string_view NomClasse,
                                            std::uint32_t Longueur, const void* Serie) {
    // Refuses a payload that would push the frame past kTailleMaxTrame, before anything is
    // allocated.
    if (Longueur > kTailleMaxTrame - kTailleEnteteReponseOrdreReseau) return false;
    // With the 133-byte header, 10 payload bytes make a 143-byte order: the class-name block in
    // the first 129 bytes, then the length at 129, then the payload.
    std::vector<std::uint8_t> d(kTailleEnteteReponseOrdreReseau + static_cast<std::size_t>(Longueur));
    EcrireChaineCourte(d.data(), NomClasse, 128);
    octets_le::EcrireU32(&d[129], Longueur);
    // memcpy is skipped for an empty payload, so Serie may then be null.
    if (Longueur != 0) std::memcpy(&d[kTailleEnteteReponseOrdreReseau], Serie, Longueur);
    return EnvoyerOrdre(Adresse, CM_REPONDRE_OrdreReseau, kProtocole, static_cast<std::uint32_t>(d.size()),
                        d.data());
}

bool TCommunicationTcp::EnvoyerMessage(const TypeInfosEchange& Adresse, const std::uint8_t* Enregistrement) {
    // The record is sent as exactly kTailleEnvoyerMessage (296) bytes, so the caller's buffer must
    // hold that many.
    return EnvoyerOrdre(Adresse, CM_ENVOYER_MESSAGE, kProtocole, kTailleEnvoyerMessage, Enregistrement);
}

bool TCommunicationTcp::EnvoyerStreamPret(std::uint8_t Genre, std::uint32_t Taille, std::uint32_t Connexion) {
    Enregistrement<8> e{};
    // Genre is widened to a 32-bit field; the total stream size follows at offset 4.
    octets_le::EcrireU32(&e[0], Genre);
    octets_le::EcrireU32(&e[4], Taille);
    return EnvoyerOrdre(AdresseOrdre(Connexion), CM_STREAM_PRET, kProtocole, 8, e.data());
}

bool TCommunicationTcp::EnvoyerStreamRefuse(std::uint8_t Genre, std::uint32_t Connexion) {
    Enregistrement<8> e{};
    // Only the kind byte is set; the other seven bytes stay zero.
    e[0] = Genre;
    return EnvoyerOrdre(AdresseOrdre(Connexion), CM_STREAM_REFUSE, kProtocole, 8, e.data());
}

bool TCommunicationTcp::DemanderStreamSuivant(std::uint8_t Genre, std::uint32_t Position,
                                              std::uint32_t Connexion) {
    Enregistrement<12> e{};
    octets_le::EcrireU32(&e[0], Genre);
    octets_le::EcrireU32(&e[4], Position);
    // Each request asks for one chunk of kTailleMorceauStream bytes, starting at Position.
    octets_le::EcrireU32(&e[8], kTailleMorceauStream);
    return EnvoyerOrdre(AdresseOrdre(Connexion), CM_DEMANDER_STREAM_SUIVANT, kProtocole, 12, e.data());
}

bool TCommunicationTcp::EnvoyerStream(std::uint8_t Genre, std::uint32_t TailleMorceau, std::uint32_t Position,
                                      plateforme::TStream& Flux, std::uint32_t Connexion) {
    // The order always has the full fixed size; bytes past the count read stay zero.
    std::vector<std::uint8_t> e(kTailleEnvoyerStream);
    Flux.Seek(Position, plateforme::soBeginning);
    // The chunk is capped at kTailleMorceauStream whatever the caller asks; a negative read result
    // is sent as a count of 0.
    const std::int64_t lus =
        Flux.Read(&e[kPositionDonneesStream], std::min(TailleMorceau, kTailleMorceauStream));
    octets_le::EcrireU32(&e[0], Genre);
    octets_le::EcrireU32(&e[4], static_cast<std::uint32_t>(std::max<std::int64_t>(lus, 0)));
    return EnvoyerOrdre(AdresseOrdre(Connexion), CM_ENVOYER_STREAM, kProtocole, kTailleEnvoyerStream,
                        e.data());
}

bool TCommunicationTcp::EnvoyerStreamBienRecu(std::uint8_t Genre, std::uint32_t Connexion) {
    return EnvoyerOrdre(AdresseOrdre(Connexion), CM_STREAM_BIEN_RECU, kProtocole, 1, &Genre);
}

bool TCommunicationTcp::DesactiverCommunication(std::uint8_t Cause) {
    TTraceSimple& trace = TraceReseau();
    trace.TracerFormat("TCommunicationTcp(%x).DesactiverCommunication () --->", {Identite()}, 1);
    // The base deactivation runs first, then the keep-alive stops and the client-scope exclusive
    // and long-operation flags reset; the lock and the general flags keep their values.
    const bool r = TCommunicationIp::DesactiverCommunication(Cause);
    ArreterEntretien();
    client_.modeExclusif = false;
    client_.traitementLong = false;
    trace.TracerFormat("TCommunicationTcp(%x).DesactiverCommunication () <---", {Identite()}, 1);
    return r;
}

bool TCommunicationTcp::TraiterDeconnexion(const sockaddr_in& Pair, const TypeInfosEchange& Infos,
                                           std::uint32_t Taille, const std::uint8_t* Donnees, std::uint32_t) {
    // Only an order of exactly kTailleDeconnexion bytes reaches the callback; other sizes are
    // dropped without notice.
    if (Taille == kTailleDeconnexion && OnDeconnexionApplicatif)
        OnDeconnexionApplicatif(*this, Pair, Infos.aIdentConnexion, Donnees[0],
                                octets_le::LireF64(Donnees + 8));
    return false;
}

void TCommunicationTcp::ChangerModeExclusif(bool Valeur, std::uint8_t Portee, std::uint32_t Connexion) {
    bool change = false;
    // Any scope other than GP_Client and GP_Serveur leaves change false, so nothing is set or
    // signalled.
    if (Portee == GP_Client)
        change = SetModeExclusif(Valeur);
    else if (Portee == GP_Serveur)
        change = SetModeExclusifGeneral(Valeur);
    if (!change) return;
    // The notification and the hook both get the resolved address, so connection 0 is reported as
    // the own number.
    const TypeInfosEchange a = AdresseConnexion(Connexion);
    SignalerModeExclusif(Valeur, Portee, a);
    ApresModeExclusif(Valeur, Portee, a);
}

void TCommunicationTcp::ChangerVerrouModeExclusif(bool Valeur, std::uint8_t Portee, std::uint32_t Connexion) {
    bool change = false;
    if (Portee == GP_Client)
        change = SetVerrouModeExclusif(Valeur);
    else if (Portee == GP_Serveur)
        change = SetVerrouModeExclusifGeneral(Valeur);
    if (!change) return;
    const TypeInfosEchange a = AdresseConnexion(Connexion);
    SignalerVerrouModeExclusif(Valeur, Portee, a);
    ApresVerrouModeExclusif(Valeur, Portee, a);
}

void TCommunicationTcp::ChangerTraitementLong(bool Valeur, std::uint8_t Portee, std::uint32_t Connexion) {
    bool change = false;
    if (Portee == GP_Client)
        change = SetTraitementLong(Valeur);
    else if (Portee == GP_Serveur)
        change = SetTraitementLongGeneral(Valeur);
    // The long-operation setters always answer true, so this notification fires even when the
    // value is unchanged.
    if (!change) return;
    const TypeInfosEchange a = AdresseConnexion(Connexion);
    SignalerTraitementLong(Valeur, Portee, a);
    ApresTraitementLong(Valeur, Portee, a);
}

namespace {

bool Changer(bool& Champ, bool Valeur) {
    // The field is assigned either way; the result tells the caller whether to notify.
    const bool change = Champ != Valeur;
    Champ = Valeur;
    return change;
}

}  // namespace

bool TCommunicationTcp::SetModeExclusif(bool Valeur) {
    return Changer(client_.modeExclusif, Valeur);
}

bool TCommunicationTcp::SetModeExclusifGeneral(bool Valeur) {
    return Changer(general_.modeExclusif, Valeur);
}

void TCommunicationTcp::SignalerModeExclusif(bool Valeur, std::uint8_t Portee,
                                             const TypeInfosEchange& Adresse) {
    // The context fields filled by the session (validation, action, requester) go with every
    // notice, as they stand at call time.
    if (SurChangementModeExclusif)
        SurChangementModeExclusif(*this, Valeur, Portee, Adresse.aIdentConnexion, ValiderModeExclusif,
                                  ActionModeExclusif, IdentDemandeurModeExclusif, InfosDemandeurModeExclusif);
}

void TCommunicationTcp::ApresModeExclusif(bool, std::uint8_t, const TypeInfosEchange&) {}

bool TCommunicationTcp::SetVerrouModeExclusif(bool Valeur) {
    return Changer(client_.verrou, Valeur);
}

bool TCommunicationTcp::SetVerrouModeExclusifGeneral(bool Valeur) {
    return Changer(general_.verrou, Valeur);
}

void TCommunicationTcp::SignalerVerrouModeExclusif(bool Valeur, std::uint8_t Portee,
                                                   const TypeInfosEchange& Adresse) {
    if (SurChangementVerrouModeExclusif)
        SurChangementVerrouModeExclusif(*this, Valeur, Portee, Adresse.aIdentConnexion);
}

void TCommunicationTcp::ApresVerrouModeExclusif(bool, std::uint8_t, const TypeInfosEchange&) {}

bool TCommunicationTcp::SetTraitementLong(bool Valeur) {
    client_.traitementLong = Valeur;
    return true;
}

bool TCommunicationTcp::SetTraitementLongGeneral(bool Valeur) {
    general_.traitementLong = Valeur;
    return true;
}

void TCommunicationTcp::SignalerTraitementLong(bool Valeur, std::uint8_t Portee,
                                               const TypeInfosEchange& Adresse) {
    if (SurChangementTraitementLongEnCours)
        SurChangementTraitementLongEnCours(*this, Valeur, Portee, Adresse.aIdentConnexion);
}

void TCommunicationTcp::ApresTraitementLong(bool, std::uint8_t, const TypeInfosEchange&) {}

bool TCommunicationTcp::AutoriserRequete(std::uint32_t, std::uint32_t) {
    // Refuses by default; a subclass decides which requests it runs.
    return false;
}

bool TCommunicationTcp::AutoriserOrdreReseau(std::uint32_t, const std::string&) {
    // Refuses by default, so incoming network orders are dropped unless a subclass allows them.
    return false;
}

void TCommunicationTcp::FermerSurDebordement() {
    Desactiver(MDA_Aucun, false);
}

void TCommunicationTcp::EntretenirConnexion() {
    // Order code 0 with no data, addressed to the own connection through AdresseOrdre(0).
    EnvoyerOrdre(AdresseOrdre(0), 0, kProtocole);
}

void TCommunicationTcp::ArreterEntretien() {
    entretien_->Arreter();
}

void TCommunicationTcp::RelancerEntretien() {
    // Nothing starts unless keep-alive is enabled and the communication is active (actif_).
    if (KeepSocketTcpAlive && actif_) entretien_->Demarrer(kDelaiEntretienMs);
}
