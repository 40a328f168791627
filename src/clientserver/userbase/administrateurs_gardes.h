// The administrators of the last user base read on this machine, kept on disk so that they can still be
// checked at a start whose database server never answered (a server moved, a wrong address typed by hand, a
// new machine): with no user base received, nobody else can be checked, and the connection settings would
// stay out of reach.
//
// What is kept of each user who may administer (the administration flag; the supervisor always has it),
// never the guest: the code, and a salted PBKDF2-HMAC-SHA256 digest of the password in the form the user
// base compares it (TBaseUtilisateurs::MotDePasseComparable: upper-cased, the empty-password sentinel as the
// empty text), with its 16 random salt bytes and its iteration count. Never the password itself, in clear or
// in the user base's reversible scrambled form.
//
// TAdministrateursGardes::DeLaBase(Base, Anciens): the list of Base's administrators, dated now; an entry of
// Anciens (the list kept before) whose digest still matches the user's password is taken over as it is, so
// that a base read again with the same administrators makes the same list (and nothing to write).
// Verifier(Code, MotDePasse): LoginOk, MotDePasseIncorrect, or LoginInconnu for a code not kept (codes
// compared upper-cased). Texte / Lire: the file's form, a first line "TV-ADMINISTRATEURS 1 <date in seconds
// since 1970>", then one line per administrator, "<code> <iterations> <salt> <digest>", the code, salt and
// digest in hexadecimal; Lire answers nothing for a text of another form (cut, another version, a bad line).
//
// The files: FichierAdministrateursGardes(Portee), "Administrateurs.gardes" beside the settings file of that
// scope (plateforme::FichierReglages: the machine's and the user's). GarderAdministrateurs(Base): after each
// base read, writes the list of Base in both files, each one through plateforme::RemplacerFichierPrive (whole
// or not at all, mode 0600, the folder made when missing and, made by the superuser, the folder's owner and
// group, never through a link); a file whose list is the same is not written again. Answers the failures,
// one text per file that could not be written (empty when both were, or when the other one was: one copy is
// enough). ChargerAdministrateursGardes(Avis): the newest list of the two files that can be read safely; a
// file that is a symbolic link, has another name (more than one link), is not a plain file, may be written
// by its group or others, is larger than 1 MiB or is not of the form above is not read, and Avis says so
// (one sentence per such file); none found: nothing, Avis empty unless a file was refused.
//
// Main thread (the files of one process); the digests cost a few milliseconds each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clientserver/session/resultat_reponse_login.h"
#include "platform/files/magasin_reglages.h"

class TBaseUtilisateurs;

struct TAdministrateurGarde {
    std::string Code;
    std::uint32_t Iterations = 0;
    std::string Sel;        // raw bytes
    std::string Empreinte;  // raw bytes
    bool operator==(const TAdministrateurGarde&) const = default;
};

class TAdministrateursGardes {
  public:
    static constexpr std::uint32_t kIterations = 20000;
    static constexpr std::size_t kTailleSel = 16;
    static constexpr std::size_t kTailleEmpreinte = 32;

    static TAdministrateursGardes DeLaBase(TBaseUtilisateurs& Base,
                                           const TAdministrateursGardes* Anciens = nullptr);
    TypeResultatReponseLogin Verifier(std::string_view Code, std::string_view MotDePasse) const;

    std::string Texte() const;
    static std::optional<TAdministrateursGardes> Lire(std::string_view Texte);

    std::int64_t Date = 0;  // seconds since 1970
    std::vector<TAdministrateurGarde> Administrateurs;
};

std::string FichierAdministrateursGardes(plateforme::EPorteeReglages Portee);
std::vector<std::string> GarderAdministrateurs(TBaseUtilisateurs& Base);
std::optional<TAdministrateursGardes> ChargerAdministrateursGardes(std::string& Avis);
// One file, read as ChargerAdministrateursGardes reads each (Avis: why it was refused, empty when missing).
std::optional<TAdministrateursGardes> LireFichierAdministrateursGardes(const std::string& Fichier,
                                                                       std::string& Avis);
