/*
 * Runs a pick-list dialog with this frame docked in its window. Afficher records the dialog and
 * docks the frame, then calls Executer, which forwards to the dialog's own run, and undocks
 * afterwards unless the effective options mark the window detached.
 */
#include "ui/navigation/deco_selec.h"

TKSDecoSelecDelegue::TKSDecoSelecDelegue(QWidget* Parent, TKSbsSkinData* SkinData)
    : TKSSkinFrame(Parent, SkinData) {}

TKSDecoSelec::TKSDecoSelec(QWidget* Parent, TKSbsSkinData* SkinData)
    : TKSDecoSelecDelegue(Parent, SkinData) {}

int TKSDecoSelec::Afficher(TKSSelec& Dialogue, std::uint16_t Options, bool AdopterPolice) {
    Dialogue_ = &Dialogue;
    IFenetreSelec* fenetre = Dialogue.Fenetre();
    if (fenetre) fenetre->AncrerCadre(this, AdopterPolice);
    const bool detache = (selec::OptionsEffectives(Options) & selec::kSelecDetache) != 0;
    int resultat;
    try {
        resultat = Executer(Options);
    } catch (...) {
        if (fenetre && !detache) fenetre->DesancrerCadre(this);
        throw;
    }
    if (fenetre && !detache) fenetre->DesancrerCadre(this);
    return resultat;
}

int TKSDecoSelec::Executer(std::uint16_t Options) {
    // Answers 2 until Afficher has recorded a dialog.
    return Dialogue_ ? Dialogue_->Executer(this, Options) : 2;
}
