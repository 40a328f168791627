/*
 * TResultat is a serializable tree node. Its parent and child links live in a TDelegueNoeud that
 * the default constructor creates and that Delegue() creates on demand when there is none. Queries
 * that only read (GetParent, NombreFils, RetirerFils) test Delegue_ and never create it, while the
 * other tree operations go through Delegue(). Ecrire writes the base fields, then the child count,
 * then each child. Lire reads them back in that same order and replaces the current children.
 */
#include "foundation/results/resultat.h"

#include <vector>

#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/object/objet_temporaire_interface.h"
#include "foundation/results/erreur.h"
#include "foundation/trace/tracable.h"
#include "foundation/trees/delegue_noeud.h"

TV_DEFINIR_CLASSE_VIERGE(TResultat, TSerializable)

TResultat::TResultat() : TSerializable(true, nullptr) {
    Delegue_ = new TDelegueNoeud(static_cast<IInterface*>(static_cast<TSerializable*>(this)));
}

// Blank construction creates no delegate; the first call to Delegue() supplies one.
TResultat::TResultat(TConstructionVierge v) : TSerializable(v) {}

TResultat::~TResultat() {
    // The delegate stays reachable while it is destroyed: the old parent and the children call back through
    // this result's INoeud entries.
    delete Delegue_;
    Delegue_ = nullptr;
}

// Creates the delegate lazily. Callers that must not allocate test Delegue_ directly instead.
TDelegueNoeud& TResultat::Delegue() {
    if (Delegue_ == nullptr)
        Delegue_ = new TDelegueNoeud(static_cast<IInterface*>(static_cast<TSerializable*>(this)));
    return *Delegue_;
}

std::string TResultat::GetMessage() {
    return {};
}

bool TResultat::EstErreur() {
    return false;
}

bool TResultat::EstAnnulation() {
    return false;
}

// The exception carries this result to whoever catches it.
void TResultat::Declencher() {
    throw EResultat(this);
}

// A child is linked by making this result its parent. A null argument is ignored.
void TResultat::Ajouter(TResultat* Autre) {
    if (Autre == nullptr) return;
    Autre->SetParent(this);
}

// With no delegate there is no parent, and none is created just to answer.
INoeud* TResultat::GetParent() {
    return Delegue_ == nullptr ? nullptr : Delegue_->GetParent();
}

void TResultat::SetParent(INoeud* Parent) {
    Delegue().SetParent(Parent);
}

TArrayOfIInterface* TResultat::Ancetres() {
    return Delegue().Ancetres();
}

INoeud* TResultat::Racine() {
    return Delegue().Racine();
}

TArrayOfIInterface* TResultat::Fils() {
    return Delegue().Fils();
}

TArrayOfIInterface* TResultat::Descendants() {
    return Delegue().Descendants();
}

TArrayOfIInterface* TResultat::Feuilles() {
    return Delegue().Feuilles();
}

int32_t TResultat::NombreFils() {
    return Delegue_ == nullptr ? 0 : Delegue_->NombreFils();
}

INoeud* TResultat::GetFils(int32_t Index) {
    return Delegue().GetFils(Index);
}

void TResultat::AjouterFils(INoeud* Fils) {
    Delegue().AjouterFils(Fils);
}

void TResultat::RetirerFils(INoeud* Fils) {
    if (Delegue_ != nullptr) Delegue_->RetirerFils(Fils);
}

TResultat* TResultat::Enfant(int32_t Index) {
    return dynamic_cast<TResultat*>(GetFils(Index));
}

// The stream layout is the base fields, one integer n, then n objects. Lire depends on this exact
// order.
void TResultat::Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    TSerializable::Ecrire(Formatter, ClasseFormat);
    const int32_t n = NombreFils();
    Formatter->EcrireEntier(n);
    for (int32_t i = 0; i < n; ++i) {
        IObjetSerialisable* fils = nullptr;
        if (Supports(static_cast<IInterface*>(GetFils(i)), fils))
            fils->EcrireDans(Formatter, ClasseFormat);
        else
            Formatter->EcrireObjet(nullptr, ClasseFormat);  // keeps the count true for the reader
    }
}

namespace {

bool TenuParLeRamasseMiettes(TObject* Objet) {
    IObjetTemporaire* temporaire = nullptr;
    return Supports(Objet, temporaire) && temporaire->EstTemporaire();
}

}  // namespace

void TResultat::Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    TSerializable::Lire(Formatter, ClasseFormat);
    // The children read replace those the result had; these are left roots, not freed.
    while (NombreFils() > 0)
        RetirerFils(GetFils(NombreFils() - 1));
    // Ensures a delegate exists even when zero children are read.
    Delegue();
    int32_t n = 0;
    Formatter->LireEntier(n);
    // A truncated count stops the read before any child is taken.
    if (Formatter->GetLectureIncomplete())
        throw plateforme::EReadError("Erreur de lecture du flux : nombre de résultats fils incomplet");
    std::vector<TObject*> lus;
    try {
        for (int32_t i = 0; i < n; ++i) {
            TObject* objet = Formatter->LireObjet(ClasseFormat);
            // Null entries, such as those Ecrire writes for non-serializable children, are
            // skipped, so fewer than n children may be attached.
            if (objet == nullptr) continue;
            INoeud* noeud = nullptr;
            if (!Supports(objet, noeud)) {
                // An object read that is not a node is dropped. It is freed here unless the
                // collector already holds it as a temporary.
                if (!TenuParLeRamasseMiettes(objet)) LibererObjetLu(objet);
                continue;
            }
            lus.push_back(objet);
            AjouterFils(noeud);
            // A child read has no holder but the collector: one written permanent would be left a root
            // that nothing frees once its parent goes, so it is handed to the collector as well.
            IObjetTemporaire* temporaire = nullptr;
            if (Supports(objet, temporaire) && !temporaire->EstTemporaire()) temporaire->RendreTemporaire();
        }
    } catch (...) {
        // No holder has seen the children read so far: free those that the collector would not.
        for (TObject* objet : lus)
            if (!TenuParLeRamasseMiettes(objet)) TObject::Free(objet);
        throw;
    }
}

std::string TResultat::TracerContenu(bool Detail, TCustomTraceur* Traceur) {
    // With tracing off, the result is an empty string and no child is visited.
    if (!GetTraceActive()) return {};
    std::string texte = TSerializable::TracerContenu(Detail, Traceur);
    const int32_t n = NombreFils();
    for (int32_t i = 0; i < n; ++i) {
        ITracable* fils = nullptr;
        // Children that do not offer ITracable add nothing to the text.
        if (Supports(static_cast<IInterface*>(GetFils(i)), fils)) texte += fils->Tracer(Detail, Traceur);
    }
    return texte;
}

// IResultat is tried first, then INoeud, then whatever the base class offers.
bool TResultat::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IResultat>(this, iid, out) || OffrirInterface<INoeud>(this, iid, out) ||
           TSerializable::GetInterface(iid, out);
}

// Registers TResultat, EResultat, TErreur and TErreurAnnulation with the class registry.
void InitialiserModuleResultat() {
    EnregistrerClasse(TResultat::Classe());
    EnregistrerClasse(EResultat::Classe());
    EnregistrerClasse(TErreur::Classe());
    EnregistrerClasse(TErreurAnnulation::Classe());
}
