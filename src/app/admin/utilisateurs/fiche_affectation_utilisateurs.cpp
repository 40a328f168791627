/*
 * Shows the assignments model in two skinned lists, each in its own panel under a title. The left
 * list holds the server profiles. Selecting one hands its index to the model, and Rafraichir then
 * resizes both lists from the model's counts and sets the left selection back to the model's
 * choice; Rafraichissement_ makes the selection handler ignore the changes Rafraichir makes
 * itself. The right list draws the model's rows: a header spans both columns with a picture and a
 * bold name, and a user row is indented. A left press and release on two different rows asks the
 * model to move a row. A press and release on the same row, when that row is a selected header,
 * opens the user selection screen. Any change the model reports through SurChangement repaints the
 * frame.
 */
#include "app/admin/utilisateurs/fiche_affectation_utilisateurs.h"

#include <QFont>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

#include "app/admin/utilisateurs/modele_affectation_utilisateurs.h"
#include "app/admin/utilisateurs/textes_admin_utilisateurs.h"
#include "ui/controls/dessin_texte.h"
#include "ui/controls/panel_titre.h"
#include "ui/images/images_module.h"
#include "ui/lists/fantome.h"
#include "ui/lists/saisie_en_cours.h"
#include "ui/lists/skinnee/skin_liste.h"
#include "ui/navigation/ecran_selec.h"
#include "ui/skin/skin_data.h"
#include "ui/texte_qt.h"

namespace {

// Pixel sizes. The right list keeps a width of 300 whatever the width of its panel.
constexpr int kLargeurGauche = 250;
constexpr int kEcartPanels = 10;
constexpr int kEcartTitreListe = 5;
constexpr int kLargeurListeDroite = 300;
// A header's text box is code plus name wide, 60 + 150 = 210 pixels.
constexpr int kLargeurCode = 60, kLargeurNom = 150;
constexpr int kMargeImage = 4, kDecalageNom = 20;

// A translated admin text, converted from cp1252 to a QString.
QString Texte(const char* Cle) {
    return TexteQtCp1252(TraductionAdmin(Cle));
}

// Width and height come from the edge differences; a rectangle from Left 10 to Right 70 gives
// width 60.
QRect RectQt(const TRectListe& R) {
    return QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
}

// Column titles are drawn bold and centred both ways in their cell.
void DessinerTitre(QPainter& p, const TRectListe& R, const QString& Titre) {
    QFont gras = p.font();
    gras.setBold(true);
    p.setFont(gras);
    DessinerTexteCellule(p, RectQt(R), 2, kFormatCentre | kFormatCentreVertical, Titre, 2);
}

// The list settings both lists share: no fixed column, one header row, rows of the list's default height.
void PreparerListe(TKSSkinListe& Liste, TKrnOptions Options) {
    Liste.SetFixedCols(0);
    Liste.SetKrnOptions(Options);
    // The extraction and selection labels of the skinned list are hidden.
    Liste.LibelleExtraction().SetVisible(false);
    Liste.LibelleSelection().SetVisible(false);
}

}  // namespace

TFicheListesAffectationUtilisateurs::TFicheListesAffectationUtilisateurs(QWidget* Proprietaire,
                                                                         TBaseUtilisateurs& Base,
                                                                         IOperationsAdmin& Operations,
                                                                         IEcranPrincipal& Ecran,
                                                                         TKSbsSkinData* SkinData)
    : TKSSkinFrame(Proprietaire),
      Base_(Base),
      Modele_(
          std::make_unique<TModeleAffectationUtilisateurs>(Base, Operations, Ecran.UtilisateurConnecte())),
      Requetes_(std::make_unique<TRequetesAffectationAdmin>(Operations)) {
    // The skin's bitmap is used first. The module resource is loaded only when there is no skin
    // data or the skin has no such bitmap.
    if (SkinData != nullptr)
        if (const QImage* image = SkinData->ChercherBitmap("+AjoutItem")) AjoutItem_ = *image;
    if (AjoutItem_.isNull()) AjoutItem_ = ChargerImageRessource(TClasseGraphique::Bitmap, "+AjoutItem");

    // The titles and lists are children of their panel, so deleting the two panels deletes every
    // widget built here.
    PanelGauche_ = new QWidget(this);
    TitreGauche_ = new TKSSkinPanelTitre(PanelGauche_);
    TitreGauche_->SetTypeTitre(EnumTypeTitre::TT_Secondaire);
    ListeGauche_ = new TKSSkinListe(PanelGauche_);
    PreparerListe(*ListeGauche_, 0);

    PanelDroit_ = new QWidget(this);
    TitreDroit_ = new TKSSkinPanelTitre(PanelDroit_);
    TitreDroit_->SetTypeTitre(EnumTypeTitre::TT_Principal);
    TitreDroit_->SetCaption(TexteQtCp1252(Modele_->TitreDroit()));
    TitreDroit_->SetBoutonAide(true);
    TitreDroit_->SetIdentifiantAide(QStringLiteral("MFicheAffectationUtilisateurs"));
    ListeDroite_ = new TKSSkinListe(PanelDroit_);
    // Only the right list accepts Delete; the left list gets no options.
    PreparerListe(*ListeDroite_, OptionKrn(AvecSuppression));
    // Each list starts 5 pixels below its title, so the layout is redone whenever a title's height
    // changes.
    for (TKSSkinPanelTitre* t : {TitreGauche_, TitreDroit_})
        t->SurHauteurChange = [this](QWidget*, int, int) { Disposer(); };

    DefinirColonnes();

    // Row 0 is the column title, so list row 1 is model index 0. Zero or several selected rows
    // give -1. Changing the server profile changes the right list's rows, so its selection and the
    // chosen user profile are cleared first.
    ListeGauche_->SurSelection = [this](TKSSkinListe& L) {
        if (Rafraichissement_) return;
        const int index =
            L.NombreLignesSelectionnees() == 1 ? static_cast<int>(L.LigneSelectionnee(1)) - 1 : -1;
        ListeDroite_->ViderSelection();
        ProfilUtilisateur_ = 0;
        Modele_->SelectionnerProfilServeur(index);
        Rafraichir();
    };
    ListeDroite_->SurSelection = [this](TKSSkinListe& L) {
        // The chosen user profile is taken only from a single selected row; the model gives the
        // profile for that row.
        ProfilUtilisateur_ = L.NombreLignesSelectionnees() == 1
                                 ? Modele_->ProfilDeLigne(static_cast<int>(L.LigneSelectionnee(1)) - 1)
                                 : 0;
    };
    ListeDroite_->SurSuppression = [this](TKSSkinListe& L) {
        // Only one selected row can be deleted. The selection is cleared only when the model
        // reports that the deletion went ahead, and the lists are repainted either way.
        if (L.NombreLignesSelectionnees() != 1) return;
        if (Modele_->Supprimer(static_cast<int>(L.LigneSelectionnee(1)) - 1)) L.ViderSelection();
        Rafraichir();
    };
    ListeDroite_->SurAccederInfoFantome = [this](TKSSkinListe&, std::int32_t, std::int32_t Ligne) {
        // The ghost text comes from the model, by model index rather than list row.
        return TexteQtCp1252(Modele_->TexteFantome(Ligne - ListeDroite_->FixedRows()));
    };
    // Only the left button counts: the press records the row and the release decides between a
    // move and a click.
    ListeDroite_->OnMouseDown = [this](TKSSkinListe&, TBoutonListe Bouton, unsigned, int, int Y) {
        if (Bouton == TBoutonListe::Gauche) SourisEnfoncee(Y);
    };
    ListeDroite_->OnMouseUp = [this](TKSSkinListe&, TBoutonListe Bouton, unsigned, int X, int Y) {
        if (Bouton == TBoutonListe::Gauche) SourisRelachee(X, Y);
    };
    // Changes the model reports, such as those that follow the base's notifications, repaint the
    // lists and the left title.
    Modele_->SurChangement = [this] { Rafraichir(); };

    // The skin is applied after every widget exists, and the first Rafraichir follows it.
    if (SkinData) SetKSSkinData(SkinData);
    Rafraichir();
}

TFicheListesAffectationUtilisateurs::~TFicheListesAffectationUtilisateurs() {
    // The widgets, whose handlers read the model, go while it still exists.
    Modele_->SurChangement = nullptr;
    // Deleting a panel also deletes its title and list, which are its Qt children.
    delete PanelGauche_;
    delete PanelDroit_;
}

void TFicheListesAffectationUtilisateurs::DefinirColonnes() {
    // Removing the columns first means a second call does not add them twice.
    ListeGauche_->SupprimerColonnes();
    const QString nom = Texte("ListesAffectationUtilisateursVelConstNom");
    ListeGauche_->AjouterColonne(
        QStringLiteral("Nom"), kLargeurGauche, {}, {},
        [this](TKrnStringListeNoyau& L, QPainter& p, std::int32_t, std::int32_t Ligne, TListKrnDrawState,
               const TRectListe& R) {
            const int index = Ligne - L.FixedRows();
            // The first draw can come before Rafraichir sets the real row count (the list starts
            // with 2 rows), so an index outside the model draws nothing.
            if (index < 0 || index >= Modele_->NombreProfilsServeur()) return;
            const TProfilServeurAffectation& s = Modele_->ProfilServeur(index);
            QFont police = p.font();
            police.setBold(s.Courant);
            p.setFont(police);
            DessinerTexteCellule(p, RectQt(R), 2, kFormatGauche | kFormatCentreVertical, TexteQtCp1252(s.Nom),
                                 2);
        },
        {},
        [nom](TKrnStringListeNoyau&, QPainter& p, std::int32_t, std::int32_t, TListKrnDrawState,
              const TRectListe& R) { DessinerTitre(p, R, nom); });
    // Until Rafraichir runs, each list has its title row and one empty row.
    ListeGauche_->SetRowCount(2);
    ListeGauche_->SetFixedRows(1);

    ListeDroite_->SupprimerColonnes();
    // Both lists use the same title text for their name column.
    const QString titres[] = {Texte("ListesAffectationUtilisateursVelConstCode"), nom};
    for (int colonne = 0; colonne < 2; ++colonne) {
        ListeDroite_->AjouterColonne(
            colonne == 0 ? QStringLiteral("Code") : QStringLiteral("Nom"),
            colonne == 0 ? kLargeurCode : kLargeurNom, {}, {},
            [this, colonne](TKrnStringListeNoyau& L, QPainter& p, std::int32_t, std::int32_t Ligne,
                            TListKrnDrawState, const TRectListe& R) {
                const TLigneAffectation l = Modele_->Ligne(Ligne - L.FixedRows());
                // A row whose Numero is 0 is left blank.
                if (l.Numero == 0) return;
                const QRect r = RectQt(R);
                if (!l.Entete) {
                    const std::string& texte = colonne == 0 ? l.Code : l.Nom;
                    DessinerTexteCellule(p, r, 2, kFormatGauche | kFormatCentreVertical,
                                         QStringLiteral("     ") + TexteQtCp1252(texte), 2);
                    return;
                }
                // A header spans both columns: each draws its part of it, from the row's left.
                const int gauche = colonne == 0 ? r.left() : r.left() - kLargeurCode - L.ListLineWidth();
                p.save();
                // The clip keeps each cell inside its own rectangle, so the two halves of the
                // picture and of the name join at the column border. save and restore undo the
                // clip and the bold font.
                p.setClipRect(r, Qt::IntersectClip);
                if (!AjoutItem_.isNull())
                    p.drawImage(gauche + kMargeImage, r.top() + kMargeImage, AjoutItem_);
                QFont gras = p.font();
                gras.setBold(true);
                p.setFont(gras);
                const QRect texte(gauche + kMargeImage + kDecalageNom, r.top(), kLargeurCode + kLargeurNom,
                                  r.height());
                p.drawText(texte, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                           TexteQtCp1252(l.Nom));
                p.restore();
            },
            {},
            [titre = titres[colonne]](TKrnStringListeNoyau&, QPainter& p, std::int32_t, std::int32_t,
                                      TListKrnDrawState,
                                      const TRectListe& R) { DessinerTitre(p, R, titre); });
    }
    ListeDroite_->SetRowCount(2);
    ListeDroite_->SetFixedRows(1);
}

void TFicheListesAffectationUtilisateurs::Rafraichir() {
    Rafraichissement_ = true;
    // The left row count is set before the selection is compared, so that row choisi + 1 exists
    // when it is selected.
    ListeGauche_->SetRowCount(1 + Modele_->NombreProfilsServeur());
    // The left selection follows the model's server profile.
    const int choisi = Modele_->IndexProfilServeurSelectionne();
    const int affiche = ListeGauche_->NombreLignesSelectionnees() == 1
                            ? static_cast<int>(ListeGauche_->LigneSelectionnee(1)) - 1
                            : -1;
    // The selection is rebuilt only when it differs from the model. If it were rebuilt on every
    // call, the list would emit its own selection events each time, which the Rafraichissement_
    // flag ignores.
    if (choisi != affiche) {
        ListeGauche_->ViderSelection();
        if (choisi >= 0) ListeGauche_->Noyau().SelectionnerLigne(static_cast<std::uint32_t>(choisi + 1));
    }
    ListeDroite_->SetRowCount(1 + Modele_->NombreLignes());
    // Rows can shift under an unchanged selection, so the chosen user profile is read again from
    // the model.
    if (ListeDroite_->NombreLignesSelectionnees() == 1)
        ProfilUtilisateur_ = Modele_->ProfilDeLigne(static_cast<int>(ListeDroite_->LigneSelectionnee(1)) - 1);
    else
        ProfilUtilisateur_ = 0;
    TitreGauche_->SetCaption(TexteQtCp1252(Modele_->TitreGauche()));
    ListeGauche_->Liste().Invalider();
    ListeDroite_->Liste().Invalider();
    Rafraichissement_ = false;
}

void TFicheListesAffectationUtilisateurs::Actualiser() {
    // Rafraichir is called here only when the model's Actualiser returns false.
    if (!Modele_->Actualiser()) Rafraichir();
}

void TFicheListesAffectationUtilisateurs::SourisEnfoncee(int Y) {
    // The row under the pointer is worked out from Y, the default row height and the first visible
    // row, so scrolling is taken into account. The release row is reset so that it cannot match an
    // earlier press.
    LigneAppui_ = TModeleAffectationUtilisateurs::LigneSousPointeur(Y, ListeDroite_->DefaultRowHeight(),
                                                                    ListeDroite_->TopRow());
    LigneRelache_ = -1;
}

void TFicheListesAffectationUtilisateurs::SourisRelachee(int X, int Y) {
    const QWidget& liste = ListeDroite_->Liste();
    // A release outside the list's widget does nothing, so dragging off the list cancels the
    // gesture.
    if (X < 0 || Y < 0 || X >= liste.width() || Y >= liste.height()) return;
    LigneRelache_ = TModeleAffectationUtilisateurs::LigneSousPointeur(Y, ListeDroite_->DefaultRowHeight(),
                                                                      ListeDroite_->TopRow());
    const int fixes = ListeDroite_->FixedRows();
    // Press and release on different rows are sent to the model as model indices, fixed rows taken
    // off. The model decides whether the move goes ahead.
    if (LigneRelache_ != LigneAppui_) {
        Modele_->Deplacer(LigneAppui_ - fixes, LigneRelache_ - fixes);
        Rafraichir();
        return;
    }
    // A click opens nothing while an entry is in progress, when no header is the single selected
    // row (user profile 0), or when the model forbids changes.
    if (EntreeEnCours() || ProfilUtilisateur_ == 0 || !Modele_->PeutModifier()) return;
    // The header's ghost, shown from the press, does not stay over the selection screen.
    DetruireFantome();
    // The selection screen's requests go through Requetes_. The lists are repainted after it
    // returns, because the requests may have changed the base.
    ChoisirUtilisateurs(Base_, &ListeDroite_->Liste(), ProfilUtilisateur_,
                        Modele_->ProfilServeurSelectionne(), Requetes_.get());
    Rafraichir();
}

void TFicheListesAffectationUtilisateurs::resizeEvent(QResizeEvent* Evenement) {
    TKSSkinFrame::resizeEvent(Evenement);
    Disposer();
}

void TFicheListesAffectationUtilisateurs::Disposer() {
    // With a 700 × 400 frame and the left panel visible, the right panel starts at 250 + 10 = 260
    // and is 440 wide. The list heights are clamped at 0 when a title is taller than the frame.
    const int h = height();
    int gauche = 0;
    if (!PanelGauche_->isHidden()) {
        PanelGauche_->setGeometry(0, 0, kLargeurGauche, h);
        TitreGauche_->setGeometry(0, 0, kLargeurGauche, TitreGauche_->height());
        const int haut = TitreGauche_->height() + kEcartTitreListe;
        ListeGauche_->setGeometry(0, haut, kLargeurGauche, std::max(h - haut, 0));
        gauche = kLargeurGauche + kEcartPanels;
    }
    const int largeur = std::max(width() - gauche, 0);
    PanelDroit_->setGeometry(gauche, 0, largeur, h);
    TitreDroit_->setGeometry(0, 0, largeur, TitreDroit_->height());
    const int haut = TitreDroit_->height() + kEcartTitreListe;
    // The right list keeps its 300-pixel width even when its panel is narrower.
    ListeDroite_->setGeometry(0, haut, kLargeurListeDroite, std::max(h - haut, 0));
}
