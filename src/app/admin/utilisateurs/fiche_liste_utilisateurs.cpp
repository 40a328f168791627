/*
 * Shows the users of a TModeleListeUtilisateurs in a skinned list and runs the in-place entries
 * that edit them. The grid has two fixed rows, the titles and then the creation line, above one
 * row per model row, so grid row = model index + 2. Every painter and handler converts through
 * LigneDeIndex and IndexDeLigne. Entries go from SaisirCellule to SaisirLigne and then to the
 * model's Valider calls; a new code typed on the creation line chains into ContinuerCreation for
 * the name and the password. The model's SurChangement calls Rafraichir, which resizes the grid
 * and moves the selection after its user, kept in NumeroSelectionne_ by number rather than by row.
 */
#include "app/admin/utilisateurs/fiche_liste_utilisateurs.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <array>

#include "app/admin/utilisateurs/modele_liste_utilisateurs.h"
#include "app/admin/utilisateurs/textes_admin_utilisateurs.h"
#include "platform/text/texte_cp1252.h"
#include "ui/controls/dessin.h"
#include "ui/controls/dessin_texte.h"
#include "ui/controls/panel_krn.h"
#include "ui/controls/panel_titre.h"
#include "ui/images/images_module.h"
#include "ui/lists/saisie/regles_nombre.h"
#include "ui/lists/saisie/saisie_en_place.h"
#include "ui/lists/skinnee/skin_liste.h"
#include "ui/texte_qt.h"

namespace {

// Pixels, used both as the panel's border width and as the offset of the title and the list in
// PanelPrincipalPostResize.
constexpr int kBordurePanel = 3;
// Row 0 holds the titles and row 1 the creation line; data rows start at grid row 2.
constexpr int kLignesFixes = 2;
constexpr int kHauteurLigne = 19;
constexpr TCouleur kCouleurFixe = 15073278;
// Most characters an entry accepts: 3 for a code, 32 for a name, 12 for a password.
constexpr int kLongueurCode = 3, kLongueurNom = 32, kLongueurMotDePasse = 12;
// Left offset of the tick picture within its cell, in pixels.
constexpr int kMargeCoche = 7;
// SaisirLigne: the entry was cancelled or refused.
constexpr int kSaisieAbandonnee = -2;

// One grid column: Nom is the identifier that NomColonneAffichee returns and that handlers compare
// against, Titre and Bulle are translation keys, and a null Bulle gives the column no header hint.
struct TDefinitionColonne {
    const char* Nom;
    EColonneUtilisateurs Colonne;
    int Largeur;
    const char* Titre;
    const char* Bulle;
};

// The table's order is the grid's column order; ColonneGrille searches it to map a model column to
// its grid position.
constexpr std::array<TDefinitionColonne, 5> kColonnes{{
    {"00", EColonneUtilisateurs::Code, 60, "EcrListeUtilisateursCode", nullptr},
    {"01", EColonneUtilisateurs::Nom, 160, "ListeUtilisateursVelConstNom", nullptr},
    {"02", EColonneUtilisateurs::Administrateur, 32, "ListeUtilisateursVelConstAdministrateurs",
     "ListeUtilisateursAutorisesAdministrateurs"},
    {"03", EColonneUtilisateurs::MotDePasse, 160, "EcrListeUtilisateursMotDePasse", nullptr},
    {"04", EColonneUtilisateurs::Verrou, 20, "EcrListeUtilisateursV",
     "EcrListeUtilisateursHintVerrouillageMotDePasse"},
}};

// Translates a key through the admin texts, then turns the CP1252 result into a QString.
QString TexteUtilisateurs(const char* Cle) {
    return TexteQtCp1252(TraductionAdmin(Cle));
}

// The reverse way, for text typed in a field before it reaches the model.
std::string Cp1252(const QString& Texte) {
    return plateforme::Utf16VersCp1252(Texte.toStdU16String());
}

// TRectListe keeps edges while QRect wants a size: Left 10 and Right 70 give a width of 60.
QRect RectQtUtilisateurs(const TRectListe& R) {
    return QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
}

}  // namespace

TFicheListeUtilisateurs::TFicheListeUtilisateurs(QWidget* Proprietaire, TBaseUtilisateurs& Base,
                                                 IOperationsAdmin& Operations, IEcranPrincipal& Ecran,
                                                 TKSbsSkinData* SkinData)
    : TKSSkinFrame(Proprietaire),
      Modele_(std::make_unique<TModeleListeUtilisateurs>(Base, Operations, Ecran.UtilisateurConnecte())) {
    // A picture that fails to load stays null, and the data painter then draws nothing for it.
    Coche_ = ChargerImageRessource(TClasseGraphique::Png, "COCHEVERTE");
    Verrou_ = ChargerImageRessource(TClasseGraphique::Png, "VERROUROUGE");

    PanelPrincipal_ = new TKrnPanel(this);
    PanelPrincipal_->SetBevelOuter(TBiseauPanel::bvNone);
    PanelPrincipal_->SetBorderWidth(kBordurePanel);
    // Any resize of the panel lays out the title and the list again.
    PanelPrincipal_->OnPostResize = [this](QWidget*) { PanelPrincipalPostResize(); };

    PanelTitre_ = new TKSSkinPanelTitre(PanelPrincipal_);
    PanelTitre_->SetTypeTitre(EnumTypeTitre::TT_Principal);
    PanelTitre_->SetCaption(TexteUtilisateurs("VelConstUtilisateurs1"));
    PanelTitre_->SetBoutonAide(true);
    PanelTitre_->SetIdentifiantAide(QStringLiteral("MFicheUtilisateurs"));
    // A title that changes height moves the list's top, so the same layout runs.
    PanelTitre_->SurHauteurChange = [this](QWidget*, int, int) { PanelPrincipalPostResize(); };

    Liste_ = new TKSSkinListe(PanelPrincipal_);
    Liste_->SetFixedCols(0);
    Liste_->SetDefaultRowHeight(kHauteurLigne);
    Liste_->SetDefaultMinColWidth(5);
    Liste_->SetFixedColor(kCouleurFixe);
    Liste_->SetKrnOptions(OptionKrn(AvecCreation) | OptionKrn(AvecSuppression) | OptionKrn(AvecModification));
    Liste_->SetLibelleCreationCourt(TexteUtilisateurs("EcrListeUtilisateursCliquez"));
    Liste_->SetLibelleCreationLong(TexteUtilisateurs("EcrListeUtilisateursCliquez"));
    DefinirColonnes();
    // The two pictures say what they mean: the column's hint over the header (right button) and over a
    // row's picture.
    Liste_->SetShowKrnHint(true);
    Liste_->SetShowHint(true);
    // HintImage also fills in the column name that the list asks for.
    Liste_->SurAccederHint = [this](TKSSkinListe& L, std::int32_t AColonne, std::int32_t ALigne,
                                    QString& NomColonne,
                                    int&) { return HintImage(L, AColonne, ALigne, NomColonne); };
    // Only the two picture columns show hints at all.
    Liste_->SurAutoriserHint = [](TKSSkinListe&, std::int32_t, const QString& NomColonne) {
        return NomColonne == QLatin1String("02") || NomColonne == QLatin1String("04");
    };
    // The row count is set before the fixed-row count, leaving one row below the two fixed ones
    // until Rafraichir sets the real count.
    Liste_->SetRowCount(kLignesFixes + 1);
    Liste_->SetFixedRows(kLignesFixes);

    // Returning false keeps the entry from opening, while true lets the column's entry procedure
    // run. Cellule.X is 0-based and NomColonneAffichee takes a 1-based column, hence the + 1.
    Liste_->SurRequeteModification = [this](TKSSkinListe&, TListCoord Cellule) {
        // The two flags are toggled, not entered.
        const QString nom = Liste_->NomColonneAffichee(Cellule.X + 1);
        // This is -1 on the fixed rows, so a double click there toggles nothing.
        const int index = IndexDeLigne(Cellule.Y);
        if (nom == QLatin1String("02")) {
            if (index >= 0) Modele_->BasculerAdministrateur(index);
            return false;
        }
        if (nom == QLatin1String("04")) {
            if (index >= 0) Modele_->BasculerModifiable(index);
            return false;
        }
        return true;
    };
    Liste_->SurSuppression = [this](TKSSkinListe&) { Supprimer(); };
    // The row given is a grid row; on a fixed row IndexDeLigne passes -1 to TexteFantome.
    Liste_->SurAccederInfoFantome = [this](TKSSkinListe&, std::int32_t, std::int32_t Ligne) {
        return TexteQtCp1252(Modele_->TexteFantome(IndexDeLigne(Ligne)));
    };
    Liste_->SurSelection = [this](TKSSkinListe&) {
        // Reset first, so any selection other than exactly one valid row leaves 0.
        // LigneSelectionnee counts data rows from 1, as Selectionner's index + 1 shows, so
        // subtracting 1 gives the model index.
        NumeroSelectionne_ = 0;
        if (Liste_->NombreLignesSelectionnees() == 1) {
            const int index = static_cast<int>(Liste_->LigneSelectionnee(1)) - 1;
            if (index >= 0 && index < Modele_->Nombre()) NumeroSelectionne_ = Modele_->Ligne(index).Numero;
        }
    };
    Liste_->SurContinuerEdition = [this](TKrnStringList&, TListCoord Cellule, TypeToucheDeValidation Touche,
                                         TListCoord& Offset) {
        // Only Enter on a data row, after an entry that set NumeroSaisi_, changes the move; Tab
        // and the other keys keep the list's own move.
        if (Touche != tvRetour || Cellule.Y < kLignesFixes || NumeroSaisi_ == 0) return;
        // Enter: the same column of the next row that lacks the value, or the end of the chain.
        const int suivante = Modele_->LigneSuivante(ColonneSaisie_, Modele_->IndexDe(NumeroSaisi_));
        // Example: an entry on grid row 4 whose next row lacking the value is index 4 lands on row
        // 6, so Offset is {0, 2}. When there is no such row, Offset points at row -1, above the
        // grid.
        Offset =
            suivante >= 0 ? TListCoord{0, LigneDeIndex(suivante) - Cellule.Y} : TListCoord{0, -Cellule.Y - 1};
    };
    // Every change notice from the model repaints through Rafraichir.
    Modele_->SurChangement = [this] { Rafraichir(); };

    if (SkinData) SetKSSkinData(SkinData);
    // Applied again whenever skin data arrives later, so the panel keeps the frame's skinned
    // background.
    OnPostInitSkinData = [this](TKSbsSkinData*) {
        PanelPrincipal_->SetColor(palette().color(backgroundRole()));
    };
    // Covers the case with no skin data, and the time before any arrives.
    PanelPrincipal_->SetColor(palette().color(backgroundRole()));
    // Sizes the grid to the model's rows at once.
    Rafraichir();
}

TFicheListeUtilisateurs::~TFicheListeUtilisateurs() {
    // The model's notifications must not reach the widgets being destroyed, and the widgets, whose handlers
    // read the model, go while it still exists.
    Modele_->SurChangement = nullptr;
    // Members such as Modele_ are destroyed before the QWidget base deletes its children. The
    // panel, and the list under it, are therefore deleted here, while the model is still alive.
    delete PanelPrincipal_;
}

// Example: model index 0 is grid row 2.
int TFicheListeUtilisateurs::LigneDeIndex(int Index) const {
    return Index + kLignesFixes;
}

// Example: grid row 1, the creation line, gives -1, as does any row at or past 2 + Nombre().
int TFicheListeUtilisateurs::IndexDeLigne(int Ligne) const {
    const int index = Ligne - kLignesFixes;
    return index >= 0 && index < Modele_->Nombre() ? index : -1;
}

void TFicheListeUtilisateurs::DefinirColonnes() {
    Liste_->SupprimerColonnes();
    // A column is at least as wide as its bold header (the cell's 2-pixel margins and the grid line
    // included), whatever the font: the designed widths were measured in another system's font.
    QFont gras = Liste_->font();
    gras.setBold(true);
    const QFontMetrics mesures(gras);
    // Each definition yields a header painter and a data painter, plus an entry procedure for the
    // editable columns.
    for (const TDefinitionColonne& d : kColonnes) {
        const EColonneUtilisateurs colonne = d.Colonne;
        // The title is translated once, when the column is made, and held by the lambda.
        auto entete = [Titre = TexteUtilisateurs(d.Titre)](TKrnStringListeNoyau&, QPainter& p, std::int32_t,
                                                           std::int32_t Ligne, TListKrnDrawState,
                                                           const TRectListe& R) {
            // Only row 0 carries titles; the creation line on row 1 is not drawn by this painter.
            if (Ligne != 0) return;
            QFont gras = p.font();
            gras.setBold(true);
            p.setFont(gras);
            DessinerTexteCellule(p, RectQtUtilisateurs(R), 2, kFormatCentre | kFormatCentreVertical, Titre,
                                 2);
        };
        auto donnees = [this, colonne](TKrnStringListeNoyau&, QPainter& p, std::int32_t, std::int32_t Ligne,
                                       TListKrnDrawState Etat, const TRectListe& R) {
            // Fixed rows are skipped here; the header painter handles row 0.
            const int index = IndexDeLigne(Ligne);
            if (index < 0) return;
            const QRect r = RectQtUtilisateurs(R);
            // The grey fill comes before the content, so text and pictures stay on top; a selected
            // cell keeps the selection colour.
            if (!(Etat & gdSelected) && !Modele_->CelluleModifiable(colonne, index)) {
                p.setBrush(CouleurQt(CouleurFondListeSkinee(Liste_->Liste())));
                p.fillRect(r, p.brush());
            }
            const TLigneListeUtilisateurs& l = Modele_->Ligne(index);
            // Centres the picture vertically and skips a null one.
            const auto image = [&](const QImage& i, int x) {
                if (!i.isNull()) p.drawImage(x, r.y() + (r.height() - i.height()) / 2, i);
            };
            switch (colonne) {
                case EColonneUtilisateurs::Code:
                    DessinerTexteCellule(p, r, 2, kFormatGauche | kFormatCentreVertical,
                                         TexteQtCp1252(l.Code), 2);
                    break;
                case EColonneUtilisateurs::Nom:
                    DessinerTexteCellule(p, r, 2, kFormatGauche | kFormatCentreVertical, TexteQtCp1252(l.Nom),
                                         2);
                    break;
                case EColonneUtilisateurs::Administrateur:
                    if (l.PeutAdministrer) image(Coche_, r.x() + kMargeCoche);
                    break;
                case EColonneUtilisateurs::MotDePasse: {
                    // The mask is drawn in Arial at the current font's pixel size. A font set in
                    // points reports a pixel size of -1, and 12 pixels are used then.
                    QFont arial(QStringLiteral("Arial"));
                    arial.setPixelSize(p.font().pixelSize() > 0 ? p.font().pixelSize() : 12);
                    p.setFont(arial);
                    DessinerTexteCellule(p, r, 2, kFormatGauche | kFormatCentreVertical,
                                         QString::fromLatin1(Modele_->Masque(index)), 2);
                    break;
                }
                case EColonneUtilisateurs::Verrou:
                    // Centred horizontally, unlike the tick, which sits at a fixed left offset.
                    if (!l.MotDePasseModifiable) image(Verrou_, r.x() + (r.width() - Verrou_.width()) / 2);
                    break;
            }
        };
        // Left empty for the two flag columns, which are toggled in SurRequeteModification rather
        // than entered.
        TProcSaisieColonne saisie;
        if (colonne == EColonneUtilisateurs::Code || colonne == EColonneUtilisateurs::Nom ||
            colonne == EColonneUtilisateurs::MotDePasse)
            saisie = [this, colonne](TKrnStringListeNoyau&, std::int32_t Colonne, std::int32_t Ligne,
                                     bool& Continuer, TypeToucheDeValidation& Touche) {
                SaisirCellule(colonne, Colonne, Ligne, Continuer, Touche);
            };
        // Example: if the bold "Adm" measures 30 pixels, the column gets max(32, 36) = 36.
        const int largeur = std::max(d.Largeur, mesures.horizontalAdvance(TexteUtilisateurs(d.Titre)) + 6);
        Liste_->AjouterColonne(QString::fromLatin1(d.Nom), largeur,
                               d.Bulle ? TexteUtilisateurs(d.Bulle) : QString(), saisie, donnees, {}, entete);
    }
}

QString TFicheListeUtilisateurs::HintImage(TKSSkinListe& Liste, std::int32_t Colonne, std::int32_t Ligne,
                                           QString& NomColonne) const {
    // Filled before any check, so the caller has the column name even when no hint is returned.
    NomColonne = Liste.NomColonneAffichee(Colonne);
    // Ligne counts data rows from 1 here, unlike the grid rows that IndexDeLigne takes.
    const int index = Ligne - 1;
    if (index < 0 || index >= Modele_->Nombre()) return {};
    const TLigneListeUtilisateurs& l = Modele_->Ligne(index);
    // These conditions match the painter's own, so a hint shows only over a drawn picture.
    if (NomColonne == QLatin1String("02") && l.PeutAdministrer)
        return TexteUtilisateurs("ListeUtilisateursAutorisesAdministrateurs");
    if (NomColonne == QLatin1String("04") && !l.MotDePasseModifiable)
        return TexteUtilisateurs("EcrListeUtilisateursHintVerrouillageMotDePasse");
    return {};
}

void TFicheListeUtilisateurs::SaisirCellule(EColonneUtilisateurs Colonne, int ColonneGrille, int Ligne,
                                            bool& Continuer, TypeToucheDeValidation& Touche) {
    // Cleared first, so an entry that fails, or one made on the creation line, leaves
    // SurContinuerEdition nothing to chain from.
    NumeroSaisi_ = 0;
    ColonneSaisie_ = Colonne;
    // kLignesFixes - 1 is grid row 1, the creation line.
    if (Ligne == kLignesFixes - 1) {
        // The creation line enters the code of a new user; once the server has created it, its name and
        // then its password are entered on its row, and the creation ends.
        Touche = tvRetour;
        // On the creation line only the code column opens a field; the other columns return at
        // once.
        if (Colonne != EColonneUtilisateurs::Code) return;
        QString texte;
        Touche = tvAucune;
        // Validated by Enter only, with the code's 3-character limit. A cancelled field stops the
        // list's chain.
        if (!SaisirTexteDansCellule(Liste_->Liste(), tdsTexte, ColonneGrille, texte, Touche,
                                    &ValidationParRetour, true, true, kLongueurCode, Ligne)) {
            Continuer = false;
            return;
        }
        // The index -1 asks the model for a creation with this code. NumeroCree then gives the new
        // user's number, 0 when none was made.
        Modele_->ValiderCode(-1, Cp1252(texte));
        const std::int32_t cree = Modele_->NumeroCree();
        // The name and password chain runs here, on the new row, so the list is told not to
        // continue on its own.
        if (cree != 0 && Touche != tvAucune) {
            ContinuerCreation(cree);
            Continuer = false;
            return;
        }
        // With no key the chain stops; after a key, Continuer is left for the list to decide.
        if (Touche == tvAucune) Continuer = false;
        return;
    }
    const int index = IndexDeLigne(Ligne);
    // A row outside the data opens no field.
    if (index < 0) {
        Continuer = false;
        return;
    }
    // Read before the entry, since the row may move while its field is open.
    const std::int32_t numero = Modele_->Ligne(index).Numero;
    const int courant = SaisirLigne(Colonne, ColonneGrille, index, Touche);
    if (courant == kSaisieAbandonnee) {
        Continuer = false;
        return;
    }
    // Recorded only after an entry that was neither cancelled nor refused, for the Enter move in
    // SurContinuerEdition.
    NumeroSaisi_ = numero;
    // A value of -1 means the row went while the field was open, so there is nothing to continue
    // from.
    if (Touche == tvAucune || courant < 0) Continuer = false;
}

int TFicheListeUtilisateurs::SaisirLigne(EColonneUtilisateurs Colonne, int ColonneGrille, int Index,
                                         TypeToucheDeValidation& Touche) {
    // The model may refuse before any field opens; the caller sees this the same way as a
    // cancellation.
    if (Modele_->RefuserSaisie(Colonne, Index)) return kSaisieAbandonnee;
    const std::int32_t numero = Modele_->Ligne(Index).Numero;
    const int ligne = LigneDeIndex(Index);
    // The field opens on the model's current text for that cell.
    QString texte = TexteQtCp1252(Modele_->TexteInitial(Colonne, Index));
    Touche = tvAucune;
    // Passwords go through the password field with 12 characters, codes and names through the text
    // field with their own limits. Both accept Enter and Tab to validate.
    const bool valide =
        Colonne == EColonneUtilisateurs::MotDePasse
            ? SaisirMotDePasseDansCellule(Liste_->Liste(), tdsTexte, ColonneGrille, texte, Touche,
                                          &ValidationParRetourEtTabulation, false, kLongueurMotDePasse, ligne)
            : SaisirTexteDansCellule(
                  Liste_->Liste(), tdsTexte, ColonneGrille, texte, Touche, &ValidationParRetourEtTabulation,
                  Colonne == EColonneUtilisateurs::Code, true,
                  Colonne == EColonneUtilisateurs::Code ? kLongueurCode : kLongueurNom, ligne);
    if (!valide) return kSaisieAbandonnee;
    // The row may have moved while the field was open: the model finds it again by its number.
    const int courant = Modele_->IndexDe(numero);
    if (courant >= 0) {
        const std::string saisi = Cp1252(texte);
        switch (Colonne) {
            case EColonneUtilisateurs::Code:
                Modele_->ValiderCode(courant, saisi);
                break;
            case EColonneUtilisateurs::Nom:
                Modele_->ValiderNom(courant, saisi);
                break;
            // Besides code and name, only the password column gets here, since only these three
            // columns have entry procedures.
            default:
                Modele_->ValiderMotDePasse(courant, saisi);
                break;
        }
    }
    // A value of -1 tells the caller the row is gone and nothing was validated.
    return courant;
}

void TFicheListeUtilisateurs::ContinuerCreation(std::int32_t Numero) {
    for (const EColonneUtilisateurs colonne : {EColonneUtilisateurs::Nom, EColonneUtilisateurs::MotDePasse}) {
        // Looked up again on each pass, because validating the name can move the row.
        const int index = Modele_->IndexDe(Numero);
        const int grille = ColonneGrille(colonne);
        // A user who is gone, or a column that is not shown, ends the chain quietly.
        if (index < 0 || grille < 0) return;
        // Selects the new row before its field opens, which also sets NumeroSelectionne_ to the
        // new user.
        Selectionner(Numero);
        TypeToucheDeValidation touche = tvAucune;
        // Escape, or a click elsewhere, ends the chain.
        if (SaisirLigne(colonne, grille, index, touche) < 0 || touche == tvAucune) return;
    }
}

// Returns the 0-based grid column, or -1 when the column's name is not displayed;
// NomColonneAffichee takes the column 1-based, hence i + 1.
int TFicheListeUtilisateurs::ColonneGrille(EColonneUtilisateurs Colonne) const {
    for (const TDefinitionColonne& d : kColonnes)
        if (d.Colonne == Colonne)
            for (int i = 0; i < Liste_->NombreColonnes(); ++i)
                if (Liste_->NomColonneAffichee(i + 1) == QLatin1String(d.Nom)) return i;
    return -1;
}

// The selection counts data rows from 1, hence index + 1.
void TFicheListeUtilisateurs::Selectionner(std::int32_t Numero) {
    const int index = Modele_->IndexDe(Numero);
    if (index < 0) return;
    Liste_->ViderSelection();
    Liste_->Noyau().SelectionnerLigne(static_cast<std::uint32_t>(index + 1));
    NumeroSelectionne_ = Numero;
}

void TFicheListeUtilisateurs::Supprimer() {
    // Only a single selected row is deleted; with none or several, nothing happens.
    if (Liste_->NombreLignesSelectionnees() != 1) return;
    const int index = static_cast<int>(Liste_->LigneSelectionnee(1)) - 1;
    if (index < 0 || index >= Modele_->Nombre()) return;
    // The selection is cleared only when the model reports the deletion, but the repaint follows
    // either way.
    if (Modele_->Supprimer(index)) {
        Liste_->ViderSelection();
        NumeroSelectionne_ = 0;
    }
    Rafraichir();
}

void TFicheListeUtilisateurs::Rafraichir() {
    // Example: 5 users give 7 grid rows; the count is set only when it differs.
    const int lignes = kLignesFixes + Modele_->Nombre();
    if (Liste_->RowCount() != lignes) Liste_->SetRowCount(lignes);
    // The selection follows its user when rows move.
    if (NumeroSelectionne_ != 0 && Liste_->NombreLignesSelectionnees() == 1) {
        const int index = Modele_->IndexDe(NumeroSelectionne_);
        const int selectionne = static_cast<int>(Liste_->LigneSelectionnee(1)) - 1;
        // Kept in a local and written back at the end. If the selection calls below run
        // SurSelection, that handler resets NumeroSelectionne_ to 0.
        const std::int32_t numero = NumeroSelectionne_;
        // The user is gone, so no row stays selected and the number drops to 0.
        if (index < 0) {
            Liste_->ViderSelection();
        } else if (index != selectionne) {
            Liste_->ViderSelection();
            Liste_->Noyau().SelectionnerLigne(static_cast<std::uint32_t>(index + 1));
        }
        NumeroSelectionne_ = index < 0 ? 0 : numero;
    }
    // Repaints every cell, since the painters read the model directly.
    Liste_->Liste().Invalider();
}

void TFicheListeUtilisateurs::Actualiser() {
    // Rafraichir runs here only when the model's Actualiser returns false.
    if (!Modele_->Actualiser()) Rafraichir();
}

void TFicheListeUtilisateurs::resizeEvent(QResizeEvent* Evenement) {
    TKSSkinFrame::resizeEvent(Evenement);
    // The panel fills the frame; its OnPostResize then places the title and the list.
    PanelPrincipal_->setGeometry(rect());
}

void TFicheListeUtilisateurs::PanelPrincipalPostResize() {
    // Example: a panel 300 pixels wide gives the title 294 pixels. A negative width is held at 0.
    const int l = PanelPrincipal_->width() - 2 * kBordurePanel;
    PanelTitre_->setGeometry(kBordurePanel, kBordurePanel, std::max(l, 0), PanelTitre_->height());
    const int haut = PanelTitre_->geometry().bottom() + 1;
    // The list takes the width its columns need, not the panel's, and the height left between the
    // title and the bottom border. Example: a panel 120 high with the title's bottom at 30 gives a
    // top of 31 and a height of 120 - 31 - 3 = 86.
    Liste_->setGeometry(kBordurePanel, haut, Liste_->LargeurNecessaire(),
                        std::max(PanelPrincipal_->height() - haut - kBordurePanel, 0));
}
