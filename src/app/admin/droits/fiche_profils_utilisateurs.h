// TFicheProfilsUtilisateurs: the skinned frame that administers the user profiles (the rules are
// TModeleProfilsUtilisateurs's, modele_profils_utilisateurs.h). At the left, under its title band, the
// profiles list (a header row and the creation line, the name and kind columns; the administrator profile's
// row in the list's skinned background unless selected); at the right, under the title of the selected
// profile, the details panel (shown only with a selected profile): the categories list, the group box of the
// category chosen with the check boxes of its rights, and the automatic disconnection (check box, delay in
// minutes, trailing label).
//
// Input: the list's entry chains (a double-click or the creation line: the name typed in place, Enter and
// Tab validating, Escape cancelling; the kind column asks before switching the kind), Delete with its
// question; a click on a right, on the disconnection box or its trailing label; a click on the delay opens
// an in-place number entry over it (at most 4 digits). Every change goes to the server; the frame shows what
// the replica holds (Actualiser, which the main window calls after each user-base order).
//
// Layout: the left panel 240 pixels wide, the right one 10 pixels to its right over the rest; the lists 5
// pixels below their titles; in the details panel the categories list 160 pixels wide over the height less
// the disconnection box and 10 pixels, each group box 10 pixels right of it, as wide as the rest and at most
// 250 pixels high, the disconnection box 10 pixels below the categories list across the whole width.
//
// CreerFrameProfilsUtilisateurs makes it for the main window (the references outlive the frame). Main
// thread only.
#pragma once

#include <memory>
#include <vector>

#include "app/admin/frame_affichage.h"
#include "ui/dialogs/formes/skin_frame.h"

class IOperationsAdmin;
class QLabel;
class TBaseUtilisateurs;
class TKSSkinCheckBox;
class TKSSkinGroupBox;
class TKSSkinListe;
class TKSSkinPanelTitre;
class TKSbsSkinData;
class TModeleProfilsUtilisateurs;

class TFicheProfilsUtilisateurs : public TKSSkinFrame, public IFrameAffichage {
  public:
    TFicheProfilsUtilisateurs(QWidget* Proprietaire, TBaseUtilisateurs& Base, IOperationsAdmin& Operations,
                              IEcranPrincipal& Ecran, TKSbsSkinData* SkinData = nullptr);
    ~TFicheProfilsUtilisateurs() override;

    // Reads the replica again and shows the selected profile again.
    void Actualiser() override;
    TModeleProfilsUtilisateurs& Modele() { return *Modele_; }

    // Selects the profile's row (0: none), as a click on it does.
    void SelectionnerProfil(std::int32_t Numero);
    // The check box named so (first of that name), nullptr when none.
    TKSSkinCheckBox* Case(const char* Nom) const;
    // The group box of GroupesDroits()[Indice].
    TKSSkinGroupBox* Groupe(int Indice) const { return Groupes_[static_cast<std::size_t>(Indice)]; }
    // Opens the in-place entry of the delay over its box and applies it.
    void SaisirDelai();

    TKSSkinPanelTitre* TitreProfils = nullptr;
    TKSSkinPanelTitre* TitreAutorisations = nullptr;
    QWidget* PanelGauche = nullptr;
    QWidget* PanelDroit = nullptr;
    QWidget* PanelDetailsAutorisations = nullptr;
    TKSSkinListe* ListeProfilsUtilisateurs = nullptr;
    TKSSkinListe* ListeCategorie = nullptr;
    TKSSkinGroupBox* GBDeconnexionAutomatique = nullptr;
    TKSSkinCheckBox* CBDeconnexionAutomatique = nullptr;
    QLabel* EditDelaiDeconnexion = nullptr;
    QLabel* LabelFinDeconnexionAutomatique = nullptr;
    QLabel* LabelRaison = nullptr;  // why the rights are greyed, under the categories when they are

  protected:
    void resizeEvent(QResizeEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    void CreerListes();
    void CreerDetails();
    void AfficherListe();
    void AfficherProfil();
    void AfficherCategorie();
    void Disposer();
    void SelectionProfilChangee();
    std::int32_t NumeroDeLigne(std::int32_t Ligne) const;

    std::unique_ptr<TModeleProfilsUtilisateurs> Modele_;
    std::vector<TKSSkinGroupBox*> Groupes_;
    std::vector<QWidget*> Elements_;  // by ElementsDroits() index
    int LargeurCategories_ = 160;     // the categories list's width, its column fitting the longest
    bool EnAffichage_ = false;
};

std::unique_ptr<QWidget> CreerFrameProfilsUtilisateurs(QWidget* Proprietaire, TBaseUtilisateurs& Base,
                                                       IOperationsAdmin& Operations, IEcranPrincipal& Ecran,
                                                       TKSbsSkinData* SkinData);
