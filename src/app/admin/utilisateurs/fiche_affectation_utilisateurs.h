// TFicheListesAffectationUtilisateurs: the assignments frame, a skinned frame that shows the assignments
// model (modele_affectation_utilisateurs.h) in two skinned lists.
//
// Layout: PanelGauche (250 pixels wide, full height; hidden: the right panel starts at 0) holds TitreGauche
// and, 5 pixels below it down to the bottom, ListeProfilsServeur (one 250-pixel column titled
// "ListesAffectationUtilisateursVelConstNom"; the server profile the program runs on in bold; no entry).
// PanelDroit starts 10 pixels right of it and takes the rest: TitreDroit (" " and
// "ListesAffectationUtilisateursAffectationUtilisateursDansLesProfils", help "MFicheAffectationUtilisateurs")
// and, 5 pixels below, ListeProfilsUtilEtUtil (300 pixels wide; code 60 and name 150 columns, titles bold
// and centred; deletion only). A header row shows the skin picture "+AjoutItem" 4 pixels from the row's
// left and top and the profile's name in bold 20 pixels further right, over both columns; a user row shows
// five spaces and the code, five spaces and the name.
//
// Input: selecting a server profile reads its assignments; a mouse press and release on two rows of the
// right list drags a user onto a profile's header (the model decides); a click on a selected header opens
// the user selection screen (ChoisirUtilisateurs) for that profile on that server profile, its requests
// sent through the frame's operations; Delete removes the selected user's assignment.
//
// Actualiser brings the model in line with the replica (a full read only when it changed without a
// notification), repaints both lists and sets the left title. The frame owns nothing it is given. Main
// thread only.
#pragma once

#include <QImage>

#include <cstdint>
#include <memory>

#include "app/admin/frame_affichage.h"
#include "ui/dialogs/formes/skin_frame.h"

class IOperationsAdmin;
class TBaseUtilisateurs;
class TKSSkinListe;
class TKSSkinPanelTitre;
class TModeleAffectationUtilisateurs;
class TRequetesAffectationAdmin;

class TFicheListesAffectationUtilisateurs : public TKSSkinFrame, public IFrameAffichage {
  public:
    TFicheListesAffectationUtilisateurs(QWidget* Proprietaire, TBaseUtilisateurs& Base, IOperationsAdmin& Operations,
                                        IEcranPrincipal& Ecran, TKSbsSkinData* SkinData);
    ~TFicheListesAffectationUtilisateurs() override;

    void Actualiser() override;

    TModeleAffectationUtilisateurs& Modele() { return *Modele_; }
    QWidget& PanelGauche() { return *PanelGauche_; }
    QWidget& PanelDroit() { return *PanelDroit_; }
    TKSSkinPanelTitre& TitreGauche() { return *TitreGauche_; }
    TKSSkinPanelTitre& TitreDroit() { return *TitreDroit_; }
    TKSSkinListe& ListeProfilsServeur() { return *ListeGauche_; }
    TKSSkinListe& ListeProfilsUtilEtUtil() { return *ListeDroite_; }
    // The user profile of the single selected header row of the right list (0: none).
    std::int32_t ProfilUtilisateurSelectionne() const noexcept { return ProfilUtilisateur_; }
    const QImage& ImageEntete() const noexcept { return AjoutItem_; }

  protected:
    void resizeEvent(QResizeEvent* Evenement) override;

  private:
    void DefinirColonnes();
    void Disposer();
    void Rafraichir();
    void SourisEnfoncee(int Y);
    void SourisRelachee(int X, int Y);

    TBaseUtilisateurs& Base_;
    std::unique_ptr<TModeleAffectationUtilisateurs> Modele_;
    std::unique_ptr<TRequetesAffectationAdmin> Requetes_;
    QWidget* PanelGauche_ = nullptr;
    QWidget* PanelDroit_ = nullptr;
    TKSSkinPanelTitre* TitreGauche_ = nullptr;
    TKSSkinPanelTitre* TitreDroit_ = nullptr;
    TKSSkinListe* ListeGauche_ = nullptr;
    TKSSkinListe* ListeDroite_ = nullptr;
    QImage AjoutItem_;
    std::int32_t ProfilUtilisateur_ = 0;
    // The right list's rows under the last press and release (-1: none).
    int LigneAppui_ = -1, LigneRelache_ = -1;
    bool Rafraichissement_ = false;
};
