/*
 * Supplies timers behind the IKSHorloge interface. HorlogeUiSysteme returns one process-wide clock
 * whose timers run on QTimer, and THorlogeUiManuelle is a clock whose time moves only when Avancer
 * is called. Each manual timer registers in a list shared with its clock and leaves it when
 * destroyed. Avancer scans that list, moves the clock's time to each deadline in turn and calls
 * that timer's SurEcheance there. Both kinds stop after one firing when UnCoup is set.
 */
#include "ui/controls/horloge_ui.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

class TMinuterieQt final : public IKSMinuterie {
  public:
    TMinuterieQt() {
        QObject::connect(&Minuteur_, &QTimer::timeout, [this] {
            // Stopped before the handler runs, so a handler that restarts the timer is not undone.
            if (UnCoup) Minuteur_.stop();
            if (SurEcheance) SurEcheance();
        });
    }
    // A negative interval becomes 0.
    void Demarrer(int Intervalle) override { Minuteur_.start(std::max(0, Intervalle)); }
    void Arreter() override { Minuteur_.stop(); }
    bool Active() const override { return Minuteur_.isActive(); }

  private:
    QTimer Minuteur_;
};

class THorlogeQt final : public IKSHorloge {
  public:
    std::unique_ptr<IKSMinuterie> CreerMinuterie() override { return std::make_unique<TMinuterieQt>(); }
};

}  // namespace

IKSHorloge& HorlogeUiSysteme() {
    // A function-local static: one clock, built on the first call.
    static THorlogeQt horloge;
    return horloge;
}

class THorlogeUiManuelle::TMinuterieManuelle final : public IKSMinuterie {
  public:
    // The list is shared with the clock, so a timer destroyed after its clock still has a live
    // list to leave.
    TMinuterieManuelle(THorlogeUiManuelle& Horloge, std::shared_ptr<std::vector<TMinuterieManuelle*>> Liste)
        : Horloge_(Horloge), Liste_(std::move(Liste)) {
        Liste_->push_back(this);
    }
    ~TMinuterieManuelle() override {
        Liste_->erase(std::remove(Liste_->begin(), Liste_->end(), this), Liste_->end());
    }
    void Demarrer(int Intervalle) override {
        // At least 1 ms, because a repeating timer with interval 0 would be due again at the same
        // instant and Avancer would never leave its loop.
        Intervalle_ = std::max(1, Intervalle);
        Echeance_ = Horloge_.Maintenant_ + Intervalle_;
    }
    // -1 marks a stopped timer, which is what Active reads.
    void Arreter() override { Echeance_ = -1; }
    bool Active() const override { return Echeance_ >= 0; }

    THorlogeUiManuelle& Horloge_;
    std::shared_ptr<std::vector<TMinuterieManuelle*>> Liste_;
    std::int64_t Intervalle_ = 1, Echeance_ = -1;
};

THorlogeUiManuelle::THorlogeUiManuelle() : Minuteries_(std::make_shared<std::vector<TMinuterieManuelle*>>()) {}

THorlogeUiManuelle::~THorlogeUiManuelle() = default;

std::unique_ptr<IKSMinuterie> THorlogeUiManuelle::CreerMinuterie() {
    return std::make_unique<TMinuterieManuelle>(*this, Minuteries_);
}

// For example, a repeating 100 ms timer started at time 0 and then Avancer(250): it fires at 100
// and 200, is next due at 300, and the clock ends at 250. A negative Ms counts as 0.
void THorlogeUiManuelle::Avancer(std::int64_t Ms) {
    const std::int64_t fin = Maintenant_ + std::max<std::int64_t>(0, Ms);
    for (;;) {
        // The next timer due by the end (a handler may start, stop or destroy timers).
        TMinuterieManuelle* prochaine = nullptr;
        // The list is rescanned after every firing; ties go to the timer earliest in the list.
        for (TMinuterieManuelle* m : *Minuteries_)
            if (m->Echeance_ >= 0 && m->Echeance_ <= fin && (!prochaine || m->Echeance_ < prochaine->Echeance_))
                prochaine = m;
        if (prochaine == nullptr) break;
        // The handler reads the deadline as the clock's current time.
        Maintenant_ = prochaine->Echeance_;
        // Rearmed or stopped before the handler, so the handler's own Demarrer or Arreter has the
        // last word; prochaine is not used after the handler, which may destroy it.
        prochaine->Echeance_ = prochaine->UnCoup ? -1 : Maintenant_ + prochaine->Intervalle_;
        if (prochaine->SurEcheance) prochaine->SurEcheance();
    }
    Maintenant_ = fin;
}
