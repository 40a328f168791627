// The user selection screen: TEcranSelec, a small skinned window listing candidate users (candidats_selec.h)
// for two administration tasks, and the tasks' entries.
//
// The window: ListeSelection (a skinned list filling the client area, rows 17 pixels high, vertical bar only)
// over PanelBoutons (30 pixels, bottom) whose left half is BoutonAnnuler (result 2) and right half
// BoutonValider (the task's validation, then result 1). Captioned "EcranSelectionEcrSelecUtilisateurs",
// buttons "EcranSelectionSupConstFermer" and "EcranSelectionSupConstValider" (translated).
//
// ChoisirAdministrateurs (base, control, server profile, ADroite): a 45-pixel check column, a 45-pixel code
// column and a 120-pixel name column under one bold header row ("COCHEVERTE", "EcranSelectionCode",
// "EcranSelectionNom"); editing a row (double click, Enter) toggles its check. The anchor is the control's
// rectangle on the screen, moved left by the window's width unless ADroite.
// ChoisirUtilisateurs (base, list, user profile, server profile): code (80) and name (100) columns without
// header, multi-selection, horizontal grid lines only; editing a row validates at once. Anchor: the list's
// rectangle on the screen.
// Without candidates (or, for the administrators, without an administration profile) the message
// "EcranSelectionAucunAdministrateurDisponible" / "EcranSelectionAucunUtilisateurDisponible" titled
// "EcranSelectionAffectationImpossible" (kind 1) is shown and the task answers False; so does a server or
// user profile that does not exist, without message. A task answers True when validated. Placement
// (PositionEcranSelec): with an anchor top above 0 the window's top is that top - 12; a window passing the
// screen's bottom is centred on the screen; with an anchor left other than 0 the window stands right of the
// anchor when it fits on the screen, else left of it, else at the screen's centre. The window is modal; the
// application ending gives result 2. The window sees the keys before its controls: Escape cancels (result
// 2) wherever the focus is, the list included, which otherwise keeps every key it gets. Rights are checked by the callers. Main thread only.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>

#include "ui/controls/formes/forme_arrondie.h"

class QEventLoop;
class TBaseUtilisateurs;
class TKSSkinListe;
class TKSbsSkinButton;
class IRequetesAffectation;

QPoint PositionEcranSelec(const QRect& Ancre, QPoint Position, QSize Taille, const QRect& Ecran);

class TEcranSelec : public TKSSkinFormArrondie {
  public:
    explicit TEcranSelec(QWidget* Parent = nullptr);
    ~TEcranSelec() override;

    TKSSkinListe& ListeSelection() { return *Liste_; }
    TKSbsSkinButton& BoutonAnnuler() { return *Annuler_; }
    TKSbsSkinButton& BoutonValider() { return *Valider_; }
    const QImage& Coche() const { return Coche_; }

    // Shows the window beside Ancre with Lignes rows and waits for a result (1 validated, 2 cancelled).
    int Executer(const QRect& Ancre, int Lignes, std::function<bool()> Validation);
    // Ends the run with that result (Validation first for 1; a refused validation keeps the window open).
    void Terminer(int Resultat);
    int Resultat() const noexcept { return Resultat_; }

  protected:
    void resizeEvent(QResizeEvent* Evenement) override;
    void closeEvent(QCloseEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    TKSSkinListe* Liste_ = nullptr;
    QWidget* Panel_ = nullptr;
    TKSbsSkinButton* Annuler_ = nullptr;
    TKSbsSkinButton* Valider_ = nullptr;
    QImage Coche_;
    std::function<bool()> Validation_;
    QEventLoop* Boucle_ = nullptr;
    int Resultat_ = 0;
};

bool ChoisirAdministrateurs(TBaseUtilisateurs& Base, QWidget* Controle, std::int32_t ProfilServeur,
                            bool ADroite, IRequetesAffectation* Requetes = nullptr);
bool ChoisirUtilisateurs(TBaseUtilisateurs& Base, QWidget* Liste, std::int32_t ProfilUtilisateur,
                         std::int32_t ProfilServeur, IRequetesAffectation* Requetes = nullptr);
