/*
 * Keeps the enrolments table: it turns 12-byte network records into rows and back, defines the
 * four keys, and answers lookups and walks between students and their diplomas, parts and options.
 * Reading a record resolves the resource's network number through the resources' find-by-number
 * key, and the student's through EleveParNumero. Writing maps the record numbers back with
 * NumeroReseauRessource and NumeroEleve. Walks first gather record numbers by prefix reads on key
 * 3 or key 2, then drop rows no longer present, then make each row current under a guard that puts
 * the position back on leaving, even on an early return.
 */
#include "timetable/students/relation_eleve.h"

#include <cstring>
#include <vector>

#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/students/eleve.h"

namespace {

// Offsets in the 12-byte network record: the kind byte at 0 with three zero bytes after it, then
// the resource's network number at 4 and the student's at 8.
constexpr std::size_t oGenre = 0, oRessource = 4, oEleve = 8;

// Only diplomas, parts and options can hold enrolments. Any other kind, groups included, is
// refused by NetVersLigne and gives empty results in the lookups and walks.
bool GenreEnsemble(TypeGenreRessource Genre) {
    return Genre == GR_Diplome || Genre == GR_Partie || Genre == GR_Option;
}

// Saves a table's current row on its position stack and reads it again on leaving: around the walks that
// call a routine with each visited row current.
class TGardeXi {
  public:
    // A null table makes the guard do nothing both on entry and on exit, so a save is never left
    // without its restore.
    explicit TGardeXi(TypeTableXi Table) : table_(Table) {
        if (table_ != nullptr) XiSauverPointeur(table_);
    }
    ~TGardeXi() {
        if (table_ != nullptr) XiRestaurerPointeur(table_);
    }
    TGardeXi(const TGardeXi&) = delete;
    TGardeXi& operator=(const TGardeXi&) = delete;

  private:
    TypeTableXi table_;
};

// Pairs SauverRessourceCourante with RestaurerRessourceCourante, so the caller's current resource
// comes back after a walk even when the routine stops it early.
class TGardeRessourceCourante {
  public:
    TGardeRessourceCourante() { SauverRessourceCourante(); }
    ~TGardeRessourceCourante() { RestaurerRessourceCourante(); }
    TGardeRessourceCourante(const TGardeRessourceCourante&) = delete;
    TGardeRessourceCourante& operator=(const TGardeRessourceCourante&) = delete;
};

// The resources of the student's enrolments of kind Genre, in key 3 order.
std::vector<std::uint32_t> RessourcesDeLEleve(std::uint32_t Eleve, TypeGenreRessource Genre) {
    std::vector<std::uint32_t> ressources;
    // Record number 0 is no student, so the answer is empty without any read.
    if (Eleve == 0) return ressources;
    TypeArticleRelationEleve image{};
    image.Eleve = static_cast<std::int32_t>(Eleve);
    image.Genre = Genre;
    // Egales on the first 2 fields of key 3 (Eleve, Genre) yields every enrolment of that student
    // and kind. Because Ressource is the key's third field, the rows come out ordered by resource
    // record number.
    for (const TLigneLue<TypeArticleRelationEleve> l :
         URelationEleve::Lecteur().Egales(kCleRelationEleveEleve, image, 2))
        ressources.push_back(static_cast<std::uint32_t>(l->Ressource));
    return ressources;
}

// The students enrolled with kind Genre in the resource, in key 2 order.
std::vector<std::uint32_t> ElevesDeLaRessource(TypeGenreRessource Genre, std::uint32_t Ressource) {
    std::vector<std::uint32_t> eleves;
    TypeArticleRelationEleve image{};
    image.Genre = Genre;
    image.Ressource = static_cast<std::int32_t>(Ressource);
    // Prefix Genre, Ressource of key 2; Eleve, its third field, orders the students by record
    // number.
    for (const TLigneLue<TypeArticleRelationEleve> l :
         URelationEleve::Lecteur().Egales(kCleRelationEleveGenreRessource, image, 2))
        eleves.push_back(static_cast<std::uint32_t>(l->Eleve));
    return eleves;
}

bool ParcourirEnsemblesEleve(std::uint32_t Eleve, TypeGenreRessource Genre, TypeRoutineRessource Routine,
                             void* Donnee) {
    // With no routine or no resources table nothing is visited, and the answer is False, the same
    // as a walk that was not stopped.
    if (Routine == nullptr || URessource::Table == nullptr) return false;
    // EnsemblesEleve already drops kinds other than 2 to 4 and resources no longer present, so the
    // loop only reads rows that existed when the list was built.
    const std::vector<std::uint32_t> ressources = EnsemblesEleve(Eleve, Genre);
    TGardeRessourceCourante garde;
    for (std::uint32_t r : ressources) {
        // A resource that can no longer be read is skipped; the walk goes on to the next one.
        if (!XiLireNumero(URessource::Table, r)) continue;
        // The first non-zero answer ends the walk with True; the guard restores the current
        // resource on this return too.
        if (Routine(Donnee) != 0) return true;
    }
    return false;
}

}  // namespace

void (*const URelationEleve::Reinitialiser)() = &ReinitialiserRelationsEleves;

// The key fields are addresses inside the table's row buffer Ligne(), so each key compares the
// fields of whichever row the buffer holds. Key 1 compares signed numbers and the others compare
// unsigned ones.
void URelationEleve::DefinirCles() {
    TypeArticleRelationEleve* l = Ligne();
    XiDefinirCle(Table, kCleRelationEleveNumero, 1, false);
    XiDefinirChampCle(Table, kCleRelationEleveNumero, 1, &l->Numero, 4, ComparerLongInt);
    // Key 2 is declared unique (the last argument is true), so a second enrolment with the same
    // kind, resource and student is refused whatever its article.
    XiDefinirCle(Table, kCleRelationEleveGenreRessource, 3, true);
    XiDefinirChampCle(Table, kCleRelationEleveGenreRessource, 1, &l->Genre, 1, ComparerOctet);
    XiDefinirChampCle(Table, kCleRelationEleveGenreRessource, 2, &l->Ressource, 4, ComparerCardinal);
    XiDefinirChampCle(Table, kCleRelationEleveGenreRessource, 3, &l->Eleve, 4, ComparerCardinal);
    XiDefinirCle(Table, kCleRelationEleveEleve, 3, false);
    XiDefinirChampCle(Table, kCleRelationEleveEleve, 1, &l->Eleve, 4, ComparerCardinal);
    XiDefinirChampCle(Table, kCleRelationEleveEleve, 2, &l->Genre, 1, ComparerOctet);
    XiDefinirChampCle(Table, kCleRelationEleveEleve, 3, &l->Ressource, 4, ComparerCardinal);
    XiDefinirCle(Table, kCleRelationEleveGenreEleve, 2, false);
    XiDefinirChampCle(Table, kCleRelationEleveGenreEleve, 1, &l->Genre, 1, ComparerOctet);
    XiDefinirChampCle(Table, kCleRelationEleveGenreEleve, 2, &l->Eleve, 4, ComparerCardinal);
}

bool URelationEleve::NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre) {
    // A deletion needs nothing decoded, so it is accepted as it stands.
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const std::uint8_t*>(Net);
    auto* l = static_cast<TypeArticleRelationEleve*>(Ligne);
    // A creation starts from a cleared row: an unknown resource then leaves 0, never the value of the row
    // the buffer held before.
    if (Genre == GM_Creation) std::memset(static_cast<void*>(l), 0, sizeof *l);
    l->Numero = static_cast<std::int32_t>(Numero);
    // The kind is copied without a check; it is checked only when the resource is found. So kind 7
    // with an unknown resource 999 is stored with Ressource 0.
    l->Genre = n[oGenre];

    {
        TypeArticleRessource image{};
        // The lookup goes through Lecteur, and the tests check that the current resource is the
        // same after the conversion as before it.
        image.Numero = static_cast<std::int32_t>(DecoderFixe32(n + oRessource));
        if (const TLigneLue<TypeArticleRessource> r =
                URessource::Lecteur().Premiere(URessource::CleNumero, image)) {
            // A found resource must match the kind, and the kind must be 2, 3 or 4. Example: kind
            // 3 naming resource 560, a diploma, is refused.
            if (!GenreEnsemble(l->Genre) || r->Genre != l->Genre) return false;
            // The row keeps the resource's record number (r.Numero), not the network number the
            // record carried.
            l->Ressource = static_cast<std::int32_t>(r.Numero);
        }
    }

    // An unknown student refuses the record even when its resource is valid and of the right kind.
    const std::uint32_t eleve = EleveParNumero(DecoderFixe32(n + oEleve));
    if (eleve == 0) return false;
    l->Eleve = static_cast<std::int32_t>(eleve);
    return true;
}

bool URelationEleve::LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    auto* n = static_cast<std::uint8_t*>(Net);
    auto* l = static_cast<TypeArticleRelationEleve*>(const_cast<void*>(Ligne));
    // Clearing the buffer first zeroes the three bytes after the kind.
    std::memset(n, 0, kTailleNetRelationEleve);
    n[oGenre] = l->Genre;
    // Record numbers go back to network numbers; a student no longer present is written as 0.
    EncoderFixe32(n + oRessource, static_cast<std::uint32_t>(
                                      NumeroReseauRessource(static_cast<std::uint32_t>(l->Ressource))));
    EncoderFixe32(n + oEleve, static_cast<std::uint32_t>(NumeroEleve(static_cast<std::uint32_t>(l->Eleve))));
    // With Numero 0 the row's own number is left as it is.
    if (Numero != 0) l->Numero = static_cast<std::int32_t>(Numero);
    return true;
}

void ReinitialiserRelationsEleves() {
    ExecuterReinitialisation(kReinitialiserRelationsEleves, {});
}

bool EleveInscritDansDiplome(std::uint32_t Eleve) {
    if (URelationEleve::Table == nullptr || URessource::Table == nullptr) return false;
    // The current resource is the implicit second operand; when there is none (0), the answer is
    // False.
    const std::uint32_t ressource = XiNumeroCourant(URessource::Table);
    if (ressource == 0 || Eleve == 0) return false;
    TypeArticleRelationEleve image{};
    image.Genre = GR_Diplome;
    image.Ressource = static_cast<std::int32_t>(ressource);
    image.Eleve = static_cast<std::int32_t>(Eleve);
    // A full match on key 2 with the kind fixed to diploma, so a current part answers False. The
    // read moves neither the current enrolment nor the current resource.
    return static_cast<bool>(URelationEleve::Lecteur().Premiere(kCleRelationEleveGenreRessource, image));
}

std::vector<std::uint32_t> EnsemblesEleve(std::uint32_t Eleve, TypeGenreRessource Genre) {
    std::vector<std::uint32_t> ressources;
    // Another kind, or no resources table, gives an empty list before anything is read.
    if (!GenreEnsemble(Genre) || URessource::Table == nullptr) return ressources;
    const TLecteurLignes<TypeArticleRessource> lecteur = URessource::Lecteur();
    for (std::uint32_t r : RessourcesDeLEleve(Eleve, Genre))
        if (r != 0 && lecteur.Ligne(r) != nullptr) ressources.push_back(r);
    return ressources;
}

std::vector<std::uint32_t> ElevesRessource(TypeGenreRessource Genre, std::uint32_t Ressource) {
    std::vector<std::uint32_t> eleves;
    if (!GenreEnsemble(Genre) || UEleve::Table == nullptr) return eleves;
    const TLecteurLignes<TypeArticleEleve> lecteur = UEleve::Lecteur();
    for (std::uint32_t e : ElevesDeLaRessource(Genre, Ressource))
        if (e != 0 && lecteur.Ligne(e) != nullptr) eleves.push_back(e);
    return eleves;
}

bool ParcourirDiplomesEleve(std::uint32_t Eleve, TypeRoutineRessource Routine, void* Donnee) {
    return ParcourirEnsemblesEleve(Eleve, GR_Diplome, Routine, Donnee);
}

bool ParcourirPartiesEleve(std::uint32_t Eleve, TypeRoutineRessource Routine, void* Donnee) {
    return ParcourirEnsemblesEleve(Eleve, GR_Partie, Routine, Donnee);
}

bool ParcourirOptionsEleve(std::uint32_t Eleve, TypeRoutineRessource Routine, void* Donnee) {
    return ParcourirEnsemblesEleve(Eleve, GR_Option, Routine, Donnee);
}

bool ParcourirElevesRessource(TypeGenreRessource Genre, std::uint32_t Ressource, TypeRoutineEleve Routine,
                              void* Donnee) {
    // The kind is checked here as well, so a group answers False before any read.
    if (!GenreEnsemble(Genre) || Routine == nullptr || UEleve::Table == nullptr) return false;
    const std::vector<std::uint32_t> eleves = ElevesRessource(Genre, Ressource);
    // The guard saves the students' current row and restores it on each return, the early one
    // included.
    TGardeXi garde(UEleve::Table);
    for (std::uint32_t e : eleves) {
        if (!XiLireNumero(UEleve::Table, e)) continue;
        if (Routine(Donnee) != 0) return true;
    }
    return false;
}

bool ParcourirElevesRessource(TypeGenreRessource Genre, TypeRoutineEleve Routine, void* Donnee) {
    if (URessource::Table == nullptr) return false;
    // The current resource's record number is passed as it stands to the first form.
    return ParcourirElevesRessource(Genre, XiNumeroCourant(URessource::Table), Routine, Donnee);
}
