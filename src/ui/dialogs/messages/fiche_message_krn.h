// The plain message form: TKrnMessageJPEG, the hidden template whose panels every message borrows, and
// TKrnMessageForm, the modal form actually shown.
//
// The template holds, hidden: the image panel (58 wide, one of three icons at (4, 15), 50 x 70), the
// title/text panel (a white inner panel with the bold title label and the text label, both word-wrapped
// plain text, and a vertical scroll bar 15 wide) and the button panel (33 high, six speed buttons 25 high at
// top 4, in bold Arial 12 px). CreerFicheMessage moves the panels (or, for a hosted control, the image and
// button panels around the control) onto a new TKrnMessageForm and lays them out by the rules of
// regles_message_krn.h; RendrePanneaux moves them back before the form is freed, so that the template
// outlives every form. The form answers its modal result: the button pressed, 2 when its window is closed
// (or Escape without a cancel button), 1 when its delay ran out.
//
// REQUIRES: main thread; the widget application exists.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/dialogs/messages/regles_message_krn.h"

class QLabel;
class QScrollBar;
class TKrnPanel;
class TKrnSpeedButton;
namespace plateforme {
class TKrnTimer;
}

class TKrnMessageJPEG : public QWidget {
  public:
    TKrnMessageJPEG();
    ~TKrnMessageJPEG() override;

    TKrnPanel* PanelPourLesImages = nullptr;
    QLabel* ImageInformationND = nullptr;
    QLabel* ImageConfirmationND = nullptr;
    QLabel* ImageAideND = nullptr;
    TKrnPanel* PanelTitreTexteScrollbar = nullptr;
    TKrnPanel* PanelTitreEtTexte = nullptr;
    QLabel* LabelTitre = nullptr;
    QLabel* LabelTexte = nullptr;
    QScrollBar* ScrollBarTitreEtTexte = nullptr;
    TKrnPanel* PanelPourLesBoutons = nullptr;

    TKrnSpeedButton* Bouton(TBoutonMessageKrn Quel) const { return Boutons_[static_cast<int>(Quel)]; }
    // Places a button left of those already placed (from the right edge of the button panel).
    void PlacerBouton(TKrnSpeedButton* Bouton);
    void ReinitialiserPlacement() { Total_ = 0; }
    // Whether the panels are on the template; moves them back onto it.
    bool PanneauxChezSoi() const;
    void RendrePanneaux();

  private:
    std::array<TKrnSpeedButton*, 6> Boutons_{};
    int Total_ = 0;
};

class TKrnMessageForm : public QDialog {
  public:
    TKrnMessageForm();
    ~TKrnMessageForm() override;

    // Closes the form with result 1 (the handler of its delay timer).
    void FermerSurDelai();
    void reject() override;
    // The delay timer, when the message has one.
    plateforme::TKrnTimer* Minuteur() const { return Minuteur_.get(); }
    void ArmerDelai(int DelaiMs);

  protected:
    // Opens centred over the main window (centrage_fenetre.h).
    void showEvent(QShowEvent* Evenement) override;

  private:
    std::unique_ptr<plateforme::TKrnTimer> Minuteur_;
};

// The caption prefix (the executable's file name) used before " - " and the kind word.
struct TParametresFicheMessage {
    std::string Texte;  // CP1252
    std::string Titre;  // CP1252
    std::uint8_t Genre = 0;
    std::uint8_t Boutons = 0;
    std::int32_t DelaiMs = 0;
    QWidget* Controle = nullptr;
    QString PrefixeCaption;
};

// Builds the form for one message out of the template's panels (see the header comment).
std::unique_ptr<TKrnMessageForm> CreerFicheMessage(TKrnMessageJPEG& Modele, const TParametresFicheMessage& P);
