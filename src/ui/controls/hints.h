// Hints: the application's own hint windows in place of the platform's rectangular tool tips (a speech
// balloon whose tail points at the control, a rounded box, a white rounded box), and THintManager, which
// chooses the window class of each hovered control. Hint texts are always drawn as plain text.
//
// Window classes (all frameless tool-tip windows, created hidden):
//   TKSHint               rectangle; CalcHintRect = the text measured word-wrapped within the maximum width
//                         (no "&" prefix), 6 pixels wider and 2 higher; ActivateHintData keeps the data's
//                         hint properties.
//   TKSHintSansAnimation  the same (the platform has no tool-tip animation to turn off).
//   TKSHintBulle          balloon: CalcHintRect with a maximum of 200 pixels whatever is asked, grown by
//                         TailleBulle; placed against its control by PlacerBulle; shaped by RegionBulle,
//                         outlined in black, the text left-aligned and word-wrapped in RectangleTexteBulle.
//   TKSHintArrondi        rounded box: CalcHintRect (the maximum asked) 2r wider; rounded region, black
//                         outline, the text centred and word-wrapped (DessinerTexte) inset by r and 1.
//   TKSHintArrondiBlanc   the rounded box on white.
// RayonHint(Taille): min(width / 2, height / 2, 8). TailleBulle: 2r + 10 wider and 10 higher.
// PlacerBulle(Hint, Controle, Bureau): below the control's bottom it moves up to start there, else above the
// control's top it moves down to end there; it is then kept inside the desktop (bottom, right, left, top).
// The tail is on the left unless the hint starts left of the control (then on the right, and a hint also
// ending right of the control has its right edge put at the control's middle); at the top when the hint
// starts at or below the control's top, else at the bottom (and a hint ending below the control has its
// bottom put at the control's middle). Rectangles here have exclusive right and bottom edges (x + width).
// Tail: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
//
// Hiding (EstMessageCachantHint): mouse buttons, the wheel, moves over a window frame, shortcuts and the
// activation or deactivation of the application hide a shown hint; keys too while CacherSurTousMessages.
// Only the main thread may hide a hint (ShouldHideHint).
//
// THintManager, an application event filter on tool-tip events: nothing for an empty hint; the window class
// is the one associated with the control object, else with its exact class, else ClasseParDefaut (the plain
// TKSHint until the application sets another). The window is placed at the cursor (20 pixels below), shown
// with a TKSHintData (the manager's properties, the control), and hidden by the messages above or when the
// mouse leaves the control. The managers' windows come and go one at a time; a tool-tip event for the
// control and the text already shown keeps the window shown where it is (a hint shown at once, then asked
// for again by the platform's tool-tip timer, stays one window).
//
// The manager installed last (GestionnaireHints, until it is destroyed) also serves the hints that controls
// show at once, at a point of their own choosing (the lists' cell hints): AfficherHintControle shows the
// control's hint text in the manager's window of that control, or in the platform's tool tip when no manager
// is installed; CacherHints hides either. A control calls it when the pointer reaches another part of it (a
// list's next cell), so the window shown for that control follows the point even when the text is the same
// (two padlocks of one column give the same hint): it moves there, and stays one window.
#pragma once

#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <typeindex>

class TKSHintProprietes {
  public:
    bool CacherSurTousMessages = true;
};

struct TKSHintData {
    TKSHintProprietes* Proprietes = nullptr;  // not owned
    QWidget* Control = nullptr;
};

int RayonHint(QSize Taille);
QSize TailleBulle(QSize Heritee);
struct TPlacementBulle {
    QRect Rect;
    int Queue = 0;
};
TPlacementBulle PlacerBulle(QRect Hint, QRect Controle, QRect Bureau);
QRegion RegionBulle(QSize Taille, int Rayon, int Queue);
QRect RectangleTexteBulle(QSize Taille, int Rayon, int Queue);
bool EstMessageCachantHint(int TypeEvenement, bool CacherSurTousMessages);

class TKSHint : public QWidget {
  public:
    TKSHint();
    ~TKSHint() override;

    virtual QRect CalcHintRect(int LargeurMax, const QString& Texte);
    virtual void ActivateHint(QRect Rect, const QString& Texte);
    // Takes Data (freed here) and keeps its properties.
    void ActivateHintData(QRect Rect, const QString& Texte, std::unique_ptr<TKSHintData> Data);
    virtual bool IsHintMsg(int TypeEvenement) const;
    bool ShouldHideHint() const;
    void ReleaseHandle();

    QString Texte() const { return Texte_; }
    TKSHintProprietes* Proprietes() const { return Proprietes_; }
    QWidget* Control() const { return Control_; }

  protected:
    void paintEvent(QPaintEvent* Evenement) override;
    QRect MesurerTexte(int LargeurMax, const QString& Texte, int Alignement) const;

    QString Texte_;
    TKSHintProprietes* Proprietes_ = nullptr;
    QPointer<QWidget> Control_;
};

class TKSHintSansAnimation : public TKSHint {};

class TKSHintBulle : public TKSHintSansAnimation {
  public:
    QRect CalcHintRect(int LargeurMax, const QString& Texte) override;
    void ActivateHint(QRect Rect, const QString& Texte) override;
    int Rayon() const noexcept { return Rayon_; }
    int Queue() const noexcept { return Queue_; }

  protected:
    void paintEvent(QPaintEvent* Evenement) override;

  private:
    int Rayon_ = 8, Queue_ = 0;
};

class TKSHintArrondi : public TKSHintSansAnimation {
  public:
    QRect CalcHintRect(int LargeurMax, const QString& Texte) override;
    void ActivateHint(QRect Rect, const QString& Texte) override;
    int Rayon() const noexcept { return Rayon_; }

  protected:
    void paintEvent(QPaintEvent* Evenement) override;
    virtual void DessinerTexte(QPainter& Peintre, const QRect& Rect);

    int Rayon_ = 8;
};

class TKSHintArrondiBlanc : public TKSHintArrondi {
  public:
    TKSHintArrondiBlanc();
};

// A hint window class: makes a window of that class.
using TClasseHint = std::function<std::unique_ptr<TKSHint>()>;
template <class T>
TClasseHint ClasseHint() {
    return [] { return std::unique_ptr<TKSHint>(std::make_unique<T>()); };
}

class THintManager : public QObject {
  public:
    THintManager();
    ~THintManager() override;

    TClasseHint ClasseParDefaut = ClasseHint<TKSHint>();
    std::map<std::type_index, TClasseHint> ClassesParClasse;
    void AssocierObjet(QWidget* Control, TClasseHint Classe);
    TKSHintProprietes& Proprietes() noexcept { return Proprietes_; }

    // The class for a control (object, exact class, default).
    TClasseHint ClassePour(QWidget* Control) const;
    // Shows the hint of Control at the screen point (the show-hint handler); false for an empty hint. The
    // window already shown for Control and its text stays where it is, or, with Suivre, moves to the point.
    bool AfficherBulle(QWidget* Control, QPoint PositionEcran, bool Suivre = false);
    void Cacher();
    TKSHint* HintAffiche() const { return Affiche_.get(); }

    // Installs the manager as the application's filter of tool-tip events.
    void Installer();

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    static inline THintManager* Installe_ = nullptr;
    friend THintManager* GestionnaireHints();

    std::map<const QObject*, TClasseHint> ClassesParObjet_;
    TKSHintProprietes Proprietes_;
    std::unique_ptr<TKSHint> Affiche_;
};

// The manager installed last, nullptr when none is.
THintManager* GestionnaireHints();
// Shows Control's hint (its tool-tip text) at the screen point at once, the window shown for it moved there;
// nothing for an empty hint.
void AfficherHintControle(QWidget* Control, QPoint PositionEcran);
// Hides the hint shown, by the manager or by the platform's tool tip.
void CacherHints();
