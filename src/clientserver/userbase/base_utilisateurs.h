// TBaseUtilisateurs: the replica of the database server's user base in four record-store tables (users,
// user profiles, server profiles, assignments), refilled after each login and kept current by the records and
// user-base orders that the server pushes. Changes made by this system are never applied here: they go to
// the server (operations_utilisateurs.h), which answers every client with the changed record.
//
// Rows (little-endian; a short string is a length byte then the characters, its field one byte longer than
// its greatest length):
//   users, 100 bytes        0 number i32, 4 name (32), 37 user code (3), 41 identifier (30), 72 password
//                           holder handle u32 (the row's TMotDePasse, owned by this base), 76 password
//                           modifiable, 77 text (20), 98 may administer, 99 received mark.
//                           Keys: 1 number (unique), 2 code (unique), 3 name, 4 text, 5 identifier (unique).
//   user profiles, 80 bytes 0 number, 4 name (32), 37 kind (0 administration, 1 modification,
//                           2 consultation), 38 rights (256 bits, bit n in byte n / 8 at bit n % 8),
//                           70 automatic disconnection, 72 inactivity delay i32 (s), 76 received mark.
//                           Keys: 1 name (unique), 2 kind, 3 number (unique).
//   server profiles, 664 b. the wire record CM_ENVOYER_PROFIL_SRV (0 number, 4 name (32), 37 port text (30),
//                           68 base path (255), 324 workstation (30), 356 address (sockaddr_in), 372 loaded,
//                           373 published, 374..377 and 656 flags, 380..663 carried as received).
//                           Keys: 1 name (unique), 2 number (unique), 3 port text (unique), 4 published then
//                           loaded.
//   assignments, 20 bytes   0 number, 4 server profile, 8 user profile, 12 user, 16 received mark.
//                           Keys: 1 number (unique), 2 server profile then user (unique), 3 user profile,
//                           4 user.
// Short-string keys compare without regard to case (the record store's locale order). Each table's buffer
// (Utilisateurs(), ...) is its current row.
//
// Wire records (Int32 little-endian; a string is an Int32 length then the characters; a holder text is the
// holder's serial form, a u32 length then the scrambled bytes):
//   user, scrambled   i32 number, name, code and identifier as TLogin texts, the password as a TMotDePasse
//                     text, i8 password modifiable, string text, i8 may administer;
//   user, plain       i32 number, string name, string code, string identifier, the password as a
//                     TMotDePasse text, i8 password modifiable, string text, i8 may administer;
//   user profile      i32 number, name as a TLogin text, u16 kind, 256 bytes (byte n 1 when right n is
//                     granted, n = 1..255; byte 0 is 0: right 0 is never carried), i8 automatic
//                     disconnection, i32 delay.
// A user whose code is the supervisor code is always stored with the may-administer flag set; a modified
// user who administers a server profile keeps it too.
// Every length is checked against the bytes left: a record cut short is refused whole (False, nothing
// changed). Texts longer than their field are cut to it. The password stays in its holder's scrambled form;
// a decoded password is only compared (VerifierLoginUtilisateur), never stored, traced or logged.
//
// Notifications: one list per table of (callback, owner); each change that succeeds calls them in order
// with the kind (0 created, 1 modified, 2 deleted), the row's number and the stored row (read-only, valid
// until the table next changes; nullptr for a deletion). Main thread only.
//
// Records and orders received change the tables by record number: the rows they create, modify or delete
// are found by their number and written without moving any table's current row (a current row that is
// deleted leaves no row current).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "clientserver/codec/octets_le.h"
#include "clientserver/session/resultat_reponse_login.h"

class TMotDePasse;

// The built-in codes of the server's user base.
inline constexpr std::string_view kCodeSuperviseur = "KXF";
inline constexpr std::string_view kCodeInvite = "HWK";

inline constexpr std::int32_t kTailleUtilisateur = 100;
inline constexpr std::int32_t kTailleProfilUtilisateur = 80;
inline constexpr std::int32_t kTailleLigneProfilServeur = 664;
inline constexpr std::int32_t kTailleAffectation = 20;

// Kinds of user profile; 3 is only "none" of GenreProfilUtilisateurSurProfilServeur.
inline constexpr std::uint8_t kGenreProfilAdministration = 0;
inline constexpr std::uint8_t kGenreProfilModification = 1;
inline constexpr std::uint8_t kGenreProfilConsultation = 2;
inline constexpr std::uint8_t kGenreProfilAucun = 3;

// Kinds of change.
inline constexpr std::uint8_t kChangementCreation = 0;
inline constexpr std::uint8_t kChangementModification = 1;
inline constexpr std::uint8_t kChangementSuppression = 2;

// Table numbers of the user-base orders.
enum class TTableUtilisateurs : std::int32_t {
    ProfilsServeur = 1,
    Utilisateurs = 2,
    ProfilsUtilisateurs = 3,
    Affectations = 4,
};

// Field offsets.
namespace champs_utilisateur {
inline constexpr int Numero = 0, Nom = 4, Code = 37, Identifiant = 41, MotDePasse = 72, Modifiable = 76,
                     Texte = 77, PeutAdministrer = 98, Recu = 99;
}
namespace champs_profil_utilisateur {
inline constexpr int Numero = 0, Nom = 4, Genre = 37, Droits = 38, Deconnexion = 70, Delai = 72, Recu = 76;
}
namespace champs_profil_serveur {
inline constexpr int Numero = 0, Nom = 4, Port = 37, Chemin = 68, Poste = 324, Adresse = 356, Chargee = 372,
                     Publiee = 373, Reserve = 380, FinReserve = 620, Reglages = 620, FinReglages = 648;
}
namespace champs_affectation {
inline constexpr int Numero = 0, ProfilServeur = 4, ProfilUtilisateur = 8, Utilisateur = 12, Recu = 16;
}

// The i32 field at byte Position of a row (Ligne: the row's buffer).
inline std::int32_t ChampI32(const std::uint8_t* Ligne, int Position) noexcept {
    return octets_le::LireI32(Ligne + Position);
}

// A change notifier: owner, kind, number, current row (nullptr for a deletion).
using TypeNotifierChangement = void (*)(void* Proprietaire, std::uint8_t Genre, std::int32_t Numero,
                                        const std::uint8_t* Ligne);
using TypeNotifierChangementUtilisateurs = TypeNotifierChangement;
using TypeNotifierChangementGroupesUtilisateurs = TypeNotifierChangement;
using TypeNotifierChangementProfilsServeurs = TypeNotifierChangement;
using TypeNotifierChangementAffectationsUtilisateurs = TypeNotifierChangement;

// Plain fields of a user (what a row holds but its holder and mark).
struct TUtilisateur {
    std::int32_t Numero = 0;
    std::string Nom, Code, Identifiant;
    std::string MotDePasseCode;  // the holder's scrambled form
    bool MotDePasseModifiable = false;
    std::string Texte;
    bool PeutAdministrer = true;
};

class TBaseUtilisateurs {
  public:
    // Creates the four tables empty.
    TBaseUtilisateurs();
    // Deletes every row (freeing the holders) and the tables.
    ~TBaseUtilisateurs();
    TBaseUtilisateurs(const TBaseUtilisateurs&) = delete;
    TBaseUtilisateurs& operator=(const TBaseUtilisateurs&) = delete;

    // The tables' buffers (current rows).
    std::uint8_t* Utilisateurs() const noexcept { return utilisateurs_; }
    std::uint8_t* ProfilsUtilisateurs() const noexcept { return profilsUtilisateurs_; }
    std::uint8_t* ProfilsServeur() const noexcept { return profilsServeur_; }
    std::uint8_t* Affectations() const noexcept { return affectations_; }

    // Frees the earlier table (users and server profiles deleted with notification) and creates it empty.
    void CreerTableUtilisateurs();
    void CreerTableProfilsUtilisateurs();
    void CreerTableProfilsServeur();
    void CreerTableAffectationsUtilisateurs();

    // Positioning: True when the row exists, the table's current row then being it.
    bool ChercherUtilisateurParNumero(std::int32_t Numero);
    bool ChercherUtilisateurParCode(std::string_view Code);
    bool ChercherUtilisateurParIdentifiant(std::string_view Identifiant);
    bool ChercherProfilUtilisateurParNumero(std::int32_t Numero);
    bool ChercherProfilUtilisateurParNom(std::string_view Nom);
    bool PositionnerProfilServeur(std::int32_t Numero);
    bool ChercherProfilServeurParNom(std::string_view Nom);
    bool ChercherAffectationUtilisateur(std::int32_t Utilisateur, std::int32_t ProfilServeur);
    // The same searches as reads that leave the table's current row alone (the record store's reads
    // without a position): the stored row, read-only and valid until the table next changes; nullptr when
    // there is none.
    const std::uint8_t* UtilisateurLu(std::int32_t Numero) const;
    const std::uint8_t* UtilisateurLuParCode(std::string_view Code) const;
    const std::uint8_t* ProfilUtilisateurLu(std::int32_t Numero) const;
    const std::uint8_t* ProfilUtilisateurLuParNom(std::string_view Nom) const;
    const std::uint8_t* ProfilServeurLu(std::int32_t Numero) const;
    const std::uint8_t* ProfilServeurLuParNom(std::string_view Nom) const;
    const std::uint8_t* AffectationLue(std::int32_t Utilisateur, std::int32_t ProfilServeur) const;
    // How many assignments the user has, counted without a position.
    std::uint32_t NombreAffectationsUtilisateurLues(std::int32_t Utilisateur) const;

    // The row of number Numero (the row's own number field), read as the reads above; nullptr when none.
    const std::uint8_t* LigneLue(TTableUtilisateurs Table, std::int32_t Numero) const;

    // Row operations, each notified when it succeeds. The creations and modifications take a row image
    // (the user ones the plain fields). A creation leaves the new row current; a modification writes by
    // record number, finding the row by the number it carries (False when it does not exist), and moves no
    // table's current row (a current row that is the one modified is read again and shows the change).
    // The deletions delete the current row.
    bool CreerLigneUtilisateur(const TUtilisateur& U);
    bool ModifierLigneUtilisateur(const TUtilisateur& U);
    bool SupprimerLigneUtilisateur();
    bool CreerLigneProfilUtilisateur(const std::uint8_t* Ligne80);
    bool ModifierLigneProfilUtilisateur(const std::uint8_t* Ligne80);
    bool SupprimerLigneProfilUtilisateur();
    bool CreerLigneProfilServeur(const std::uint8_t* Ligne664);
    bool ModifierLigneProfilServeur(const std::uint8_t* Ligne664);
    bool SupprimerLigneProfilServeur();
    bool CreerLigneAffectation(const std::uint8_t* Ligne20);
    bool ModifierLigneAffectation(const std::uint8_t* Ligne20);
    bool SupprimerLigneAffectation();

    // Walks the rows in number order (the current row is each in turn) until the action answers True;
    // answers True when it stopped. The current row is restored afterwards.
    bool Parcourir(TTableUtilisateurs Table, const std::function<bool(const std::uint8_t* Ligne)>& Action);
    std::uint32_t Nombre(TTableUtilisateurs Table) const;

    // The current user's fields and password holder (nullptr when no row is current).
    TUtilisateur LireUtilisateur() const;
    TMotDePasse* MotDePasseUtilisateur() const;
    // The same for a user row read without a position (nullptr: none, then no password and empty fields).
    TUtilisateur LireUtilisateur(const std::uint8_t* Ligne) const;
    TMotDePasse* MotDePasseUtilisateur(const std::uint8_t* Ligne) const;

    // Notifiers.
    void AjouterNotifier(TTableUtilisateurs Table, TypeNotifierChangement Notifier, void* Proprietaire);
    // Removes the first entry with that callback; the list is unchanged when none has it.
    void RetirerNotifier(TTableUtilisateurs Table, TypeNotifierChangement Notifier);
    std::size_t NombreNotifiers(TTableUtilisateurs Table) const;

    // Hooks around an order (table, kind), installed by the client data module.
    std::function<void(TTableUtilisateurs, std::uint8_t)> AvantChangement;
    std::function<void(TTableUtilisateurs, std::uint8_t)> ApresChangement;

    // Refill around the user download: clears the mark of every user, user-profile and assignment row;
    // after the download deletes those still unmarked (users with notification, the others without).
    void DebuterRemplissage();
    void TerminerRemplissage();

    // Records received from the server; False (nothing changed) for a record cut short or of a wrong size.
    bool RecevoirUtilisateur(const std::uint8_t* Donnees, std::uint32_t Taille);
    bool RecevoirProfilUtilisateur(const std::uint8_t* Donnees, std::uint32_t Taille);
    bool RecevoirProfilServeur(const std::uint8_t* Donnees, std::uint32_t Taille);
    // Also False when dropped: its user profile or user is missing, or an administration profile for a user
    // who may not administer.
    bool RecevoirAffectation(const std::uint8_t* Donnees, std::uint32_t Taille);
    // A user-base order: kind u8, table i32, number i32, then the record. False for an order shorter than 9
    // bytes, an unknown table or kind, a row that a modification or deletion cannot find, or a bad record.
    // An order too short, of an unknown kind or for a table outside the user base (1 to 4) also writes the
    // journal line "Ordre de modification d'utilisateur refusé : table T, article A, genre G : <reason>"
    // (plateforme::JournaliserLigne), at most 10 a minute for each reason, the rest counted in a summary.
    bool AppliquerOrdreModifUtilisateur(const std::uint8_t* Donnees, std::uint32_t Taille);

    // What the client session calls (its user-base interface).
    void MarquerInfosUtilisateursNonRecues() { DebuterRemplissage(); }
    void SupprimerInfosUtilisateursNonRecues() { TerminerRemplissage(); }
    void ViderProfilsServeur() { CreerTableProfilsServeur(); }
    // Dispatches CM_ENVOYER_UTILISATEUR, CM_ENVOYER_PROFIL_UTIL, CM_ENVOYER_AFFECTATION_UTIL and
    // CM_ENVOYER_PROFIL_SRV; any other code is ignored.
    bool AppliquerEnregistrement(std::uint32_t Code, const std::uint8_t* Donnees, std::uint32_t Taille);

    // The scrambled records of a user and a user-profile row (CM_MODIFIER_UTILISATEUR,
    // CM_MODIFIER_PROFIL_UTIL).
    static std::vector<std::uint8_t> SerialiserUtilisateurCrypte(const TUtilisateur& U);
    static std::vector<std::uint8_t> SerialiserProfilUtilisateurCrypte(const std::uint8_t* Ligne80);
    // Reads a user record into U; False when it is cut short.
    static bool LireUtilisateurCrypte(const std::uint8_t* Donnees, std::uint32_t Taille, TUtilisateur& U);
    static bool LireUtilisateurSimple(const std::uint8_t* Donnees, std::uint32_t Taille, TUtilisateur& U);
    static bool LireProfilUtilisateurCrypte(const std::uint8_t* Donnees, std::uint32_t Taille,
                                            std::uint8_t* Ligne80);

    // LoginOk, MotDePasseIncorrect or LoginInconnu. Both passwords are compared upper-cased,
    // the empty-password sentinel counting as the empty text.
    TypeResultatReponseLogin VerifierLoginUtilisateur(std::string_view Code, std::string_view MotDePasse);
    // A password in the form VerifierLoginUtilisateur compares: upper-cased (CP1252), the empty-password
    // sentinel as the empty text. The caller wipes the answer once it is used.
    static std::string MotDePasseComparable(std::string_view MotDePasse);
    // A user code in the form codes compare in: upper-cased (CP1252).
    static std::string CodeComparable(std::string_view Code);
    // The stored password of a user row read without a position (nullptr: none), in that form.
    std::string MotDePasseComparable(const std::uint8_t* Ligne) const;
    // True when the scrambled password decodes to the empty text or the sentinel.
    static bool MotDePasseEstVide(std::string_view TexteCode);

    // The user numbered Utilisateur administers some server profile through an administration profile.
    bool UtilisateurAdministreUnProfil(std::int32_t Utilisateur) const;
    // The kind of the first administration profile, looked up once (kGenreProfilAucun when none).
    std::uint8_t GenreProfilSuperviseur();
    // The display name of a user-profile kind (0, 1, 2), translated at construction; empty otherwise.
    std::string NomGenreProfilUtilisateur(std::uint8_t Genre) const;

  private:
    void CreerTable(TTableUtilisateurs Table);
    void LibererTable(TTableUtilisateurs Table);
    void* Handle(TTableUtilisateurs Table) const;
    void Notifier(TTableUtilisateurs Table, std::uint8_t Genre, std::int32_t Numero,
                  const std::uint8_t* Ligne);
    bool SupprimerUtilisateurSansNotifier(bool Notifier);
    static void EcrireChampsUtilisateur(std::uint8_t* Ligne, const TUtilisateur& U);
    // The creations, the new row made current only when Positionner.
    bool CreerLigneUtilisateur(const TUtilisateur& U, bool Positionner);
    bool CreerLigneProfilUtilisateur(const std::uint8_t* Ligne80, bool Positionner);
    bool CreerLigneProfilServeur(const std::uint8_t* Ligne664, bool Positionner);
    bool CreerLigneAffectation(const std::uint8_t* Ligne20, bool Positionner);
    // The record number of the row of number Numero (0: none), found without a position.
    std::uint32_t NumeroLigne(TTableUtilisateurs Table, std::int32_t Numero) const;
    // Deletes record n with the deletion's side effects and notification, by number.
    bool SupprimerLigneNumero(TTableUtilisateurs Table, std::uint32_t n);
    std::uint32_t NouveauMotDePasse(std::string_view TexteCode);
    TMotDePasse* MotDePasseDe(std::uint32_t Poignee) const;

    std::uint8_t* utilisateurs_ = nullptr;
    std::uint8_t* profilsUtilisateurs_ = nullptr;
    std::uint8_t* profilsServeur_ = nullptr;
    std::uint8_t* affectations_ = nullptr;
    std::map<std::uint32_t, std::unique_ptr<TMotDePasse>> motsDePasse_;
    std::uint32_t prochainMotDePasse_ = 1;
    struct TEntreeNotifier {
        TypeNotifierChangement Notifier;
        void* Proprietaire;
    };
    std::vector<TEntreeNotifier> notifiers_[4];
    int genreSuperviseur_ = -1;
    std::string nomsGenres_[3];
};
