// TFenetreSelec: the window of a pick list (ks_selec.h), a skinned rounded form captioned with the dialog's
// title, staying on top: the list ListeChoix (a skinned list filling the client area with 3-pixel margins,
// one column of 150 by default, rows 18 pixels high, vertical bar only, hints on) over PanelBoutons (26
// pixels, bottom, 3-pixel margins) holding, right-aligned, "Nouveau" (shown with option 0x0010), "Valider"
// (disabled until there is something to validate, default button) and "Annuler" (cancel button, result 2).
//
// It draws and forwards; the dialog decides. It lays itself out (MettreEnPage) from the dialog's rows, header
// factors, widths and selection: fixed header rows, check column (the "COCHEVERTE" picture width + 2) in
// check mode, one column per width named "<dialog class>_<n>", client size from the list's LargeurNecessaire
// and the row heights, then placed beside the anchor rectangle on the monitor of the window. A size change
// re-distributes the shares of the free width and lays the window out again; a refused distribution keeps
// the former size. A decorator frame docked wider than the list shares its width among the columns the same
// way (the frame's width as the given width, the list's own margins not taken off it). Check cells show "COCHEVERTE" (ticked), "CocheGrise" (partly ticked) or nothing, centred;
// the header check cell shows the ticked picture. Typed characters go to the list's search, which asks the
// dialog (1-based row answered to the list).
//
// Loops: the modal run is a nested loop (the collector's nested-wait mark set); the own loop handles the
// platform application's messages one at a time. A window detached from its caller (ExecuterDetache) owns
// its dialog and frees both once closed. Main thread only.
#pragma once

#include <QImage>

#include <cstdint>
#include <memory>

#include "ui/controls/formes/forme_arrondie.h"
#include "ui/navigation/ks_selec.h"

class QEventLoop;
class TKSSkinListe;
class TKSbsSkinButton;

class TFenetreSelec : public TKSSkinFormArrondie, public IFenetreSelec {
  public:
    // Attaches itself to the dialog, which must outlive it.
    explicit TFenetreSelec(TKSSelec& Dialogue, QWidget* Parent = nullptr);
    ~TFenetreSelec() override;

    // Runs a dialog in a window of its own that frees both once closed; answers 0, or 3 when the provider's
    // load asked to stop (both then freed at once).
    static int ExecuterDetache(std::unique_ptr<TKSSelec> Dialogue, INotifiableSelec* Fournisseur,
                               std::uint16_t Options);

    TKSSelec& Dialogue() { return Dialogue_; }
    TKSSkinListe& ListeChoix() { return *Liste_; }
    QWidget& PanelBoutons() { return *Panel_; }
    TKSbsSkinButton& BoutonFermer() { return *Fermer_; }
    TKSbsSkinButton& BoutonValider() { return *Valider_; }
    TKSbsSkinButton& BoutonNouveau() { return *Nouveau_; }
    // The picture of a check state (0: none).
    const QImage& ImageCoche(int Etat) const;
    // The name of the dialog's class in the column names.
    QString NomClasse() const;
    // The minimum client size (160 x 50, or the buttons' width).
    QSize TailleClientMinimale() const;
    QSize TailleClient() const;

    // IFenetreSelec
    void AutoriserRedimensionnement(bool Autorise) override;
    void MontrerModal() override;
    void Montrer() override;
    bool TraiterMessages() override;
    void Fermer() override;
    void Liberer() override;
    void MettreEnPage() override;
    void Redessiner() override;
    void DonnerFocus(bool AValider) override;
    void AncrerCadre(QWidget* Cadre, bool AdopterPolice) override;
    void DesancrerCadre(QWidget* Cadre) override;

  protected:
    void resizeEvent(QResizeEvent* Evenement) override;
    void closeEvent(QCloseEvent* Evenement) override;
    void keyPressEvent(QKeyEvent* Evenement) override;
    void changeEvent(QEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    void Disposer();
    void ConstruireColonnes();
    void Placer();
    void RedistribuerLargeurs(int LargeurClient);
    selec::TRepartitionLargeurs Repartition(int Largeur) const;
    void RepartirPourCadre();
    int ColonneDonnees(int ColonneGrille) const;
    void SelectionListe();

    TKSSelec& Dialogue_;
    std::unique_ptr<TKSSelec> DialoguePossede_;
    TKSSkinListe* Liste_ = nullptr;
    QWidget* Panel_ = nullptr;
    TKSbsSkinButton* Fermer_ = nullptr;
    TKSbsSkinButton* Valider_ = nullptr;
    TKSbsSkinButton* Nouveau_ = nullptr;
    QWidget* Cadre_ = nullptr;
    QWidget* ParentCadre_ = nullptr;
    int LargeurCadre_ = 0;  // the docked frame's own width
    QImage Coche_, CocheGrise_, Vide_;
    QEventLoop* Boucle_ = nullptr;
    int HauteurSupplementaire_ = 0;
    bool EnDisposition_ = false;
    bool Ferme_ = false;
};
