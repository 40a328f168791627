/*
 * Draws the application's own hint windows and decides when they appear and vanish. Free functions
 * hold the geometry: RayonHint and TailleBulle size a balloon, PlacerBulle moves it against its
 * control inside the desktop and picks the tail corner, and RegionBulle and RectangleTexteBulle
 * give its shape and text area. The rounded classes store their radius in CalcHintRect and build
 * their mask and paint from it, so CalcHintRect must run before ActivateHint. THintManager, an
 * application event filter, turns tool-tip events into one window at a time, chosen per control,
 * and hides it when the mouse leaves the control or when EstMessageCachantHint picks a message.
 */
#include "ui/controls/hints.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QThread>
#include <QToolTip>

#include <algorithm>

namespace {

// Exclusive right and bottom edges, as the placement rules count them.
int DroiteHint(const QRect& R) {
    return R.x() + R.width();
}

int BasHint(const QRect& R) {
    return R.y() + R.height();
}

QPainterPath CheminArrondiHint(const QRect& R, int Rayon) {
    QPainterPath chemin;
    chemin.addRoundedRect(QRectF(R), Rayon, Rayon);
    return chemin;
}

// Flattens the curves into an integer polygon, since a QRegion holds only whole pixels; the result
// serves as a window mask.
QRegion RegionChemin(const QPainterPath& Chemin) {
    return QRegion(Chemin.toFillPolygon().toPolygon());
}

// Prefers the control's own screen, then the primary one; the fixed 1024 by 768 rectangle is used
// only when no screen exists at all.
QRect BureauDe(QWidget* Control) {
    QScreen* ecran = Control != nullptr && Control->screen() != nullptr ? Control->screen()
                                                                        : QGuiApplication::primaryScreen();
    return ecran != nullptr ? ecran->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

// Half the smaller side, capped at 8, keeps the rounded corners from meeting: a one-line hint of
// 100 by 13 gets min(50, 6, 8) = 6.
int RayonHint(QSize Taille) {
    return std::min({Taille.width() / 2, Taille.height() / 2, 8});
}

QSize TailleBulle(QSize Heritee) {
    const int r = RayonHint(Heritee);
    // Adds room for the radius on both sides, plus 10 pixels for the tail on one side and one end:
    // 100 by 13 with r = 6 becomes 122 by 23.
    return {Heritee.width() + 2 * r + 10, Heritee.height() + 10};
}

// Only moves the hint and never resizes it, so a mask built from its size stays valid. Near a
// corner, take hint (1000, 770, 120, 30) and control (980, 740, 30, 20) on a 1024 by 768 desktop.
// The hint first starts at the control's bottom, 760. The desktop then pulls it up to 738 and left
// to 904. Because it starts left of and above the control yet ends past it, it is moved to end at
// the control's middle: x 875, y 720, tail 3.
TPlacementBulle PlacerBulle(QRect Hint, QRect Controle, QRect Bureau) {
    QRect r = Hint;
    const QPoint t = Controle.topLeft(), b(DroiteHint(Controle), BasHint(Controle));
    // Only a hint lying wholly below or above the control, with a gap, is snapped against it; a
    // hint touching or overlapping it vertically stays where it is.
    if (r.y() > b.y())
        r.moveTop(b.y());
    else if (BasHint(r) < t.y())
        r.moveTop(t.y() - r.height());
    // Left and top are clamped last, so a hint larger than the desktop keeps its top-left corner
    // visible.
    if (BasHint(r) > BasHint(Bureau)) r.moveTop(BasHint(Bureau) - r.height());
    if (DroiteHint(r) > DroiteHint(Bureau)) r.moveLeft(DroiteHint(Bureau) - r.width());
    if (r.x() < Bureau.x()) r.moveLeft(Bureau.x());
    if (r.y() < Bureau.y()) r.moveTop(Bureau.y());
    bool droite = false, bas = false;
    if (r.x() < t.x()) {
        droite = true;
        // A hint spanning past the control's right edge would put its right-side tail beyond the
        // control, so its right edge goes to the control's middle instead.
        if (DroiteHint(r) > b.x()) r.moveLeft((t.x() + b.x()) / 2 - r.width());
    }
    if (r.y() < t.y()) {
        bas = true;
        if (BasHint(r) > b.y()) r.moveTop((t.y() + b.y()) / 2 - r.height());
    }
    // Bit 1 is the right side and bit 2 the bottom, which are the codes RegionBulle and
    // RectangleTexteBulle read.
    return {r, (bas ? 2 : 0) + (droite ? 1 : 0)};
}

// The body loses 10 pixels on the tail's side and end. The triangle runs from the window's corner
// pixel to two points r past the body's corner along its edges, so it also covers that rounded
// corner.
QRegion RegionBulle(QSize Taille, int Rayon, int Queue) {
    const int w = Taille.width(), h = Taille.height(), r = Rayon;
    // The body's edges as (left, top, right + 2, bottom + 2): a rounded region leaves out its last row and
    // column, so (10, 10, W + 1, H + 1) covers the window up to its last pixel.
    const auto corpsDe = [](int G, int H, int D, int B) { return QRect(QPoint(G, H), QPoint(D - 2, B - 2)); };
    QRect corps;
    QPolygon queue;
    // Any code other than 1, 2 or 3 gets the top-left tail, as 0 does.
    switch (Queue) {
        case 1:
            corps = corpsDe(0, 10, w - 9, h + 1);
            queue << QPoint(w - r - 10, 10) << QPoint(w, 0) << QPoint(w - 10, r + 10);
            break;
        case 2:
            corps = corpsDe(10, 0, w + 1, h - 9);
            queue << QPoint(10, h - r - 10) << QPoint(0, h) << QPoint(r + 10, h - 10);
            break;
        case 3:
            corps = corpsDe(0, 0, w - 9, h - 9);
            queue << QPoint(w - 10, h - r - 10) << QPoint(w, h) << QPoint(w - r - 10, h - 10);
            break;
        default:
            corps = corpsDe(10, 10, w + 1, h + 1);
            queue << QPoint(10, r + 10) << QPoint(0, 0) << QPoint(r + 10, 10);
            break;
    }
    // The window mask and the outline drawn in paintEvent both come from this region.
    return RegionChemin(CheminArrondiHint(corps, r)).united(QRegion(queue));
}

// With 100 by 40, r 6 and tail 0, the left and top lose 10 for the tail, then r on each side and 1
// above and below, giving (16, 11) to (93, 38).
QRect RectangleTexteBulle(QSize Taille, int Rayon, int Queue) {
    QRect r(QPoint(0, 0), Taille);
    if (Queue == 0 || Queue == 2)
        r.setLeft(r.left() + 10);
    else
        r.setRight(r.right() - 10);
    if (Queue <= 1)
        r.setTop(r.top() + 10);
    else
        r.setBottom(r.bottom() - 10);
    return r.adjusted(Rayon, 1, -Rayon, -1);
}

// These types hide a hint whatever its properties, and keys hide it only when the flag is set.
// Every other type, mouse moves included, leaves it shown.
bool EstMessageCachantHint(int TypeEvenement, bool CacherSurTousMessages) {
    switch (TypeEvenement) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::Shortcut:
        case QEvent::ApplicationActivate:
        case QEvent::ApplicationDeactivate:
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return CacherSurTousMessages;
        default:
            return false;
    }
}

// No parent and the ToolTip flag make a floating top-level window; WA_ShowWithoutActivating leaves
// the active window focused while it shows.
TKSHint::TKSHint() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
}

TKSHint::~TKSHint() = default;

// The 100000 height only bounds the layout box, and the width of at least 1 keeps a zero or
// negative maximum from giving an invalid box. Only the size is returned, at the origin.
QRect TKSHint::MesurerTexte(int LargeurMax, const QString& Texte, int Alignement) const {
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, std::max(1, LargeurMax), 100000),
                                               Alignement | Qt::TextWordWrap, Texte);
    return {0, 0, r.width(), r.height()};
}

QRect TKSHint::CalcHintRect(int LargeurMax, const QString& Texte) {
    const QRect r = MesurerTexte(LargeurMax, Texte, Qt::AlignLeft);
    // The 6 and 2 pixels are the 3 and 1 pixel insets paintEvent draws the text in, so the
    // measured text fits exactly.
    return {0, 0, r.width() + 6, r.height() + 2};
}

// The text is stored before showing so the first paint draws it.
void TKSHint::ActivateHint(QRect Rect, const QString& Texte) {
    Texte_ = Texte;
    setGeometry(Rect);
    show();
    raise();
    update();
}

// A null Data keeps the previous properties and control. Control_ is set before ActivateHint runs,
// which lets the balloon's override place itself against that control.
void TKSHint::ActivateHintData(QRect Rect, const QString& Texte, std::unique_ptr<TKSHintData> Data) {
    if (Data) {
        Proprietes_ = Data->Proprietes;
        Control_ = Data->Control;
    }
    ActivateHint(Rect, Texte);
}

bool TKSHint::IsHintMsg(int TypeEvenement) const {
    // With no properties yet, keys hide the hint, matching CacherSurTousMessages' default of true.
    return EstMessageCachantHint(TypeEvenement, Proprietes_ == nullptr || Proprietes_->CacherSurTousMessages);
}

bool TKSHint::ShouldHideHint() const {
    // True only on the thread owning the application object; events filtered on any other thread
    // never hide the window.
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

void TKSHint::ReleaseHandle() {
    // Only hides the window; its owner decides when it is deleted.
    hide();
}

void TKSHint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    p.setPen(palette().color(QPalette::ToolTipText));
    // Inset by one on the right and bottom so the outline's last row and column fall inside the
    // window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // Plain text: drawText never interprets markup, and "&" is drawn as itself.
    p.drawText(rect().adjusted(3, 1, -3, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Texte_);
}

// The maximum width asked for is ignored, and text wraps at 200 pixels. The radius is stored here
// from the unpadded size, the same one TailleBulle derives, and ActivateHint and paintEvent reuse
// it.
QRect TKSHintBulle::CalcHintRect(int, const QString& Texte) {
    const QRect heritee = TKSHint::CalcHintRect(200, Texte);
    Rayon_ = RayonHint(heritee.size());
    return {QPoint(0, 0), TailleBulle(heritee.size())};
}

void TKSHintBulle::ActivateHint(QRect Rect, const QString& Texte) {
    QRect r = Rect;
    // Without a control, the rect is used as given and the tail keeps its previous code, 0 at
    // first.
    if (Control_) {
        const QRect controle(Control_->mapToGlobal(QPoint(0, 0)), Control_->size());
        const TPlacementBulle p = PlacerBulle(Rect, controle, BureauDe(Control_));
        r = p.Rect;
        Queue_ = p.Queue;
    }
    // The mask follows r's size, which PlacerBulle never changes, and is set before the window is
    // shown.
    setMask(RegionBulle(r.size(), Rayon_, Queue_));
    TKSHint::ActivateHint(r, Texte);
}

void TKSHintBulle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    // Rebuilt from the current size so the outline matches the mask set at activation.
    const QRegion region = RegionBulle(size(), Rayon_, Queue_);
    p.setPen(Qt::black);
    for (const QRect& bande : region) {
        // The outline: every pixel of the region with a neighbour outside it.
        for (int y = bande.top(); y <= bande.bottom(); ++y)
            for (int x = bande.left(); x <= bande.right(); ++x)
                if (!region.contains(QPoint(x - 1, y)) || !region.contains(QPoint(x + 1, y)) ||
                    !region.contains(QPoint(x, y - 1)) || !region.contains(QPoint(x, y + 1)))
                    p.drawPoint(x, y);
    }
    p.setPen(palette().color(QPalette::ToolTipText));
    p.drawText(RectangleTexteBulle(size(), Rayon_, Queue_),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, Texte_);
}

QRect TKSHintArrondi::CalcHintRect(int LargeurMax, const QString& Texte) {
    const QRect heritee = TKSHint::CalcHintRect(LargeurMax, Texte);
    // Uses the same radius rule as the balloon; the width grows by 2r so the text keeps clear of
    // both rounded ends.
    Rayon_ = RayonHint(heritee.size());
    return {0, 0, heritee.width() + 2 * Rayon_, heritee.height()};
}

void TKSHintArrondi::ActivateHint(QRect Rect, const QString& Texte) {
    // Built from the window's own size at the origin, with the radius stored by CalcHintRect.
    setMask(RegionChemin(CheminArrondiHint(QRect(0, 0, Rect.width(), Rect.height()), Rayon_)));
    TKSHint::ActivateHint(Rect, Texte);
}

void TKSHintArrondi::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    // Without antialiasing, each outline pixel is either fully drawn or untouched.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawPath(CheminArrondiHint(rect().adjusted(0, 0, -1, -1), Rayon_));
    p.setPen(palette().color(QPalette::ToolTipText));
    // The r inset on each side takes back the 2r that CalcHintRect added.
    DessinerTexte(p, rect().adjusted(Rayon_, 2, -Rayon_, -1));
}

void TKSHintArrondi::DessinerTexte(QPainter& Peintre, const QRect& Rect) {
    // Virtual, so a subclass can draw the text another way within the same area.
    Peintre.drawText(Rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, Texte_);
}

// Starts from the tool-tip palette the base constructor set and changes only the background.
TKSHintArrondiBlanc::TKSHintArrondiBlanc() {
    QPalette p = palette();
    p.setColor(QPalette::ToolTipBase, Qt::white);
    setPalette(p);
}

THintManager::THintManager() = default;

THintManager::~THintManager() {
    // Clears the global only while it still points here, so destroying an older manager leaves a
    // newer installed one in place.
    if (Installe_ == this) Installe_ = nullptr;
}

void THintManager::Installer() {
    // Filters the events of every object in the application, hint windows included; the last
    // manager installed is the one GestionnaireHints returns.
    QCoreApplication::instance()->installEventFilter(this);
    Installe_ = this;
}

THintManager* GestionnaireHints() {
    return THintManager::Installe_;
}

void AfficherHintControle(QWidget* Control, QPoint PositionEcran) {
    if (Control == nullptr || Control->toolTip().isEmpty()) return;
    // Suivre is true, so a window already shown for this control and text moves to the new point.
    if (THintManager* gestionnaire = GestionnaireHints())
        gestionnaire->AfficherBulle(Control, PositionEcran, true);
    else
        QToolTip::showText(PositionEcran, Control->toolTip(), Control);
}

void CacherHints() {
    if (THintManager* gestionnaire = GestionnaireHints()) gestionnaire->Cacher();
    // Both are hidden every time, since either may be showing.
    QToolTip::hideText();
}

// An empty class removes the control's own entry, so ClassePour falls back to its exact class or
// the default.
void THintManager::AssocierObjet(QWidget* Control, TClasseHint Classe) {
    if (Control == nullptr) return;
    if (!Classe) {
        ClassesParObjet_.erase(Control);
        return;
    }
    const bool nouveau = ClassesParObjet_.find(Control) == ClassesParObjet_.end();
    ClassesParObjet_[Control] = std::move(Classe);
    // Connected only when the entry is first made, and the entry is erased on destruction, so a
    // later widget at the same address can never inherit it.
    if (nouveau)
        QObject::connect(Control, &QObject::destroyed, this,
                         [this](QObject* Objet) { ClassesParObjet_.erase(Objet); });
}

TClasseHint THintManager::ClassePour(QWidget* Control) const {
    if (Control == nullptr) return ClasseParDefaut;
    if (auto i = ClassesParObjet_.find(Control); i != ClassesParObjet_.end()) return i->second;
    // typeid of the dereferenced QWidget is its dynamic type, and only that exact class matches: a
    // subclass of a listed class gets the default.
    if (auto i = ClassesParClasse.find(std::type_index(typeid(*Control))); i != ClassesParClasse.end())
        return i->second;
    return ClasseParDefaut;
}

bool THintManager::AfficherBulle(QWidget* Control, QPoint PositionEcran, bool Suivre) {
    if (Control == nullptr || Control->toolTip().isEmpty()) return false;
    const QString texte = Control->toolTip();
    // The screen width serves as the maximum width, or 800 when the window has no screen, and the
    // rect starts 20 pixels below the point. The lambda uses whichever window Affiche_ holds when
    // it is called.
    const auto placer = [&] {
        return Affiche_
            ->CalcHintRect(Affiche_->screen() ? Affiche_->screen()->geometry().width() : 800, texte)
            .translated(PositionEcran + QPoint(0, 20));
    };
    // The hint already shown for that control and text stays, where it is or moved to the point.
    if (Affiche_ && Affiche_->isVisible() && Affiche_->Control() == Control && Affiche_->Texte() == texte) {
        // Going through the virtual ActivateHint lets a balloon be placed again against its
        // control.
        if (Suivre) Affiche_->ActivateHint(placer(), texte);
        return true;
    }
    // The previous window goes first, so each manager has at most one.
    Cacher();
    const TClasseHint classe = ClassePour(Control);
    // An empty class function falls back to the plain rectangle.
    Affiche_ = classe ? classe() : std::make_unique<TKSHint>();
    // Measured before activation, because CalcHintRect stores the radius that the mask and paint
    // use.
    const QRect r = placer();
    auto data = std::make_unique<TKSHintData>();
    // A pointer, not a copy: later changes to the manager's properties reach the window already
    // shown.
    data->Proprietes = &Proprietes_;
    data->Control = Control;
    Affiche_->ActivateHintData(r, texte, std::move(data));
    return true;
}

void THintManager::Cacher() {
    if (!Affiche_) return;
    Affiche_->ReleaseHandle();
    // Deleted later: the hiding event may still be on its way to this window.
    Affiche_.release()->deleteLater();
}

bool THintManager::eventFilter(QObject* Objet, QEvent* Evenement) {
    if (Evenement->type() == QEvent::ToolTip && Objet->isWidgetType()) {
        auto* aide = static_cast<QHelpEvent*>(Evenement);
        // Returning true swallows the event so the platform's own tool tip does not open; an empty
        // hint lets it pass on.
        if (AfficherBulle(static_cast<QWidget*>(Objet), aide->globalPos())) return true;
    } else if (Affiche_) {
        // A Leave counts only on the hinted control itself, not on its children.
        if ((Evenement->type() == QEvent::Leave && Objet == Affiche_->Control()) ||
            (Affiche_->IsHintMsg(Evenement->type()) && Affiche_->ShouldHideHint()))
            Cacher();
    }
    // The filter never consumes these events; they always go on to their target.
    return QObject::eventFilter(Objet, Evenement);
}
