/*
 * Holds the out-of-line members of the control file: the availability switch, the level note and
 * the interface lookup.
 */
#include "clientserver/data/net_controle_base.h"

#include <algorithm>

TV_DEFINIR_CLASSE(TNetControleBase, TNetFichierParametres)

TNetControleBase::TNetControleBase(TNetBase* Owner_, TClasseFormatter ClasseFormatter_,
                                   const std::string& Extension_, bool SansSignalement_)
    : TNetFichierParametres(Owner_, ClasseFormatter_, Extension_), SansSignalement(SansSignalement_) {}

void TNetControleBase::SetBaseDisponible(bool Valeur) {
    // An unchanged value returns early, so the hook sees only real transitions.
    if (Valeur == BaseDisponible) return;
    BaseDisponible = Valeur;
    if (OnBaseDisponible) OnBaseDisponible(Valeur);
}

void TNetControleBase::NoterNiveau(uint8_t Niveau) {
    // Given levels 3 then 1, NiveauNote stays at 3.
    if (!SansSignalement) NiveauNote = std::max(NiveauNote, Niveau);
}

bool TNetControleBase::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IControleBase>(this, iid, out) || TNetFichierParametres::GetInterface(iid, out);
}
