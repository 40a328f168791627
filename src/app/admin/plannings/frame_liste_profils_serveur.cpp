/*
 * Shows the server profiles as a skinned list whose rows, texts, icons and rights all come from
 * Modele_, and edits them in place. The constructor builds the title panel, the list and its six
 * columns and the two buttons, then calls Actualiser, which refreshes the model, sets the row
 * count and enables the delete button from the selection. Each entry routine asks the model for
 * the row's rights before opening its editor and writes the result back through the model. Layout
 * follows resizes of the main panel and of the list's viewport, the name column taking the width
 * the others leave.
 */
#include "app/admin/plannings/frame_liste_profils_serveur.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <string>

#include "app/admin/operations_admin.h"
#include "app/admin/plannings/creer_frames_plannings.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "dataengines/xi/xi.h"
#include "i18n/dictionnaire.h"
#include "platform/text/texte_cp1252.h"
#include "ui/controls/dessin.h"
#include "ui/controls/dessin_texte.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/images/images_module.h"
#include "ui/lists/saisie/regles_nombre.h"
#include "ui/lists/saisie/saisie_en_place.h"
#include "ui/lists/skinnee/skin_liste.h"
#include "ui/navigation/candidats_selec.h"
#include "ui/navigation/ecran_selec.h"
#include "ui/navigation/saisie_port.h"
#include "ui/texte_qt.h"

namespace {

// Pixel gap between the title panel, the list and the button row, and between the two buttons.
constexpr int kEcartListe = 5;
constexpr int kHauteurBouton = 25;
// Row 0 draws the headers, row 1 is set 4 pixels high, and the last fixed row is the one SaisirNom
// treats as the creation row; a data row's model index is its row minus these three.
constexpr int kLignesFixesProfils = 3;
constexpr int kHauteurLigneProfils = 18;

// Translates a dictionary key and turns the CP1252 result into a QString.
QString TexteFrameProfils(const char* Cle) {
    std::string t;
    Traduire(Cle, t);
    return TexteQtCp1252(t);
}

// Narrows a QString's UTF-16 units to CP1252, the encoding the model takes.
std::string VersCp1252(const QString& Texte) {
    return plateforme::Utf16VersCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(Texte.utf16()),
                                                           static_cast<std::size_t>(Texte.size())));
}

// Right and Bottom are excluded: {10, 20, 60, 38} gives a 50 by 18 rectangle at (10, 20).
QRect RectProfils(const TRectListe& R) {
    return QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
}

// The choice of administrators sends its assignments through the frame's user-base operations.
class TAffectationsParOperations : public IRequetesAffectation {
  public:
    explicit TAffectationsParOperations(IOperationsAdmin& Operations) : Operations_(Operations) {}
    // The base argument is not used: the operations object makes the assignment, and its result is
    // returned as is.
    bool Affecter(TBaseUtilisateurs&, std::int32_t Utilisateur, std::int32_t ProfilUtilisateur,
                  std::int32_t ProfilServeur) override {
        return Operations_.AffecterUtilisateurProfilServeur(Utilisateur, ProfilUtilisateur, ProfilServeur);
    }
    bool SupprimerAffectationCourante(TBaseUtilisateurs&) override {
        return Operations_.SupprimerAffectationUtilisateur();
    }

  private:
    IOperationsAdmin& Operations_;
};

// Zero when no user is connected or the connected code has no row in the base; the model receives
// this number at construction.
std::int32_t NumeroUtilisateurConnecte(TBaseUtilisateurs& Base, IEcranPrincipal& Ecran) {
    const std::string code = Ecran.UtilisateurConnecte();
    if (code.empty()) return 0;
    const std::uint8_t* ligne = Base.UtilisateurLuParCode(code);
    return ligne == nullptr ? 0 : ChampI32(ligne, champs_utilisateur::Numero);
}

// A button as wide as the graphic charter asks for its caption in the font it shows.
int LargeurBoutonProfils(const TKSbsSkinButton& Bouton) {
    // A 100-pixel charter width and an 80-pixel caption give max(100, 80 + 30) = 110.
    return std::max(Bouton.LargeurCharte(),
                    QFontMetrics(Bouton.font()).horizontalAdvance(Bouton.Caption()) + 30);
}

}  // namespace

TFrameListeProfilsServeur::TFrameListeProfilsServeur(QWidget* Parent, TBaseUtilisateurs& Base,
                                                     IOperationsAdmin& Operations, IEcranPrincipal& Ecran,
                                                     TKSbsSkinData* SkinData)
    : TKSSkinFrame(Parent, SkinData),
      Modele_(Base, Operations, NumeroUtilisateurConnecte(Base, Ecran)),
      Affectations_(std::make_unique<TAffectationsParOperations>(Operations)) {
    // Every child is parented to PanelPrincipal_, which resizeEvent keeps at the frame's full
    // rectangle.
    PanelPrincipal_ = new QWidget(this);
    PanelTitreListe_ = new TKSSkinPanelTitre(PanelPrincipal_);
    PanelTitreListe_->SetCaption(QStringLiteral(" ") +
                                 TexteFrameProfils("ListeProfilsServeurDefinitionPlannings"));
    ListeProfils_ = new TKSSkinListe(PanelPrincipal_);
    BtnSupprimerPlanning_ = new TKSbsSkinButton(PanelPrincipal_);
    BtnSupprimerPlanning_->SetCaption(
        TexteFrameProfils("ListeProfilsServeurListeSimpleProfilsServeurSupprimerPlanningSelectionne"));
    // The button goes through Supprimer, the same path as a deletion asked from the list.
    BtnSupprimerPlanning_->OnClick = [this](QWidget*) { Supprimer(); };
    BtnCreerRaccourci_ = new TKSbsSkinButton(PanelPrincipal_);
    BtnCreerRaccourci_->SetCaption(
        TexteFrameProfils("ListeProfilsServeurListeSimpleProfilsServeurCreerRaccourciServeur"));
    // Hidden from the start; Disposer still reserves the button row while either button is visible
    // to the panel.
    BtnCreerRaccourci_->setVisible(false);
    // The buttons take the width of their captions, the skin's picture stretched to it.
    BtnSupprimerPlanning_->UseSkinSize = false;
    BtnCreerRaccourci_->UseSkinSize = false;
    CreerColonnes();
    // The panel's resizes drive Disposer and the viewport's drive ElargirColonneNom, both through
    // eventFilter.
    PanelPrincipal_->installEventFilter(this);
    PanelTitreListe_->SurHauteurChange = [this](QWidget*, int, int) { Disposer(); };
    ListeProfils_->Liste().viewport()->installEventFilter(this);
    // With a null SkinData the children keep no skin.
    if (SkinData) TOutilSkinnable::AppliquerAuxEnfants(this, SkinData);
    // Fills the rows from the model before the frame is first shown.
    Actualiser();
}

TFrameListeProfilsServeur::~TFrameListeProfilsServeur() = default;

void TFrameListeProfilsServeur::CreerColonnes() {
    TKSSkinListe& l = *ListeProfils_;
    TKrnStringListeNoyau& n = l.Noyau();
    // Existing columns are removed first, so the columns are always rebuilt from nothing.
    l.SupprimerColonnes();
    l.SetScrollBars(TScrollStyle::ssVertical);
    l.LibelleExtraction().SetVisible(false);
    l.LibelleSelection().SetVisible(false);
    // The list offers creation, deletion and modification, but each request is still put to the
    // model by the handlers set at the end.
    n.SetKrnOptions(OptionKrn(AvecCreation) | OptionKrn(AvecSuppression) | OptionKrn(AvecModification));
    // One data row to start with; Actualiser then sets the count from the model.
    l.SetRowCount(kLignesFixesProfils + 1);
    n.SetFixedCols(0);
    n.SetFixedRows(kLignesFixesProfils);
    n.SetDefaultRowHeight(kHauteurLigneProfils);
    n.SetRowHeight(1, 4);
    l.SetLibelleCreationCourt(TexteFrameProfils("VelConstNouveau1"));
    l.SetLibelleCreationLong(TexteFrameProfils("EcrlisteProfilsServeurCliquez"));
    l.SetShowKrnHint(true);
    l.SetShowHint(true);

    // A column is at least as wide as its bold header (the cell's 2-pixel margins and the grid line
    // included), whatever the font: the designed widths were measured in another system's font.
    QFont gras = l.font();
    gras.setBold(true);
    const QFontMetrics mesures(gras);
    // A designed width of 100 with a 120-pixel bold header gives 126.
    auto largeur = [&mesures](int Concue, const char* Cle) {
        return std::max(Concue, mesures.horizontalAdvance(TexteFrameProfils(Cle)) + 6);
    };
    // Draws the fixed rows in bold: the title only on row 0, the other fixed rows empty.
    auto entete = [](const char* Cle) {
        const QString titre = TexteFrameProfils(Cle);
        return [titre](TKrnStringListeNoyau&, QPainter& p, std::int32_t, std::int32_t Ligne,
                       TListKrnDrawState, const TRectListe& R) {
            p.save();
            QFont police = p.font();
            police.setBold(true);
            p.setFont(police);
            DessinerTexteCellule(p, RectProfils(R), 2, kFormatGauche | kFormatCentreVertical,
                                 Ligne == 0 ? titre : QString(), 0);
            p.restore();
        };
    };
    // Draws a data cell: the brush takes the model's background only when the cell is not
    // selected; the state column fills with that brush and centres the model's image horizontally,
    // 2 pixels below the top, and the other columns draw the model's text, italic where the model
    // says so.
    auto donnees = [this](EColonneProfil Colonne) {
        return [this, Colonne](TKrnStringListeNoyau& Liste, QPainter& p, std::int32_t, std::int32_t Ligne,
                               TListKrnDrawState Etat, const TRectListe& R) {
            const int indice = Ligne - Liste.FixedRows();
            const QRect r = RectProfils(R);
            p.save();
            if (!(Etat & gdSelected) && Modele_.FondListe(Colonne, indice))
                p.setBrush(CouleurQt(CouleurFondListeSkinee(ListeProfils_->Liste())));
            if (Colonne == EColonneProfil::Etat) {
                p.fillRect(r, p.brush());
                const QImage image = ChargerImageRessource(TClasseGraphique::Png, Modele_.Image(indice));
                if (!image.isNull()) p.drawImage(r.x() + (r.width() - image.width()) / 2, r.y() + 2, image);
            } else {
                QFont police = p.font();
                police.setItalic(Modele_.Italique(indice));
                p.setFont(police);
                DessinerTexteCellule(p, r, 2, kFormatGauche | kFormatCentreVertical,
                                     TexteQtCp1252(Modele_.Texte(Colonne, indice)), 0);
            }
            p.restore();
        };
    };
    // The column named "01" is the one ElargirColonneNom widens; the state column has a tooltip
    // title and no entry routine.
    l.AjouterColonne(QStringLiteral("00"), largeur(16, "ListeProfilsServeurEtat"),
                     TexteFrameProfils("ListeProfilsServeurEslPrincipalEtatConnexion"), {},
                     donnees(EColonneProfil::Etat), {}, entete("ListeProfilsServeurEtat"));
    // The name column keeps its designed 150 pixels as a floor, which ElargirColonneNom never goes
    // below.
    l.AjouterColonne(
        QStringLiteral("01"), 150, {},
        [this](TKrnStringListeNoyau& L, std::int32_t C, std::int32_t R, bool& Continuer,
               TypeToucheDeValidation& Touche) { SaisirNom(L, C, R, Continuer, Touche); },
        donnees(EColonneProfil::Nom), {}, entete("ListeProfilsServeurLabel"));
    // No entry routine, so the associated base is not edited from this list.
    l.AjouterColonne(QStringLiteral("02"), largeur(150, "ListeProfilsServeurBaseAssociee"), {}, {},
                     donnees(EColonneProfil::Base), {}, entete("ListeProfilsServeurBaseAssociee"));
    l.AjouterColonne(
        QStringLiteral("03"), largeur(100, "ListeProfilsServeurEcrClientNouveauPoste"), {},
        [this](TKrnStringListeNoyau&, std::int32_t, std::int32_t R, bool& Continuer,
               TypeToucheDeValidation&) { SaisirPoste(R, Continuer); },
        donnees(EColonneProfil::Poste), {}, entete("ListeProfilsServeurEcrClientNouveauPoste"));
    l.AjouterColonne(
        QStringLiteral("04"), largeur(60, "ListeProfilsServeurAdminist"),
        TexteFrameProfils("ListeProfilsServeurEslPrincipalAdministrateurs"),
        [this](TKrnStringListeNoyau&, std::int32_t, std::int32_t R, bool& Continuer,
               TypeToucheDeValidation&) { SaisirAdministrateurs(R, Continuer); },
        donnees(EColonneProfil::Administrateurs), {}, entete("ListeProfilsServeurAdminist"));
    l.AjouterColonne(
        QStringLiteral("09"), largeur(60, "ListeProfilsServeurEcrParametresServeurPortTCP"), {},
        [this](TKrnStringListeNoyau&, std::int32_t C, std::int32_t R, bool& Continuer,
               TypeToucheDeValidation& Touche) { SaisirPort(C, R, Continuer, Touche); },
        donnees(EColonneProfil::Port), {}, entete("ListeProfilsServeurEcrParametresServeurPortTCP"));

    l.SurRequeteCreation = [this](TKSSkinListe&, TListCoord) { return Modele_.AutoriserCreation(); };
    // A cell whose column ColonneGrille does not recognise is never modifiable.
    l.SurRequeteModification = [this](TKSSkinListe& L, TListCoord Cellule) {
        const auto colonne = ColonneGrille(Cellule.X);
        return colonne && Modele_.AutoriserModification(*colonne, Cellule.Y - L.FixedRows());
    };
    l.SurRequeteSuppression = [this](TKSSkinListe& L, TListCoord Cellule) {
        return Modele_.AutoriserSuppression(Cellule.Y - L.FixedRows());
    };
    l.SurSuppression = [this](TKSSkinListe&) { Supprimer(); };
    l.SurSelection = [this](TKSSkinListe&) { ActualiserBoutonSupprimer(); };
    // The ghost information of a row is the profile's name.
    l.SurAccederInfoFantome = [this](TKSSkinListe& L, std::int32_t, std::int32_t Ligne) {
        return TexteQtCp1252(Modele_.Texte(EColonneProfil::Nom, Ligne - L.FixedRows()));
    };
    // NomColonne receives the shown column's name; a column that is not recognised gives an empty
    // hint.
    l.SurAccederHint = [this](TKSSkinListe& L, std::int32_t AColonne, std::int32_t ALigne,
                              QString& NomColonne, int&) {
        NomColonne = L.NomColonneAffichee(AColonne);
        const auto colonne = ColonneGrille(AColonne - 1);
        return colonne ? TexteQtCp1252(Modele_.Hint(*colonne, ALigne - 1)) : QString();
    };
    // Every hint is allowed to show.
    l.SurAutoriserHint = [](TKSSkinListe&, std::int32_t, const QString&) { return true; };
}

// Matches by the name of the column shown at Colonne + 1 rather than by position; an unknown name
// gives no column.
std::optional<EColonneProfil> TFrameListeProfilsServeur::ColonneGrille(std::int32_t Colonne) const {
    const QString nom = ListeProfils_->NomColonneAffichee(Colonne + 1);
    for (EColonneProfil c : {EColonneProfil::Etat, EColonneProfil::Nom, EColonneProfil::Base,
                             EColonneProfil::Poste, EColonneProfil::Administrateurs, EColonneProfil::Port})
        if (nom == QLatin1String(NomColonneProfil(c))) return c;
    return std::nullopt;
}

// The model is refreshed first, so the row count and the button's state read its new contents.
void TFrameListeProfilsServeur::Actualiser() {
    Modele_.Actualiser();
    ListeProfils_->SetRowCount(kLignesFixesProfils + Modele_.Nombre());
    ListeProfils_->Liste().viewport()->update();
    ActualiserBoutonSupprimer();
}

// Collects the kernel's selected lines, numbered from 1 to their count, each shifted down by one;
// empty when nothing is selected.
std::vector<int> TFrameListeProfilsServeur::Selection() const {
    std::vector<int> s;
    const TKrnStringListeNoyau& n = ListeProfils_->Noyau();
    for (std::uint32_t i = 1; i <= n.NombreLignesSelectionnees(); ++i)
        s.push_back(static_cast<int>(n.LigneSelectionnee(i)) - 1);
    return s;
}

void TFrameListeProfilsServeur::ActualiserBoutonSupprimer() {
    BtnSupprimerPlanning_->setEnabled(Modele_.SuppressionPossible(Selection()));
}

// Only the first selected entry is deleted, and an empty selection does nothing.
void TFrameListeProfilsServeur::Supprimer() {
    const std::vector<int> s = Selection();
    if (s.empty()) return;
    Modele_.Supprimer(s.front());
    Actualiser();
}

// Entries of the chains: each routine checks the rights of its row (the chain may have moved to another),
// then opens its entry; Continuer false ends the chain.

void TFrameListeProfilsServeur::SaisirNom(TKrnStringListeNoyau& Liste, std::int32_t Colonne,
                                          std::int32_t Ligne, bool& Continuer,
                                          TypeToucheDeValidation& Touche) {
    // The creation row has no index, and the model is then asked whether a new name may be entered
    // at all.
    const bool creation = Ligne == Liste.FixedRows() - 1;
    const std::optional<int> indice = creation ? std::nullopt : std::optional<int>(Ligne - Liste.FixedRows());
    // Set false before any check, so every early return ends the chain.
    Continuer = false;
    if (indice && !Modele_.AutoriserModification(EColonneProfil::Nom, *indice)) return;
    if (!Modele_.NomSaisissable(indice)) return;
    QString texte = indice ? TexteQtCp1252(Modele_.Texte(EColonneProfil::Nom, *indice)) : QString();
    TypeToucheDeValidation genre = tvAucune;
    // The name is limited to kLongueurNomProfilServeur characters; an entry left without
    // validation returns with the chain ended.
    if (!SaisirTexteDansCellule(ListeProfils_->Liste(), tdsTexte, Colonne, texte, genre,
                                ValidationParRetourEtTabulation, true, true, kLongueurNomProfilServeur,
                                Ligne))
        return;
    // Nommer receives the same optional index, empty for the creation row.
    Modele_.Nommer(indice, VersCp1252(texte));
    Actualiser();
    // A new profile ends its chain: the next one starts from the creation row again.
    Continuer = !creation;
    // Passes on the key that validated the entry, so the chain moves by return or tab.
    Touche = genre;
}

void TFrameListeProfilsServeur::SaisirPort(std::int32_t Colonne, std::int32_t Ligne, bool& Continuer,
                                           TypeToucheDeValidation& Touche) {
    // Fixed rows, the creation row included, give a negative index and open no entry.
    const int indice = Ligne - ListeProfils_->FixedRows();
    Continuer = false;
    if (indice < 0 || !Modele_.AutoriserModification(EColonneProfil::Port, indice) ||
        !Modele_.PortSaisissable(indice))
        return;
    QString texte = TexteQtCp1252(Modele_.Texte(EColonneProfil::Port, indice));
    TypeToucheDeValidation genre = tvAucune;
    // Opens the TCP port editor in the cell; on a cancel the chain stays ended.
    if (!SaisirPortDansCellule(texte, kProtocoleTcp, ListeProfils_->Liste(), true, genre, Ligne, Colonne))
        return;
    Modele_.ChangerPort(indice, VersCp1252(texte));
    Actualiser();
    Continuer = true;
    Touche = genre;
}

void TFrameListeProfilsServeur::SaisirPoste(std::int32_t Ligne, bool& Continuer) {
    const int indice = Ligne - ListeProfils_->FixedRows();
    Continuer = false;
    if (indice < 0 || !Modele_.AutoriserModification(EColonneProfil::Poste, indice)) return;
    // Opens no editor: the model detaches the host, and the list refreshes only when the model
    // reports a change.
    if (Modele_.DetacherPoste(indice)) Actualiser();
}

void TFrameListeProfilsServeur::SaisirAdministrateurs(std::int32_t Ligne, bool& Continuer) {
    const int indice = Ligne - ListeProfils_->FixedRows();
    Continuer = false;
    if (indice < 0 || !Modele_.AutoriserModification(EColonneProfil::Administrateurs, indice)) return;
    // Assignments chosen here go through Affectations_ and so through the operations object; the
    // list refreshes only when the choice reports a change.
    if (ChoisirAdministrateurs(Modele_.Base(), &ListeProfils_->Liste(), Modele_.Numero(indice), false,
                               Affectations_.get()))
        Actualiser();
}

// Layout.

void TFrameListeProfilsServeur::resizeEvent(QResizeEvent* Evenement) {
    TKSSkinFrame::resizeEvent(Evenement);
    // The panel's own resize then reaches Disposer through the event filter.
    PanelPrincipal_->setGeometry(rect());
}

bool TFrameListeProfilsServeur::eventFilter(QObject* Objet, QEvent* Evenement) {
    if (Objet == PanelPrincipal_ && Evenement->type() == QEvent::Resize) Disposer();
    // The list's client area settles after the frame's own resize (at the first show, for one).
    if (Objet == ListeProfils_->Liste().viewport() && Evenement->type() == QEvent::Resize)
        ElargirColonneNom();
    return TKSSkinFrame::eventFilter(Objet, Evenement);
}

void TFrameListeProfilsServeur::Disposer() {
    // A 600 by 400 panel with a 30-pixel title puts the list at y 35 and the buttons at y 375,
    // which leaves the list 370 − 35 = 335 pixels high.
    const int largeur = PanelPrincipal_->width();
    const int hauteur = PanelPrincipal_->height();
    PanelTitreListe_->setGeometry(0, 0, largeur, PanelTitreListe_->height());
    const int haut = PanelTitreListe_->height() + kEcartListe;
    const bool boutons = BtnSupprimerPlanning_->isVisibleTo(PanelPrincipal_) ||
                         BtnCreerRaccourci_->isVisibleTo(PanelPrincipal_);
    int bas = hauteur;
    // Without a visible button the list reaches the panel's bottom.
    if (boutons) {
        const int yBoutons = hauteur - kHauteurBouton;
        const int lSupprimer = LargeurBoutonProfils(*BtnSupprimerPlanning_);
        BtnSupprimerPlanning_->setGeometry(largeur - lSupprimer, yBoutons, lSupprimer, kHauteurBouton);
        const int lRaccourci = LargeurBoutonProfils(*BtnCreerRaccourci_);
        // The shortcut button sits left of the delete button, which sits flush right, a gap of
        // kEcartListe between them.
        BtnCreerRaccourci_->setGeometry(largeur - lSupprimer - kEcartListe - lRaccourci, yBoutons, lRaccourci,
                                        kHauteurBouton);
        bas = yBoutons - kEcartListe;
    }
    // Clamped so a panel shorter than the title and buttons gives the list a zero height, never a
    // negative one.
    ListeProfils_->setGeometry(0, haut, largeur, std::max(0, bas - haut));
    ElargirColonneNom();
}

void TFrameListeProfilsServeur::ElargirColonneNom() {
    // The name column takes what the others leave of the list's width.
    TKrnStringListeNoyau& n = ListeProfils_->Noyau();
    // Each other column counts its width plus one grid line, and one more line is taken off the
    // viewport's width: a 700-pixel viewport with 435 taken gives 264, while a 500-pixel one falls
    // back to 150.
    int autres = 0;
    for (std::int32_t c = 0; c < n.ColCount(); ++c)
        if (n.NomColonneAffichee(c + 1) != QLatin1String("01")) autres += n.ColWidth(c) + n.ListLineWidth();
    const int disponible = ListeProfils_->Liste().viewport()->width() - autres - n.ListLineWidth();
    n.DefinirLargeurColonne(QStringLiteral("01"), std::max(150, disponible));
}

// The frame is parented to Proprietaire and handed back owned by the unique_ptr.
std::unique_ptr<QWidget> CreerFrameListeProfilsServeur(QWidget* Proprietaire, TBaseUtilisateurs& Base,
                                                       IOperationsAdmin& Operations, IEcranPrincipal& Ecran,
                                                       TKSbsSkinData* SkinData) {
    return std::make_unique<TFrameListeProfilsServeur>(Proprietaire, Base, Operations, Ecran, SkinData);
}
