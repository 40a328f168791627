// TGardeMotsDePasse: the password checks of the web sessions fail closed for an address that failed too
// often.
//
// Every password check of the sessions (identification, secure authentication, protected-tab passwords) asks
// Bloquee first and reports a refused password with Echec. When an address has had MaxEchecs failures within
// FenetreSecondes, it is blocked for BlocageSecondes: every check from it is refused without being looked at,
// and new failures are not counted meanwhile. MaxEchecs 0 turns the guard off.
//
// Times are whole seconds of the injected clock (a steady clock). Memory: at most MaxEchecs times per
// address; addresses whose failures are all older than the window and that are not blocked are forgotten.
// Main thread only.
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
};

class TGardeMotsDePasse {
  public:
    using THorloge = std::function<std::int64_t()>;

    TGardeMotsDePasse(TReglagesGarde Reglages, THorloge Horloge);

    bool Bloquee(const std::string& Adresse);
    void Echec(const std::string& Adresse);

  private:
    struct TEtatAdresse {
        std::deque<std::int64_t> Echecs;
        std::int64_t BloqueeJusqua = 0;  // 0: not blocked
    };
    void Oublier(std::int64_t Maintenant);

    static constexpr std::size_t kSeuilOubliMin = 4096;

    TReglagesGarde reglages_;
    std::size_t seuilOubli_ = kSeuilOubliMin;
    THorloge horloge_;
    std::map<std::string, TEtatAdresse> adresses_;
};
