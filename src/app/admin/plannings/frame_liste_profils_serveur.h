// TFrameListeProfilsServeur: the skinned frame of the server profile list (the rules are
// TListeProfilsServeur's). PanelPrincipal fills the frame and lays it out: the title band PanelTitreListe
// (" " and "ListeProfilsServeurDefinitionPlannings") at the top, the skinned list ListeProfils 5 pixels
// below it over the full width, and, while one of them is visible, the buttons BtnSupprimerPlanning
// (right-aligned with the list) and BtnCreerRaccourci (hidden, to its left) on one line at the bottom, 5
// pixels under the list; the name column then takes the width the others leave.
//
// The list: columns "00" (state picture), "01" name, "02" base, "03" host, "04" administrators, "09" port;
// two bold header rows and the creation row ("VelConstNouveau1", "EcrlisteProfilsServeurCliquez");
// creation, deletion and modification allowed. A double click on a cell opens its entry after the rights
// check: the name in place (at most 32 characters; Enter and Tab move on through the chain, Escape
// cancels), the port with the port entry, the host's detaching question, the choice of administrators; a
// click on the creation row types a new profile's name. The Delete key and the button delete the selected
// profile after the question. The frame's user is the one connected to the main window when the frame is
// made. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/admin/frame_affichage.h"
#include "app/admin/plannings/liste_profils_serveur.h"
#include "ui/dialogs/formes/skin_frame.h"
#include "ui/lists/touche_validation.h"

class IEcranPrincipal;
class IOperationsAdmin;
class IRequetesAffectation;
class TBaseUtilisateurs;
class TKSSkinListe;
class TKSSkinPanelTitre;
class TKSbsSkinButton;
class TKrnStringListeNoyau;

class TFrameListeProfilsServeur : public TKSSkinFrame, public IFrameAffichage {
  public:
    TFrameListeProfilsServeur(QWidget* Parent, TBaseUtilisateurs& Base, IOperationsAdmin& Operations,
                              IEcranPrincipal& Ecran, TKSbsSkinData* SkinData = nullptr);
    ~TFrameListeProfilsServeur() override;

    void Actualiser() override;

    TListeProfilsServeur& Modele() { return Modele_; }
    QWidget& PanelPrincipal() { return *PanelPrincipal_; }
    TKSSkinPanelTitre& PanelTitreListe() { return *PanelTitreListe_; }
    TKSSkinListe& ListeProfils() { return *ListeProfils_; }
    TKSbsSkinButton& BtnSupprimerPlanning() { return *BtnSupprimerPlanning_; }
    TKSbsSkinButton& BtnCreerRaccourci() { return *BtnCreerRaccourci_; }
    // The selected rows' indexes (0-based).
    std::vector<int> Selection() const;
    // Lays PanelPrincipal out (its resize).
    void Disposer();

  protected:
    void resizeEvent(QResizeEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    void CreerColonnes();
    void ElargirColonneNom();
    void ActualiserBoutonSupprimer();
    void Supprimer();
    std::optional<EColonneProfil> ColonneGrille(std::int32_t Colonne) const;
    void SaisirNom(TKrnStringListeNoyau& Liste, std::int32_t Colonne, std::int32_t Ligne, bool& Continuer,
                   TypeToucheDeValidation& Touche);
    void SaisirPort(std::int32_t Colonne, std::int32_t Ligne, bool& Continuer, TypeToucheDeValidation& Touche);
    void SaisirPoste(std::int32_t Ligne, bool& Continuer);
    void SaisirAdministrateurs(std::int32_t Ligne, bool& Continuer);

    TListeProfilsServeur Modele_;
    std::unique_ptr<IRequetesAffectation> Affectations_;
    QWidget* PanelPrincipal_ = nullptr;
    TKSSkinPanelTitre* PanelTitreListe_ = nullptr;
    TKSSkinListe* ListeProfils_ = nullptr;
    TKSbsSkinButton* BtnSupprimerPlanning_ = nullptr;
    TKSbsSkinButton* BtnCreerRaccourci_ = nullptr;
};
