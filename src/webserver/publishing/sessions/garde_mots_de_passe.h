// TGardeMotsDePasse: the password checks of the web sessions slow a guesser down without ever locking the
// real user out.
//
// Every password check of the sessions (identification, secure authentication, protected-tab passwords) asks
// Verifier first and reports a refused password with Echec, each with the caller's address and the account
// the password belongs to (a teacher "ressource:<number>", a protected tab "onglet:<kind>"; empty: none).
// Failures are counted within FenetreSecondes per address key (limites_adresse.h: an IPv4 address, an IPv6
// /64) and per account (from any address). Verifier answers:
// - Bloque (with the seconds left) while the address is blocked: MaxEchecs failures of the address within
//   the window block it for BlocageSecondes; its checks are refused unseen and are not counted;
// - Admis for an address that has no failure within the window, whatever the account's failures: the right
//   password from elsewhere always gets in;
// - else Ralenti (with the seconds to wait) until the delay since the address's last failure is over, the
//   delay doubling with each of its failures from the second on (0 after one typo, then 1, 2, 4 ... s, at
//   most DelaiMaxSecondes), and, for an account that has had more than EchecsCompteSansDelai failures, until
//   a delay since the account's last failure is over that doubles with each failure past those (1, 2, 4 ...
//   s, at most DelaiMaxSecondes); else Admis.
// MaxEchecs 0: no address is blocked or slowed for its own failures (they still mark it as having failed);
// EchecsCompteSansDelai 0: the account's failures slow nothing.
// SurBlocage receives the lines of the security journal, a text in the program's code page (CP1252): an
// address blocked (with the accounts it failed on, named by NomCompte), and an account whose failures start
// slowing its guessers (its name and the addresses that failed on it). NomCompte turns an account key into
// what a reader knows it by (a teacher's name, a tab); empty or answering "": the key itself.
//
// Times are whole seconds of the injected clock (a steady clock). Memory: per address or account a bounded
// list of failure times and of names; keys whose failures are all older than the window and that are not
// blocked are forgotten as the tables grow.
//
// Thread-safe: Verifier and Echec hold the guard's own lock (the calls of many sessions compose at once); the
// two callbacks run under it, so they must not call back into the guard. Set them before the first call.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct TReglagesGarde {
    int MaxEchecs = 10;                  // failures of one address that block it (0: off)
    std::int64_t FenetreSecondes = 600;  // over which failures are counted
    std::int64_t BlocageSecondes = 600;  // how long an address stays blocked
    int EchecsCompteSansDelai = 5;       // failures of one account before they slow its guessers (0: off)
    std::int64_t DelaiMaxSecondes = 60;  // the longest delay between two tries of an address that failed
};

enum class TVerdictGarde { Admis, Ralenti, Bloque };

struct TAvisGarde {
    TVerdictGarde Verdict = TVerdictGarde::Admis;
    std::int64_t Secondes = 0;  // to wait (Ralenti) or left blocked (Bloque)
};

class TGardeMotsDePasse {
  public:
    using THorloge = std::function<std::int64_t()>;
    using TSurBlocage = std::function<void(const std::string& Texte)>;
    using TNomCompte = std::function<std::string(const std::string& Compte)>;

    TGardeMotsDePasse(TReglagesGarde Reglages, THorloge Horloge);

    TAvisGarde Verifier(const std::string& Adresse, const std::string& Compte = {});
    void Echec(const std::string& Adresse, const std::string& Compte = {});

    TSurBlocage SurBlocage;
    TNomCompte NomCompte;

  private:
    struct TEtat {
        std::deque<std::int64_t> Echecs;
        std::int64_t BloqueJusqua = 0;  // 0: not blocked
        std::vector<std::string> Noms;  // accounts failed on (of an address), addresses (of an account)
    };
    // The state of Cle with its failures older than the window dropped and an ended block lifted; nullptr
    // when there is none.
    TEtat* Etat(std::map<std::string, TEtat>& Table, const std::string& Cle, std::int64_t Maintenant);
    TEtat& Creer(std::map<std::string, TEtat>& Table, std::size_t& Seuil, const std::string& Cle,
                 std::int64_t Maintenant);
    void Oublier(std::map<std::string, TEtat>& Table, std::int64_t Maintenant) const;
    // The delay after the N-th counted failure (none after the first).
    std::int64_t Delai(std::size_t N) const;
    std::string Nom(const std::string& Compte) const;
    void Signaler(const std::string& Texte) const;
    static void AjouterNom(std::vector<std::string>& Noms, const std::string& Nom);
    static std::string Liste(const std::vector<std::string>& Noms);

    static constexpr std::size_t kSeuilOubliMin = 4096;
    static constexpr std::size_t kNomsMax = 8;

    TReglagesGarde reglages_;
    THorloge horloge_;
    std::mutex verrou_;  // guards the two tables and their thresholds
    std::map<std::string, TEtat> adresses_;
    std::map<std::string, TEtat> comptes_;
    std::size_t seuilAdresses_ = kSeuilOubliMin;
    std::size_t seuilComptes_ = kSeuilOubliMin;
};
