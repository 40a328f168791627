// The decorator frames of the pick list (ks_selec.h): skinned frames docked at the top of the dialog while it
// runs, that provide its rows.
//
// TKSDecoSelecDelegue declares Executer (options), which runs the dialog the frame is shown in.
// TKSDecoSelec implements INotifiableSelec with operations a derived frame overrides, whose base answers are:
// Preparer and SelectionChangee do nothing, EtatLigne 0, Nouveau False, LigneSelectionnable True, ClicCellule
// 0, ChercherTexte -2 (the default search); Valider and Charger are left to the derived frame. Afficher
// (dialog, options, AdopterPolice) docks the frame at the top of the dialog's window (optionally giving the
// window the frame's font), runs Executer and, unless the window is detached, undocks the frame again, also
// when the execution throws, then answers the result.
//
// The frame belongs to its caller; while docked it is a component of the dialog's window and must be undocked
// before either is destroyed (Afficher does so, except for a detached window, whose caller undocks it).
#pragma once

#include <cstdint>

#include "ui/dialogs/formes/skin_frame.h"
#include "ui/navigation/ks_selec.h"

class TKSDecoSelecDelegue : public TKSSkinFrame {
  public:
    explicit TKSDecoSelecDelegue(QWidget* Parent = nullptr, TKSbsSkinData* SkinData = nullptr);
    virtual int Executer(std::uint16_t Options) = 0;
};

class TKSDecoSelec : public TKSDecoSelecDelegue, public INotifiableSelec {
  public:
    explicit TKSDecoSelec(QWidget* Parent = nullptr, TKSbsSkinData* SkinData = nullptr);

    int Afficher(TKSSelec& Dialogue, std::uint16_t Options, bool AdopterPolice);
    int Executer(std::uint16_t Options) override;
    TKSSelec* Dialogue() const noexcept { return Dialogue_; }

    // The provider's operations, with the base answers; Valider and Charger are the derived frame's.
    void Preparer(TKSSelec&) override {}
    int EtatLigne(TKSSelec&, int) override { return 0; }
    bool Nouveau(TKSSelec&) override { return false; }
    void SelectionChangee(TKSSelec&, const std::vector<std::int32_t>&) override {}
    bool LigneSelectionnable(TKSSelec&, int, int) override { return true; }
    int ClicCellule(TKSSelec&, int, const QRect&, int) override { return 0; }
    int ChercherTexte(TKSSelec&, const QString&) override { return -2; }

  private:
    TKSSelec* Dialogue_ = nullptr;
};
