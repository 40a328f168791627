// TPatienter: the plain wait form shown by ExecuterAvecPatienceParDefaut until the application installs its
// skinned wait window. A borderless window captioned "Patientez", client 172 x 203, centred on the main
// window (or the screen): Panel1 (raised bevel 2 pixels wide, white, filling the form) holding the wait
// picture centred and, at the bottom, Texte, a navy TGraphicPanel 31 high without bevel, Arial 13 pixels
// bold white, "Loading..." by default.
// Construction with a text: the text is measured in Arial 10 points bold; when the text panel is narrower
// than that width + 4, the client width becomes the width + 16; the panel shows the text.
// While shown, every other window of the program is disabled; they are enabled again when it is hidden.
//
// ExecuterAvecPatienceParDefaut(Texte, Methode): makes a TPatienter with the text, shows and repaints it,
// calls the method, then (also when the method throws, the exception passing on) hides it, clears its
// picture and frees it.
//
// TPatience2: the small blue wait form behind the client/server layer's wait object. Borderless, captioned
// "Patientez 2", client 218 x 49, centred; Panel1 (lowered inner bevel, blue, filling the form) with the
// picture "PATIENCE2" of the translation module at (3, 8), 38 x 32, and the label Texte at (48, 5), 160 wide,
// word-wrapped, Arial 13 pixels bold, its height fitted to the text: centred vertically in Panel1 when lower
// than it, at the top otherwise. The picture is read from the module once, at the first form, and kept.
// Main thread only.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class TDesactivationFenetres;
class TGraphicPanel;
class TKrnPanel;

class TPatienter : public QWidget {
  public:
    explicit TPatienter(QWidget* Proprietaire = nullptr, const QString& Texte = QString());
    ~TPatienter() override;

    TKrnPanel* Panel1() const noexcept { return Panel1_; }
    TGraphicPanel* Texte() const noexcept { return Texte_; }
    const QImage& Image1() const noexcept { return Image_; }
    void EffacerImage();

  protected:
    void showEvent(QShowEvent* Evenement) override;
    void hideEvent(QHideEvent* Evenement) override;

  private:
    TKrnPanel* Panel1_;
    TGraphicPanel* Texte_;
    QImage Image_;
    std::unique_ptr<TDesactivationFenetres> Desactivation_;
};

void ExecuterAvecPatienceParDefaut(const QString& Texte, const std::function<void()>& Methode);

class TPatience2 : public QWidget {
  public:
    explicit TPatience2(QWidget* Proprietaire = nullptr, const QString& Texte = QString());
    ~TPatience2() override;

    TKrnPanel* Panel1() const noexcept { return Panel1_; }
    QLabel* Image1() const noexcept { return Image1_; }
    QLabel* Texte() const noexcept { return Texte_; }
    void SetTexte(const QString& Valeur);

  protected:
    void showEvent(QShowEvent* Evenement) override;
    void hideEvent(QHideEvent* Evenement) override;

  private:
    TKrnPanel* Panel1_;
    QLabel* Image1_;
    QLabel* Texte_;
    std::unique_ptr<TDesactivationFenetres> Desactivation_;
};
