// Objet_SessionutilisateurXML: the user side of one web session. It turns a decoded payload into the XML
// answer of a function: it parses the request, checks the function's gate (space, rights, flags), calls the
// function's composer (composeurs_xml.h), queues the web entries (buffer_requetes_torvendalique.h) and keeps
// the session's identity: its space, its authenticated teacher and its rights.
//
// First call (ExecuterFonction): only "FonctionParametres" is answered (any other function gets the empty
// text): the space is attribute G of the request's child "Espace"; a space that is not 0 to 4, or that is
// not published (TComposeursXml::EspacePublie), is refused: the answer is the empty root
// "FonctionParametresReponse" and the space stays none. Otherwise the general and space parameters,
// "ChallengeBis" (key 3), "NumeroSession", and the space's rights (InitialiserDroits).
//
// Later calls (AiguillerFonction): the answer root is the function name followed by "Reponse" (a name that is
// not an XML name of at most 128 characters raises EDOMParseError, answered as the error answer). Before a
// published space is set, every function but "TraitementEnCours" answers the empty root. Gates as the table
// of the dispatcher: rights byte 4 + kind (kinds 0 to 3; any other kind on byte 0) with bit 8 for the
// resource lists (kind <= 3, search kind <= 1), presence domains and timetables; byte 5 bit 8 for the
// tutorial-part lists; space 0 for identification, tab passwords and secure identification; the
// identification-requested flag for secure authentication; space 0 and byte 3 bit 8 for the availability
// grid. A missing or unreadable "GenreRessource" is refused.
//
// Secure authentication (space 0): "NumeroRessource" must name a teacher row with a non-empty web password;
// "Challenge" deciphered with it (mode 1) must equal key 2. "IDENTIFICATION" is appended either way; on
// success it holds "ISIDENTIFIED" and "Cle" (key 1 enciphered with the password), the rights are raised (2 to
// 8, 32 to 64) and the teacher becomes the session's resource. A failure leaves the session as it was (the
// authenticated flag is never lowered once set).
//
// Password checks (secure authentication, FonctionIdentification, FonctionMotDePasseOngletValide) go through
// the guard (garde_mots_de_passe.h); each refused password counts. A check the guard does not admit is
// refused unseen: the answer holds "ESSAIREFUSE" (under "IDENTIFICATION" for the authentication, under the
// root for the two composed checks) holding "BLOQUE" (T=2, true; only for a blocked address, absent for one
// that must wait) and "ATTENTE" (T=1: the seconds to wait, or left blocked), so the user is told which, never
// "wrong password".
//
// Web entries: "SaisieIndisponibilites" with byte 8 bit 64 (kind 1), "FonctionChangerMotDePasse" with byte 9
// bit 64 and an enciphered payload (ChargeChiffree) only (kind 0). The server's "NumeroRessource" and
// "NumeroIdentRessource" replace any the client sent; an accepted entry adds "Traitement" N = its sequence
// number to the answer. "TraitementEnCours" (the attribute N of its "Traitement") answers "Traitement" N
// while that entry waits in the queue, "NonEnregistre" N once it is done without the database server having
// taken it (refused, or never sent: the program stopping), "NonConfirme" N once its send got no answer (the
// link lost or the server silent: the server may have taken it), and nothing once it is saved.
//
// Errors: a payload that is not a well-formed document raises EDOMParseError; exceptions of composers pass
// through. One call at a time per object (its slot's lock, analyse_requete_xml.h); the objects of different
// sessions run at once, sharing TServicesSessionsXml, which is read only (the guard and the queue lock
// themselves).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "webserver/publishing/sessions/composeurs_xml.h"
#include "webserver/xml/xml_donnees.h"

class TBufferRequetesTorvendalique;
class TGardeMotsDePasse;

// What the user objects of all sessions share (owned by Objet_AnalyseRequeteXML).
struct TServicesSessionsXml {
    TComposeursXml Composeurs;
    ISourceRessourcesWeb* Ressources = nullptr;      // not owned; nullptr: no teacher authenticates
    TBufferRequetesTorvendalique* Buffer = nullptr;  // not owned; nullptr: no entry is queued
    TGardeMotsDePasse* Garde = nullptr;              // not owned; nullptr: no guard
    std::function<std::int64_t()> Horloge;           // seconds of a steady clock
};

class Objet_SessionutilisateurXML {
  public:
    Objet_SessionutilisateurXML(std::int32_t NumeroSession, std::string Cle1, std::string Cle2,
                                std::string Cle3, TServicesSessionsXml& Services);

    // Adresse: the client's address (the guard counts per address). ChargeChiffree: the payload came
    // enciphered (mode 1 with the session key).
    std::string ExecuterFonction(std::string_view NomFonction, std::string_view Charge,
                                 const std::string& Adresse = {}, bool ChargeChiffree = false);

    // The rights of a space (all 0 for a number outside 0 to 4).
    static TDroitsSession InitialiserDroits(int Espace);

    bool Authentifie() const { return authentifie_; }
    bool IdentificationDemandee() const { return identificationDemandee_; }
    int Espace() const { return espace_; }
    const TDroitsSession& Droits() const { return droits_; }
    std::int32_t NumeroRessource() const { return numeroRessource_; }
    std::int32_t NumeroIdentRessource() const { return numeroIdentRessource_; }
    std::uint32_t NombreAppels() const { return appels_; }
    std::int64_t DerniereActivite() const { return derniereActivite_; }

  private:
    std::string AiguillerFonction(std::string_view NomFonction, std::string_view Charge);
    void ComposerParametres(pugi::xml_node Requete, pugi::xml_node Racine);
    bool AuthentificationSecurise(pugi::xml_node Requete, pugi::xml_node Racine);
    void VerifierMotDePasse(pugi::xml_node Racine);
    void AjouterSaisie(std::uint8_t Genre, const TDocumentXml& Document, pugi::xml_node Requete,
                       pugi::xml_node Racine);
    // Runs a composer when installed; a password-checking one (VerifieMotDePasse) through the guard, for
    // the account Compte (the guard's key; empty: the address only).
    void Composer(const TComposeurXml& Composeur, pugi::xml_node Requete, pugi::xml_node Racine,
                  bool VerifieMotDePasse = false, const std::string& Compte = {});
    // The guard's verdict on a password check of account Compte; when it is not admitted, "ESSAIREFUSE" is
    // appended to Noeud.
    bool Admis(const std::string& Compte, pugi::xml_node Noeud);
    // A refused password of account Compte told to the guard.
    void NoterEchec(const std::string& Compte);
    // The teacher's row through the session's source (ISourceRessourcesWeb::LireEnseignant); False without a
    // source.
    bool LireEnseignant(std::int32_t NumeroRessource, std::string& MotDePasse, std::int32_t& NumeroIdent);
    const TContexteComposition& Contexte();
    bool Droit(std::size_t Octet, std::uint8_t Bit) const { return (droits_[Octet] & Bit) != 0; }
    std::int64_t Maintenant() const;

    TServicesSessionsXml& services_;
    std::string cle1_, cle2_, cle3_;
    std::int32_t numeroSession_;
    std::int64_t derniereActivite_;
    int espace_ = kEspaceAucun;
    std::int32_t numeroIdentRessource_ = 0;
    std::int32_t numeroRessource_ = 0;
    std::uint32_t appels_ = 0;
    bool identificationDemandee_ = false;
    bool authentifie_ = false;
    bool premierAppel_ = true;
    TDroitsSession droits_{};
    std::string motDePasseNouveau_;
    // Of the call being run.
    std::string adresse_;
    bool chargeChiffree_ = false;
    TContexteComposition contexte_;  // what the composers see, refreshed before each composer runs
};
