// The candidates of the user selection screen (ecran_selec.h), without widgets: a temporary table of the
// record store, one per task, and the two tasks' gathering and validation over the user base.
//
// Candidate table (unlimited, 12-byte records, little-endian on this platform, 2 keys):
//   0  user number   u32  key 1 (unique, unsigned)
//   4  rank          u32  the user's rank in the user table's name key; key 2 (not unique, unsigned)
//   8  chosen        u8   the user is (to be) administrator of the server profile
//   9  unused (3 bytes)
// Rows of the list are the candidates in key 2 order (name order): data row r is the candidate of rank r + 1
// in key 2.
//
// Gathering (never the built-in supervisor and guest users):
//   administrators of server profile P: the administration profile A is the user profile named by the
//   translation of "GroupeUtilisateursAdministration"; each user in number order whose administration flag is
//   set is a candidate when it has no assignment on P (not chosen) or is assigned there with A (chosen).
//   users for user profile U on P: every user without an assignment on P; for an administration profile
//   (kind 0) only users whose administration flag is set; none chosen.
// Validation (candidates in number order; a candidate whose user disappeared is skipped):
//   administrators: a chosen candidate is assigned to P with A; one not chosen whose assignment on P has A
//   loses it (the assignment deletion request); nothing else is sent.
//   users: each selected row's candidate is assigned to P with U; no selected row sends nothing.
// The requests go through IRequetesAffectation (the user-base operations by default), so that tests record
// them. The gathering and the screen's rows read the user base without moving any table's position; the
// validation positions the rows it changes (TSauvegardeBaseUtilisateurs keeps the four tables' current rows
// around it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TBaseUtilisateurs;

class IRequetesAffectation {
  public:
    virtual ~IRequetesAffectation() = default;
    virtual bool Affecter(TBaseUtilisateurs& Base, std::int32_t Utilisateur, std::int32_t ProfilUtilisateur,
                          std::int32_t ProfilServeur) = 0;
    // Deletes the assignment that is the current row of the assignment table.
    virtual bool SupprimerAffectationCourante(TBaseUtilisateurs& Base) = 0;
};
// The user-base operations (operations_utilisateurs.h).
IRequetesAffectation& RequetesAffectationBase();

class TCandidatsSelec {
  public:
    TCandidatsSelec();
    ~TCandidatsSelec();
    TCandidatsSelec(const TCandidatsSelec&) = delete;
    TCandidatsSelec& operator=(const TCandidatsSelec&) = delete;

    void Ajouter(std::int32_t Utilisateur, std::uint32_t Rang, bool Choisi);
    int Nombre() const;
    // Makes the candidate of data row Ligne current (name order); False outside the rows.
    bool AllerALigne(int Ligne);
    // The current candidate's fields.
    std::int32_t Utilisateur() const;
    bool Choisi() const;
    void DefinirChoisi(bool Choisi);
    // The candidates in number order: (user, chosen).
    std::vector<std::pair<std::int32_t, bool>> ParNumero() const;

  private:
    std::uint8_t* Table_ = nullptr;
};

// Saves the current rows of the user, user-profile, server-profile and assignment tables; restores them when
// destroyed.
class TSauvegardeBaseUtilisateurs {
  public:
    explicit TSauvegardeBaseUtilisateurs(TBaseUtilisateurs& Base);
    ~TSauvegardeBaseUtilisateurs();
    TSauvegardeBaseUtilisateurs(const TSauvegardeBaseUtilisateurs&) = delete;
    TSauvegardeBaseUtilisateurs& operator=(const TSauvegardeBaseUtilisateurs&) = delete;

  private:
    TBaseUtilisateurs& Base_;
};

// The number of the user profile named by the translation of "GroupeUtilisateursAdministration".
std::optional<std::int32_t> ProfilAdministration(const TBaseUtilisateurs& Base);

// Gathering; False when the server profile (or user profile) does not exist.
bool CandidatsAdministrateurs(const TBaseUtilisateurs& Base, std::int32_t ProfilServeur,
                              std::int32_t ProfilAdmin, TCandidatsSelec& Candidats);
bool CandidatsUtilisateurs(const TBaseUtilisateurs& Base, std::int32_t ProfilUtilisateur,
                           std::int32_t ProfilServeur, TCandidatsSelec& Candidats,
                           bool& ProfilEstAdministration);

void ValiderAdministrateurs(TBaseUtilisateurs& Base, std::int32_t ProfilServeur, std::int32_t ProfilAdmin,
                            const TCandidatsSelec& Candidats, IRequetesAffectation& Requetes);
// LignesChoisies: the selected data rows.
void ValiderUtilisateurs(TBaseUtilisateurs& Base, std::int32_t ProfilUtilisateur, std::int32_t ProfilServeur,
                         TCandidatsSelec& Candidats, const std::vector<int>& LignesChoisies,
                         IRequetesAffectation& Requetes);
