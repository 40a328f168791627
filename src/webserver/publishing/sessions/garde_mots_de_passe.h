// TGardeMotsDePasse: the password checks of the web sessions fail closed for an address, or an account, that
// failed too often.
//
// Every password check of the sessions (identification, secure authentication, protected-tab passwords) asks
// Bloquee first and reports a refused password with Echec, each with the caller's address and the account
// the password belongs to (a teacher "ressource:<number>", a protected tab "onglet:<kind>"; empty: none).
// Two counters of the same shape: when an address has had MaxEchecs failures within FenetreSecondes, it is
// blocked for BlocageSecondes; when an account has had MaxEchecsCompte failures (from any addresses) within
// FenetreCompteSecondes, it is blocked for BlocageCompteSecondes. While the address or the account is
// blocked, every check is refused without being looked at, and new failures are not counted. A maximum of 0
// turns that counter off. Each block that starts is reported to SurBlocage (a line of the daily journal
// "Securite"), with a text in the program's code page (CP1252).
//
// Times are whole seconds of the injected clock (a steady clock). Memory: at most the maximum of times per
// address or account; keys whose failures are all older than the window and that are not blocked are
// forgotten. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>

struct TReglagesGarde {
    int MaxEchecs = 10;
    std::int64_t FenetreSecondes = 600;
    std::int64_t BlocageSecondes = 600;
    int MaxEchecsCompte = 20;
    std::int64_t FenetreCompteSecondes = 600;
    std::int64_t BlocageCompteSecondes = 600;
};

class TGardeMotsDePasse {
  public:
    using THorloge = std::function<std::int64_t()>;
    using TSurBlocage = std::function<void(const std::string& Texte)>;

    TGardeMotsDePasse(TReglagesGarde Reglages, THorloge Horloge);

    bool Bloquee(const std::string& Adresse, const std::string& Compte = {});
    void Echec(const std::string& Adresse, const std::string& Compte = {});

    TSurBlocage SurBlocage;

  private:
    // One counter: failures per key within a window, and the blocks they cause.
    class TCompteur {
      public:
        TCompteur(int Max, std::int64_t Fenetre, std::int64_t Blocage)
            : max_(Max), fenetre_(Fenetre), blocage_(Blocage) {}
        bool Bloque(const std::string& Cle, std::int64_t Maintenant);
        // Counts a failure of Cle (not blocked); true when it starts a block.
        bool Compter(const std::string& Cle, std::int64_t Maintenant);
        int Max() const { return max_; }
        std::int64_t Fenetre() const { return fenetre_; }
        std::int64_t Blocage() const { return blocage_; }

      private:
        struct TEtat {
            std::deque<std::int64_t> Echecs;
            std::int64_t BloqueJusqua = 0;  // 0: not blocked
        };
        void Oublier(std::int64_t Maintenant);
        static constexpr std::size_t kSeuilOubliMin = 4096;

        int max_;
        std::int64_t fenetre_;
        std::int64_t blocage_;
        std::size_t seuilOubli_ = kSeuilOubliMin;
        std::map<std::string, TEtat> cles_;
    };
    void Signaler(const char* Quoi, const std::string& Cle, const TCompteur& Compteur);

    THorloge horloge_;
    TCompteur adresses_;
    TCompteur comptes_;
};
