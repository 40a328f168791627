// TErreur: a result that is a failure (resultat.h). Its one published property, LeMessage (String, index
// 0), held in the object's parameter list, is its message: GetMessage answers it, EstErreur answers true.
// TErreurAnnulation: the error that stands for a cancellation by the user; it answers true to both
// EstErreur and EstAnnulation.
//
// How callers word messages: the failing operation's context, typically "<Classe>.<Operation> : <problem>",
// with the error received from the failed sub-operation added as a child (Ajouter); or, when collecting
// several failures, AjouterA with the operation's qualified name as title.
//
// AjouterA(Erreur, Resultat, Titre) gathers failures under one parent made only when the first one comes:
// nothing when Erreur is nullptr; otherwise, when Resultat is nullptr, it becomes a new temporary TErreur
// whose message is Titre; then Erreur becomes the last child of Resultat.
//
// Stream form: that of TResultat; with message M and no child, EcrireObjet without format class writes
//   "TErreur" "NIL" 01 (still temporary)
//   "TListeParametresPublies" "NIL" <array form holding one TParametrePublie for LeMessage, whose parameter
//       is a TParametreString holding M> "TErreur" "TParametrePublie"
//   00 00 00 00 (no child)
#pragma once

#include <string>

#include "foundation/results/resultat.h"

class TErreur : public TResultat {
    TV_DECLARER_CLASSE(TErreur)

    static constexpr int32_t iLeMessage = 0;

    // Temporary, with Message as LeMessage.
    explicit TErreur(const std::string& Message);
    explicit TErreur(TConstructionVierge v) : TResultat(v) {}

    // CreerResultat<TErreur>(Message).
    static TErreur* Creer(const std::string& Message);

    std::string GetLeMessage() { return GetChaineParIndice(iLeMessage); }
    void SetLeMessage(const std::string& Valeur) { SetChaineParIndice(iLeMessage, Valeur); }

    std::string GetMessage() override;
    bool EstErreur() override;

    // The message of Resultat followed by those of its children, depth first: "message : child", several
    // children joined by " ; " (for a journal line that must give the reason, not only the title). In the
    // program's code page: a message already in UTF-8 (an exception's) is converted as it is joined.
    static std::string TexteAvecCauses(TResultat* Resultat);

    // See above. Erreur may be any result.
    static void AjouterA(TResultat* Erreur, TResultat*& Resultat, const std::string& Titre);
    static void AjouterA(TResultat* Erreur, TErreur*& Resultat, const std::string& Titre);
};

class TErreurAnnulation : public TErreur {
    TV_DECLARER_CLASSE(TErreurAnnulation)

    explicit TErreurAnnulation(const std::string& Message) : TErreur(Message) {}
    explicit TErreurAnnulation(TConstructionVierge v) : TErreur(v) {}

    // CreerResultat<TErreurAnnulation>(Message).
    static TErreurAnnulation* Creer(const std::string& Message);

    bool EstAnnulation() override;
};
