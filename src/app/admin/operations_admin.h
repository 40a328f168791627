// IOperationsAdmin: the user-base operations the administration frames send to the database server, behind
// an interface so that the frames' rules are tested with a recording stand-in. Each answers the server's
// success byte (False without an active connection, nothing sent). Nothing is applied to the replica here:
// the server answers every client with the changed record, which reaches the replica as a modification order
// and refreshes the frames through the user base's notifications. A refused request changes nothing locally.
//
// TOperationsAdmin is the real one: it forwards to the operations of operations_utilisateurs.h on the user
// base given (not owned; it outlives the object). Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

class TBaseUtilisateurs;
struct TUtilisateur;

class IOperationsAdmin {
  public:
    virtual ~IOperationsAdmin() = default;
    // Creates a user; no table's current row moves (find the new row by its code).
    virtual bool CreerUtilisateur(std::string_view Code) = 0;
    virtual bool ModifierUtilisateur(const TUtilisateur& Utilisateur) = 0;
    // Deletes the user table's current row.
    virtual bool SupprimerUtilisateur() = 0;
    // The deletions by number: the row of that number, no table's current row moved; False, nothing
    // sent, when the replica has none.
    virtual bool SupprimerUtilisateur(std::int32_t Numero) = 0;
    virtual bool CreerProfilUtilisateur(std::string_view Nom) = 0;
    virtual bool ModifierProfilUtilisateur(const std::uint8_t* Ligne80) = 0;
    virtual bool SupprimerProfilUtilisateur() = 0;
    // Creates a server profile; no table's current row moves (find the new row by its name).
    virtual bool CreerProfilServeur(const std::uint8_t* Ligne664) = 0;
    virtual bool ModifierProfilServeur(const std::uint8_t* Ligne664) = 0;
    virtual bool SupprimerProfilServeur() = 0;
    virtual bool SupprimerProfilServeur(std::int32_t Numero) = 0;
    virtual bool CreerAffectationUtilisateur(const std::uint8_t* Ligne20) = 0;
    virtual bool ModifierAffectationUtilisateur(const std::uint8_t* Ligne20) = 0;
    virtual bool SupprimerAffectationUtilisateur() = 0;
    virtual bool SupprimerAffectationUtilisateur(std::int32_t Numero) = 0;
    virtual bool AffecterUtilisateurProfilServeur(std::int32_t Utilisateur, std::int32_t ProfilUtilisateur,
                                                  std::int32_t ProfilServeur) = 0;
};

class TOperationsAdmin : public IOperationsAdmin {
  public:
    explicit TOperationsAdmin(TBaseUtilisateurs& Base) : Base_(Base) {}

    bool CreerUtilisateur(std::string_view Code) override;
    bool ModifierUtilisateur(const TUtilisateur& Utilisateur) override;
    bool SupprimerUtilisateur() override;
    bool SupprimerUtilisateur(std::int32_t Numero) override;
    bool CreerProfilUtilisateur(std::string_view Nom) override;
    bool ModifierProfilUtilisateur(const std::uint8_t* Ligne80) override;
    bool SupprimerProfilUtilisateur() override;
    bool CreerProfilServeur(const std::uint8_t* Ligne664) override;
    bool ModifierProfilServeur(const std::uint8_t* Ligne664) override;
    bool SupprimerProfilServeur() override;
    bool SupprimerProfilServeur(std::int32_t Numero) override;
    bool CreerAffectationUtilisateur(const std::uint8_t* Ligne20) override;
    bool ModifierAffectationUtilisateur(const std::uint8_t* Ligne20) override;
    bool SupprimerAffectationUtilisateur() override;
    bool SupprimerAffectationUtilisateur(std::int32_t Numero) override;
    bool AffecterUtilisateurProfilServeur(std::int32_t Utilisateur, std::int32_t ProfilUtilisateur,
                                          std::int32_t ProfilServeur) override;

  private:
    TBaseUtilisateurs& Base_;
};
