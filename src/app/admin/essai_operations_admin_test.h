// The administration frames' stand-in for the database server's user-base operations: every request is
// recorded (operation name, text, row bytes, numbers) and answered with Reponse (True unless a test sets it).
// Nothing is applied to the replica, as with the real server until its modification order arrives; a test
// that wants the order applies it to its user base itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/admin/operations_admin.h"
#include "clientserver/userbase/base_utilisateurs.h"

namespace essai_admin {

struct TRequete {
    std::string Operation;                // "CreerUtilisateur", "ModifierProfilServeur", ...
    std::string Texte;                    // the code or name of a creation
    std::vector<std::uint8_t> Ligne;      // the row sent (80, 664 or 20 bytes), empty otherwise
    TUtilisateur Utilisateur;             // the user of ModifierUtilisateur
    std::int32_t Numeros[3] = {0, 0, 0};  // AffecterUtilisateurProfilServeur's user, user profile, server
                                          // profile; a deletion by number's number
};

class TOperationsEnregistrees : public IOperationsAdmin {
  public:
    bool Reponse = true;
    std::vector<TRequete> Requetes;

    bool CreerUtilisateur(std::string_view Code) override { return Noter("CreerUtilisateur", Code); }
    bool ModifierUtilisateur(const TUtilisateur& U) override {
        TRequete r;
        r.Operation = "ModifierUtilisateur";
        r.Utilisateur = U;
        Requetes.push_back(r);
        return Reponse;
    }
    bool SupprimerUtilisateur() override { return Noter("SupprimerUtilisateur"); }
    bool SupprimerUtilisateur(std::int32_t N) override { return NoterNumero("SupprimerUtilisateur", N); }
    bool CreerProfilUtilisateur(std::string_view Nom) override {
        return Noter("CreerProfilUtilisateur", Nom);
    }
    bool ModifierProfilUtilisateur(const std::uint8_t* L) override {
        return Noter("ModifierProfilUtilisateur", {}, L, 80);
    }
    bool SupprimerProfilUtilisateur() override { return Noter("SupprimerProfilUtilisateur"); }
    bool CreerProfilServeur(const std::uint8_t* L) override {
        return Noter("CreerProfilServeur", {}, L, 664);
    }
    bool ModifierProfilServeur(const std::uint8_t* L) override {
        return Noter("ModifierProfilServeur", {}, L, 664);
    }
    bool SupprimerProfilServeur() override { return Noter("SupprimerProfilServeur"); }
    bool SupprimerProfilServeur(std::int32_t N) override { return NoterNumero("SupprimerProfilServeur", N); }
    bool CreerAffectationUtilisateur(const std::uint8_t* L) override {
        return Noter("CreerAffectationUtilisateur", {}, L, 20);
    }
    bool ModifierAffectationUtilisateur(const std::uint8_t* L) override {
        return Noter("ModifierAffectationUtilisateur", {}, L, 20);
    }
    bool SupprimerAffectationUtilisateur() override { return Noter("SupprimerAffectationUtilisateur"); }
    bool SupprimerAffectationUtilisateur(std::int32_t N) override {
        return NoterNumero("SupprimerAffectationUtilisateur", N);
    }
    bool AffecterUtilisateurProfilServeur(std::int32_t U, std::int32_t P, std::int32_t S) override {
        TRequete r;
        r.Operation = "AffecterUtilisateurProfilServeur";
        r.Numeros[0] = U;
        r.Numeros[1] = P;
        r.Numeros[2] = S;
        Requetes.push_back(r);
        return Reponse;
    }

  private:
    // A deletion by number: the number in Numeros[0].
    bool NoterNumero(const char* Operation, std::int32_t Numero) {
        TRequete r;
        r.Operation = Operation;
        r.Numeros[0] = Numero;
        Requetes.push_back(r);
        return Reponse;
    }
    bool Noter(const char* Operation, std::string_view Texte = {}, const std::uint8_t* Ligne = nullptr,
               std::size_t Taille = 0) {
        TRequete r;
        r.Operation = Operation;
        r.Texte = std::string(Texte);
        if (Ligne != nullptr) r.Ligne.assign(Ligne, Ligne + Taille);
        Requetes.push_back(r);
        return Reponse;
    }
};

}  // namespace essai_admin
