/*
 * Parses the debug tables out of a byte region through bounds-checked readers, then answers
 * code-offset lookups by binary search. Lire reads the directory, reads the names data before any
 * other data, and then parses the symbols and line data in directory order, since both refer to
 * names by index. The process-wide copy is one mutex-guarded static: the first lookup reads the
 * program's own file, finalisation resets it, and tests can replace it.
 */
#include "foundation/trace/pile_appels_infos_debug.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>
#include <utility>

#include "foundation/serialization/codage_fixe.h"
#include "platform/pile_systeme.h"

namespace detail {

namespace {

// Only a starting capacity for the units and routines; the tables still grow past it.
constexpr std::size_t kTailleMinimaleTables = 1000;

constexpr std::uint16_t kDonneesNoms = 0x130;
constexpr std::uint16_t kDonneesSymboles = 0x125;
constexpr std::uint16_t kDonneesLignes = 0x127;

constexpr std::uint16_t kSymboleRoutine = 0x204;
constexpr std::uint16_t kSymboleRoutineBis = 0x205;
constexpr std::uint16_t kSymbolePile = 0x200;
constexpr std::uint16_t kSymboleRegistre = 2;

// Little-endian reads that answer nothing past the end of their bytes.
class Octets {
  public:
    // Holds a view and copies nothing, so the bytes must outlive the reader.
    explicit Octets(std::span<const std::uint8_t> b) noexcept : b_(b) {}

    std::size_t size() const noexcept { return b_.size(); }

    std::optional<std::uint16_t> U16(std::uint64_t pos) const noexcept {
        if (!Tient(pos, 2)) return std::nullopt;
        return DecoderFixe16(b_.data() + pos);
    }
    std::optional<std::uint32_t> U32(std::uint64_t pos) const noexcept {
        if (!Tient(pos, 4)) return std::nullopt;
        return DecoderFixe32(b_.data() + pos);
    }
    std::optional<std::int32_t> I32(std::uint64_t pos) const noexcept {
        const auto v = U32(pos);
        if (!v) return std::nullopt;
        return static_cast<std::int32_t>(*v);
    }
    // Count bytes from pos, or nothing when they do not all fit.
    std::optional<std::span<const std::uint8_t>> Partie(std::uint64_t pos,
                                                        std::uint64_t count) const noexcept {
        if (!Tient(pos, count)) return std::nullopt;
        return b_.subspan(pos, count);
    }

  private:
    // Written as count <= size - pos so that pos + count cannot wrap; pos == size with count 0
    // fits.
    bool Tient(std::uint64_t pos, std::uint64_t count) const noexcept {
        return pos <= b_.size() && count <= b_.size() - pos;
    }

    std::span<const std::uint8_t> b_;
};

bool EstSignature(std::span<const std::uint8_t> b) {
    return b.size() >= 4 && (std::memcmp(b.data(), "FB09", 4) == 0 || std::memcmp(b.data(), "FB0A", 4) == 0);
}

// Strips through the last separator of either kind: "C:\src\Alpha.pas" gives "Alpha.pas"; a name
// without one is unchanged.
std::string SansDossier(std::string nom) {
    const auto p = nom.find_last_of("\\/");
    if (p != std::string::npos) nom.erase(0, p + 1);
    return nom;
}

}  // namespace

TTablesDebug::TTablesDebug() {
    Unites_.reserve(kTailleMinimaleTables);
    Routines_.reserve(kTailleMinimaleTables);
}

void TTablesDebug::Vider() {
    Noms_.clear();
    Unites_.clear();
    Routines_.clear();
}

// Index 0 and negative indices name nothing, as do indices past the names read.
const std::string* TTablesDebug::Nom(std::int64_t Index) const {
    if (Index < 1 || static_cast<std::uint64_t>(Index) > Noms_.size()) return nullptr;
    return &Noms_[static_cast<std::size_t>(Index - 1)];
}

void TTablesDebug::Lire(std::span<const std::uint8_t> Region) {
    // Clearing first means that every early return leaves empty tables.
    Vider();
    const Octets r(Region);
    if (!EstSignature(Region)) return;
    const auto repertoire = r.U32(4);
    if (!repertoire) return;
    const auto tailleEntete = r.U16(*repertoire);
    const auto tailleEntree = r.U16(*repertoire + 2);
    const auto nombre = r.U16(*repertoire + 4);
    // An entry needs its kind, offset and size fields, which end at byte 12, so shorter entry
    // sizes are rejected.
    if (!tailleEntete || !tailleEntree || !nombre || *tailleEntree < 12) return;

    struct Entree {
        std::uint16_t genre;
        std::span<const std::uint8_t> donnees;
    };
    std::vector<Entree> entrees;
    // Entry positions are computed in 64 bits, so a large directory offset or count cannot wrap
    // around to the region's start.
    for (std::uint32_t i = 0; i < *nombre; ++i) {
        const std::uint64_t pos =
            *repertoire + std::uint64_t{*tailleEntete} + std::uint64_t{i} * *tailleEntree;
        const auto genre = r.U16(pos);
        const auto decalage = r.U32(pos + 4);
        const auto taille = r.U32(pos + 8);
        // An entry whose fields fall past the region ends the directory; an entry whose data does
        // not fit is only skipped.
        if (!genre || !decalage || !taille) break;
        if (const auto donnees = r.Partie(*decalage, *taille)) entrees.push_back({*genre, *donnees});
    }

    // Only the first names entry counts. Reading it first lets symbol or line data listed before
    // it resolve their names.
    const auto noms =
        std::find_if(entrees.begin(), entrees.end(), [](const Entree& e) { return e.genre == kDonneesNoms; });
    if (noms != entrees.end()) LireNoms(noms->donnees);
    for (const Entree& e : entrees) {
        if (e.genre == kDonneesSymboles)
            LireSymboles(e.donnees);
        else if (e.genre == kDonneesLignes)
            LireLignes(e.donnees);
    }
}

void TTablesDebug::LireNoms(std::span<const std::uint8_t> Donnees) {
    const Octets d(Donnees);
    const auto nombre = d.U32(0);
    if (!nombre) return;
    // Each name takes two bytes at least: a count larger than that cannot be met.
    Noms_.reserve(std::min<std::size_t>(*nombre, d.size() / 2));
    std::uint64_t pos = 4;
    for (std::uint32_t i = 0; i < *nombre; ++i) {
        const auto longueur = d.Partie(pos, 1);
        if (!longueur) return;
        // Reads the characters together with the zero byte that follows them; the stored name
        // leaves that byte out. For "Beta.pas" the length byte is 8, nine bytes are read, and pos
        // advances by 10.
        const auto caracteres = d.Partie(pos + 1, std::uint64_t{(*longueur)[0]} + 1);
        if (!caracteres) return;
        Noms_.emplace_back(reinterpret_cast<const char*>(caracteres->data()), caracteres->size() - 1);
        pos += caracteres->size() + 1;
    }
}

void TTablesDebug::LireSymboles(std::span<const std::uint8_t> Donnees) {
    const Octets d(Donnees);
    // The first 4 bytes of the symbols data are skipped.
    std::uint64_t pos = 4;
    for (;;) {
        const auto longueur = d.U16(pos);
        if (!longueur || *longueur == 0) return;
        const auto bloc = d.Partie(pos, std::uint64_t{*longueur} + 2);
        if (!bloc) return;
        // pos moves past the whole record, length field included, before the record is looked at,
        // so each continue below goes on to the next record.
        pos += bloc->size();
        const Octets rec(*bloc);
        const auto genre = rec.U16(2);
        // A record with L below 2 has no kind and is skipped.
        if (!genre) continue;
        if (*genre == kSymboleRoutine || *genre == kSymboleRoutineBis) {
            const auto taille = rec.U32(16);
            const auto debut = rec.U32(28);
            const auto index = rec.I32(40);
            if (!taille || !debut || !index) continue;
            const std::string* nom = Nom(*index);
            if (nom == nullptr) continue;
            // Fin is computed in 64 bits: 0x100 with length 0x20 gives 0x11F, while length 0 gives
            // Debut - 1, which no offset can match.
            Routines_.push_back({*nom, *debut, std::int64_t{*debut} + *taille - 1, {}});
        } else if (*genre == kSymbolePile || *genre == kSymboleRegistre) {
            // A parameter attaches to the last routine kept, so when a routine is skipped for its
            // name, the parameters that follow go to the routine kept before it.
            if (Routines_.empty()) continue;
            const bool pile = *genre == kSymbolePile;
            const auto index = rec.I32(pile ? 12 : 10);
            // Register parameters have no frame offset and get 0.
            const auto valeur = pile ? rec.I32(4) : std::optional<std::int32_t>(0);
            if (!index || !valeur) continue;
            const std::string* nom = Nom(*index);
            if (nom == nullptr) continue;
            Routines_.back().Parametres.push_back({*nom, pile ? GP_Pile : GP_Registre, *valeur});
        }
    }
}

void TTablesDebug::LireLignes(std::span<const std::uint8_t> Donnees) {
    const Octets d(Donnees);
    const auto nombre = d.U16(0);
    if (!nombre) return;
    for (std::uint32_t f = 0; f < *nombre; ++f) {
        const auto fichier = d.U32(2 + std::uint64_t{f} * 4);
        // Any structural failure ends the line data, keeping the units already read.
        if (!fichier) return;
        const auto index = d.I32(std::uint64_t{*fichier} + 2);
        const auto table = d.U32(std::uint64_t{*fichier} + 6);
        if (!index || !table) return;
        const auto paires = d.U16(std::uint64_t{*table} + 2);
        if (!paires) return;
        const std::uint64_t decalages = std::uint64_t{*table} + 4;
        const std::uint64_t lignes = decalages + std::uint64_t{*paires} * 4;
        // Checks the offsets (4 bytes each) and the line numbers (2 bytes each) as one span, so
        // the dereferences below always hold values. This check comes before the name test, so a
        // bad table ends the reading even for a file that would be skipped.
        if (!d.Partie(decalages, std::uint64_t{*paires} * 6)) return;
        const std::string* nom = Nom(*index);
        // A file with no name or with no pairs is skipped and the next file is read; this keeps
        // every unit's Lignes non-empty.
        if (nom == nullptr || *paires == 0) continue;
        TInfosDebugUnite unite{SansDossier(*nom), {}};
        unite.Lignes.reserve(*paires);
        for (std::uint32_t i = 0; i < *paires; ++i)
            unite.Lignes.push_back(
                {*d.U32(decalages + std::uint64_t{i} * 4), *d.U16(lignes + std::uint64_t{i} * 2)});
        Unites_.push_back(std::move(unite));
    }
}

bool TTablesDebug::LireFichier(const std::string& Nom) {
    Vider();
    std::ifstream f(Nom, std::ios::binary);
    if (!f) return false;
    f.seekg(0, std::ios::end);
    const std::streamoff taille = f.tellg();
    // Also covers tellg failing with -1.
    if (taille < 8) return false;
    std::uint8_t fin[8];
    f.seekg(taille - 8);
    if (!f.read(reinterpret_cast<char*>(fin), 8) || !EstSignature(fin)) return false;
    // D is read from the trailer's last four bytes.
    const std::uint32_t d = Octets(fin).U32(4).value_or(0);
    // The region runs from Base to the end of the file and holds the signature and the directory offset.
    if (d < 8 || d > static_cast<std::uint64_t>(taille)) return false;
    std::vector<std::uint8_t> region(d);
    f.seekg(taille - static_cast<std::streamoff>(d));
    if (!f.read(reinterpret_cast<char*>(region.data()), static_cast<std::streamsize>(d))) return false;
    Lire(region);
    // True once the region is read, even when Lire finds no signature at Base and leaves the
    // tables empty.
    return true;
}

const TInfosDebugUnite* TTablesDebug::Unite(std::uint64_t Decalage) const {
    std::size_t bas = 0, haut = Unites_.size();
    while (bas < haut) {
        const std::size_t milieu = bas + (haut - bas) / 2;
        const TInfosDebugUnite& u = Unites_[milieu];
        // front() and back() depend on Lignes never being empty. An offset between a unit's last
        // pair and the next unit's first pair matches no unit.
        if (Decalage < u.Lignes.front().Decalage)
            haut = milieu;
        else if (Decalage > u.Lignes.back().Decalage)
            bas = milieu + 1;
        else
            return &u;
    }
    return nullptr;
}

const TInfosDebugRoutine* TTablesDebug::Routine(std::uint64_t Decalage) const {
    std::size_t bas = 0, haut = Routines_.size();
    // Clamping before the signed conversion keeps huge offsets huge; the comparison with Fin stays
    // signed, since Fin can be Debut - 1.
    const auto d = static_cast<std::int64_t>(std::min<std::uint64_t>(Decalage, INT64_MAX));
    while (bas < haut) {
        const std::size_t milieu = bas + (haut - bas) / 2;
        const TInfosDebugRoutine& r = Routines_[milieu];
        if (d < std::int64_t{r.Debut})
            haut = milieu;
        else if (d > r.Fin)
            bas = milieu + 1;
        else
            return &r;
    }
    return nullptr;
}

std::string TTablesDebug::TexteLigne(const TInfosDebugUnite& Unite, std::uint64_t Decalage) {
    // upper_bound finds the first pair past Decalage, and the pair before it holds the line. For
    // Decalage 0x10F in pairs 0x100 and 0x110, it finds 0x110 and answers the line of 0x100.
    // Offsets past the last pair still get the last line.
    const auto suivante =
        std::upper_bound(Unite.Lignes.begin(), Unite.Lignes.end(), Decalage,
                         [](std::uint64_t d, const TAddresseEnLigne& l) { return d < l.Decalage; });
    if (suivante == Unite.Lignes.begin()) return {};
    return std::to_string(std::prev(suivante)->Ligne);
}

// The process-wide information.

TV_DEFINIR_CLASSE(TInfosDebugProcessus, TClasseFinalisable)

namespace {

// The mutex guards all three other fields, and chargees tells whether tables and baseCode hold a
// reading.
struct InfosProcessus {
    std::mutex verrou;
    bool chargees = false;
    TTablesDebug tables;
    std::uintptr_t baseCode = 0;
};

InfosProcessus& Processus() {
    // A function-local static, so it is built on first use and its initialisation is thread-safe.
    static InfosProcessus infos;
    return infos;
}

InfosProcessus& ProcessusCharge() {
    InfosProcessus& p = Processus();
    std::lock_guard<std::mutex> garde(p.verrou);
    if (!p.chargees) {
        // A failed read still marks the information loaded, so the file is not read again until
        // finalisation.
        p.tables.LireFichier("/proc/self/exe");
        p.baseCode = plateforme::BaseCodeProgramme();
        p.chargees = true;
        // Registration happens on each load, so a load after Finaliser registers again.
        TClasseFinalisable::Enregistrer<TInfosDebugProcessus>();
    }
    return p;
}

}  // namespace

void TInfosDebugProcessus::Finaliser() {
    InfosProcessus& p = Processus();
    std::lock_guard<std::mutex> garde(p.verrou);
    // Clears the tables and the loaded mark under the lock, so the next lookup reads the file
    // again.
    p.tables.Vider();
    p.baseCode = 0;
    p.chargees = false;
}

const TTablesDebug& InfosDebugProcessus() {
    return ProcessusCharge().tables;
}

std::uintptr_t BaseCodeProcessus() {
    return ProcessusCharge().baseCode;
}

void RemplacerInfosDebugProcessus(TTablesDebug Tables, std::uintptr_t BaseCode) {
    InfosProcessus& p = Processus();
    std::lock_guard<std::mutex> garde(p.verrou);
    p.tables = std::move(Tables);
    p.baseCode = BaseCode;
    // Registers only when no load has registered yet, and marks the information loaded so that
    // ProcessusCharge does not overwrite it with the file.
    if (!p.chargees) TClasseFinalisable::Enregistrer<TInfosDebugProcessus>();
    p.chargees = true;
}

}  // namespace detail
