// TFrameListeSimpleProfilsServeur: the skinned frame of the planning access list (the rules are
// TListeSimpleProfilsServeur's): the title band PanelTitreListe (" " and
// "ListeSimpleProfilsServeurChoixDuServeur") at the top, PanelListe holding the read-only skinned list
// ListeProfils 5 pixels below its top, and PanelBoutons at the bottom with BtnCreerRaccourci 5 pixels from
// the left and BtnLancerServeur 5 pixels from the right, both disabled until one row is selected.
//
// The list: columns 1 (name, 230 pixels, then the rest of the width: the list's width less the other
// columns, each plus 1, and less a vertical scroll bar), 2 (base, 300) and 3 (administrators, 150) under one
// bold header row; unselected rows take the skinned list's background colour; over a row of a profile in
// service the pointing cursor. BtnLancerServeur and a double click on a selected row ask the main window to
// change planning; BtnCreerRaccourci makes the desktop shortcut; both first end an open in-place entry and
// then do nothing else. Main thread only.
#pragma once

#include <QPoint>

#include <vector>

#include "app/admin/frame_affichage.h"
#include "app/admin/plannings/liste_simple_profils_serveur.h"
#include "ui/dialogs/formes/skin_frame.h"

class TKSSkinListe;
class TKSSkinPanelTitre;
class TKSbsSkinButton;

class TFrameListeSimpleProfilsServeur : public TKSSkinFrame, public IFrameAffichage {
  public:
    TFrameListeSimpleProfilsServeur(QWidget* Parent, TBaseUtilisateurs& Base, IEcranPrincipal& Ecran,
                                    TKSbsSkinData* SkinData = nullptr);
    ~TFrameListeSimpleProfilsServeur() override;

    void Actualiser() override;

    TListeSimpleProfilsServeur& Modele() { return Modele_; }
    TKSSkinPanelTitre& PanelTitreListe() { return *PanelTitreListe_; }
    QWidget& PanelListe() { return *PanelListe_; }
    QWidget& PanelBoutons() { return *PanelBoutons_; }
    TKSSkinListe& ListeProfils() { return *ListeProfils_; }
    TKSbsSkinButton& BtnCreerRaccourci() { return *BtnCreerRaccourci_; }
    TKSbsSkinButton& BtnLancerServeur() { return *BtnLancerServeur_; }
    std::vector<int> Selection() const;
    // Lays the frame out (its resize).
    void Disposer();

  protected:
    void resizeEvent(QResizeEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    void CreerColonnes();
    void ActualiserBoutons();
    void LancerServeur();
    void CreerRaccourci();
    void DisposerListe();

    TListeSimpleProfilsServeur Modele_;
    TKSSkinPanelTitre* PanelTitreListe_ = nullptr;
    QWidget* PanelListe_ = nullptr;
    QWidget* PanelBoutons_ = nullptr;
    TKSSkinListe* ListeProfils_ = nullptr;
    TKSbsSkinButton* BtnCreerRaccourci_ = nullptr;
    TKSbsSkinButton* BtnLancerServeur_ = nullptr;
    QPoint DernierAppui_;
};
