/*
 * Shows the user profiles in two panels: the left lists them by name and kind, with a creation
 * line, and the right shows the selected profile's rights by category, the reason they are greyed,
 * and the automatic disconnection. All state lives in the model: each user action calls the model,
 * then redisplays from it through AfficherListe, AfficherProfil and AfficherCategorie, in that
 * order. EnAffichage_ stays set while controls are filled, so the selection and click callbacks
 * those changes fire are ignored. Elements_ holds one widget per entry of ElementsDroits(), in the
 * same order, so an index into one is an index into the other. Disposer places every control again
 * on resize, after a category is shown, and when the reason label appears or disappears.
 */
#include "app/admin/droits/fiche_profils_utilisateurs.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstring>

#include "app/admin/droits/modele_profils_utilisateurs.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "platform/text/texte_cp1252.h"
#include "timetable/calendar/methodes_conversion_chaine.h"
#include "ui/controls/cases/cases_a_cocher.h"
#include "ui/controls/cases/groupe_box.h"
#include "ui/controls/dessin.h"
#include "ui/controls/dessin_texte.h"
#include "ui/controls/panel_titre.h"
#include "ui/lists/saisie/etat_fin_saisie.h"
#include "ui/lists/saisie/regles_nombre.h"
#include "ui/lists/saisie/saisie_en_place.h"
#include "ui/lists/skinnee/skin_liste.h"
#include "ui/texte_qt.h"

namespace {

// Pixel sizes of the layout; the three row heights at the end give how far each kind of element
// moves the next one down inside its group box.
constexpr int kLargeurPanelGauche = 240;
constexpr int kEcartPanels = 10;
constexpr int kEcartTitre = 5;
constexpr int kLargeurCategories = 160;
constexpr int kLargeurColonneCategorie = 132;
constexpr int kHauteurGroupeMax = 250;
constexpr int kHauteurDeconnexion = 44;
constexpr int kHauteurLigneDroit = 17;
constexpr int kHauteurLigneLabel = 15;
constexpr int kHauteurNote = 28;

// Looks up the caption of a translation key and turns its CP1252 text into a QString.
QString TexteFiche(const char* Cle) {
    return TexteQtCp1252(TexteProfils(Cle));
}

// TRectListe keeps its right and bottom edges, so the width is Right - Left: Left 10 and Right 60
// give a 50-pixel-wide QRect.
QRect RectFiche(const TRectListe& R) {
    return QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
}

// The model takes CP1252 texts, so the typed Unicode text goes through UTF-8 back to CP1252.
std::string TexteCp1252Fiche(const QString& Texte) {
    return plateforme::Utf8VersCp1252(Texte.toStdString());
}

// A cell with the list's colours (Fond for a data row not selected) and its text.
void DessinerCelluleFiche(TKrnStringListeNoyau& L, QPainter& P, std::int32_t Colonne, std::int32_t Ligne,
                          TListKrnDrawState Etat, const TRectListe& R, TCouleur Fond, const QString& Texte) {
    // CouleursCellule may replace the default background and the text colour according to the
    // drawing state, such as a selected row.
    TCouleur fond = Fond, texte = 0;
    L.CouleursCellule(Colonne, Ligne, Etat, Fond, fond, texte);
    // Saving and restoring keeps this cell's brush and pen from carrying over to the next cell
    // drawn with the same painter.
    P.save();
    P.setBrush(CouleurQt(fond));
    P.setPen(CouleurQt(texte));
    DessinerTexteCellule(P, RectFiche(R), 2, kFormatGauche | kFormatCentreVertical, Texte, 0);
    P.restore();
}

// Header cells use the button face colour with black, centred text.
void DessinerEnteteFiche(QPainter& P, const TRectListe& R, const QString& Titre) {
    P.save();
    P.setBrush(CouleurFaceBouton());
    P.setPen(Qt::black);
    DessinerTexteCentre(P, RectFiche(R), Titre, true);
    P.restore();
}

}  // namespace

// The model is built first, in the initialiser list, because the list callbacks made in
// CreerListes read it. CreerListes also sets LargeurCategories_, which Disposer uses. Actualiser
// runs last, once every control exists.
TFicheProfilsUtilisateurs::TFicheProfilsUtilisateurs(QWidget* Proprietaire, TBaseUtilisateurs& Base,
                                                     IOperationsAdmin& Operations, IEcranPrincipal& Ecran,
                                                     TKSbsSkinData* SkinData)
    : TKSSkinFrame(Proprietaire, SkinData),
      Modele_(std::make_unique<TModeleProfilsUtilisateurs>(Base, Operations, Ecran)) {
    setObjectName(QStringLiteral("FicheProfilsUtilisateurs"));
    PanelGauche = new QWidget(this);
    PanelDroit = new QWidget(this);
    TitreProfils = new TKSSkinPanelTitre(PanelGauche);
    TitreProfils->SetCaption(TexteFiche("VelConstProfils_dutilisation2"));
    TitreProfils->SetBoutonAide(true);
    TitreProfils->SetIdentifiantAide(QStringLiteral("MFicheProfilsUtilisation"));
    TitreAutorisations = new TKSSkinPanelTitre(PanelDroit);
    TitreAutorisations->SetBoutonAide(true);
    TitreAutorisations->SetIdentifiantAide(QStringLiteral("MFicheProfil"));
    PanelDetailsAutorisations = new QWidget(PanelDroit);
    CreerListes();
    CreerDetails();
    resize(760, 460);
    Actualiser();
}

TFicheProfilsUtilisateurs::~TFicheProfilsUtilisateurs() = default;

void TFicheProfilsUtilisateurs::CreerListes() {
    // The profiles: a header row and the creation line, the name and the kind.
    TKSSkinListe& l = *(ListeProfilsUtilisateurs = new TKSSkinListe(PanelGauche));
    TKrnStringListeNoyau& n = l.Noyau();
    l.SupprimerColonnes();
    n.SetKrnOptions(OptionKrn(AvecCreation) | OptionKrn(AvecSuppression) | OptionKrn(AvecModification));
    l.SetLibelleCreationCourt(TexteFiche("EcrListeProfilsUtilisateursCliquez"));
    l.SetLibelleCreationLong(TexteFiche("EcrListeProfilsUtilisateursCliquez"));
    const QString titres[2] = {TexteFiche("VelConstNom"), TexteFiche("VelConstType1")};
    auto donnees = [this](TKrnStringListeNoyau& L, QPainter& P, std::int32_t Colonne, std::int32_t Ligne,
                          TListKrnDrawState Etat, const TRectListe& R) {
        const auto& lignes = Modele_->Lignes();
        // A list row becomes an index into the model's rows: row 3 gives index 1, the second
        // profile; header rows and rows past the end draw nothing.
        const std::int32_t i = Ligne - L.FixedRows();
        if (i < 0 || i >= static_cast<std::int32_t>(lignes.size())) return;
        const TLigneProfilUtilisateur& p = lignes[static_cast<std::size_t>(i)];
        // Profiles of the administration kind take the list's background colour; every other row
        // is white.
        const TCouleur fond = p.Genre == kGenreProfilAdministration
                                  ? CouleurFondListeSkinee(ListeProfilsUtilisateurs->Liste())
                                  : TCouleur{0xFFFFFF};
        DessinerCelluleFiche(
            L, P, Colonne, Ligne, Etat, R, fond,
            TexteQtCp1252(Colonne == 0 ? p.Nom : TModeleProfilsUtilisateurs::NomGenre(p.Genre)));
    };
    auto creation = [this](TKrnStringListeNoyau& L, QPainter& P, std::int32_t Colonne, std::int32_t Ligne,
                           TListKrnDrawState Etat, const TRectListe& R) {
        DessinerCelluleFiche(L, P, Colonne, Ligne, Etat, R, 0xFFFFFF,
                             Colonne == 0 ? ListeProfilsUtilisateurs->LibelleCreationCourt() : QString());
    };
    // The titles are captured by value because the callback outlives this function.
    auto entete = [titres](TKrnStringListeNoyau&, QPainter& P, std::int32_t Colonne, std::int32_t,
                           TListKrnDrawState,
                           const TRectListe& R) { DessinerEnteteFiche(P, R, titres[Colonne == 0 ? 0 : 1]); };
    // The name, typed in place on the creation line or over an existing row.
    auto saisieNom = [this](TKrnStringListeNoyau& L, std::int32_t C, std::int32_t R, bool& Continuer,
                            TypeToucheDeValidation& Touche) {
        // The creation line is the last fixed row; there the number is 0, so the text starts empty
        // unless the model returns a profile for it.
        const bool creation = R == L.FixedRows() - 1;
        const std::int32_t numero = creation ? 0 : NumeroDeLigne(R);
        const TLigneProfilUtilisateur* p = Modele_->Profil(numero);
        QString texte = p != nullptr ? TexteQtCp1252(p->Nom) : QString();
        Touche = tvAucune;
        // The name is typed in place, at most 32 characters; a cancelled entry stops editing and
        // leaves the model unchanged.
        if (!SaisirTexteDansCellule(ListeProfilsUtilisateurs->Liste(), tdsTexte, C, texte, Touche,
                                    ValidationParRetourEtTabulation, true, true, 32, R)) {
            Continuer = false;
            return;
        }
        Modele_->SaisirNom(numero, TexteCp1252Fiche(texte));
        // A creation ends with its name: the new row comes back from the server.
        if (creation) Continuer = false;
        Actualiser();
    };
    // The kind: switched after its question, never on the creation line.
    auto saisieGenre = [this](TKrnStringListeNoyau& L, std::int32_t, std::int32_t R, bool& Continuer,
                              TypeToucheDeValidation& Touche) {
        // The kind is never typed, so editing always stops after this cell.
        Continuer = false;
        Touche = tvAucune;
        if (R < L.FixedRows()) return;
        // A switched kind can change the family, so every group box is hidden; AfficherCategorie,
        // reached through Actualiser, shows again only the model's current group.
        if (Modele_->ChangerGenre(NumeroDeLigne(R))) {
            for (TKSSkinGroupBox* g : Groupes_)
                g->hide();
        }
        Actualiser();
    };
    // Both columns share the same painters, which choose the name or the kind from the column
    // number.
    l.AjouterColonne(QStringLiteral("Nom"), 150, titres[0], saisieNom, donnees, creation, entete);
    l.AjouterColonne(QStringLiteral("Type"), 60, titres[1], saisieGenre, donnees, creation, entete);
    // The rows are counted while none is fixed, then the first two are fixed: the header and the
    // creation line.
    n.SetFixedCols(0);
    n.SetFixedRows(0);
    l.SetRowCount(2);
    n.SetFixedRows(2);
    l.SurSelection = [this](TKSSkinListe&) { SelectionProfilChangee(); };
    // Header and creation line always allow the request; a profile row asks the model.
    auto requete = [this](TKSSkinListe& L, TListCoord Cellule) {
        if (Cellule.Y < L.FixedRows()) return true;
        return Modele_->RequeteModification(NumeroDeLigne(Cellule.Y));
    };
    l.SurRequeteModification = requete;
    l.SurRequeteSuppression = requete;
    l.SurSuppression = [this](TKSSkinListe& L) {
        if (L.NombreLignesSelectionnees() == 0) return;
        // The selection counts data rows from 1, so adding FixedRows() - 1 gives the list row:
        // selection 1 gives row 2, which NumeroDeLigne maps to the first profile.
        const std::int32_t numero =
            NumeroDeLigne(static_cast<std::int32_t>(L.LigneSelectionnee(1)) + L.FixedRows() - 1);
        // The selection is cleared only when the model accepted the deletion.
        if (Modele_->Supprimer(numero)) L.ViderSelection();
        Actualiser();
    };
    // The ghost text of a row is its profile's name, empty when the row holds no profile.
    l.SurAccederInfoFantome = [this](TKSSkinListe&, std::int32_t, std::int32_t Ligne) {
        const TLigneProfilUtilisateur* p = Modele_->Profil(NumeroDeLigne(Ligne));
        return p != nullptr ? TexteQtCp1252(p->Nom) : QString();
    };

    // The categories of the selected profile's family.
    TKSSkinListe& c = *(ListeCategorie = new TKSSkinListe(PanelDetailsAutorisations));
    TKrnStringListeNoyau& nc = c.Noyau();
    c.SupprimerColonnes();
    nc.SetKrnOptions(0);
    const QString titreCategorie = TexteFiche("VelConstCategorie");
    auto categorie = [this](TKrnStringListeNoyau& L, QPainter& P, std::int32_t Colonne, std::int32_t Ligne,
                            TListKrnDrawState Etat, const TRectListe& R) {
        // The family is read from the model at each paint, so the rows follow a kind switched
        // elsewhere.
        const auto lignes = CategoriesDroits(Modele_->SelectionConsultation());
        const std::int32_t i = Ligne - L.FixedRows();
        if (i < 0 || i >= static_cast<std::int32_t>(lignes.size())) return;
        DessinerCelluleFiche(L, P, Colonne, Ligne, Etat, R, 0xFFFFFF,
                             TexteFiche(lignes[static_cast<std::size_t>(i)].Cle));
    };
    auto enteteCategorie = [titreCategorie](TKrnStringListeNoyau&, QPainter& P, std::int32_t, std::int32_t,
                                            TListKrnDrawState, const TRectListe& R) {
        DessinerEnteteFiche(P, R, titreCategorie);
    };
    // The column fits the longest category of either family in the list's font (the designed width was
    // measured in another system's font); the list grows by as much.
    int largeurColonne = kLargeurColonneCategorie;
    const QFontMetrics mesures(c.font());
    for (const bool consultation : {false, true})
        for (const TLigneCategorie& ligne : CategoriesDroits(consultation))
            largeurColonne = std::max(largeurColonne, mesures.horizontalAdvance(TexteFiche(ligne.Cle)) + 8);
    // The list widens by as much as the column: a longest caption 150 pixels wide gives a
    // 158-pixel column and a list 160 + 158 - 132 = 186 pixels wide.
    LargeurCategories_ = kLargeurCategories + largeurColonne - kLargeurColonneCategorie;
    c.AjouterColonne(QStringLiteral("Categorie"), largeurColonne, titreCategorie, {}, categorie, {},
                     enteteCategorie);
    nc.SetFixedCols(0);
    nc.SetFixedRows(0);
    // Only the header row is fixed here; the categories follow from row 1.
    c.SetRowCount(1);
    nc.SetFixedRows(1);
    c.SurSelection = [this](TKSSkinListe& L) {
        // Selection 1 is the first category, so 1 is subtracted to get the model's row; changes
        // made while displaying are ignored.
        if (EnAffichage_ || L.NombreLignesSelectionnees() == 0) return;
        Modele_->SelectionnerLigneCategorie(static_cast<int>(L.LigneSelectionnee(1)) - 1);
        AfficherCategorie();
    };
}

// Builds one hidden group box per entry of GroupesDroits(), then places each element under the
// previous one of its own group, so group i's box is Groupes_[i].
void TFicheProfilsUtilisateurs::CreerDetails() {
    const auto groupes = GroupesDroits();
    for (const TGroupeDroits& g : groupes) {
        auto* boite = new TKSSkinGroupBox(PanelDetailsAutorisations);
        boite->setObjectName(QString::fromLatin1(g.Nom));
        boite->SetCaption(QStringLiteral(" ") + TexteFiche(g.CleTitre));
        boite->hide();
        Groupes_.push_back(boite);
    }
    // The running height of each group box: where its next element goes.
    std::vector<int> hauteurs(groupes.size(), 0);
    const auto elements = ElementsDroits();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const TElementDroits& e = elements[i];
        TKSSkinGroupBox* boite = Groupes_[static_cast<std::size_t>(e.Groupe)];
        const QRect zone = boite->ZoneClient();
        int& y = hauteurs[static_cast<std::size_t>(e.Groupe)];
        QWidget* w = nullptr;
        if (e.Index >= 0) {
            auto* cb = new TKSSkinCheckBox(boite);
            cb->SetCaption(QStringLiteral(" ") + TexteFiche(e.Cle));
            const int index = e.Index;
            // After the model takes the click, AfficherProfil refills every box, so a second box
            // of the same right and any box depending on it follow at once.
            cb->OnClick = [this, cb, index](QWidget*) {
                if (EnAffichage_) return;
                Modele_->CliquerDroit(index, cb->Checked());
                AfficherProfil();
            };
            w = cb;
        } else {
            // Labels with index -1 are bold headings; index -2 is the explanatory note, italic and
            // wrapped.
            auto* label = new QLabel(TexteFiche(e.Cle), boite);
            QFont police = label->font();
            police.setBold(e.Index == -1);
            police.setItalic(e.Index == -2);
            label->setFont(police);
            label->setWordWrap(e.Index == -2);
            w = label;
        }
        w->setObjectName(QString::fromLatin1(e.Nom));
        // Headings sit at the client area's left edge; check boxes and notes are indented by 8
        // pixels.
        w->move(zone.left() + (e.Index == -1 ? 0 : 8), zone.top() + y);
        // A heading followed by two check boxes sits at 0, 15 and 32, leaving the next element at
        // 49.
        y += e.Index == -2 ? kHauteurNote : e.Index == -1 ? kHauteurLigneLabel : kHauteurLigneDroit;
        Elements_.push_back(w);
    }

    // The reason label stays hidden until AfficherProfil has a reason to show.
    LabelRaison = new QLabel(PanelDetailsAutorisations);
    LabelRaison->setObjectName(QStringLiteral("LabelRaison"));
    LabelRaison->setWordWrap(true);
    LabelRaison->hide();
    GBDeconnexionAutomatique = new TKSSkinGroupBox(PanelDetailsAutorisations);
    GBDeconnexionAutomatique->setObjectName(QStringLiteral("GBDeconnexionAutomatique"));
    GBDeconnexionAutomatique->SetCaption(QStringLiteral(" ") +
                                         TexteFiche("EcrListeProfilsUtilisateurDeconnexionAutomatique"));
    // The caption is split around its number: the first part captions the check box, the rest
    // follows the delay box.
    const auto [avant, apres] =
        DecouperLibelleDelai(TexteProfils("EcrListeProfilsUtilisateurDelaiDeconnexion"));
    CBDeconnexionAutomatique = new TKSSkinCheckBox(GBDeconnexionAutomatique);
    CBDeconnexionAutomatique->setObjectName(QStringLiteral("CBDeconnexionAutomatique"));
    CBDeconnexionAutomatique->SetCaption(TexteQtCp1252(avant));
    CBDeconnexionAutomatique->OnClick = [this](QWidget*) {
        if (EnAffichage_) return;
        Modele_->BasculerDeconnexion();
        AfficherProfil();
    };
    // The delay is a framed label, not an editor: a click on it, caught by eventFilter, opens the
    // in-place number entry of SaisirDelai.
    EditDelaiDeconnexion = new QLabel(GBDeconnexionAutomatique);
    EditDelaiDeconnexion->setObjectName(QStringLiteral("EditDelaiDeconnexion"));
    EditDelaiDeconnexion->setFrameShape(QFrame::Box);
    EditDelaiDeconnexion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditDelaiDeconnexion->setAutoFillBackground(true);
    EditDelaiDeconnexion->setFixedSize(40, 17);
    EditDelaiDeconnexion->installEventFilter(this);
    // The trailing label is filtered too, so a click on it toggles the check box like a click on
    // its caption.
    LabelFinDeconnexionAutomatique = new QLabel(TexteQtCp1252(apres), GBDeconnexionAutomatique);
    LabelFinDeconnexionAutomatique->setObjectName(QStringLiteral("LabelFinDeconnexionAutomatique"));
    LabelFinDeconnexionAutomatique->installEventFilter(this);
}

// Returns 0 for the header, the creation line or any row past the end, the same number saisieNom
// uses for a new profile.
std::int32_t TFicheProfilsUtilisateurs::NumeroDeLigne(std::int32_t Ligne) const {
    const std::int32_t i = Ligne - ListeProfilsUtilisateurs->FixedRows();
    const auto& lignes = Modele_->Lignes();
    if (i < 0 || i >= static_cast<std::int32_t>(lignes.size())) return 0;
    return lignes[static_cast<std::size_t>(i)].Numero;
}

// Finds a check box by its element name, the first match in ElementsDroits() order; a name that is
// a label or unknown gives nullptr.
TKSSkinCheckBox* TFicheProfilsUtilisateurs::Case(const char* Nom) const {
    const auto elements = ElementsDroits();
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (elements[i].Index >= 0 && std::strcmp(elements[i].Nom, Nom) == 0)
            return static_cast<TKSSkinCheckBox*>(Elements_[i]);
    return nullptr;
}

// The model rereads its base before the list and the details are filled from it.
void TFicheProfilsUtilisateurs::Actualiser() {
    Modele_->Actualiser();
    AfficherListe();
    AfficherProfil();
}

void TFicheProfilsUtilisateurs::SelectionnerProfil(std::int32_t Numero) {
    Modele_->SelectionnerProfil(Numero);
    AfficherListe();
    AfficherProfil();
}

void TFicheProfilsUtilisateurs::AfficherListe() {
    // Changing the row count and the selection fires SurSelection; the flag makes
    // SelectionProfilChangee ignore it.
    EnAffichage_ = true;
    TKSSkinListe& l = *ListeProfilsUtilisateurs;
    l.DefinirNombreLignes(static_cast<std::int32_t>(Modele_->Lignes().size()), 0, 0);
    l.ViderSelection();
    // The list selects data rows from 1, hence i + 1; with no profile selected, or one not found,
    // no row is selected.
    const int i = Modele_->IndiceProfil(Modele_->ProfilSelectionne());
    if (Modele_->ProfilSelectionne() != 0 && i >= 0)
        l.Noyau().SelectionnerLigne(static_cast<std::uint32_t>(i + 1));
    l.Liste().viewport()->update();
    EnAffichage_ = false;
}

void TFicheProfilsUtilisateurs::SelectionProfilChangee() {
    if (EnAffichage_) return;
    TKSSkinListe& l = *ListeProfilsUtilisateurs;
    // With no selected row, number 0 is passed to the model.
    std::int32_t numero = 0;
    if (l.NombreLignesSelectionnees() > 0)
        numero = NumeroDeLigne(static_cast<std::int32_t>(l.LigneSelectionnee(1)) + l.FixedRows() - 1);
    Modele_->SelectionnerProfil(numero);
    AfficherProfil();
}

void TFicheProfilsUtilisateurs::AfficherProfil() {
    EnAffichage_ = true;
    const TModeleProfilsUtilisateurs& m = *Modele_;
    TitreAutorisations->SetCaption(TexteQtCp1252(m.TitreDetails()));
    const bool profil = m.Selectionne() != nullptr;
    PanelDetailsAutorisations->setVisible(profil);
    // Without a selected profile the category list has no rows.
    ListeCategorie->DefinirNombreLignes(
        profil ? static_cast<std::int32_t>(CategoriesDroits(m.SelectionConsultation()).size()) : 0, 0, 0);
    const TypeBooleensAutorisations droits = m.Droits();
    const auto elements = ElementsDroits();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].Index < 0) continue;
        auto* cb = static_cast<TKSSkinCheckBox*>(Elements_[i]);
        // Set without notification so OnClick does not fire; every box of one right gets the same
        // state.
        cb->AffecterCocheSansNotification(droits[static_cast<std::size_t>(elements[i].Index)] != 0);
        // CaseActive takes the element's index in ElementsDroits(), not the right's index.
        cb->setEnabled(m.CaseActive(static_cast<int>(i)));
    }
    const bool modifiable = m.ProfilModifiable();
    const QString raison = TexteQtCp1252(m.RaisonNonModifiable());
    LabelRaison->setText(raison);
    // True when the visibility must flip: hidden and a reason now given (false == false), or shown
    // and the reason now empty (true == true).
    const bool raisonChangee = LabelRaison->isVisibleTo(PanelDetailsAutorisations) == raison.isEmpty();
    LabelRaison->setVisible(!raison.isEmpty());
    // Every element carries the reason as its tooltip; an empty reason clears it.
    for (QWidget* w : Elements_)
        w->setToolTip(raison);
    if (raisonChangee) Disposer();
    CBDeconnexionAutomatique->AffecterCocheSansNotification(m.Deconnexion());
    CBDeconnexionAutomatique->setEnabled(modifiable);
    LabelFinDeconnexionAutomatique->setEnabled(modifiable);
    EditDelaiDeconnexion->setText(QString::number(m.DelaiMinutes()));
    // The delay can be typed only on a modifiable profile whose disconnection is on.
    EditDelaiDeconnexion->setEnabled(modifiable && m.Deconnexion());
    EnAffichage_ = false;
    AfficherCategorie();
}

void TFicheProfilsUtilisateurs::AfficherCategorie() {
    EnAffichage_ = true;
    // A row of -1 leaves no category selected.
    const int ligne = Modele_->LigneCategorieCourante();
    ListeCategorie->ViderSelection();
    if (ligne >= 0) ListeCategorie->Noyau().SelectionnerLigne(static_cast<std::uint32_t>(ligne + 1));
    ListeCategorie->Liste().viewport()->update();
    const int groupe = Modele_->GroupeAffiche();
    // Only the model's group box is shown; -1 hides them all.
    for (std::size_t i = 0; i < Groupes_.size(); ++i)
        Groupes_[i]->setVisible(static_cast<int>(i) == groupe);
    EnAffichage_ = false;
    Disposer();
}

void TFicheProfilsUtilisateurs::SaisirDelai() {
    // A disabled delay box ignores clicks.
    if (!EditDelaiDeconnexion->isEnabled()) return;
    QString texte = EditDelaiDeconnexion->text();
    TypeToucheDeValidation genre = tvAucune;
    // Integer entry over the delay box, sized for at most "9999"; a cancelled entry changes
    // nothing.
    if (!SaisirNombreDansRectangle(*GBDeconnexionAutomatique, tdsEntier, EditDelaiDeconnexion->geometry(),
                                   false, texte, genre, nullptr, false, true, false, QStringLiteral("9999")))
        return;
    Modele_->SaisirDelai(TexteCp1252Fiche(texte));
    AfficherProfil();
}

// A left press on the delay box opens its entry; on the trailing label it clicks the check box
// while enabled; both events are consumed, others go to the frame.
bool TFicheProfilsUtilisateurs::eventFilter(QObject* Objet, QEvent* Evenement) {
    if (Evenement->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(Evenement)->button() == Qt::LeftButton) {
        if (Objet == EditDelaiDeconnexion) {
            SaisirDelai();
            return true;
        }
        if (Objet == LabelFinDeconnexionAutomatique && CBDeconnexionAutomatique->isEnabled()) {
            CBDeconnexionAutomatique->Cliquer();
            return true;
        }
    }
    return TKSSkinFrame::eventFilter(Objet, Evenement);
}

void TFicheProfilsUtilisateurs::resizeEvent(QResizeEvent* Evenement) {
    TKSSkinFrame::resizeEvent(Evenement);
    Disposer();
}

// The left panel is at most 240 pixels wide and the right starts at 250: at width 760, the right
// panel is 510 wide.
void TFicheProfilsUtilisateurs::Disposer() {
    const int l = width(), h = height();
    PanelGauche->setGeometry(0, 0, std::min(kLargeurPanelGauche, l), h);
    const int xDroit = kLargeurPanelGauche + kEcartPanels;
    PanelDroit->setGeometry(xDroit, 0, std::max(0, l - xDroit), h);

    TitreProfils->resize(PanelGauche->width(), TitreProfils->height());
    const int yListe = TitreProfils->height() + kEcartTitre;
    ListeProfilsUtilisateurs->setGeometry(0, yListe, PanelGauche->width(), std::max(0, h - yListe));
    TitreAutorisations->resize(PanelDroit->width(), TitreAutorisations->height());
    const int yDetails = TitreAutorisations->height() + kEcartTitre;
    PanelDetailsAutorisations->setGeometry(0, yDetails, PanelDroit->width(), std::max(0, h - yDetails));

    const int ld = PanelDetailsAutorisations->width(), hd = PanelDetailsAutorisations->height();
    // Space below the categories is kept for the disconnection box only while it is visible.
    const bool deconnexion = GBDeconnexionAutomatique->isVisibleTo(PanelDetailsAutorisations);
    // The reason of greyed rights takes a line or two above the disconnection box.
    const int hRaison =
        LabelRaison->isVisibleTo(PanelDetailsAutorisations) ? LabelRaison->heightForWidth(ld) : 0;
    // With a 300-pixel panel, the disconnection box visible and a 30-pixel reason: 44 + 10 + 34 =
    // 88, leaving 212 for the categories.
    const int hBas = (deconnexion ? kHauteurDeconnexion + kEcartPanels : 0) + (hRaison > 0 ? hRaison + 4 : 0);
    const int hCategories = std::max(0, hd - hBas);
    LabelRaison->setGeometry(0, hCategories + 2, ld, hRaison);
    ListeCategorie->setGeometry(0, 0, LargeurCategories_, hCategories);
    const int xGroupe = LargeurCategories_ + kEcartPanels;
    for (TKSSkinGroupBox* g : Groupes_)
        g->setGeometry(xGroupe, 0, std::max(0, ld - xGroupe), std::min(kHauteurGroupeMax, hCategories));
    // The disconnection box goes under the categories, the reason and a 10-pixel gap.
    GBDeconnexionAutomatique->setGeometry(0, hCategories + (hRaison > 0 ? hRaison + 4 : 0) + kEcartPanels, ld,
                                          kHauteurDeconnexion);
    // The explanatory notes wrap over their box's width.
    const auto elements = ElementsDroits();
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (elements[i].Index == -2) {
            const QRect zone = Groupes_[static_cast<std::size_t>(elements[i].Groupe)]->ZoneClient();
            // A note reaches from its left edge to the right edge of its box's client area.
            Elements_[i]->resize(std::max(0, zone.right() - Elements_[i]->x()), kHauteurNote);
        }

    // The check box, the delay box 3 pixels into it and the trailing label 2 pixels after the delay box.
    const QRect zone = GBDeconnexionAutomatique->ZoneClient();
    CBDeconnexionAutomatique->Ajuster();
    CBDeconnexionAutomatique->move(zone.left(), zone.top());
    TPositionControle caseDelai{CBDeconnexionAutomatique->x(), CBDeconnexionAutomatique->width()};
    TPositionControle delai{0, EditDelaiDeconnexion->width()};
    PlacerControleApres(delai, &caseDelai, -3);
    EditDelaiDeconnexion->move(delai.Left, zone.top());
    TPositionControle fin{0, 0};
    PlacerControleApres(fin, &delai, 2);
    // The trailing label takes its text's width before being placed.
    LabelFinDeconnexionAutomatique->adjustSize();
    LabelFinDeconnexionAutomatique->move(fin.Left, zone.top() + 1);
}

// Builds the frame and hands it back as a plain QWidget, its concrete type kept out of the
// caller's view.
std::unique_ptr<QWidget> CreerFrameProfilsUtilisateurs(QWidget* Proprietaire, TBaseUtilisateurs& Base,
                                                       IOperationsAdmin& Operations, IEcranPrincipal& Ecran,
                                                       TKSbsSkinData* SkinData) {
    return std::make_unique<TFicheProfilsUtilisateurs>(Proprietaire, Base, Operations, Ecran, SkinData);
}
