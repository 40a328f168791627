// The article verification of the network tables: the options objects of one run (base, table, article)
// and TVerificationArticle, one check of a table's current row with an optional correction.
//
// TVerificationArticle::Verifier(Options): nothing unless active and the allowed options (own options for
// the scope AND Options') are not empty; then, with a TOptionsVerificationArticle: while Continuer,
// VerifierArticle; no error ends the loop; the first error is gathered under the verifier's class name;
// with OV_AvecCorrection NombreCorrections + 1 and CorrigerArticle (its error gathered too) then check
// again, without it Continuer := false; stops when Arret, or with errors and OV_ArretSurErreur. Then each
// child TVerificationArticle with the same article options. With errors: TraiterErreur. Arret and Resultat
// go back to the caller's options when they are article options. Answers the errors (nullptr when none).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/results/options_verification.h"
#include "foundation/results/verifiable.h"

class TNetBase;
class TNetXi;

class TOptionsVerificationBase : public TOptionsVerification {
    TV_DECLARER_CLASSE(TOptionsVerificationBase)
    TOptionsVerificationBase(TypePorteeVerification P, TypeOptionsVerification O, TNetBase* Base_,
                             int32_t NombreTables);
    TNetBase* Base;
    std::vector<bool> TablesEnErreur;  // NombreTables + 1 bits
};

class TOptionsVerificationArticle : public TOptionsVerification {
    TV_DECLARER_CLASSE(TOptionsVerificationArticle)
    TOptionsVerificationArticle(TypePorteeVerification P, TypeOptionsVerification O)
        : TOptionsVerification(P, O, false) {}
    int32_t NombreCorrections = 0;
    bool Continuer = true;
    bool Resultat = true;
};

class TOptionsVerificationTable : public TOptionsVerificationArticle {
    TV_DECLARER_CLASSE(TOptionsVerificationTable)
    TOptionsVerificationTable(TNetXi* Table_, TypePorteeVerification P, TypeOptionsVerification O)
        : TOptionsVerificationArticle(P, O), Table(Table_) {}
    TNetXi* Table;
};

class TVerificationArticle : public TCustomVerifiable {
    TV_DECLARER_CLASSE(TVerificationArticle)
    TVerificationArticle();

    TErreur* Verifier(TOptionsVerification* Options) override;
    virtual TErreur* VerifierArticle(TOptionsVerificationArticle*) { return nullptr; }
    virtual TErreur* CorrigerArticle(TOptionsVerificationArticle* Options);
    virtual void TraiterErreur(TOptionsVerificationArticle*, TErreur*) {}

    void AjouterEnfant(std::unique_ptr<TVerificationArticle> Enfant) { Enfants.push_back(std::move(Enfant)); }
    std::vector<std::unique_ptr<TVerificationArticle>> Enfants;
};
