// TListeProfilsServeur: the rules of the server profile list ("plannings") without widgets: its rows, cell
// texts, hints, pictures and colours, the rights of the frame's user, and the requests it sends to the
// database server through the user-base operations (IOperationsAdmin). Nothing is applied to the replica
// here: the server's modification order changes it, and the main window then refreshes the frame.
//
// Rows: the server profiles in the order of the table's name key, read again by Actualiser; a row is known
// by its index (0-based) and reads its profile by number, so a row whose profile went away reads nothing.
// The frame's user is the user record number remembered when the frame was made (0: none); he "exists"
// while the user table has that number.
//
// Rights (each refusal an information box with OK, texts from the French module):
//   create: the user exists and is the supervisor or may administer ("ListeProfilsServeurLUtilisateur", the
//           code, "ListeProfilsServeurNetUserUtilisateurNEstPasAdministrateur");
//   modify a cell: never the state column; otherwise the user administers the profile
//           ("ListeProfilsServeurLUtilisateur", the code, "ListeProfilsServeurNEstPasAdministrateurDuServeur");
//   delete: a loaded profile is refused without a message, otherwise the same rule as modifying.
// Entries:
//   name (Nommer): trimmed, at most 32 characters; a name another profile has is refused
//           ("...NomDejaUtilise"; the profile itself does not count, so its own name keeps it); an unchanged
//           name sends nothing; a profile in service is not renamed. Creation: a new profile with its
//           defaults, that name and the free port (from 49500) is created, then, when the server made it
//           (found by name) and the user exists and is not the supervisor, he is assigned to it with the
//           administration user profile.
//   port (ChangerPort): refused while in service ("ListeProfilsServeurPlanningEnService" titled
//           "VelEditeModificationImpossible"); blanks removed, at most 30 characters; unchanged: nothing; a
//           port another profile has (case ignored): "...PortTCPDejaUtilise".
//   host (DetacherPoste): refused for a loaded profile ("ListeProfilsServeurPlanningCharge"); with a host, the
//           question (Yes/No) and on Yes the host name and its 16-byte block emptied; without, the explanation.
//   deletion (Supprimer): a loaded profile: "...ImpossibleSupprimerProfilUtilise"; otherwise the question
//           (Yes/No) and on Yes the deletion request.
// Every entry checks the rights again and sends nothing they forbid, without a message (the requests above
// give the refusals). A request the server refuses (or that cannot be sent) shows "ListeProfilsServeurModificationRefusee" and
// changes nothing. The table positions of the user base are kept by every operation. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/admin/plannings/profils_serveur_lus.h"

class IOperationsAdmin;
class TBaseUtilisateurs;

// The list's columns, named "00", "01", "02", "03", "04" and "09".
enum class EColonneProfil { Etat, Nom, Base, Poste, Administrateurs, Port };
const char* NomColonneProfil(EColonneProfil Colonne);

inline constexpr std::uint16_t kPortProfilServeurParDefaut = 49500;
inline constexpr int kLongueurNomProfilServeur = 32;
inline constexpr int kLongueurPortProfilServeur = 30;

class TListeProfilsServeur {
  public:
    TListeProfilsServeur(TBaseUtilisateurs& Base, IOperationsAdmin& Operations, std::int32_t UtilisateurFrame);

    TBaseUtilisateurs& Base() { return Base_; }
    IOperationsAdmin& Operations() { return Operations_; }
    std::int32_t UtilisateurFrame() const noexcept { return UtilisateurFrame_; }

    // Reads the rows again from the replica.
    void Actualiser();
    int Nombre() const noexcept { return static_cast<int>(Profils_.size()); }
    // The profile number of a row, 0 outside the rows.
    std::int32_t Numero(int Indice) const;
    std::optional<TProfilServeurLu> Profil(int Indice) const;

    // Cells of a row: the text, the hint, the picture of the state column ("PlanningPublie",
    // "PlanningCharge", "PlanningNonCharge"), the italic font (a loaded profile) and whether an unselected
    // cell takes the skinned list's background colour.
    std::string Texte(EColonneProfil Colonne, int Indice) const;
    std::string Hint(EColonneProfil Colonne, int Indice) const;
    std::string Image(int Indice) const;
    bool Italique(int Indice) const;
    bool FondListe(EColonneProfil Colonne, int Indice) const;

    // The frame's user exists and administers the profile (the supervisor administers every one).
    bool Administre(std::int32_t ProfilServeur) const;
    bool UtilisateurExiste() const;
    bool UtilisateurEstSuperviseur() const;

    // Requests of the list (a refusal shows its message, but for a loaded profile's deletion).
    bool AutoriserCreation();
    bool AutoriserModification(EColonneProfil Colonne, int Indice);
    bool AutoriserSuppression(int Indice);
    // The delete button: the user administers the profile of the one selected row, which is not loaded.
    bool SuppressionPossible(const std::vector<int>& Selection) const;

    // A row's name may be typed (not in service; the creation row always).
    bool NomSaisissable(std::optional<int> Indice) const;
    // Creation when Indice is empty. True when a request was sent and accepted.
    bool Nommer(std::optional<int> Indice, const std::string& Nom);
    // The port may be typed (message while in service).
    bool PortSaisissable(int Indice);
    bool ChangerPort(int Indice, const std::string& Port);
    bool DetacherPoste(int Indice);
    bool Supprimer(int Indice);

  private:
    // The frame's user's row, read without moving the users' current row (nullptr: none).
    const std::uint8_t* LigneUtilisateur() const;
    std::string CodeUtilisateur() const;
    bool PeutCreer() const;
    void Refuser(const char* Cle) const;
    bool Envoyer(bool Accepte) const;
    bool ModifierLigne(std::int32_t Numero, const std::function<void(std::uint8_t* Ligne)>& Edition);
    bool CreerProfil(const std::string& Nom);

    TBaseUtilisateurs& Base_;
    IOperationsAdmin& Operations_;
    std::int32_t UtilisateurFrame_;
    std::vector<std::int32_t> Profils_;
};
