/*
 * Runs an in-place entry. It builds a line-edit field, and for numbers an optional spin button,
 * over a list cell or a given rectangle, shows it, and blocks in a nested message loop until the
 * entry's TEtatFinSaisie gets a mark. While the loop runs, the entry is registered in file-level
 * pointers so that ChampsEntreeEnCours, ChampsTerminerSaisie and ChampSaisieOuvert can see and end
 * it from elsewhere, and the application's exception handler is wrapped so it sets the error mark.
 * Each Saisir function first ends any entry already open, then sets up the field, then hands over
 * to ExecuterSaisie, which concludes the state, reads the text when validated, gives the focus
 * back and hides the widgets.
 */
#include "ui/lists/saisie/saisie_en_place.h"

#include <QApplication>
#include <QEventLoop>
#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <exception>

#include "foundation/services/ramasse_miettes.h"
#include "foundation/text/texte_nombre.h"
#include "platform/application_plateforme.h"
#include "platform/interface_utilisateur.h"
#include "ui/lists/liste_saisie.h"
#include "ui/lists/saisie/champs_saisie.h"
#include "ui/lists/saisie/placement_saisie.h"
#include "ui/lists/saisie_en_cours.h"

namespace {

using plateforme::TApplicationPlateforme;

// The entry open now: its state (in the frame of the operation that runs it) and its field.
TEtatFinSaisie* EtatOuvert_ = nullptr;
// A QPointer, so it reads null if the field is destroyed while still registered.
QPointer<TChampsSaisieSimple> ChampOuvert_;

// One entry: its state, then its field and spin button, freed first (the parent may have freed them).
struct TEntreeSaisie {
    // The state is passed to the field's constructor. It is declared before the widgets, and the
    // destructor body deletes the widgets before any member goes away, so it outlives both.
    TEtatFinSaisie Etat;
    QPointer<TChampsSaisieSimple> Champ;
    QPointer<TBoutonSpinSaisie> Spin;
    // data() is null when the parent has already destroyed a widget, and deleting null does
    // nothing.
    ~TEntreeSaisie() {
        delete Spin.data();
        delete Champ.data();
    }
};

// For the time of an entry: the application's exception handler sets the entry's error mark, then does
// what the handler in place did (or shows the message).
class TGardeException {
  public:
    // Without a platform instance nothing is wrapped, and the destructor restores nothing.
    TGardeException(TApplicationPlateforme* Plateforme, TEtatFinSaisie& Etat) : Plateforme_(Plateforme) {
        if (Plateforme_ == nullptr) return;
        Precedent_ = Plateforme_->GestionnaireException();
        // Etat is captured by reference. This holds only while the guard lives, and the destructor
        // puts the previous handler back. The previous handler is captured by value.
        Plateforme_->SetGestionnaireException([&Etat, precedent = Precedent_](std::exception_ptr e) {
            Etat.Erreur();
            if (precedent)
                precedent(e);
            else
                plateforme::AfficherMessage(1, plateforme::TexteException(e), "", plateforme::GM_Alerte,
                                            plateforme::BM_Ok);
        });
    }
    ~TGardeException() {
        // Restored on every way out of the scope, exceptions included.
        if (Plateforme_ != nullptr) Plateforme_->SetGestionnaireException(Precedent_);
    }
    TGardeException(const TGardeException&) = delete;
    TGardeException& operator=(const TGardeException&) = delete;

  private:
    TApplicationPlateforme* Plateforme_;
    TApplicationPlateforme::TGestionnaireException Precedent_;
};

// Makes the entry the open one for its lifetime; the one open before comes back after.
class TGardeOuverte {
  public:
    // The outer entry's state and field are saved, so a call made from within another entry's loop
    // hands the registration back when it returns.
    explicit TGardeOuverte(TEntreeSaisie& Entree) : EtatAvant_(EtatOuvert_), ChampAvant_(ChampOuvert_) {
        EtatOuvert_ = &Entree.Etat;
        ChampOuvert_ = Entree.Champ;
    }
    ~TGardeOuverte() {
        EtatOuvert_ = EtatAvant_;
        ChampOuvert_ = ChampAvant_;
    }
    TGardeOuverte(const TGardeOuverte&) = delete;
    TGardeOuverte& operator=(const TGardeOuverte&) = delete;

  private:
    TEtatFinSaisie* EtatAvant_;
    QPointer<TChampsSaisieSimple> ChampAvant_;
};

// Loops until any mark is set. Without a platform instance, Qt's own events are processed and the
// loop waits for more.
void AttendreFinSaisie(TEtatFinSaisie& Etat) {
    TApplicationPlateforme* plateforme = TApplicationPlateforme::Instance();
    ExecuterAttenteImbriquee([&] {
        while (Etat.EnCours()) {
            if (plateforme == nullptr) {
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            } else if (plateforme->Termine()) {
                // The application is ending: its loop no longer waits, and nothing is left to validate for.
                Etat.Terminer(true);
            } else {
                // One message per turn, then EnCours is checked again.
                plateforme->TraiterUnMessage();
            }
        }
    });
}

// Shows the prepared field, runs the nested loop until the entry ends, and answers as the operations do.
bool ExecuterSaisie(TEntreeSaisie& Entree, QString& Texte, TypeToucheDeValidation& Genre,
                    bool RemplacerVirgule) {
    // The field was created just before this call, so Champ is not null here.
    TChampsSaisieSimple& champ = *Entree.Champ;
    // Taken before the field gets the focus, so the focus can be handed back afterwards.
    const QPointer<QWidget> focusAvant = QApplication::focusWidget();
    {
        // The guards sit in an inner block, so the handler and the open entry are restored as soon
        // as the loop ends, before the field is read.
        TGardeException gardeException(TApplicationPlateforme::Instance(), Entree.Etat);
        TGardeOuverte gardeOuverte(Entree);
        champ.show();
        if (Entree.Spin) Entree.Spin->show();
        champ.setFocus(Qt::OtherFocusReason);
        AttendreFinSaisie(Entree.Etat);
    }
    // The parent may have destroyed the field during the loop. Then the state is not concluded and
    // the answer is false, though Genre is still reported.
    const bool vivant = !Entree.Champ.isNull();
    // Conclure gets the field's flags as they are now, after the editing.
    if (vivant) Entree.Etat.Conclure(Entree.Champ->Requis(), Entree.Champ->Vide());
    Genre = Entree.Etat.Genre();
    const bool validee = vivant && Entree.Etat.Validee();
    if (validee) {
        // Texte is written only on validation; otherwise the caller's text is left as it was.
        Texte = Entree.Champ->TexteLu();
        if (RemplacerVirgule)
            Texte = RemplacerVirguleDecimale(Texte, QLatin1Char(detail::SeparateurDecimal()));
    }
    if (vivant) {
        // The focus goes back only if the field still holds it and the former widget still exists
        // and is visible. When a focus loss ended the entry, the focus is already elsewhere.
        if (Entree.Champ->hasFocus() && focusAvant && focusAvant->isVisible())
            focusAvant->setFocus(Qt::OtherFocusReason);
        Entree.Champ->hide();
    }
    // The spin button is checked through its own QPointer, since it may be gone even when the
    // field is not.
    if (Entree.Spin) Entree.Spin->hide();
    return validee;
}

// Shared body of the cell text and cell password entries.
bool SaisirDansCellule(IListeSaisie& Liste, int TypeDonnee, int Colonne, int Ligne, QString& Texte,
                       TypeToucheDeValidation& Genre, TRoutineValidation Validation, bool Requis,
                       bool SelectionnerTout, int LongueurMax, bool MotDePasse) {
    // Two fields are never open together: the one open is validated first.
    ChampsTerminerSaisie(false);
    // Without a list widget no field is made: false with tvAucune.
    QWidget* liste = Liste.WidgetListe();
    if (liste == nullptr) {
        Genre = tvAucune;
        return false;
    }
    TEntreeSaisie entree;
    auto* champ = new TChampsSaisieSimple(liste, entree.Etat);
    entree.Champ = champ;
    champ->setFont(Liste.PoliceCellules());
    QPalette palette = champ->palette();
    palette.setColor(QPalette::Text, Qt::black);
    champ->setPalette(palette);
    champ->setTextMargins(kMargeTexteSaisie, 0, kMargeTexteSaisie, 0);
    champ->DefinirTypeDonnee(TypeDonnee);
    // A zero or negative LongueurMax means 32767.
    champ->setMaxLength(LongueurMax > 0 ? LongueurMax : 32767);
    champ->setText(Texte);
    // The caret goes to the start, so the beginning of a long text is visible.
    champ->setCursorPosition(0);
    // A password field skips the select-all setting.
    if (MotDePasse)
        champ->DefinirMotDePasse(true);
    else
        champ->DefinirSelectionnerToutAuFocus(SelectionnerTout);
    champ->DefinirRequis(Requis);
    champ->DefinirValidation(Validation);
    QRect rectangle = RectangleChampCellule(Liste.RectangleCellules(Colonne, Ligne));
    // When the cell gives an empty rectangle, the field falls back to the list's full width at the
    // top-left, at the field's preferred height.
    if (rectangle.isEmpty()) rectangle = QRect(0, 0, liste->width(), champ->sizeHint().height());
    champ->setGeometry(rectangle);
    // A text entry keeps its commas as typed.
    return ExecuterSaisie(entree, Texte, Genre, false);
}

}  // namespace

bool SaisirTexteDansCellule(IListeSaisie& Liste, int TypeDonnee, int Colonne, QString& Texte,
                            TypeToucheDeValidation& Genre, TRoutineValidation Validation, bool Requis,
                            bool SelectionnerToutAuFocus, int LongueurMax, int Ligne) {
    return SaisirDansCellule(Liste, TypeDonnee, Colonne, Ligne, Texte, Genre, Validation, Requis,
                             SelectionnerToutAuFocus, LongueurMax, false);
}

bool SaisirMotDePasseDansCellule(IListeSaisie& Liste, int TypeDonnee, int Colonne, QString& Texte,
                                 TypeToucheDeValidation& Genre, TRoutineValidation Validation, bool Requis,
                                 int LongueurMax, int Ligne) {
    // A password entry never selects all on focus.
    return SaisirDansCellule(Liste, TypeDonnee, Colonne, Ligne, Texte, Genre, Validation, Requis, false,
                             LongueurMax, true);
}

bool SaisirTexteDansRectangle(QWidget& Controle, int TypeDonnee, const QRect& Rectangle, QString& Texte,
                              TypeToucheDeValidation& Genre, TRoutineValidation Validation, bool AvecBordure,
                              bool Requis, bool SelectionnerToutAuFocus, int LongueurMax) {
    // Unlike the cell entries, when an entry was already open this one is not started: the open
    // one is validated and this call answers false with tvAucune.
    if (ChampsTerminerSaisie(false)) {
        Genre = tvAucune;
        return false;
    }
    TEntreeSaisie entree;
    auto* champ = new TChampsSaisieSimple(&Controle, entree.Etat);
    entree.Champ = champ;
    champ->setFont(Controle.font());
    champ->setFrame(AvecBordure);
    champ->DefinirTypeDonnee(TypeDonnee);
    champ->setMaxLength(LongueurMax > 0 ? LongueurMax : 32767);
    champ->setText(Texte);
    champ->setCursorPosition(0);
    champ->DefinirSelectionnerToutAuFocus(SelectionnerToutAuFocus);
    champ->DefinirRequis(Requis);
    champ->DefinirValidation(Validation);
    champ->setGeometry(Rectangle);
    return ExecuterSaisie(entree, Texte, Genre, false);
}

bool SaisirNombreDansRectangle(QWidget& Controle, int TypeDonnee, const QRect& Rectangle,
                               bool NegatifAutorise, QString& Texte, TypeToucheDeValidation& Genre,
                               TRoutineValidation Validation, bool Requis, bool SelectionnerToutAuFocus,
                               bool AvecSpin, const QString& Masque) {
    if (ChampsTerminerSaisie(false)) {
        Genre = tvAucune;
        return false;
    }
    TReglesNombre regles;
    regles.TypeDonnee = TypeDonnee;
    regles.NegatifAutorise = NegatifAutorise;
    regles.Masque = Masque;
    // The separator comes from the locale and is used both for checking the typed text and for the
    // replacement ExecuterSaisie makes afterwards.
    regles.Separateur = QLatin1Char(detail::SeparateurDecimal());
    TEntreeSaisie entree;
    auto* champ = new TChampsSaisieNumerique(&Controle, entree.Etat, regles);
    entree.Champ = champ;
    champ->setFont(Controle.font());
    champ->setText(Texte);
    champ->setCursorPosition(0);
    // With a spin button, the text is always selected on focus.
    champ->DefinirSelectionnerToutAuFocus(SelectionnerToutAuFocus || AvecSpin);
    champ->DefinirRequis(Requis);
    champ->DefinirValidation(Validation);
    if (AvecSpin) {
        const TPlacementSpin placement = PlacerSpin(Rectangle);
        champ->setGeometry(placement.Champ);
        // The button gets the same parent as the field and a reference to it.
        entree.Spin = new TBoutonSpinSaisie(&Controle, *champ);
        entree.Spin->setGeometry(placement.Spin);
    } else {
        champ->setGeometry(Rectangle);
    }
    // true: the first ',' of the validated text becomes the locale's separator.
    return ExecuterSaisie(entree, Texte, Genre, true);
}

bool ChampsEntreeEnCours() {
    // Non-null exactly while some TGardeOuverte has an entry registered.
    return EtatOuvert_ != nullptr;
}

bool ChampsTerminerSaisie(bool Annuler) {
    if (EtatOuvert_ == nullptr) return false;
    // An entry that already ended (its loop has yet to see it) keeps the way it ended.
    if (EtatOuvert_->EnCours()) EtatOuvert_->Terminer(Annuler);
    return true;
}

void InstallerChampsSaisie() {
    // Hands these two functions to InstallerSaisieEnCours.
    InstallerSaisieEnCours(&ChampsEntreeEnCours, &ChampsTerminerSaisie);
}

QLineEdit* ChampSaisieOuvert() {
    // Null when no entry is open or the open field has been destroyed.
    return ChampOuvert_.data();
}
