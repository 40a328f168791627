// The assignments frame without widgets (TModeleAffectationUtilisateurs): the server profiles the logged-in
// user administers (left list), the user profiles with the users assigned to them on the selected server
// profile (right list), the titles, and the requests its drags and deletions send through the user-base
// operations (IOperationsAdmin).
//
// Left list: every server profile that the logged-in user administers (UtilisateurEstAdministrateurProfilServeur;
// every one for the supervisor, none for a user unknown to the replica), in the order of the server-profile
// names; the one the program runs on (ProfilServeurConnecte) is marked Courant.
// Right list, with a server profile selected: one header row per user profile, in the order of their names,
// each followed by the users assigned to it on that server profile, in the order of their codes. The
// supervisor ("KXF") and the guest ("HWK") are never listed; an assignment whose user or user profile does
// not exist is skipped. Without a selected server profile the right list is empty.
// Both lists are read from the replica once, then kept current from the user base's notifications (one
// assignment, user or user profile moves one row; a change of the logged-in user's assignments or of the
// server profiles reads the left list again); Actualiser reads them again only when the replica changed
// without a notification (a refill), seen by the tables' row counts.
//
// Rights: drags and deletions are sent only while the logged-in user administers the selected server
// profile. Nothing is applied to the replica here: the lists follow the server's modification orders.
//
// The user base and the operations are not owned and outlive the model. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ui/navigation/candidats_selec.h"

class IOperationsAdmin;
class TAbonnementBaseUtilisateurs;
class TBaseUtilisateurs;

struct TProfilServeurAffectation {
    std::int32_t Numero = 0;
    std::string Nom;       // CP1252
    bool Courant = false;  // the server profile the program runs on
};

struct TLigneAffectation {
    bool Entete = false;                // a user profile's header row
    std::int32_t Numero = 0;            // the user profile's (header) or the user's number
    std::int32_t ProfilUtilisateur = 0; // the user profile of the group
    std::string Code, Nom;              // CP1252; the header has the profile's name only
};

// The selection screen's requests sent through the administration frames' operations.
class TRequetesAffectationAdmin : public IRequetesAffectation {
  public:
    explicit TRequetesAffectationAdmin(IOperationsAdmin& Operations) : Operations_(Operations) {}
    bool Affecter(TBaseUtilisateurs& Base, std::int32_t Utilisateur, std::int32_t ProfilUtilisateur,
                  std::int32_t ProfilServeur) override;
    bool SupprimerAffectationCourante(TBaseUtilisateurs& Base) override;

  private:
    IOperationsAdmin& Operations_;
};

class TModeleAffectationUtilisateurs {
  public:
    TModeleAffectationUtilisateurs(TBaseUtilisateurs& Base, IOperationsAdmin& Operations,
                                   std::string_view CodeConnecte);
    ~TModeleAffectationUtilisateurs();
    TModeleAffectationUtilisateurs(const TModeleAffectationUtilisateurs&) = delete;
    TModeleAffectationUtilisateurs& operator=(const TModeleAffectationUtilisateurs&) = delete;

    // The logged-in user's number (0 when the replica does not know the code).
    std::int32_t UtilisateurConnecte() const noexcept { return Utilisateur_; }

    // --- left list ---
    int NombreProfilsServeur() const noexcept { return static_cast<int>(ProfilsServeur_.size()); }
    const TProfilServeurAffectation& ProfilServeur(int Index) const {
        return ProfilsServeur_.at(static_cast<std::size_t>(Index));
    }
    // Selects the server profile of that row (-1 or a row outside: none) and reads the right list.
    void SelectionnerProfilServeur(int Index);
    std::int32_t ProfilServeurSelectionne() const noexcept { return ProfilServeur_; }
    // Its row in the left list, -1 when none.
    int IndexProfilServeurSelectionne() const;
    // The selected server profile is administered by the logged-in user.
    bool PeutModifier() const;

    // --- right list ---
    int NombreLignes() const noexcept { return Debuts_.empty() ? 0 : Debuts_.back(); }
    TLigneAffectation Ligne(int Index) const;
    // The row of a header or a user, -1 when not shown.
    int IndexEntete(std::int32_t ProfilUtilisateur) const;
    int IndexUtilisateur(std::int32_t Utilisateur) const;
    // The user profile of a header row, 0 for any other row (the right list's single selection).
    std::int32_t ProfilDeLigne(int Index) const;
    std::string TexteFantome(int Index) const;

    // --- titles (CP1252) ---
    std::string TitreGauche() const;
    std::string TitreDroit() const;

    // Reads both lists again when the replica changed without a notification; True when it did.
    bool Actualiser();
    // Reads both lists again.
    void Remplir();
    // Called after each change of the lists (the frame repaints).
    std::function<void()> SurChangement;

    // --- actions ---
    // The row under a vertical position of the list (the grid row: position / (row height + 1) + the first
    // visible row - 1).
    static int LigneSousPointeur(int Y, int HauteurLigne, int PremiereLigneVisible);
    // A user row dropped on a header row: the user is assigned to that user profile on the selected server
    // profile. True when a request was sent and accepted.
    bool Deplacer(int IndexDe, int IndexA);
    // Deletes the assignment of a user row on the selected server profile.
    bool Supprimer(int Index);

  private:
    struct TMembre {
        std::int32_t Numero = 0;
        std::string Code, Nom;
    };
    struct TGroupe {
        std::int32_t Numero = 0;
        std::string Nom;
        std::vector<TMembre> Membres;
    };

    void RemplirGauche();
    void RemplirDroite();
    void Renumeroter();
    void NoterNombres();
    void Changement();
    TGroupe* Groupe(std::int32_t ProfilUtilisateur);
    void RetirerMembre(std::int32_t Utilisateur);
    void InsererMembre(std::int32_t Utilisateur, std::int32_t ProfilUtilisateur);
    void NotificationAffectation(std::uint8_t Genre, std::int32_t Numero, const std::uint8_t* Ligne);
    void NotificationUtilisateur(std::uint8_t Genre, std::int32_t Numero);
    void NotificationProfilUtilisateur(std::uint8_t Genre, std::int32_t Numero, const std::uint8_t* Ligne);
    void NotificationProfilServeur();

    TBaseUtilisateurs& Base_;
    IOperationsAdmin& Operations_;
    std::int32_t Utilisateur_ = 0;
    std::int32_t ProfilServeur_ = 0;
    std::vector<TProfilServeurAffectation> ProfilsServeur_;
    std::vector<TGroupe> Groupes_;
    // The first row of each group, then the row count.
    std::vector<int> Debuts_;
    // The user profile of each listed user; the user of each assignment on the selected server profile.
    std::unordered_map<std::int32_t, std::int32_t> ProfilDe_;
    std::unordered_map<std::int32_t, std::int32_t> UtilisateurDeAffectation_;
    // The logged-in user's assignments (their change reads the left list again).
    std::unordered_set<std::int32_t> AffectationsConnecte_;
    std::uint32_t Nombres_[4] = {0, 0, 0, 0};
    std::vector<std::unique_ptr<TAbonnementBaseUtilisateurs>> Abonnements_;
};
