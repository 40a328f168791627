/*
 * Builds the global data module and routes network base 0's events into it. A small subscriber
 * forwards the base's file-progress events and its work session's events to TraiterEvenement.
 * Those events drive FichierKrn's modified flag, and the change reaches the owner through
 * OnFichierKrnNomFichier. The module registers itself as the process-wide instance, and the
 * modification hooks reach it only through that pointer, so they do nothing once it is destroyed.
 * The weekly timer re-arms itself after each run with the time left until the next Monday 01:00.
 */
#include "timetable/global/fiche_globales.h"

#include "clientserver/data/evenements_reseau.h"
#include "clientserver/data/net_base.h"
#include "clientserver/data/net_fichier.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "foundation/object/abonnement.h"
#include "i18n/dictionnaire.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/parameters/parametres_base.h"

// The subscriber through which the module receives the events of network base 0.
class TAbonneGlobales : public TObjetAbonne {
  public:
    // Holds the module by reference; the module owns it through abonne_, so it is destroyed with
    // the module it forwards to.
    explicit TAbonneGlobales(TFicheGlobales& Fiche) : fiche_(Fiche) {}
    bool TraiterEvenement(TObject* Emetteur, TypeEventId EventId, TObject* Parametre) override {
        return fiche_.TraiterEvenement(Emetteur, EventId, Parametre);
    }

  private:
    TFicheGlobales& fiche_;
};

namespace {
// Set by the constructor and reset only by the destructor of that same module; the process-wide
// hooks read it at call time.
TFicheGlobales* gInstance = nullptr;

std::string Traduit(const char* Cle) {
    std::string t;
    Traduire(Cle, t);
    return t;
}

// Creates a timer owned by Parent whose timeout calls Routine on Fiche; it is not started here.
// With Minuteur the interval is 400 ms, otherwise QTimer's default of 0 stays. The connection's
// context is Parent, so the slot goes when Parent is destroyed.
QTimer* CreerTimer(QObject* Parent, void (TFicheGlobales::*Routine)(), TFicheGlobales* Fiche, bool Minuteur) {
    auto* t = new QTimer(Parent);
    if (Minuteur) {
        t->setInterval(400);
        t->setProperty("Tag", 1);
    }
    QObject::connect(t, &QTimer::timeout, Parent, [Fiche, Routine] { (Fiche->*Routine)(); });
    return t;
}
}  // namespace

TFicheGlobales::TFicheGlobales(QObject* Parent) : QObject(Parent) {
    OpenDialogKrn.ExtensionParDefaut = SaveDialogKrn.ExtensionParDefaut = "Smp";
    OpenDialogKrn.Filtre = SaveDialogKrn.Filtre = Traduit("EcranVelBases") + " Smp (*.Smp)|*.Smp";
    OpenDialogCFG.ExtensionParDefaut = SaveDialogCFG.ExtensionParDefaut = "CFG";
    OpenDialogCFG.Filtre = SaveDialogCFG.Filtre = Traduit("EcranVelFichiers") + " CFG (*.CFG)|*.CFG|";
    SaveDialogCFG.ConfirmerEcrasement = true;

    LeTimer = new QTimer(this);
    TimerClotureAuto = CreerTimer(this, &TFicheGlobales::TimerClotureAutoTimer, this, true);
    TimerJournal = CreerTimer(this, &TFicheGlobales::TimerJournalTimer, this, true);
    TimerSauvegarde = CreerTimer(this, &TFicheGlobales::TimerSauvegardeTimer, this, true);

    FichierKrn.OnCharge = [this](TFichier& f) {
        if (OnFichierKrnCharge) OnFichierKrnCharge(f);
    };
    // One handler serves both events, so a change of Modifie reaches OnFichierKrnNomFichier just
    // as a name change does.
    FichierKrn.OnModifie = FichierKrn.OnNomFichier = [this](TFichier& f) {
        if (OnFichierKrnNomFichier) OnFichierKrnNomFichier(f);
    };

    EffacerModificationParametres = [] { ParametresBase().SetModifie(false); };
    MettreAJourSemainesPassees = [] { ParametresBase().MettreAJourSemainesPassees(); };

    // The subscriber must exist before SuivreBase subscribes it; with no network base 0 yet,
    // SuivreBase(nullptr) returns early and nothing is followed until a later SuivreBase.
    abonne_ = std::make_unique<TAbonneGlobales>(*this);
    SuivreBase(NetBaseZero());
    gInstance = this;
    // The hooks capture nothing and look up gInstance when called, so a call after the module's
    // destruction reaches nothing.
    DefinirCrochetSignalerModification([] {
        if (gInstance != nullptr) gInstance->SignalerModification();
    });
    // A modification order of the server applied to the replica is a change of the timetable data too.
    DefinirCrochetApresOrdre([](TErreur*) {
        if (gInstance != nullptr) gInstance->SignalerModification();
    });
}

TFicheGlobales::~TFicheGlobales() {
    // Only the current instance clears the hooks, so destroying any other module leaves them in
    // place.
    if (gInstance == this) {
        gInstance = nullptr;
        DefinirCrochetSignalerModification({});
        DefinirCrochetApresOrdre({});
    }
    // Unsubscribes only from a base that is still network base 0; a base replaced meanwhile is not
    // touched.
    if (base_ != nullptr && NetBaseZero() == base_) {
        base_->Desabonner(abonne_.get());
        base_->Session().Desabonner(abonne_.get());
    }
}

void TFicheGlobales::SuivreBase(TNetBase* Base) {
    // Following the same base again returns early, so the subscriber is never subscribed twice to
    // one base.
    if (Base == base_) return;
    if (base_ != nullptr && NetBaseZero() == base_) {
        base_->Desabonner(abonne_.get());
        base_->Session().Desabonner(abonne_.get());
    }
    base_ = Base;
    if (base_ != nullptr) {
        base_->Abonner(abonne_.get(),
                       {EvenementsReseau().LectureFichier, EvenementsReseau().EcritureFichier});
        base_->Session().Abonner(abonne_.get(), {EvenementsReseau().Session});
    }
}

TFicheGlobales* TFicheGlobales::Instance() {
    return gInstance;
}

bool TFicheGlobales::TraiterEvenement(TObject*, std::int32_t EventId, TObject* Parametre) {
    const TEvenementsReseau& e = EvenementsReseau();
    // A parameter that is not a work session is ignored. For an unmodified session the parameters'
    // flag is cleared first, then FichierKrn takes the state; SetModifie fires only on a change,
    // so a repeated state fires nothing.
    if (EventId == e.Session) {
        if (auto* session = dynamic_cast<TNetSessionDeTravail*>(Parametre)) {
            if (!session->GetModifiee() && EffacerModificationParametres) EffacerModificationParametres();
            FichierKrn.SetModifie(session->GetModifiee());
        }
    } else if (EventId == e.LectureFichier || EventId == e.EcritureFichier) {
        // Shown only when a display routine is set and a base is followed; the parameter is cast
        // to a file to find its index among the base's files.
        if (AfficherProgression && base_ != nullptr) {
            const char* cle = EventId == e.LectureFichier ? "EcrGlobalesLectureDeLaBaseEnCours"
                                                          : "EcrGlobalesEcritureDeLaBaseEnCours";
            AfficherProgression(Traduit(cle), base_->IndiceFichier(dynamic_cast<TNetFichier*>(Parametre)),
                                base_->NombreFichiers());
        }
    }
    return true;
}

void TFicheGlobales::SignalerModification() {
    // Uses network base 0 directly, not the followed base. The noted change then comes back as a
    // session event, which sets FichierKrn's Modifie.
    if (TNetBase* base = NetBaseZero()) base->Session().NoterModificationSession();
}

std::int64_t TFicheGlobales::IntervalleJusquAuLundi(const QDateTime& Maintenant) {
    const QDate aujourdhui = Maintenant.date();
    // dayOfWeek runs from Monday 1 to Sunday 7, so 8 minus it gives 5 on a Wednesday, 1 on a
    // Sunday and 7 on a Monday: always a later Monday, never today. Wednesday 10:00 to Monday
    // 00:00 is 4 days 14 hours; the added hour makes 111 hours, 399,600,000 ms.
    const QDate lundi = aujourdhui.addDays(8 - aujourdhui.dayOfWeek());
    // Midnight is built in Maintenant's time zone, so msecsTo compares two times of one zone.
    const QDateTime minuit(lundi, QTime(0, 0), Maintenant.timeZone());
    return Maintenant.msecsTo(minuit) + 3600 * 1000;
}

void TFicheGlobales::TimerClotureAutoTimer() {
    TimerClotureAuto->stop();
    if (MettreAJourSemainesPassees) MettreAJourSemainesPassees();
    // At most 7 days plus one hour (608,400,000 ms), which fits the int the timer takes; the stop
    // and start restart the count from now.
    TimerClotureAuto->setInterval(static_cast<int>(IntervalleJusquAuLundi(Maintenant())));
    TimerClotureAuto->start();
}

void TFicheGlobales::TimerJournalTimer() {
    TimerJournal->stop();
}

void TFicheGlobales::TimerSauvegardeTimer() {
    TimerSauvegarde->stop();
}
