/*
 * Implements the client side of a session. TKsClient owns a UDP discovery link and a TCP session
 * link, wires their callbacks to its own handlers, and drives opening through identification,
 * authentication and login frames. A host record arriving on UDP can move the client onto TCP. On
 * TCP, incoming orders are registered by code with size bounds, checked for addressing and for
 * echoes of this connection's own broadcasts, then handed to the user base or to the application's
 * hooks. Credentials kept at identification build the key that opens the server's envelopes, and
 * are reused on reconnection. The application version comes from a process-wide provider.
 */
#include "clientserver/session/ks_client.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

#include "clientserver/codec/cryptage_client_serveur.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/transport/boucle_imbriquee.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/results/limiteur_lignes.h"
#include "foundation/results/puits_erreurs.h"
#include "foundation/serialization/binary_formatter.h"
#include "platform/interface_utilisateur.h"
#include "platform/network/reseau_ipv4.h"

TV_DEFINIR_CLASSE(TKsClient, TKsClientServeur)

namespace {

// A function-local static is created on first use, so the provider exists before any caller
// reaches it, whatever the order of static initialisation.
std::function<TypeVersion()>& Fournisseur() {
    static std::function<TypeVersion()> f;
    return f;
}

constexpr std::uint32_t kTailleMinIdentificationTraitee = 41;
constexpr std::uint32_t kTailleMaxIdentification = 539;
constexpr std::uint32_t kTailleMinIdentification = 39;
constexpr std::uint32_t kTailleMinAuthentification = 59;
constexpr std::uint32_t kTailleMaxAuthentification = 559;
constexpr std::size_t kLongueurNomClasseMax = 128;

// Writes a length byte, then at most Max bytes of s, with no terminator. The caller's buffer must
// hold Max + 1 bytes from p. Example: "abcd" with Max 3 writes 3, 'a', 'b', 'c'. With Max 255 the
// count still fits in the byte.
void EcrireChaineCourteSession(std::uint8_t* p, const std::string& s, std::size_t Max) {
    const std::size_t n = std::min(s.size(), Max);
    p[0] = static_cast<std::uint8_t>(n);
    std::memcpy(p + 1, s.data(), n);
}

}  // namespace

void DefinirFournisseurVersionApplication(std::function<TypeVersion()> F) {
    Fournisseur() = std::move(F);
}

bool FournisseurVersionApplicationDefini() {
    return static_cast<bool>(Fournisseur());
}

TypeVersion VersionApplication() {
    // With no provider set, the version is a default TypeVersion, so VerifierVersionServeur
    // compares the server's version against that default.
    return Fournisseur() ? Fournisseur()() : TypeVersion{};
}

bool TCommunicationTcpClientSession::TraiterEnvoiHost(const sockaddr_in&, const TypeInfosEchange& Infos,
                                                      std::uint32_t Taille, const std::uint8_t* Donnees,
                                                      std::uint32_t) {
    // The fixed, zeroed buffer gives RecevoirHostServeur a full-size record whatever arrived. A
    // shorter record is padded with zeros and a longer one is cut at kTailleEnvoiHostServeur.
    std::array<std::uint8_t, kTailleEnvoiHostServeur> enregistrement{};
    std::memcpy(enregistrement.data(), Donnees, std::min<std::uint32_t>(Taille, kTailleEnvoiHostServeur));
    return RecevoirHostServeur(Infos.aIdentConnexion, enregistrement.data());
}

TKsClient::TKsClient(IHorlogeMinuteurs* Horloge) {
    SetCommunicationUdp(std::make_unique<TCommunicationUdpClient>(Horloge));
    SetCommunicationTcp(std::make_unique<TCommunicationTcpClientSession>(nullptr, Horloge));
    // Called after both links exist. At construction the remembered ports are still empty, so this
    // only runs the inherited reset and sets TCP mode 0.
    Reinitialiser();
}

TKsClient::~TKsClient() {
    // The credentials do not outlive the session.
    std::fill(motDePasse1_.begin(), motDePasse1_.end(), '\0');
    std::fill(motDePasse2_.begin(), motDePasse2_.end(), '\0');
}

std::string TKsClient::AdresseIpServeur() const {
    return CommunicationTcp()->AdresseServeur;
}
void TKsClient::SetAdresseIpServeur(const std::string& Adresse) {
    CommunicationTcp()->AdresseServeur = Adresse;
}
std::string TKsClient::PortUdpServeur() const {
    return CommunicationUdp()->PortServeur;
}
void TKsClient::SetPortUdpServeur(const std::string& Port) {
    EcrirePortUdpServeur(Port);
}
std::string TKsClient::PortTcpServeur() const {
    return CommunicationTcp()->PortServeur;
}
void TKsClient::SetPortTcpServeur(const std::string& Port) {
    EcrirePortTcpServeur(Port);
}

void TKsClient::Loaded() {
    // Remembers the ports as loaded, so every later Reinitialiser can put them back.
    portUdpMemorise_ = PortUdpServeur();
    portTcpMemorise_ = PortTcpServeur();
}

void TKsClient::Reinitialiser() {
    TKsClientServeur::Reinitialiser();
    // The remembered ports are applied after the inherited reset, so they prevail over whatever it
    // left. An empty remembered port is not applied.
    if (!portUdpMemorise_.empty()) EcrirePortUdpServeur(portUdpMemorise_);
    if (!portTcpMemorise_.empty()) EcrirePortTcpServeur(portTcpMemorise_);
    SetModeTcp(0);
}

std::uint32_t TKsClient::NumeroConnexion() const {
    return CommunicationTcp()->NumeroConnexion();
}

bool TKsClient::Adressee(const TypeInfosEchange& Infos) const {
    // Connection 0 addresses every connection. Any other value must be this link's current TCP
    // connection number.
    return Infos.aIdentConnexion == 0 || Infos.aIdentConnexion == NumeroConnexion();
}

bool TKsClient::DiffusionPropre(const TypeInfosEchange& Infos) const {
    // A broadcast of either kind that carries this connection's own number is the echo of
    // something this client sent.
    return (Infos.aGenre == kGenreAdresseDiffusion || Infos.aGenre == kGenreAdresseDiffusion2) &&
           Infos.aIdentConnexion == NumeroConnexion();
}

void TKsClient::Signaler(std::uint32_t Connexion, std::int32_t Utilisateur, TypeResultatReponseLogin R,
                         TypeStatutConnection S) {
    // Does nothing when the application has set no SurReponseLogin handler.
    if (SurReponseLogin) SurReponseLogin(*this, Connexion, Utilisateur, R, S);
}

// ---- Wiring -----------------------------------------------------------------------------------------------

void TKsClient::BrancherUdp() {
    TKsClientServeur::BrancherUdp();
    TCommunicationUdpClient& u = *CommunicationUdp();
    // Both links route host records to RecevoirHost, which tells UDP from TCP by comparing the
    // communication object's address.
    u.SurReceptionHostServeur = [this](TCommunicationIp& c, std::uint32_t, const std::uint8_t* h) {
        return RecevoirHost(c, h);
    };
    u.RemplirHost = [this](TCommunicationIp& c, std::uint8_t* h) {
        if (RemplirHost) RemplirHost(*this, c.GenreApplication, NumeroConnexion(), h);
    };
    u.SurChangementServeursPresents = [this](TCommunicationUdpClient&) {
        if (SurChangementServeursPresents) SurChangementServeursPresents(*this);
    };
}

void TKsClient::BrancherTcp() {
    TKsClientServeur::BrancherTcp();
    TCommunicationTcpClient& t = *CommunicationTcp();
    t.OnVerifierVersionServeur = [this](TCommunicationTcpClient&, const TypeVersion& v) {
        // Refused: the transport closes TCP with the cause; UDP closes too.
        const bool ok = VerifierVersionServeur(v);
        if (!ok && CommunicationUdp() != nullptr)
            CommunicationUdp()->Desactiver(MDA_VersionsIncompatibles, false);
        if (ok && SurVersionServeurAcceptee) SurVersionServeurAcceptee(*this);
        return ok;
    };
    t.SurReceptionHostServeur = [this](TCommunicationIp& c, std::uint32_t, const std::uint8_t* h) {
        return RecevoirHost(c, h);
    };
    t.RemplirHost = [this](TCommunicationIp& c, std::uint8_t* h) {
        if (RemplirHost) RemplirHost(*this, c.GenreApplication, NumeroConnexion(), h);
    };
    // The start of a base stream calls DebuterOrdresEnAttente, and the end of the user-information
    // stream calls RejouerOrdresEnAttente.
    t.SurDebutStreamBase = [this](TCommunicationTcpClient&) { DebuterOrdresEnAttente(); };
    t.SurFinStreamInfosUtilisateurs = [this](TCommunicationTcpClient&) { RejouerOrdresEnAttente(); };
    t.SurDebutRequete = [this](TCommunicationTcpClient&, const sockaddr_in&) {
        if (TraiterDebutRequete) TraiterDebutRequete(*this);
    };
    t.SurFinRequete = [this](TCommunicationTcpClient&, const sockaddr_in&) {
        if (TraiterFinRequete) TraiterFinRequete(*this);
    };
    // These three forward to the user base only when one is attached. Without it, the transport's
    // calls have no effect.
    t.MarquerInfosUtilisateursNonRecues = [this] {
        if (BaseUtilisateurs) BaseUtilisateurs->MarquerInfosUtilisateursNonRecues();
    };
    t.SupprimerInfosUtilisateursNonRecues = [this] {
        if (BaseUtilisateurs) BaseUtilisateurs->SupprimerInfosUtilisateursNonRecues();
    };
    t.ViderProfilsServeur = [this] {
        if (BaseUtilisateurs) BaseUtilisateurs->ViderProfilsServeur();
    };

    using G = std::function<bool(const TypeInfosEchange&, const std::uint8_t*, std::uint32_t)>;
    // Wraps each handler in a size check. A frame shorter than mini or longer than maxi is dropped
    // but still reported as handled (true), so the handler itself may rely on the size range.
    // Example: CM_REPONDRE_LOGIN with 3 bytes never reaches RecevoirReponseLogin.
    const auto enregistrer = [&t](std::uint32_t code, std::string_view nom, std::uint32_t mini,
                                  std::uint32_t maxi, G g) {
        t.EnregistrerOrdre(
            code, nom,
            [g = std::move(g), mini, maxi](const sockaddr_in&, const TypeInfosEchange& i, std::uint32_t n,
                                           const std::uint8_t* d, std::uint32_t) {
                if (n < mini || n > maxi) return true;
                return g(i, d, n);
            },
            maxi, mini);
    };
    // Builds the handler for user-base records. It applies the record to the base when one is
    // attached, then fires OnChangementGroupeUtilisateurs when groupe is set, or
    // OnChangementUtilisateur otherwise. The event fires even without a base.
    const auto enregistrement = [this](std::uint32_t code, bool groupe) {
        return [this, code, groupe](const TypeInfosEchange&, const std::uint8_t* d, std::uint32_t n) {
            if (BaseUtilisateurs) BaseUtilisateurs->AppliquerEnregistrement(code, d, n);
            const auto& e = groupe ? OnChangementGroupeUtilisateurs : OnChangementUtilisateur;
            if (e) e(*this);
            return true;
        };
    };
    enregistrer(
        CM_RECONNEXION, "CM_RECONNEXION", 0, 0,
        [this](const TypeInfosEchange&, const std::uint8_t*, std::uint32_t) { return TraiterReconnexion(); });
    enregistrer(CM_ENVOYER_PROFIL_SRV, "CM_ENVOYER_PROFIL_SRV", kTailleProfilServeur, kTailleProfilServeur,
                enregistrement(CM_ENVOYER_PROFIL_SRV, false));
    enregistrer(CM_FIN_ENVOI_PROFILS_SRV, "CM_FIN_ENVOI_PROFILS_SRV", 0, 0,
                [this](const TypeInfosEchange&, const std::uint8_t*, std::uint32_t) {
                    // The transport's current wait ends with success only when FinProfilsServeur
                    // reports the end. Otherwise the wait goes on.
                    if (FinProfilsServeur()) CommunicationTcp()->TerminerAttente(true);
                    return true;
                });
    enregistrer(CM_ENVOYER_PROFIL_UTIL, "CM_ENVOYER_PROFIL_UTIL", 0, kTailleMaxTrame,
                enregistrement(CM_ENVOYER_PROFIL_UTIL, true));
    enregistrer(CM_ENVOYER_UTILISATEUR, "CM_ENVOYER_UTILISATEUR", 0, kTailleMaxTrame,
                enregistrement(CM_ENVOYER_UTILISATEUR, false));
    enregistrer(CM_ENVOYER_AFFECTATION_UTIL, "CM_ENVOYER_AFFECTATION_UTIL", 20, 20,
                enregistrement(CM_ENVOYER_AFFECTATION_UTIL, false));
    enregistrer(CM_FIN_ENVOI_INFOS_UTILISATEURS, "CM_FIN_ENVOI_INFOS_UTILISATEURS", 0, 0,
                [this](const TypeInfosEchange&, const std::uint8_t*, std::uint32_t) {
                    if (FinInfosUtilisateurs()) CommunicationTcp()->TerminerAttente(true);
                    return true;
                });
    enregistrer(CM_REPONDRE_IDENTIFICATION, "CM_REPONDRE_IDENTIFICATION", kTailleMinIdentification,
                kTailleMaxIdentification,
                [this](const TypeInfosEchange& i, const std::uint8_t* d, std::uint32_t n) {
                    return RecevoirIdentification(i, d, n);
                });
    enregistrer(CM_REPONDRE_AUTHENTIFICATION, "CM_REPONDRE_AUTHENTIFICATION", kTailleMinAuthentification,
                kTailleMaxAuthentification,
                [this](const TypeInfosEchange& i, const std::uint8_t* d, std::uint32_t n) {
                    return RecevoirAuthentification(i, d, n);
                });
    // Exactly two bytes: the connection status first, then the login result (see
    // RecevoirReponseLogin).
    enregistrer(CM_REPONDRE_LOGIN, "CM_REPONDRE_LOGIN", 2, 2,
                [this](const TypeInfosEchange& i, const std::uint8_t* d, std::uint32_t) {
                    return RecevoirReponseLogin(i, d);
                });
    // A broadcast (kinds 3 and 4) naming this connection is the echo of its own change: skipped.
    enregistrer(CM_ENVOYER_ORDRE_MODIF, "CM_ENVOYER_ORDRE_MODIF", 0, kTailleMaxTrame,
                [this](const TypeInfosEchange& i, const std::uint8_t* d, std::uint32_t n) {
                    if (!DiffusionPropre(i)) RecevoirOrdreModif(d, n);
                    return true;
                });
    enregistrer(CM_ENVOYER_ORDRES_MODIFS, "CM_ENVOYER_ORDRES_MODIFS", 0, kTailleMaxTrame,
                [this](const TypeInfosEchange& i, const std::uint8_t* d, std::uint32_t n) {
                    if (!DiffusionPropre(i)) RecevoirOrdresModifs(d, n);
                    return true;
                });
    enregistrer(CM_ENVOYER_ORDRE_MODIF_UTIL, "CM_ENVOYER_ORDRE_MODIF_UTIL", 0, kTailleMaxTrame,
                [this](const TypeInfosEchange& i, const std::uint8_t* d, std::uint32_t n) {
                    // Unlike the two orders above, an echo here skips both the user base and
                    // TraiterOrdreModifUtilisateur.
                    if (DiffusionPropre(i)) return true;
                    if (BaseUtilisateurs) BaseUtilisateurs->AppliquerOrdreModifUtilisateur(d, n);
                    if (TraiterOrdreModifUtilisateur) TraiterOrdreModifUtilisateur(*this, d, n);
                    return true;
                });
    enregistrer(CM_REPONDRE_DEM_MODE_EXCLUSIF, "CM_REPONDRE_DEM_MODE_EXCLUSIF", 1, 1,
                [this](const TypeInfosEchange& i, const std::uint8_t* d, std::uint32_t) {
                    // Reading d[0] relies on the one-byte size bound given just above.
                    return RecevoirReponseDemandeModeExclusif(i, d[0]);
                });
    enregistrer(CM_REPONDRE_LIB_MODE_EXCLUSIF, "CM_REPONDRE_LIB_MODE_EXCLUSIF", 1, 1,
                [this](const TypeInfosEchange& i, const std::uint8_t* d, std::uint32_t) {
                    return RecevoirReponseLiberationModeExclusif(i, d[0]);
                });
    enregistrer(CM_MODE_EXCLUSIF_MODIFIE, "CM_MODE_EXCLUSIF_MODIFIE", 212, 212,
                [this](const TypeInfosEchange& i, const std::uint8_t* d, std::uint32_t n) {
                    return RecevoirModeExclusifModifie(i, d, n);
                });
    enregistrer(CM_VERROU_MODE_EXCLUSIF_MODIFIE, "CM_VERROU_MODE_EXCLUSIF_MODIFIE", 2, 2,
                [this](const TypeInfosEchange& i, const std::uint8_t* d, std::uint32_t n) {
                    return RecevoirVerrouModeExclusifModifie(i, d, n);
                });
}

void TKsClient::RecevoirOrdresModifs(const std::uint8_t* Donnees, std::uint32_t Taille) {
    // Entries: a size N (u32) then N bytes of one order; an entry longer than what is left ends the walk, and
    // so do 1 to 3 bytes left over: the orders before it are applied, the rest is lost and says so.
    static auto* limiteur = new TLimiteurLignes(
        "Ordres de modification tronqu\xE9"
        "s : ",
        10);
    // Example: Taille 10 with a first length of 3 applies bytes 4 to 6 and leaves pos at 7. The
    // remaining 3 bytes have no length, so the walk logs "3 octet(s) sans longueur" and stops.
    std::uint32_t pos = 0;
    while (pos < Taille) {
        const std::uint32_t reste = Taille - pos;
        const std::uint32_t n = reste >= 4 ? octets_le::LireU32(Donnees + pos) : 0;
        // Testing n against reste - 4, only once reste is at least 4, keeps pos + 4 + n within
        // Taille without any unsigned overflow.
        if (reste < 4 || n > reste - 4) {
            const std::string annonce = reste < 4 ? std::to_string(reste) + " octet(s) sans longueur"
                                                  : "entr\xE9"
                                                    "e de " +
                                                        std::to_string(n) +
                                                        " octets annonc\xE9"
                                                        "e, " +
                                                        std::to_string(reste - 4) + " restants";
            // Only the truncation is logged, through the limiter. The orders already applied are
            // not undone.
            limiteur->Journaliser(
                "entr\xE9"
                "e tronqu\xE9"
                "e",
                "CM_ENVOYER_ORDRES_MODIFS tronqu\xE9 \xE0 l'octet " + std::to_string(pos) + " sur " +
                    std::to_string(Taille) + " : " + annonce +
                    " ; la suite est ignor\xE9"
                    "e",
                [](const std::string& l) { plateforme::JournaliserLigne(l); });
            return;
        }
        pos += 4;
        RecevoirOrdreModif(Donnees + pos, n);
        pos += n;
    }
}

void TKsClient::DebuterMiseEnAttente() {
    CommunicationTcp()->DebutReceptionBase();
}

void TKsClient::TerminerMiseEnAttente() {
    CommunicationTcp()->FinReceptionInfosUtilisateurs();
}

void TKsClient::RecevoirOrdreModif(const std::uint8_t* Donnees, std::uint32_t Taille) {
    // An order is dropped when the application has set no TraiterOrdreModif hook.
    if (TraiterOrdreModif) TraiterOrdreModif(*this, Donnees, Taille);
}

bool TKsClient::AutoriserStream(std::uint32_t, std::uint8_t Genre) {
    // User-information streams are always accepted. Base streams are accepted only while the
    // transport is in general exclusive mode, and any other kind is refused.
    if (Genre == StreamInfosUtilisateur) return true;
    return Genre == StreamBase && CommunicationTcp()->ModeExclusifGeneral();
}

void TKsClient::AvantEchangeSynchrone(bool&) {
    // The hooks receive a parameter of 0, and any change they make to it is discarded here.
    std::uint32_t p = 0;
    if (OnPreRequeteAuServeur) OnPreRequeteAuServeur(*this, p);
}

void TKsClient::ApresEchangeSynchrone(bool&) {
    std::uint32_t p = 0;
    if (OnPostRequeteAuServeur) OnPostRequeteAuServeur(*this, p);
}

// ---- Opening ----------------------------------------------------------------------------------------------

bool TKsClient::VerifierVersionServeur(const TypeVersion& Version) {
    // An application hook replaces the default comparison entirely, including its result.
    if (OnVerifierVersionServeur) return OnVerifierVersionServeur(*this, Version);
    return SontVersionsEgales(VersionApplication(), Version, 3);
}

bool TKsClient::RecevoirHost(TCommunicationIp& Communication, const std::uint8_t* Host) {
    // The record is the 361-byte form (the transports pad the older one).
    const bool udp = &Communication == CommunicationUdp();
    // The login parameter is taken from every host record, UDP or TCP, before the branch. Login
    // later sends it.
    SetParametreLogin(octets_le::LireI32(Host + 357));
    // Automatic connection: the server address comes from the current UDP peer when there is one,
    // and the TCP port from the record. UDP is shut down only if TCP activation succeeds, so a
    // failed activation leaves discovery running.
    if (udp && ConnexionTcpAutomatique && !TcpActif()) {
        TCommunicationUdpClient& u = *CommunicationUdp();
        const std::uint16_t port = octets_le::LireU16(Host + 83);
        if (const TPairUdp* p = u.PairCourant())
            SetAdresseIpServeur(plateforme::TexteAdresseIPv4(p->Adresse.sin_addr.s_addr));
        EcrirePortTcpServeur(std::to_string(port));
        if (CommunicationTcp()->Activer()) u.Desactiver(0, false);
        return true;
    }
    // Any other host answer: on UDP, and on TCP once its version passed (the data client checks it first).
    return SurReceptionHostServeur ? SurReceptionHostServeur(*this, Communication, Host) != 0 : true;
}

void TKsClient::MemoriserIdentification(std::uint32_t Connexion, const std::string& CodeUtilisateur,
                                        const std::string& MotDePasse, const std::string& Identifiant,
                                        const std::string& TexteAcces) {
    // Credentials meant for another connection are ignored. Connection 0 always stores them.
    if (Connexion != 0 && Connexion != NumeroConnexion()) return;
    // The code is kept to 3 characters and the identifier to 30. The access text goes into
    // motDePasse1_ and the password into motDePasse2_, both through TexteMotDePasseMemorise.
    codeUtilisateur_ = CodeUtilisateur.substr(0, 3);
    motDePasse1_ = TexteMotDePasseMemorise(TexteAcces);
    identifiant_ = Identifiant.substr(0, 30);
    motDePasse2_ = TexteMotDePasseMemorise(MotDePasse);
}

void TKsClient::Identifier(std::uint32_t Connexion, const std::string& CodeUtilisateur,
                           const std::string& MotDePasse, const std::string& Identifiant,
                           const std::string& TexteAcces) {
    MemoriserIdentification(Connexion, CodeUtilisateur, MotDePasse, Identifiant, TexteAcces);
    // The request goes out even when MemoriserIdentification skipped storing, in which case it
    // carries the previously kept code and identifier.
    CommunicationTcp()->DemanderIdentification(codeUtilisateur_, identifiant_, Connexion);
}

bool TKsClient::RecevoirIdentification(const TypeInfosEchange& Infos, const std::uint8_t* Donnees,
                                       std::uint32_t Taille) {
    // Answers shorter than 41 bytes, though accepted by the registered lower bound of 39, are
    // ignored here, as are answers for another connection. The envelope length is Taille - 39, so
    // a 41-byte answer gives an envelope of 2 bytes.
    if (Taille < kTailleMinIdentificationTraitee || !Adressee(Infos)) return true;
    const std::uint8_t statut = Donnees[kPositionStatutIdentification];
    // A refusal reports LoginInconnu with user 0. Any status other than refused or accepted is
    // ignored without a report.
    if (statut == kStatutIdentificationRefusee) {
        Signaler(NumeroConnexion(), 0, LoginInconnu, NonAutorise);
        return true;
    }
    if (statut != kStatutAccepte) return true;
    numeroUtilisateur_ = octets_le::LireI32(Donnees + kPositionNumeroUtilisateurIdentification);
    // The key joins the four kept texts, so it matches only when code, identifier, access text and
    // password all match what the server holds.
    const std::string cle =
        TexteCleAuthentification(codeUtilisateur_, identifiant_, motDePasse1_, motDePasse2_);
    TClassCryptageClientServeur chiffre;
    std::vector<std::uint8_t> clair;
    if (!chiffre.Desenvelopper(cle, Donnees + kPositionEnveloppeIdentification, Taille - 39, clair)) {
        // The envelope does not open under our key: wrong password or access text.
        Signaler(NumeroConnexion(), 0, MotDePasseIncorrect, NonAutorise);
        return true;
    }
    // The opened block must have exactly kTailleOctetsIdentification bytes. It is copied into a
    // fixed array and the vector is zeroed before the transport places it and sends the
    // authentication request.
    if (clair.size() != kTailleOctetsIdentification) return true;
    std::array<std::uint8_t, kTailleOctetsIdentification> octets{};
    std::copy(clair.begin(), clair.end(), octets.begin());
    std::fill(clair.begin(), clair.end(), 0);
    const auto bloc = CommunicationTcp()->PlacerOctetsIdentification(octets);
    CommunicationTcp()->DemanderAuthentification(bloc.data(), codeUtilisateur_, identifiant_, motDePasse1_,
                                                 motDePasse2_);
    return true;
}

bool TKsClient::RecevoirAuthentification(const TypeInfosEchange& Infos, const std::uint8_t* Donnees,
                                         std::uint32_t Taille) {
    // The registered lower bound of 59 bytes guarantees that the status byte and the length field
    // can be read.
    if (!Adressee(Infos)) return true;
    const std::uint8_t statut = Donnees[0];
    if (statut == kStatutAuthentificationRefusee) {
        Signaler(NumeroConnexion(), 0, MotDePasseIncorrect, NonAutorise);
        return true;
    }
    if (statut != kStatutAccepte) return true;
    const std::uint32_t longueur = octets_le::LireU32(Donnees + kPositionLongueurEnveloppeAuthentification);
    // The announced envelope length must fit in what follows its position. Otherwise the answer is
    // ignored without a report.
    if (longueur > Taille - kPositionEnveloppeAuthentification) return true;
    const std::string cle =
        TexteCleAuthentification(codeUtilisateur_, identifiant_, motDePasse1_, motDePasse2_);
    TClassCryptageClientServeur chiffre;
    std::vector<std::uint8_t> clair;
    if (!chiffre.Desenvelopper(cle, Donnees + kPositionEnveloppeAuthentification, longueur, clair))
        return true;
    // Only a 16-byte opened text is used. It becomes the key of both encryption states, sending
    // and receiving, and only after that is the login sent with StatutDemande.
    if (clair.size() != 16) return true;
    const TypeEtatCryptage etat{kModeCrypte, std::string(clair.begin(), clair.end())};
    std::fill(clair.begin(), clair.end(), 0);
    CommunicationTcp()->EcrireEtatsCryptage(etat, etat);
    Login(0, StatutDemande);
    return true;
}

bool TKsClient::RecevoirReponseLogin(const TypeInfosEchange& Infos, const std::uint8_t* Donnees) {
    if (!Adressee(Infos)) return true;
    const auto statut = static_cast<TypeStatutConnection>(Donnees[0]);
    const auto resultat = static_cast<TypeResultatReponseLogin>(Donnees[1]);
    // On LoginOk, the user information is requested before the application hears the result. The
    // user number reported is the one read at identification.
    if (resultat == LoginOk) DemanderInfosUtilisateurs();
    Signaler(NumeroConnexion(), numeroUtilisateur_, resultat, statut);
    return true;
}

bool TKsClient::TraiterReconnexion() {
    // Before any identification there is nothing to replay, so a reconnection order is then a
    // no-op.
    if (codeUtilisateur_.empty()) return true;
    // The kept texts already hold the sentinel where a text was empty; they are passed on as they are.
    const std::string code = codeUtilisateur_, ident = identifiant_, mdp = motDePasse2_, acces = motDePasse1_;
    MemoriserIdentification(NumeroConnexion(), code, mdp, ident, acces);
    if (SurReconnexion) SurReconnexion(*this);
    CommunicationTcp()->DemanderIdentification(codeUtilisateur_, identifiant_, NumeroConnexion());
    return true;
}

bool TKsClient::Login(std::uint32_t Connexion, std::uint8_t Statut) {
    return CommunicationTcp()->EnvoyerLogin(static_cast<std::uint32_t>(ParametreLogin()), Statut, Connexion);
}

void TKsClient::Logout(std::uint32_t Connexion) {
    // The logout frame is sent under the current encryption state, and only then are both states
    // returned to clear mode.
    CommunicationTcp()->EnvoyerLogout(Connexion);
    // Frames go clear again.
    const TypeEtatCryptage clair{kModeClair, {}};
    CommunicationTcp()->EcrireEtatsCryptage(clair, clair);
}

// ---- Downloads and streams --------------------------------------------------------------------------------

void TKsClient::DemanderStream(TypeGenreStream Genre) {
    CommunicationTcp()->EnvoyerDemandeStream(Genre);
}

bool TKsClient::SignalerFermetureBase(std::uint8_t Octet) {
    return CommunicationTcp()->SignalerFermetureBase(Octet);
}

bool TKsClient::DemanderProfilsServeur() {
    return CommunicationTcp()->DemanderProfilsServeur();
}

bool TKsClient::DemanderInfosUtilisateurs() {
    return CommunicationTcp()->DemanderInfosUtilisateurs();
}

// ---- Requests ---------------------------------------------------------------------------------------------

std::uint8_t TKsClient::RequeteAuServeurAvecReponse(std::uint32_t Requete, std::uint32_t Parametre,
                                                    std::vector<std::uint8_t>& Reponse, const void* Donnees,
                                                    std::uint32_t Longueur) {
    Reponse.clear();
    // A request made while another is in progress returns 0 at once, with an empty Reponse and no
    // hook called.
    if (requeteOccupee_) return 0;
    requeteOccupee_ = true;
    std::uint32_t parametre = Parametre;
    if (OnPreRequeteAuServeur) OnPreRequeteAuServeur(*this, parametre);
    requeteRepondue_ = false;
    reponseRequeteRecue_ = false;
    resultatRequete_ = 0;
    donneesRequete_.clear();
    std::uint8_t resultat = 0;
    TCommunicationTcpClient& t = *CommunicationTcp();
    // Nothing is sent while the application ends: no wait could take its answer, and a request the server
    // might apply unseen would be reported as not done.
    if (t.Actif() && !ApplicationTerminee() &&
        t.EnvoyerRequete(t.AdresseRequete(0), Requete, Longueur, Donnees, parametre)) {
        AttendreEchange([this] { return requeteRepondue_; });
        // If the TCP link dropped and no answer arrived, the result stays 0 and Reponse stays
        // empty.
        if (TcpActif() || requeteRepondue_) {
            resultat = resultatRequete_;
            Reponse.swap(donneesRequete_);
        }
    }
    donneesRequete_.clear();
    if (OnPostRequeteAuServeur) OnPostRequeteAuServeur(*this, parametre);
    requeteOccupee_ = false;
    return resultat;
}

std::uint8_t TKsClient::RequeteAuServeur(std::uint32_t Requete, std::uint32_t Parametre, void* Reponse,
                                         std::uint32_t Capacite, const void* Donnees,
                                         std::uint32_t Longueur) {
    std::vector<std::uint8_t> r;
    const std::uint8_t resultat = RequeteAuServeurAvecReponse(Requete, Parametre, r, Donnees, Longueur);
    // Copies at most Capacite bytes into the caller's buffer and drops the rest. The result code
    // is returned in any case.
    if (Reponse != nullptr && !r.empty())
        std::memcpy(Reponse, r.data(), std::min<std::size_t>(Capacite, r.size()));
    return resultat;
}

// ---- Network orders ---------------------------------------------------------------------------------------

void TKsClient::RecevoirOrdreReseau(const TypeInfosEchange& Infos, const std::string& Classe,
                                    const std::uint8_t* Donnees, std::uint32_t Taille) {
    // Names longer than 128 characters, or not registered with the class-name manager, are dropped
    // before the kind is looked at.
    if (Classe.size() > kLongueurNomClasseMax || TGestionnaireNomsDeClasse::Trouver(Classe) == nullptr)
        return;
    bool executer = false;
    switch (Infos.aGenre) {
        case 0:
        case 1:  // kind 1 is executed as kind 0
            executer = true;
            break;
        case 2:
            // Kind 2 is carried out only when it names this connection. Kinds outside 0 to 2 and
            // the two broadcast kinds are dropped.
            executer = Infos.aIdentConnexion == NumeroConnexion();
            break;
        case kGenreAdresseDiffusion:
        case kGenreAdresseDiffusion2:
            executer = !DiffusionPropre(Infos);
            break;
        default:
            break;
    }
    if (executer) ExecuterOrdreRecu(Donnees, Taille, Infos);
}

void TKsClient::RecevoirReponseOrdreReseau(const TypeInfosEchange&, const std::string& Classe,
                                           const std::uint8_t* Donnees, std::uint32_t Taille) {
    // While an order waits for its answer, the first answer claims the wait. The expected class,
    // or the exception-raising order class, keeps its bytes for the waiter. Any other class only
    // sets reponseAutreClasse_. Either way, the wait is marked answered and woken.
    if (ordreOccupe_ && !ordreRepondu_) {
        if (Classe != classeAttendue_ && Classe != TOrdreDeclencherException::Classe()->NomClasse) {
            reponseAutreClasse_ = true;
        } else {
            blocReponseOrdre_ = std::make_unique<std::vector<std::uint8_t>>(Donnees, Donnees + Taille);
        }
        ordreRepondu_ = true;
        ReveillerAttente();
        return;
    }
    try {
        // An answer that no one waits for is decoded as an order from its bytes. Its own
        // TraiterReponse runs, and the order is destroyed on leaving the block.
        TBinaryFormatter f(nullptr, nullptr, false);
        if (Taille > 0) f.Ecrire(Donnees, static_cast<std::int32_t>(Taille));
        f.SetPosition(0);
        f.DeclencherExceptions = true;
        std::unique_ptr<TOrdreReseau> ordre(LireOrdreReseau(f));
        if (ordre) {
            ordre->RendrePermanent();
            ordre->TraiterReponse();
        }
    } catch (const std::exception& e) {
        // A decoding or processing failure is reported under this method's name rather than
        // propagated to the transport.
        SignalerErreur("TKsClient.RecevoirReponseOrdreReseau", e.what());
    }
}

// ---- Messages ---------------------------------------------------------------------------------------------

bool TKsClient::TraiterMessage(const TypeInfosEchange& Infos, const std::uint8_t* Donnees) {
    // The recipient sits at offset 4, where EnvoyerMessageTexte writes it. A recipient of 0 lets
    // every connection handle the message.
    const std::uint32_t destinataire = octets_le::LireU32(Donnees + 4);
    if (destinataire != 0 && destinataire != NumeroConnexion()) return true;
    return TKsClientServeur::TraiterMessage(Infos, Donnees);
}

bool TKsClient::EnvoyerMessageTexte(std::uint8_t Genre, std::int32_t Valeur, const std::string& Texte) {
    std::uint8_t e[kTailleEnvoyerMessage] = {};
    e[0] = Genre;
    octets_le::EcrireI32(e + 4, Valeur);  // the connection addressed, 0 for none
    // The current time as a day count: seconds since the epoch divided by 86400, plus 25569,
    // written as a 64-bit float at offset 8.
    const double maintenant =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() / 86400.0 +
        25569.0;
    octets_le::EcrireF64(e + 8, maintenant);
    EcrireChaineCourteSession(e + 32, Texte, 255);
    return EnvoyerMessageServeur(CommunicationTcp()->AdresseOrdre(0), e);
}

bool TKsClient::EnvoyerMessageUtilisateurs(const std::string& CodeUtilisateur, const std::string& Texte) {
    std::uint8_t e[kTailleEnvoyerMessage] = {};
    // Kind and recipient stay 0. The user code, at most 3 characters, goes at offset 16, and the
    // text, at most 255, at offset 32.
    EcrireChaineCourteSession(e + 16, CodeUtilisateur, 3);
    EcrireChaineCourteSession(e + 32, Texte, 255);
    return EnvoyerMessageServeur(CommunicationTcp()->AdresseOrdre(0), e);
}
