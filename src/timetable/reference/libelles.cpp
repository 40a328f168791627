/*
 * Holds the student-set label unit (table 24) and the room label unit (table 37) as two instances
 * of one template, plus the operation that sets a resource's label. DefinirLibelle takes the
 * resource's kind from the function installed by DefinirSourceGenreRessource and checks the user's
 * right for that kind. In request mode it then sends the resource's network number with the label;
 * in local mode it creates the row, or replaces the label of the row found by the unique resource
 * key. NetVersLigne and LigneVersNet convert between network numbers and resource record numbers
 * through table 18.
 */
#include "timetable/reference/libelles.h"

#include <cstring>
#include <string>

#include "dataengines/xi/comparateurs_xi.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/global/autorisations.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/reference/unite_reference.h"

namespace cl = champs_libelle;

namespace {
// Index of the resources' replicated table; resource record numbers and network numbers are
// converted through it.
constexpr std::int32_t kRessourcesLibelles = 18;
// Null until installed; while it is null, every label definition gets the kind -1 and is refused.
int (*gSourceGenre)(std::uint32_t) = nullptr;

template <std::int32_t I>
bool DefinirLibelle(TypeCodeTraitement Code, std::uint32_t Ressource, std::string_view Libelle) {
    using Unite = UniteLibelles<I>;
    using U = TUniteReference<Unite>;
    // Resource 0 or a missing source gives -1 without calling the source, so it reaches the
    // default case and is refused.
    const int genre = gSourceGenre != nullptr && Ressource != 0 ? gSourceGenre(Ressource) : -1;
    bool droit = false;
    // Kinds 0 and 1 need no right. Kind 2 needs the diploma right only on table 24 and is free on
    // table 37. Kinds 3 and 4 need the TD and options right on both tables. Kind 5 needs the room
    // right only on table 37.
    switch (genre) {
        case 0:
        case 1:
            droit = true;
            break;
        case 2:
            droit = I != 24 || AutorisationModifierDiplomes();
            break;
        case 3:
        case 4:
            droit = AutorisationModifierTDOptions();
            break;
        case 5:
            droit = I != 37 || AutorisationModifierSalles();
            break;
        default:
            break;
    }
    if (!droit) return false;
    // A resource created in local mode has no network number yet: only a request needs one.
    const std::int32_t numero = reference::EnregistrementVersNumero(kRessourcesLibelles, Ressource);
    TNetXi* ressources = reference::TableReplique(kRessourcesLibelles);
    std::uint32_t lu = 0;
    // An absent resource record is refused here, before any request or row is built.
    if (Unite::Table == nullptr || ressources == nullptr ||
        !ressources->EnregistrementVersArticle(Ressource, lu))
        return false;
    // Only request mode needs the number, so a row created locally and still numbered 0 passes in
    // local mode.
    if (numero == 0 && ModificationsParRequetes()) return false;
    // Cuts the label to 73 characters; an 80-character label keeps its first 73, and a shorter one
    // is kept whole.
    const std::string libelle(Libelle.substr(0, cl::LongueurLibelle));
    TChangementLigne c;
    c.Code = Code;
    c.Table = Unite::Table;
    c.TailleArticle = cl::TailleLigne;
    c.NumeroTable = NumerosTables()[I];
    // Builds the 80-byte request: the label written at offset 0 and the resource's number at 76.
    // The bytes between are left at zero by the assign.
    c.ConstruireRequete = [numero, libelle] {
        TRequeteTraitement r;
        r.Donnees.assign(cl::TailleNet, 0);
        reference::EcrireChaine(r.Donnees.data(), 0, cl::LongueurLibelle, libelle);
        reference::EcrireI32(r.Donnees.data(), 76, numero);
        return r;
    };
    if (ModificationsParRequetes()) {
        // The server answers no number: sent as a change of no local row.
        c.Genre = TypeChangementLigne::Modification;
        return ExecuterChangementLigne(c);
    }
    // Held until the function returns, so it covers both the creation attempt and the fallback
    // replacement.
    TGardeTraitement garde(Code);
    c.Genre = TypeChangementLigne::Creation;
    c.Remplir = [Ressource, libelle] {
        U::NouvelleLigne();
        reference::EcrireI32(Unite::Table, cl::Ressource, static_cast<std::int32_t>(Ressource));
        reference::EcrireChaine(Unite::Table, cl::Libelle, cl::LongueurLibelle, libelle);
    };
    // A failed creation is taken to mean the resource already has a row, because the resource key
    // is unique.
    if (ExecuterChangementLigne(c)) return true;
    // The resource has its row: its label is replaced.
    U::Vider();
    reference::EcrireI32(Unite::Table, cl::Ressource, static_cast<std::int32_t>(Ressource));
    XiChercherParCle(Unite::Table, cl::CleRessource);
    // If no row is found, the answer is still True and nothing changes.
    if (XiStatut != 1) return true;
    c.Genre = TypeChangementLigne::Modification;
    c.Remplir = [libelle] {
        reference::EcrireChaine(Unite::Table, cl::Libelle, cl::LongueurLibelle, libelle);
    };
    // The replacement's result is not checked; local mode answers True from here on.
    ExecuterChangementLigne(c);
    return true;
}
}  // namespace

// Chosen at compile time: index 24 gets the student-set reset, and every other index gets the room
// reset.
template <std::int32_t I>
void (*const UniteLibelles<I>::Reinitialiser)() = I == 24 ? &ReinitialiserLibellesClasses
                                                          : &ReinitialiserLibellesSalles;

// Key 1 is unique and compares the resource as an unsigned number; key 2 is non-unique and
// compares the number as a signed one.
template <std::int32_t I>
void UniteLibelles<I>::DefinirCles() {
    auto* l = static_cast<std::uint8_t*>(Table);
    XiDefinirCle(Table, cl::CleRessource, 1, true);
    XiDefinirChampCle(Table, cl::CleRessource, 1, l + cl::Ressource, 4, ComparerCardinal);
    XiDefinirCle(Table, cl::CleNumero, 1, false);
    XiDefinirChampCle(Table, cl::CleNumero, 1, l + cl::Numero, 4, ComparerLongInt);
}

// A number that table 18 does not know refuses the record and leaves the row unwritten. In the
// tests, for example, 560 × 3 maps to record 3.
template <std::int32_t I>
bool UniteLibelles<I>::NetVersLigne(const void* Net, void* Ligne, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    std::uint32_t ressource = 0;
    if (!reference::NumeroVersEnregistrement(kRessourcesLibelles, reference::LireI32(Net, 0), ressource))
        return false;
    reference::EcrireI32(Ligne, cl::Ressource, static_cast<std::int32_t>(ressource));
    reference::EcrireChaine(Ligne, cl::Libelle, cl::LongueurLibelle,
                            reference::LireChaine(Net, 4, cl::LongueurLibelle));
    return true;
}

template <std::int32_t I>
bool UniteLibelles<I>::LigneVersNet(const void* Ligne, void* Net, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    // Zeroes the whole record so the two padding bytes after the label are always zero.
    std::memset(Net, 0, cl::TailleNet);
    reference::EcrireI32(
        Net, 0,
        reference::EnregistrementVersNumero(
            kRessourcesLibelles, static_cast<std::uint32_t>(reference::LireI32(Ligne, cl::Ressource))));
    reference::EcrireChaine(Net, 4, cl::LongueurLibelle,
                            reference::LireChaine(Ligne, cl::Libelle, cl::LongueurLibelle));
    return true;
}

// Explicit instantiations, so the members defined in this file exist for both tables.
template struct UniteLibelles<24>;
template struct UniteLibelles<37>;

void InstallerUnitesLibelles() {
    InstallerUniteReference<UniteLibellesClasses>();
    InstallerUniteReference<UniteLibellesSalles>();
}

// Passing null removes the source, after which every label definition is refused.
void DefinirSourceGenreRessource(int (*Source)(std::uint32_t Enregistrement)) {
    gSourceGenre = Source;
}

bool SourceGenreRessourceDefinie() {
    return gSourceGenre != nullptr;
}

void ReinitialiserLibellesClasses() {
    ExecuterReinitialisation(kReinitialiserLibellesClasses, {});
}
void ReinitialiserLibellesSalles() {
    ExecuterReinitialisation(kReinitialiserLibellesSalles, {});
}

bool DefinirLibelleClasse(std::uint32_t Ressource, std::string_view Libelle) {
    return DefinirLibelle<24>(kDefinirLibelleClasse, Ressource, Libelle);
}
bool DefinirLibelleSalle(std::uint32_t Ressource, std::string_view Libelle) {
    return DefinirLibelle<37>(kDefinirLibelleSalle, Ressource, Libelle);
}
