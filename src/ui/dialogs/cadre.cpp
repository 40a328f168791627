/*
 * Keeps a process-wide registry of builders keyed by frame class name and makes frames from class
 * records. CreerCadre calls the record's factory, then walks the record's Parent links up to
 * TKSFrame and applies the builders on the way back down, raising when no level has one. The frame
 * widget turns Qt input events into calls to its optional std::function handlers and remembers a
 * left press so it can report clicks. On show, a top-level frame is given the main window as its
 * owner. During a reparent it flags the loss of its own native window.
 */
#include "ui/dialogs/cadre.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

#include <map>
#include <memory>

#include "platform/text/chaine_ressource.h"
#include "ui/application_boite_outils.h"
#include "ui/texte_qt.h"

TV_CHAINE_RESSOURCE(SResNotFound, "Ressource %s non trouv\u00E9e");

namespace {

// A function-local static, so the map exists on first use even when builders are registered during
// other static initialisation. std::less<> lets find take Classe.Nom as a const char* directly.
std::map<std::string, TConstructeurCadre, std::less<>>& ConstructeursCadres() {
    static std::map<std::string, TConstructeurCadre, std::less<>> constructeurs;
    return constructeurs;
}

// The builders of the chain of Classe below TKSFrame, applied from the top down; answers whether any level
// had one.
bool ConstruireNiveaux(const TClasseCadre& Classe, TKSCustomFrame& Cadre) {
    // The TKSFrame record ends the recursion before its name is looked up, so a builder registered
    // under "TKSFrame" is never applied.
    if (Classe.Parent == nullptr) return false;
    // Recursing before the lookup gives the top-down order. For C→B→A→TKSFrame with builders for A
    // and C only, A runs, then C, and the result is true.
    bool trouve = ConstruireNiveaux(*Classe.Parent, Cadre);
    const auto& constructeurs = ConstructeursCadres();
    auto it = constructeurs.find(Classe.Nom);
    if (it != constructeurs.end()) {
        // A copy: a builder may register builders itself.
        const TConstructeurCadre constructeur = it->second;
        constructeur(Cadre);
        trouve = true;
    }
    return trouve;
}

std::string MessageRessourceNonTrouvee(const char* NomClasse) {
    QString texte = ChaineRessourceQt(SResNotFound);
    // Plain text substitution, not printf formatting: every "%s" in the resource string receives
    // the class name.
    texte.replace(QStringLiteral("%s"), QString::fromUtf8(NomClasse));
    return texte.toStdString();
}

}  // namespace

// Compares records by address and counts this record itself, so two different records with the
// same name never match.
bool TClasseCadre::DeriveDe(const TClasseCadre& Autre) const noexcept {
    for (const TClasseCadre* c = this; c != nullptr; c = c->Parent)
        if (c == &Autre) return true;
    return false;
}

TKSCustomFrame::TKSCustomFrame(QWidget* Parent) : QWidget(Parent) {
    setAttribute(Qt::WA_StyledBackground, false);
    setAutoFillBackground(false);
}

TKSCustomFrame::~TKSCustomFrame() = default;

// Direct children only, in children() order: all widgets first, then the non-widget objects, and
// those only when CommeRacine is set.
std::vector<QObject*> TKSCustomFrame::ComposantsEcrits(bool CommeRacine) const {
    std::vector<QObject*> composants;
    for (QObject* enfant : children())
        if (enfant->isWidgetType()) composants.push_back(enfant);
    if (CommeRacine)
        for (QObject* enfant : children())
            if (!enfant->isWidgetType()) composants.push_back(enfant);
    return composants;
}

void TKSCustomFrame::DonnerProprietaire() {
    // Before the first show a widget may have no native window, so there is nothing to set an
    // owner on.
    if (!isWindow() || windowHandle() == nullptr) return;
    IKSApplicationBoiteOutils* application = ApplicationBoiteOutils();
    QWidget* principale = application ? application->FenetrePrincipale() : nullptr;
    // Without an application object or a main window nothing is set, and the main window is never
    // made its own owner.
    if (principale == nullptr || principale == this) return;
    if (QWindow* proprietaire = principale->window()->windowHandle())
        windowHandle()->setTransientParent(proprietaire);
}

bool TKSCustomFrame::event(QEvent* Evenement) {
    switch (Evenement->type()) {
        case QEvent::ParentAboutToChange:
            // The frame's own window goes when it is put in another window: Qt destroys it in setParent.
            EnRecreation_ = parentWidget() == nullptr && testAttribute(Qt::WA_WState_Created);
            break;
        case QEvent::ParentChange:
            EnRecreation_ = false;
            break;
        case QEvent::Show:
            DonnerProprietaire();
            break;
        default:
            break;
    }
    return QWidget::event(Evenement);
}

void TKSCustomFrame::mousePressEvent(QMouseEvent* Evenement) {
    // The press grabs the mouse (Qt's implicit grab) until the release.
    PresseDedans_ = Evenement->button() == Qt::LeftButton;
    const QPoint p = Evenement->position().toPoint();
    if (OnMouseDown) OnMouseDown(this, Evenement->button(), Evenement->modifiers(), p.x(), p.y());
    QWidget::mousePressEvent(Evenement);
}

void TKSCustomFrame::mouseReleaseEvent(QMouseEvent* Evenement) {
    const QPoint p = Evenement->position().toPoint();
    // On a 100 x 80 frame, a release at (150, 20) falls outside rect(), so only OnMouseUp runs.
    // Otherwise OnClick runs before OnMouseUp.
    const bool clic = PresseDedans_ && Evenement->button() == Qt::LeftButton && rect().contains(p);
    if (Evenement->button() == Qt::LeftButton) PresseDedans_ = false;
    if (clic && OnClick) OnClick(this);
    if (OnMouseUp) OnMouseUp(this, Evenement->button(), Evenement->modifiers(), p.x(), p.y());
    QWidget::mouseReleaseEvent(Evenement);
}

void TKSCustomFrame::mouseDoubleClickEvent(QMouseEvent* Evenement) {
    // A double click taken by OnDblClick stops here; without a handler it goes on to QWidget.
    if (Evenement->button() == Qt::LeftButton && OnDblClick) {
        OnDblClick(this);
        return;
    }
    QWidget::mouseDoubleClickEvent(Evenement);
}

void TKSCustomFrame::mouseMoveEvent(QMouseEvent* Evenement) {
    const QPoint p = Evenement->position().toPoint();
    if (OnMouseMove) OnMouseMove(this, Evenement->modifiers(), p.x(), p.y());
    QWidget::mouseMoveEvent(Evenement);
}

void TKSCustomFrame::wheelEvent(QWheelEvent* Evenement) {
    // The handler sets traite to accept the event. Left false, QWidget's default lets it reach the
    // parent. Delta is the vertical angle delta.
    bool traite = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Evenement->modifiers(), Evenement->angleDelta().y(),
                     Evenement->position().toPoint(), traite);
    if (traite)
        Evenement->accept();
    else
        QWidget::wheelEvent(Evenement);
}

void TKSCustomFrame::contextMenuEvent(QContextMenuEvent* Evenement) {
    bool traite = false;
    if (OnContextPopup) OnContextPopup(this, Evenement->pos(), traite);
    if (traite)
        Evenement->accept();
    else
        QWidget::contextMenuEvent(Evenement);
}

void TKSCustomFrame::enterEvent(QEnterEvent* Evenement) {
    if (OnMouseEnter) OnMouseEnter(this);
    QWidget::enterEvent(Evenement);
}

void TKSCustomFrame::leaveEvent(QEvent* Evenement) {
    if (OnMouseLeave) OnMouseLeave(this);
    QWidget::leaveEvent(Evenement);
}

void TKSCustomFrame::focusInEvent(QFocusEvent* Evenement) {
    if (OnEnter) OnEnter(this);
    QWidget::focusInEvent(Evenement);
}

void TKSCustomFrame::focusOutEvent(QFocusEvent* Evenement) {
    if (OnExit) OnExit(this);
    QWidget::focusOutEvent(Evenement);
}

void TKSCustomFrame::resizeEvent(QResizeEvent* Evenement) {
    // The base runs first, so size() already gives the new size inside OnResize.
    QWidget::resizeEvent(Evenement);
    if (OnResize) OnResize(this);
}

// ---- TKSFrame

TKSFrame::TKSFrame(QWidget* Parent) : TKSCustomFrame(Parent) {
    // The default size is applied before any builder runs, and a builder may resize the frame.
    resize(320, 240);
}

const TClasseCadre& TKSFrame::Classe_() {
    static const TClasseCadre classe{"TKSFrame", nullptr,
                                     [](QWidget* Parent) -> TKSFrame* { return new TKSFrame(Parent); }};
    return classe;
}

// ---- registry and creation

void EnregistrerConstructeurCadre(const std::string& NomClasse, TConstructeurCadre Constructeur) {
    auto& constructeurs = ConstructeursCadres();
    if (Constructeur)
        constructeurs[NomClasse] = std::move(Constructeur);
    else
        constructeurs.erase(NomClasse);
}

bool ConstructeurCadreEnregistre(const std::string& NomClasse) {
    return ConstructeursCadres().count(NomClasse) != 0;
}

TKSFrame* CreerCadre(const TClasseCadre& Classe, QWidget* Parent) {
    // The unique_ptr owns the frame until the builders succeed. On a throw it deletes the frame,
    // which also removes it from Parent along with its children.
    std::unique_ptr<TKSFrame> cadre(Classe.Fabriquer(Parent));
    // A plain TKSFrame skips the builders and never raises.
    if (Classe.Parent != nullptr && !ConstruireNiveaux(Classe, *cadre))
        throw EResNotFound(MessageRessourceNonTrouvee(Classe.Nom));
    return cadre.release();
}
