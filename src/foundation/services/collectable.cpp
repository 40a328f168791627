/*
 * Implements the composite collectable: each operation walks the object list, converts each item
 * to ICollectable through Supports and passes the call on, skipping items that do not answer it.
 * Collecter narrows the requested options to the object's own before visiting any child, and files
 * each child's error under the caller's error. The trace methods render the option set and the
 * active flag, then each child in turn. Building any instance re-installs the collector hook that
 * switches collection off for objects handed to the garbage collector.
 */
#include "foundation/services/collectable.h"

#include "foundation/results/erreur.h"
#include "foundation/results/options_verification_chaine.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/trace/traceur_par_defaut.h"

TV_DEFINIR_CLASSE(TCustomCollectable, TListeObjetsInterfacable)

namespace {

// The collector calls this hook on each object it is given; an object without ICollectable is left
// untouched.
void ArreterCollecte(TObject* Objet) {
    ICollectable* collectable = nullptr;
    if (Supports(Objet, collectable)) collectable->SetCollecteActive(false);
}

}  // namespace

void InitialiserModuleCollectables() {
    TServiceRamasseMiettes::SetArretCollecte(&ArreterCollecte);
}

TCustomCollectable::TCustomCollectable(bool PossedeObjets, IInterface* Controleur)
    : TListeObjetsInterfacable(PossedeObjets, Controleur) {
    // This runs on every construction, so a hook cleared or replaced earlier is put back by the
    // next collectable built.
    InitialiserModuleCollectables();
}

TCustomCollectable::~TCustomCollectable() {
    LibererCompagnonTrace();
}

ICollectable* TCustomCollectable::Enfant(int32_t Index) const {
    ICollectable* collectable = nullptr;
    Supports(Items(Index), collectable);
    return collectable;
}

void TCustomCollectable::SetCollecteActive(bool Valeur) {
    // Setting the current value changes no state and does not fire OnChange.
    if (Valeur == CollecteActive_) return;
    CollecteActive_ = Valeur;
    if (OnChange) OnChange(this);
}

void TCustomCollectable::AjouterOptions(TypeOptionsCollecte Ajout) {
    // Children receive the call through ICollectable, so a subclass's own AjouterOptions or
    // RetirerOptions is the one that runs for it.
    Options_ = Options_ + Ajout;
    for (int32_t i = 0; i < Count(); ++i)
        if (ICollectable* enfant = Enfant(i)) enfant->AjouterOptions(Ajout);
}

void TCustomCollectable::RetirerOptions(TypeOptionsCollecte Retrait) {
    Options_ = Options_ - Retrait;
    for (int32_t i = 0; i < Count(); ++i)
        if (ICollectable* enfant = Enfant(i)) enfant->RetirerOptions(Retrait);
}

void TCustomCollectable::Collecter(TypeOptionsCollecte Options, TErreur*& Erreur) {
    if (!CollecteActive_) return;
    // This is a set intersection: asking {OC_Globale, OC_AvecDestruction} of an object with the
    // creation options leaves {OC_Globale}.
    const TypeOptionsCollecte permises = Options * Options_;
    if (permises.Vide()) return;
    int32_t i = 0;
    while (i < Count()) {
        TObject* objet = Items(i);
        if (ICollectable* enfant = Enfant(i)) {
            // Each child starts from an empty error, so what it reports can be filed under this
            // object's title without touching the caller's tree directly.
            TErreur* erreur = nullptr;
            enfant->Collecter(permises, erreur);
            TErreur::AjouterA(erreur, Erreur, "TCustomCollectable.Collecter");
        }
        // A child that left the list during its collection has been replaced by the next one.
        if (i < Count() && Items(i) == objet) ++i;
    }
    // The test is on Erreur itself, not on whether a child failed, so a non-null error passed in
    // triggers the report even when no child added anything.
    if (Erreur != nullptr && OnCollecte) OnCollecte(this, Erreur);
}

std::string TCustomCollectable::TracerProprietes(TCustomTraceur* Traceur) {
    // A null tracer falls back to the default one, so every trace method accepts nullptr.
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = Traceur->TracerValeur("Options", TChaineCollectable::EnsembleEnChaine(Options_));
    texte += Traceur->TracerValeur("CollecteActive", CollecteActive_ ? "True" : "False");
    return texte;
}

std::string TCustomCollectable::TracerContenu(bool Detail, TCustomTraceur* Traceur) {
    std::string texte;
    for (int32_t i = 0; i < Count(); ++i)
        texte += TCustomTracable::TracerObjet(Items(i), Detail, Traceur);
    return texte;
}

std::string TCustomCollectable::Tracer(bool Detail, TCustomTraceur* Traceur) {
    return TracerBlocObjet(*this, ClassName(), Detail, Traceur);
}

std::string TCustomCollectable::TexteTrace() {
    // With tracing off the dump is never built and the answer is an empty string.
    if (!GetTraceActive()) return {};
    return Tracer(false, nullptr);
}

bool TCustomCollectable::GetInterface(const TGUID& iid, void** out) {
    // ICollectable is tried first, then ITracable, and only then the list's own interfaces.
    return OffrirInterface<ICollectable>(this, iid, out) || OffrirInterface<ITracable>(this, iid, out) ||
           TListeObjetsInterfacable::GetInterface(iid, out);
}
