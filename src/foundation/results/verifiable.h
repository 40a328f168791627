// TCustomVerifiable: a composite verifiable object (verifiable_interface.h), the base of the verifiers of the
// system. Its items (the object list it derives from) are its child verifiables, owned when the list owns
// its objects; an item that does not answer IVerifiable is passed over.
//
// State: a trace companion (created on first use, freed first on destruction), VerificationActive (true at
// creation), OnChange (called with the object's IVerifiable when VerificationActive changes; setting the
// current value does nothing), and per scope the options the object allows (both scopes hold the four
// options at creation).
//
// AjouterOptions / RetirerOptions(Portee, X): the scope's options become their union with X / lose X, then
// the same call goes to each child in order; the other scope is left alone.
//
// Verifier(Options):
//   1. nullptr when verification is off, Options is nullptr or Options->Arret is already set;
//   2. the allowed options are this object's options for Options->Portee intersected with Options->Options;
//      nullptr when that is empty (no child is visited);
//   3. the children get a temporary TOptionsVerification of their own (same scope, the allowed options);
//   4. each child in order is verified; an error it answers is added under the result (created on the first
//      one, titled "TCustomVerifiable.Verifier", TErreur::AjouterA); after an error the loop stops when
//      OV_ArretSurErreur is allowed; after any child it stops when the children's Arret is set;
//   5. with a result, TraiterErreurs(Options, result);
//   6. when the children's Arret is set, Options->Arret is set too, also when a child raised (the exception
//      then passes on);
//   7. answers the result (temporary).
// TraiterErreurs here switches verification off, so that an object that found errors is skipped by later
// runs until SetVerificationActive(true); subclasses give their own reaction.
//
// Trace (tracable.h): TracerProprietes gives "VerificationActive" = "True"/"False", then for each scope in
// order "Options [<scope name>]" = the scope's set text (options_verification_chaine.h); TracerContenu is the
// children's dumps in order.
//
// REQUIRES: Portee is OV_Globale or OV_Partielle wherever one is given (std::out_of_range otherwise). One
// thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/object/liste_objets_interfacable.h"
#include "foundation/results/verifiable_interface.h"
#include "foundation/trace/trace_deleguee.h"

class TCustomVerifiable : public TListeObjetsInterfacable, public IVerifiable, public TTraceDeleguee {
    TV_DECLARER_CLASSE(TCustomVerifiable)

    using TOnChange = std::function<void(IVerifiable* Sender)>;

    // Controleur may be nullptr.
    explicit TCustomVerifiable(bool PossedeObjets = true, IInterface* Controleur = nullptr);
    // Frees the trace companion, then the list (and the children it owns).
    ~TCustomVerifiable() override;

    // Appends Verifiable as the last child; answers its position. -1 (nothing added) for nullptr or an
    // object that does not answer IVerifiable; a child already in the list keeps its place and its position
    // is answered.
    int32_t AjouterVerifiable(TObject* Verifiable);

    // IVerifiable.
    void TraiterErreurs(TOptionsVerification* Options, TErreur* Erreur) override;
    TypeOptionsVerification GetOptions(TypePorteeVerification Portee) override;
    void SetOptions(TypePorteeVerification Portee, TypeOptionsVerification Options) override;
    bool GetVerificationActive() override { return VerificationActive_; }
    void SetVerificationActive(bool Valeur) override;
    void AjouterOptions(TypePorteeVerification Portee, TypeOptionsVerification Ajout) override;
    void RetirerOptions(TypePorteeVerification Portee, TypeOptionsVerification Retrait) override;
    TErreur* Verifier(TOptionsVerification* Options) override;

    // ITracable.
    std::string TracerProprietes(TCustomTraceur* Traceur) override;
    std::string TracerContenu(bool Detail, TCustomTraceur* Traceur) override;
    std::string Tracer(bool Detail, TCustomTraceur* Traceur) override;
    std::string TexteTrace() override;

    // Offers IVerifiable and ITracable besides the list's interfaces.
    bool GetInterface(const TGUID& iid, void** out) override;

    TOnChange OnChange;

  private:
    // The child at Index as a verifiable; nullptr when it is not one.
    IVerifiable* Enfant(int32_t Index) const;

    bool VerificationActive_ = true;
    std::array<TypeOptionsVerification, kNombrePorteesVerification> Options_;
};
