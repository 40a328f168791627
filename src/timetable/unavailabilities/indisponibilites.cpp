/*
 * Keeps resource and course unavailabilities in two Xi tables built from one unit template,
 * converts them to and from network records, and edits them through the change path. Key 2 groups
 * each owner's rows by kind, so PositionnerProprietaire finds an owner's run and the walk, the
 * copy and the deletion step through it. The walk and the copy re-read their row by number and
 * re-sync the key position after each step, because the routine or the insertion moves the table.
 * In request mode the copy and deletion send owners' Numeros to the server; in local mode they
 * change rows, note them for the replica and signal.
 */
#include "timetable/unavailabilities/indisponibilites.h"

#include <cstring>

#include "clientserver/data/net_xi.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/trace/trace_module.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/base/unite_table.h"
#include "timetable/courses/memos/fiche_cours.h"
#include "timetable/curricula/outils_curricula.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/resources/ressource.h"

namespace {

constexpr std::int32_t kIndiceCours = 27;

// The table index of the owners of the unavailability table Indice.
constexpr std::int32_t IndiceProprietaires(std::int32_t Indice) {
    // Only table 30 maps to the resources table; 31 and any other index map to kIndiceCours.
    return Indice == kIndiceIndisposRessources ? kIndiceTableRessources : kIndiceCours;
}

// The Xi table of the owners (nullptr when not declared).
TypeTableXi TableProprietaires(std::int32_t IndiceOwner) {
    if (IndiceOwner == kIndiceTableRessources) return URessource::Table;
    TNetXi* t = TableReseauReplique(IndiceOwner);
    return t != nullptr ? t->Table() : nullptr;
}

// Reads the owner Enregistrement in its table (which moves to it); its Numero, 0 when it does not exist.
std::uint32_t LireProprietaire(std::int32_t IndiceOwner, std::uint32_t Enregistrement) {
    TypeTableXi t = TableProprietaires(IndiceOwner);
    // Record 0 and a failed read both give 0, which callers take as a missing owner.
    if (t == nullptr || Enregistrement == 0 || !XiLireNumero(t, Enregistrement)) return 0;
    std::uint32_t n = 0;
    std::memcpy(&n, t, 4);
    return n;
}

template <std::int32_t Indice>
TypeTableXi TableDe() {
    return UIndisponibilite<Indice>::Table;
}

// Positions key 2 of the table on the first row of (Proprietaire, Genre) or after; True when a row is current
// and belongs to Proprietaire.
bool PositionnerProprietaire(TypeTableXi Table, std::uint32_t Proprietaire, std::uint8_t Genre) {
    auto* l = static_cast<TypeArticleIndisponibilite*>(Table);
    l->Proprietaire = Proprietaire;
    l->Genre = Genre;
    XiChercherParCle(Table, kCleIndispoProprietaire);
    // The kind is not checked: with Genre 0 this lands on the owner's first row of any kind, and a
    // row found may already belong to the next owner.
    return XiStatut > 0 && l->Proprietaire == Proprietaire;
}

}  // namespace

// Chosen at compile time: table 30 resets the resource unavailabilities, every other instantiation
// the course ones.
template <std::int32_t Indice>
void (*const UIndisponibilite<Indice>::Reinitialiser)() = Indice == kIndiceIndisposRessources
                                                              ? &ReinitialiserIndisponibilitesRessource
                                                              : &ReinitialiserIndisponibilitesCours;

template <std::int32_t Indice>
void UIndisponibilite<Indice>::DefinirCles() {
    TypeArticleIndisponibilite* l = Ligne();
    // Owner then kind, both compared unsigned, so one owner's rows sort together with kind 0
    // before kind 1.
    XiDefinirCle(Table, kCleIndispoProprietaire, 2, false);
    XiDefinirChampCle(Table, kCleIndispoProprietaire, 1, &l->Proprietaire, 4, ComparerCardinal);
    XiDefinirChampCle(Table, kCleIndispoProprietaire, 2, &l->Genre, 1, ComparerOctet);
}

template <std::int32_t Indice>
void UIndisponibilite<Indice>::Declarer() {
    // Sets the layout NetVersLigne reads: 20 bytes for bases this check puts below 3.0.0, else 24.
    TailleNet = EstVersionInferieureA(reference::VersionBase(), 3, 0, 0, 0, 3) ? 20 : 24;
    TUniteTable<UIndisponibilite>::Declarer();
}

template <std::int32_t Indice>
bool UIndisponibilite<Indice>::NetVersLigne(const void* Net, void* Ligne_, std::uint32_t Numero,
                                            TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const std::uint8_t*>(Net);
    const std::uint32_t proprietaire =
        EnregistrementDeReference(IndiceProprietaires(Indice), curricula::LireCardinal(n));
    // An owner Numero without a local record refuses the whole record.
    if (proprietaire == 0) return false;
    auto* l = static_cast<TypeArticleIndisponibilite*>(Ligne_);
    *l = TypeArticleIndisponibilite{};
    l->Numero = static_cast<std::int32_t>(Numero);
    l->Proprietaire = proprietaire;
    const bool ancien = TailleNet < 24;
    // Old records have no kind, so the places follow the owner directly: first place at +4 with 20
    // bytes, at +8 with 24.
    const std::uint8_t* p = ancien ? n + 4 : n + 8;
    l->Genre = ancien ? kGenreIndisponibilite : n[4];
    l->PremierePlace = curricula::LireEntier(p);
    l->DernierePlace = curricula::LireEntier(p + 4);
    std::memcpy(l->Semaines.Octets.data(), p + 8, 7);
    return true;
}

template <std::int32_t Indice>
bool UIndisponibilite<Indice>::LigneVersNet(const void* Ligne_, void* Net, std::uint32_t Numero,
                                            TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    auto* l = static_cast<TypeArticleIndisponibilite*>(const_cast<void*>(Ligne_));
    // Always built in the 24-byte layout and zeroed, so the padding bytes go out as zeros.
    std::uint8_t image[24] = {};
    // The owner leaves as its Numero, not its record number: record prof with Numero 1000 writes
    // 1000 at +0.
    curricula::EcrireCardinal(image, ReferenceDEnregistrement(IndiceProprietaires(Indice), l->Proprietaire));
    image[4] = l->Genre;
    curricula::EcrireEntier(image + 8, l->PremierePlace);
    curricula::EcrireEntier(image + 12, l->DernierePlace);
    std::memcpy(image + 16, l->Semaines.Octets.data(), 7);
    // At most 24 bytes go out; with TailleNet at 20 only the first 20 bytes of this image are
    // copied.
    std::memcpy(Net, image, static_cast<std::size_t>(std::min(TailleNet, 24)));
    l->Numero = static_cast<std::int32_t>(Numero);
    return true;
}

template struct UIndisponibilite<kIndiceIndisposRessources>;
template struct UIndisponibilite<kIndiceIndisposCours>;

bool TrouverIndisponibiliteRessourceParNumero(std::uint32_t Numero) {
    return TUniteTable<VelDisponibiliteRessource>::TrouverParNumero(Numero);
}
bool TrouverIndisponibiliteCoursParNumero(std::uint32_t Numero) {
    return TUniteTable<VelDisponibiliteCours>::TrouverParNumero(Numero);
}

void ReinitialiserIndisponibilitesRessource() {
    ExecuterReinitialisation(kReinitialiserIndisposRessources, {});
}
void ReinitialiserIndisponibilitesCours() {
    ExecuterReinitialisation(kReinitialiserIndisposCours, {});
}

bool ParcourirIndisponibilitesRessource(TypeRoutineIndisponibilite Routine, void* Donnee, std::uint8_t Genre,
                                        const TypeDomaineHebdomadaire& Semaines, bool Toutes) {
    TypeTableXi t = VelDisponibiliteRessource::Table;
    if (t == nullptr || URessource::Table == nullptr || Routine == nullptr) return false;
    const std::uint32_t ressource = XiNumeroCourant(URessource::Table);
    const std::uint32_t courante = XiNumeroCourant(t);
    auto* l = VelDisponibiliteRessource::Ligne();
    bool resultat = false;
    // Its result is ignored: the loop re-checks status, kind and owner, and ends at once for an
    // owner with no rows of this kind.
    PositionnerProprietaire(t, ressource, Genre);
    while (!resultat && XiStatut > 0 && l->Genre == Genre && l->Proprietaire == ressource) {
        // The row's weeks intersected with those asked for; a row in weeks 1 to 10 asked about
        // weeks 11 to 19 is skipped unless Toutes.
        if (Toutes || !(l->Semaines * Semaines).EstVide()) {
            const std::uint32_t rangee = XiNumeroCourant(t);
            resultat = Routine(Donnee);
            // The routine may move the resources table; the resource is made current again for the
            // next call.
            XiLireNumero(URessource::Table, ressource);
            // A row the routine deleted leaves no place to go on from: the walk ends there.
            if (!XiLireNumero(t, rangee)) break;
            // Reading by number loses the key 2 position; this restores it so XiSuivant steps on
            // from the visited row.
            XiRangCourant(t, kCleIndispoProprietaire);
        }
        XiSuivant(t, kCleIndispoProprietaire);
    }
    XiLireNumero(URessource::Table, ressource);
    XiLireNumero(t, courante);
    return resultat;
}

namespace {

template <std::int32_t Indice>
bool CopierLocal(std::uint32_t Source, std::uint32_t Cible) {
    TypeTableXi t = TableDe<Indice>();
    if (t == nullptr) return true;
    auto* l = UIndisponibilite<Indice>::Ligne();
    // Kind 0 is the lowest, so every row of the source, of any kind, is walked.
    PositionnerProprietaire(t, Source, 0);
    while (XiStatut > 0 && l->Proprietaire == Source) {
        const std::uint32_t rangee = XiNumeroCourant(t);
        // The copy is made in the row buffer from the current source row and added as a new
        // record.
        l->Proprietaire = Cible;
        if (XiAjouter(t)) NoterChangementReplique(GM_Creation, Indice);
        // Adding moved the table to the copy; re-reading the source row and its key position lets
        // the walk continue. A copy sorts into the target's run, which is the source's own run
        // only when both are the same owner.
        XiLireNumero(t, rangee);
        XiRangCourant(t, kCleIndispoProprietaire);
        XiSuivant(t, kCleIndispoProprietaire);
    }
    // One signal for the whole copy, sent even when the source had no rows.
    SignalerModification();
    return true;
}

template <std::int32_t Indice>
void SupprimerLocal(std::uint32_t Proprietaire) {
    TypeTableXi t = TableDe<Indice>();
    if (t == nullptr) return;
    // Each pass takes the owner's first remaining row, so no next position is needed after a
    // deletion.
    while (PositionnerProprietaire(t, Proprietaire, 0)) {
        NoterChangementReplique(GM_Suppression, Indice);
        // A failed deletion would find the same row again on every pass; the loop stops instead.
        if (!XiSupprimer(t)) break;
        SignalerModification();
    }
}

}  // namespace

bool CopierIndisponibilites(std::int32_t Table, std::uint32_t Source, std::uint32_t Cible) {
    TGardeTraitement garde(kCopierIndisponibilites);
    // The copies of a row land in the run of the source being walked: the walk would never end.
    if (Source == Cible) return false;
    const bool ressources = Table == kIndiceIndisposRessources;
    const std::int32_t proprietaires = ressources ? kIndiceTableRessources : kIndiceCours;
    // Request mode changes nothing locally; reading both owners leaves the owner table on the
    // target.
    if (ModificationsParRequetes()) {
        const std::uint32_t source = LireProprietaire(proprietaires, Source);
        const std::uint32_t cible = LireProprietaire(proprietaires, Cible);
        if (source == 0 || cible == 0) return false;
        std::uint8_t d[12] = {};
        d[0] = static_cast<std::uint8_t>(ressources ? kIndiceIndisposRessources : kIndiceIndisposCours);
        curricula::EcrireCardinal(d + 4, source);
        curricula::EcrireCardinal(d + 8, cible);
        return EnvoyerRequeteAuServeur(kCopierIndisponibilites, 0, 12, d, 0) != 0;
    }
    // Local mode uses the record numbers as given, without checking that the owners exist.
    return ressources ? CopierLocal<kIndiceIndisposRessources>(Source, Cible)
                      : CopierLocal<kIndiceIndisposCours>(Source, Cible);
}

bool SupprimerIndisponibilites(std::uint32_t Proprietaire, std::int32_t Table) {
    TGardeTraitement garde(kSupprimerIndisponibilites);
    const bool ressources = Table == kIndiceIndisposRessources;
    // Checked in both modes, so an unknown owner answers False before any request or deletion.
    const std::uint32_t numero =
        LireProprietaire(ressources ? kIndiceTableRessources : kIndiceCours, Proprietaire);
    if (numero == 0) return false;
    if (ModificationsParRequetes()) {
        std::uint8_t d[8] = {};
        curricula::EcrireCardinal(d, numero);
        d[4] = static_cast<std::uint8_t>(ressources ? kIndiceIndisposRessources : kIndiceIndisposCours);
        return EnvoyerRequeteAuServeur(kSupprimerIndisponibilites, 0, 8, d, 0) != 0;
    }
    if (ressources)
        SupprimerLocal<kIndiceIndisposRessources>(Proprietaire);
    else
        SupprimerLocal<kIndiceIndisposCours>(Proprietaire);
    return true;
}

namespace {

using TVisiteOccupation = std::function<void(const TIndisponibiliteOccupation&)>;

// Adapts the raw walk routine: Donnee is the visitor passed by
// ParcourirIndisponibilitesOccupation, fed a copy of the current .IRS row.
bool VisiterOccupation(void* Donnee) {
    const TypeArticleIndisponibilite& l = *VelDisponibiliteRessource::Ligne();
    TIndisponibiliteOccupation i;
    i.Genre = l.Genre;
    i.Semaines = l.Semaines;
    i.PremierePlace = l.PremierePlace;
    i.DernierePlace = l.DernierePlace;
    (*static_cast<const TVisiteOccupation*>(Donnee))(i);
    return false;
}

template <std::int32_t Indice>
void Installer() {
    using T = TUniteTable<UIndisponibilite<Indice>>;
    RoutinesTables()[Indice] = TRoutinesTable{&UIndisponibilite<Indice>::Declarer, &T::Creer, &T::Liberer,
                                              &T::SauverCurseur, &T::RestaurerCurseur};
}

}  // namespace

void ParcourirIndisponibilitesOccupation(const TVisiteOccupation& Visiter) {
    // Its content never matters: Toutes is true, so the week filter is skipped.
    const TypeDomaineHebdomadaire toutes;
    void* donnee = const_cast<TVisiteOccupation*>(&Visiter);
    ParcourirIndisponibilitesRessource(&VisiterOccupation, donnee, 0, toutes, true);
    ParcourirIndisponibilitesRessource(&VisiterOccupation, donnee, kGenreIndisponibilite, toutes, true);
}

void InstallerUnitesIndisponibilites() {
    // The lambda runs on the first call only; later calls re-install the routines without tracing.
    static const bool initialise = [] {
        for (const char* unite : {"VelDisponibiliteRessource", "VelDisponibiliteCours", "VelAutorisation"})
            TracerModule(TexteInitialisationModule(unite));
        return true;
    }();
    (void)initialise;
    Installer<kIndiceIndisposRessources>();
    Installer<kIndiceIndisposCours>();
}

void FinaliserUnitesIndisponibilites() {
    // Traced in the reverse order of the initialisation.
    for (const char* unite : {"VelDisponibiliteCours", "VelDisponibiliteRessource"})
        TracerModule(TexteFinalisationModule(unite));
}
