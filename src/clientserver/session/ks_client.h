// TKsClient: the client side of a session with the central database server, on top of the client/server
// component: address and ports, the switch from a UDP host answer to TCP, the server's version check,
// identification, authentication and session key, login, the user-information refill, requests that wait,
// received network orders, reconnection and logout.
//
// Opening (the application's connection state machine drives it): set AdresseIpServeur, the ports and the
// events; Activer(2) (or 1 with ConnexionTcpAutomatique); when SurCommunicationPrete fires, Identifier(...)
// with the credentials; the rest runs by itself and ends in SurReponseLogin (connection, user number,
// result, status). Key texts are built by protocole.h (TexteCleIdentification, TexteCleAuthentification)
// and never kept, shown or logged; the session key lives only in the TCP communication's cipher states.
//
// Identification answer (more than 40 bytes, 39..539): user number i32 at 32, status at 36, the envelope at
// 37 (size - 39 bytes) under the authentication key. A plain text of another length than 16 sends nothing;
// an envelope that does not open at all (wrong password or access text) reports SurReponseLogin
// (connection, 0, MotDePasseIncorrect, NonAutorise) at once. Authentication answer (59..559): status at 0,
// envelope length at 52 (refused when beyond the data), envelope at 56.
//
// Modification orders (CM_ENVOYER_ORDRE_MODIF, CM_ENVOYER_ORDRES_MODIFS, CM_ENVOYER_ORDRE_MODIF_UTIL) and
// network orders whose address is a broadcast (kind 3 or 4) naming this connection are skipped: they echo
// this connection's own change.
//
// The user base is reached through IBaseUtilisateursSession (its own unit fills it); none installed: the
// records are only signalled. The application's own version comes from the routine installed with
// DefinirFournisseurVersionApplication (a zero record when none).
//
// Main thread only; waits are nested loops (ExecuterAttenteImbriquee).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/session/ks_client_serveur.h"
#include "clientserver/session/resultat_reponse_login.h"
#include "foundation/system/version.h"

enum TypeStatutConnection : std::uint8_t {
    AutoriseModif = 0,
    AutoriseModifRestreinte = 1,
    AutoriseConsult = 2,
    DemandeModif = 3,
    DemandeModifRestreinte = 4,
    DemandeConsult = 5,
    NonAutorise = 6,
    DemandeInvite = 7,
    DemandeAdmin = 8,
    DemandeAutomatique = 9,
};

// What the session needs of the user base (filled by the data client's user base).
struct IBaseUtilisateursSession {
    virtual ~IBaseUtilisateursSession() = default;
    virtual void MarquerInfosUtilisateursNonRecues() = 0;
    virtual void SupprimerInfosUtilisateursNonRecues() = 0;
    virtual void ViderProfilsServeur() = 0;
    // One record of CM_ENVOYER_UTILISATEUR, CM_ENVOYER_PROFIL_UTIL, CM_ENVOYER_AFFECTATION_UTIL (20 bytes) or
    // CM_ENVOYER_PROFIL_SRV (664 bytes): a record whose number exists replaces it, else it is added.
    virtual void AppliquerEnregistrement(std::uint32_t Code, const std::uint8_t* Donnees,
                                         std::uint32_t Taille) = 0;
    // CM_ENVOYER_ORDRE_MODIF_UTIL.
    virtual void AppliquerOrdreModifUtilisateur(const std::uint8_t* Donnees, std::uint32_t Taille) = 0;
};

// The application's own version record (a zero record when no routine is installed).
void DefinirFournisseurVersionApplication(std::function<TypeVersion()> Fournisseur);
bool FournisseurVersionApplicationDefini();
TypeVersion VersionApplication();

// The session's TCP communication: the server's host record (33 to 361 bytes, padded with zeros to 361) goes
// to SurReceptionHostServeur, which the base transport leaves alone.
class TCommunicationTcpClientSession : public TCommunicationTcpClient {
  public:
    using TCommunicationTcpClient::TCommunicationTcpClient;
    bool TraiterEnvoiHost(const sockaddr_in& Pair, const TypeInfosEchange& Infos, std::uint32_t Taille,
                          const std::uint8_t* Donnees, std::uint32_t Code) override;
};

class TKsClient : public TKsClientServeur {
    TV_DECLARER_CLASSE(TKsClient)

    // Horloge: the timers' clock of both communications (nullptr: the Qt timers); it must outlive the client.
    explicit TKsClient(IHorlogeMinuteurs* Horloge = nullptr);
    ~TKsClient() override;

    // Properties.
    std::string AdresseIpServeur() const;
    void SetAdresseIpServeur(const std::string& Adresse);
    std::string PortUdpServeur() const;
    void SetPortUdpServeur(const std::string& Port);
    std::string PortTcpServeur() const;
    void SetPortTcpServeur(const std::string& Port);
    // Remembers the two server ports (what Reinitialiser writes back).
    void Loaded();
    bool ConnexionTcpAutomatique = true;
    std::uint8_t StatutDemande = 0;  // TypeStatutConnection sent in the login
    IBaseUtilisateursSession* BaseUtilisateurs = nullptr;

    // Operations.
    void Identifier(std::uint32_t Connexion, const std::string& CodeUtilisateur,
                    const std::string& MotDePasse, const std::string& Identifiant,
                    const std::string& TexteAcces);
    virtual void MemoriserIdentification(std::uint32_t Connexion, const std::string& CodeUtilisateur,
                                         const std::string& MotDePasse, const std::string& Identifiant,
                                         const std::string& TexteAcces);
    bool VerifierVersionServeur(const TypeVersion& Version);
    std::uint32_t NumeroConnexion() const;
    std::int32_t NumeroUtilisateur() const noexcept { return numeroUtilisateur_; }
    bool ModificationsParRequetes() const { return !ModificationsLocales(); }
    void DemanderStream(TypeGenreStream Genre);
    // Open and close the window in which received modification orders are held back (the TCP
    // communication's base-transfer flags; closing replays what was held).
    void DebuterMiseEnAttente();
    void TerminerMiseEnAttente();
    bool SignalerFermetureBase(std::uint8_t Octet);
    bool DemanderProfilsServeur();
    bool DemanderInfosUtilisateurs();
    // The answer's result byte; 0 when nothing was sent (another request waits, the application is ending),
    // when the connection dropped or was given up as silent (AttendreEchange), or when the application
    // ended the wait.
    std::uint8_t RequeteAuServeur(std::uint32_t Requete, std::uint32_t Parametre, void* Reponse,
                                  std::uint32_t Capacite, const void* Donnees, std::uint32_t Longueur);
    std::uint8_t RequeteAuServeurAvecReponse(std::uint32_t Requete, std::uint32_t Parametre,
                                             std::vector<std::uint8_t>& Reponse, const void* Donnees,
                                             std::uint32_t Longueur);
    bool Login(std::uint32_t Connexion, std::uint8_t Statut);
    virtual void Logout(std::uint32_t Connexion = 0);
    bool RequeteEnAttente() const noexcept { return requeteOccupee_; }
    // The result of the last request is the server's answer: False when nothing was sent, or when the wait
    // ended without an answer (the connection dropped or given up as silent, the application ending), so
    // that whether the server took it is not known.
    bool ReponseRequeteRecue() const noexcept { return reponseRequeteRecue_; }
    // Text messages to the server (296-byte record: kind u8 at 0, value i32 at 4 (on receipt: the connection
    // addressed, 0 for every one), time stamp f64 at 8 (days since 30/12/1899), user code (length byte + 3)
    // at 16, text (length byte + 255) at 32).
    bool EnvoyerMessageTexte(std::uint8_t Genre, std::int32_t Valeur, const std::string& Texte);
    bool EnvoyerMessageUtilisateurs(const std::string& CodeUtilisateur, const std::string& Texte);

    // Events.
    std::function<bool(TKsClient&, const TypeVersion&)> OnVerifierVersionServeur;
    // The server's version passed the check made when the server numbered the TCP connection: the
    // connection may go on, whether the server sends its host record unasked or only when asked.
    std::function<void(TKsClient&)> SurVersionServeurAcceptee;
    std::function<void(TKsClient&)> SurChangementServeursPresents;
    std::function<void(TKsClient&, std::uint32_t Connexion, std::int32_t Utilisateur,
                       TypeResultatReponseLogin, TypeStatutConnection)>
        SurReponseLogin;
    // The server ordered a reconnection (CM_RECONNEXION) and the kept credentials are sent again: the next
    // SurReponseLogin answers that login, which no caller asked for.
    std::function<void(TKsClient&)> SurReconnexion;
    std::function<void(TKsClient&, std::uint8_t Genre, std::uint32_t Connexion, std::uint8_t* Host)>
        RemplirHost;
    // A host answer of the server: on UDP (except the one that switches to TCP), and on TCP once the
    // server's version was accepted, so that it tells the connection is accepted.
    std::function<std::uint8_t(TKsClient&, TCommunicationIp&, const std::uint8_t* Host)>
        SurReceptionHostServeur;
    std::function<void(TKsClient&, const std::uint8_t* Donnees, std::uint32_t Taille)> TraiterOrdreModif;
    std::function<void(TKsClient&, const std::uint8_t* Donnees, std::uint32_t Taille)>
        TraiterOrdreModifUtilisateur;
    std::function<void(TKsClient&)> TraiterDebutRequete, TraiterFinRequete;
    std::function<void(TKsClient&, std::uint8_t Reponse)> SurReponseDemandeModeExclusif,
        SurReponseLiberationModeExclusif;
    std::function<void(TKsClient&)> OnChangementUtilisateur, OnChangementGroupeUtilisateurs;
    std::function<void(TKsClient&, std::uint32_t&Parametre)> OnPreRequeteAuServeur, OnPostRequeteAuServeur;

  protected:
    void BrancherUdp() override;
    void BrancherTcp() override;
    bool AutoriserStream(std::uint32_t Connexion, std::uint8_t Genre) override;
    void RecevoirOrdreReseau(const TypeInfosEchange& Infos, const std::string& Classe,
                             const std::uint8_t* Donnees, std::uint32_t Taille) override;
    void RecevoirReponseOrdreReseau(const TypeInfosEchange& Infos, const std::string& Classe,
                                    const std::uint8_t* Donnees, std::uint32_t Taille) override;
    bool TraiterMessage(const TypeInfosEchange& Infos, const std::uint8_t* Donnees) override;
    void Reinitialiser() override;
    void AvantEchangeSynchrone(bool& AfficherAttente) override;
    void ApresEchangeSynchrone(bool& AfficherAttente) override;

    // Handlers of the session's orders.
    virtual bool RecevoirIdentification(const TypeInfosEchange& Infos, const std::uint8_t* Donnees,
                                        std::uint32_t Taille);
    virtual bool RecevoirAuthentification(const TypeInfosEchange& Infos, const std::uint8_t* Donnees,
                                          std::uint32_t Taille);
    virtual bool RecevoirReponseLogin(const TypeInfosEchange& Infos, const std::uint8_t* Donnees);
    virtual bool RecevoirHost(TCommunicationIp& Communication, const std::uint8_t* Host);
    virtual bool TraiterReconnexion();
    virtual bool FinInfosUtilisateurs() { return true; }
    virtual bool FinProfilsServeur() { return true; }
    virtual void RecevoirOrdreModif(const std::uint8_t* Donnees, std::uint32_t Taille);
    // CM_ENVOYER_ORDRES_MODIFS: each entry (u32 size N, N bytes) to RecevoirOrdreModif, in order; an entry
    // longer than what is left ends the walk.
    void RecevoirOrdresModifs(const std::uint8_t* Donnees, std::uint32_t Taille);
    // The holding-back window's events (nothing here; the data client holds orders back and replays them).
    virtual void DebuterOrdresEnAttente() {}
    virtual void RejouerOrdresEnAttente() {}
    // The exclusive-mode orders (sizes checked by the registry: 1, 1, 212, 2); nothing here.
    virtual bool RecevoirReponseDemandeModeExclusif(const TypeInfosEchange&, std::uint8_t) { return true; }
    virtual bool RecevoirReponseLiberationModeExclusif(const TypeInfosEchange&, std::uint8_t) { return true; }
    virtual bool RecevoirModeExclusifModifie(const TypeInfosEchange&, const std::uint8_t*, std::uint32_t) {
        return true;
    }
    virtual bool RecevoirVerrouModeExclusifModifie(const TypeInfosEchange&, const std::uint8_t*,
                                                   std::uint32_t) {
        return true;
    }

    // The credentials kept for reconnection (the sentinel for an empty password or access text).
    std::string codeUtilisateur_, identifiant_, motDePasse1_, motDePasse2_;

  private:
    void Signaler(std::uint32_t Connexion, std::int32_t Utilisateur, TypeResultatReponseLogin R,
                  TypeStatutConnection S);
    bool Adressee(const TypeInfosEchange& Infos) const;
    // A broadcast (address kind 3 or 4) naming this connection: the echo of its own change.
    bool DiffusionPropre(const TypeInfosEchange& Infos) const;

    std::int32_t numeroUtilisateur_ = 0;
    std::string portUdpMemorise_, portTcpMemorise_;
};
