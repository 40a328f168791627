/*
 * Builds and runs a modal user-picking window. TEcranSelec lays a skinned list over a two-button
 * panel, blocks in a nested event loop inside Executer until Terminer records a result, then hides
 * itself. Each task entry fills a candidate set and shows a message when it is empty. Otherwise it
 * configures the list's columns with one drawing lambda that reads each row's user from the base,
 * and gives Executer a validation closure that writes the choices while a
 * TSauvegardeBaseUtilisateurs lives. Both buttons, Escape, a close, the application quitting and,
 * for users, editing a row all go through Terminer, which keeps the first accepted result.
 */
#include "ui/navigation/ecran_selec.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <memory>
#include <string>

#include "clientserver/userbase/base_utilisateurs.h"
#include "dataengines/xi/xi.h"
#include "foundation/serialization/texte_court_fixe.h"
#include "foundation/services/ramasse_miettes.h"
#include "i18n/dictionnaire.h"
#include "platform/interface_utilisateur.h"
#include "ui/controls/dessin_texte.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/dialogs/messages/messages_krn.h"
#include "ui/dialogs/retour_activation.h"
#include "ui/images/images_module.h"
#include "ui/lists/skinnee/skin_liste.h"
#include "ui/navigation/candidats_selec.h"
#include "ui/texte_qt.h"

namespace {

// Height of the button panel along the bottom; the list gets the client height less this.
constexpr int kHauteurPanelEcran = 30;
// Row height given to the list; DimensionnerEcran counts each row as this plus one pixel.
constexpr int kHauteurLigneEcran = 17;

// Starts from an empty string, so a key Traduire writes nothing for gives empty text.
std::string TraductionEcran(const char* Cle) {
    std::string texte;
    Traduire(Cle, texte);
    return texte;
}

// Screen rectangle of a widget: its top-left mapped to global coordinates, with its own size. A
// null widget gives an empty rectangle, whose top and left of 0 leave PositionEcranSelec's anchor
// steps unused.
QRect RectangleEcran(QWidget* W) {
    if (!W) return {};
    return QRect(W->mapToGlobal(QPoint(0, 0)), W->size());
}

// Width is Right - Left and height Bottom - Top, so Left 10 and Right 55 give a 45-pixel-wide
// rectangle.
QRect RectEcran(const TRectListe& R) {
    return QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
}

// A statement, not a question: one button to close it.
void MessageAucunCandidat(const char* Cle) {
    // The translated Cle is the message text and the fixed key its title.
    AfficherMessage(true, TraductionEcran(Cle), TraductionEcran("EcranSelectionAffectationImpossible"), 1,
                    std::uint8_t{plateforme::BM_Ok});
}

// A user's code and name.
void LireUtilisateurEcran(const TBaseUtilisateurs& Base, std::int32_t Numero, QString& Code, QString& Nom) {
    // A user UtilisateurLu does not find leaves Code and Nom as the caller passed them, so empty
    // cells are drawn. The fields are read at their offsets with lengths 3 and 32 and converted
    // with TexteQtCp1252.
    if (const std::uint8_t* ligne = Base.UtilisateurLu(Numero)) {
        Code = TexteQtCp1252(LireTexteCourtFixe(ligne + champs_utilisateur::Code, 3));
        Nom = TexteQtCp1252(LireTexteCourtFixe(ligne + champs_utilisateur::Nom, 32));
    }
}

}  // namespace

// Starts from the window's current position and adjusts it to the anchor. Example: anchor at (100,
// 300), 80 wide; window 210x200; screen 1920x1080. y becomes 288, which fits above the bottom, and
// x becomes 180, the anchor's right edge.
QPoint PositionEcranSelec(const QRect& Ancre, QPoint Position, QSize Taille, const QRect& Ecran) {
    int x = Position.x();
    int y = Position.y();
    // A top of 0 or less means no vertical anchor; otherwise the window's top sits 12 pixels above
    // the anchor's.
    if (Ancre.top() > 0) y = Ancre.top() - 12;
    // Overflowing the screen's bottom centres the window on both axes; the horizontal centre can
    // still be replaced by the anchor step below.
    if (y + Taille.height() > Ecran.y() + Ecran.height()) {
        x = Ecran.x() + (Ecran.width() - Taille.width()) / 2;
        y = Ecran.y() + (Ecran.height() - Taille.height()) / 2;
    }
    // A left of 0 means no horizontal anchor.
    if (Ancre.left() != 0) {
        const int droite = Ancre.x() + Ancre.width();
        if (droite + Taille.width() <= Ecran.x() + Ecran.width()) {
            x = droite;
        } else {
            x = Ancre.left() - Taille.width();
            // If the window fits neither right of the anchor nor left of it (x at or below 0), it
            // is centred horizontally.
            if (x <= 0) x = Ecran.x() + (Ecran.width() - Taille.width()) / 2;
        }
    }
    return {x, y};
}

// Creates the list, panel and buttons once. Geometry is left to resizeEvent, and each run's rows
// and columns are set by the task functions and Executer.
TEcranSelec::TEcranSelec(QWidget* Parent) : TKSSkinFormArrondie(Parent) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    TRetourActivation::Attacher(*this);
    const QString titre = TexteQtCp1252(TraductionEcran("EcranSelectionEcrSelecUtilisateurs"));
    SetCaption(titre);
    setWindowTitle(titre);
    Liste_ = new TKSSkinListe(this);
    Liste_->SetScrollBars(TScrollStyle::ssVertical);
    Liste_->LibelleExtraction().SetVisible(false);
    Liste_->LibelleSelection().SetVisible(false);
    Liste_->Noyau().SetFixedCols(0);
    Liste_->Noyau().SetDefaultRowHeight(kHauteurLigneEcran);
    // Lets eventFilter see the list's key presses, so Escape ends the run even when the list has
    // the focus.
    Liste_->Liste().installEventFilter(this);
    Panel_ = new QWidget(this);
    Annuler_ = new TKSbsSkinButton(Panel_);
    Annuler_->SetCaption(TexteQtCp1252(TraductionEcran("EcranSelectionSupConstFermer")));
    Annuler_->SetCancel(true);
    // Cancel never runs the validation; Terminer(1) below runs it first.
    Annuler_->OnClick = [this](QWidget*) { Terminer(2); };
    Valider_ = new TKSbsSkinButton(Panel_);
    Valider_->SetCaption(TexteQtCp1252(TraductionEcran("EcranSelectionSupConstValider")));
    Valider_->OnClick = [this](QWidget*) { Terminer(1); };
    Coche_ = ChargerImageRessource(TClasseGraphique::Png, "COCHEVERTE");
    // The application quitting ends a pending run as cancelled, so Executer's nested loop returns.
    // With this as context, the connection ends with the window.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                     [this] { Terminer(2); });
}

TEcranSelec::~TEcranSelec() {
    // Stops the loop Executer is waiting in, if any.
    if (Boucle_) Boucle_->quit();
}

// The panel takes the bottom kHauteurPanelEcran pixels of the client area and the list the rest.
// The panel is split in two, cancel on the left and validate on the right taking any odd pixel: a
// 211-wide panel gives 105 and 106.
void TEcranSelec::resizeEvent(QResizeEvent* Evenement) {
    TKSSkinFormArrondie::resizeEvent(Evenement);
    const QRect client = contentsRect();
    // contentsRect().bottom() is the last pixel row, hence the +1 before subtracting the panel
    // height.
    Panel_->setGeometry(client.left(), client.bottom() + 1 - kHauteurPanelEcran, client.width(),
                        kHauteurPanelEcran);
    Liste_->setGeometry(client.left(), client.top(), client.width(), client.height() - kHauteurPanelEcran);
    const int moitie = Panel_->width() / 2;
    Annuler_->setGeometry(0, 0, moitie, kHauteurPanelEcran);
    Valider_->setGeometry(moitie, 0, Panel_->width() - moitie, kHauteurPanelEcran);
}

void TEcranSelec::closeEvent(QCloseEvent* Evenement) {
    TKSSkinFormArrondie::closeEvent(Evenement);
    // A close with no result yet counts as a cancel.
    if (Resultat_ == 0) Terminer(2);
}

// Escape without modifiers on the list cancels and is consumed; every other event goes to the base
// filter.
bool TEcranSelec::eventFilter(QObject* Objet, QEvent* Evenement) {
    if (Objet == &Liste_->Liste() && Evenement->type() == QEvent::KeyPress) {
        const auto* touche = static_cast<QKeyEvent*>(Evenement);
        if (touche->key() == Qt::Key_Escape && touche->modifiers() == Qt::NoModifier) {
            Terminer(2);
            return true;
        }
    }
    return TKSSkinFormArrondie::eventFilter(Objet, Evenement);
}

// Only the first accepted result counts; once Resultat_ is set, later calls are ignored.
void TEcranSelec::Terminer(int Resultat) {
    if (Resultat_ != 0) return;
    // A validation answering false returns before anything is recorded, so the window stays open
    // and the user can try again.
    if (Resultat == 1 && Validation_ && !Validation_()) return;
    Resultat_ = Resultat;
    if (Boucle_) Boucle_->quit();
}

// Each run resets the result and validation, sizes the list to its fixed rows plus Lignes and
// moves beside the anchor on the primary screen. It then shows application-modal and blocks until
// Terminer quits the loop, and answers the recorded result.
int TEcranSelec::Executer(const QRect& Ancre, int Lignes, std::function<bool()> Validation) {
    Validation_ = std::move(Validation);
    Resultat_ = 0;
    // Clears the previous run's selection before the row count changes.
    Liste_->ViderSelection();
    Liste_->SetRowCount(Liste_->Noyau().FixedRows() + Lignes);
    QScreen* ecran = QGuiApplication::primaryScreen();
    // Without a primary screen the window keeps its position.
    if (ecran) move(PositionEcranSelec(Ancre, pos(), size(), ecran->geometry()));
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop boucle;
    // Boucle_ lets Terminer and the destructor quit this stack loop; it is cleared before the loop
    // goes out of scope.
    Boucle_ = &boucle;
    // If Terminer already ran during show(), the loop is not entered, since a quit() before exec()
    // would not stop it.
    if (Resultat_ == 0) ExecuterAttenteImbriquee([&] { return boucle.exec(); });
    Boucle_ = nullptr;
    hide();
    return Resultat_;
}

namespace {

// The client size for the columns and rows shown (the rows up to 15).
void DimensionnerEcran(TEcranSelec& Ecran, int LargeurColonnes, int Lignes) {
    const QMargins m = Ecran.contentsMargins();
    // Adds 17 and 4 to the column widths; 210 pixels of columns give 231.
    const int largeur = LargeurColonnes + 17 + 4;
    // Rows are clamped to 2..15, each 18 pixels with its line. For example 20 candidates plus the
    // header give 18 * 15 + 30 + 8 = 308.
    const int hauteur = (kHauteurLigneEcran + 1) * std::clamp(Lignes, 2, 15) + kHauteurPanelEcran + 8;
    // The form's margins are added so the client area gets exactly those sizes.
    Ecran.resize(largeur + m.left() + m.right(), hauteur + m.top() + m.bottom());
}

}  // namespace

// Lets the user tick administrators for a server profile. Candidates come from the administration
// profile, and editing a row toggles its check. Validation writes the choices through the
// requests, RequetesAffectationBase() when none are given. Answers true only when the run ends
// validated.
bool ChoisirAdministrateurs(TBaseUtilisateurs& Base, QWidget* Controle, std::int32_t ProfilServeur,
                            bool ADroite, IRequetesAffectation* Requetes) {
    // An unknown server profile answers false with no message.
    if (Base.ProfilServeurLu(ProfilServeur) == nullptr) return false;
    const std::optional<std::int32_t> admin = ProfilAdministration(Base);
    TCandidatsSelec candidats;
    if (admin) CandidatsAdministrateurs(Base, ProfilServeur, *admin, candidats);
    // No administration profile, or one without candidates, shows the message and answers false.
    if (!admin || candidats.Nombre() == 0) {
        MessageAucunCandidat("EcranSelectionAucunAdministrateurDisponible");
        return false;
    }
    TEcranSelec ecran;
    TKSSkinListe& l = ecran.ListeSelection();
    TKrnStringListeNoyau& n = l.Noyau();
    // Columns are rebuilt from scratch, editing is enabled and row 0 becomes the fixed header row.
    l.SupprimerColonnes();
    n.SetKrnOptions(OptionKrn(AvecModification));
    l.SetRowCount(1);
    n.SetFixedRows(1);
    const QString code = TexteQtCp1252(TraductionEcran("EcranSelectionCode"));
    const QString nom = TexteQtCp1252(TraductionEcran("EcranSelectionNom"));
    // Shared by the three columns. It fills the cell by header, selected or plain state and moves
    // the candidate cursor to the data row (row minus fixed rows) to read its check and user.
    // Column 0 gets the check image centred; columns 1 and 2 get the code or name, bold in the
    // header.
    auto dessin = [&](TKrnStringListeNoyau& Liste, QPainter& p, std::int32_t Colonne, std::int32_t Ligne,
                      TListKrnDrawState Etat, const TRectListe& R) {
        const QRect r = RectEcran(R);
        const bool entete = Ligne < Liste.FixedRows();
        p.fillRect(r, entete                ? QColor(0xE6, 0xE6, 0xE6)
                      : (Etat & gdSelected) ? QColor(0xC6, 0xD6, 0xF0)
                                            : QColor(Qt::white));
        // The header row always shows the check image.
        bool coche = entete;
        QString code1, nom1;
        // A row the candidate set cannot reach keeps empty texts and no check.
        if (!entete && candidats.AllerALigne(Ligne - Liste.FixedRows())) {
            coche = candidats.Choisi();
            LireUtilisateurEcran(Base, candidats.Utilisateur(), code1, nom1);
        }
        if (Colonne == 0) {
            if (coche)
                p.drawImage(r.x() + (r.width() - ecran.Coche().width()) / 2,
                            r.y() + (r.height() - ecran.Coche().height()) / 2, ecran.Coche());
            return;
        }
        QFont police = p.font();
        police.setBold(entete);
        // save/restore keeps the bold font and pen out of the list's other cells.
        p.save();
        p.setFont(police);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        const QString texte = entete ? (Colonne == 1 ? code : nom) : (Colonne == 1 ? code1 : nom1);
        DessinerTexteCellule(p, r, 2, kFormatGauche | kFormatCentreVertical, texte, 2);
        p.restore();
    };
    // DimensionnerEcran below is given the sum of these three widths.
    l.AjouterColonne(QStringLiteral("Coche"), 45, {}, {}, dessin, {}, dessin);
    l.AjouterColonne(QStringLiteral("Code"), 45, {}, {}, dessin, {}, dessin);
    l.AjouterColonne(QStringLiteral("Nom"), 120, {}, {}, dessin, {}, dessin);
    // Editing a data row flips its candidate's choice and repaints the list.
    l.SurRequeteModification = [&](TKSSkinListe&, TListCoord c) {
        if (candidats.AllerALigne(c.Y - n.FixedRows())) {
            candidats.DefinirChoisi(!candidats.Choisi());
            l.Liste().update();
        }
        return false;
    };
    // One row more than the candidates, for the header.
    DimensionnerEcran(ecran, 45 + 45 + 120, candidats.Nombre() + 1);
    QRect ancre = RectangleEcran(Controle);
    // Unless ADroite, the anchor is shifted left by the window's width before placement.
    if (!ADroite) ancre.translate(-ecran.width(), 0);
    IRequetesAffectation& r = Requetes ? *Requetes : RequetesAffectationBase();
    // The administration profile is copied for the validation closure.
    const std::int32_t a = *admin;
    // The validation always accepts, so Valider ends the run with 1 once the choices are written
    // under the save object.
    return ecran.Executer(ancre, candidats.Nombre(), [&] {
        TSauvegardeBaseUtilisateurs sauvegarde(Base);
        ValiderAdministrateurs(Base, ProfilServeur, a, candidats, r);
        return true;
    }) == 1;
}

// Lets the user pick users for a user profile on a server profile: no header, multi-selection, and
// editing any row validates the whole selection at once. CandidatsUtilisateurs fills the
// candidates and the administration flag, and its false answer ends the task with no message.
bool ChoisirUtilisateurs(TBaseUtilisateurs& Base, QWidget* Liste, std::int32_t ProfilUtilisateur,
                         std::int32_t ProfilServeur, IRequetesAffectation* Requetes) {
    TCandidatsSelec candidats;
    bool administration = false;
    if (!CandidatsUtilisateurs(Base, ProfilUtilisateur, ProfilServeur, candidats, administration))
        return false;
    // The flag chooses which "none available" message is shown.
    if (candidats.Nombre() == 0) {
        MessageAucunCandidat(administration ? "EcranSelectionAucunAdministrateurDisponible"
                                            : "EcranSelectionAucunUtilisateurDisponible");
        return false;
    }
    TEcranSelec ecran;
    TKSSkinListe& l = ecran.ListeSelection();
    TKrnStringListeNoyau& n = l.Noyau();
    l.SupprimerColonnes();
    n.SetFixedRows(0);
    n.SetKrnOptions(OptionKrn(AvecMultiSelec) | OptionKrn(AvecModification));
    // Vertical grid lines, plain and fixed, are removed; horizontal ones stay.
    n.SetOptions(n.Options() & ~(OptionListe(goVertLine) | OptionListe(goFixedVertLine)));
    // Shared by both columns. Selected rows get the filled highlight with white text; column 0
    // draws the code and the other the name.
    auto dessin = [&](TKrnStringListeNoyau& L, QPainter& p, std::int32_t Colonne, std::int32_t Ligne,
                      TListKrnDrawState Etat, const TRectListe& R) {
        const QRect r = RectEcran(R);
        const bool choisie = (Etat & gdSelected) != 0;
        p.fillRect(r, choisie ? QColor(0x31, 0x6A, 0xC5) : QColor(Qt::white));
        QString code, nom;
        if (candidats.AllerALigne(Ligne - L.FixedRows()))
            LireUtilisateurEcran(Base, candidats.Utilisateur(), code, nom);
        p.save();
        p.setPen(choisie ? Qt::white : Qt::black);
        p.setBrush(Qt::NoBrush);
        DessinerTexteCellule(p, r, 2, kFormatGauche | kFormatCentreVertical, Colonne == 0 ? code : nom, 2);
        p.restore();
    };
    l.AjouterColonne(QStringLiteral("Code"), 80, {}, {}, dessin, {}, dessin);
    l.AjouterColonne(QStringLiteral("Nom"), 100, {}, {}, dessin, {}, dessin);
    // With no header every row is a data row; editing one goes straight to Terminer(1), which
    // still runs the validation below.
    l.SurRequeteModification = [&](TKSSkinListe&, TListCoord) {
        ecran.Terminer(1);
        return false;
    };
    // Without a header the height counts exactly the candidates.
    DimensionnerEcran(ecran, 80 + 100, candidats.Nombre());
    IRequetesAffectation& r = Requetes ? *Requetes : RequetesAffectationBase();
    // The anchor is the list widget's screen rectangle, unshifted.
    return ecran.Executer(RectangleEcran(Liste), candidats.Nombre(), [&] {
        // The core numbers selected rows from 1, so each is lowered by one to index the
        // candidates: rows 1 and 3 become candidates 0 and 2.
        std::vector<int> lignes;
        for (std::uint32_t i = 1; i <= n.NombreLignesSelectionnees(); ++i)
            lignes.push_back(static_cast<int>(n.LigneSelectionnee(i)) - 1);
        TSauvegardeBaseUtilisateurs sauvegarde(Base);
        ValiderUtilisateurs(Base, ProfilUtilisateur, ProfilServeur, candidats, lignes, r);
        return true;
    }) == 1;
}
