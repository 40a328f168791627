/*
 * Implements the in-place entry fields, which turn keys and focus changes into marks on a shared
 * TEtatFinSaisie. event intercepts the shortcut pass and Tab, and keyPressEvent decides what ends
 * the entry. Every other key goes through the virtual TaperTouche, which the numeric field
 * overrides to refuse or rewrite typed characters before QLineEdit edits them. Validators are
 * owned by the field through a unique_ptr, while QLineEdit only points at them. The spin button
 * steps the numeric field through Pas, once on press and then on a repeating timer.
 */
#include "ui/lists/saisie/champs_saisie.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTimer>
#include <QValidator>

namespace {

// The validator of the whole-number types and of the numeric field.
class TValidateurNombre final : public QValidator {
  public:
    explicit TValidateurNombre(const TReglesNombre& Regles) : Regles_(Regles) {}
    // Maps the three number states onto QValidator's; the cursor position is neither used nor
    // moved.
    State validate(QString& Texte, int&) const override {
        switch (EtatTexteNombre(Regles_, Texte)) {
            case EEtatTexteNombre::Invalide:
                return Invalid;
            case EEtatTexteNombre::Intermediaire:
                return Intermediate;
            case EEtatTexteNombre::Acceptable:
                break;
        }
        return Acceptable;
    }

  private:
    TReglesNombre Regles_;
};

// The style of password fields: the platform's, with '*' as the password character.
class TStyleMotDePasse final : public QProxyStyle {
  public:
    int styleHint(StyleHint Indice, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* Retour) const override {
        if (Indice == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(Indice, Option, Widget, Retour);
    }
};

// One for the process, made at the first password field and kept to the end (the fields only borrow it).
QStyle* StyleMotDePasse() {
    static QStyle* const style = new TStyleMotDePasse;
    return style;
}

bool SansCtrlNiAlt(const QKeyEvent& Evenement) {
    // Shift and keypad modifiers do not count; only Control or Alt make a key a shortcut rather
    // than typed text.
    return (Evenement.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
}

}  // namespace

TChampsSaisieSimple::TChampsSaisieSimple(QWidget* Parent, TEtatFinSaisie& Etat)
    : QLineEdit(Parent), Etat_(Etat) {
    // Stays hidden until the caller places and shows it.
    hide();
    setFrame(false);
    // Qt's own menu is untranslated, and its popup would take the focus from the field.
    setContextMenuPolicy(Qt::NoContextMenu);
}

TChampsSaisieSimple::~TChampsSaisieSimple() {
    // Destroyed while its entry is open (the parent closed): nothing can be read any more.
    if (Etat_.EnCours()) Etat_.Echapper();
}

void TChampsSaisieSimple::DefinirValidation(TRoutineValidation Validation) {
    // Falling back to the Enter-only routine keeps Validation_ callable, so ToucheDeValidation
    // never tests it for null.
    Validation_ = Validation != nullptr ? Validation : &ValidationParRetour;
}

void TChampsSaisieSimple::DefinirTypeDonnee(int TypeDonnee) {
    if (TypeDonnee == tdsEntierNonSigne16 || TypeDonnee == tdsEntier) {
        TReglesNombre regles;
        regles.TypeDonnee = TypeDonnee;
        // The unsigned 16-bit type refuses a minus sign; the signed type allows one.
        regles.NegatifAutorise = TypeDonnee == tdsEntier;
        DefinirValidateur(std::make_unique<TValidateurNombre>(regles));
    } else {
        DefinirValidateur(nullptr);
    }
}

void TChampsSaisieSimple::DefinirValidateur(std::unique_ptr<QValidator> Validateur) {
    // The new validator is installed before the move releases the old one, so the line edit never
    // points at a freed validator; nullptr removes validation.
    setValidator(Validateur.get());
    Validateur_ = std::move(Validateur);
}

void TChampsSaisieSimple::DefinirMotDePasse(bool MotDePasse) {
    // A null style returns the field to the application's style.
    setStyle(MotDePasse ? StyleMotDePasse() : nullptr);
    setEchoMode(MotDePasse ? Password : Normal);
}

QString TChampsSaisieSimple::TexteLu() const {
    return text().trimmed();
}

bool TChampsSaisieSimple::ToucheDeValidation(const QKeyEvent& Evenement,
                                             TypeToucheDeValidation& Genre) const {
    int touche = Evenement.key();
    // Normalised so routines only compare Key_Return and Key_Tab: keypad Enter becomes Return, and
    // Shift+Tab, delivered as Key_Backtab, becomes Tab with Shift.
    Qt::KeyboardModifiers modificateurs = Evenement.modifiers() & ~Qt::KeypadModifier;
    if (touche == Qt::Key_Enter) touche = Qt::Key_Return;
    if (touche == Qt::Key_Backtab) {
        touche = Qt::Key_Tab;
        modificateurs |= Qt::ShiftModifier;
    }
    const bool rien = !hasSelectedText();
    const int curseur = cursorPosition();
    // The start and end flags hold only with no selection; in "abc" with the cursor at 3, the end
    // flag is true and the start flag false.
    return Validation_(touche, modificateurs, rien && curseur == 0, Genre,
                       rien && curseur == static_cast<int>(text().size()));
}

bool TChampsSaisieSimple::event(QEvent* Evenement) {
    // Accepting the override makes Qt deliver the key to keyPressEvent instead of triggering a
    // shortcut.
    if (Evenement->type() == QEvent::ShortcutOverride) {
        // Escape, Enter and the keys that end the entry belong to the field, not to a window's shortcut.
        auto* touche = static_cast<QKeyEvent*>(Evenement);
        TypeToucheDeValidation genre = tvAucune;
        if (touche->key() == Qt::Key_Escape || touche->key() == Qt::Key_Return ||
            touche->key() == Qt::Key_Enter || ToucheDeValidation(*touche, genre)) {
            Evenement->accept();
            return true;
        }
    } else if (Evenement->type() == QEvent::KeyPress) {
        // Tab moves the focus before the key reaches keyPressEvent, unless the routine takes it.
        auto* touche = static_cast<QKeyEvent*>(Evenement);
        TypeToucheDeValidation genre = tvAucune;
        // QWidget::event would move the focus on Tab by itself; calling keyPressEvent directly
        // lets the routine's Tab end the entry instead. Tab with Ctrl or Alt is left to Qt.
        if ((touche->key() == Qt::Key_Tab || touche->key() == Qt::Key_Backtab) && SansCtrlNiAlt(*touche) &&
            ToucheDeValidation(*touche, genre)) {
            keyPressEvent(touche);
            return true;
        }
    }
    return QLineEdit::event(Evenement);
}

void TChampsSaisieSimple::keyPressEvent(QKeyEvent* Evenement) {
    // Ended, the field only waits to be closed: later keys change neither the text nor the way it ended.
    if (!Etat_.EnCours()) {
        Evenement->accept();
        return;
    }
    const int touche = Evenement->key();
    if (touche == Qt::Key_Escape) {
        Etat_.Echapper();
        Evenement->accept();
        return;
    }
    const bool retour = touche == Qt::Key_Return || touche == Qt::Key_Enter;
    const bool tabulation = touche == Qt::Key_Tab || touche == Qt::Key_Backtab;
    // Starts from the state's current kind; the routine overwrites it only when it takes the key.
    TypeToucheDeValidation genre = Etat_.Genre();
    if (ToucheDeValidation(*Evenement, genre)) {
        // A required empty field refuses the end, yet Return and Tab are still swallowed here, so
        // the entry stays open where it is.
        if (Etat_.ToucheAcceptee(genre, Requis_, Vide()) || retour || tabulation) {
            Evenement->accept();
            return;
        }
    } else if (retour) {
        Etat_.RetourTape(Requis_, Vide());
        Evenement->accept();
        return;
    }
    TaperTouche(Evenement);
}

void TChampsSaisieSimple::TaperTouche(QKeyEvent* Evenement) {
    QLineEdit::keyPressEvent(Evenement);
}

void TChampsSaisieSimple::focusInEvent(QFocusEvent* Evenement) {
    QLineEdit::focusInEvent(Evenement);
    const Qt::FocusReason raison = Evenement->reason();
    // Focus coming back from a popup or a window switch leaves the selection as the user left it.
    if (raison == Qt::PopupFocusReason || raison == Qt::ActiveWindowFocusReason) return;
    if (SelectionnerTout_)
        selectAll();
    else
        deselect();
}

void TChampsSaisieSimple::focusOutEvent(QFocusEvent* Evenement) {
    QLineEdit::focusOutEvent(Evenement);
    if (Evenement->reason() != Qt::PopupFocusReason) Etat_.PerteFocus(Requis_, Vide());
}

TChampsSaisieNumerique::TChampsSaisieNumerique(QWidget* Parent, TEtatFinSaisie& Etat,
                                               const TReglesNombre& Regles)
    : TChampsSaisieSimple(Parent, Etat), Regles_(Regles) {
    // Any type other than the unsigned 16-bit one is treated as the signed type.
    if (Regles_.TypeDonnee != tdsEntierNonSigne16) Regles_.TypeDonnee = tdsEntier;
    DefinirValidateur(std::make_unique<TValidateurNombre>(Regles_));
}

QString TChampsSaisieNumerique::TexteLu() const {
    QString texte = TChampsSaisieSimple::TexteLu();
    // Vide calls this virtual reader, so a required numeric field holding only "-" is refused as
    // empty.
    return texte == QLatin1String("-") ? QString() : texte;
}

void TChampsSaisieNumerique::Pas(int Sens) {
    setText(PasSpin(Regles_, text(), Sens));
}

void TChampsSaisieNumerique::TaperTouche(QKeyEvent* Evenement) {
    const QString tape = Evenement->text();
    // Only a single typed character without Ctrl or Alt is filtered; shortcuts and keys without
    // text go straight to QLineEdit.
    if (tape.size() == 1 && SansCtrlNiAlt(*Evenement)) {
        const QChar devient = CaractereTapeNombre(tape[0], Regles_.NegatifAutorise, Regles_.Separateur);
        // A null result means the character is refused: the key is consumed without any edit.
        if (devient.isNull()) {
            Evenement->accept();
            return;
        }
        if (devient != tape[0]) {
            // Same type, key and modifiers, with only the text replaced; the replacement's
            // acceptance is copied back to the real event.
            QKeyEvent remplace(Evenement->type(), Evenement->key(), Evenement->modifiers(), QString(devient),
                               Evenement->isAutoRepeat(), static_cast<quint16>(Evenement->count()));
            TChampsSaisieSimple::TaperTouche(&remplace);
            Evenement->setAccepted(remplace.isAccepted());
            return;
        }
    }
    TChampsSaisieSimple::TaperTouche(Evenement);
}

TBoutonSpinSaisie::TBoutonSpinSaisie(QWidget* Parent, TChampsSaisieNumerique& Champ)
    : QWidget(Parent), Champ_(Champ), Repetition_(std::make_unique<QTimer>()) {
    hide();
    setFocusPolicy(Qt::NoFocus);
    // A press on the button would otherwise give the focus to its parent, ending the entry.
    setFocusProxy(&Champ);
    QObject::connect(Repetition_.get(), &QTimer::timeout, this, [this] {
        // The first timeout comes 400 ms after the press and later ones every 100 ms: held for one
        // second, the number steps once on press and seven times more.
        Repetition_->setInterval(100);
        if (Sens_ != 0) Champ_.Pas(Sens_);
    });
}

TBoutonSpinSaisie::~TBoutonSpinSaisie() = default;

void TBoutonSpinSaisie::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    // With an odd height the lower half takes the extra pixel: a height of 21 gives halves of 10
    // and 11.
    const int moitie = height() / 2;
    const QRect haut(0, 0, width(), moitie);
    const QRect bas(0, moitie, width(), height() - moitie);
    for (int sens : {1, -1}) {
        QStyleOptionButton bouton;
        bouton.initFrom(this);
        bouton.rect = sens > 0 ? haut : bas;
        // Only the half being held is drawn sunken.
        bouton.state |= Sens_ == sens ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &bouton, &peintre, this);
        QStyleOption fleche;
        fleche.initFrom(this);
        fleche.rect = bouton.rect.adjusted(1, 1, -1, -1);
        style()->drawPrimitive(sens > 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                               &fleche, &peintre, this);
    }
}

void TBoutonSpinSaisie::mousePressEvent(QMouseEvent* Evenement) {
    if (Evenement->button() != Qt::LeftButton) return;
    // The upper half steps up (+1) and the lower half down (-1); other buttons are ignored.
    Sens_ = Evenement->position().y() < height() / 2 ? 1 : -1;
    Champ_.Pas(Sens_);
    Repetition_->start(400);
    update();
}

void TBoutonSpinSaisie::mouseReleaseEvent(QMouseEvent*) {
    // Any button's release stops the repetition and redraws both halves raised.
    Sens_ = 0;
    Repetition_->stop();
    update();
}
