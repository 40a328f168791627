// TBaseUtilisateursSession: the session's user-base interface (IBaseUtilisateursSession) onto a
// TBaseUtilisateurs (not owned; it must outlive the adapter). Each call goes to the base's member of the
// same name. A record or user-base order that the base refuses leaves the base as it was (the base checks
// sizes, tables and rows itself); the session has nothing to do with the refusal, so the adapter only
// counts it (Refus), for the diagnostics of the data module. Every call changes the user tables under the
// tables' lock taken exclusively (TEcritureXi, dataengines/xi/verrou_xi.h). Main thread only.
#pragma once

#include <cstdint>

#include "clientserver/session/ks_client.h"

class TBaseUtilisateurs;

class TBaseUtilisateursSession : public IBaseUtilisateursSession {
  public:
    explicit TBaseUtilisateursSession(TBaseUtilisateurs& Base) noexcept : base_(Base) {}

    void MarquerInfosUtilisateursNonRecues() override;
    void SupprimerInfosUtilisateursNonRecues() override;
    void ViderProfilsServeur() override;
    void AppliquerEnregistrement(std::uint32_t Code, const std::uint8_t* Donnees,
                                 std::uint32_t Taille) override;
    void AppliquerOrdreModifUtilisateur(const std::uint8_t* Donnees, std::uint32_t Taille) override;

    // The records and orders the base refused since creation.
    std::uint32_t Refus() const noexcept { return refus_; }

  private:
    TBaseUtilisateurs& base_;
    std::uint32_t refus_ = 0;
};
