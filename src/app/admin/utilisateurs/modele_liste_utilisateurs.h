// The users frame without widgets (TModeleListeUtilisateurs): the rows of the list, their cell texts and
// colours, the rights of the logged-in user over each cell, and the requests its entries send through the
// user-base operations (IOperationsAdmin).
//
// Rows: every user of the replica but the guest ("HWK"), in the order of the users table's code key (the
// locale order of the codes). They are read once from the replica, then kept current from the user base's
// notifications (one row inserted, moved or removed per order the server pushes); Actualiser reads them
// again only when the replica changed without a notification (a refill), seen by the table's row count.
// A row keeps the password's scrambled form; the decoded password is only measured (one "*" per
// character), compared with the empty-password sentinel or shown in the password entry, never stored,
// traced or logged.
//
// Columns: Code ("00"), Nom ("01"), Administrateur ("02", the check picture when the user may be made
// administrator), MotDePasse ("03", the mask), Verrou ("04", the lock picture when the user may not change
// his password). Index -1 is the creation line.
//
// Rights (the logged-in user is the one whose code is given at construction; "KXF" is the supervisor):
//   code and name of the supervisor's row, the lock flag of the supervisor: refused, with the message of
//   its key, " '", the name, "' !";
//   the supervisor's password: only the supervisor;
//   the potential-administrator flag: never on the supervisor's row, only by the supervisor, and never
//   cleared while the user administers a server profile;
//   deleting: never the supervisor; a user assigned to a server profile only by the supervisor; otherwise
//   after the confirmation "ListeUtilisateursConfirmerSuppression", " '", code, "'?" (Yes / No).
// A refused change sends nothing; a request the server refuses (or a new row the replica cannot take) is told
// with "ListeUtilisateursModificationRefusee" and changes nothing. Messages go through the toolkit's message
// services (AfficherMessage): information boxes (kind 0, the close button) and the Yes / No confirmation
// (kind 1; Yes answers 6).
//
// Entries: a code is upper-cased and cut to 3 characters; a code that another user has is refused
// ("ListeUtilisateursEcrAdminLoginDejaExistant") and the old one kept; on the creation line the user is
// created (CreerUtilisateur), then, once the server has pushed the new row, sent again with its
// potential-administrator flag cleared. A name is cut to 32 characters. A password is upper-cased, cut to 12
// characters, the empty text replaced by the sentinel, scrambled into the row's password form and sent. An
// entry that changes nothing sends nothing. Nothing is applied to the replica here: the rows follow the
// server's modification orders.
//
// The user base and the operations are not owned and outlive the model. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IOperationsAdmin;
class TAbonnementBaseUtilisateurs;
class TBaseUtilisateurs;
struct TUtilisateur;

enum class EColonneUtilisateurs { Code, Nom, Administrateur, MotDePasse, Verrou };

struct TLigneListeUtilisateurs {
    std::int32_t Numero = 0;
    std::string Code, Nom;       // CP1252
    std::string MotDePasseCode;  // the holder's scrambled form
    bool PeutAdministrer = false;
    bool MotDePasseModifiable = false;
};

class TModeleListeUtilisateurs {
  public:
    TModeleListeUtilisateurs(TBaseUtilisateurs& Base, IOperationsAdmin& Operations,
                             std::string_view CodeConnecte);
    ~TModeleListeUtilisateurs();
    TModeleListeUtilisateurs(const TModeleListeUtilisateurs&) = delete;
    TModeleListeUtilisateurs& operator=(const TModeleListeUtilisateurs&) = delete;

    bool SuperviseurConnecte() const noexcept { return Superviseur_; }

    // --- rows ---
    int Nombre() const noexcept { return static_cast<int>(Lignes_.size()); }
    const TLigneListeUtilisateurs& Ligne(int Index) const {
        return Lignes_.at(static_cast<std::size_t>(Index));
    }
    // The index of the user of that number, -1 when not listed.
    int IndexDe(std::int32_t Numero) const;
    // Reads every row again from the replica.
    void Remplir();
    // Reads them again only when the replica changed without a notification; True when it did.
    bool Actualiser();
    // Called after each change of the rows (the frame repaints).
    std::function<void()> SurChangement;

    // --- cells ---
    bool EstSuperviseur(int Index) const;
    std::string Masque(int Index) const;
    // The cell can be entered or toggled by the logged-in user (otherwise painted in the list's colour).
    bool CelluleModifiable(EColonneUtilisateurs Colonne, int Index) const;
    // The text of a row dragged: its name, or its code when the name is empty.
    std::string TexteFantome(int Index) const;

    // --- entries ---
    // Before an entry opens: True (and the message shown) when the logged-in user may not enter it.
    bool RefuserSaisie(EColonneUtilisateurs Colonne, int Index);
    // The text an entry starts from (the decoded password, the sentinel as empty).
    std::string TexteInitial(EColonneUtilisateurs Colonne, int Index) const;
    // The entered text (CP1252); True when a request was sent and accepted.
    bool ValiderCode(int Index, std::string_view Texte);
    // The number of the user the last ValiderCode of the creation line created (0: none).
    std::int32_t NumeroCree() const noexcept { return NumeroCree_; }
    bool ValiderNom(int Index, std::string_view Texte);
    bool ValiderMotDePasse(int Index, std::string_view Texte);
    bool BasculerAdministrateur(int Index);
    bool BasculerModifiable(int Index);
    bool Supprimer(int Index);
    // After an entry in the code, name or password column: the first following row whose code or name is
    // empty, or whose password is empty, -1 when none.
    int LigneSuivante(EColonneUtilisateurs Colonne, int Index) const;

    // --- rules ---
    static std::string NormaliserCode(std::string_view Texte);
    // One "*" per character of a decoded password; nothing for the empty text or the sentinel.
    static std::string MasqueMotDePasse(std::string_view Decode);

  private:
    void Notification(std::uint8_t Genre, std::int32_t Numero);
    void Inserer(TLigneListeUtilisateurs Ligne);
    void Retirer(std::int32_t Numero);
    // The list row of user row L (nullptr: none); false for none and for the guest.
    bool LireLigne(const std::uint8_t* L, TLigneListeUtilisateurs& Ligne) const;
    bool Envoyer(int Index, const std::function<void(TUtilisateur&)>& Changer);
    void Refuser(const char* Cle, int Index);
    void Refus();
    void Changement();

    TBaseUtilisateurs& Base_;
    IOperationsAdmin& Operations_;
    bool Superviseur_ = false;
    std::vector<TLigneListeUtilisateurs> Lignes_;
    std::uint32_t NombreBase_ = 0;
    std::int32_t NumeroCree_ = 0;
    std::unique_ptr<TAbonnementBaseUtilisateurs> Abonnement_;
};
