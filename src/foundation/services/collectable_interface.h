// ICollectable: an object that reclaims, when asked, what it holds for reuse, and asks the collectables it
// contains to do the same, reporting failures as an error tree (erreur.h).
//
//   GetOptions / SetOptions(Options)   the collection options the object allows (options_verification.h)
//   GetCollecteActive                  false: the object collects nothing and visits no child
//   SetCollecteActive(Valeur)
//   AjouterOptions(Options)            adds options to the object and all its children
//   RetirerOptions(Options)            removes options from the object and all its children
//   Collecter(Options, Erreur)         collects; the errors found are added under Erreur (in-out, nullptr
//                                      when none so far), which is created on the first one
//
// An object handed to the garbage collector has its collection switched off first (collectable.h installs
// that rule in the collector).
#pragma once

#include "foundation/object/interface.h"
#include "foundation/results/options_verification.h"

class TErreur;

struct ICollectable : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{1EE055C0-D5B4-48C8-897A-B737F2B99A5B}");
    virtual TypeOptionsCollecte GetOptions() = 0;
    virtual void SetOptions(TypeOptionsCollecte Options) = 0;
    virtual bool GetCollecteActive() = 0;
    virtual void SetCollecteActive(bool Valeur) = 0;
    virtual void AjouterOptions(TypeOptionsCollecte Options) = 0;
    virtual void RetirerOptions(TypeOptionsCollecte Options) = 0;
    virtual void Collecter(TypeOptionsCollecte Options, TErreur*& Erreur) = 0;

  protected:
    ~ICollectable() = default;
};
