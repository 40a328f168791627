/*
 * Converts the sites and travel-times tables between their replica rows and their network records,
 * and defines the keys of both tables. Travel records name their sites by identifier. The
 * conversions turn identifiers into site record numbers through key 1 of the sites table
 * (SiteDeIdentifiant), and turn record numbers back through TSites::IdentifiantSite. Reading a
 * network record raises the table's counter, so a later local creation, which takes counter + 1 as
 * its identifier, comes after every identifier received. The file also turns a travel value into
 * grid places and ban days.
 */
#include "timetable/sites/site.h"

#include <cstring>

#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/tables_replique.h"
#include "timetable/resources/unite_ligne.h"
#include "timetable/sites/sites.h"

namespace {

using RSite = TRoutinesUnite<USite, TypeArticleSite, kIndiceTableSites>;
using RTrajet = TRoutinesUnite<UTrajetSite, TypeArticleTrajetSite, kIndiceTableTrajets>;

// The 4 bytes are decoded unsigned and reinterpreted as signed, so a ban value such as 0x80000001
// on the wire arrives as the negative constant.
std::int32_t Lire32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(DecoderFixe32(p));
}
void Ecrire32(std::uint8_t* p, std::int32_t v) {
    EncoderFixe32(p, static_cast<std::uint32_t>(v));
}

// Only raises the counter. With a counter of 5, reading identifier 3 leaves 5 and reading 9 sets
// 9.
void ReleverCompteur(std::int32_t Indice, std::int32_t Identifiant) {
    std::int32_t& c = CompteursTables()[static_cast<std::size_t>(Indice)];
    if (Identifiant > c) c = Identifiant;
}

}  // namespace

// The product is computed in 64 bits, so a large minute value times the places per hour cannot
// overflow before the division. Every negative value is a ban and gives 0.
std::int32_t PlacesDuTrajet(std::int32_t Valeur, std::int32_t PlacesParHeure) {
    if (Valeur < 0) return 0;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(Valeur) * PlacesParHeure / 60);
}

// The three week bans are matched before the general rule, because negating them would not give 7,
// 14 or 28. Any other negative -n gives n days, so -3 gives 3.
std::int32_t JoursDInterdiction(std::int32_t Valeur) {
    if (Valeur >= 0) return 0;
    if (Valeur == kTrajetInterditUneSemaine) return 7;
    if (Valeur == kTrajetInterditDeuxSemaines) return 14;
    if (Valeur == kTrajetInterditQuatreSemaines) return 28;
    return -Valeur;
}

// .SIT

void USite::Creer() {
    RSite::Creer();
    TypeArticleSite* l = Ligne();
    // The key fields are addresses inside the table's current row. A search fills those fields of
    // Ligne() and then searches by key number, as SiteDeIdentifiant does with key 1.
    XiDefinirCle(Table, 1, 1, true);
    XiDefinirChampCle(Table, 1, 1, &l->Identifiant, 4, ComparerCardinal);
    XiDefinirCle(Table, 2, 1, false);
    XiDefinirChampCle(Table, 2, 1, &l->Numero, 4, ComparerLongInt);
    XiDefinirCle(Table, 3, 1, true);
    XiDefinirChampCle(Table, 3, 1, &l->Nom, TTexteCourt<30>::Taille, ComparerChaineCourte);
}
// After a load, the sites are reset only when RSite::ReinitialisationPermise allows it.
bool USite::ApresChargement() {
    if (RSite::ReinitialisationPermise()) ObtenirSites().ReinitialiserSites();
    return false;
}

// A deletion carries no record, so nothing is converted. Otherwise the row takes the given record
// number, then the identifier at +0, the name at +4 and the colour at +36.
bool USite::NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const std::uint8_t*>(Net);
    auto* l = static_cast<TypeArticleSite*>(Ligne);
    l->Numero = static_cast<std::int32_t>(Numero);
    l->Identifiant = Lire32(n);
    l->Nom.Lire(n + 4);
    l->Couleur = Lire32(n + 36);
    ReleverCompteur(kIndiceCompteurSites, l->Identifiant);
    return true;
}

// The 40-byte record is zeroed first, so byte 35, which no field writes, and any unused name bytes
// go out as zeros. A nonzero Numero is also stored back into the row through the const_cast.
bool USite::LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    auto* n = static_cast<std::uint8_t*>(Net);
    auto* l = static_cast<TypeArticleSite*>(const_cast<void*>(Ligne));
    std::memset(n, 0, TailleNet);
    Ecrire32(n, l->Identifiant);
    l->Nom.Ecrire(n + 4);
    Ecrire32(n + 36, l->Couleur);
    if (Numero != 0) l->Numero = static_cast<std::int32_t>(Numero);
    return true;
}

// The cursor is saved and restored around the key-1 search, so callers keep their current row. The
// site is taken only when XiStatut is 1, and the function returns 0 while the table is not
// created.
std::uint32_t SiteDeIdentifiant(std::int32_t Identifiant) {
    if (USite::Table == nullptr) return 0;
    XiSauverPointeur(USite::Table);
    USite::Ligne()->Identifiant = Identifiant;
    XiChercherParCle(USite::Table, 1);
    const std::uint32_t site = XiStatut == 1 ? XiNumeroCourant(USite::Table) : 0;
    XiRestaurerPointeur(USite::Table);
    return site;
}

// .TSI

void UTrajetSite::Creer() {
    // Keys 3 and 4 hold the site pair in both orders. SupprimerSite uses them to find the travels
    // leaving and the travels reaching a site.
    RTrajet::Creer();
    TypeArticleTrajetSite* l = Ligne();
    XiDefinirCle(Table, 1, 1, true);
    XiDefinirChampCle(Table, 1, 1, &l->Identifiant, 4, ComparerCardinal);
    XiDefinirCle(Table, 2, 1, false);
    XiDefinirChampCle(Table, 2, 1, &l->Numero, 4, ComparerLongInt);
    XiDefinirCle(Table, 3, 2, true);
    XiDefinirChampCle(Table, 3, 1, &l->SiteA, 4, ComparerCardinal);
    XiDefinirChampCle(Table, 3, 2, &l->SiteB, 4, ComparerCardinal);
    XiDefinirCle(Table, 4, 2, false);
    XiDefinirChampCle(Table, 4, 1, &l->SiteB, 4, ComparerCardinal);
    XiDefinirChampCle(Table, 4, 2, &l->SiteA, 4, ComparerCardinal);
}
bool UTrajetSite::ApresChargement() {
    if (RTrajet::ReinitialisationPermise()) ObtenirSites().ReinitialiserTrajets();
    return false;
}

// The counter is raised before the sites are looked up, so a record refused for an unknown site
// still raises it. When either identifier resolves to no site, false is returned and the row is
// left unwritten.
bool UTrajetSite::NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const std::uint8_t*>(Net);
    auto* l = static_cast<TypeArticleTrajetSite*>(Ligne);
    const std::int32_t identifiant = Lire32(n);
    ReleverCompteur(kIndiceCompteurTrajets, identifiant);
    const std::uint32_t a = SiteDeIdentifiant(Lire32(n + 4));
    const std::uint32_t b = SiteDeIdentifiant(Lire32(n + 8));
    if (a == 0 || b == 0) return false;
    l->Numero = static_cast<std::int32_t>(Numero);
    l->Identifiant = identifiant;
    l->SiteA = static_cast<std::int32_t>(a);
    l->SiteB = static_cast<std::int32_t>(b);
    l->Valeur = Lire32(n + 12);
    return true;
}

// Each site record number is sent as that site's identifier; a site with no row goes out as
// identifier 0. All 16 bytes are written, so no zeroing is needed.
bool UTrajetSite::LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    auto* n = static_cast<std::uint8_t*>(Net);
    auto* l = static_cast<TypeArticleTrajetSite*>(const_cast<void*>(Ligne));
    const TSites& sites = ObtenirSites();
    Ecrire32(n, l->Identifiant);
    Ecrire32(n + 4, sites.IdentifiantSite(static_cast<std::uint32_t>(l->SiteA)));
    Ecrire32(n + 8, sites.IdentifiantSite(static_cast<std::uint32_t>(l->SiteB)));
    Ecrire32(n + 12, l->Valeur);
    if (Numero != 0) l->Numero = static_cast<std::int32_t>(Numero);
    return true;
}
