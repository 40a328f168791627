/*
 * Runs one article check, with its optional correction, and then the checks of its children.
 * Verifier drives VerifierArticle and CorrigerArticle in a loop through one local
 * TOptionsVerificationArticle. It passes that same object to each child, so a child's Arret or
 * Resultat reaches the parent and then the caller.
 */
#include "clientserver/data/verification_article.h"

#include <string>

#include "foundation/results/erreur.h"

TV_DEFINIR_CLASSE(TOptionsVerificationBase, TOptionsVerification)
TV_DEFINIR_CLASSE(TOptionsVerificationArticle, TOptionsVerification)
TV_DEFINIR_CLASSE(TOptionsVerificationTable, TOptionsVerificationArticle)
TV_DEFINIR_CLASSE(TVerificationArticle, TCustomVerifiable)

TOptionsVerificationBase::TOptionsVerificationBase(TypePorteeVerification P, TypeOptionsVerification O,
                                                   TNetBase* Base_, int32_t NombreTables)
    : TOptionsVerification(P, O, false),
      Base(Base_),
      TablesEnErreur(static_cast<size_t>(NombreTables) + 1, false) {}

// Both scopes allow correction by default, so a subclass that only overrides VerifierArticle still
// gets one correction attempt after a failed check.
TVerificationArticle::TVerificationArticle() : TCustomVerifiable(true, nullptr) {
    SetOptions(OV_Globale, TypeOptionsVerification{OV_AvecCorrection});
    SetOptions(OV_Partielle, TypeOptionsVerification{OV_AvecCorrection});
}

// Clearing Continuer ends Verifier's loop after this attempt, so by default a failing article is
// corrected once and not checked again.
TErreur* TVerificationArticle::CorrigerArticle(TOptionsVerificationArticle* Options) {
    Options->Continuer = false;
    return nullptr;
}

TErreur* TVerificationArticle::Verifier(TOptionsVerification* Options) {
    if (Options == nullptr || !GetVerificationActive()) return nullptr;
    // The options allowed for the run are those this verifier grants for the scope and the caller
    // also asks for; an empty result skips the article and its children.
    const TypeOptionsVerification permises = GetOptions(Options->Portee) * Options->Options;
    if (permises.Vide()) return nullptr;
    TOptionsVerificationArticle options(Options->Portee, permises);
    const std::string titre(ClassName());
    TErreur* erreurs = nullptr;
    bool arret = false;
    while (options.Continuer) {
        TErreur* e = VerifierArticle(&options);
        if (e == nullptr) break;
        // Only the first pass's error is gathered. After one correction NombreCorrections is 1, so
        // a recheck that still fails adds nothing, and only the corrections' own errors are
        // gathered.
        if (options.NombreCorrections == 0) TErreur::AjouterA(e, erreurs, titre);
        if (permises.Contient(OV_AvecCorrection)) {
            ++options.NombreCorrections;
            if (TErreur* c = CorrigerArticle(&options)) TErreur::AjouterA(c, erreurs, titre);
        } else {
            options.Continuer = false;
        }
        if (options.Arret || (erreurs != nullptr && permises.Contient(OV_ArretSurErreur))) {
            arret = true;
            break;
        }
    }
    // A stop inside the loop skips every child.
    if (!arret)
        for (auto& enfant : Enfants) {
            if (TErreur* e = enfant->Verifier(&options)) TErreur::AjouterA(e, erreurs, titre);
            if (options.Arret || (erreurs != nullptr && permises.Contient(OV_ArretSurErreur))) break;
        }
    if (erreurs != nullptr) {
        options.Resultat = false;
        TraiterErreur(&options, erreurs);
    }
    // Arret always goes back to the caller, but Resultat only when the caller passed article
    // options.
    Options->Arret = options.Arret;
    if (auto* a = dynamic_cast<TOptionsVerificationArticle*>(Options)) a->Resultat = options.Resultat;
    return erreurs;
}
