// The control file of a network base (TNetControleBase, interface IControleBase): the first file of every
// base, which opens it and carries its version and its parameters section.
//
// Flags, set at construction: Compteur 0 (EstVerrouille: Compteur > 0), SansSignalement (tables then do not
// run their change hooks), Fermee True, BaseDisponible True (switched off while a base is read from its
// files). SetBaseDisponible calls OnBaseDisponible (when set) on a change: the data client's transport learns
// there that a transfer begins (False) or ends (True). NoterNiveau keeps the largest level given in a
// process-wide byte (NiveauNote) unless SansSignalement.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "clientserver/data/net_fichier.h"

struct IControleBase : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{6A0B36C1-3F2E-4B7D-9E55-2C1A9D40B7E3}");
    virtual int32_t GetCompteur() = 0;
    virtual bool EstVerrouille() = 0;
    virtual bool GetSansSignalement() = 0;
    virtual void SetSansSignalement(bool Valeur) = 0;
    virtual bool GetBaseDisponible() = 0;
    virtual void SetBaseDisponible(bool Valeur) = 0;
    virtual bool GetFermee() = 0;
    virtual void SetFermee(bool Valeur) = 0;
    virtual void NoterNiveau(uint8_t Niveau) = 0;
    virtual void Verifier() = 0;

  protected:
    ~IControleBase() = default;
};

class TNetControleBase : public TNetFichierParametres, public IControleBase {
    TV_DECLARER_CLASSE(TNetControleBase)

    TNetControleBase(TNetBase* Owner_, TClasseFormatter ClasseFormatter_, const std::string& Extension_,
                     bool SansSignalement_);
    // The constructor used by TNetBase: extension ".SMP", SansSignalement false.
    TNetControleBase(TNetBase* Owner_, TClasseFormatter ClasseFormatter_)
        : TNetControleBase(Owner_, ClasseFormatter_, ".SMP", false) {}

    int32_t GetCompteur() override { return Compteur; }
    bool EstVerrouille() override { return Compteur > 0; }
    bool GetSansSignalement() override { return SansSignalement; }
    void SetSansSignalement(bool Valeur) override { SansSignalement = Valeur; }
    bool GetBaseDisponible() override { return BaseDisponible; }
    void SetBaseDisponible(bool Valeur) override;
    bool GetFermee() override { return Fermee; }
    void SetFermee(bool Valeur) override { Fermee = Valeur; }
    void NoterNiveau(uint8_t Niveau) override;
    void Verifier() override {}

    bool GetInterface(const TGUID& iid, void** out) override;

    int32_t Compteur = 0;
    bool SansSignalement;
    bool Fermee = true;
    bool BaseDisponible = true;

    // Called with the new value when BaseDisponible changes (the data client's transport).
    static inline std::function<void(bool)> OnBaseDisponible;
    static inline uint8_t NiveauNote = 0;
};
