// TFicheListeUtilisateurs: the users frame, a skinned frame that shows the users model
// (modele_liste_utilisateurs.h) in a skinned list and runs its entries.
//
// Layout: PanelPrincipal (a bevelled panel filling the frame, border 3) holds PanelTitre (title band at the
// top, main kind, help button, "VelConstUtilisateurs1", help "MFicheUtilisateurs") and ListeUtilisateurs
// (2 fixed rows: the titles, bold and centred, and the creation line "EcrListeUtilisateursCliquez"; rows of
// 19 pixels). Whenever the panel is resized the list fills its height below the title and takes the width
// its columns need.
//
// Columns "00" code (60), "01" name (160), "02" potential administrator (32, the picture "COCHEVERTE" 7
// pixels from the left), "03" password (160, the mask in Arial), "04" lock (20, the picture "VERROUROUGE"
// when the user may not change his password). A cell the logged-in user may not change is painted, unless
// selected, in the list's skinned background colour.
//
// Input: a click on the creation line opens the code entry of a new user (3 characters); Enter validates it,
// the server creates the user, and the entry goes on with the new row's name (32), then its password (Enter
// or Tab to go on, Escape ends the chain; each is sent as it is validated and shown as the server's order
// brings it back); a refusal is told by a message; a double click opens the entry of the code, name (32) or
// password (12, shown as "*") of a row, or toggles the flags of columns "02" and "04". In an entry Enter
// validates and moves to the same column of the next row that lacks it (none: the chain ends), Tab to the
// next column that has an entry, Escape cancels. Delete (or a drag out of the list) deletes the selected user
// after the model's checks and question. Every change goes to the server; the list follows the model, which
// follows the server's orders.
//
// Actualiser brings the model in line with the replica (a full read only when it changed without a
// notification) and repaints. The frame does not own the user base, the operations, the main window's
// interface or the skin data. Main thread only.
#pragma once

#include <QImage>

#include <cstdint>
#include <memory>

#include "app/admin/frame_affichage.h"
#include "ui/dialogs/formes/skin_frame.h"
#include "ui/lists/touche_validation.h"

class IOperationsAdmin;
class TBaseUtilisateurs;
class TKrnPanel;
class TKSSkinListe;
class TKSSkinPanelTitre;
class TModeleListeUtilisateurs;
enum class EColonneUtilisateurs;

class TFicheListeUtilisateurs : public TKSSkinFrame, public IFrameAffichage {
  public:
    TFicheListeUtilisateurs(QWidget* Proprietaire, TBaseUtilisateurs& Base, IOperationsAdmin& Operations,
                            IEcranPrincipal& Ecran, TKSbsSkinData* SkinData);
    ~TFicheListeUtilisateurs() override;

    void Actualiser() override;

    TModeleListeUtilisateurs& Modele() { return *Modele_; }
    TKrnPanel& PanelPrincipal() { return *PanelPrincipal_; }
    TKSSkinPanelTitre& PanelTitre() { return *PanelTitre_; }
    TKSSkinListe& ListeUtilisateurs() { return *Liste_; }
    // The grid row of the model's row Index, and back (-1 outside the data rows).
    int LigneDeIndex(int Index) const;
    int IndexDeLigne(int Ligne) const;

  protected:
    void resizeEvent(QResizeEvent* Evenement) override;

  private:
    void DefinirColonnes();
    void PanelPrincipalPostResize();
    void Rafraichir();
    // The hint of a row's picture (columns "02" and "04", 1-based column and data row), empty elsewhere.
    QString HintImage(TKSSkinListe& Liste, std::int32_t Colonne, std::int32_t Ligne,
                      QString& NomColonne) const;
    void SaisirCellule(EColonneUtilisateurs Colonne, int ColonneGrille, int Ligne, bool& Continuer,
                       TypeToucheDeValidation& Touche);
    // Enters one cell of the model's row Index and validates it through the model: the row's index
    // afterwards (-1 when it went meanwhile), or a negative value below -1 when the entry was cancelled or
    // refused.
    int SaisirLigne(EColonneUtilisateurs Colonne, int ColonneGrille, int Index,
                    TypeToucheDeValidation& Touche);
    // The creation chain after the code: the new user's name, then its password, on its row.
    void ContinuerCreation(std::int32_t Numero);
    int ColonneGrille(EColonneUtilisateurs Colonne) const;
    void Selectionner(std::int32_t Numero);
    void Supprimer();

    std::unique_ptr<TModeleListeUtilisateurs> Modele_;
    TKrnPanel* PanelPrincipal_ = nullptr;
    TKSSkinPanelTitre* PanelTitre_ = nullptr;
    TKSSkinListe* Liste_ = nullptr;
    QImage Coche_, Verrou_;
    // The user of the single selected row (0: none), followed when rows move.
    std::int32_t NumeroSelectionne_ = 0;
    // The user and column of the last entry of a chain, for its continuation.
    std::int32_t NumeroSaisi_ = 0;
    EColonneUtilisateurs ColonneSaisie_{};
};
