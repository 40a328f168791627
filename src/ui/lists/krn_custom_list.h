// The list grid widget (TKrnCustomList): draws the core's passes (TKrnListeNoyau, noyau_liste.h) on its
// viewport and forwards keys, characters, mouse presses, moves and releases, the wheel, the scroll bars'
// actions and focus changes to it; it shows the drag ghost and header bubble (TFantome) and the popup menu
// of a right click on a selected record. Its client area is the viewport (a sunken 2-pixel frame with
// bsSingle, so that the outer width - 4 is the client width plus the vertical bar).
//
// TKrnDrawList adds DefinirNombreLignes at the widget's level. Both implement IListeSaisie: the in-place
// entry fields open over a cell of the viewport (RectangleCellules, the list's font).
//
// The core is made by the optional factory (a named-column list passes its own), else a plain
// TKrnListeNoyau. Events are the core's (Noyau()). Main thread only.
#pragma once

#include <QAbstractScrollArea>

#include <functional>
#include <memory>

#include "ui/lists/liste_saisie.h"
#include "ui/lists/noyau_liste.h"

class TKSPopupMenu;

class TKrnCustomList : public QAbstractScrollArea, public IListeSaisie, public IVueListe {
  public:
    using TFabriqueNoyau = std::function<std::unique_ptr<TKrnListeNoyau>(IVueListe& Vue)>;
    explicit TKrnCustomList(QWidget* Parent = nullptr, const TFabriqueNoyau& Fabrique = {});
    ~TKrnCustomList() override;

    TKrnListeNoyau& Noyau() { return *Noyau_; }
    const TKrnListeNoyau& Noyau() const { return *Noyau_; }
    // Not owned.
    TKSPopupMenu* PopupMenu = nullptr;
    // Applies the core's ScrollBars and BorderStyle to the window.
    void AppliquerStyle();
    // The form or frame the list belongs to: its nearest ancestor that is a window or a skinned frame
    // (TKSCustomFrame); nullptr for a list without one.
    QWidget* ConteneurDeListe() const;

    // IListeSaisie
    QWidget* WidgetListe() override;
    QRect RectangleCellules(int Colonne, int Ligne) const override;
    QFont PoliceCellules() const override;
    // RectangleCellules of one cell in screen coordinates (empty when the cell is not shown).
    QRect RectangleEcran(int Colonne, int Ligne) const;

    // IVueListe
    bool FenetreCreee() const override { return true; }
    int LargeurExterieure() const override;
    int HauteurExterieure() const override;
    int HauteurClient() const override;
    int LargeurClient() const override;
    int LargeurBarreVerticale() const override;
    void Invalider() override;
    void InvaliderRect(const TRectListe& Rect) override;
    void MettreAJourBarres() override;
    bool PrendreFocus() override;
    QPoint VersEcran(QPoint Client) const override;
    void DefinirCurseur(TCurseurListe Curseur) override;
    int LargeurZero() const override;
    void AfficherFantome(const TDemandeFantome& Demande) override;
    void DetruireFantome() override;
    void SuspendreHints() override;
    void RestaurerHints() override;
    TRectListe LimitesControle() const override;
    // The list's own handling of an event of its viewport (for a composite that must act after it).
    bool TraiterEvenementVue(QEvent* Evenement) { return viewportEvent(Evenement); }

  protected:
    bool viewportEvent(QEvent* Evenement) override;
    void keyPressEvent(QKeyEvent* Evenement) override;
    void focusInEvent(QFocusEvent* Evenement) override;
    void focusOutEvent(QFocusEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;
    bool focusNextPrevChild(bool Suivant) override;
    void scrollContentsBy(int, int) override {}
    void contextMenuEvent(QContextMenuEvent* Evenement) override;

  private:
    void Action(bool Vertical, int ActionBarre);
    void ResoudreCouleurs();
    std::unique_ptr<TKrnListeNoyau> Noyau_;
    bool MajBarres_ = false;
    bool HintsSuspendus_ = false;
    QString HintSauve_;
    int ResteMolette_ = 0;
};

class TKrnDrawList : public TKrnCustomList {
  public:
    using TKrnCustomList::TKrnCustomList;
    void DefinirNombreLignes(std::int32_t Nombre, int ModeDefilement, std::int32_t Premier) {
        Noyau().DefinirNombreLignes(Nombre, ModeDefilement, Premier);
    }
};
