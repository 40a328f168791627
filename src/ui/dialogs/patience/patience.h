// The wait window: a borderless rounded window with a logo on the left, the main text, an optional secondary
// line, the animated indeterminate gauge (KSPOInfinie) or the skinned progress gauge, "Veuillez patienter"
// and an optional "&Interrompre" button (KSPOAvecInterruption; clicking it sets EstInterrompu). The values
// and the layout follow TReglesPatience (regles_patience.h).
//
// A window is hidden when made; Afficher shows it centred over the main window (centrage_fenetre.h; not in a
// nested loop) and repaints it at once; while it
// shows, the other windows of the program take no input (application-modal), unless DefinirAttentesModales
// said otherwise (then they keep theirs: a locked main window's lock button always answers). Escape closes
// it (hides it);
// the operation behind goes on and reads EstInterrompu. A press anywhere drags it.
//
// IPatience: the interface of the callers. Unlike the rest of the toolkit it owns the window:
// AjouterReference adds one to the window's counter, Relacher takes one away and destroys the window at 0.
// TPatienceRef holds one reference. A window never given out through IPatience is owned as any widget (its
// parent, or its creator).
//
// TKSSkinPatience: with skin data, the form colour is the skin's colour 0 and the outline its colour 5, on
// every skin change as well; without, colour 2 and outline colour 5 of the grey colour set.
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

#include "ui/controls/arrondi.h"
#include "ui/dialogs/patience/regles_patience.h"
#include "ui/skin/skinnable.h"

class IKSHorloge;
class QLabel;
class TKSbsSkinButton;
class TKSbsSkinData;
class TKSbsSkinGauge;
class TKSGaugeInfinie;

class IPatience {
  public:
    virtual void AjouterReference() = 0;
    virtual void Relacher() = 0;
    virtual bool EstInterrompu() const = 0;
    virtual void SetTexte(const QString& Texte) = 0;
    virtual void SetTexteInfoProgression(const QString& Texte) = 0;
    virtual void SetValeur(std::uint32_t Valeur) = 0;
    virtual void SetValeurMin(std::uint32_t Valeur) = 0;
    virtual void SetValeurMax(std::uint32_t Valeur) = 0;
    virtual void Avancer(std::uint32_t Pas) = 0;
    virtual void Afficher() = 0;
    virtual void Masquer() = 0;

  protected:
    ~IPatience() = default;
};

// One counted reference to an IPatience.
class TPatienceRef {
  public:
    TPatienceRef() = default;
    explicit TPatienceRef(IPatience* Patience) : P_(Patience) {
        if (P_) P_->AjouterReference();
    }
    TPatienceRef(const TPatienceRef& Autre) : TPatienceRef(Autre.P_) {}
    TPatienceRef& operator=(TPatienceRef Autre) {
        std::swap(P_, Autre.P_);
        return *this;
    }
    ~TPatienceRef() { Relacher(); }
    void Relacher() {
        if (IPatience* p = std::exchange(P_, nullptr)) p->Relacher();
    }
    IPatience* operator->() const { return P_; }
    IPatience* get() const { return P_; }
    explicit operator bool() const { return P_ != nullptr; }

  private:
    IPatience* P_ = nullptr;
};

class TKSCustomPatience : public QWidget, public IPatience, public IKSArrondi, public TKSSkinnableDelegue {
  public:
    // [KSPOInfinie], no skin, "Traitement en cours ...".
    explicit TKSCustomPatience(QWidget* Proprietaire);
    TKSCustomPatience(QWidget* Proprietaire, TKSbsSkinData* DonneesSkin, TKSPatienceOptions Options,
                      const QString& Texte, IKSHorloge* Horloge = nullptr,
                      TReglesPatience::TTicks Ticks = {});
    ~TKSCustomPatience() override;

    TKSCustomArrondi& Arrondi() override { return *Arrondi_; }

    // IPatience
    void AjouterReference() override { ++References_; }
    void Relacher() override;
    bool EstInterrompu() const override { return Interrompu_; }
    void SetTexte(const QString& Texte) override;
    void SetTexteInfoProgression(const QString& Texte) override;
    void SetValeur(std::uint32_t Valeur) override { Regles_.SetValeur(Valeur); }
    void SetValeurMin(std::uint32_t Valeur) override { Regles_.SetValeurMin(Valeur); }
    void SetValeurMax(std::uint32_t Valeur) override { Regles_.SetValeurMax(Valeur); }
    void Avancer(std::uint32_t Pas) override { Regles_.Avancer(Pas); }
    void Afficher() override;
    void Masquer() override;

    IPatience& Patience() { return *this; }
    QString Caption() const;
    QString TexteInfoProgression() const;
    TKSPatienceOptions Options() const noexcept { return Regles_.Options(); }
    void SetOptions(TKSPatienceOptions Valeur);
    std::uint32_t Valeur() const noexcept { return Regles_.Valeur(); }
    std::uint32_t ValeurMin() const noexcept { return Regles_.ValeurMin(); }
    std::uint32_t ValeurMax() const noexcept { return Regles_.ValeurMax(); }
    const TReglesPatience& Regles() const noexcept { return Regles_; }
    int References() const noexcept { return References_; }
    TCouleur CouleurForme() const noexcept { return CouleurForme_; }
    void SetCouleurForme(TCouleur Valeur);

    // The controls, for the layout and the tests.
    QLabel* LabelPrincipal() const { return Principal_; }
    QLabel* LabelSecondaire() const { return Secondaire_; }
    QLabel* LabelPatientez() const { return Patientez_; }
    TKSbsSkinGauge* Jauge() const { return Jauge_; }
    TKSGaugeInfinie* GaugeInfinie() const { return Infinie_; }
    QLabel* Logo() const { return Logo_; }
    TKSbsSkinButton* BoutonInterrompre() const { return Bouton_; }
    // The progress text the gauge shows ("" when it shows none), with "%" for a percentage.
    QString TexteJauge() const;

  protected:
    void Construire(const QString& Texte, TKSPatienceOptions Options, TKSbsSkinData* DonneesSkin);
    void AppliquerOptions();
    void Ajuster();
    void Disposer();
    TMesuresPatience Mesures() const;
    void ActualiserJauge();

    void keyPressEvent(QKeyEvent* Evenement) override;
    void mousePressEvent(QMouseEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;
    void paintEvent(QPaintEvent* Evenement) override;

  private:
    IKSHorloge* Horloge_;
    TReglesPatience Regles_;
    std::unique_ptr<TKSCustomArrondi> Arrondi_;
    QLabel *Principal_ = nullptr, *Secondaire_ = nullptr, *Patientez_ = nullptr, *Logo_ = nullptr;
    TKSbsSkinGauge* Jauge_ = nullptr;
    TKSGaugeInfinie* Infinie_ = nullptr;
    TKSbsSkinButton* Bouton_ = nullptr;
    TCouleur CouleurForme_ = 0;
    bool Interrompu_ = false;
    int References_ = 0;
};

class TKSSkinPatience : public TKSCustomPatience {
  public:
    TKSSkinPatience(QWidget* Proprietaire, TKSbsSkinData* DonneesSkin, TKSPatienceOptions Options,
                    const QString& Texte, IKSHorloge* Horloge = nullptr, TReglesPatience::TTicks Ticks = {});

  private:
    void AppliquerSkin();
};

// Whether the wait windows take the other windows' input (true at start): those shown from now on, and those
// shown now, shown again at once (where they were) with the new rule. Main thread only.
void DefinirAttentesModales(bool Modales);
bool AttentesModales();
