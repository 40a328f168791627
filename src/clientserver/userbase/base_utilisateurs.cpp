/*
 * Keeps the user base in four Xi tables: users, user profiles, server profiles and assignments.
 * Each table's handle is also the buffer of its current row. Chercher* searches overwrite that
 * buffer, while the …Lu readers search with a separate iterator and move nothing. Received records
 * (AppliquerEnregistrement) and orders (AppliquerOrdreModifUtilisateur) find rows by record
 * number, and each change calls the table's notifiers. A user row stores only a u32 handle to a
 * TMotDePasse kept in motsDePasse_, which is released with the row. A refill is bracketed by
 * DebuterRemplissage, which clears every received flag, and TerminerRemplissage, which deletes
 * rows that no record marked again.
 */
#include "clientserver/userbase/base_utilisateurs.h"

#include <algorithm>
#include <cstring>

#include "clientserver/codec/codage.h"
#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/codec/protocole.h"
#include "dataengines/xi/xi.h"
#include "foundation/results/limiteur_lignes.h"
#include "foundation/trace/trace_module.h"
#include "i18n/dictionnaire.h"
#include "platform/interface_utilisateur.h"

namespace {

namespace cu = champs_utilisateur;
namespace cp = champs_profil_utilisateur;
namespace cs = champs_profil_serveur;
namespace ca = champs_affectation;

// The kind byte of a user-base order: 0 a creation, 1 a modification (any other), 2 a deletion.
constexpr std::uint8_t kOrdreCreation = 0, kOrdreSuppression = 2;

// A user-base order refused before reaching a table (too short, of an unknown kind, for a table outside the
// user base): "Ordre de modification d'utilisateur refusé : table T, article A, genre G : <reason>", at most
// 10 a minute for each reason, the rest counted in a summary line.
void JournaliserOrdreRefuse(const std::uint8_t* Donnees, std::uint32_t Taille, const std::string& Raison) {
    // One limiter serves every refused order for the life of the program. Journaliser keys it by
    // the reason, so each of the three reasons gets its own 10 lines a minute, and the surplus
    // goes into a line that starts with this prefix.
    static auto* limiteur = new TLimiteurLignes(
        "Ordres de modification d'utilisateurs refus\xE9"
        "s : ",
        10);
    std::string ligne = "Ordre de modification d'utilisateur refus\xE9 : ";
    // Nine bytes are enough to name the order: the kind at byte 0, the table at bytes 1–4 and the
    // article at bytes 5–8. A shorter or null order is described by its size alone, which is 0 for
    // null.
    if (Donnees != nullptr && Taille >= 9)
        ligne += "table " + std::to_string(octets_le::LireI32(Donnees + 1)) + ", article " +
                 std::to_string(octets_le::LireI32(Donnees + 5)) + ", genre " + std::to_string(Donnees[0]) +
                 " : ";
    else
        ligne += std::to_string(Donnees != nullptr ? Taille : 0) + " octets : ";
    limiteur->Journaliser(Raison, ligne + Raison,
                          [](const std::string& l) { plateforme::JournaliserLigne(l); });
}

// Gives each table's position in notifiers_. A value outside the four falls back to 0, the users'
// list.
std::size_t Indice(TTableUtilisateurs Table) {
    switch (Table) {
        case TTableUtilisateurs::Utilisateurs:
            return 0;
        case TTableUtilisateurs::ProfilsUtilisateurs:
            return 1;
        case TTableUtilisateurs::ProfilsServeur:
            return 2;
        case TTableUtilisateurs::Affectations:
            return 3;
    }
    return 0;
}

// Bounded reading of a wire record: every read checks the bytes left; a short one sets Echec and reads
// nothing more.
class TLecteur {
  public:
    // A null buffer counts as empty, so the first read sets Echec whatever n says.
    TLecteur(const std::uint8_t* d, std::uint32_t n) : d_(d), n_(d == nullptr ? 0 : n) {}
    // Sticky: once set, every later read returns 0 or empty. A caller can therefore read a whole
    // record and test Echec once at the end.
    bool Echec = false;
    bool Disponible(std::uint32_t k) {
        // p_ never passes n_, so n_ - p_ cannot wrap. Comparing the bytes left, rather than p_ +
        // k, also keeps a huge k from overflowing.
        if (Echec || n_ - p_ < k) Echec = true;
        return !Echec;
    }
    std::int32_t ChampI32() {
        if (!Disponible(4)) return 0;
        const auto v = octets_le::LireI32(d_ + p_);
        p_ += 4;
        return v;
    }
    std::uint16_t U16() {
        if (!Disponible(2)) return 0;
        const auto v = octets_le::LireU16(d_ + p_);
        p_ += 2;
        return v;
    }
    std::uint8_t U8() {
        if (!Disponible(1)) return 0;
        return d_[p_++];
    }
    // An Int32 length (negative: empty) then the characters.
    std::string Chaine() {
        const std::int32_t n = ChampI32();
        // A length of 0 or below gives an empty string without failing and consumes only the four
        // length bytes.
        if (Echec || n <= 0) return {};
        return Octets(static_cast<std::uint32_t>(n));
    }
    // A holder's serial form: u32 length then the scrambled bytes.
    std::string TexteCode() {
        // Unlike Chaine, the length is taken unsigned. A negative one asks for about 4 billion
        // bytes, more than a record of ordinary size holds, so the read fails instead of giving an
        // empty text.
        const std::uint32_t n = static_cast<std::uint32_t>(ChampI32());
        if (Echec || n == 0) return {};
        return Octets(n);
    }
    std::string Octets(std::uint32_t k) {
        if (!Disponible(k)) return {};
        std::string s(reinterpret_cast<const char*>(d_ + p_), k);
        p_ += k;
        return s;
    }
    // Returns a pointer into the caller's data rather than a string built from it, so it is valid
    // only while that data is.
    const std::uint8_t* Bloc(std::uint32_t k) {
        if (!Disponible(k)) return nullptr;
        const std::uint8_t* b = d_ + p_;
        p_ += k;
        return b;
    }

  private:
    const std::uint8_t* d_;
    std::uint32_t n_;
    // Read position; it stays at most n_.
    std::uint32_t p_ = 0;
};

// Decodes a scrambled login text into plain text through a TLogin holder; the reverse of
// AjouterLogin.
std::string Login(std::string_view TexteCode) {
    TLogin l;
    l.SetTexteCode(TexteCode);
    return l.LireTexte();
}

// Appends v as 4 bytes in octets_le's order, the form TLecteur::ChampI32 reads back.
void AjouterI32(std::vector<std::uint8_t>& o, std::int32_t v) {
    std::uint8_t b[4];
    octets_le::EcrireI32(b, v);
    o.insert(o.end(), b, b + 4);
}

// Writes the length, then the bytes, which is what TLecteur::TexteCode and TLecteur::Chaine read.
// An empty text is written as length 0.
void AjouterTexteCode(std::vector<std::uint8_t>& o, std::string_view code) {
    AjouterI32(o, static_cast<std::int32_t>(code.size()));
    o.insert(o.end(), code.begin(), code.end());
}

// Scrambles a plain login through TLogin before writing it, so the Login call in
// LireUtilisateurCrypte restores the text.
void AjouterLogin(std::vector<std::uint8_t>& o, std::string_view texte) {
    TLogin l(texte);
    AjouterTexteCode(o, l.TexteCode());
}

// Upper-cases a–z and the accented range 0xE0–0xFE (except 0xF7) by subtracting 0x20. For example,
// 'é' 0xE9 becomes 'É' 0xC9. 0xFF and every other byte are left as they are.
std::string MajusculesCp1252(std::string_view s) {
    std::string r(s);
    for (char& c : r) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) c = static_cast<char>(u - 0x20);
    }
    return r;
}

void XiCle(void* h, int Cle, int Champ, const void* Adresse, int Parametre, TypeComparateurXi Comparateur) {
    XiDefinirChampCle(h, Cle, Champ, Adresse, Parametre, Comparateur);
}

}  // namespace

// The three group names are translated in genre order 0, 1, 2, which NomGenreProfilUtilisateur
// relies on. CreerTable first releases the table, which does nothing while its handle is null.
TBaseUtilisateurs::TBaseUtilisateurs() {
    TracerModule("Initialisation du module BaseUtilisateurs.");
    const char* cles[3] = {"GroupeUtilisateursAdministration", "GroupeUtilisateursModification",
                           "GroupeUtilisateursConsultation"};
    for (int i = 0; i < 3; ++i)
        Traduire(cles[i], nomsGenres_[i]);
    for (auto t : {TTableUtilisateurs::Utilisateurs, TTableUtilisateurs::ProfilsUtilisateurs,
                   TTableUtilisateurs::ProfilsServeur, TTableUtilisateurs::Affectations})
        CreerTable(t);
}

TBaseUtilisateurs::~TBaseUtilisateurs() {
    // No notification at finalisation: the owners may already be gone.
    TracerModule("Finalisation du module BaseUtilisateurs.");
    // Emptied first because LibererTable deletes users through
    // SupprimerUtilisateurSansNotifier(true), which would otherwise call these owners.
    for (auto& l : notifiers_)
        l.clear();
    for (auto t : {TTableUtilisateurs::Utilisateurs, TTableUtilisateurs::ProfilsUtilisateurs,
                   TTableUtilisateurs::ProfilsServeur, TTableUtilisateurs::Affectations})
        LibererTable(t);
}

void* TBaseUtilisateurs::Handle(TTableUtilisateurs Table) const {
    switch (Table) {
        case TTableUtilisateurs::Utilisateurs:
            return utilisateurs_;
        case TTableUtilisateurs::ProfilsUtilisateurs:
            return profilsUtilisateurs_;
        case TTableUtilisateurs::ProfilsServeur:
            return profilsServeur_;
        case TTableUtilisateurs::Affectations:
            return affectations_;
    }
    return nullptr;
}

void TBaseUtilisateurs::LibererTable(TTableUtilisateurs Table) {
    void* h = Handle(Table);
    if (h == nullptr) return;
    // Users are deleted one at a time through the normal path so that each row's password holder
    // leaves motsDePasse_. Server profiles likewise go through SupprimerLigneProfilServeur. The
    // other two tables are destroyed whole.
    if (Table == TTableUtilisateurs::Utilisateurs) {
        while (XiPremier(h, 0))
            SupprimerUtilisateurSansNotifier(true);
    } else if (Table == TTableUtilisateurs::ProfilsServeur) {
        while (XiPremier(h, 0))
            SupprimerLigneProfilServeur();
    }
    XiDetruireTable(h);
    // The handle is set to null so that a later LibererTable or CreerTable on this table finds
    // nothing to free.
    switch (Table) {
        case TTableUtilisateurs::Utilisateurs:
            utilisateurs_ = nullptr;
            // Every holder belongs to a user row, so none may outlive the users table.
            motsDePasse_.clear();
            break;
        case TTableUtilisateurs::ProfilsUtilisateurs:
            profilsUtilisateurs_ = nullptr;
            break;
        case TTableUtilisateurs::ProfilsServeur:
            profilsServeur_ = nullptr;
            break;
        case TTableUtilisateurs::Affectations:
            affectations_ = nullptr;
            break;
    }
}

// Called on a live table, it empties the table first. The key numbers set here must match the
// searches: users 1 number, 2 code, 5 identifier; user profiles 1 name, 3 number; server profiles
// 1 name, 2 number; assignments 1 number, 2 server profile then user, 4 user.
void TBaseUtilisateurs::CreerTable(TTableUtilisateurs Table) {
    LibererTable(Table);
    switch (Table) {
        case TTableUtilisateurs::Utilisateurs: {
            XiCreerTable(utilisateurs_, 0, kTailleUtilisateur, 5);
            auto* b = utilisateurs_;
            XiDefinirCle(b, 1, 1, true);
            XiCle(b, 1, 1, b + cu::Numero, 0, ComparerEntier);
            XiDefinirCle(b, 2, 1, true);
            // For string keys the parameter is one more than the maximum length that
            // EcrireChaineCourte writes: code 3 → 4, name 32 → 33, text 20 → 21, identifier 30 →
            // 31. Integer and byte keys pass 0.
            XiCle(b, 2, 1, b + cu::Code, 4, ComparerChaineCourte);
            XiDefinirCle(b, 3, 1, false);
            XiCle(b, 3, 1, b + cu::Nom, 33, ComparerChaineCourte);
            XiDefinirCle(b, 4, 1, false);
            XiCle(b, 4, 1, b + cu::Texte, 21, ComparerChaineCourte);
            XiDefinirCle(b, 5, 1, true);
            XiCle(b, 5, 1, b + cu::Identifiant, 31, ComparerChaineCourte);
            break;
        }
        case TTableUtilisateurs::ProfilsUtilisateurs: {
            XiCreerTable(profilsUtilisateurs_, 0, kTailleProfilUtilisateur, 3);
            auto* b = profilsUtilisateurs_;
            XiDefinirCle(b, 1, 1, true);
            XiCle(b, 1, 1, b + cp::Nom, 33, ComparerChaineCourte);
            XiDefinirCle(b, 2, 1, false);
            XiCle(b, 2, 1, b + cp::Genre, 0, ComparerOctet);
            XiDefinirCle(b, 3, 1, true);
            XiCle(b, 3, 1, b + cp::Numero, 0, ComparerEntier);
            // A new profile table may hold other genres, so the cached supervisor genre is marked
            // unknown (-1) and GenreProfilSuperviseur works it out again.
            genreSuperviseur_ = -1;
            break;
        }
        case TTableUtilisateurs::ProfilsServeur: {
            XiCreerTable(profilsServeur_, 0, kTailleLigneProfilServeur, 4);
            auto* b = profilsServeur_;
            XiDefinirCle(b, 1, 1, true);
            XiCle(b, 1, 1, b + cs::Nom, 33, ComparerChaineCourte);
            XiDefinirCle(b, 2, 1, true);
            XiCle(b, 2, 1, b + cs::Numero, 0, ComparerEntier);
            XiDefinirCle(b, 3, 1, true);
            XiCle(b, 3, 1, b + cs::Port, 31, ComparerChaineCourte);
            // Key 4 has two fields, published then loaded, so rows sort by both flags together.
            XiDefinirCle(b, 4, 2, false);
            XiCle(b, 4, 1, b + cs::Publiee, 0, ComparerOctet);
            XiCle(b, 4, 2, b + cs::Chargee, 0, ComparerOctet);
            break;
        }
        case TTableUtilisateurs::Affectations: {
            XiCreerTable(affectations_, 0, kTailleAffectation, 4);
            auto* b = affectations_;
            XiDefinirCle(b, 1, 1, true);
            XiCle(b, 1, 1, b + ca::Numero, 0, ComparerEntier);
            // Key 2 pairs server profile and user, the pair that AffectationLue and
            // ChercherAffectationUtilisateur search. Key 4, the user alone, gives the range of one
            // user's assignments.
            XiDefinirCle(b, 2, 2, true);
            XiCle(b, 2, 1, b + ca::ProfilServeur, 0, ComparerEntier);
            XiCle(b, 2, 2, b + ca::Utilisateur, 0, ComparerEntier);
            XiDefinirCle(b, 3, 1, false);
            XiCle(b, 3, 1, b + ca::ProfilUtilisateur, 0, ComparerEntier);
            XiDefinirCle(b, 4, 1, false);
            XiCle(b, 4, 1, b + ca::Utilisateur, 0, ComparerEntier);
            break;
        }
    }
}

void TBaseUtilisateurs::CreerTableUtilisateurs() {
    CreerTable(TTableUtilisateurs::Utilisateurs);
}
void TBaseUtilisateurs::CreerTableProfilsUtilisateurs() {
    CreerTable(TTableUtilisateurs::ProfilsUtilisateurs);
}
void TBaseUtilisateurs::CreerTableProfilsServeur() {
    CreerTable(TTableUtilisateurs::ProfilsServeur);
}
void TBaseUtilisateurs::CreerTableAffectationsUtilisateurs() {
    CreerTable(TTableUtilisateurs::Affectations);
}

// Positioning: the searched fields go into the buffer, then a search on the key; status 1 is an exact match.
namespace {

// Status 1 is the only exact match. Any other status also clears the current row, so a failed
// search never leaves the buffer looking like a found row.
bool Trouve(void* h, int Cle) {
    XiChercherParCle(h, Cle);
    if (XiStatut == 1) return true;
    XiLireNumero(h, 0);  // no current row
    return false;
}

}  // namespace

bool TBaseUtilisateurs::ChercherUtilisateurParNumero(std::int32_t Numero) {
    // The whole buffer is zeroed before the key field goes in, so the previous current row is lost
    // whatever the result. A caller that needs it must read it first.
    std::memset(utilisateurs_, 0, kTailleUtilisateur);
    octets_le::EcrireI32(utilisateurs_ + cu::Numero, Numero);
    return Trouve(utilisateurs_, 1);
}

bool TBaseUtilisateurs::ChercherUtilisateurParCode(std::string_view Code) {
    std::memset(utilisateurs_, 0, kTailleUtilisateur);
    // The code is written as a short string of at most 3 characters, the same bound used when a
    // row is written, so the search and the stored row compare alike.
    EcrireChaineCourte(utilisateurs_ + cu::Code, Code, 3);
    return Trouve(utilisateurs_, 2);
}

bool TBaseUtilisateurs::ChercherUtilisateurParIdentifiant(std::string_view Identifiant) {
    std::memset(utilisateurs_, 0, kTailleUtilisateur);
    EcrireChaineCourte(utilisateurs_ + cu::Identifiant, Identifiant, 30);
    return Trouve(utilisateurs_, 5);
}

bool TBaseUtilisateurs::ChercherProfilUtilisateurParNumero(std::int32_t Numero) {
    std::memset(profilsUtilisateurs_, 0, kTailleProfilUtilisateur);
    octets_le::EcrireI32(profilsUtilisateurs_ + cp::Numero, Numero);
    return Trouve(profilsUtilisateurs_, 3);
}

bool TBaseUtilisateurs::ChercherProfilUtilisateurParNom(std::string_view Nom) {
    std::memset(profilsUtilisateurs_, 0, kTailleProfilUtilisateur);
    EcrireChaineCourte(profilsUtilisateurs_ + cp::Nom, Nom, 32);
    return Trouve(profilsUtilisateurs_, 1);
}

bool TBaseUtilisateurs::PositionnerProfilServeur(std::int32_t Numero) {
    std::memset(profilsServeur_, 0, kTailleLigneProfilServeur);
    octets_le::EcrireI32(profilsServeur_ + cs::Numero, Numero);
    return Trouve(profilsServeur_, 2);
}

namespace {

// The first row of key Cle equal on every field to Image, without moving the table's position.
const std::uint8_t* Lu(void* h, int Cle, const std::uint8_t* Image) {
    // The iterator has its own cursor, so the table's buffer and current row are untouched. Every
    // field of the key must match the image.
    TIterateurXi i(h, Cle);
    // With an empty equal range the result is null; otherwise Article() gives the first row of
    // that range.
    if (i.IntervalleEgal(Image, XiNombreChampsCle(h, Cle)).Nombre() == 0) return nullptr;
    return static_cast<const std::uint8_t*>(i.Article());
}

}  // namespace

const std::uint8_t* TBaseUtilisateurs::UtilisateurLu(std::int32_t Numero) const {
    // A zeroed image with only the number set; fields outside the key are not compared.
    std::uint8_t image[kTailleUtilisateur] = {};
    octets_le::EcrireI32(image + cu::Numero, Numero);
    return Lu(utilisateurs_, 1, image);
}

const std::uint8_t* TBaseUtilisateurs::UtilisateurLuParCode(std::string_view Code) const {
    std::uint8_t image[kTailleUtilisateur] = {};
    EcrireChaineCourte(image + cu::Code, Code, 3);
    return Lu(utilisateurs_, 2, image);
}

const std::uint8_t* TBaseUtilisateurs::ProfilUtilisateurLu(std::int32_t Numero) const {
    std::uint8_t image[kTailleProfilUtilisateur] = {};
    octets_le::EcrireI32(image + cp::Numero, Numero);
    return Lu(profilsUtilisateurs_, 3, image);
}

const std::uint8_t* TBaseUtilisateurs::ProfilUtilisateurLuParNom(std::string_view Nom) const {
    std::uint8_t image[kTailleProfilUtilisateur] = {};
    EcrireChaineCourte(image + cp::Nom, Nom, 32);
    return Lu(profilsUtilisateurs_, 1, image);
}

const std::uint8_t* TBaseUtilisateurs::ProfilServeurLu(std::int32_t Numero) const {
    std::uint8_t image[kTailleLigneProfilServeur] = {};
    octets_le::EcrireI32(image + cs::Numero, Numero);
    return Lu(profilsServeur_, 2, image);
}

const std::uint8_t* TBaseUtilisateurs::ProfilServeurLuParNom(std::string_view Nom) const {
    std::uint8_t image[kTailleLigneProfilServeur] = {};
    EcrireChaineCourte(image + cs::Nom, Nom, 32);
    return Lu(profilsServeur_, 1, image);
}

const std::uint8_t* TBaseUtilisateurs::AffectationLue(std::int32_t Utilisateur,
                                                      std::int32_t ProfilServeur) const {
    // Both fields of key 2 are set, so the match is on the pair of server profile and user.
    std::uint8_t image[kTailleAffectation] = {};
    octets_le::EcrireI32(image + ca::ProfilServeur, ProfilServeur);
    octets_le::EcrireI32(image + ca::Utilisateur, Utilisateur);
    return Lu(affectations_, 2, image);
}

std::uint32_t TBaseUtilisateurs::NombreAffectationsUtilisateurLues(std::int32_t Utilisateur) const {
    std::uint8_t image[kTailleAffectation] = {};
    octets_le::EcrireI32(image + ca::Utilisateur, Utilisateur);
    // Uses only the first field of key 4, the user, so the count covers every assignment of that
    // user and moves no row.
    TIterateurXi i(affectations_, 4);
    return i.IntervalleEgal(image, 1).Nombre();
}

bool TBaseUtilisateurs::ChercherProfilServeurParNom(std::string_view Nom) {
    std::memset(profilsServeur_, 0, kTailleLigneProfilServeur);
    EcrireChaineCourte(profilsServeur_ + cs::Nom, Nom, 32);
    return Trouve(profilsServeur_, 1);
}

bool TBaseUtilisateurs::ChercherAffectationUtilisateur(std::int32_t Utilisateur, std::int32_t ProfilServeur) {
    std::memset(affectations_, 0, kTailleAffectation);
    octets_le::EcrireI32(affectations_ + ca::ProfilServeur, ProfilServeur);
    octets_le::EcrireI32(affectations_ + ca::Utilisateur, Utilisateur);
    return Trouve(affectations_, 2);
}

// Notifiers.

void TBaseUtilisateurs::AjouterNotifier(TTableUtilisateurs Table, TypeNotifierChangement Notifier,
                                        void* Proprietaire) {
    // A null notifier is ignored. The same function may be added twice and is then called twice.
    if (Notifier != nullptr) notifiers_[Indice(Table)].push_back({Notifier, Proprietaire});
}

void TBaseUtilisateurs::RetirerNotifier(TTableUtilisateurs Table, TypeNotifierChangement Notifier) {
    auto& l = notifiers_[Indice(Table)];
    // Removes only the first entry with that function, whatever its owner; nothing happens when
    // none matches.
    auto it =
        std::find_if(l.begin(), l.end(), [&](const TEntreeNotifier& e) { return e.Notifier == Notifier; });
    if (it != l.end()) l.erase(it);
}

std::size_t TBaseUtilisateurs::NombreNotifiers(TTableUtilisateurs Table) const {
    return notifiers_[Indice(Table)].size();
}

void TBaseUtilisateurs::Notifier(TTableUtilisateurs Table, std::uint8_t Genre, std::int32_t Numero,
                                 const std::uint8_t* Ligne) {
    // A copy: a notifier may remove itself.
    const auto liste = notifiers_[Indice(Table)];
    // Genre is the creation, modification or deletion constant. Ligne is the stored row for the
    // first two and null for a deletion.
    for (const auto& e : liste)
        e.Notifier(e.Proprietaire, Genre, Numero, Ligne);
}

// Password holders: owned here, the row keeps their handle.

std::uint32_t TBaseUtilisateurs::NouveauMotDePasse(std::string_view TexteCode) {
    // Each row gets its own holder under a fresh handle from a counter that only goes up. A handle
    // erased with its row is therefore not handed out again by later calls.
    auto m = TCustomSerializable::Create<TMotDePasse>();
    m->SetTexteCode(TexteCode);
    const std::uint32_t poignee = prochainMotDePasse_++;
    motsDePasse_[poignee] = std::move(m);
    return poignee;
}

TMotDePasse* TBaseUtilisateurs::MotDePasseDe(std::uint32_t Poignee) const {
    // An unknown handle, such as one erased together with its row, gives null.
    auto it = motsDePasse_.find(Poignee);
    return it == motsDePasse_.end() ? nullptr : it->second.get();
}

TMotDePasse* TBaseUtilisateurs::MotDePasseUtilisateur() const {
    // With no current row, the buffer's handle field is not used.
    if (XiNumeroCourant(utilisateurs_) == 0) return nullptr;
    return MotDePasseDe(octets_le::LireU32(utilisateurs_ + cu::MotDePasse));
}

TMotDePasse* TBaseUtilisateurs::MotDePasseUtilisateur(const std::uint8_t* Ligne) const {
    if (Ligne == nullptr) return nullptr;
    return MotDePasseDe(octets_le::LireU32(Ligne + cu::MotDePasse));
}

// Reads a given stored row. The password comes out as its scrambled text and is never decoded
// here.
TUtilisateur TBaseUtilisateurs::LireUtilisateur(const std::uint8_t* Ligne) const {
    if (Ligne == nullptr) return {};
    TUtilisateur u;
    u.Numero = ChampI32(Ligne, cu::Numero);
    u.Nom = LireChaineCourte(Ligne + cu::Nom, 32);
    u.Code = LireChaineCourte(Ligne + cu::Code, 3);
    u.Identifiant = LireChaineCourte(Ligne + cu::Identifiant, 30);
    if (TMotDePasse* m = MotDePasseUtilisateur(Ligne)) u.MotDePasseCode = m->TexteCode();
    u.MotDePasseModifiable = Ligne[cu::Modifiable] != 0;
    u.Texte = LireChaineCourte(Ligne + cu::Texte, 20);
    u.PeutAdministrer = Ligne[cu::PeutAdministrer] != 0;
    return u;
}

TUtilisateur TBaseUtilisateurs::LireUtilisateur() const {
    // Same fields as the other overload, taken from the table buffer, which holds the current row
    // after a search.
    TUtilisateur u;
    const std::uint8_t* b = utilisateurs_;
    u.Numero = ChampI32(b, cu::Numero);
    u.Nom = LireChaineCourte(b + cu::Nom, 32);
    u.Code = LireChaineCourte(b + cu::Code, 3);
    u.Identifiant = LireChaineCourte(b + cu::Identifiant, 30);
    if (TMotDePasse* m = MotDePasseUtilisateur()) u.MotDePasseCode = m->TexteCode();
    u.MotDePasseModifiable = b[cu::Modifiable] != 0;
    u.Texte = LireChaineCourte(b + cu::Texte, 20);
    u.PeutAdministrer = b[cu::PeutAdministrer] != 0;
    return u;
}

// Writes only the plain fields. Each caller sets the password handle, Recu and PeutAdministrer
// itself, because creation and modification treat them differently.
void TBaseUtilisateurs::EcrireChampsUtilisateur(std::uint8_t* b, const TUtilisateur& U) {
    octets_le::EcrireI32(b + cu::Numero, U.Numero);
    EcrireChaineCourte(b + cu::Nom, U.Nom, 32);
    EcrireChaineCourte(b + cu::Code, U.Code, 3);
    EcrireChaineCourte(b + cu::Identifiant, U.Identifiant, 30);
    b[cu::Modifiable] = U.MotDePasseModifiable ? 1 : 0;
    EcrireChaineCourte(b + cu::Texte, U.Texte, 20);
}

// The rows are written by record number from an image (the record store's changes by number): the
// tables' current rows stay where they were. A current row that is the one changed is read again, so that
// it shows the change; one that is deleted leaves no row current and an empty buffer, as a deletion of the
// current row does.

std::uint32_t TBaseUtilisateurs::NumeroLigne(TTableUtilisateurs Table, std::int32_t Numero) const {
    void* h = Handle(Table);
    // One image buffer serves every table; only the chosen table's number field is set in it.
    std::uint8_t image[kTailleLigneProfilServeur] = {};
    // The key holding the number alone: 1 for users and assignments, 3 for user profiles, 2 for
    // server profiles.
    int cle = 1;
    switch (Table) {
        case TTableUtilisateurs::Utilisateurs:
            octets_le::EcrireI32(image + cu::Numero, Numero);
            break;
        case TTableUtilisateurs::ProfilsUtilisateurs:
            octets_le::EcrireI32(image + cp::Numero, Numero);
            cle = 3;
            break;
        case TTableUtilisateurs::ProfilsServeur:
            octets_le::EcrireI32(image + cs::Numero, Numero);
            cle = 2;
            break;
        case TTableUtilisateurs::Affectations:
            octets_le::EcrireI32(image + ca::Numero, Numero);
            break;
    }
    TIterateurXi i(h, cle);
    // 0 means not found. A found row gives its record number, which XiVoirArticle,
    // XiModifierArticle and XiSupprimerArticle take.
    return i.IntervalleEgal(image, 1).Nombre() == 0 ? 0 : i.Numero();
}

const std::uint8_t* TBaseUtilisateurs::LigneLue(TTableUtilisateurs Table, std::int32_t Numero) const {
    const std::uint32_t n = NumeroLigne(Table, Numero);
    return n == 0 ? nullptr : static_cast<const std::uint8_t*>(XiVoirArticle(Handle(Table), n));
}

namespace {

// After a change by number of record n: the current row, when it is n, shows the stored row.
void Relire(void* h, std::uint32_t n) {
    // Without this, the buffer would keep showing the row as it was before the change.
    if (n != 0 && XiNumeroCourant(h) == n) XiLireNumero(h, n);
}

const std::uint8_t* Stockee(void* h, std::uint32_t n) {
    return static_cast<const std::uint8_t*>(XiVoirArticle(h, n));
}

// Adds the row: its record number, 0 when refused. Positionner: as XiAjouter, the new row becomes current
// (the buffer holds it); otherwise no current row moves.
std::uint32_t Ajouter(void* h, const std::uint8_t* Ligne, bool Positionner) {
    // XiAjouterArticle adds from the given row and leaves the current row where it is.
    if (!Positionner) return XiAjouterArticle(h, Ligne);
    // memmove rather than memcpy, because Ligne may already be the buffer or overlap it.
    std::memmove(h, Ligne, static_cast<std::size_t>(XiTailleArticle(h)));
    // After XiAjouter the new row is current, so its record number is read with XiNumeroCourant; a
    // refusal gives 0.
    return XiAjouter(h) ? XiNumeroCourant(h) : 0;
}

}  // namespace

bool TBaseUtilisateurs::SupprimerLigneNumero(TTableUtilisateurs Table, std::uint32_t n) {
    void* h = Handle(Table);
    // The number and password handle must be read before the deletion, while the row still exists.
    const std::uint8_t* ligne = Stockee(h, n);
    if (ligne == nullptr) return false;
    // The number is read at offset 0 for every table.
    const std::int32_t numero = ChampI32(ligne, 0);
    const std::uint32_t poignee =
        Table == TTableUtilisateurs::Utilisateurs ? octets_le::LireU32(ligne + cu::MotDePasse) : 0;
    // Checked before deleting. If the row was current, the buffer is zeroed so it no longer shows
    // a row that is gone.
    const bool courant = XiNumeroCourant(h) == n;
    if (!XiSupprimerArticle(h, n)) return false;
    if (courant) std::memset(h, 0, static_cast<std::size_t>(XiTailleArticle(h)));
    // Only a user row owns a holder; for other tables poignee is 0 and nothing is erased.
    if (Table == TTableUtilisateurs::Utilisateurs) motsDePasse_.erase(poignee);
    // Removing a user profile may change the supervisor genre, so its cache is marked unknown.
    if (Table == TTableUtilisateurs::ProfilsUtilisateurs) genreSuperviseur_ = -1;
    Notifier(Table, kChangementSuppression, numero, nullptr);
    return true;
}

// Users.

bool TBaseUtilisateurs::CreerLigneUtilisateur(const TUtilisateur& U) {
    return CreerLigneUtilisateur(U, true);
}

bool TBaseUtilisateurs::CreerLigneUtilisateur(const TUtilisateur& U, bool Positionner) {
    std::uint8_t ligne[kTailleUtilisateur] = {};
    // A row written here counts as received, so a refill in progress keeps it.
    ligne[cu::Recu] = 1;
    EcrireChampsUtilisateur(ligne, U);
    // The supervisor is always stored as one who may administer.
    ligne[cu::PeutAdministrer] = U.PeutAdministrer || MajusculesCp1252(U.Code) == kCodeSuperviseur ? 1 : 0;
    // The holder is made before the row. If the table refuses the row, the holder is erased again
    // so none is left without a row.
    const std::uint32_t poignee = NouveauMotDePasse(U.MotDePasseCode);
    octets_le::EcrireU32(ligne + cu::MotDePasse, poignee);
    const std::uint32_t n = Ajouter(utilisateurs_, ligne, Positionner);
    if (n == 0) {
        motsDePasse_.erase(poignee);
        return false;
    }
    // Notifiers get the stored row, not the local image.
    Notifier(TTableUtilisateurs::Utilisateurs, kChangementCreation, U.Numero, Stockee(utilisateurs_, n));
    return true;
}

bool TBaseUtilisateurs::ModifierLigneUtilisateur(const TUtilisateur& U) {
    // The row is found by number and no current row moves. An unknown number fails; it does not
    // create a row.
    const std::uint32_t n = NumeroLigne(TTableUtilisateurs::Utilisateurs, U.Numero);
    if (n == 0) return false;
    std::uint8_t ligne[kTailleUtilisateur];
    // Starting from the stored row keeps the fields EcrireChampsUtilisateur leaves alone, the
    // password handle among them.
    XiCopierArticle(utilisateurs_, n, ligne);
    EcrireChampsUtilisateur(ligne, U);
    // An existing holder is updated in place and keeps its handle. A row whose handle finds no
    // holder gets a new one.
    if (TMotDePasse* m = MotDePasseUtilisateur(ligne)) {
        m->SetTexteCode(U.MotDePasseCode);
    } else {
        octets_le::EcrireU32(ligne + cu::MotDePasse, NouveauMotDePasse(U.MotDePasseCode));
    }
    // The flag cannot be taken away from the supervisor, or from a user who administers a profile
    // through an assignment; the record can only add it.
    const bool administrer = U.PeutAdministrer || MajusculesCp1252(U.Code) == kCodeSuperviseur ||
                             UtilisateurAdministreUnProfil(U.Numero);
    ligne[cu::PeutAdministrer] = administrer ? 1 : 0;
    ligne[cu::Recu] = 1;
    if (!XiModifierArticle(utilisateurs_, n, ligne)) return false;
    Relire(utilisateurs_, n);
    Notifier(TTableUtilisateurs::Utilisateurs, kChangementModification, U.Numero, Stockee(utilisateurs_, n));
    return true;
}

// Deletes the current user row; Notifie decides whether notifiers hear of it. The number and
// handle are read before the deletion.
bool TBaseUtilisateurs::SupprimerUtilisateurSansNotifier(bool Notifie) {
    if (XiNumeroCourant(utilisateurs_) == 0) return false;
    const std::int32_t numero = ChampI32(utilisateurs_, cu::Numero);
    const std::uint32_t poignee = octets_le::LireU32(utilisateurs_ + cu::MotDePasse);
    // A false return still counts as done when XiStatut is 0; only both together mean failure.
    if (!XiSupprimer(utilisateurs_) && XiStatut != 0) return false;
    motsDePasse_.erase(poignee);
    if (Notifie) Notifier(TTableUtilisateurs::Utilisateurs, kChangementSuppression, numero, nullptr);
    return true;
}

bool TBaseUtilisateurs::SupprimerLigneUtilisateur() {
    return SupprimerUtilisateurSansNotifier(true);
}

// User profiles.

bool TBaseUtilisateurs::CreerLigneProfilUtilisateur(const std::uint8_t* Ligne80) {
    return CreerLigneProfilUtilisateur(Ligne80, true);
}

bool TBaseUtilisateurs::CreerLigneProfilUtilisateur(const std::uint8_t* Ligne80, bool Positionner) {
    const std::uint32_t n = Ajouter(profilsUtilisateurs_, Ligne80, Positionner);
    if (n == 0) return false;
    // Any new profile may be an administration one, so the cached supervisor genre is dropped.
    genreSuperviseur_ = -1;
    Notifier(TTableUtilisateurs::ProfilsUtilisateurs, kChangementCreation, ChampI32(Ligne80, cp::Numero),
             Stockee(profilsUtilisateurs_, n));
    return true;
}

bool TBaseUtilisateurs::ModifierLigneProfilUtilisateur(const std::uint8_t* Ligne80) {
    const std::uint32_t n =
        NumeroLigne(TTableUtilisateurs::ProfilsUtilisateurs, ChampI32(Ligne80, cp::Numero));
    if (n == 0) return false;
    std::uint8_t b[kTailleProfilUtilisateur];
    XiCopierArticle(profilsUtilisateurs_, n, b);
    // Only these fields come from the record: name (33 bytes), genre, 32 bytes of right bits, the
    // disconnection byte, the 4-byte delay and Recu. The number and any other bytes stay as
    // stored.
    std::memcpy(b + cp::Nom, Ligne80 + cp::Nom, 33);
    b[cp::Genre] = Ligne80[cp::Genre];
    std::memcpy(b + cp::Droits, Ligne80 + cp::Droits, 32);
    b[cp::Deconnexion] = Ligne80[cp::Deconnexion];
    std::memcpy(b + cp::Delai, Ligne80 + cp::Delai, 4);
    b[cp::Recu] = Ligne80[cp::Recu];
    if (!XiModifierArticle(profilsUtilisateurs_, n, b)) return false;
    Relire(profilsUtilisateurs_, n);
    genreSuperviseur_ = -1;
    Notifier(TTableUtilisateurs::ProfilsUtilisateurs, kChangementModification, ChampI32(b, cp::Numero),
             Stockee(profilsUtilisateurs_, n));
    return true;
}

bool TBaseUtilisateurs::SupprimerLigneProfilUtilisateur() {
    if (XiNumeroCourant(profilsUtilisateurs_) == 0) return false;
    const std::int32_t numero = ChampI32(profilsUtilisateurs_, cp::Numero);
    // XiSupprimer's return value is not used; XiStatut 0 alone means success.
    XiSupprimer(profilsUtilisateurs_);
    if (XiStatut != 0) return false;
    genreSuperviseur_ = -1;
    Notifier(TTableUtilisateurs::ProfilsUtilisateurs, kChangementSuppression, numero, nullptr);
    return true;
}

// Server profiles.

bool TBaseUtilisateurs::CreerLigneProfilServeur(const std::uint8_t* Ligne664) {
    return CreerLigneProfilServeur(Ligne664, true);
}

bool TBaseUtilisateurs::CreerLigneProfilServeur(const std::uint8_t* Ligne664, bool Positionner) {
    const std::uint32_t n = Ajouter(profilsServeur_, Ligne664, Positionner);
    if (n == 0) return false;
    Notifier(TTableUtilisateurs::ProfilsServeur, kChangementCreation, ChampI32(Ligne664, cs::Numero),
             Stockee(profilsServeur_, n));
    return true;
}

bool TBaseUtilisateurs::ModifierLigneProfilServeur(const std::uint8_t* Ligne664) {
    const std::uint32_t n = NumeroLigne(TTableUtilisateurs::ProfilsServeur, ChampI32(Ligne664, cs::Numero));
    // A server profile row is replaced whole by the record, unlike a user profile, whose fields
    // are merged into the stored row.
    if (n == 0 || !XiModifierArticle(profilsServeur_, n, Ligne664)) return false;
    Relire(profilsServeur_, n);
    Notifier(TTableUtilisateurs::ProfilsServeur, kChangementModification, ChampI32(Ligne664, cs::Numero),
             Stockee(profilsServeur_, n));
    return true;
}

bool TBaseUtilisateurs::SupprimerLigneProfilServeur() {
    if (XiNumeroCourant(profilsServeur_) == 0) return false;
    const std::int32_t numero = ChampI32(profilsServeur_, cs::Numero);
    XiSupprimer(profilsServeur_);
    if (XiStatut != 0) return false;
    Notifier(TTableUtilisateurs::ProfilsServeur, kChangementSuppression, numero, nullptr);
    return true;
}

// Assignments.

bool TBaseUtilisateurs::CreerLigneAffectation(const std::uint8_t* Ligne20) {
    return CreerLigneAffectation(Ligne20, true);
}

bool TBaseUtilisateurs::CreerLigneAffectation(const std::uint8_t* Ligne20, bool Positionner) {
    const std::uint32_t n = Ajouter(affectations_, Ligne20, Positionner);
    if (n == 0) return false;
    Notifier(TTableUtilisateurs::Affectations, kChangementCreation, ChampI32(Ligne20, ca::Numero),
             Stockee(affectations_, n));
    return true;
}

bool TBaseUtilisateurs::ModifierLigneAffectation(const std::uint8_t* Ligne20) {
    const std::uint32_t n = NumeroLigne(TTableUtilisateurs::Affectations, ChampI32(Ligne20, ca::Numero));
    if (n == 0) return false;
    std::uint8_t b[kTailleAffectation];
    XiCopierArticle(affectations_, n, b);
    // Takes 12 bytes from the server profile field onward, plus the Recu byte; the record number
    // and the remaining bytes stay as stored.
    std::memcpy(b + ca::ProfilServeur, Ligne20 + ca::ProfilServeur, 12);
    b[ca::Recu] = Ligne20[ca::Recu];
    if (!XiModifierArticle(affectations_, n, b)) return false;
    Relire(affectations_, n);
    Notifier(TTableUtilisateurs::Affectations, kChangementModification, ChampI32(Ligne20, ca::Numero),
             Stockee(affectations_, n));
    return true;
}

bool TBaseUtilisateurs::SupprimerLigneAffectation() {
    if (XiNumeroCourant(affectations_) == 0) return false;
    const std::int32_t numero = ChampI32(affectations_, ca::Numero);
    XiSupprimer(affectations_);
    if (XiStatut != 0) return false;
    Notifier(TTableUtilisateurs::Affectations, kChangementSuppression, numero, nullptr);
    return true;
}

// Walks.

bool TBaseUtilisateurs::Parcourir(TTableUtilisateurs Table,
                                  const std::function<bool(const std::uint8_t* Ligne)>& Action) {
    void* h = Handle(Table);
    // Record numbers are collected before any Action runs, so an Action may add, change or delete
    // rows without upsetting the walk. A row that is gone by then is skipped, because XiLireNumero
    // fails for it.
    std::vector<std::uint32_t> numeros;
    const std::uint32_t courant = XiNumeroCourant(h);
    for (bool ok = XiPremier(h, 0); ok; ok = XiSuivant(h, 0))
        numeros.push_back(XiNumeroCourant(h));
    bool arrete = false;
    for (std::uint32_t n : numeros) {
        if (!XiLireNumero(h, n)) continue;
        // The row is passed through the table buffer; an Action that returns true stops the walk.
        if (Action(static_cast<const std::uint8_t*>(h))) {
            arrete = true;
            break;
        }
    }
    // The row that was current before the walk is read back. If there was none (0), none is
    // current again.
    XiLireNumero(h, courant);
    return arrete;
}

std::uint32_t TBaseUtilisateurs::Nombre(TTableUtilisateurs Table) const {
    return XiNombreArticles(Handle(Table));
}

// Refill.

void TBaseUtilisateurs::DebuterRemplissage() {
    // Server profiles have no received flag in this sweep and are never removed by a refill.
    struct {
        void* h;
        int recu;
    } tables[] = {{utilisateurs_, cu::Recu}, {profilsUtilisateurs_, cp::Recu}, {affectations_, ca::Recu}};
    for (auto& t : tables) {
        // Each row is made current, its Recu byte is cleared in the buffer, and the row is written
        // back in place with XiModifier.
        for (bool ok = XiPremier(t.h, 0); ok; ok = XiSuivant(t.h, 0)) {
            static_cast<std::uint8_t*>(t.h)[t.recu] = 0;
            XiModifier(t.h);
        }
    }
}

void TBaseUtilisateurs::TerminerRemplissage() {
    // Numbers are gathered first and deleted afterwards, so the deletions do not disturb the walk
    // that finds them.
    auto nonRecus = [](void* h, int recu) {
        std::vector<std::uint32_t> n;
        for (bool ok = XiPremier(h, 0); ok; ok = XiSuivant(h, 0))
            if (static_cast<std::uint8_t*>(h)[recu] == 0) n.push_back(XiNumeroCourant(h));
        return n;
    };
    // Users not received go through the normal deletion, which frees their password holder and
    // notifies. User profiles and assignments not received are removed with XiSupprimer directly,
    // without notifiers.
    for (std::uint32_t n : nonRecus(utilisateurs_, cu::Recu))
        if (XiLireNumero(utilisateurs_, n)) SupprimerUtilisateurSansNotifier(true);
    for (std::uint32_t n : nonRecus(profilsUtilisateurs_, cp::Recu))
        if (XiLireNumero(profilsUtilisateurs_, n)) XiSupprimer(profilsUtilisateurs_);
    for (std::uint32_t n : nonRecus(affectations_, ca::Recu))
        if (XiLireNumero(affectations_, n)) XiSupprimer(affectations_);
    // Profiles may have been removed, so the supervisor genre is worked out again on next use.
    genreSuperviseur_ = -1;
}

// Wire records.

bool TBaseUtilisateurs::LireUtilisateurCrypte(const std::uint8_t* Donnees, std::uint32_t Taille,
                                              TUtilisateur& U) {
    // Field order: number; name, code and identifier, each a scrambled login text; the password,
    // kept as scrambled text; the modifiable byte; the text, as an Int32 length then characters;
    // the administer byte.
    TLecteur l(Donnees, Taille);
    TUtilisateur u;
    u.Numero = l.ChampI32();
    const std::string nom = l.TexteCode(), code = l.TexteCode(), identifiant = l.TexteCode();
    u.MotDePasseCode = l.TexteCode();
    u.MotDePasseModifiable = l.U8() != 0;
    u.Texte = l.Chaine();
    u.PeutAdministrer = l.U8() != 0;
    if (l.Echec) return false;
    // Logins are decoded only after every field has been read, and U is replaced only on success,
    // so a short record leaves U untouched.
    u.Nom = Login(nom);
    u.Code = Login(code);
    u.Identifiant = Login(identifiant);
    U = std::move(u);
    return true;
}

bool TBaseUtilisateurs::LireUtilisateurSimple(const std::uint8_t* Donnees, std::uint32_t Taille,
                                              TUtilisateur& U) {
    // Same order as the scrambled form, but name, code and identifier are plain Int32-length
    // strings; only the password stays scrambled.
    TLecteur l(Donnees, Taille);
    TUtilisateur u;
    u.Numero = l.ChampI32();
    u.Nom = l.Chaine();
    u.Code = l.Chaine();
    u.Identifiant = l.Chaine();
    u.MotDePasseCode = l.TexteCode();
    u.MotDePasseModifiable = l.U8() != 0;
    u.Texte = l.Chaine();
    u.PeutAdministrer = l.U8() != 0;
    if (l.Echec) return false;
    U = std::move(u);
    return true;
}

bool TBaseUtilisateurs::LireProfilUtilisateurCrypte(const std::uint8_t* Donnees, std::uint32_t Taille,
                                                    std::uint8_t* Ligne80) {
    TLecteur l(Donnees, Taille);
    const std::int32_t numero = l.ChampI32();
    const std::string nom = l.TexteCode();
    // Read as 2 bytes but stored as one, keeping the low byte: 0x0102 is stored as 0x02.
    const std::uint16_t genre = l.U16();
    // One byte per right, 256 in all; any nonzero byte grants the right.
    const std::uint8_t* droits = l.Bloc(256);
    const std::uint8_t deconnexion = l.U8();
    const std::int32_t delai = l.ChampI32();
    if (l.Echec) return false;
    // Zeroing first leaves every right bit clear before the granted ones are ORed in, and every
    // field not read here at 0. Right n goes to bit n % 8 of byte n / 8, so right 10 sets bit 2 of
    // the second byte.
    std::memset(Ligne80, 0, kTailleProfilUtilisateur);
    octets_le::EcrireI32(Ligne80 + cp::Numero, numero);
    EcrireChaineCourte(Ligne80 + cp::Nom, Login(nom), 32);
    Ligne80[cp::Genre] = static_cast<std::uint8_t>(genre);
    // Right 0 is never carried: byte 0 is ignored.
    for (int n = 1; n < 256; ++n)
        if (droits[n] != 0) Ligne80[cp::Droits + n / 8] |= static_cast<std::uint8_t>(1u << (n % 8));
    Ligne80[cp::Deconnexion] = deconnexion != 0 ? 1 : 0;
    octets_le::EcrireI32(Ligne80 + cp::Delai, delai);
    // Marked received so that a refill keeps the row.
    Ligne80[cp::Recu] = 1;
    return true;
}

// The reverse of LireUtilisateurCrypte: plain name, code and identifier are scrambled, the
// password's scrambled text is written as it is, and the text goes as length plus bytes, which
// Chaine reads back.
std::vector<std::uint8_t> TBaseUtilisateurs::SerialiserUtilisateurCrypte(const TUtilisateur& u) {
    std::vector<std::uint8_t> o;
    AjouterI32(o, u.Numero);
    AjouterLogin(o, u.Nom);
    AjouterLogin(o, u.Code);
    AjouterLogin(o, u.Identifiant);
    AjouterTexteCode(o, u.MotDePasseCode);
    o.push_back(u.MotDePasseModifiable ? 1 : 0);
    AjouterTexteCode(o, u.Texte);
    o.push_back(u.PeutAdministrer ? 1 : 0);
    return o;
}

std::vector<std::uint8_t> TBaseUtilisateurs::SerialiserProfilUtilisateurCrypte(const std::uint8_t* b) {
    std::vector<std::uint8_t> o;
    AjouterI32(o, ChampI32(b, cp::Numero));
    AjouterLogin(o, LireChaineCourte(b + cp::Nom, 32));
    // Genre, then a 0 byte, making the 2-byte field that LireProfilUtilisateurCrypte reads with
    // U16.
    o.push_back(b[cp::Genre]);
    o.push_back(0);
    // Writes 256 bytes, 1 for each right bit set; byte 0 is always 0.
    for (int n = 0; n < 256; ++n)
        o.push_back(n != 0 && ((b[cp::Droits + n / 8] >> (n % 8)) & 1) ? 1 : 0);
    o.push_back(b[cp::Deconnexion] != 0 ? 1 : 0);
    AjouterI32(o, ChampI32(b, cp::Delai));
    return o;
}

// Records received.

bool TBaseUtilisateurs::RecevoirUtilisateur(const std::uint8_t* Donnees, std::uint32_t Taille) {
    TUtilisateur u;
    if (!LireUtilisateurCrypte(Donnees, Taille, u)) return false;
    // Modification or creation is chosen by whether the number already has a row. Neither path
    // makes the row current.
    if (NumeroLigne(TTableUtilisateurs::Utilisateurs, u.Numero) != 0) return ModifierLigneUtilisateur(u);
    return CreerLigneUtilisateur(u, false);
}

bool TBaseUtilisateurs::RecevoirProfilUtilisateur(const std::uint8_t* Donnees, std::uint32_t Taille) {
    std::uint8_t ligne[kTailleProfilUtilisateur];
    if (!LireProfilUtilisateurCrypte(Donnees, Taille, ligne)) return false;
    if (NumeroLigne(TTableUtilisateurs::ProfilsUtilisateurs, ChampI32(ligne, cp::Numero)) != 0)
        return ModifierLigneProfilUtilisateur(ligne);
    return CreerLigneProfilUtilisateur(ligne, false);
}

bool TBaseUtilisateurs::RecevoirProfilServeur(const std::uint8_t* Donnees, std::uint32_t Taille) {
    // The record must be exactly one stored row long, and it is stored as received.
    if (Donnees == nullptr || Taille != static_cast<std::uint32_t>(kTailleLigneProfilServeur)) return false;
    if (NumeroLigne(TTableUtilisateurs::ProfilsServeur, ChampI32(Donnees, cs::Numero)) != 0)
        return ModifierLigneProfilServeur(Donnees);
    return CreerLigneProfilServeur(Donnees, false);
}

bool TBaseUtilisateurs::RecevoirAffectation(const std::uint8_t* Donnees, std::uint32_t Taille) {
    if (Donnees == nullptr || Taille != static_cast<std::uint32_t>(kTailleAffectation)) return false;
    // Refused unless both the user profile and the user exist. An administration profile can only
    // be assigned to a user stored as able to administer.
    const std::uint8_t* profil = ProfilUtilisateurLu(ChampI32(Donnees, ca::ProfilUtilisateur));
    if (profil == nullptr) return false;
    const bool administration = profil[cp::Genre] == kGenreProfilAdministration;
    const std::uint8_t* utilisateur = UtilisateurLu(ChampI32(Donnees, ca::Utilisateur));
    if (utilisateur == nullptr) return false;
    if (administration && utilisateur[cu::PeutAdministrer] == 0) return false;
    std::uint8_t ligne[kTailleAffectation];
    // Copied so that Recu can be set without writing into the caller's data.
    std::memcpy(ligne, Donnees, sizeof ligne);
    ligne[ca::Recu] = 1;
    if (NumeroLigne(TTableUtilisateurs::Affectations, ChampI32(ligne, ca::Numero)) != 0)
        return ModifierLigneAffectation(ligne);
    return CreerLigneAffectation(ligne, false);
}

bool TBaseUtilisateurs::AppliquerEnregistrement(std::uint32_t Code, const std::uint8_t* Donnees,
                                                std::uint32_t Taille) {
    // Any other message code is refused with false and changes nothing.
    switch (Code) {
        case CM_ENVOYER_UTILISATEUR:
            return RecevoirUtilisateur(Donnees, Taille);
        case CM_ENVOYER_PROFIL_UTIL:
            return RecevoirProfilUtilisateur(Donnees, Taille);
        case CM_ENVOYER_AFFECTATION_UTIL:
            return RecevoirAffectation(Donnees, Taille);
        case CM_ENVOYER_PROFIL_SRV:
            return RecevoirProfilServeur(Donnees, Taille);
        default:
            return false;
    }
}

bool TBaseUtilisateurs::AppliquerOrdreModifUtilisateur(const std::uint8_t* Donnees, std::uint32_t Taille) {
    // The header is 9 bytes: the kind byte, the table as Int32, then the record number as Int32;
    // the record follows. With exactly 9 bytes the record is empty, and only a deletion can use
    // it.
    if (Donnees == nullptr || Taille < 9) {
        JournaliserOrdreRefuse(Donnees, Taille, "ordre tronqu\xE9");
        return false;
    }
    const std::uint8_t genre = Donnees[0];
    const std::int32_t table = octets_le::LireI32(Donnees + 1);
    const std::int32_t numero = octets_le::LireI32(Donnees + 5);
    const std::uint8_t* enregistrement = Donnees + 9;
    const std::uint32_t taille = Taille - 9;
    // Kind 1 stands for any value between creation and deletion; only values above 2 are refused.
    if (genre > kOrdreSuppression) {
        JournaliserOrdreRefuse(Donnees, Taille, "genre d'ordre inconnu");
        return false;
    }
    // Table numbers 1 to 4 are cast straight to TTableUtilisateurs.
    if (table < 1 || table > 4) {
        JournaliserOrdreRefuse(Donnees, Taille, "table hors de la base des utilisateurs");
        return false;
    }
    const auto t = static_cast<TTableUtilisateurs>(table);
    // The row of a modification or deletion is found by number; no table's current row moves.
    const std::uint32_t n = genre != kOrdreCreation ? NumeroLigne(t, numero) : 0;
    // A modification or deletion of a number with no row fails quietly: no log line, and neither
    // hook is called.
    if (genre != kOrdreCreation && n == 0) return false;
    // AvantChangement and ApresChangement bracket every accepted order; ApresChangement runs even
    // when the change itself fails.
    if (AvantChangement) AvantChangement(t, genre);
    bool ok = false;
    if (genre == kOrdreSuppression) {
        ok = SupprimerLigneNumero(t, n);
    } else {
        // For creation and modification alike, the record decides: if its own number has a row,
        // that row is modified, otherwise one is created. The kind therefore only sets deletion
        // apart.
        switch (t) {
            case TTableUtilisateurs::ProfilsServeur:
                ok = RecevoirProfilServeur(enregistrement, taille);
                break;
            case TTableUtilisateurs::Utilisateurs: {
                TUtilisateur u;
                if (LireUtilisateurSimple(enregistrement, taille, u)) {
                    ok = NumeroLigne(t, u.Numero) != 0 ? ModifierLigneUtilisateur(u)
                                                       : CreerLigneUtilisateur(u);
                }
                break;
            }
            case TTableUtilisateurs::ProfilsUtilisateurs:
                // A user profile record must be exactly one stored row long.
                if (taille == static_cast<std::uint32_t>(kTailleProfilUtilisateur)) {
                    ok = NumeroLigne(t, ChampI32(enregistrement, cp::Numero)) != 0
                             ? ModifierLigneProfilUtilisateur(enregistrement)
                             : CreerLigneProfilUtilisateur(enregistrement, false);
                }
                break;
            case TTableUtilisateurs::Affectations:
                ok = RecevoirAffectation(enregistrement, taille);
                break;
        }
    }
    if (ApresChangement) ApresChangement(t, genre);
    return ok;
}

// Login check.

bool TBaseUtilisateurs::MotDePasseEstVide(std::string_view TexteCode) {
    // Decodes the scrambled text and counts both the empty password and the protocol's sentinel as
    // empty.
    TMotDePasse m;
    m.SetTexteCode(TexteCode);
    const std::string texte = m.LireTexte();
    return texte.empty() || texte == ReglagesProtocole().SentinelleMotDePasse;
}

TypeResultatReponseLogin TBaseUtilisateurs::VerifierLoginUtilisateur(std::string_view Code,
                                                                     std::string_view MotDePasse) {
    // Moves the users table's current row to the user found, or leaves none current when the code
    // is unknown.
    if (!ChercherUtilisateurParCode(Code)) return LoginInconnu;
    TMotDePasse* m = MotDePasseUtilisateur();
    // A user without a holder compares as the empty password.
    std::string stocke = m != nullptr ? m->LireTexte() : std::string();
    std::string stockeComparable = MotDePasseComparable(stocke);
    // Both sides follow the same rule: the sentinel becomes empty and everything else is
    // upper-cased, so 'secret' given matches 'SECRET' stored.
    std::string donne = MotDePasseComparable(MotDePasse);
    const bool egal = stockeComparable == donne;
    // The decoded texts are wiped before they go.
    std::fill(stocke.begin(), stocke.end(), '\0');
    std::fill(stockeComparable.begin(), stockeComparable.end(), '\0');
    std::fill(donne.begin(), donne.end(), '\0');
    return egal ? LoginOk : MotDePasseIncorrect;
}

std::string TBaseUtilisateurs::CodeComparable(std::string_view Code) {
    // Codes compare upper-cased by the same code-page rule as passwords.
    return MajusculesCp1252(Code);
}

std::string TBaseUtilisateurs::MotDePasseComparable(std::string_view MotDePasse) {
    // The sentinel stands for the empty password, so it compares equal to an empty stored
    // password.
    if (MotDePasse == ReglagesProtocole().SentinelleMotDePasse) return std::string();
    return MajusculesCp1252(MotDePasse);
}

std::string TBaseUtilisateurs::MotDePasseComparable(const std::uint8_t* Ligne) const {
    TMotDePasse* m = MotDePasseUtilisateur(Ligne);
    // The same comparable form for a given row; the decoded text is wiped before returning.
    std::string stocke = m != nullptr ? m->LireTexte() : std::string();
    std::string comparable = MotDePasseComparable(stocke);
    std::fill(stocke.begin(), stocke.end(), '\0');
    return comparable;
}

// Administration.

bool TBaseUtilisateurs::UtilisateurAdministreUnProfil(std::int32_t Utilisateur) const {
    std::uint8_t image[kTailleAffectation] = {};
    octets_le::EcrireI32(image + ca::Utilisateur, Utilisateur);
    TIterateurXi a(affectations_, 4);
    const TIterateurXi::Intervalle r = a.IntervalleEgal(image, 1);
    // Walks the range of the user's assignments on key 4 by rank from Debut to Fin, stepping the
    // iterator alongside.
    for (std::uint32_t rang = r.Debut; rang < r.Fin; ++rang, a.Suivant()) {
        const auto* affectation = static_cast<const std::uint8_t*>(a.Article());
        if (affectation == nullptr) continue;
        // An assignment whose user profile is gone is passed over and does not count as
        // administration.
        const std::uint8_t* profil = ProfilUtilisateurLu(ChampI32(affectation, ca::ProfilUtilisateur));
        if (profil != nullptr && profil[cp::Genre] == kGenreProfilAdministration) return true;
    }
    return false;
}

std::uint8_t TBaseUtilisateurs::GenreProfilSuperviseur() {
    // -1 marks the cache unknown; the user profile changes in this file reset it.
    if (genreSuperviseur_ < 0) {
        genreSuperviseur_ = kGenreProfilAucun;
        // The result becomes kGenreProfilAdministration as soon as one administration profile
        // exists, and stays kGenreProfilAucun otherwise. The walk stops at the first one found and
        // restores the current row.
        Parcourir(TTableUtilisateurs::ProfilsUtilisateurs, [this](const std::uint8_t* l) {
            if (l[cp::Genre] != kGenreProfilAdministration) return false;
            genreSuperviseur_ = l[cp::Genre];
            return true;
        });
    }
    return static_cast<std::uint8_t>(genreSuperviseur_);
}

std::string TBaseUtilisateurs::NomGenreProfilUtilisateur(std::uint8_t Genre) const {
    // Genres 0 to 2 give the group names translated in the constructor's order; any other genre
    // gives an empty name.
    return Genre < 3 ? nomsGenres_[Genre] : std::string();
}
