#include "dataengines/xi/xi.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>

#include "dataengines/xi/cle_xi.h"
#include "dataengines/xi/liste_numeros.h"
#include "dataengines/xi/memoire.h"
#include "dataengines/xi/pages_xi.h"
#include "dataengines/xi/stockage.h"
#include "dataengines/xi/verrou_xi.h"
#include "dataengines/xi/version_xi.h"

constinit thread_local std::int32_t XiStatut = 0;
constinit thread_local std::int32_t XiCleViolee = 0;

namespace {

using detail::CleXi;
using detail::VueArticles;

constexpr std::int32_t kTaillePageMax = 262144;
constexpr std::int32_t kAucuneCle = -1;

// The private header, placed just before the buffer in the table's one allocation.
struct EnteteXi {
    std::int32_t TaillePage = 0;
    std::int32_t Maximum = -1;
    std::uint32_t Nombre = 0;
    std::uint32_t NumeroCourant = 0;
    std::int32_t TailleArticle = 0;
    std::uint32_t ArticlesParPage = 0;
    std::uint64_t Magie = 0;  // VueArticles::MagiePour(ArticlesParPage)
    std::uint32_t NombreCles = 0;
    std::uint32_t RangCourant = 0;
    std::int32_t CleCourante = kAucuneCle;
    unsigned char* Tampon = nullptr;
    unsigned char* EmplacementCourant = nullptr;
    std::vector<CleXi> Cles;
    TypeListeNumeros Libres;
    std::unique_ptr<detail::PagesXi> Pages;
    // The view of the pages every key reads its records through (CleXi::Rattacher): renewed by
    // RenouvelerVue whenever a page is added or removed.
    VueArticles VueCles;
    TPile Positions;
    std::uint64_t Version = 0;  // XiVersion
    // Made by a read-only thread inside its scope: its own, so it may be positioned and changed
    // (verrou_xi.h).
    bool Privee = false;
    // Read by a read-only thread (checked builds): a change outside a writer scope while the lock is held
    // is then a fault (verrou_xi.h).
    mutable std::atomic<bool> LueEnLecture{false};
    // The highest number a record ever had, and for the numbers taken again by a creation the version of
    // that creation (0: never taken again), so that an iterator tells its record from a later one of the
    // same number.
    std::uint32_t PlusHautCree = 0;
    std::vector<std::uint64_t> Recreations;

    EnteteXi() { ListeNumerosInitialiser(Libres); }
    ~EnteteXi() { ListeNumerosLiberer(Libres); }
    EnteteXi(const EnteteXi&) = delete;
    EnteteXi& operator=(const EnteteXi&) = delete;

    std::size_t Taille() const { return static_cast<std::size_t>(TailleArticle); }
    std::uint64_t CapaciteEmplacements() const { return std::uint64_t{ArticlesParPage} * Pages->Nombre(); }
    VueArticles Vue() const {
        return VueArticles{Pages->Adresses(), ArticlesParPage, static_cast<std::uint32_t>(TailleArticle),
                           Magie};
    }
    unsigned char* Emplacement(std::uint32_t n) { return const_cast<unsigned char*>(Vue().Article(n)); }
    void RenouvelerVue() { VueCles = Vue(); }
    void RattacherCles() {
        RenouvelerVue();
        for (CleXi& k : Cles)
            k.Rattacher(&VueCles);
    }
    std::uint32_t& OccupesDe(std::uint32_t n) { return Pages->Occupes((n - 1) / ArticlesParPage); }
    bool EstVivant(std::uint32_t n) const {
        if (n < 1 || n > std::uint64_t{Nombre} + Libres.Nombre) return false;
        // The free list is sorted: a number outside its span is not in it.
        return Libres.Nombre == 0 || n > Libres.Elements[Libres.Nombre - 1] || n < Libres.Elements[0] ||
               !ListeNumerosContient(Libres, n);
    }
    bool CleValide(std::int32_t cle) const {
        return cle >= 0 && static_cast<std::uint32_t>(cle) < NombreCles;
    }

    // Key 0 keeps no entries: its order is that of the live numbers, 1 .. Nombre + the free count less
    // the free list (sorted), so a rank and a number convert through the free list alone.
    // The number at rank p (1 <= p <= Nombre): p plus the free numbers below it, those f at index i of
    // the list with f - i <= p (f - 1 - i live numbers lie below f, a count that grows along the list).
    std::uint32_t NumeroDeRang0(std::uint32_t p) const {
        std::uint32_t bas = 0;
        std::uint32_t haut = Libres.Nombre;
        while (bas < haut) {
            const std::uint32_t mid = bas + (haut - bas) / 2;
            if (Libres.Elements[mid] - mid <= p)
                bas = mid + 1;
            else
                haut = mid;
        }
        return p + bas;
    }
    // The rank of number n in key 0: n less the free numbers below it (for a live n, its own rank).
    std::uint32_t RangDeNumero0(std::uint32_t n) const {
        const std::uint32_t* debut = Libres.Elements;
        const std::uint32_t* fin = debut + Libres.Nombre;
        return n - static_cast<std::uint32_t>(std::lower_bound(debut, fin, n) - debut);
    }
    // The number at rank p of key cle.
    std::uint32_t NumeroDeRang(std::uint32_t cle, std::uint32_t p) const {
        return cle == 0 ? NumeroDeRang0(p) : Cles[cle].NumeroA(p);
    }
};

constexpr std::size_t kTailleEntete = (sizeof(EnteteXi) + 15) / 16 * 16;
static_assert(alignof(EnteteXi) <= 16);

EnteteXi* Entete(TypeTableXi H) {
    return std::launder(reinterpret_cast<EnteteXi*>(static_cast<unsigned char*>(H) - kTailleEntete));
}

// The next value of XiVersion, shared by every table so that two states of any tables never share one.
std::uint64_t NouvelleVersion() {
    static std::atomic<std::uint64_t> derniere{0};
    return derniere.fetch_add(1, std::memory_order_relaxed) + 1;
}

// One block: the header, then the buffer of one record.
EnteteXi* AllouerTable(std::int32_t tailleArticle) {
    void* bloc = AllouerMemoire(kTailleEntete + static_cast<std::size_t>(tailleArticle));
    EnteteXi* e;
    try {
        e = new (bloc) EnteteXi();
    } catch (...) {
        LibererMemoire(bloc);
        throw;
    }
    e->Tampon = static_cast<unsigned char*>(bloc) + kTailleEntete;
    e->TailleArticle = tailleArticle;
    e->Version = NouvelleVersion();
    e->Privee = XiLectureSeule();
    return e;
}

// A call that positions, changes or reads the position of a table: a fault on a shared table while the
// thread is read-only (verrou_xi.h).
void Ecrivain(const EnteteXi& e, const char* appel) {
    if (XiLectureSeule() && !e.Privee) XiSignalerLectureSeule(appel);
}

// A call that changes a table: as Ecrivain, and outside a writer scope, a fault on a table that read-only
// threads read while the lock is held (checked builds only: no cost per change otherwise).
void Changeur(const EnteteXi& e, const char* appel) {
    Ecrivain(e, appel);
#ifdef TV_GARDES_XI
    if (!e.Privee && e.LueEnLecture.load(std::memory_order_relaxed) && !detail::XiEcritureOuverte() &&
        XiVerrou().Occupe())
        XiSignalerFauteVerrou(appel,
                              "outside a TEcritureXi on a table that readers read, the lock being held");
#endif
}

// A read without a position by a read-only thread marks the table as read by readers (checked builds).
void NoterLecteur(const EnteteXi& e) {
#ifdef TV_GARDES_XI
    if (XiLectureSeule() && !e.Privee && !e.LueEnLecture.load(std::memory_order_relaxed))
        e.LueEnLecture.store(true, std::memory_order_relaxed);
#else
    (void)e;
#endif
}

void LibererTable(EnteteXi* e) {
    e->~EnteteXi();
    void* bloc = e;
    LibererMemoire(bloc);
}

void Refus() {
    XiStatut = XiStatutRefus;
}

template <class T>
T Refuser(T resultat) {
    Refus();
    return resultat;
}

void ReleverPagesVides(EnteteXi& e) {
    while (e.Pages->Nombre() > 0 && e.Pages->DerniereOccupes() == 0)
        e.Pages->RetirerDerniere();
    e.RenouvelerVue();
}

// Makes record n current and copies it into the buffer; on failure (n = 0 or not live) no record is
// current and the buffer is zero-filled. Comparaison, when known, is the comparison on the current key of
// the stored record with the buffer, already made by the search that found the record.
bool Charger(EnteteXi& e, std::uint32_t n, std::optional<std::int32_t> comparaison = std::nullopt) {
    if (!e.EstVivant(n)) {
        e.NumeroCourant = 0;
        e.EmplacementCourant = nullptr;
        std::memset(e.Tampon, 0, e.Taille());
        XiStatut = 0;
        return false;
    }
    unsigned char* slot = e.Emplacement(n);
    e.NumeroCourant = n;
    e.EmplacementCourant = slot;
    const bool egal = e.CleCourante == kAucuneCle ||
                      (comparaison ? *comparaison : e.Cles[e.CleCourante].Comparer(slot, e.Tampon)) == 0;
    XiStatut = egal ? 1 : 2;
    std::memcpy(e.Tampon, slot, e.Taille());
    return true;
}

// Position of Image with number n in key cle: the lower bound with n = 0, a record's own position with
// its number, the insertion point that keeps equal keys in ascending number for a new number. Exact tries
// the remembered position first and stops on n.
std::uint32_t RechercherRang(EnteteXi& e, std::uint32_t cle, const unsigned char* image, std::uint32_t n,
                             bool exact, std::optional<std::int32_t>* comparaison = nullptr) {
    // Key 0 has no fields: every record's fields compare equal, and the place is the number's rank.
    if (cle == 0) return std::min(e.RangDeNumero0(n), e.Nombre + 1);
    CleXi& k = e.Cles[cle];
    const std::uint32_t c = k.PositionRetenue;
    if (exact && c >= 1 && c <= e.Nombre && k.NumeroA(c) == n) return c;
    return k.Chercher(image, n, exact, 0, e.Nombre + 1, -1, comparaison);
}

// Position of record n, whose stored image is image, in key cle (1 or more). Falls back to a scan should a
// comparator that is not a consistent order have led the search elsewhere.
std::uint32_t PositionExacte(EnteteXi& e, std::uint32_t cle, const unsigned char* image, std::uint32_t n) {
    const std::uint32_t p = RechercherRang(e, cle, image, n, true);
    const CleXi& k = e.Cles[cle];
    if (p >= 1 && p <= k.Nombre() && k.NumeroA(p) == n) return p;
    return k.Trouver(n);
}

// The uniqueness check of Image written as record n: the number of the first violated key, or 0.
std::int32_t VerifierUnicite(EnteteXi& e, const unsigned char* image, std::uint32_t n) {
    XiCleViolee = 0;
    for (std::uint32_t cle = 1; cle < e.NombreCles; ++cle) {
        const CleXi& k = e.Cles[cle];
        if (k.Unique && k.Violee(image, n)) {
            XiCleViolee = static_cast<std::int32_t>(cle);
            return XiCleViolee;
        }
    }
    return 0;
}

// The changes themselves, shared by the positioned calls (on the buffer and the current record) and the
// calls by number: each sets XiStatut, leaves the current record, buffer, key and rank to its caller, and
// gives the table a new version.

// Adds Image as a new record: its number, or 0 (table full, duplicate unique key).
std::uint32_t AjouterImage(EnteteXi& e, const unsigned char* image) {
    const std::uint32_t n = e.Libres.Nombre > 0 ? e.Libres.Elements[0] : e.Nombre + 1;
    const bool plein = (e.Maximum >= 0 && e.Nombre == static_cast<std::uint32_t>(e.Maximum)) ||
                       e.Nombre == std::numeric_limits<std::uint32_t>::max();
    if (plein) {
        XiStatut = -1;
        return 0;
    }
    if (VerifierUnicite(e, image, n) != 0) {
        XiStatut = -2;
        return 0;
    }
    if (e.Libres.Nombre > 0) ListeNumerosSupprimerRang(1, e.Libres);
    if (n > e.CapaciteEmplacements()) {
        e.Pages->Ajouter();
        e.RenouvelerVue();
    }
    unsigned char* slot = e.Emplacement(n);
    std::memcpy(slot, image, e.Taille());
    ++e.OccupesDe(n);
    for (std::uint32_t cle = 1; cle < e.NombreCles; ++cle)
        e.Cles[cle].Inserer(slot, n);
    ++e.Nombre;
    e.Version = NouvelleVersion();
    if (n <= e.PlusHautCree) {
        if (e.Recreations.size() <= n) e.Recreations.resize(std::size_t{n} + 1, 0);
        e.Recreations[n] = e.Version;
    } else {
        e.PlusHautCree = n;
    }
    XiStatut = 1;
    return n;
}

// Writes Image over record n (no live record: -4; duplicate unique key: -5). Image may be the stored record
// itself.
bool ModifierImage(EnteteXi& e, std::uint32_t n, const unsigned char* image) {
    if (!e.EstVivant(n)) {
        XiStatut = -4;
        return false;
    }
    if (VerifierUnicite(e, image, n) != 0) {
        XiStatut = -5;
        return false;
    }
    unsigned char* slot = e.Emplacement(n);
    for (std::uint32_t cle = 1; cle < e.NombreCles; ++cle) {
        CleXi& k = e.Cles[cle];
        if (k.Comparer(slot, image) == 0) continue;
        const std::uint32_t o = PositionExacte(e, cle, slot, n);
        const std::uint32_t p = RechercherRang(e, cle, image, n, false);
        if (o != 0) k.Deplacer(o, p, image);
    }
    std::memmove(slot, image, e.Taille());
    e.Version = NouvelleVersion();
    XiStatut = 0;
    return true;
}

// Deletes record n (no live record: -3); its slot is zero-filled.
bool SupprimerNumero(EnteteXi& e, std::uint32_t n) {
    if (!e.EstVivant(n)) {
        XiStatut = -3;
        return false;
    }
    const std::uint32_t plusHaut = e.NumeroDeRang0(e.Nombre);
    if (n < plusHaut) {
        ListeNumerosInserer(n, e.Libres);
    } else {
        const std::uint32_t precedent = e.Nombre >= 2 ? e.NumeroDeRang0(e.Nombre - 1) : 0;
        while (e.Libres.Nombre > 0 && e.Libres.Elements[e.Libres.Nombre - 1] > precedent)
            ListeNumerosSupprimerRang(e.Libres.Nombre, e.Libres);
    }
    unsigned char* slot = e.Emplacement(n);
    for (std::uint32_t cle = 1; cle < e.NombreCles; ++cle) {
        const std::uint32_t p = PositionExacte(e, cle, slot, n);
        if (p != 0) e.Cles[cle].Retirer(p);
    }
    --e.Nombre;
    std::memset(slot, 0, e.Taille());
    --e.OccupesDe(n);
    ReleverPagesVides(e);
    e.Version = NouvelleVersion();
    XiStatut = 0;
    return true;
}

// REQUIRES: Cle is a key of the table.
bool LireRang(EnteteXi& e, std::int32_t Cle, std::uint32_t Rang,
              std::optional<std::int32_t> comparaison = std::nullopt) {
    e.CleCourante = Cle;
    CleXi& k = e.Cles[Cle];
    if (Rang < 1 || Rang > e.Nombre) {
        e.RangCourant = 0;
        return Charger(e, 0);
    }
    e.RangCourant = Rang;
    k.PositionRetenue = Rang;
    return Charger(e, e.NumeroDeRang(static_cast<std::uint32_t>(Cle), Rang), comparaison);
}

template <class Filtre, class Action>
bool Parcourir(TypeTableXi H, std::int32_t Cle, bool Sauver, Filtre&& accepte, Action&& agit) {
    if (H == nullptr) return false;
    if (Sauver) XiSauverPointeur(H);
    struct Liste {
        TypeListeNumeros L;
        Liste() { ListeNumerosInitialiser(L); }
        ~Liste() { ListeNumerosLiberer(L); }
    } liste;
    XiPremier(H, Cle);
    while (XiStatut > 0) {
        if (accepte()) ListeNumerosAjouter(XiNumeroCourant(H), liste.L);
        XiSuivant(H, Cle);
    }
    bool arrete = false;
    for (std::uint32_t i = 0; i < liste.L.Nombre && !arrete; ++i) {
        if (XiLireNumero(H, liste.L.Elements[i]) && accepte()) arrete = agit();
    }
    if (Sauver) XiRestaurerPointeur(H);
    return arrete;
}

}  // namespace

void XiCreerTable(TypeTableXi& H, std::int32_t MaxArticles, std::int32_t Taille, std::int32_t NbCles) {
    H = nullptr;
    if (Taille <= 0 || Taille > kTaillePageMax || MaxArticles < -1 || NbCles < 0) {
        XiStatut = XiStatutRefus;
        return;
    }
    const std::int32_t taille = Taille + (Taille & 1);
    const std::int32_t maximum = MaxArticles == 0 ? -1 : MaxArticles;
    const std::int64_t parPage = maximum > 0 ? maximum : 1024;
    if (maximum > 0 && std::int64_t{maximum} * taille > std::numeric_limits<std::int32_t>::max()) {
        XiStatut = XiStatutRefus;
        return;
    }
    EnteteXi* e = AllouerTable(taille);
    try {
        e->Maximum = maximum;
        e->TaillePage = static_cast<std::int32_t>(std::min<std::int64_t>(parPage * taille, kTaillePageMax));
        e->ArticlesParPage = static_cast<std::uint32_t>(e->TaillePage / taille);
        e->Magie = VueArticles::MagiePour(e->ArticlesParPage);
        e->Pages = std::make_unique<detail::PagesXi>(static_cast<std::size_t>(e->TaillePage));
        e->NombreCles = static_cast<std::uint32_t>(NbCles) + 1;
        e->Cles.resize(e->NombreCles);
        e->RattacherCles();
    } catch (...) {
        LibererTable(e);
        throw;
    }
    H = e->Tampon;
    XiStatut = 0;
}

void XiDefinirCle(TypeTableXi H, std::int32_t Cle, std::int32_t NbChamps, bool Unique) {
    if (H == nullptr) return Refus();
    EnteteXi& e = *Entete(H);
    Ecrivain(e, "XiDefinirCle");
    if (Cle < 1 || !e.CleValide(Cle) || NbChamps < 0 || e.Nombre > 0) return Refus();
    CleXi& k = e.Cles[Cle];
    k.Champs.assign(static_cast<std::size_t>(NbChamps), detail::ChampCleXi{});
    k.Unique = Unique;
    k.PositionRetenue = 0;
    k.Vider();
}

void XiDefinirChampCle(TypeTableXi H, std::int32_t Cle, std::int32_t NumChamp, const void* AdresseChamp,
                       std::int32_t Parametre, TypeComparateurXi Comparateur) {
    if (H == nullptr) return Refus();
    EnteteXi& e = *Entete(H);
    Ecrivain(e, "XiDefinirChampCle");
    if (Cle < 1 || !e.CleValide(Cle) || e.Nombre > 0 || Comparateur == nullptr) return Refus();
    CleXi& k = e.Cles[Cle];
    if (NumChamp < 1 || static_cast<std::size_t>(NumChamp) > k.Champs.size()) return Refus();
    const auto decalage = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(AdresseChamp) -
                                                    reinterpret_cast<std::uintptr_t>(e.Tampon));
    const std::int64_t reste = e.TailleArticle - decalage;
    if (AdresseChamp == nullptr || decalage < 0 || reste <= 0) return Refus();
    if (Comparateur == ComparerChaineCourte && Parametre <= 0)
        Parametre = static_cast<std::int32_t>(std::min<std::int64_t>(reste, 256));
    if (detail::LargeurLueParComparateur(Comparateur, Parametre) > reste) return Refus();
    k.Champs[NumChamp - 1] = detail::ChampCleXi(Comparateur, static_cast<std::int32_t>(decalage), Parametre);
}

void XiDetruireTable(TypeTableXi H) {
    if (H == nullptr) return;
    Changeur(*Entete(H), "XiDetruireTable");
    detail::XiOublierTable(H);
    LibererTable(Entete(H));
}

void XiDupliquerTable(TypeTableXi H, TypeTableXi& H2) {
    if (H == nullptr) return;
    const EnteteXi& s = *Entete(H);
    Ecrivain(s, "XiDupliquerTable");
    EnteteXi* e = AllouerTable(s.TailleArticle);
    try {
        e->TaillePage = s.TaillePage;
        e->Maximum = s.Maximum;
        e->Nombre = s.Nombre;
        e->NumeroCourant = s.NumeroCourant;
        e->ArticlesParPage = s.ArticlesParPage;
        e->Magie = s.Magie;
        e->NombreCles = s.NombreCles;
        e->RangCourant = s.RangCourant;
        e->CleCourante = kAucuneCle;
        e->Cles = s.Cles;
        ListeNumerosLiberer(e->Libres);
        ListeNumerosCopier(s.Libres, e->Libres);
        e->Pages = std::make_unique<detail::PagesXi>(static_cast<std::size_t>(s.TaillePage));
        // The slots up to the highest live number hold records or zeros (a deleted record's slot is
        // zero-filled); those above it were never written and are not copied.
        const std::uint64_t plusHaut = std::uint64_t{s.Nombre} + s.Libres.Nombre;
        const std::size_t taille = s.Taille();
        for (std::size_t p = 0; p < s.Pages->Nombre(); ++p) {
            unsigned char* page = e->Pages->Ajouter();
            e->Pages->Occupes(p) = s.Pages->Occupes(p);
            const std::uint64_t premier = std::uint64_t{p} * s.ArticlesParPage;
            const std::uint64_t ecrits =
                plusHaut > premier ? std::min<std::uint64_t>(plusHaut - premier, s.ArticlesParPage) : 0;
            if (ecrits > 0)
                std::memcpy(page, s.Pages->Adresses()[p], static_cast<std::size_t>(ecrits) * taille);
        }
        e->PlusHautCree = s.PlusHautCree;
        e->Recreations = s.Recreations;
        e->RattacherCles();
        e->Positions.EmpilerStockage(&s.Positions);
    } catch (...) {
        LibererTable(e);
        throw;
    }
    // The copy is new: nobody reads it yet, so it is prepared for the reads by rank now (a copy made
    // inside a writer is none of the tables that writer changed).
    XiPreparerLecture(e->Tampon);
    Charger(*e, e->NumeroCourant);
    XiStatut = 0;
    H2 = e->Tampon;
}

bool XiLireNumero(TypeTableXi H, std::uint32_t Numero) {
    if (H == nullptr) return Refuser(false);
    EnteteXi& e = *Entete(H);
    Ecrivain(e, "XiLireNumero");
    e.CleCourante = kAucuneCle;
    return Charger(e, Numero);
}

bool XiLireRang(TypeTableXi H, std::int32_t Cle, std::uint32_t Rang) {
    if (H == nullptr) return Refuser(false);
    EnteteXi& e = *Entete(H);
    Ecrivain(e, "XiLireRang");
    if (!e.CleValide(Cle)) return Refuser(false);
    return LireRang(e, Cle, Rang);
}

bool XiPremier(TypeTableXi H, std::int32_t Cle) {
    return XiLireRang(H, Cle, 1);
}

bool XiDernier(TypeTableXi H, std::int32_t Cle) {
    return XiLireRang(H, Cle, XiNombreArticles(H));
}

bool XiSuivant(TypeTableXi H, std::int32_t Cle) {
    return XiLireRang(H, Cle, XiRangCourant(H, Cle) + 1);
}

bool XiPrecedent(TypeTableXi H, std::int32_t Cle) {
    const std::uint32_t r = XiRangCourant(H, Cle);
    return r > 0 ? XiLireRang(H, Cle, r - 1) : XiDernier(H, Cle);
}

std::uint32_t XiChercherParCle(TypeTableXi H, std::int32_t Cle) {
    if (H == nullptr) return Refuser(0u);
    EnteteXi& e = *Entete(H);
    Ecrivain(e, "XiChercherParCle");
    if (!e.CleValide(Cle)) return Refuser(0u);
    if (e.Cles[Cle].Champs.empty()) {
        XiLireRang(H, Cle, 0);
        return 0;
    }
    std::optional<std::int32_t> comparaison;
    const std::uint32_t rang =
        RechercherRang(e, static_cast<std::uint32_t>(Cle), e.Tampon, 0, false, &comparaison);
    LireRang(e, Cle, rang, comparaison);
    return rang;
}

std::uint32_t XiNumerosEgaux(TypeTableXi H, std::int32_t Cle, std::int32_t NbChamps,
                             std::vector<std::uint32_t>& Numeros) {
    if (H == nullptr) return Refuser(0u);
    const EnteteXi& e = *Entete(H);
    Ecrivain(e, "XiNumerosEgaux");
    if (Cle < 1 || !e.CleValide(Cle) || NbChamps < 1 ||
        static_cast<std::size_t>(NbChamps) > e.Cles[Cle].Champs.size())
        return Refuser(0u);
    return e.Cles[Cle].NumerosEgaux(e.Tampon, static_cast<std::size_t>(NbChamps), Numeros);
}

std::uint32_t XiRangCourant(TypeTableXi H, std::int32_t Cle) {
    if (H == nullptr) return 0;
    EnteteXi& e = *Entete(H);
    Ecrivain(e, "XiRangCourant");
    if (!e.CleValide(Cle)) return 0;
    if (Cle == e.CleCourante) return e.RangCourant;
    e.CleCourante = Cle;
    e.RangCourant =
        e.EmplacementCourant == nullptr
            ? 0
            : RechercherRang(e, static_cast<std::uint32_t>(Cle), e.EmplacementCourant, e.NumeroCourant, true);
    return e.RangCourant;
}

bool XiAjouter(TypeTableXi H) {
    if (H == nullptr) return Refuser(false);
    EnteteXi& e = *Entete(H);
    Changeur(e, "XiAjouter");
    const std::uint32_t n = AjouterImage(e, e.Tampon);
    if (n == 0) return false;
    e.NumeroCourant = n;
    e.EmplacementCourant = e.Emplacement(n);
    e.CleCourante = kAucuneCle;
    detail::XiNoterChangement(H);
    return true;
}

bool XiSupprimer(TypeTableXi H) {
    if (H == nullptr) return Refuser(false);
    EnteteXi& e = *Entete(H);
    Changeur(e, "XiSupprimer");
    if (!SupprimerNumero(e, e.NumeroCourant)) return false;
    e.NumeroCourant = 0;
    e.EmplacementCourant = nullptr;
    std::memset(e.Tampon, 0, e.Taille());
    detail::XiNoterChangement(H);
    return true;
}

bool XiModifier(TypeTableXi H) {
    if (H == nullptr) return Refuser(false);
    EnteteXi& e = *Entete(H);
    Changeur(e, "XiModifier");
    if (!ModifierImage(e, e.NumeroCourant, e.Tampon)) return false;
    e.EmplacementCourant = e.Emplacement(e.NumeroCourant);
    e.CleCourante = kAucuneCle;
    detail::XiNoterChangement(H);
    return true;
}

std::uint32_t XiNumeroCourant(TypeTableXi H) {
    if (H == nullptr) return 0;
    Ecrivain(*Entete(H), "XiNumeroCourant");
    return Entete(H)->NumeroCourant;
}

std::uint32_t XiNombreArticles(TypeTableXi H) {
    return H == nullptr ? 0 : Entete(H)->Nombre;
}

std::uint64_t XiVersion(TypeTableXi H) {
    return H == nullptr ? 0 : Entete(H)->Version;
}

void XiSauverPointeur(TypeTableXi H) {
    if (H == nullptr) return;
    EnteteXi& e = *Entete(H);
    Ecrivain(e, "XiSauverPointeur");
    e.Positions.Empiler(reinterpret_cast<void*>(static_cast<std::uintptr_t>(e.NumeroCourant)));
}

bool XiRestaurerPointeur(TypeTableXi H) {
    if (H == nullptr) return false;
    EnteteXi& e = *Entete(H);
    Ecrivain(e, "XiRestaurerPointeur");
    if (!e.Positions.NonVide()) return false;
    const auto n = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(e.Positions.Depiler()));
    e.CleCourante = kAucuneCle;
    return Charger(e, n);
}

// Reading without a position: every routine below only reads the header, the keys and the pages.

bool XiCopierArticle(TypeTableXi H, std::uint32_t Numero, void* Destination) {
    if (H == nullptr || Destination == nullptr) return false;
    const EnteteXi& e = *Entete(H);
    NoterLecteur(e);
    if (!e.EstVivant(Numero)) return false;
    std::memcpy(Destination, e.VueCles.Article(Numero), e.Taille());
    return true;
}

const void* XiVoirArticle(TypeTableXi H, std::uint32_t Numero) {
    if (H == nullptr) return nullptr;
    const EnteteXi& e = *Entete(H);
    NoterLecteur(e);
    return e.EstVivant(Numero) ? e.VueCles.Article(Numero) : nullptr;
}

std::int32_t XiTailleArticle(TypeTableXi H) {
    return H == nullptr ? 0 : Entete(H)->TailleArticle;
}

void XiPreparerLecture(TypeTableXi H) {
    if (H == nullptr) return;
    for (const CleXi& k : Entete(H)->Cles)
        k.PreparerLecture();
}

std::int32_t XiNombreChampsCle(TypeTableXi H, std::int32_t Cle) {
    if (H == nullptr || !Entete(H)->CleValide(Cle)) return 0;
    return static_cast<std::int32_t>(Entete(H)->Cles[static_cast<std::size_t>(Cle)].Champs.size());
}

TIterateurXi::TIterateurXi(TypeTableXi H, std::int32_t Cle) noexcept : table_(H) {
    if (H != nullptr && Entete(H)->CleValide(Cle)) cle_ = Cle;
    if (H != nullptr) NoterLecteur(*Entete(H));
}

// Stands on rank r of the key (no record outside 1..count).
bool TIterateurXi::Aller(std::uint32_t Rang) {
    rang_ = 0;
    numero_ = 0;
    if (cle_ < 0) return false;
    const EnteteXi& e = *Entete(table_);
    if (Rang < 1 || Rang > e.Nombre) return false;
    if (cle_ == 0) {
        numero_ = e.NumeroDeRang0(Rang);
    } else {
        const CleXi& k = e.Cles[static_cast<std::size_t>(cle_)];
        const CleXi::Place l = k.LieuDeRang(Rang);
        bloc_ = l.Bloc;
        indice_ = l.Indice;
        numero_ = k.NumeroEn(l);
    }
    rang_ = Rang;
    version_ = e.Version;
    return true;
}

bool TIterateurXi::Premier() {
    return Aller(1);
}

bool TIterateurXi::Dernier() {
    return cle_ >= 0 && Aller(Entete(table_)->Nombre);
}

bool TIterateurXi::LireRang(std::uint32_t Rang) {
    return Aller(Rang);
}

// Along an unchanged key the next place is the next entry of the block or the head of the next block.
bool TIterateurXi::Suivant() {
    if (cle_ < 0) return false;
    if (rang_ == 0) return Aller(1);
    const EnteteXi& e = *Entete(table_);
    if (cle_ == 0 || e.Version != version_) return Aller(rang_ + 1);
    const CleXi& k = e.Cles[static_cast<std::size_t>(cle_)];
    if (indice_ + 1 < k.TailleBloc(bloc_)) {
        ++indice_;
    } else if (bloc_ + 1 < k.NombreBlocs()) {
        ++bloc_;
        indice_ = 0;
    } else {
        rang_ = 0;
        numero_ = 0;
        return false;
    }
    ++rang_;
    numero_ = k.NumeroEn({bloc_, indice_});
    return true;
}

bool TIterateurXi::Precedent() {
    if (cle_ < 0) return false;
    if (rang_ == 0) return Dernier();
    const EnteteXi& e = *Entete(table_);
    if (cle_ == 0 || e.Version != version_) return Aller(rang_ - 1);
    const CleXi& k = e.Cles[static_cast<std::size_t>(cle_)];
    if (indice_ > 0) {
        --indice_;
    } else if (bloc_ > 0) {
        --bloc_;
        indice_ = k.TailleBloc(bloc_) - 1;
    } else {
        rang_ = 0;
        numero_ = 0;
        return false;
    }
    --rang_;
    numero_ = k.NumeroEn({bloc_, indice_});
    return true;
}

std::uint32_t TIterateurXi::ChercherParCle(const void* Image) {
    rang_ = 0;
    numero_ = 0;
    if (cle_ < 0 || Image == nullptr) return 0;
    const EnteteXi& e = *Entete(table_);
    const CleXi& k = e.Cles[static_cast<std::size_t>(cle_)];
    if (k.Champs.empty()) return 0;
    const CleXi::Place l = k.Borne(static_cast<const unsigned char*>(Image), k.Champs.size(), false);
    const std::uint32_t rang = k.RangDeLieu(l);
    if (l.Bloc < k.NombreBlocs()) {
        bloc_ = l.Bloc;
        indice_ = l.Indice;
        numero_ = k.NumeroEn(l);
        rang_ = rang;
        version_ = e.Version;
    }
    return rang;
}

TIterateurXi::Intervalle TIterateurXi::IntervalleEgal(const void* Image, std::int32_t NbChamps) {
    rang_ = 0;
    numero_ = 0;
    if (cle_ < 1 || Image == nullptr) return {};
    const EnteteXi& e = *Entete(table_);
    const CleXi& k = e.Cles[static_cast<std::size_t>(cle_)];
    if (NbChamps < 1 || static_cast<std::size_t>(NbChamps) > k.Champs.size()) return {};
    const auto* image = static_cast<const unsigned char*>(Image);
    const auto n = static_cast<std::size_t>(NbChamps);
    const CleXi::Place debut = k.Borne(image, n, false);
    const std::uint32_t rangDebut = k.RangDeLieu(debut);
    const Intervalle r{rangDebut, rangDebut + k.EntreLieux(debut, k.Borne(image, n, true, &debut))};
    if (r.Debut < r.Fin) {
        bloc_ = debut.Bloc;
        indice_ = debut.Indice;
        numero_ = k.NumeroEn(debut);
        rang_ = r.Debut;
        version_ = e.Version;
    }
    return r;
}

const void* TIterateurXi::Article() const {
    if (rang_ == 0) return nullptr;
    const EnteteXi& e = *Entete(table_);
    if (e.Version != version_) {
        // Gone, or its number taken since by a new record (not the one the iterator stood on).
        if (!e.EstVivant(numero_)) return nullptr;
        if (numero_ < e.Recreations.size() && e.Recreations[numero_] > version_) return nullptr;
    }
    return e.VueCles.Article(numero_);
}

bool TIterateurXi::Copier(void* Destination) const {
    const void* article = Article();
    if (article == nullptr || Destination == nullptr) return false;
    std::memcpy(Destination, article, Entete(table_)->Taille());
    return true;
}

bool XiParcourir(TypeTableXi H, std::int32_t Cle, TypeRoutineParcoursXi Action, void* DonneeAction,
                 TypeRoutineParcoursXi Filtre, void* DonneeFiltre, bool Sauver) {
    return Parcourir(
        H, Cle, Sauver, [&] { return Filtre == nullptr || Filtre(DonneeFiltre); },
        [&] { return Action != nullptr && Action(DonneeAction); });
}

bool XiParcourirMethode(TypeTableXi H, std::int32_t Cle, void* DonneeAction, TMethode Action, TMethode Filtre,
                        void* DonneeFiltre, bool Sauver) {
    return Parcourir(
        H, Cle, Sauver, [&] { return !Filtre.Assignee() || Filtre(DonneeFiltre) != 0; },
        [&] { return Action.Assignee() && Action(DonneeAction) != 0; });
}

namespace detail {

InfosTableXi XiInfos(TypeTableXi H) {
    InfosTableXi infos;
    if (H == nullptr) return infos;
    const EnteteXi& e = *Entete(H);
    infos.TaillePage = e.TaillePage;
    infos.TailleArticle = e.TailleArticle;
    infos.ArticlesParPage = e.ArticlesParPage;
    infos.NombrePages = static_cast<std::uint32_t>(e.Pages->Nombre());
    infos.CleCourante = e.CleCourante;
    infos.Libres.assign(e.Libres.Elements, e.Libres.Elements + e.Libres.Nombre);
    infos.PositionsSauvees = e.Positions.Nombre();
    for (const CleXi& k : e.Cles)
        infos.LecturePreparee = infos.LecturePreparee && k.LecturePreparee();
    return infos;
}

void XiFixerCapaciteBloc(TypeTableXi H, std::uint32_t Capacite) {
    if (H == nullptr) return;
    for (CleXi& k : Entete(H)->Cles)
        k.FixerCapaciteBloc(Capacite);
}

}  // namespace detail

// Changes by number: the writes of XiAjouter, XiModifier and XiSupprimer from a record image the caller
// gives, leaving the table's position (current number and slot, buffer, current key and rank, position
// stack) as it was, but for the current number that a deletion of the current record clears.

std::uint32_t XiAjouterArticle(TypeTableXi H, const void* Source) {
    if (H == nullptr || Source == nullptr) return Refuser(0u);
    EnteteXi& e = *Entete(H);
    Changeur(e, "XiAjouterArticle");
    const std::uint32_t n = AjouterImage(e, static_cast<const unsigned char*>(Source));
    if (n != 0) detail::XiNoterChangement(H);
    return n;
}

bool XiModifierArticle(TypeTableXi H, std::uint32_t Numero, const void* Source) {
    if (H == nullptr || Source == nullptr) return Refuser(false);
    EnteteXi& e = *Entete(H);
    Changeur(e, "XiModifierArticle");
    if (!ModifierImage(e, Numero, static_cast<const unsigned char*>(Source))) return false;
    detail::XiNoterChangement(H);
    return true;
}

bool XiSupprimerArticle(TypeTableXi H, std::uint32_t Numero) {
    if (H == nullptr) return Refuser(false);
    EnteteXi& e = *Entete(H);
    Changeur(e, "XiSupprimerArticle");
    if (!SupprimerNumero(e, Numero)) return false;
    if (e.NumeroCourant == Numero) {
        e.NumeroCourant = 0;
        e.EmplacementCourant = nullptr;
    }
    detail::XiNoterChangement(H);
    return true;
}
