// TRefusParAdresse: the connections refused at their address's cap (or, in a count of their own, closed there
// to make room), counted per address and minute, so that a flood of them leaves one journal line per address
// and minute instead of none (or one per connection).
//
// Compter(Adresse, Maintenant) counts one connection at Maintenant (milliseconds of the server's clock); an
// address's minute starts at its first refusal counted since its previous line. Relever(Maintenant, Ecrire)
// calls Ecrire(Adresse, Count) once for each address whose minute is over at Maintenant, in address order,
// and forgets it; Relever(Ecrire) does so for every address counted, over or not (the server stops). The
// server writes those lines through its journal's limiter, which caps how many addresses a minute get one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class TRefusParAdresse {
  public:
    using TEcriture = std::function<void(const std::string& Adresse, std::int64_t Refus)>;
    static constexpr std::int64_t kDureeMs = 60000;

    void Compter(const std::string& Adresse, std::int64_t Maintenant);
    void Relever(std::int64_t Maintenant, const TEcriture& Ecrire);
    void Relever(const TEcriture& Ecrire);
    bool Vide() const { return comptes_.empty(); }

  private:
    struct TCompte {
        std::int64_t Debut = 0;
        std::int64_t Refus = 0;
    };
    std::map<std::string, TCompte> comptes_;
};
