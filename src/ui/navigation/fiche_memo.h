// The memo entry dialog: SaisirMemo asks the user for a multi-line text (a memo attached to a record) in a
// small resizable skinned window, TFicheMemo, with a caption, a label above the text and the Valider and
// Annuler buttons. Enter validates, Shift+Enter starts a new line, Escape cancels.
//
// TFicheMemo (a rounded skinned form, caption "Mémo", resizable): PanelTitreEtMemo fills the client area
// with an 8-pixel border and holds PanelTitre (top, 17 pixels, with LabelMemo "Mémo :") and MemoTexte (a
// skinned memo driving its own vertical scroll bar) below it; PanelBoutons (bottom, 47 pixels, 8-pixel
// border) holds LabelRetourALaLigne, BtnValider (default, result 1) and BtnAnnule (cancel, result 2), and
// ImageResize, the 12 x 12 grip of the bottom-right corner (the picture "RetaillageFenetre" of the
// translation module) that resizes the window by the window system. Captions and the help label are the
// translations of "SaisirMemoValider", "SaisirMemoAnnuler" and "SaisirMemoAideRetourChariot".
// Show: the window takes the remembered size (539 x 155 when the process starts), the memo gets the focus
// when enabled, else BtnAnnule. Hide: its size becomes the remembered size. Keys in the memo: Enter without
// Shift clicks BtnValider (nothing while it is disabled); Shift+Enter inserts a line break. The smallest
// size keeps the memo 40 pixels high and the help label whole (MinimumMemo); it only refuses
// shrinking: a window shown smaller than that keeps its size.
// Executer shows the window modally on a nested loop (under the collector's nested-wait mark, the
// application's services keep running) and answers 1 (Valider), 2 (Annuler, Escape) or 0 (closed
// otherwise).
//
// SaisirMemo(Titre, Libelle, Left, Modifiable, Texte, LongueurMax, Top): the window goes to (Left, Top)
// when either is not 0, else it is centred on the main window (on the screen without one); MemoTexte and
// BtnValider are enabled only when Modifiable; caption Titre, LabelMemo Libelle; the memo holds Texte. Line
// breaks are CR LF in Texte (a lone LF or CR reads as one too) and LongueurMax (0: no bound) counts them
// as two characters, as they are stored: the memo takes no more, and a longer Texte is shown cut. True
// when the user validated: Texte is then the memo's content; otherwise Texte is left as it was. The
// window is destroyed in every case. Main thread only.
#pragma once

#include <QSize>
#include <QString>

#include "ui/controls/formes/forme_arrondie.h"

class QLabel;
class TKSbsSkinButton;
class TKSbsSkinScrollBar;
class TKSCustomSkinPanel;
class TKSSkinMemo;

// The smallest window: MemoTexte kept 40 pixels high, and the help label whole beside the button panel's
// borders.
QSize MinimumMemo(QSize Fenetre, int HauteurMemo, int LargeurLabel, int BordurePanel, int LargeurPanel);

// The memo's text as the window shows it (LF line breaks) and as callers store it (CR LF).
QString TexteMemoAffiche(const QString& Texte);
QString TexteMemoStocke(const QString& Affiche);
// The stored length of a shown text (a line break counts two).
int LongueurMemoStockee(const QString& Affiche);

class TFicheMemo : public TKSSkinFormArrondie {
  public:
    explicit TFicheMemo(QWidget* Parent = nullptr);
    ~TFicheMemo() override;

    // The size the next window opens at (remembered for the process).
    static QSize TailleMemorisee();
    static void DefinirTailleMemorisee(QSize Taille);

    // 0: no bound.
    void DefinirLongueurMax(int LongueurMax);
    int Executer();
    bool EnExecution() const noexcept { return Boucle_ != nullptr; }

    TKSCustomSkinPanel* PanelTitreEtMemo;
    TKSCustomSkinPanel* PanelTitre;
    QLabel* LabelMemo;
    TKSSkinMemo* MemoTexte;
    TKSbsSkinScrollBar* BarreMemo;
    TKSCustomSkinPanel* PanelBoutons;
    QLabel* LabelRetourALaLigne;
    TKSbsSkinButton* BtnAnnule;
    TKSbsSkinButton* BtnValider;
    QWidget* ImageResize;

  protected:
    void showEvent(QShowEvent* Evenement) override;
    void hideEvent(QHideEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    void Terminer(int Resultat);
    void LimiterTexte();
    void PlacerPoignee();

    int Resultat_ = 0;
    int LongueurMax_ = 0;
    bool Limitation_ = false;
    class QEventLoop* Boucle_ = nullptr;
};

bool SaisirMemo(const QString& Titre, const QString& Libelle, int Left, bool Modifiable, QString& Texte,
                int LongueurMax, int Top);
