// The named-column list's core (TKrnStringListeNoyau): the list grid whose columns are declared by name.
// Each named column carries its width, a header hint, three drawing routines (fixed rows, creation line,
// data rows) and an entry routine; the list draws every cell through the routine of the column shown there
// and runs the two entry chains: a new record typed cell by cell on the creation line, an existing record
// changed cell by cell after a double-click.
//
// Columns: numbered from 1 in the order they are added (a number is never reused until SupprimerColonnes),
// names cut to 30 characters and compared byte for byte (the first added wins), hints cut to 255. Two
// linked lists keep the display order (grid column p shows position p + 1; ColCount always equals its
// length) and the definition order; the entry order gives the column visited at each step. An empty or
// duplicate name is warned about (Avertir) and the column is still added.
//
// Widths: a width changed by the user (or any grid width change outside a rebuild) is copied into the named
// column and raises SurTailleColonneChangee with its number; a width set through the named column rebuilds
// the grid columns without any notification.
//
// Entry chains: each cell's entry routine runs with the cell-entry flag of the list and the process-wide
// entry flag (EntreeChaineActive) set; it sets Continuer to false to end the chain and Touche to the key
// that ended its entry. The next cell's offset comes from SurContinuerEdition, else from the default moves.
// Lookups given a number or name that no column has answer -1, 0, an empty name or grid column 0's width
// and write nothing. Main thread only.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/lists/noyau_liste.h"
#include "ui/lists/touche_validation.h"

struct TNoeudListe;
struct TTeteListe;
class TKrnStringListeNoyau;

using TProcDessinColonne = std::function<void(TKrnStringListeNoyau& Liste, QPainter& Peintre, std::int32_t Colonne,
                                              std::int32_t Ligne, TListKrnDrawState Etat, const TRectListe& Rect)>;
using TProcSaisieColonne = std::function<void(TKrnStringListeNoyau& Liste, std::int32_t Colonne, std::int32_t Ligne,
                                              bool& Continuer, TypeToucheDeValidation& Touche)>;

inline constexpr int kLongueurNomColonne = 30;
inline constexpr int kLongueurBulleColonne = 255;

// True while an entry routine of a chain runs (in any list of the process).
bool EntreeChaineActive();

class TKrnStringListeNoyau : public TKrnListeNoyau {
  public:
    explicit TKrnStringListeNoyau(IVueListe& Vue, IKSHorloge* Horloge = nullptr);
    ~TKrnStringListeNoyau() override;

    std::int32_t AjouterColonne(const QString& Nom, std::int32_t Largeur, const QString& Bulle,
                                TProcSaisieColonne Saisie = {}, TProcDessinColonne Donnees = {},
                                TProcDessinColonne Creation = {}, TProcDessinColonne Entete = {});
    void SupprimerColonnes();
    std::int32_t NombreColonnes() const { return static_cast<std::int32_t>(Colonnes_.size()); }
    std::int32_t NumeroColonneAffichee(std::int32_t Position) const;
    std::int32_t NumeroColonneDefinie(std::int32_t Position) const;
    std::int32_t NumeroColonne(const QString& Nom) const;
    std::int32_t PositionDefinition(std::int32_t Numero) const;
    std::int32_t PositionAffichage(std::int32_t Numero) const;
    void DeplacerColonne(std::int32_t Numero, std::int32_t Position);
    std::int32_t LargeurColonneId(std::int32_t Numero) const;
    void DefinirLargeurColonneId(std::int32_t Numero, std::int32_t Largeur);
    std::int32_t LargeurColonne(const QString& Nom) const;
    void DefinirLargeurColonne(const QString& Nom, std::int32_t Largeur);
    QString NomColonne(std::int32_t Numero) const;
    QString NomColonneAffichee(std::int32_t Position) const;
    bool ColonneAffichee(std::int32_t Numero) const;
    // Whether the column allows entry (true when added).
    void DefinirSaisiePermise(std::int32_t Numero, bool Permise);
    void DefinirOrdreEdition(std::int32_t Numero, std::int32_t Etape);
    QString NomColonneSousX(int X) const;
    int XColonne(const QString& Nom) const;
    // Width that shows every column; the system scroll bar's width is added when the rows overflow.
    int LargeurNecessaire() const;
    QString BulleColonne(std::int32_t Colonne, std::int32_t Ligne);

    // The cell being entered by the modification chain, (-1, -1) otherwise.
    TListCoord CelluleEnSaisie() const { return EnSaisie_; }
    int HintCursor = 2;
    int NumeroCurseurHint() const override { return HintCursor; }
    // The system's vertical scroll-bar width (the widget sets it).
    int LargeurBarreSysteme = 16;

    // The warnings about column names (a modal message box in the widget; nothing when unassigned).
    std::function<void(const QString& Texte)> Avertir;
    std::function<void(TListCoord Cellule, TypeToucheDeValidation ToucheFinale, TListCoord& OffsetSuivant)>
        SurContinuerEdition;
    std::function<void()> SurTerminerEdition;
    std::function<bool()> SurTerminerCreation;
    std::function<void(std::int32_t Numero)> SurTailleColonneChangee;

    // The default offset to the next cell of each chain after a key.
    static TListCoord OffsetCreationParDefaut(TypeToucheDeValidation Touche);
    static TListCoord OffsetModificationParDefaut(TypeToucheDeValidation Touche);

  protected:
    void DessinerCellule(QPainter& Peintre, std::int32_t Colonne, std::int32_t Ligne, TRectListe& Rect,
                         TListKrnDrawState Etat) override;
    void LancerCreation(TListCoord Cellule) override;
    void LancerModification(TListCoord Cellule) override;
    QString HintColonne(std::int32_t Colonne, std::int32_t Ligne) override;
    void LargeursColonnesChangees() override;
    void ColonneDeplacee(std::int32_t De, std::int32_t A) override;

  private:
    struct TColonne;
    TColonne* Colonne(std::int32_t Numero) const;
    TColonne* ColonneAfficheeA(std::int32_t Position) const;
    bool Saisissable(std::int32_t ColonneGrille) const;
    void Reconstruire();
    // Runs one cell's entry routine with the flags set; answers the offset to the next cell, or nothing
    // when the routine ended the chain.
    bool SaisirCellule(TColonne& C, TListCoord Cellule, bool Creation, TListCoord& Offset);
    void DebutMode(TModeListe M);
    void FinMode();

    std::vector<TColonne*> Colonnes_;  // by number - 1, owned
    std::vector<std::int32_t> OrdreEdition_;  // by step - 1
    TTeteListe* Affichees_ = nullptr;
    TTeteListe* Definies_ = nullptr;
    bool Reconstruction_ = false;
    TListCoord EnSaisie_{-1, -1};
};
