// IVerifiable: an object that checks its own consistency, and that of the verifiable objects it contains,
// in a scope and with options (options_verification.h), and reports what is wrong as an error tree
// (erreur.h).
//
//   TraiterErreurs(Options, Erreur)   the object's reaction to the errors a verification of its own found
//   GetOptions(Portee)                the options the object allows in that scope
//   SetOptions(Portee, Options)
//   GetVerificationActive             false: the object is skipped by every verification
//   SetVerificationActive(Valeur)
//   AjouterOptions(Portee, Options)   adds options in that scope, to the object and all its children
//   RetirerOptions(Portee, Options)   removes options in that scope, from the object and all its children
//   Verifier(Options)                 nullptr when all is well, else the (temporary) error tree
// Options may be nullptr in TraiterErreurs and Verifier (Verifier then answers nullptr).
#pragma once

#include "foundation/object/interface.h"
#include "foundation/results/options_verification.h"

class TErreur;

struct IVerifiable : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{8DA79C1D-901D-4D7B-A53C-B7C615F57A0A}");
    virtual void TraiterErreurs(TOptionsVerification* Options, TErreur* Erreur) = 0;
    virtual TypeOptionsVerification GetOptions(TypePorteeVerification Portee) = 0;
    virtual void SetOptions(TypePorteeVerification Portee, TypeOptionsVerification Options) = 0;
    virtual bool GetVerificationActive() = 0;
    virtual void SetVerificationActive(bool Valeur) = 0;
    virtual void AjouterOptions(TypePorteeVerification Portee, TypeOptionsVerification Options) = 0;
    virtual void RetirerOptions(TypePorteeVerification Portee, TypeOptionsVerification Options) = 0;
    virtual TErreur* Verifier(TOptionsVerification* Options) = 0;

  protected:
    ~IVerifiable() = default;
};
