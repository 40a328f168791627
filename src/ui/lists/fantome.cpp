/*
 * Places, shapes and shows the one drag ghost or header bubble window of the process.
 * PlacerFantome, FormeFantome and TailleBulleFantome are pure geometry: Placer asks PlacerFantome
 * for the rectangle in the screen under the point, and paintEvent asks FormeFantome for the
 * outline used both as the window mask and as the skinned border. FormePerimee_ is the flag shared
 * by Placer, resizeEvent and paintEvent, so the mask is rebuilt only once after a size or tail
 * change. The widget lives in a static QPointer, which Qt clears when the widget is deleted,
 * created by CreerFantome and freed by DetruireFantome.
 */
#include "ui/lists/fantome.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>

#include <algorithm>

#include "ui/controls/dessin.h"
#include "ui/controls/dessin_texte.h"

TPlacementFantome PlacerFantome(QPoint P, QSize Taille, int LargeurTexte, bool Skinne, bool Bulle, QRect Zone) {
    // Right and bottom are exclusive (left + width), so each "- 3" below keeps a 3-pixel gap
    // inside the area.
    const int gauche = Zone.x(), haut = Zone.y(), droite = Zone.x() + Zone.width(), bas = Zone.y() + Zone.height();
    // Only the height of Taille is used; the width comes from the text. For example, a 40-pixel
    // text gives 50 plain or 66 skinned.
    const int l = LargeurTexte + (Skinne ? 26 : 10), h = Taille.height();
    int x, y;
    if (Skinne) {
        // The shift changes P itself, so every later test compares the lowered point.
        if (Bulle) P.ry() += 5;
        if (P.x() < gauche)
            x = gauche;
        else if (P.x() + l < droite - 3 || Bulle)
            x = P.x();
        else
            x = droite - l - 3;
        if (P.y() < haut)
            y = haut;
        else if (P.y() > bas - h - 3)
            y = bas - h - 3;
        else
            y = P.y();
    } else {
        // Plain example in a 1024 x 768 area, P = (1020, 760), l = 50, h = 24: 1020 > 971 gives x
        // = 971, and 760 > 741 gives y = 741.
        if (P.x() < gauche)
            x = gauche;
        else if (P.x() > droite - l - 3)
            x = droite - l - 3;
        else
            x = P.x() + 3;
        if (P.y() < haut)
            y = haut;
        else if (P.y() > bas - h - 3)
            y = bas - h - 3;
        else
            y = P.y() + 3;
    }
    TPlacementFantome p;
    // Skinned example, P = (1000, 100), text 60: l = 86 and y = 105; 1086 > 1021, so x becomes 914
    // and the tail moves to the right.
    if (Bulle) {
        if (x + l > droite - 3) {
            x -= l;
            p.QueueADroite = Skinne;
        }
        // A bubble left of left + 3 snaps to the area's left itself, not to left + 3. For example,
        // P.x = 1 gives 0.
        if (x < gauche + 3) x = gauche;
        if (y + h > bas - 3) y = bas - h - 3;
        if (y < haut + 3) y = haut;
    }
    p.Rect = QRect(x, y, l, h);
    return p;
}

// Examples: 80 x 10 gives 10, 80 x 30 gives 16, and 12 x 30 gives 12.
int DiametreCoinsFantome(QSize Taille) { return std::min({16, Taille.width(), Taille.height()}); }

QPainterPath FormeFantome(QSize Taille, bool Bulle, bool QueueADroite) {
    const int w = Taille.width(), h = Taille.height();
    // addRoundedRect takes radii, so the diameter is halved.
    const qreal r = DiametreCoinsFantome(Taille) / 2.0;
    QPainterPath chemin;
    if (!Bulle) {
        chemin.addRoundedRect(QRectF(0, 0, w + 1, h + 1), r, r);
        return chemin;
    }
    QPainterPath queue;
    if (QueueADroite) {
        // The body stops 4 pixels short of the right and bottom, so the tail's tip at (w, h)
        // sticks out past it.
        chemin.addRoundedRect(QRectF(0, 0, w - 4, h - 4), r, r);
        queue.addPolygon(QPolygonF({QPointF(w - 5, h - 13), QPointF(w, h), QPointF(w - 13, h - 5)}));
    } else {
        chemin.addRoundedRect(QRectF(5, 0, w + 1 - 5, h - 4), r, r);
        queue.addPolygon(QPolygonF({QPointF(5, h - 13), QPointF(0, h), QPointF(13, h - 5)}));
    }
    queue.closeSubpath();
    // The union gives one outline, so the mask and the drawn border treat the body and the tail as
    // a single shape.
    return chemin.united(queue);
}

QSize TailleBulleFantome(QSize Texte, bool Skinne) {
    // Example: a 50 x 14 text gives 77 x 23 skinned and 56 x 18 plain.
    return Skinne ? QSize(Texte.width() + 27, Texte.height() + 9) : QSize(Texte.width() + 6, Texte.height() + 4);
}

namespace {
QPointer<TFantome>& FantomeUnique() {
    static QPointer<TFantome> fantome;
    return fantome;
}
}  // namespace

// A parentless tooltip window that stays on top and never takes focus.
TFantome::TFantome()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The window takes no mouse events, so it does not receive clicks or moves while it follows
    // the pointer.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(132, 23);
    QFont police = font();
    police.setPixelSize(13);
    setFont(police);
    Fond_ = TUtilitairesCouleur::PixelVersCouleur(CouleurFaceBouton().rgb());
}

TFantome::~TFantome() = default;

void TFantome::SetTexte(const QString& Texte) {
    // The same text neither resizes nor repaints the window.
    if (Texte == Texte_) return;
    Texte_ = Texte;
    // Only a bubble sizes itself to its text; a ghost's width is set by Placer.
    if (Bulle) AjusterTailleBulle();
    update();
}

void TFantome::SetCouleurs(TCouleur Fond, TCouleur Forme) {
    if (Fond == Fond_ && Forme == Forme_) return;
    Fond_ = Fond;
    Forme_ = Forme;
    update();
}

void TFantome::AjusterTailleBulle() {
    // The text is wrapped at 400 pixels; the 1000-pixel height only bounds the measurement.
    const QRect texte = QFontMetrics(font()).boundingRect(QRect(0, 0, 400, 1000), Qt::TextWordWrap, Texte_);
    const QSize taille = TailleBulleFantome(texte.size(), Skinne);
    if (taille != size()) resize(taille);
}

void TFantome::Placer(QPoint P) {
    QScreen* ecran = QGuiApplication::screenAt(P);
    if (ecran == nullptr) ecran = QGuiApplication::primaryScreen();
    // Skinned windows use the monitor's geometry and plain ones the whole virtual desktop. With no
    // screen at all, a 1024 x 768 area is used.
    const QRect zone = ecran ? (Skinne ? ecran->geometry() : ecran->virtualGeometry()) : QRect(0, 0, 1024, 768);
    const int largeurTexte = QFontMetrics(font()).horizontalAdvance(Texte_);
    const TPlacementFantome p = PlacerFantome(P, size(), largeurTexte, Skinne, Bulle, zone);
    // A change of tail side makes the mask stale for the next paint.
    if (p.QueueADroite != QueueADroite_) {
        QueueADroite_ = p.QueueADroite;
        FormePerimee_ = true;
    }
    // A bubble only moves and keeps its size, then refits to its text; a ghost takes the whole
    // rectangle, including the text-based width.
    setGeometry(Bulle ? QRect(p.Rect.topLeft(), size()) : p.Rect);
    if (Bulle) AjusterTailleBulle();
}

void TFantome::resizeEvent(QResizeEvent*) {
    if (Skinne) FormePerimee_ = true;
}

void TFantome::Dessiner(QPainter& Peintre) {
    const QRect r = rect();
    Peintre.setFont(font());
    Peintre.fillRect(r, CouleurQt(Fond_));
    Peintre.setPen(CouleurQt(Forme_));
    if (Bulle) {
        // The left margin leaves room for a tail on the left (16) and is smaller when the tail is
        // on the right (11).
        const int marge = Skinne ? (QueueADroite_ ? 11 : 16) : 3;
        Peintre.drawText(QRect(marge, 1, r.width() - marge, r.height() - (Skinne ? 5 : 2)),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, Texte_);
    } else {
        const int largeurTexte = QFontMetrics(font()).horizontalAdvance(Texte_);
        // Centred only with at least 2 spare pixels; otherwise left-aligned, so the start of the
        // text stays visible.
        const int alignement = r.width() >= largeurTexte + 2 ? Qt::AlignHCenter : Qt::AlignLeft;
        Peintre.drawText(r, alignement | Qt::AlignVCenter | Qt::TextSingleLine, Texte_);
    }
    if (Skinne) {
        Peintre.setRenderHint(QPainter::Antialiasing, false);
        Peintre.setPen(QPen(Qt::black, 1));
        Peintre.setBrush(Qt::NoBrush);
        Peintre.drawPath(FormeFantome(r.size(), Bulle, QueueADroite_));
    } else if (Bulle) {
        // Raised frame: white on the top and left edges, the shape colour on the right and bottom
        // edges.
        if (Encadre) {
            Peintre.setPen(Qt::white);
            Peintre.drawLine(0, 0, r.width() - 1, 0);
            Peintre.drawLine(0, 0, 0, r.height() - 1);
            Peintre.setPen(CouleurQt(Forme_));
            Peintre.drawLine(r.width() - 1, 0, r.width() - 1, r.height() - 1);
            Peintre.drawLine(0, r.height() - 1, r.width() - 1, r.height() - 1);
        } else {
            Peintre.setPen(CouleurQt(Forme_));
            // Shrunk by one pixel so the right and bottom lines fall inside the widget.
            Peintre.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
}

void TFantome::paintEvent(QPaintEvent*) {
    if (Skinne && FormePerimee_) {
        // The mask is the path's fill polygon rounded to integers, and it is rebuilt only when
        // flagged.
        setMask(QRegion(FormeFantome(size(), Bulle, QueueADroite_).toFillPolygon().toPolygon()));
        FormePerimee_ = false;
    }
    QPainter peintre(this);
    Dessiner(peintre);
}

TFantome* Fantome() { return FantomeUnique().data(); }

TFantome& CreerFantome() {
    // Created lazily and with no parent; later calls return the same window.
    if (!FantomeUnique()) FantomeUnique() = new TFantome;
    return *FantomeUnique();
}

void DetruireFantome() {
    if (TFantome* f = FantomeUnique().data()) {
        f->hide();
        delete f;
    }
    // Cleared explicitly, so Fantome() reports none after this call.
    FantomeUnique() = nullptr;
}
