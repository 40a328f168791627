// The session slots of the script client: Objet_AnalyseRequeteXML holds 10000 slots (Objet_SessionXML), gives
// them to new clients, routes each "appelfonction" call to its slot, and frames the answers.
//
// Routing (TraiterAppelFonction): session 0 with "FonctionParametres" (the opening call) asks for a slot
// (AllouerSession): none free gives the error answer and current session 0; session 0 with any other function
// gets the error answer and current session 0 at once (no slot, no opening taken). Sessions 1 to 10000 reach
// their slot while it was given; a slot never given, and any number outside 0 to 10000, get the error answer
// (current session unchanged).
//
// AllouerSession (Adresse: the client's address as the caller established it): round robin from the slot
// after the last one given over slots 1 to 9999 (slot 10000 is never given; the first slot given after start
// is 2); a slot is free when never given, idle for more than 1800 whole seconds, or idle for more than
// DelaiOuvertureSecondes while it has handled no call past its opening one (a client that opens sessions and
// leaves them holds them only that long). What an address holds is counted under its key (limites_adresse.h:
// an IPv4 address, an IPv6 /64):
// - openings: at most OuverturesParMinuteAdresse per key and OuverturesParMinutePrefixe per /24 (IPv4) or
//   /64 (IPv6) prefix (0: no limit); past that the address gets none;
// - slots: a key holds at most MaxSessionsParAdresse live slots (0: no limit), counted from the slots
//   themselves. At that count its own least recently used session gives way to the new one, so that one user
//   browsing page after page, or a crowd behind one address, never runs out; only when every one of them is
//   authenticated does the address get none;
// - every slot taken: the session that gives way belongs to the largest holder, the key holding the most live
//   slots in the prefix holding the most, provided it holds more than the newcomer's key (else the newcomer
//   gets none); of that key, its least recently used one. A flood from many addresses thus loses its own
//   sessions before the users' single ones.
// A session whose teacher has authenticated never gives way to another account or address: it lives until its
// 1800 s of idleness are over. One account (the authenticated teacher) holds at most SessionsParCompte live
// authenticated sessions (0: no limit): when a session authenticates past that count, the account's own
// least recently used one gives way at once (freed: its client gets the error answer), so that an account
// signed in from any number of addresses cannot take the slots from the others. Of the account's sessions,
// those that have answered no call since their login (the page never got the login's answer, or left at once:
// an orphan) give way first, the least recently used of them first, and only then the working ones, the least
// recently used first. A session with a call under way does not give way; the count is kept again when its
// call ends.
//
// A slot's call (Objet_SessionXML::TraiterRequete): the first call of a slot given must be its opening call
// ("FonctionParametres"); any other gets the error answer and leaves the slot unopened (a call that reaches a
// slot given meanwhile to another page, its own session having given way, is refused, never answered as a
// success with nothing in it; the opening of the page the slot was given to then runs as usual, and a slot
// given to no call is freed, below). Before secure authentication the payload is decoded in
// mode 2 without key, the answer coded the same way and the order number coded in mode 1 without key; every
// call after the opening one must send its order number coded in mode 1 with key 3 (the "ChallengeBis" that
// only the opener received in the answer of its opening call), so that nobody else can drive the session
// or replay its calls: it is checked as after authentication (accepted when last < n < last + 10, unsigned;
// a refused one gets the empty answer and changes nothing). After secure authentication the order number
// sent is checked with key 1 instead, the payload is read as it is ("Aucun"), enciphered
// ("AES") or checked (any other word) with key 1, the answer sent plain ("Aucun") or checked with key 1, and
// the next order number coded in mode 1 with key 1. Answer: slot number, "##", coded order number, "&&",
// coded payload. A payload that does not decode, holds digits that are not hexadecimal or is not a
// well-formed document, and a function name that is not an XML name, get the error answer; a slot whose first
// call gets it is freed at once (its number never reached the client).
//
// The clock (whole seconds of a steady clock) and the key source are injected.
//
// Threads. TraiterAppelFonction, AllouerSession and SessionsVivantes may be called from several threads at
// once (the HTTP data module's workers). The bookkeeping (giving slots, the per-key lists and prefix counts,
// the opening limiters, the free flags and keys of the slots) is guarded by the analyser's lock, held only
// while a call is routed and when it ends, never while it composes; each slot has its own lock that
// serialises its calls (the browser numbers them: order numbers are checked in the order the calls run), so
// that different sessions compose at once. A slot with a call routed to it and not ended is live: it is
// neither given again nor made to give way, and its call sees the keys it was routed with. The session that
// handled a call is the call's own result (SessionTraitee). The clock and the key source are called from
// any of those threads (the key source under the lock); the password guard has its own lock. Session(n),
// Garde() and Composeurs() are for setting up and for tests, while no call runs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "webserver/publishing/sessions/garde_mots_de_passe.h"
#include "webserver/publishing/sessions/limites_adresse.h"
#include "webserver/publishing/sessions/reponses_session.h"
#include "webserver/publishing/sessions/session_utilisateur_xml.h"

struct TReglagesSessionsXml {
    int MaxSessionsParAdresse = 1000;          // live slots one address key may hold; 0: no limit
    std::int64_t DelaiOuvertureSecondes = 60;  // life of a session that got no call past its opening one
    int OuverturesParMinuteAdresse = 600;      // session openings per minute of one address key; 0: no limit
    int OuverturesParMinutePrefixe = 1800;     // of one /24 (IPv4) or /64 (IPv6) prefix; 0: no limit
    int SessionsParCompte = 20;                // live authenticated sessions of one account; 0: no limit
    TReglagesGarde Garde;                      // password checks
};

class Objet_SessionXML {
  public:
    static constexpr std::int64_t kDureeInactiviteMax = 1800;
    // The function of a slot's opening call, the only one a slot not yet opened answers.
    static constexpr std::string_view kFonctionOuverture = "FonctionParametres";

    explicit Objet_SessionXML(std::int32_t Numero) : numero_(Numero) {}

    // DelaiOuverture: the idle time after which a slot that handled no call past its opening one is free.
    bool EstLibre(std::int64_t Maintenant, std::int64_t DelaiOuverture = kDureeInactiviteMax) const;
    // Gives the slot: new keys, order number 0, call count 0, the previous user object freed. Cle: the
    // address key it is counted under.
    void Reinitialiser(std::int64_t Maintenant, const std::function<std::string(int)>& GenerateurCles,
                       const std::string& Adresse, const std::string& Cle = {});
    // Frees the slot at once (a first call that got the error answer).
    void Liberer();
    std::string TraiterRequete(std::string_view Cryptage, std::string_view Parametre,
                               std::string_view NomDeFonction, std::string_view NumeroOrdre,
                               const std::string& Adresse, TServicesSessionsXml& Services);
    std::string ProchainNumeroOrdre(bool AvecCle, std::int64_t Maintenant);
    // Checks an order number coded with key 1 (AvecCle1) or key 3, and takes it when accepted.
    bool VerifierNumeroOrdre(std::string_view Texte, bool AvecCle1 = true);

    std::int32_t Numero() const { return numero_; }
    // The free flag cleared: the slot was given (and not freed again after a refused first call).
    bool EstDonnee() const { return !libre_; }
    const std::string& Adresse() const { return adresse_; }
    const std::string& CleLimites() const { return cle_; }
    // A teacher authenticated in it: the session never gives way before its idle time is over.
    bool Authentifiee() const;
    std::uint32_t DernierNumeroOrdre() const { return dernierNumeroOrdre_; }
    std::uint32_t NombreAppels() const { return appels_; }
    std::int64_t DerniereActivite() const { return derniereActivite_; }
    const std::string& Cle(int Numero) const { return Numero == 1 ? cle1_ : Numero == 2 ? cle2_ : cle3_; }
    const Objet_SessionutilisateurXML* Utilisateur() const { return utilisateur_.get(); }

  private:
    // The framed answer of a call that ran: the next order number (coded with key 1 when AvecCle), the answer
    // coded in mode 2 (Coder; with key 1 when AvecCle) or as it is; counts the call and takes the number.
    std::string Cadrer(std::string_view Reponse, bool AvecCle, bool Coder, std::int64_t Maintenant);
    // Appends the order number Numero coded in mode 1 (with key 1 when AvecCle).
    void AjouterNumeroOrdre(std::string& Sortie, std::uint32_t Numero, bool AvecCle) const;

    friend class Objet_AnalyseRequeteXML;
    std::int32_t numero_;
    std::mutex appel_;  // serialises the calls of the session
    int enCours_ = 0;   // calls routed to the slot and not ended (under the analyser's lock)
    bool libre_ = true;
    std::string cle1_, cle2_, cle3_;
    std::uint32_t dernierNumeroOrdre_ = 0;
    std::int64_t derniereActivite_ = 0;
    std::uint32_t appels_ = 0;
    std::string adresse_;
    std::string cle_;
    // The account it is counted under once authenticated, 0 before (under the analyser's lock).
    std::int32_t compte_ = 0;
    // A call answered since it joined its account's list: its page holds the session key (under the
    // analyser's lock).
    bool utiliseeDepuisConnexion_ = false;
    std::unique_ptr<Objet_SessionutilisateurXML> utilisateur_;
    Objet_SessionErreur erreur_;
};

class Objet_AnalyseRequeteXML {
  public:
    static constexpr std::int32_t kNombreSessions = 10000;

    using THorloge = std::function<std::int64_t()>;
    using TGenerateurCles = std::function<std::string(int)>;

    // Ressources and Buffer are not owned (nullptr: no teacher authenticates / no entry is queued). Horloge
    // empty: the steady clock in seconds; GenerateurCles empty: GenererCleAleatoire.
    Objet_AnalyseRequeteXML(TComposeursXml Composeurs, ISourceRessourcesWeb* Ressources,
                            TBufferRequetesTorvendalique* Buffer, TReglagesSessionsXml Reglages = {},
                            THorloge Horloge = {}, TGenerateurCles GenerateurCles = {});
    ~Objet_AnalyseRequeteXML();
    Objet_AnalyseRequeteXML(const Objet_AnalyseRequeteXML&) = delete;
    Objet_AnalyseRequeteXML& operator=(const Objet_AnalyseRequeteXML&) = delete;

    // One "appelfonction" call: Session the decimal text of "session" (any other text names no slot),
    // Cryptage "cryptage", Parametre "parametre", NomDeFonction "nomdefonction", NumeroOrdre
    // "numeroordrecommunication". The answer text (empty: an order number refused). SessionTraitee (when
    // given) receives the slot that handled the call, 0 when no slot was free; it is left as it is when the
    // number named no slot.
    std::string TraiterAppelFonction(const std::string& Adresse, std::string_view Session,
                                     std::string_view Cryptage, std::string_view Parametre,
                                     std::string_view NomDeFonction, std::string_view NumeroOrdre,
                                     std::int32_t* SessionTraitee = nullptr);
    std::string TraiterAppelFonction(const std::string& Adresse, std::int64_t Session,
                                     std::string_view Cryptage, std::string_view Parametre,
                                     std::string_view NomDeFonction, std::string_view NumeroOrdre,
                                     std::int32_t* SessionTraitee = nullptr);
    // "PageCommune", outside any session.
    std::string RepondrePageCommune(std::string_view Parametre) const;

    std::int32_t AllouerSession(const std::string& Adresse = {});
    // The live slots of an address's key (CleAdresse of limites_adresse.h).
    int SessionsVivantes(const std::string& Adresse) const;
    const Objet_SessionXML& Session(std::int32_t Numero) const { return *sessions_[Numero - 1]; }

    // The password guard, for its journal (SurBlocage).
    TGardeMotsDePasse& Garde() { return garde_; }

    // The composer table, for the composer units to install theirs.
    TComposeursXml& Composeurs() { return services_.Composeurs; }

  private:
    std::int64_t Maintenant() const { return horloge_(); }
    // Under verrou_: AllouerSession's work; whether slot S is free (a slot with a call under way is not).
    std::int32_t AllouerSessionVerrouille(const std::string& Adresse);
    bool Libre(const Objet_SessionXML& S, std::int64_t Maintenant) const;
    // Slot Numero leaves the list of the key it was given to, and its account's.
    void Retirer(std::int32_t Numero);
    // The end of a call of slot S (under verrou_): a session authenticated (Compte: its teacher) joins its
    // account's list; a later call answered (Repondu) marks it working. The account's sessions past
    // SessionsParCompte give way, those never used since their login first, then the least recently used
    // (S and the sessions with a call under way excepted).
    void TenirCompte(Objet_SessionXML& S, bool Authentifiee, std::int32_t Compte, bool Repondu);
    std::int32_t Donner(std::int32_t Numero, const std::string& Adresse, const std::string& Cle,
                        std::int64_t Maintenant);
    // The slot that gives way to a newcomer of key Cle when every slot is taken (0: none may).
    std::int32_t CreneauCede(const std::string& Cle) const;

    THorloge horloge_;
    TGenerateurCles generateurCles_;
    TReglagesSessionsXml reglages_;
    TGardeMotsDePasse garde_;
    TServicesSessionsXml services_;
    std::array<std::unique_ptr<Objet_SessionXML>, kNombreSessions> sessions_;
    // Per address key, the slots given to it and not yet given again or freed (idle ones included), and per
    // prefix the number of those slots of its keys.
    struct TCreneauxCle {
        std::vector<std::int32_t> Creneaux;
        std::string Prefixe;
    };
    std::unordered_map<std::string, TCreneauxCle> creneauxParCle_;
    std::unordered_map<std::string, int> creneauxParPrefixe_;
    // Per account (the teacher's number), its authenticated slots not yet given again or freed.
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> creneauxParCompte_;
    TLimiteurDebit ouverturesAdresse_;
    TLimiteurDebit ouverturesPrefixe_;
    std::int32_t derniereAllouee_ = 1;
    mutable std::mutex verrou_;  // the bookkeeping (see the header comment)
    Objet_SessionErreur erreur_;
    Objet_SessionPageCommune pageCommune_;
};
