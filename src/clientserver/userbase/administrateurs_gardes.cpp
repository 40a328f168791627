/*
 * Turns the user base's administrators into salted PBKDF2-HMAC-SHA256 entries, keeps them in two
 * private files, and checks logins against a list read back. AdministrateursDeLaBase gives the
 * compared codes and passwords. GarderAdministrateurs first checks both folders, then takes the
 * newest list on disk as reference and asks TEmpreintesConnues for each entry, reusing one whose
 * fingerprint or digest still matches, and rewrites only files whose list differs.
 * ChargerAdministrateursGardes reads both files through Lire and keeps the newer one, and Verifier
 * checks a code and password against it. Every digest, made or checked, goes through
 * EmpreinteGarde and is counted.
 */
#include "clientserver/userbase/administrateurs_gardes.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "platform/files/etat_fichier.h"
#include "platform/files/lecture_privee.h"
#include "platform/files/proprietaire_herite.h"
#include "platform/files/remplacement_fichier.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/text/texte_cp1252.h"

namespace {

// The header ends with a space because the date follows on the same first line.
constexpr std::string_view kEnteteGardes = "TV-ADMINISTRATEURS 1 ";
// 1 MiB is the most the private read accepts.
constexpr std::size_t kTailleMaxGardes = 1 << 20;
// Stored counts above this are refused both when read and before any digest, so one check costs at
// most this many iterations.
constexpr std::uint32_t kIterationsMaxGardes = 10'000'000;

// Relaxed, because only the total is read and it orders no other memory.
std::atomic<std::uint64_t> empreintesGardes{0};
thread_local std::uint64_t empreintesGardesFil = 0;

std::string EmpreinteGarde(const std::string& MotDePasse, const std::string& Sel, std::uint32_t Iterations) {
    empreintesGardes.fetch_add(1, std::memory_order_relaxed);
    ++empreintesGardesFil;
    std::string empreinte(TAdministrateursGardes::kTailleEmpreinte, '\0');
    // PBKDF2 with SHA-256 over the raw salt bytes writes exactly kTailleEmpreinte (32) bytes; any
    // return but 1 throws.
    if (PKCS5_PBKDF2_HMAC(MotDePasse.data(), static_cast<int>(MotDePasse.size()),
                          reinterpret_cast<const unsigned char*>(Sel.data()), static_cast<int>(Sel.size()),
                          static_cast<int>(Iterations), EVP_sha256(), static_cast<int>(empreinte.size()),
                          reinterpret_cast<unsigned char*>(empreinte.data())) != 1)
        throw std::runtime_error(
            "PKCS5_PBKDF2_HMAC a \xE9"
            "chou\xE9");
    return empreinte;
}

bool EmpreinteEgale(const TAdministrateurGarde& Garde, const std::string& MotDePasse) {
    // A count of zero or above the bound never matches and costs no digest. Otherwise the sizes
    // must match before a byte comparison that does not stop at the first difference.
    if (Garde.Iterations == 0 || Garde.Iterations > kIterationsMaxGardes) return false;
    const std::string calculee = EmpreinteGarde(MotDePasse, Garde.Sel, Garde.Iterations);
    return calculee.size() == Garde.Empreinte.size() &&
           CRYPTO_memcmp(calculee.data(), Garde.Empreinte.data(), calculee.size()) == 0;
}

void EffacerTexteGarde(std::string& Texte) {
    // OPENSSL_cleanse overwrites the bytes in a way not dropped as a dead store, whereas clear
    // alone would leave them in the kept buffer.
    OPENSSL_cleanse(Texte.data(), Texte.size());
    Texte.clear();
}

std::string OctetsAleatoiresGarde(std::size_t Taille) {
    std::string octets(Taille, '\0');
    // A failure of the random source throws rather than giving salt or key bytes that were never
    // drawn.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(octets.data()), static_cast<int>(Taille)) != 1)
        throw std::runtime_error(
            "RAND_bytes a \xE9"
            "chou\xE9");
    return octets;
}

// A new entry always costs one digest at kIterations (20000) over fresh salt of kTailleSel (16)
// bytes.
TAdministrateurGarde NouvelleGarde(const std::string& Code, const std::string& MotDePasse) {
    TAdministrateurGarde garde;
    garde.Code = Code;
    garde.Iterations = TAdministrateursGardes::kIterations;
    garde.Sel = OctetsAleatoiresGarde(TAdministrateursGardes::kTailleSel);
    garde.Empreinte = EmpreinteGarde(MotDePasse, garde.Sel, garde.Iterations);
    return garde;
}

std::string HexaGarde(std::string_view Octets) {
    static constexpr char kChiffres[] = "0123456789abcdef";
    std::string texte;
    for (const char c : Octets) {
        const auto u = static_cast<unsigned char>(c);
        // Two lowercase digits per byte, high nibble first: byte 0xA7 gives 'a' from 10 and '7'
        // from 7, so 16 salt bytes become 32 characters.
        texte += kChiffres[u >> 4];
        texte += kChiffres[u & 15];
    }
    return texte;
}

std::optional<std::string> DeHexaGarde(std::string_view Texte) {
    // Only the lowercase form HexaGarde writes is taken: an odd length, an uppercase digit or any
    // other character answers nothing, and an empty text gives an empty string.
    if (Texte.size() % 2 != 0) return std::nullopt;
    std::string octets;
    for (std::size_t i = 0; i < Texte.size(); i += 2) {
        int valeur = 0;
        for (const char c : Texte.substr(i, 2)) {
            valeur <<= 4;
            if (c >= '0' && c <= '9')
                valeur |= c - '0';
            else if (c >= 'a' && c <= 'f')
                valeur |= c - 'a' + 10;
            else
                return std::nullopt;
        }
        octets += static_cast<char>(valeur);
    }
    return octets;
}

std::optional<std::uint64_t> NombreGarde(std::string_view Texte) {
    // At most nineteen digits keep n under 10^19, within 64 bits, so the loop cannot overflow;
    // empty text or a non-digit answers nothing.
    if (Texte.empty() || Texte.size() > 19) return std::nullopt;
    std::uint64_t n = 0;
    for (const char c : Texte) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n;
}

std::vector<std::string_view> MotsGarde(std::string_view Ligne) {
    std::vector<std::string_view> mots;
    while (!Ligne.empty()) {
        const std::size_t blanc = Ligne.find(' ');
        // The line is split at each single space: "a b" gives two words, two spaces in a row give
        // an empty word, and a trailing space adds nothing.
        mots.push_back(Ligne.substr(0, blanc));
        if (blanc == std::string_view::npos) break;
        Ligne.remove_prefix(blanc + 1);
    }
    return mots;
}

std::string RaisonSysteme(int Erreur) {
    return std::error_code(Erreur, std::generic_category()).message();
}

}  // namespace

TAdministrateurBase::~TAdministrateurBase() {
    // The password's bytes are wiped before the string frees them; each copy made by the defaulted
    // operations is wiped at its own destruction.
    OPENSSL_cleanse(MotDePasse.data(), MotDePasse.size());
}

TAdministrateursBase AdministrateursDeLaBase(TBaseUtilisateurs& Base) {
    TAdministrateursBase liste;
    Base.Parcourir(TTableUtilisateurs::Utilisateurs, [&](const std::uint8_t* Ligne) {
        // The flags first: the other users' fields are not read.
        if (!UtilisateurAutoriseAdministration(Ligne) && !UtilisateurEstSuperviseur(Ligne)) return false;
        std::string code = TBaseUtilisateurs::CodeComparable(Base.LireUtilisateur(Ligne).Code);
        // An empty code and the guest's code are never kept, even when flagged.
        if (code.empty() || code == kCodeInvite) return false;
        liste.emplace_back(std::move(code), Base.MotDePasseComparable(Ligne));
        return false;
    });
    return liste;
}

TAdministrateursGardes TAdministrateursGardes::DeLaBase(TBaseUtilisateurs& Base,
                                                        const TAdministrateursGardes* Anciens) {
    TAdministrateursGardes gardes;
    gardes.Date =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    for (const TAdministrateurBase& a : AdministrateursDeLaBase(Base)) {
        TAdministrateurGarde garde;
        if (Anciens != nullptr) {
            // Every old entry with the same code is checked, each at a digest's cost, and the last
            // one that matches the password wins.
            for (const TAdministrateurGarde& ancien : Anciens->Administrateurs)
                if (ancien.Code == a.Code && EmpreinteEgale(ancien, a.MotDePasse)) garde = ancien;
        }
        // An empty code means no old entry matched, since kept entries always carry a code.
        if (garde.Code.empty()) garde = NouvelleGarde(a.Code, a.MotDePasse);
        gardes.Administrateurs.push_back(std::move(garde));
    }
    return gardes;
}

TEmpreintesConnues::TEmpreintesConnues() : cle_(OctetsAleatoiresGarde(32)) {}

TEmpreintesConnues::~TEmpreintesConnues() {
    EffacerTexteGarde(cle_);
}

std::string TEmpreintesConnues::Marque(const TAdministrateurBase& Administrateur) const {
    // The code cannot hold a NUL: code, NUL, password reads back one way only.
    std::string message = Administrateur.Code + std::string(1, '\0') + Administrateur.MotDePasse;
    // The buffer is sized for any digest, then cut to the length HMAC reports, which is 32 bytes
    // for SHA-256.
    std::string marque(EVP_MAX_MD_SIZE, '\0');
    unsigned int taille = 0;
    const bool fait = HMAC(EVP_sha256(), cle_.data(), static_cast<int>(cle_.size()),
                           reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                           reinterpret_cast<unsigned char*>(marque.data()), &taille) != nullptr;
    // The message holds the password in clear, so it is wiped before a failure can throw.
    EffacerTexteGarde(message);
    if (!fait)
        throw std::runtime_error(
            "HMAC a \xE9"
            "chou\xE9");
    marque.resize(taille);
    return marque;
}

TAdministrateurGarde TEmpreintesConnues::Entree(const TAdministrateurBase& Administrateur,
                                                const TAdministrateurGarde* Reference) {
    std::string marque = Marque(Administrateur);
    const auto connue = connues_.find(Administrateur.Code);
    // Same code and same fingerprint means the known entry was made from this password, so it is
    // returned with no digest.
    if (connue != connues_.end() && connue->second.Marque == marque) return connue->second.Garde;
    // The entry known for this code was made from another password: the list on disk that holds it
    // cannot match this one.
    const bool referenceConnue =
        connue != connues_.end() && Reference != nullptr && *Reference == connue->second.Garde;
    TAdministrateurGarde garde;
    // For example, entry E is known for password P, the user now has Q, and the file still holds
    // E. Then referenceConnue is true, and a new entry is made without checking E against Q,
    // skipping a digest that could only fail.
    if (Reference != nullptr && Reference->Code == Administrateur.Code && !referenceConnue &&
        EmpreinteEgale(*Reference, Administrateur.MotDePasse))
        garde = *Reference;
    else
        garde = NouvelleGarde(Administrateur.Code, Administrateur.MotDePasse);
    // The fingerprint is stored even for a new entry, so a later call with the same password
    // returns it at no cost.
    connues_[Administrateur.Code] = TConnue{std::move(marque), garde};
    return garde;
}

void TEmpreintesConnues::Restreindre(const TAdministrateursBase& Liste) {
    std::map<std::string, TConnue> gardees;
    for (const TAdministrateurBase& a : Liste) {
        const auto connue = connues_.find(a.Code);
        // Only codes still in Liste keep their known entry; a code that leaves and comes back
        // later costs a digest again.
        if (connue != connues_.end()) gardees.insert(*connue);
    }
    connues_ = std::move(gardees);
}

TypeResultatReponseLogin TAdministrateursGardes::Verifier(std::string_view Code,
                                                          std::string_view MotDePasse) const {
    const std::string code = TBaseUtilisateurs::CodeComparable(Code);
    for (const TAdministrateurGarde& a : Administrateurs) {
        // Only the first entry with this code decides; the typed password is put in compared form,
        // checked once and wiped.
        if (a.Code != code) continue;
        std::string motDePasse = TBaseUtilisateurs::MotDePasseComparable(MotDePasse);
        const bool egal = EmpreinteEgale(a, motDePasse);
        EffacerTexteGarde(motDePasse);
        return egal ? LoginOk : MotDePasseIncorrect;
    }
    return LoginInconnu;
}

std::string TAdministrateursGardes::Texte() const {
    std::string texte = std::string(kEnteteGardes) + std::to_string(Date) + "\n";
    for (const TAdministrateurGarde& a : Administrateurs)
        texte += HexaGarde(a.Code) + " " + std::to_string(a.Iterations) + " " + HexaGarde(a.Sel) + " " +
                 HexaGarde(a.Empreinte) + "\n";
    return texte;
}

std::optional<TAdministrateursGardes> TAdministrateursGardes::Lire(std::string_view Texte) {
    // The text must also end with a newline, so every line, the last included, is found by find
    // below and fin is never npos.
    if (Texte.substr(0, kEnteteGardes.size()) != kEnteteGardes || Texte.empty() || Texte.back() != '\n')
        return std::nullopt;
    Texte.remove_prefix(kEnteteGardes.size());
    TAdministrateursGardes gardes;
    bool entete = true;
    while (!Texte.empty()) {
        const std::size_t fin = Texte.find('\n');
        const std::string_view ligne = Texte.substr(0, fin);
        Texte.remove_prefix(fin + 1);
        // What follows the header on the first line is the date.
        if (entete) {
            const std::optional<std::uint64_t> date = NombreGarde(ligne);
            if (!date) return std::nullopt;
            gardes.Date = static_cast<std::int64_t>(*date);
            entete = false;
            continue;
        }
        const std::vector<std::string_view> mots = MotsGarde(ligne);
        // Each line must hold exactly four words; one bad line refuses the whole text, not just
        // that line.
        if (mots.size() != 4) return std::nullopt;
        const std::optional<std::string> code = DeHexaGarde(mots[0]);
        const std::optional<std::uint64_t> iterations = NombreGarde(mots[1]);
        const std::optional<std::string> sel = DeHexaGarde(mots[2]);
        const std::optional<std::string> empreinte = DeHexaGarde(mots[3]);
        // The code must be one to three bytes, the count 1 to 10000000, and the salt and digest
        // exactly 16 and 32 bytes.
        if (!code || code->empty() || code->size() > 3 || !iterations || *iterations == 0 ||
            *iterations > kIterationsMaxGardes || !sel || sel->size() != kTailleSel || !empreinte ||
            empreinte->size() != kTailleEmpreinte)
            return std::nullopt;
        gardes.Administrateurs.push_back({*code, static_cast<std::uint32_t>(*iterations), *sel, *empreinte});
    }
    if (entete) return std::nullopt;
    return gardes;
}

std::string FichierAdministrateursGardes(plateforme::EPorteeReglages Portee) {
    const std::string reglages = plateforme::FichierReglages(Portee);
    // For example, a settings file "d/r.conf" gives "d/Administrateurs.gardes", and a name with no
    // slash gives the bare file name.
    const std::size_t barre = reglages.rfind('/');
    return (barre == std::string::npos ? std::string() : reglages.substr(0, barre + 1)) +
           "Administrateurs.gardes";
}

std::optional<TAdministrateursGardes> LireFichierAdministrateursGardes(const std::string& Fichier,
                                                                       std::string& Avis) {
    Avis.clear();
    const auto refus = [&](const std::string& Raison) {
        Avis = "\"" + Fichier + "\" n'est pas lu : " + Raison + ".";
        return std::nullopt;
    };
    std::string raison;
    const std::optional<std::string> texte = plateforme::LireFichierPrive(Fichier, kTailleMaxGardes, raison);
    // No text and no reason means the file is missing, which gives nothing and no notice; a reason
    // becomes a one-sentence notice naming the file.
    if (!texte) return raison.empty() ? std::nullopt : refus(raison);
    std::optional<TAdministrateursGardes> gardes = TAdministrateursGardes::Lire(*texte);
    if (!gardes) return refus("son contenu n'est pas celui d'une liste d'administrateurs");
    return gardes;
}

std::optional<TAdministrateursGardes> ChargerAdministrateursGardes(std::string& Avis) {
    Avis.clear();
    std::optional<TAdministrateursGardes> choisie;
    for (const plateforme::EPorteeReglages portee :
         {plateforme::EPorteeReglages::Machine, plateforme::EPorteeReglages::Utilisateur}) {
        std::string avis;
        std::optional<TAdministrateursGardes> lue =
            LireFichierAdministrateursGardes(FichierAdministrateursGardes(portee), avis);
        if (!avis.empty()) Avis += (Avis.empty() ? "" : " ") + avis;
        // The machine's file is read first; the user's list replaces it only when strictly newer,
        // so on equal dates the machine's stays. Notices are joined with a space.
        if (lue && (!choisie || lue->Date > choisie->Date)) choisie = std::move(lue);
    }
    return choisie;
}

namespace {

// Makes the folder of Fichier when missing and checks that this process may create files there: 0, or the
// system's error number.
int DossierGardeInscriptible(const std::string& Fichier) {
    // For example, "a/b/f" makes and checks "a/b", "/f" checks "/" without making it, and "f"
    // checks the current folder.
    const std::size_t barre = Fichier.rfind('/');
    const std::string dossier = barre == std::string::npos ? std::string(".")
                                : barre == 0               ? std::string("/")
                                                           : Fichier.substr(0, barre);
    if (barre != std::string::npos && barre > 0)
        if (const int erreur = plateforme::CreerDossiersHerites(dossier)) return erreur;
    // errno is cleared so that a refusal which leaves it untouched gives EACCES rather than an
    // earlier number.
    errno = 0;
    if (!plateforme::DossierOuvertEnEcriture(dossier)) return errno != 0 ? errno : EACCES;
    return 0;
}

// A failure's message in the program's code page (the stream errors speak UTF-8).
std::string TexteEchecGarde(const std::string& Message) {
    // Only text that is valid UTF-8 is converted; anything else passes as it is.
    return plateforme::DejaUtf8(Message) ? plateforme::Utf8VersCp1252(Message) : Message;
}

struct TCopieGarde {
    std::string Fichier;
    bool Possible = false;
    bool SansDroit = false;  // a folder this process has no right to write
    std::string Echec;
    // The list this file held before, used both as a reference and to skip an unchanged write.
    std::optional<TAdministrateursGardes> Ancienne;
};

}  // namespace

TResultatGarde GarderAdministrateurs(const TAdministrateursBase& Liste, TEmpreintesConnues& Connues,
                                     const std::function<bool()>& Abandon) {
    TResultatGarde resultat;
    TCopieGarde copies[2];
    const plateforme::EPorteeReglages portees[] = {plateforme::EPorteeReglages::Machine,
                                                   plateforme::EPorteeReglages::Utilisateur};
    for (int i = 0; i < 2; ++i) {
        TCopieGarde& c = copies[i];
        c.Fichier = FichierAdministrateursGardes(portees[i]);
        // A folder that cannot be made or written marks the copy impossible; EACCES, EPERM and
        // EROFS also mark it as a rights failure, which is left out of Echecs when the other copy
        // is up to date.
        if (const int erreur = DossierGardeInscriptible(c.Fichier)) {
            c.Echec =
                "Impossible d'\xE9"
                "crire le fichier \"" +
                c.Fichier + "\" : " + RaisonSysteme(erreur);
            c.SansDroit = erreur == EACCES || erreur == EPERM || erreur == EROFS;
        } else {
            c.Possible = true;
        }
    }
    // Neither copy can be written: no digest is worth computing.
    if (copies[0].Possible || copies[1].Possible) {
        // The lists kept now; the newest lends the entries that still match.
        const TAdministrateursGardes* reference = nullptr;
        for (TCopieGarde& c : copies) {
            std::string avis;
            // Read notices are dropped here; a refused file only gives no reference and is
            // rewritten.
            c.Ancienne = LireFichierAdministrateursGardes(c.Fichier, avis);
            // reference points into copies[i].Ancienne, which stays in place until the end, and
            // parCode points into that list's entries.
            if (c.Ancienne && (reference == nullptr || c.Ancienne->Date > reference->Date))
                reference = &*c.Ancienne;
        }
        std::map<std::string, const TAdministrateurGarde*> parCode;
        if (reference != nullptr)
            for (const TAdministrateurGarde& a : reference->Administrateurs)
                parCode[a.Code] = &a;
        TAdministrateursGardes gardes;
        gardes.Date = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
        for (const TAdministrateurBase& a : Liste) {
            // Abandon is asked before each entry, so giving up costs at most the digest under way;
            // the early return writes no file and lists no failures, the folder ones included.
            if (Abandon && Abandon()) {
                resultat.Abandonne = true;
                return resultat;
            }
            const auto ancien = parCode.find(a.Code);
            gardes.Administrateurs.push_back(
                Connues.Entree(a, ancien != parCode.end() ? ancien->second : nullptr));
        }
        // Run after every entry is made, so the known entries match Liste for the next call.
        Connues.Restreindre(Liste);
        for (TCopieGarde& c : copies) {
            if (!c.Possible) continue;
            // Entries are compared without the date, so a list that differs only in its date is
            // not written again and still counts as up to date.
            if (c.Ancienne && c.Ancienne->Administrateurs == gardes.Administrateurs) {
                resultat.AJour = true;
                continue;
            }
            try {
                // Both writes get the same text and date; a stream error becomes this copy's
                // failure, and the other copy is still written.
                plateforme::RemplacerFichierPrive(c.Fichier, gardes.Texte());
                resultat.AJour = true;
            } catch (const plateforme::EStreamError& e) {
                c.Echec = TexteEchecGarde(e.what());
            }
        }
    }
    for (const TCopieGarde& c : copies)
        if (!c.Echec.empty() && !(c.SansDroit && resultat.AJour)) resultat.Echecs.push_back(c.Echec);
    return resultat;
}

std::vector<std::string> GarderAdministrateurs(TBaseUtilisateurs& Base) {
    TEmpreintesConnues connues;
    // A fresh TEmpreintesConnues knows nothing, so each entry is reused from the files or costs
    // one digest, and no abandon can occur.
    return GarderAdministrateurs(AdministrateursDeLaBase(Base), connues, {}).Echecs;
}

std::uint64_t EmpreintesCalculees() {
    return empreintesGardes.load(std::memory_order_relaxed);
}

std::uint64_t EmpreintesCalculeesSurCeFil() {
    return empreintesGardesFil;
}
