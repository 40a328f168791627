/*
 * Two sources of IMinuteur timers: one on QTimer for the running program, and THorlogeManuelle for
 * tests, where time only moves when Avancer is called. A manual timer shares its state with the
 * clock through a shared_ptr held in both the clock's list and the timer, and it reaches the list
 * through a weak_ptr so it can unregister itself while the list is still alive. Avancer fires due
 * timers in deadline order, setting the clock's time to each deadline before calling the timer's
 * function.
 */
#include "clientserver/transport/minuteur.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

class TMinuteurQt : public IMinuteur {
  public:
    explicit TMinuteurQt(std::function<void()> echeance) : echeance_(std::move(echeance)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The function may destroy this timer: call a copy.
            const std::function<void()> f = echeance_;
            if (f) f();
        });
    }
    void Demarrer(std::uint32_t DelaiMs, bool Periodique) override {
        timer_.setSingleShot(!Periodique);
        // QTimer takes an int, so the delay is capped at 0x7FFFFFFF; 0xFFFFFFFF would otherwise
        // turn negative.
        timer_.start(static_cast<int>(std::min<std::uint32_t>(DelaiMs, 0x7FFFFFFF)));
    }
    void Arreter() override { timer_.stop(); }
    bool Actif() const override { return timer_.isActive(); }

  private:
    QTimer timer_;
    std::function<void()> echeance_;
};

class THorlogeQt : public IHorlogeMinuteurs {
  public:
    std::unique_ptr<IMinuteur> CreerMinuteur(std::function<void()> Echeance) override {
        return std::make_unique<TMinuteurQt>(std::move(Echeance));
    }
};

}  // namespace

IHorlogeMinuteurs& HorlogeMinuteursQt() {
    static THorlogeQt horloge;
    return horloge;
}

struct THorlogeManuelle::TEtat {
    std::function<void()> echeance;
    std::uint64_t echeanceMs = 0;
    std::uint32_t periode = 0;  // 0: single shot
    bool actif = false;
};

namespace {

class TMinuteurManuel : public IMinuteur {
  public:
    TMinuteurManuel(std::shared_ptr<THorlogeManuelle::TEtat> etat,
                    std::weak_ptr<std::vector<std::shared_ptr<THorlogeManuelle::TEtat>>> liste,
                    const std::uint64_t& maintenant)
        : etat_(std::move(etat)), liste_(std::move(liste)), maintenant_(maintenant) {}
    ~TMinuteurManuel() override {
        etat_->actif = false;
        // If the clock is already gone the lock fails and there is no list to update.
        if (auto l = liste_.lock()) std::erase(*l, etat_);
    }
    void Demarrer(std::uint32_t DelaiMs, bool Periodique) override {
        etat_->echeanceMs = maintenant_ + DelaiMs;
        // A periodic timer moves forward by at least 1 ms, so a 0 ms period cannot make Avancer
        // fire it at the same instant forever.
        etat_->periode = Periodique ? std::max<std::uint32_t>(DelaiMs, 1) : 0;
        etat_->actif = true;
    }
    void Arreter() override { etat_->actif = false; }
    bool Actif() const override { return etat_->actif; }

  private:
    std::shared_ptr<THorlogeManuelle::TEtat> etat_;
    std::weak_ptr<std::vector<std::shared_ptr<THorlogeManuelle::TEtat>>> liste_;
    const std::uint64_t& maintenant_;
};

}  // namespace

THorlogeManuelle::THorlogeManuelle() : etats_(std::make_shared<std::vector<std::shared_ptr<TEtat>>>()) {}

THorlogeManuelle::~THorlogeManuelle() = default;

std::unique_ptr<IMinuteur> THorlogeManuelle::CreerMinuteur(std::function<void()> Echeance) {
    auto etat = std::make_shared<TEtat>();
    etat->echeance = std::move(Echeance);
    etats_->push_back(etat);
    return std::make_unique<TMinuteurManuel>(etat, etats_, maintenant_);
}

// The list is scanned again after each call, so timers started, stopped or destroyed by a callback
// are taken into account; ties go to the timer earliest in the list. Example: a 5000 ms periodic
// timer started at 0, then Avancer(12000): it fires at 5000 and 10000, its next deadline becomes
// 15000 and the time ends at 12000.
void THorlogeManuelle::Avancer(std::uint64_t DelaiMs) {
    const std::uint64_t fin = maintenant_ + DelaiMs;
    for (;;) {
        std::shared_ptr<TEtat> prochain;
        for (const auto& e : *etats_)
            if (e->actif && e->echeanceMs <= fin && (!prochain || e->echeanceMs < prochain->echeanceMs))
                prochain = e;
        if (!prochain) break;
        maintenant_ = std::max(maintenant_, prochain->echeanceMs);
        // Rescheduling or deactivating happens before the call, so a callback that restarts or
        // stops its own timer has the last word.
        if (prochain->periode != 0)
            prochain->echeanceMs += prochain->periode;
        else
            prochain->actif = false;
        const std::function<void()> f = prochain->echeance;
        if (f) f();
    }
    maintenant_ = fin;
}

std::size_t THorlogeManuelle::NombreActifs() const {
    return static_cast<std::size_t>(
        std::count_if(etats_->begin(), etats_->end(), [](const auto& e) { return e->actif; }));
}
