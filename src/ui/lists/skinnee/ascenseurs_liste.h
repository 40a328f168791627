// The skinned list's two bars, its counters and its sort cursors.
//
// TKSAscenseurListe: a plain panel around one skinned scroll bar of a fixed orientation (not a tab stop) and
// the "dragging" flag, set while the mouse button is down on the thumb. It scrolls the inner list of its
// TKSSkinListe (not owned, the parent): line and page buttons send the inner list its scroll codes with the
// scaled position (regles_skin_liste.h), a dragged thumb makes the row (column) under the position the first
// one shown (SuivrePouce); MettreAJourBarre keeps the end of the list in view and recomputes range and
// page; SynchroniserPosition follows the inner list when it scrolled, never while the thumb is dragged.
// A horizontal bar over a one-column list scrolls by pixels and sends its raw position.
// TKSAscenseurHListe adds the selection (20 wide) and extraction (50 wide) counters, centred labels;
// TKSAscenseurVListe the key, deploy and statistics buttons, the level buttons and the without-cumulation
// button, created and destroyed by the list.
//
// TInfosLibelle wraps one counter label (not owned): Caption, Hint, Font, Alignment, Width, Visible;
// Automatique (default true: the list writes the counter), Autosize (default false: a caption then sets the
// width to its text width + 10; switching it on sets the text width alone; Width is ignored while it is on).
//
// TCurseurTri: one sort cursor of the band (number 1 or 2): its picture "TriCurseur" (transparent on
// #FF00FF, recoloured to the skin by the list), a hidden label 3 pixels right of it; presses, moves,
// releases and double clicks on it are the list's. Main thread only.
#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "ui/lists/skinnee/regles_skin_liste.h"

class QLabel;
class TKSbsSkinScrollBar;
class TKSFlatBoutonImage;
class TKSSkinListe;

class TKSAscenseurListe : public QWidget {
  public:
    TKSAscenseurListe(TKSSkinListe& Liste, bool Vertical);
    ~TKSAscenseurListe() override;

    TKSbsSkinScrollBar& Barre() { return *Barre_; }
    bool Vertical() const { return Vertical_; }
    bool Glissement() const { return Glissement_; }
    const TPlageBarre& Plage() const { return Plage_; }
    const TSommesAxe& Sommes() const { return Sommes_; }

    // Lays the children out.
    virtual void Disposer() = 0;
    // A bar button's scroll code (kLigneHaut..kPageBas) at the bar's position.
    virtual void Defiler(int Code);
    virtual void MettreAJourBarre();
    virtual void SynchroniserPosition();
    // The thumb dragged to Position (the bar's own values: 1..range, or pixels for a one-column list).
    void SuivrePouce(int Position);
    void DebutGlissement() { Glissement_ = true; }
    void FinGlissement();
    // Whether the scroll bar part shows (the list's ScrollBars).
    bool BarreAffichee() const { return BarreAffichee_; }
    void AfficherBarre(bool Affichee);
    // Whether the whole bar is needed (its scroll bar or one of its parts).
    virtual bool Necessaire() const { return BarreAffichee_; }

  protected:
    void resizeEvent(QResizeEvent* Evenement) override;
    TKSSkinListe& Liste_;

  private:
    void Action(int ActionBarre);
    bool Pixels() const;
    TKSbsSkinScrollBar* Barre_;
    bool Vertical_;
    bool Glissement_ = false;
    bool BarreAffichee_ = true;
    bool MiseAJour_ = false;
    TPlageBarre Plage_;
    TSommesAxe Sommes_;
};

class TKSAscenseurHListe : public TKSAscenseurListe {
  public:
    explicit TKSAscenseurHListe(TKSSkinListe& Liste);
    QLabel& Selection() { return *Selection_; }
    QLabel& Extraction() { return *Extraction_; }
    void Disposer() override;
    bool Necessaire() const override;

  private:
    QLabel* Selection_;
    QLabel* Extraction_;
};

class TKSAscenseurVListe : public TKSAscenseurListe {
  public:
    explicit TKSAscenseurVListe(TKSSkinListe& Liste);
    ~TKSAscenseurVListe() override;
    void Disposer() override;
    bool Necessaire() const override;

    // The buttons (nullptr while switched off); owned as children of the bar.
    TKSFlatBoutonImage* Cle = nullptr;
    TKSFlatBoutonImage* Deploiement = nullptr;
    TKSFlatBoutonImage* Stat = nullptr;
    TKSFlatBoutonImage* SansCumul = nullptr;
    std::vector<TKSFlatBoutonImage*> Niveaux;
};

class TInfosLibelle {
  public:
    // Libelle is not owned; Relayout is called when the width or visibility changes the bar.
    TInfosLibelle(QLabel& Libelle, std::function<void()> Disposer);
    QString Caption() const;
    void SetCaption(const QString& Valeur);
    QString Hint() const;
    void SetHint(const QString& Valeur);
    QFont Font() const;
    void SetFont(const QFont& Valeur);
    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment Valeur);
    int Width() const;
    void SetWidth(int Valeur);
    bool Visible() const { return Visible_; }
    void SetVisible(bool Valeur);
    bool Automatique = true;
    bool Autosize() const { return Autosize_; }
    void SetAutosize(bool Valeur);
    QLabel& Libelle() { return Libelle_; }

  private:
    int LargeurTexte() const;
    QLabel& Libelle_;
    std::function<void()> Disposer_;
    bool Visible_ = true;
    bool Autosize_ = false;
};

class TCurseurTri : public QWidget {
  public:
    TCurseurTri(TKSSkinListe& Liste, int Numero, QWidget* Bande);
    int Numero() const { return Numero_; }
    QImage& Image() { return Image_; }
    void DefinirImage(const QImage& Image);
    QString Libelle() const { return Libelle_; }
    void SetLibelle(const QString& Valeur);
    int LargeurImage() const { return Image_.width(); }
    // Offset from the press to the image's centre, while dragging.
    int Decalage = 0;
    bool Glissement = false;

  protected:
    void paintEvent(QPaintEvent* Evenement) override;
    void mousePressEvent(QMouseEvent* Evenement) override;
    void mouseMoveEvent(QMouseEvent* Evenement) override;
    void mouseReleaseEvent(QMouseEvent* Evenement) override;
    void mouseDoubleClickEvent(QMouseEvent* Evenement) override;

  private:
    void Ajuster();
    TKSSkinListe& Liste_;
    int Numero_;
    QImage Image_;
    QString Libelle_;
};
