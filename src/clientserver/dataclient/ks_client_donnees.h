// TKsClientDonnees: the data client, the session through which the replica of the timetable base is kept
// current from the server's modification orders.
//
// Holding back: while the TCP communication's base-transfer flag is set (ReceptionBaseEnCours, from the base
// stream's request until the user-information stream has been read), every received order (and every entry
// of an order list, one by one) is appended to one pending block and its size to a list; it is not applied.
// When the window closes (FinReceptionInfosUtilisateurs), the held orders are handed, in arrival order and
// once each, to TraiterOrdreModif; the block and the list are then emptied. Otherwise an order goes to
// TraiterOrdreModif at once. The window also closes, with the replay, when the base or user-information
// stream is refused, when the TCP communication is deactivated and when a login is answered: else every
// later order would be held for ever.
//
// A host record received on TCP (at the connection or later in the session) first has the server's version
// (offset 85) checked (VerifierVersionServeur): refused, both communications close with the cause
// MDA_VersionsIncompatibles (sent to the server in CM_DECONNEXION) and nothing else happens.
//
// Exclusive mode: the two answers fire their events and switch the current network interlocutor's behaviour
// (granted request: local; granted release: request-sending, then the synchronous wait ends with the
// answer); a CM_MODE_EXCLUSIF_MODIFIE stores its context in the TCP communication and, for process kinds 2
// (GP_Serveur) and 3 (GP_Client), sets the matching flag (the events fire on a change only); a lock change
// likewise.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "clientserver/session/ks_client.h"

class TKsClientDonnees : public TKsClient {
    TV_DECLARER_CLASSE(TKsClientDonnees)

    explicit TKsClientDonnees(IHorlogeMinuteurs* Horloge = nullptr);
    ~TKsClientDonnees() override;

    // The user code given to the last identification (at most 3 characters).
    const std::string& CodeUtilisateurIdentifie() const noexcept { return codeUtilisateur_; }

    // The current user's code, the one that stamps the modifications the model sends: the identified user's,
    // until a local login makes another user current (DefinirCodeUtilisateurCourant, at most 3 characters);
    // an identification with another code makes the identified user current again (a reconnection with the
    // same code keeps the current user).
    const std::string& CodeUtilisateurCourant() const noexcept {
        return courant_.empty() ? codeUtilisateur_ : courant_;
    }
    void DefinirCodeUtilisateurCourant(const std::string& Code) { courant_ = Code.substr(0, 3); }
    void MemoriserIdentification(std::uint32_t Connexion, const std::string& CodeUtilisateur,
                                 const std::string& MotDePasse, const std::string& Identifiant,
                                 const std::string& TexteAcces) override;

    // The number of orders held back now.
    std::size_t NombreOrdresEnAttente() const noexcept { return tailles_.size(); }

    // The show-wait byte of the request being sent by the request routines (0 otherwise): what
    // OnPreRequeteAuServeur and OnPostRequeteAuServeur read to decide on a wait window.
    std::uint8_t AfficherAttenteRequete = 0;

  protected:
    void RecevoirOrdreModif(const std::uint8_t* Donnees, std::uint32_t Taille) override;
    void DebuterOrdresEnAttente() override;
    void RejouerOrdresEnAttente() override;
    bool RecevoirReponseDemandeModeExclusif(const TypeInfosEchange& Infos, std::uint8_t Reponse) override;
    bool RecevoirReponseLiberationModeExclusif(const TypeInfosEchange& Infos, std::uint8_t Reponse) override;
    bool RecevoirModeExclusifModifie(const TypeInfosEchange& Infos, const std::uint8_t* Donnees,
                                     std::uint32_t Taille) override;
    bool RecevoirVerrouModeExclusifModifie(const TypeInfosEchange& Infos, const std::uint8_t* Donnees,
                                           std::uint32_t Taille) override;
    bool RecevoirReponseLogin(const TypeInfosEchange& Infos, const std::uint8_t* Donnees) override;
    bool RecevoirHost(TCommunicationIp& Communication, const std::uint8_t* Host) override;
    void SignalerStreamRefuse(std::uint8_t Genre, const std::string& Raison) override;
    void SignalerDesactivationTcp() override;

  private:
    // Closes an open holding-back window, replaying what it holds.
    void FermerFenetre();

    std::string courant_;  // empty: the identified user
    std::vector<std::uint8_t> enAttente_;
    std::vector<std::uint32_t> tailles_;
};
