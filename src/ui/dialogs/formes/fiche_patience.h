// TFichePatience: the report window, a skinned rounded window captioned "Patientez" with a text, a gauge, a
// trace memo and a button, shown while a treatment runs and kept until the user closes it.
//
// PanelPere (border 10, filling the client area) holds from top to bottom PanelTexte (41 high, "Chargement..."
// by default), PanelTrace (border 4: the skinned memo and its vertical skinned scroll bar), PanelGauge (44
// high, border 4: the skinned gauge, 16 high, and PanelPourcent "0%") and PanelBouton (45 high: BtnInterrompre,
// 553 x 32, "&Interrompre", whose click is InterrompreClick). State: interrupted and finished flags, new trace
// lines first or last, a value 0 and a maximum 100.
//
// CreerFichePatience(SkinData, Titre, Texte, AvecJauge, AvecBouton, AvecTrace, TraceEnTete): a new window
// (no parent: the application's) with the skin, the caption Titre and the text Texte; the gauge panel shows
// with AvecJauge, the button is enabled with AvecBouton, the button panel shows with AvecBouton or AvecTrace,
// the trace panel with AvecTrace; without AvecBouton the window counts as finished and the button reads
// "&Fermer". The caller owns the window; nullptr when it cannot be made.
// On show: every other window of the program is disabled (enabled again on hide); the form is centred over
// the main window (centrage_fenetre.h) once sized; the client height becomes
// 45 (button enabled) + 44 (gauge shown) + 300 (trace shown) + 51, the client width the larger of the text's
// width in PanelTexte's font + 2 x PanelPere's border + 10 and 590 with the trace, 250 without.
// AjouterTrace(Texte): the text before (trace first) or after the memo's text; callers end lines with CR LF
// themselves (the memo shows them as line breaks; Trace() keeps them as given).
// TerminerTraitement: finished, interrupted cleared; the button enabled and captioned "&Fermer"; "Fin de
// traitement" CR LF appended to the trace; then a nested event loop until the button is clicked (a click made
// before the call does not count, the flag being cleared first) or the window is hidden or freed, so that a
// window closed by the window system never leaves the caller waiting.
// Enter on the focused button clicks it (the skinned button's keys). Main thread only.
//
// AfficherRapportFiche(Caption, Titre, Texte): the application's report in a run with a window: a window
// without skin data, captioned Caption, showing Titre as its text, without gauge, with its trace and without
// interrupt button, shown and repainted; Texte and CR LF appended to the trace; then TerminerTraitement (the
// window waits for its "&Fermer" button); hidden and freed. Nothing when the window cannot be made.
#pragma once

#include <QPointer>

#include <memory>

#include "ui/controls/formes/forme_arrondie.h"

class QEventLoop;
class TDesactivationFenetres;
class TKrnPanel;
class TKSbsSkinButton;
class TKSbsSkinGauge;
class TKSbsSkinScrollBar;
class TKSSkinMemo;

class TFichePatience : public TKSSkinFormArrondie {
  public:
    explicit TFichePatience(QWidget* Proprietaire = nullptr);
    ~TFichePatience() override;

    TKrnPanel* PanelPere() const noexcept { return PanelPere_; }
    TKrnPanel* PanelTexte() const noexcept { return PanelTexte_; }
    TKrnPanel* PanelTrace() const noexcept { return PanelTrace_; }
    TKrnPanel* PanelGauge() const noexcept { return PanelGauge_; }
    TKrnPanel* PanelPourcent() const noexcept { return PanelPourcent_; }
    TKrnPanel* PanelBouton() const noexcept { return PanelBouton_; }
    TKSSkinMemo* Memo1() const noexcept { return Memo1_; }
    TKSbsSkinGauge* ProgressBar() const noexcept { return ProgressBar_; }
    TKSbsSkinButton* BtnInterrompre() const noexcept { return BtnInterrompre_; }

    bool Interrompu() const noexcept { return Interrompu_; }
    bool Fini() const noexcept { return Fini_; }
    bool TraceEnTete() const noexcept { return TraceEnTete_; }
    int Valeur() const noexcept { return Valeur_; }
    int Maximum() const noexcept { return Maximum_; }
    QString Trace() const { return Trace_; }

    void SetTexte(const QString& Texte);
    void AjouterTrace(const QString& Texte);
    void TerminerTraitement();
    void InterrompreClick();

    int ClientWidth() const;
    int ClientHeight() const;

  protected:
    void showEvent(QShowEvent* Evenement) override;
    void hideEvent(QHideEvent* Evenement) override;

  private:
    friend TFichePatience* CreerFichePatience(TKSbsSkinData*, const QString&, const QString&, bool, bool, bool,
                                              bool);
    void Dimensionner();

    TKrnPanel *PanelPere_, *PanelTexte_, *PanelTrace_, *PanelGauge_, *PanelPourcent_, *PanelBouton_;
    TKSSkinMemo* Memo1_;
    TKSbsSkinScrollBar* Barre_;
    TKSbsSkinGauge* ProgressBar_;
    TKSbsSkinButton* BtnInterrompre_;
    bool Interrompu_ = false, Fini_ = false, TraceEnTete_ = false;
    int Valeur_ = 0, Maximum_ = 100;
    QString Trace_;
    QPointer<QEventLoop> Boucle_;
    std::unique_ptr<TDesactivationFenetres> Desactivation_;
};

TFichePatience* CreerFichePatience(TKSbsSkinData* SkinData, const QString& Titre, const QString& Texte,
                                   bool AvecJauge, bool AvecBouton, bool AvecTrace, bool TraceEnTete);

void AfficherRapportFiche(const QString& Caption, const QString& Titre, const QString& Texte);
