// The toolkit's frame: a reusable panel whose content (child controls, their settings and event links) is
// made once per class by a builder and placed in as many windows as need it.
//
// Frame classes. A frame class is known by its class record (TClasseCadre: its name, its parent class and
// how to make an unbuilt instance), declared in the class body with TV_CLASSE_CADRE(Classe, Parent); the
// root of every chain is TKSFrame. A frame's content is made by the builder registered under its class's name
// (EnregistrerConstructeurCadre; windows are built in code, a builder stands for a window description).
//
// CreerCadre(Classe, Parent) makes an instance and, for a class other than TKSFrame, applies the builders of
// its chain from the level below TKSFrame down to the class itself, each level's builder in turn (a level
// without one adds nothing). When no level of the chain has a builder, creation fails with EResNotFound,
// "Ressource <class name> non trouvée", and the half-built frame is destroyed. An instance made with new is
// not built (what a designer shows). A plain TKSFrame is 320 x 240.
//
// The frame paints nothing of its own (its children and the background its parent shows through), accepts
// child controls, keeps the mouse while a button is down (a widget's implicit grab) and passes its input to
// its events. A frame without a parent window is a window of its own whose owner is the application's main
// window (IKSApplicationBoiteOutils::FenetrePrincipale) when there is one. Giving a parent to a frame whose
// window exists destroys that window first; EnRecreation() answers true during the change.
// ComposantsEcrits(CommeRacine) lists what a frame holds: its child controls and, as a root, its non-visual
// components too (the objects it owns that are not controls).
//
// Main thread only. The registry is process-wide.
#pragma once

#include <QWidget>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class TKSCustomFrame;
class TKSFrame;

// A frame class, as a class reference: its name (the key of its builder), its parent class (nullptr for
// TKSFrame) and how to make an unbuilt instance with a parent.
struct TClasseCadre {
    const char* Nom;
    const TClasseCadre* Parent;
    TKSFrame* (*Fabriquer)(QWidget* Parent);

    // True when this class is Autre or derives from it.
    bool DeriveDe(const TClasseCadre& Autre) const noexcept;
};

// Raised when a frame class has no builder on its chain.
class EResNotFound : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The class record of a frame class and its virtual access; stands in the public part of the class body.
// The class must have a constructor taking its parent widget.
#define TV_CLASSE_CADRE(Classe, ClasseParente)                                                             \
    static const TClasseCadre& Classe_() {                                                                 \
        static const TClasseCadre classe{#Classe, &ClasseParente::Classe_(),                               \
                                         [](QWidget* Parent) -> TKSFrame* { return new Classe(Parent); }}; \
        return classe;                                                                                     \
    }                                                                                                      \
    const TClasseCadre& ClasseCadre() const override {                                                     \
        return Classe_();                                                                                  \
    }

class TKSCustomFrame : public QWidget {
  public:
    using TEvenement = std::function<void(QWidget* Emetteur)>;
    using TEvenementSouris = std::function<void(QWidget* Emetteur, Qt::MouseButton Bouton,
                                                Qt::KeyboardModifiers Etat, int X, int Y)>;
    using TEvenementMouvement =
        std::function<void(QWidget* Emetteur, Qt::KeyboardModifiers Etat, int X, int Y)>;
    using TEvenementMolette = std::function<void(QWidget* Emetteur, Qt::KeyboardModifiers Etat, int Delta,
                                                 QPoint Position, bool& Handled)>;
    using TEvenementMenuContextuel = std::function<void(QWidget* Emetteur, QPoint Position, bool& Handled)>;

    explicit TKSCustomFrame(QWidget* Parent = nullptr);
    ~TKSCustomFrame() override;

    virtual const TClasseCadre& ClasseCadre() const = 0;

    // The frame's window is being recreated by a change of parent.
    bool EnRecreation() const noexcept { return EnRecreation_; }
    // The child controls, and with CommeRacine the non-visual components the frame owns after them.
    std::vector<QObject*> ComposantsEcrits(bool CommeRacine) const;

    TEvenement OnClick, OnDblClick, OnEnter, OnExit, OnMouseEnter, OnMouseLeave, OnResize;
    TEvenementSouris OnMouseDown, OnMouseUp;
    TEvenementMouvement OnMouseMove;
    TEvenementMolette OnMouseWheel;
    TEvenementMenuContextuel OnContextPopup;

  protected:
    bool event(QEvent* Evenement) override;
    void mousePressEvent(QMouseEvent* Evenement) override;
    void mouseReleaseEvent(QMouseEvent* Evenement) override;
    void mouseDoubleClickEvent(QMouseEvent* Evenement) override;
    void mouseMoveEvent(QMouseEvent* Evenement) override;
    void wheelEvent(QWheelEvent* Evenement) override;
    void contextMenuEvent(QContextMenuEvent* Evenement) override;
    void enterEvent(QEnterEvent* Evenement) override;
    void leaveEvent(QEvent* Evenement) override;
    void focusInEvent(QFocusEvent* Evenement) override;
    void focusOutEvent(QFocusEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;

  private:
    void DonnerProprietaire();

    bool EnRecreation_ = false, PresseDedans_ = false;
};

class TKSFrame : public TKSCustomFrame {
  public:
    explicit TKSFrame(QWidget* Parent = nullptr);

    static const TClasseCadre& Classe_();
    const TClasseCadre& ClasseCadre() const override { return Classe_(); }
};

// A builder: makes the content of one level of a frame class on a frame of that class (or a descendant).
using TConstructeurCadre = std::function<void(TKSCustomFrame& Cadre)>;

// Registers (or replaces) the builder of the class named NomClasse; an empty builder removes it.
void EnregistrerConstructeurCadre(const std::string& NomClasse, TConstructeurCadre Constructeur);
bool ConstructeurCadreEnregistre(const std::string& NomClasse);

// The builder of class T, given the frame as a T.
template <class T>
void EnregistrerConstructeurCadre(std::function<void(T& Cadre)> Constructeur) {
    EnregistrerConstructeurCadre(T::Classe_().Nom,
                                 Constructeur ? TConstructeurCadre([Constructeur](TKSCustomFrame& c) {
                                     Constructeur(static_cast<T&>(c));
                                 })
                                              : TConstructeurCadre());
}

// Makes a frame of Classe on Parent and applies its chain's builders; raises EResNotFound (the frame
// destroyed) when the chain has none, and passes on a builder's exception likewise. The frame is owned by
// Parent (as its child widget), or by the caller when Parent is null.
TKSFrame* CreerCadre(const TClasseCadre& Classe, QWidget* Parent);

template <class T>
T* CreerCadre(QWidget* Parent) {
    return static_cast<T*>(CreerCadre(T::Classe_(), Parent));
}
