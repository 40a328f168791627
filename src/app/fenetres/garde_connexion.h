// TGardeConnexion: how long the next login of a local user must wait after failed ones (the dialog
// "Connexion" that unlocks the window and grants administration), so that a passer-by at a locked window
// cannot try password after password. Its clock is given (tests give a manual one).
//
// Failures count in a row, whatever the code tried: the first three cost nothing; from the third on, each
// failure makes the next attempt wait, kPremiereAttente after the third, twice as long after each further
// one, at most kAttenteMaximale, counted from the failure. Attente answers what is left of that wait
// (rounded up to the second; zero once over). An attempt made during the wait is not checked and counts for
// nothing. A success starts the count again.
//
// GardeConnexionFenetre: the program's one guard (the steady clock), shared by every login of the local
// users; it lives until the process ends. TexteAttenteConnexion: what the dialog says during the wait
// (CP1252). Main thread only.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>

class TGardeConnexion {
  public:
    using TInstant = std::chrono::steady_clock::time_point;
    using THorloge = std::function<TInstant()>;
    static constexpr int kEchecsSansAttente = 3;
    static constexpr std::chrono::seconds kPremiereAttente{4};
    static constexpr std::chrono::seconds kAttenteMaximale{300};

    // Horloge: nullptr takes the steady clock.
    explicit TGardeConnexion(THorloge Horloge = nullptr) { Reinitialiser(std::move(Horloge)); }

    std::chrono::seconds Attente() const {
        const auto reste = finAttente_ - horloge_();
        if (reste <= TInstant::duration::zero()) return std::chrono::seconds(0);
        return std::chrono::ceil<std::chrono::seconds>(reste);
    }
    void Echec() {
        ++echecs_;
        if (echecs_ < kEchecsSansAttente) return;
        // kPremiereAttente after the third failure, doubled after each further one, capped.
        std::chrono::seconds attente = kPremiereAttente;
        for (int i = kEchecsSansAttente; i < echecs_ && attente < kAttenteMaximale; ++i)
            attente *= 2;
        finAttente_ = horloge_() + std::min(attente, kAttenteMaximale);
    }
    void Succes() {
        echecs_ = 0;
        finAttente_ = horloge_();
    }
    int EchecsDeSuite() const noexcept { return echecs_; }
    // The count and the wait forgotten, the clock replaced (nullptr: the steady clock).
    void Reinitialiser(THorloge Horloge = nullptr) {
        horloge_ = Horloge ? std::move(Horloge) : THorloge([] { return std::chrono::steady_clock::now(); });
        echecs_ = 0;
        finAttente_ = horloge_();
    }

  private:
    THorloge horloge_;
    int echecs_ = 0;
    TInstant finAttente_{};
};

inline TGardeConnexion& GardeConnexionFenetre() {
    static TGardeConnexion garde;
    return garde;
}

inline std::string TexteAttenteConnexion(std::chrono::seconds Attente) {
    const long long secondes = std::max<long long>(Attente.count(), 1);
    return "Trop d'essais manqu\xE9s. Attendez encore " + std::to_string(secondes) +
           (secondes > 1 ? " secondes" : " seconde") + " avant un nouvel essai.";
}
