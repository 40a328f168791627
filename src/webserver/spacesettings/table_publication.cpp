/*
 * Binds the publication node table to the replica's generic table unit. It declares the table's
 * keys, converts each row to and from its fixed network form, and tracks the highest node number
 * seen. It also offers two kinds of search by node number or by parent, name and index: one moves
 * the cursor and one leaves it alone. The network layer calls the converters on loads and
 * modification orders, and each decoded row raises the shared highest number that creations read.
 * The unit's Reinitialiser hook points at the reset check, which runs whatever step
 * DefinirEtapeReinitialisationPublication installed.
 */
#include "webserver/spacesettings/table_publication.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>

#include "clientserver/codec/protocole.h"
#include "clientserver/data/net_base.h"
#include "foundation/serialization/codage_fixe.h"
#include "foundation/serialization/texte_court_fixe.h"
#include "timetable/base/declarations_table.h"
#include "timetable/base/unite_table.h"
#include "webserver/spacesettings/controle_arbre_publication.h"

namespace {

// Raised by every row read (modification orders, loads) and every creation; read by the creations. Atomic:
// it belongs to the table, not to a caller.
std::atomic<std::int32_t>& NumeroPlusHaut() {
    static std::atomic<std::int32_t> numero{0};
    return numero;
}

// Returns a reference so that the setter and the reset check share one pointer. It is nullptr
// until a step is installed, and while it is nullptr the reset does nothing.
void (*&EtapeReinitialisation())() {
    static void (*etape)() = nullptr;
    return etape;
}

// The step is skipped only when network base 0 exists and carries the no-tree option. When that
// base is absent, the step still runs.
void ReinitialiserArbre() {
    const TNetBase* base = NetBaseZero();
    if (base != nullptr && (base->Options & kOptionSansArbrePublication) != 0) return;
    if (EtapeReinitialisation() != nullptr) EtapeReinitialisation()();
}

// Network row offsets.
constexpr std::size_t kNetNumero = 0, kNetParent = 4, kNetNom = 8, kNetIndex = 40, kNetValeur = 44,
                      kNetDefaut = 300, kNetGenre = 556, kNetActif = 557, kNetModifie = 558;

// Describes the table to the generic unit: its network size, its key count and the key layout
// defined below.
struct UnitePublication : TDeclarationsTable<TNoeudPublication, kNumeroTablePublication> {
    static constexpr std::int32_t TailleNet = kTailleReseauPublication;
    static constexpr std::int32_t NombreCles = 5;
    static inline void (*Reinitialiser)() = &ReinitialiserArbre;

    // Keys 2 and 3 are unique, so two siblings may share a name only with different indexes. Keys
    // 4 and 5 allow duplicates. Each XiDefinirCle call gives the key's field count, and that count
    // must match the XiDefinirChampCle calls that follow it.
    static void DefinirCles() {
        TNoeudPublication* l = Ligne();
        XiDefinirCle(Table, 2, 1, true);
        XiDefinirChampCle(Table, 2, 1, &l->NumeroNoeud, 4, ComparerLongInt);
        XiDefinirCle(Table, 3, 3, true);
        XiDefinirChampCle(Table, 3, 1, &l->Parent, 4, ComparerLongInt);
        XiDefinirChampCle(Table, 3, 2, l->Nom, sizeof l->Nom, ComparerChaineCourte);
        XiDefinirChampCle(Table, 3, 3, &l->Index, 4, ComparerLongInt);
        XiDefinirCle(Table, 4, 1, false);
        XiDefinirChampCle(Table, 4, 1, &l->Parent, 4, ComparerLongInt);
        XiDefinirCle(Table, 5, 2, false);
        XiDefinirChampCle(Table, 5, 1, &l->Parent, 4, ComparerLongInt);
        XiDefinirChampCle(Table, 5, 2, l->Nom, sizeof l->Nom, ComparerChaineCourte);
    }

    // Adapters with the signature the unit expects, forwarding to the exported converters.
    static bool NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre) {
        return ReseauVersNoeud(Net, Ligne, Numero, Genre);
    }
    static bool LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre) {
        return NoeudVersReseau(Ligne, Net, Numero, Genre);
    }
};

// Ties the unit's tag to ".PSI", so changing either one fails the build.
static_assert(std::string_view(UnitePublication::Tag) == ".PSI");

using Unite = TUniteTable<UnitePublication>;

}  // namespace

TNoeudPublication* TablePublication() {
    return UnitePublication::Ligne();
}
TypeTableXi TableXiPublication() {
    return UnitePublication::Table;
}

void InstallerTablePublication() {
    // Overwrites whatever routines the slot at the table's index held before.
    RoutinesTables()[UnitePublication::IndiceTable] =
        TRoutinesTable{&DeclarerTablePublication, &CreerTablePublication, &LibererTablePublication,
                       &EmpilerPositionTablePublication, &DepilerPositionTablePublication};
}

void DeclarerTablePublication() {
    Unite::Declarer();
}

void CreerTablePublication() {
    Unite::Creer();
    // The new table is empty, so the highest number restarts at 0 and a first creation gets 1.
    NumeroPlusHaut().store(0);
    OublierLignesHorsArbreSignalees();
}

void LibererTablePublication() {
    Unite::Liberer();
}

bool TablePublicationExiste() {
    return UnitePublication::Table != nullptr;
}

void EmpilerPositionTablePublication() {
    Unite::SauverCurseur();
}

void DepilerPositionTablePublication() {
    Unite::RestaurerCurseur();
}

std::int32_t NumeroNoeudLePlusHaut() {
    return NumeroPlusHaut().load();
}

// Raises the highest number without a lock. On a failed exchange, vu is reloaded and the loop
// retries only while Numero is still higher. Example: with the highest at 7, calls with 12 and 9
// leave 12 whichever runs first.
void NoterNumeroNoeud(std::int32_t Numero) {
    std::atomic<std::int32_t>& plusHaut = NumeroPlusHaut();
    std::int32_t vu = plusHaut.load();
    while (vu < Numero && !plusHaut.compare_exchange_weak(vu, Numero)) {
    }
}

bool ReseauVersNoeud(const void* Net, void* Ligne, std::uint32_t, std::uint8_t Genre) {
    // On a deletion nothing is decoded, and the row buffer is left as it is.
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const std::uint8_t*>(Net);
    auto* l = static_cast<TNoeudPublication*>(Ligne);
    l->NumeroNoeud = static_cast<std::int32_t>(DecoderFixe32(n + kNetNumero));
    l->Parent = static_cast<std::int32_t>(DecoderFixe32(n + kNetParent));
    // Texts are passed through a read and a rewrite rather than a raw copy, and each is bounded by
    // its field size.
    EcrireTexteCourtFixe(l->Nom, kTailleNomNoeud, LireTexteCourtFixe(n + kNetNom, kTailleNomNoeud));
    l->Index = static_cast<std::int32_t>(DecoderFixe32(n + kNetIndex));
    EcrireTexteCourtFixe(l->Valeur, kTailleValeurNoeud,
                         LireTexteCourtFixe(n + kNetValeur, kTailleValeurNoeud));
    EcrireTexteCourtFixe(l->ValeurDefaut, kTailleValeurNoeud,
                         LireTexteCourtFixe(n + kNetDefaut, kTailleValeurNoeud));
    l->Genre = n[kNetGenre];
    l->Actif = n[kNetActif];
    l->Modifie = n[kNetModifie];
    // Every decoded row raises the highest number, whether it comes from a load or a modification
    // order, so a later creation does not reuse its number.
    NoterNumeroNoeud(l->NumeroNoeud);
    return true;
}

bool NoeudVersReseau(const void* Ligne, void* Net, std::uint32_t, std::uint8_t Genre) {
    if (Genre == GM_Suppression) return true;
    const auto* l = static_cast<const TNoeudPublication*>(Ligne);
    auto* n = static_cast<std::uint8_t*>(Net);
    // The buffer is zeroed first so that the padding bytes and the unused tail of each text field
    // go out as zero.
    std::memset(n, 0, kTailleReseauPublication);
    EncoderFixe32(n + kNetNumero, static_cast<std::uint32_t>(l->NumeroNoeud));
    EncoderFixe32(n + kNetParent, static_cast<std::uint32_t>(l->Parent));
    EcrireTexteCourtFixe(n + kNetNom, kTailleNomNoeud, LireTexteCourtFixe(l->Nom, kTailleNomNoeud));
    EncoderFixe32(n + kNetIndex, static_cast<std::uint32_t>(l->Index));
    EcrireTexteCourtFixe(n + kNetValeur, kTailleValeurNoeud,
                         LireTexteCourtFixe(l->Valeur, kTailleValeurNoeud));
    EcrireTexteCourtFixe(n + kNetDefaut, kTailleValeurNoeud,
                         LireTexteCourtFixe(l->ValeurDefaut, kTailleValeurNoeud));
    n[kNetGenre] = l->Genre;
    n[kNetActif] = l->Actif;
    n[kNetModifie] = l->Modifie;
    return true;
}

bool TrouverNoeudParNumero(std::uint32_t Numero) {
    return Unite::TrouverParNumero(Numero);
}

// The buffer is zeroed first so that fields outside the chosen key hold no leftover values.
// Example: (5, "", 0) looks up node 5 by key 2, while (5, "", 1) searches key 3 for parent 5 with
// an empty name and index 1.
bool PositionnerNoeud(std::int32_t Parent, std::string_view Nom, std::int32_t Index) {
    TNoeudPublication* l = TablePublication();
    if (l == nullptr) return false;
    std::memset(l, 0, sizeof *l);
    if (Nom.empty() && Index == 0) {
        l->NumeroNoeud = Parent;
        XiChercherParCle(UnitePublication::Table, 2);
        if (XiStatut == 1) return true;
    } else {
        l->Parent = Parent;
        EcrireTexteCourtFixe(l->Nom, kTailleNomNoeud, Nom);
        l->Index = Index;
        XiChercherParCle(UnitePublication::Table, 3);
        if (XiStatut == 1) return true;
    }
    // On a miss, the buffer is cleared again and record 0 is read, so the search image is not left
    // in place as a row.
    std::memset(l, 0, sizeof *l);
    XiLireNumero(UnitePublication::Table, 0);
    return false;
}

// Builds the search image on the stack and asks a reader for the first match, so the table's
// buffer and cursor are never touched. The key is chosen as in PositionnerNoeud.
TLigneLue<TNoeudPublication> NoeudLu(std::int32_t Parent, std::string_view Nom, std::int32_t Index) {
    TNoeudPublication image{};
    if (Nom.empty() && Index == 0) {
        image.NumeroNoeud = Parent;
        return UnitePublication::Lecteur().Premiere(2, image);
    }
    image.Parent = Parent;
    EcrireTexteCourtFixe(image.Nom, kTailleNomNoeud, Nom);
    image.Index = Index;
    return UnitePublication::Lecteur().Premiere(3, image);
}

TLecteurLignes<TNoeudPublication> LecteurPublication() {
    return UnitePublication::Lecteur();
}

// Takes effect at the next reset; passing nullptr turns the step off.
void DefinirEtapeReinitialisationPublication(void (*Etape)()) {
    EtapeReinitialisation() = Etape;
}
