// TFrameNCheckBox: the frame the skinned message boxes show their texts in. From the top: up to four texts
// (message title and question title in bold, message and question in regular, Arial 9 points, black,
// word-wrapped plain text, 15 pixels left), the items (check boxes, radio buttons or buttons, each under a
// name, 30 pixels left, 4 pixels apart) and a check box at the bottom; a vertical skinned scroll bar when the
// whole is taller than HauteurMax.
//
// Width: the frame is Largeur wide (418); the texts are Largeur - 30 wide, less the bar's width + 2 while the
// bar shows; the items' panel 15 narrower. Layout: each shown text at the current y, which then grows by its
// height + 15; the items' panel 7 higher than that when something stands above it, then y grows by its
// height + 5; the bottom check box at the larger of y and HauteurMin - its height - 4. The frame is y high,
// kept within [HauteurMin, HauteurMax] (118, 418). When y passes HauteurMax the bar shows at x = Largeur - 18
// (full height, range 0 .. y - HauteurMax) and the texts are laid out again at the narrower width; it hides
// again once they fit.
//
// Items: a position below 0 or past the count appends; an empty name takes the caption; a name that no item
// has reads as empty, 0 or False and writes nothing. The check state, group and click event of a button item
// are left alone. Removing the last item hides the items' panel. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/dialogs/cadre.h"

class QLabel;
class TKSbsSkinScrollBar;
class TKSSkinCheckBox;

class TFrameNCheckBox : public TKSFrame {
  public:
    using TSurClic = std::function<void(QWidget* Emetteur)>;

    explicit TFrameNCheckBox(QWidget* Parent = nullptr);
    ~TFrameNCheckBox() override;
    TV_CLASSE_CADRE(TFrameNCheckBox, TKSFrame)

    // Builds the components (the builder of the class; CreerCadre calls it).
    void Construire();

    enum TTexte { TitreMessage, Message, TitreQuestion, Question, TexteCheckBoxBas };
    QString Texte(TTexte Quel) const { return Textes_[Quel]; }
    void SetTexte(TTexte Quel, const QString& Valeur);

    int Largeur() const noexcept { return Largeur_; }
    void SetLargeur(int Valeur);
    int HauteurMin() const noexcept { return HauteurMin_; }
    void SetHauteurMin(int Valeur);
    int HauteurMax() const noexcept { return HauteurMax_; }
    void SetHauteurMax(int Valeur);

    bool CheckBoxBasCochee() const;
    void SetCheckBoxBasCochee(bool Valeur);

    void AjouterCheckBox(const QString& Caption, const QString& Nom, TSurClic SurClic, bool Coche, int Niveau,
                         int Position);
    void AjouterRadioButton(const QString& Caption, const QString& Nom, TSurClic SurClic, bool Coche,
                            int Niveau, int Position);
    void AjouterBoutonMessage(const QString& Caption, const QString& Nom, TSurClic SurClic, int Position);
    void SupprimerItem(const QString& Nom);
    int NombreItems() const { return static_cast<int>(Items_.size()); }
    // From 1; empty out of range.
    QString NomItem(int N) const;
    QWidget* Item(const QString& Nom) const;

    bool GetCoche(const QString& Nom) const;
    void SetCoche(const QString& Nom, bool Valeur);
    bool GetActif(const QString& Nom) const;
    void SetActif(const QString& Nom, bool Valeur);
    int GetGroupeIndex(const QString& Nom) const;
    void SetGroupeIndex(const QString& Nom, int Valeur);
    TSurClic GetSurClic(const QString& Nom) const;
    void SetSurClic(const QString& Nom, TSurClic Valeur);

    // Components, for the boxes and the tests.
    QWidget* PanelMessages() const { return PanelMessages_; }
    QWidget* PanelCheckBox() const { return PanelCheckBox_; }
    QLabel* Label(TTexte Quel) const { return Labels_[Quel]; }
    TKSSkinCheckBox* CheckBoxBas() const { return CheckBoxBas_; }
    TKSbsSkinScrollBar* ScrollBar() const { return ScrollBar_; }
    bool BarreVisible() const noexcept { return BarreVisible_; }

  private:
    void Ajouter(QWidget* Controle, const QString& Nom, int Niveau, int Position);
    void AppliquerLargeur();
    void AppliquerTextes();
    void PlacerItems();
    void Disposer(int Reprises = 0);
    int LargeurTextes() const;

    QString Textes_[5];
    int Largeur_ = 418, HauteurMin_ = 118, HauteurMax_ = 418;
    bool BarreVisible_ = false, Construit_ = false;
    std::vector<std::pair<QString, QWidget*>> Items_;
    TKSbsSkinScrollBar* ScrollBar_ = nullptr;
    QWidget* PanelMessages_ = nullptr;
    QLabel* Labels_[4] = {};
    QWidget* PanelCheckBox_ = nullptr;
    TKSSkinCheckBox* CheckBoxBas_ = nullptr;
};

// Registers the frame's builder (once); the boxes call it before hosting the frame.
void EnregistrerCadreNCheckBox();
