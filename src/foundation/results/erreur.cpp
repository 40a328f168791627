/*
 * Implements the error results. TErreur keeps its message in published property 0 and always
 * answers true to EstErreur, and TErreurAnnulation also answers true to EstAnnulation.
 * TexteAvecCauses flattens a result tree into one journal line, and AjouterA gathers failures
 * under a parent that is created only when the first failure arrives.
 */
#include "foundation/results/erreur.h"

#include "foundation/object/rtti.h"
#include "foundation/results/puits_erreurs.h"

TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TErreur, TResultat, Publiee("LeMessage", TypesPublies::String, 0))
TV_DEFINIR_CLASSE_VIERGE(TErreurAnnulation, TErreur)

TErreur::TErreur(const std::string& Message) {
    SetLeMessage(Message);
}

TErreur* TErreur::Creer(const std::string& Message) {
    return CreerResultat<TErreur>(Message);
}

std::string TErreur::GetMessage() {
    return GetLeMessage();
}

bool TErreur::EstErreur() {
    return true;
}

std::string TErreur::TexteAvecCauses(TResultat* Resultat) {
    // A null result gives the empty text, which the caller's loop then skips like an empty cause.
    if (Resultat == nullptr) return {};
    std::string texte = TexteErreurCp1252(Resultat->GetMessage());
    const int32_t n = Resultat->NombreFils();
    bool premiere = true;
    for (int32_t i = 0; i < n; ++i) {
        const std::string cause = TexteAvecCauses(Resultat->Enfant(i));
        // A child with no text adds no separator, so no dangling " ; " appears.
        if (cause.empty()) continue;
        // For parent "A" with children "B" and "C" this gives "A : B ; C". With an empty parent
        // message the first cause gets no " : ", so the result is "B ; C".
        texte += (premiere ? (texte.empty() ? "" : " : ") : " ; ") + cause;
        premiere = false;
    }
    return texte;
}

void TErreur::AjouterA(TResultat* Erreur, TResultat*& Resultat, const std::string& Titre) {
    if (Erreur == nullptr) return;
    // The parent is made lazily, so when every Erreur is null, Resultat stays null and means
    // success.
    if (Resultat == nullptr) Resultat = TErreur::Creer(Titre);
    Resultat->Ajouter(Erreur);
}

void TErreur::AjouterA(TResultat* Erreur, TErreur*& Resultat, const std::string& Titre) {
    if (Erreur == nullptr) return;
    if (Resultat == nullptr) Resultat = TErreur::Creer(Titre);
    Resultat->Ajouter(Erreur);
}

TErreurAnnulation* TErreurAnnulation::Creer(const std::string& Message) {
    return CreerResultat<TErreurAnnulation>(Message);
}

bool TErreurAnnulation::EstAnnulation() {
    return true;
}
