/*
 * Holds course memos in a keyed table of rows, each with an identifier, a record number and a
 * short text. In the network record the identifier sits at byte 4 and the text at byte 8.
 * Identifiers come from CompteurMemos: every row read from the network or added raises it to the
 * largest identifier seen, and a new memo takes the counter plus one. Creation, modification and
 * deletion each build a TChangementLigne, holding a request builder and a local fill, and hand it
 * to ExecuterChangementLigne. DefinirMemo and the ...Cours functions act on a memo by its
 * reference. TexteMemoSelonMode reshapes a memo text according to a mode number.
 */
#include "timetable/courses/memos/memo_cours.h"

#include <cstring>

#include "clientserver/data/net_base.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/base/tables_replique.h"
#include "timetable/curricula/outils_curricula.h"
#include "timetable/resources/unite_ligne.h"

namespace {

using RoutinesMemos = TRoutinesUnite<VelMemoCours, TypeArticleMemoCours, 26>;

// The cursor stack behind SauverMemoCourant and RestaurerMemoCourant, built on first use.
curricula::TPileCurseur& PileMemos() {
    static curricula::TPileCurseur p;
    return p;
}

// Only raises the counter. With the counter at 5, identifier 3 leaves it at 5 and identifier 8
// sets it to 8.
void ReleverCompteur(std::uint32_t Identifiant) {
    std::int32_t& c = CompteurMemos();
    if (Identifiant > static_cast<std::uint32_t>(c)) c = static_cast<std::int32_t>(Identifiant);
}

// Encodes the text as a TTexteCourt<255> into a zeroed buffer of exactly that type's size, ready
// to be sent as request data.
std::vector<std::uint8_t> TexteReseau(std::string_view Texte) {
    TTexteCourt<255> t;
    t.Affecter(Texte);
    std::vector<std::uint8_t> d(TTexteCourt<255>::Taille, 0);
    t.Ecrire(d.data());
    return d;
}

// The fields shared by creation, modification and deletion; each caller adds its own request
// builder, and a fill where it needs one.
TChangementLigne Changement(TypeCodeTraitement Code, TypeChangementLigne Genre) {
    TChangementLigne c;
    c.Code = Code;
    c.Genre = Genre;
    c.Table = VelMemoCours::Table;
    c.TailleArticle = static_cast<std::int32_t>(sizeof(TypeArticleMemoCours));
    c.NumeroTable = curricula::NumeroTableDeclaree(VelMemoCours::IndiceTable);
    c.TrouverParNumero = &RoutinesMemos::TrouverParNumero;
    return c;
}

// The memo row is current (a table, a current record).
bool MemoCourant() {
    return VelMemoCours::Table != nullptr && XiNumeroCourant(VelMemoCours::Table) != 0;
}

}  // namespace

std::int32_t& CompteurMemos() {
    return CompteursTables()[static_cast<std::size_t>(VelMemoCours::IndiceCompteur)];
}

void VelMemoCours::Creer() {
    RoutinesMemos::Creer();
    TypeArticleMemoCours* l = Ligne();
    // Defines three one-field keys: identifier (compared as cardinal), record number (as long int)
    // and text (as short string).
    XiDefinirCle(Table, kCleMemoIdentifiant, 1, true);
    XiDefinirChampCle(Table, kCleMemoIdentifiant, 1, &l->IdentifiantMemo, 4, ComparerCardinal);
    XiDefinirCle(Table, kCleMemoNumero, 1, false);
    XiDefinirChampCle(Table, kCleMemoNumero, 1, &l->Numero, 4, ComparerLongInt);
    XiDefinirCle(Table, kCleMemoTexte, 1, false);
    XiDefinirChampCle(Table, kCleMemoTexte, 1, &l->Texte, TTexteCourt<255>::Taille, ComparerChaineCourte);
}
bool VelMemoCours::ApresChargement() {
    // Reinitialises only when the routines allow it, and always answers False.
    if (RoutinesMemos::ReinitialisationPermise()) ReinitialiserTableMemos();
    return false;
}

bool VelMemoCours::NetVersLigne(const void* Net, void* Ligne_, std::uint32_t Numero, TypeGenreModif Genre) {
    // A deletion carries no fields, so nothing is read.
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const std::uint8_t*>(Net);
    auto* l = static_cast<TypeArticleMemoCours*>(Ligne_);
    l->Numero = static_cast<std::int32_t>(Numero);
    l->IdentifiantMemo = DecoderFixe32(n + 4);
    l->Texte.Lire(n + 8);
    // Raising the counter here means a memo created later never reuses an identifier that was just
    // read.
    ReleverCompteur(l->IdentifiantMemo);
    return true;
}

bool VelMemoCours::LigneVersNet(const void* Ligne_, void* Net, std::uint32_t Numero, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    auto* n = static_cast<std::uint8_t*>(Net);
    auto* l = static_cast<TypeArticleMemoCours*>(const_cast<void*>(Ligne_));
    // Zeroes the whole record first, so bytes 0 to 3 and the unused text bytes go out as 0 and
    // none of the buffer's earlier bytes remain. A non-zero Numero is also copied into the row.
    std::memset(n, 0, TailleNet);
    EncoderFixe32(n + 4, l->IdentifiantMemo);
    l->Texte.Ecrire(n + 8);
    if (Numero != 0) l->Numero = static_cast<std::int32_t>(Numero);
    return true;
}

bool ChercherMemoParNumero(std::uint32_t Numero) {
    return RoutinesMemos::TrouverParNumero(Numero);
}

bool ChercherMemoParIdentifiant(std::uint32_t Identifiant) {
    return ChercherSurCle(
        VelMemoCours::Table, kCleMemoIdentifiant,
        [Identifiant] { LigneMemo()->IdentifiantMemo = Identifiant; }, &RoutinesMemos::Vider);
}

void SauverMemoCourant() {
    PileMemos().Sauver(VelMemoCours::Table);
}
void RestaurerMemoCourant() {
    PileMemos().Restaurer(VelMemoCours::Table);
}

void ReinitialiserMemo() {
    RoutinesMemos::Vider();
}

std::uint32_t IdentifiantDuMemo(std::uint32_t Enregistrement) {
    const TypeArticleMemoCours* l = VelMemoCours::Lecteur().Ligne(Enregistrement);
    return l != nullptr ? l->IdentifiantMemo : 0;
}

std::uint32_t MemoDeIdentifiant(std::uint32_t Identifiant) {
    // Identifier 0 is never looked up; the answer is 0.
    if (Identifiant == 0) return 0;
    TypeArticleMemoCours image{};
    image.IdentifiantMemo = Identifiant;
    return VelMemoCours::Lecteur().Premiere(kCleMemoIdentifiant, image).Numero;
}

std::string TexteDuMemo(std::uint32_t Enregistrement) {
    const TypeArticleMemoCours* l = VelMemoCours::Lecteur().Ligne(Enregistrement);
    return l != nullptr ? l->Texte.Texte() : std::string();
}

void ReinitialiserTableMemos() {
    ExecuterReinitialisation(kReinitialiserMemos, [] {});
}

bool CreerMemo(std::string_view Texte) {
    if (VelMemoCours::Table == nullptr) return false;
    // Read before the change runs. The counter is raised only when changes are applied here and
    // not sent as requests.
    const bool local = !ModificationsParRequetes();
    // With the counter at 5, the new memo gets identifier 6.
    const std::uint32_t identifiant = static_cast<std::uint32_t>(CompteurMemos()) + 1;
    TChangementLigne c = Changement(kCreerMemo, TypeChangementLigne::Creation);
    c.ConstruireRequete = [Texte] {
        TRequeteTraitement r;
        r.Donnees = TexteReseau(Texte);
        return r;
    };
    c.Remplir = [identifiant, Texte] {
        // The row is cleared before the two fields are set, so every other field starts from a
        // cleared row.
        ReinitialiserMemo();
        LigneMemo()->IdentifiantMemo = identifiant;
        LigneMemo()->Texte.Affecter(Texte);
    };
    if (!ExecuterChangementLigne(c)) return false;
    if (local) ReleverCompteur(identifiant);
    return true;
}

bool ModifierMemo(std::string_view Texte) {
    if (!MemoCourant()) return false;
    // Read while the memo is still current, then sent as the request's parameter.
    const std::uint32_t identifiant = LigneMemo()->IdentifiantMemo;
    TChangementLigne c = Changement(kModifierMemo, TypeChangementLigne::Modification);
    c.ConstruireRequete = [identifiant, Texte] {
        TRequeteTraitement r;
        r.Parametre = static_cast<std::int32_t>(identifiant);
        r.Donnees = TexteReseau(Texte);
        return r;
    };
    c.Remplir = [Texte] { LigneMemo()->Texte.Affecter(Texte); };
    return ExecuterChangementLigne(c);
}

bool SupprimerMemo() {
    if (!MemoCourant()) return false;
    const std::uint32_t identifiant = LigneMemo()->IdentifiantMemo;
    TChangementLigne c = Changement(kSupprimerMemo, TypeChangementLigne::Suppression);
    c.ConstruireRequete = [identifiant] {
        TRequeteTraitement r;
        r.Parametre = static_cast<std::int32_t>(identifiant);
        return r;
    };
    return ExecuterChangementLigne(c);
}

bool DefinirMemo(std::int32_t& Memo, std::string_view Texte) {
    if (VelMemoCours::Table == nullptr) return false;
    // A successful read also makes the memo current, which ModifierMemo and SupprimerMemo need.
    const bool existe = Memo != 0 && XiLireNumero(VelMemoCours::Table, static_cast<std::uint32_t>(Memo));
    if (existe) {
        // A failed deletion or modification leaves the memo and the reference as they were.
        if (!Texte.empty()) return ModifierMemo(Texte);
        if (!SupprimerMemo()) return false;
        Memo = 0;
        return true;
    }
    Memo = 0;  // no memo, or a reference to a memo that is gone
    if (Texte.empty()) return true;
    if (!CreerMemo(Texte)) return false;
    // Once the creation succeeds, the new memo is the current record, and its number becomes the
    // reference.
    Memo = static_cast<std::int32_t>(XiNumeroCourant(VelMemoCours::Table));
    return true;
}

std::uint32_t CreerMemoDepuisLecture(std::string_view Texte) {
    // An empty text creates no memo and gives 0.
    if (VelMemoCours::Table == nullptr || Texte.empty()) return 0;
    const std::uint32_t identifiant = static_cast<std::uint32_t>(CompteurMemos()) + 1;
    // Added by number from a row of its own: the current memo and its buffer stay as they were.
    TypeArticleMemoCours ligne{};
    ligne.IdentifiantMemo = identifiant;
    ligne.Texte.Affecter(Texte);
    // Returns the new record number, or 0 on failure; the counter is raised only when a row was
    // added.
    const std::uint32_t r = XiAjouterArticle(VelMemoCours::Table, &ligne);
    if (r != 0) ReleverCompteur(identifiant);
    return r;
}

namespace {

// Makes memo record Memo current.
bool PositionnerMemo(std::uint32_t Memo) {
    return VelMemoCours::Table != nullptr && Memo != 0 && XiLireNumero(VelMemoCours::Table, Memo);
}

}  // namespace

std::uint32_t CreerMemoCours(const std::string& Texte) {
    const TNetBase* base = NetBaseZero();
    // While the base is reading a stream, memos are added directly with no change request.
    // Otherwise the answer is the current record after CreerMemo, or 0.
    if (base != nullptr && base->AEtat(EB_LectureFlux)) return CreerMemoDepuisLecture(Texte);
    return CreerMemo(Texte) ? XiNumeroCourant(VelMemoCours::Table) : 0;
}

bool ModifierMemoCours(std::uint32_t Memo, const std::string& Texte) {
    return PositionnerMemo(Memo) && ModifierMemo(Texte);
}

bool SupprimerMemoCours(std::uint32_t Memo) {
    return PositionnerMemo(Memo) && SupprimerMemo();
}

std::string TexteMemoSelonMode(std::string_view Texte, std::int32_t Mode, std::string_view Separateur,
                               std::int32_t Ligne, bool* Coupe) {
    if (Coupe != nullptr) *Coupe = false;
    // Cut to the short text's maximum length before any mode is applied.
    std::string t(Texte.substr(0, TTexteCourt<255>::Maximum));
    switch (Mode) {
        case 1: {
            // Each break becomes the separator. The two-character forms are handled first so that
            // one break gives one separator: "a\r\nb" with separator "; " gives "a; b".
            for (std::string_view saut : {"\n\r", "\r\n", "\n", "\r"}) {
                std::string r;
                std::size_t debut = 0;
                for (std::size_t p = t.find(saut); p != std::string::npos; p = t.find(saut, debut)) {
                    r.append(t, debut, p - debut).append(Separateur);
                    debut = p + saut.size();
                }
                r.append(t, debut, std::string::npos);
                t = std::move(r);
            }
            return t;
        }
        case 2: {
            // Keeps only the first line and sets Coupe when something was cut: "ab\ncd" gives "ab"
            // with Coupe set.
            const std::size_t p = t.find_first_of("\r\n");
            if (p == std::string::npos) return t;
            if (Coupe != nullptr) *Coupe = true;
            return t.substr(0, p);
        }
        case 3: {
            // Lines as a text list reads them: "\r\n" (or "\n\r" read as a break then an empty remainder
            // skipped), a lone "\r" or "\n" each end one line.
            std::int32_t n = 0;
            std::size_t debut = 0;
            // Line Ligne counts from 0: "a\r\nb\nc" with Ligne 1 gives "b". A line past the last
            // one gives the whole text, so "a\n" with Ligne 1 gives "a\n".
            while (debut <= t.size()) {
                const std::size_t p = t.find_first_of("\r\n", debut);
                if (n == Ligne)
                    return t.substr(debut, p == std::string::npos ? std::string::npos : p - debut);
                if (p == std::string::npos) break;
                debut = p + ((t[p] == '\r' && p + 1 < t.size() && t[p + 1] == '\n') ? 2 : 1);
                if (debut == t.size()) break;  // a final line break opens no further line
                ++n;
            }
            return t;
        }
        default:
            return t;
    }
}

void InstallerUniteMemos() {
    // Registers the five table routines in the memo table's slot.
    RoutinesTables()[VelMemoCours::IndiceTable] =
        TRoutinesTable{&VelMemoCours::Declarer, &VelMemoCours::Creer, &VelMemoCours::Liberer,
                       &SauverMemoCourant, &RestaurerMemoCourant};
}
