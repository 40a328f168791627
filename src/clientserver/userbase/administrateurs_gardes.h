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
// AdministrateursDeLaBase(Base): Base's administrators in its order, each code and password in its compared
// form (no digest: what the thread that reads the base pays). The passwords are wiped when the list goes.
//
// TEmpreintesConnues: what one process knows of the digests it made or checked: for each code, the entry
// and a fingerprint of the password form it was made from (HMAC-SHA256 under a key drawn at random for the
// object, held in memory only, never written: the files hold nothing a fast hash could be tried against).
// Entree(Administrateur, Reference): the entry to keep for that administrator: the known one when his
// password is the one it was made from (no digest); else Reference (the entry of the list kept on disk)
// when it matches his password (one digest to check it, skipped when Reference is the entry known for
// another password); else a new one (one digest). Restreindre(Liste): forgets the codes not in Liste.
//
// The files: FichierAdministrateursGardes(Portee), "Administrateurs.gardes" beside the settings file of that
// scope (plateforme::FichierReglages: the machine's and the user's). GarderAdministrateurs(Liste, Connues,
// Abandon): keeps Liste in both files, each one through plateforme::RemplacerFichierPrive (whole or not at
// all, mode 0600, never through a link); a file whose list is the same is not written again. First, before
// any digest, each file's folder is made when missing (made by the superuser: the owner and group of the
// folder that holds it) and must be one where this process may create files; when neither may be written,
// no digest is computed at all. Then the digests (Connues.Entree, against the newest list the two files
// hold), Abandon asked before each: true gives the list up, nothing written (Abandonne). The answer: AJour
// when one file at least holds the list now (written, or the same already); Echecs, the failures to say
// (CP1252, each naming its file): a folder this process has no right to write (EACCES, EPERM, EROFS) when the
// other file holds the list (the machine's folder, which only the superuser may write, is the usual case), is
// not one of them; any other failure is (a link at the name, a full disk: that copy stays stale).
// GarderAdministrateurs(Base): the same at once for Base, with nothing known before; answers Echecs.
// ChargerAdministrateursGardes(Avis): the newest list of the two files that can be read safely; a file that
// is a symbolic link, has another name (more than one link), is not a plain file, may be written by its
// group or others, may be read by its group or others (its digests could have been copied: a list kept is
// always written 0600; the next base read writes it again so), is larger than 1 MiB or is not of the form
// above is not read, and Avis says so (one sentence per such file); none found: nothing, Avis empty unless
// a file was refused.
//
// EmpreintesCalculees / EmpreintesCalculeesSurCeFil: the digests computed (made or checked) since the start,
// by every thread / by the calling one (for the tests and the benchmark).
//
// Thread-safe but for one TEmpreintesConnues used by two threads at once; the digests cost a few
// milliseconds each, which is why a program keeps its lists on a thread of their own
// (gardien_administrateurs.h).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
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

struct TAdministrateurBase {
    std::string Code;        // compared form
    std::string MotDePasse;  // compared form, wiped at destruction
    TAdministrateurBase() = default;
    TAdministrateurBase(std::string C, std::string M) : Code(std::move(C)), MotDePasse(std::move(M)) {}
    TAdministrateurBase(const TAdministrateurBase&) = default;
    TAdministrateurBase(TAdministrateurBase&&) = default;
    TAdministrateurBase& operator=(const TAdministrateurBase&) = default;
    TAdministrateurBase& operator=(TAdministrateurBase&&) = default;
    ~TAdministrateurBase();
};
using TAdministrateursBase = std::vector<TAdministrateurBase>;

TAdministrateursBase AdministrateursDeLaBase(TBaseUtilisateurs& Base);

class TEmpreintesConnues {
  public:
    TEmpreintesConnues();
    ~TEmpreintesConnues();
    TEmpreintesConnues(const TEmpreintesConnues&) = delete;
    TEmpreintesConnues& operator=(const TEmpreintesConnues&) = delete;

    TAdministrateurGarde Entree(const TAdministrateurBase& Administrateur,
                                const TAdministrateurGarde* Reference);
    void Restreindre(const TAdministrateursBase& Liste);

  private:
    std::string Marque(const TAdministrateurBase& Administrateur) const;
    struct TConnue {
        std::string Marque;
        TAdministrateurGarde Garde;
    };
    std::string cle_;
    std::map<std::string, TConnue> connues_;
};

struct TResultatGarde {
    bool Abandonne = false;
    bool AJour = false;
    std::vector<std::string> Echecs;
};

std::string FichierAdministrateursGardes(plateforme::EPorteeReglages Portee);
TResultatGarde GarderAdministrateurs(const TAdministrateursBase& Liste, TEmpreintesConnues& Connues,
                                     const std::function<bool()>& Abandon);
std::vector<std::string> GarderAdministrateurs(TBaseUtilisateurs& Base);
std::optional<TAdministrateursGardes> ChargerAdministrateursGardes(std::string& Avis);
// One file, read as ChargerAdministrateursGardes reads each (Avis: why it was refused, empty when missing).
std::optional<TAdministrateursGardes> LireFichierAdministrateursGardes(const std::string& Fichier,
                                                                       std::string& Avis);

std::uint64_t EmpreintesCalculees();
std::uint64_t EmpreintesCalculeesSurCeFil();
