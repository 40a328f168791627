// TFicheGlobales: the global data module of the open base, without its widgets: the four file objects
// (FichierKrn the base file, FichierCFG, FichierEXP, FichierResCal), the settings of the file dialogs, the
// timers, and the subscription through which it follows network base 0 (its work session's modification
// state, the reading and writing progress of its files).
//
// Creation (the application creates it after the HTTP data module; one at a time): the dialog filters are
// set from the translations of "EcranVelBases" (+ " Smp (*.Smp)|*.Smp", default extension "Smp") and
// "EcranVelFichiers" (+ " CFG (*.CFG)|*.CFG|", default extension "CFG", the save dialog confirming an
// overwrite); TimerClotureAuto, TimerJournal and TimerSauvegarde are created disabled with an interval of
// 400 ms; when network base 0 exists, the subscriber follows its reading and writing progress and its work
// session; a base created later is followed through SuivreBase (the application's CreerBase). The
// process-wide hook of SignalerModification (chemin_modification.h) and the after-apply hook of the server's
// modification orders (ordre_modification.h) are set to this module's SignalerModification while it exists.
// Destruction unsubscribes and frees the subscriber.
//
// Events received (each answered True):
//   the work session's modification state: when the session is not modified, EffacerModificationParametres
//     runs (by default the base parameters' modified flag is cleared); FichierKrn's Modifie takes the
//     session's state;
//   reading or writing progress: AfficherProgression(translation of "EcrGlobalesLectureDeLaBaseEnCours" or
//     "EcrGlobalesEcritureDeLaBaseEnCours", index of the file among the base's files, number of files).
// FichierKrn's OnCharge calls OnFichierKrnCharge, its OnModifie and OnNomFichier call
// OnFichierKrnNomFichier, when assigned.
//
// SignalerModification: notes a change of the timetable data in the work session of network base 0.
// TimerClotureAutoTimer, the weekly update: disables the timer, runs MettreAJourSemainesPassees (by default
// the base parameters' own), then sets the interval to the time from Maintenant() until the next Monday at
// 00:00 (the Monday of the week after the current one), plus one hour, and enables the timer.
// TimerJournalTimer, TimerSauvegardeTimer: disable their timer.
//
// Main thread only (the timers fire on the thread's event loop).
#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimeZone>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "timetable/global/fichier.h"

class TNetBase;
class TObject;
class TAbonneGlobales;

struct TDialogueFichiers {
    std::string ExtensionParDefaut;
    std::string Filtre;
    bool ConfirmerEcrasement = false;
};

class TFicheGlobales : public QObject {
  public:
    explicit TFicheGlobales(QObject* Parent = nullptr);
    ~TFicheGlobales() override;
    TFicheGlobales(const TFicheGlobales&) = delete;
    TFicheGlobales& operator=(const TFicheGlobales&) = delete;

    // The module while it exists, nullptr otherwise.
    static TFicheGlobales* Instance();

    // Follows Base (network base 0 created after the module) as at creation; the base followed before is
    // left. BaseSuivie: the base followed, nullptr when none.
    void SuivreBase(TNetBase* Base);
    TNetBase* BaseSuivie() const { return base_; }

    void SignalerModification();
    bool TraiterEvenement(TObject* Emetteur, std::int32_t EventId, TObject* Parametre);

    void TimerClotureAutoTimer();
    void TimerJournalTimer();
    void TimerSauvegardeTimer();
    // The weekly update's interval from Maintenant, in milliseconds.
    static std::int64_t IntervalleJusquAuLundi(const QDateTime& Maintenant);

    TFichier FichierKrn, FichierCFG, FichierEXP, FichierResCal;
    TDialogueFichiers OpenDialogKrn, SaveDialogKrn, OpenDialogCFG, SaveDialogCFG;
    QTimer* LeTimer;
    QTimer* TimerClotureAuto;
    QTimer* TimerJournal;
    QTimer* TimerSauvegarde;

    std::function<void(TFichier&)> OnFichierKrnCharge, OnFichierKrnNomFichier;
    std::function<void(const std::string& Texte, std::int32_t Valeur, std::int32_t Maximum)>
        AfficherProgression;
    std::function<void()> EffacerModificationParametres;
    std::function<void()> MettreAJourSemainesPassees;
    std::function<QDateTime()> Maintenant = [] { return QDateTime::currentDateTime(); };

  private:
    std::unique_ptr<TAbonneGlobales> abonne_;
    TNetBase* base_ = nullptr;
};
