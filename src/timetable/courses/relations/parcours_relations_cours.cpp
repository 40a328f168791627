/*
 * Collects the record numbers of course relations that match the first fields of a key, read
 * through a reader that leaves the relation table's cursor alone, and walks them.
 * TParcoursRelationsCours copies each matching row into its own table, Table_, walks that copy in
 * the order of a key, and for each copy makes the matching relation current by number before it
 * calls the routine. Each public walk builds one such object and fills it before walking. The
 * rank, week-set and kinship helpers work from the same number lists; the kinship walks make each
 * course current in turn and then make the starting course current again.
 */
#include "timetable/courses/relations/parcours_relations_cours.h"

#include <algorithm>
#include <cstring>

#include "timetable/courses/relations/acces_cours.h"
#include "timetable/courses/relations/liens_relations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/resources/recherche_ressources.h"

namespace {

// The relations whose first NbChamps fields of key Cle equal those Preparer sets in an image, in key order,
// read without moving the table's cursor.
template <class P>
TLignesLues<TypeArticleRelationCours> RelationsEgales(std::int32_t Cle, std::int32_t NbChamps, P Preparer) {
    // Zero-filled, so fields Preparer leaves alone are zero; only the first NbChamps fields of key
    // Cle take part in the match.
    TypeArticleRelationCours image{};
    Preparer(image);
    return VelRelationCours::Lecteur().Egales(Cle, image, NbChamps);
}

// Appends the record numbers of those relations.
template <class P>
void RelationsPlage(std::int32_t Cle, std::int32_t NbChamps, P Preparer,
                    std::vector<std::uint32_t>& Relations) {
    for (const TLigneLue<TypeArticleRelationCours> r : RelationsEgales(Cle, NbChamps, Preparer))
        Relations.push_back(r.Numero);
}

// May return null when the table is absent; callers check before use.
TypeTableXi TableRelations() {
    return VelRelationCours::Table;
}

}  // namespace

// One key field, the resource, so every relation of that resource is appended.
void RelationsDeRessource(std::uint32_t Ressource, std::vector<std::uint32_t>& Relations) {
    RelationsPlage(
        kCleRelationRessourceCours, 1, [&](TypeArticleRelationCours& l) { l.Ressource = Ressource; },
        Relations);
}

// First field of the course key, the course, so every relation of the course is appended.
void RelationsDuCours(std::uint32_t Cours, std::vector<std::uint32_t>& Relations) {
    RelationsPlage(
        kCleRelationCoursGenre, 1, [&](TypeArticleRelationCours& l) { l.Cours = Cours; }, Relations);
}

// Two fields, so only relations joining this resource to this course are appended.
void RelationsRessourceCours(std::uint32_t Ressource, std::uint32_t Cours,
                             std::vector<std::uint32_t>& Relations) {
    RelationsPlage(
        kCleRelationRessourceCours, 2,
        [&](TypeArticleRelationCours& l) {
            l.Ressource = Ressource;
            l.Cours = Cours;
        },
        Relations);
}

void EnfantsDuCours(std::uint32_t Parent, std::vector<std::uint32_t>& Enfants) {
    TypeArticleParenteCours image{};
    image.Parent = Parent;
    // The kinship table is read by the parent field, the first field of key
    // kCleParenteParentEnfant.
    for (const TLigneLue<TypeArticleParenteCours> p :
         VelRelationParenteCours::Lecteur().Egales(kCleParenteParentEnfant, image, 1))
        Enfants.push_back(p->Enfant);
    // The whole vector is sorted, entries already there included, so callers get children in
    // ascending record number.
    std::sort(Enfants.begin(), Enfants.end());
}

// --- TParcoursRelationsCours ---

TParcoursRelationsCours::TParcoursRelationsCours() {
    // Private table with the relation row layout; the walks add copies to it and walk it by key.
    VelRelationCours::CreerTable(Table_);
}

TParcoursRelationsCours::~TParcoursRelationsCours() {
    // Destroyed only if the constructor managed to create it.
    if (Table_ != nullptr) XiDetruireTable(Table_);
}

void TParcoursRelationsCours::AjouterRelationCourante() {
    TypeTableXi t = TableRelations();
    // Nothing is added when there is no relation table or no current relation.
    if (t == nullptr || XiNumeroCourant(t) == 0) return;
    AjouterRelation(XiNumeroCourant(t), *LigneRelationCours());
}

void TParcoursRelationsCours::AjouterRelation(std::uint32_t Numero, const TypeArticleRelationCours& Ligne) {
    // Copies the whole row into the table's record buffer, then overwrites Numero with the
    // relation's record number, the field Visiter reads back to find the real row.
    std::memcpy(Table_, &Ligne, sizeof(TypeArticleRelationCours));
    static_cast<TypeArticleRelationCours*>(Table_)->Numero = static_cast<std::int32_t>(Numero);
    XiAjouter(Table_);
}

namespace {

void AjouterListe(TParcoursRelationsCours& P, const std::vector<std::uint32_t>& Relations) {
    const TLecteurLignes<TypeArticleRelationCours> relations = VelRelationCours::Lecteur();
    for (std::uint32_t n : Relations)
        if (const TypeArticleRelationCours* l = relations.Ligne(n)) P.AjouterRelation(n, *l);
}

}  // namespace

void TParcoursRelationsCours::AjouterRelationsDeRessource(std::uint32_t Ressource) {
    std::vector<std::uint32_t> r;
    RelationsDeRessource(Ressource, r);
    AjouterListe(*this, r);
}

void TParcoursRelationsCours::AjouterRelationsDuCours(std::uint32_t Cours) {
    std::vector<std::uint32_t> r;
    RelationsDuCours(Cours, r);
    AjouterListe(*this, r);
}

void TParcoursRelationsCours::AjouterRelationsRessourceCours(std::uint32_t Ressource, std::uint32_t Cours) {
    std::vector<std::uint32_t> r;
    RelationsRessourceCours(Ressource, Cours, r);
    AjouterListe(*this, r);
}

// Static trampoline: Objet is the this passed by Parcourir. Reponse_ keeps the answer, which
// Parcourir returns, and the returned bool says whether it was non-zero.
bool TParcoursRelationsCours::VisiterXi(void* Objet) {
    auto* p = static_cast<TParcoursRelationsCours*>(Objet);
    p->Reponse_ = p->Visiter(p->Donnee_);
    return p->Reponse_ != 0;
}

std::uint8_t TParcoursRelationsCours::Parcourir(std::int32_t Cle, TypeRoutineRelationCours Routine,
                                                void* Donnee) {
    Routine_ = Routine;
    Donnee_ = Donnee;
    // Reset before walking so an empty list or a null routine returns 0.
    Reponse_ = 0;
    if (Routine == nullptr) return 0;
    // The copies are walked in the order of key Cle; ParcourirRelationsRessourceCours passes 0.
    XiParcourir(Table_, Cle, &VisiterXi, this, nullptr, nullptr, false);
    return Reponse_;
}

std::uint8_t TParcoursRelationsCours::Visiter(void* Donnee) {
    TypeTableXi t = TableRelations();
    if (t == nullptr || Routine_ == nullptr) return 0;
    // Read from the copy that is current in Table_, not from the relation table.
    const auto n = static_cast<std::uint32_t>(static_cast<TypeArticleRelationCours*>(Table_)->Numero);
    // With Sauver, the relation table's position is saved before each call and put back after it,
    // whatever the routine moved.
    if (Sauver) XiSauverPointeur(t);
    std::uint8_t r = 0;
    // If the relation can no longer be read, for instance because an earlier call deleted it, the
    // routine is skipped and this visit answers 0.
    if (XiLireNumero(t, n)) r = Routine_(Donnee);
    if (Sauver) XiRestaurerPointeur(t);
    return r;
}

// --- walks ---

std::uint8_t ParcourirRelationsCoursDeRessource(std::uint32_t Ressource, TypeRoutineRelationCours Routine,
                                                void* Donnee, bool Sauver) {
    TParcoursRelationsCours p;
    p.Sauver = Sauver;
    // The list is copied before the walk begins, so relations the routine adds are not visited.
    p.AjouterRelationsDeRessource(Ressource);
    return p.Parcourir(kCleRelationRessourceCours, Routine, Donnee);
}

std::uint8_t ParcourirRelationsCoursDuCours(std::uint32_t Cours, TypeRoutineRelationCours Routine,
                                            void* Donnee, bool Sauver) {
    TParcoursRelationsCours p;
    p.Sauver = Sauver;
    p.AjouterRelationsDuCours(Cours);
    return p.Parcourir(kCleRelationCoursGenre, Routine, Donnee);
}

std::uint8_t ParcourirRelationsCoursCourant(TypeRoutineRelationCours Routine, void* Donnee, bool Sauver) {
    return ParcourirRelationsCoursDuCours(CoursCourant(), Routine, Donnee, Sauver);
}

std::uint8_t ParcourirRelationsRessourceCours(std::uint32_t Ressource, std::uint32_t Cours,
                                              TypeRoutineRelationCours Routine, bool Sauver, void* Donnee) {
    TParcoursRelationsCours p;
    p.Sauver = Sauver;
    p.AjouterRelationsRessourceCours(Ressource, Cours);
    return p.Parcourir(0, Routine, Donnee);
}

std::uint8_t ParcourirRelationsRessourceCourante(std::uint32_t Cours, TypeRoutineRelationCours Routine,
                                                 bool Sauver, void* Donnee) {
    // Resource 0 when the resource table is absent.
    const std::uint32_t r = URessource::Table != nullptr ? XiNumeroCourant(URessource::Table) : 0;
    return ParcourirRelationsRessourceCours(r, Cours, Routine, Sauver, Donnee);
}

// Appends relation record numbers, not course numbers; Trie picks ListeNumerosInserer over
// ListeNumerosAjouter.
void ParcourirCoursDeRessource(std::uint32_t Ressource, TypeListeNumeros& Liste, bool Trie) {
    std::vector<std::uint32_t> r;
    RelationsDeRessource(Ressource, r);
    for (std::uint32_t n : r) {
        if (Trie)
            ListeNumerosInserer(n, Liste);
        else
            ListeNumerosAjouter(n, Liste);
    }
}

void ListerRelationsRessourceCours(std::uint32_t Ressource, std::uint32_t Cours, TypeListeNumeros& Liste) {
    std::vector<std::uint32_t> r;
    RelationsRessourceCours(Ressource, Cours, r);
    for (std::uint32_t n : r)
        ListeNumerosInserer(n, Liste);
}

// One-based rank of the current relation among those with its resource and course, sorted by
// record number; for numbers 7, 3, 12 with 7 current, the sorted list 3, 7, 12 gives rank 2.
// Returns 0 when no relation is current or it is not found.
std::int32_t RangRelationCourante() {
    TypeTableXi t = TableRelations();
    if (t == nullptr || XiNumeroCourant(t) == 0) return 0;
    const std::uint32_t courante = XiNumeroCourant(t);
    std::vector<std::uint32_t> r;
    RelationsRessourceCours(LigneRelationCours()->Ressource, LigneRelationCours()->Cours, r);
    std::sort(r.begin(), r.end());
    const auto i = std::find(r.begin(), r.end(), courante);
    return i == r.end() ? 0 : static_cast<std::int32_t>(i - r.begin()) + 1;
}

bool RelationDeRang(std::uint32_t Cours, std::uint32_t Ressource, std::int32_t Rang) {
    std::vector<std::uint32_t> r;
    RelationsRessourceCours(Ressource, Cours, r);
    std::sort(r.begin(), r.end());
    // Ranks below 1 or past the list's size return false without moving the table; rank 2 reads
    // r[1].
    if (Rang < 1 || static_cast<std::size_t>(Rang) > r.size()) return false;
    return XiLireNumero(TableRelations(), r[static_cast<std::size_t>(Rang) - 1]);
}

std::int32_t NombreEnsemblesDuCours(std::uint32_t Cours) {
    std::int32_t n = 0;
    for (const TLigneLue<TypeArticleRelationCours> r :
         RelationsEgales(kCleRelationCoursGenre, 1, [&](TypeArticleRelationCours& l) { l.Cours = Cours; })) {
        const TypeGenreRessource g = r->GenreRessource;
        // Each relation counts, so one resource of these kinds with two relations adds 2.
        if (g == GR_Diplome || g == GR_Partie || g == GR_Option) ++n;
    }
    return n;
}

TypeDomaineHebdomadaire DomaineEffectifDuCours(std::uint32_t Cours) {
    TVueCours c;
    if (!LireCours(Cours, c)) return {};
    // A placed course uses Domaine, any other state uses DomainePotentiel; an unreadable course
    // gives the empty set.
    return EstEtatPlace(c.Etat) ? c.Domaine : c.DomainePotentiel;
}

bool RessourceAssisteAuCours(std::uint32_t Cours, const TypeDomaineHebdomadaire& Semaines) {
    if (URessource::Table == nullptr || XiNumeroCourant(URessource::Table) == 0) return false;
    // False when no resource is current, or when the current resource is a group.
    if (URessource::Ligne()->Genre == GR_Groupe) return false;
    // The requested weeks are cut down to the course's effective weeks before each relation's
    // weeks are tested against them.
    const TypeDomaineHebdomadaire s = Semaines * DomaineEffectifDuCours(Cours);
    bool rencontre = false;
    for (const TLigneLue<TypeArticleRelationCours> r :
         RelationsEgales(kCleRelationRessourceCours, 2, [&](TypeArticleRelationCours& l) {
             l.Ressource = XiNumeroCourant(URessource::Table);
             l.Cours = Cours;
         }))
        rencontre = rencontre || !(r->Domaine * s).EstVide();
    return rencontre;
}

void DomaineRessourceDansCours(std::uint32_t Ressource, std::uint32_t Cours, bool SemainesPropres,
                               bool AvecPartiesLiees, bool AvecRattachements,
                               TypeDomaineHebdomadaire& Domaine) {
    // Cleared first, so an unreadable course leaves an empty set.
    Domaine = {};
    TVueCours c;
    if (!LireCours(Cours, c)) return;
    std::vector<std::uint32_t> ressources{Ressource};
    if (AvecPartiesLiees || AvecRattachements)
        RessourcesAssocieesRelations(Ressource, AvecPartiesLiees, AvecRattachements, ressources);
    for (std::uint32_t r : ressources) {
        for (const TLigneLue<TypeArticleRelationCours> relation :
             RelationsEgales(kCleRelationRessourceCours, 2, [&](TypeArticleRelationCours& l) {
                 l.Ressource = r;
                 l.Cours = Cours;
             }))
            Domaine = Domaine + relation->Domaine;
    }
    // The union of the relation weeks is cut down to the course's Domaine or DomainePotentiel.
    Domaine = Domaine * (SemainesPropres ? c.Domaine : c.DomainePotentiel);
}

// --- kinship ---

namespace {

// The parent of a child course (0: none), .RPC's position kept.
std::uint32_t ParentDe(std::uint32_t Enfant) {
    // Course 0 gives 0 without a read.
    if (Enfant == 0) return 0;
    TypeArticleParenteCours image{};
    image.Enfant = Enfant;
    const TLigneLue<TypeArticleParenteCours> p =
        VelRelationParenteCours::Lecteur().Premiere(kCleParenteEnfant, image);
    return p ? p->Parent : 0;
}

// Makes current the kinship row of a child (False: none).
bool PositionnerParente(std::uint32_t Enfant) {
    TypeTableXi t = VelRelationParenteCours::Table;
    if (t == nullptr) return false;
    const std::uint32_t avant = XiNumeroCourant(t);
    // The child is written into the current-row buffer as the search key, which is why a failed
    // search reads the previous row back.
    LigneParenteCours()->Enfant = Enfant;
    XiChercherParCle(t, kCleParenteEnfant);
    // XiStatut 1 means the search found the row, which then stays current.
    if (XiStatut == 1) return true;
    XiLireNumero(t, avant);
    return false;
}

}  // namespace

// A parent keeps itself current and returns true; a child moves to its existing parent; any other
// kind, or a child without an existing parent, returns false.
bool CoursParentCourant() {
    TVueCours c;
    if (!LireCours(CoursCourant(), c)) return false;
    if (c.Genre == GC_Parent) return true;
    if (c.Genre != GC_Enfant) return false;
    const std::uint32_t p = ParentDe(CoursCourant());
    if (p == 0 || !CoursExiste(p)) return false;
    return RendreCoursCourant(p);
}

std::uint32_t CoursParentDe(std::uint32_t Cours) {
    TVueCours c;
    // Returns the course itself when it is not a child, cannot be read, or has no parent row.
    if (!LireCours(Cours, c) || c.Genre != GC_Enfant) return Cours;
    const std::uint32_t p = ParentDe(Cours);
    return p != 0 ? p : Cours;
}

std::uint32_t ParentExistantDe(std::uint32_t Cours) {
    TVueCours c;
    // Like CoursParentDe, but returns 0 instead of the course, and also when the parent no longer
    // exists.
    if (!LireCours(Cours, c) || c.Genre != GC_Enfant) return 0;
    const std::uint32_t p = ParentDe(Cours);
    return p != 0 && CoursExiste(p) ? p : 0;
}

// Returns false when no child can be made current.
bool EstParentCourantAvecEnfant() {
    std::vector<std::uint32_t> e;
    EnfantsDuCours(CoursCourant(), e);
    for (std::uint32_t n : e) {
        // The first child in key 2 order is the smallest record number.
        if (RendreCoursCourant(n)) return true;
    }
    return false;
}

void CoursEnfantsDansDomaine(TypeListeNumeros& Liste, std::uint8_t Etats,
                             const TypeDomaineHebdomadaire& Semaines) {
    TVueCours parent;
    if (!LireCours(CoursCourant(), parent) || parent.Genre != GC_Parent) return;
    std::vector<std::uint32_t> e;
    EnfantsDuCours(CoursCourant(), e);
    for (std::uint32_t n : e) {
        TVueCours c;
        // States above 7 have no bit in the one-byte mask and are skipped.
        if (!LireCours(n, c) || c.Etat > 7) continue;
        // Bit n of Etats accepts state n: 0x06 accepts states 1 and 2. Only children whose
        // DomainePotentiel meets the weeks are listed.
        if ((Etats >> c.Etat & 1) != 0 && !(c.DomainePotentiel * Semaines).EstVide())
            ListeNumerosInserer(n, Liste);
    }
}

// With SoiDAbord the routine sees the parent first, and a non-zero answer there skips the
// children. Each child is made current together with its kinship row; the parent is made current
// again at the end, even after a stop.
std::uint8_t ParcourirEnfantsDuCours(TypeRoutineRelationCours Routine, void* Donnee, bool SoiDAbord) {
    const std::uint32_t parent = CoursCourant();
    if (Routine == nullptr || parent == 0) return 0;
    std::uint8_t r = 0;
    if (SoiDAbord) r = Routine(Donnee);
    if (r == 0) {
        std::vector<std::uint32_t> e;
        EnfantsDuCours(parent, e);
        for (std::uint32_t n : e) {
            if (!RendreCoursCourant(n)) continue;
            // The child's kinship row is made current too, so the routine can read the link.
            PositionnerParente(n);
            r = Routine(Donnee);
            if (r != 0) break;
        }
    }
    RendreCoursCourant(parent);
    return r;
}

std::int32_t NombreEnfantsDuCours() {
    std::vector<std::uint32_t> e;
    EnfantsDuCours(CoursCourant(), e);
    return static_cast<std::int32_t>(e.size());
}

std::uint8_t ParcourirFreresDuCours(TypeRoutineRelationCours Routine, void* Donnee, bool AvecSoiMeme) {
    const std::uint32_t soi = CoursCourant();
    TVueCours c;
    // Only a child course has siblings; otherwise nothing runs and 0 is returned.
    if (Routine == nullptr || !LireCours(soi, c) || c.Genre != GC_Enfant) return 0;
    const std::uint32_t parent = ParentDe(soi);
    if (parent == 0) return 0;
    std::vector<std::uint32_t> e;
    EnfantsDuCours(parent, e);
    std::uint8_t r = 0;
    for (std::uint32_t n : e) {
        if (n == soi && !AvecSoiMeme) continue;
        if (!RendreCoursCourant(n)) continue;
        r = Routine(Donnee);
        if (r != 0) break;
    }
    // The starting course is made current again, even after a stop.
    RendreCoursCourant(soi);
    return r;
}

// Walks the kinship rows where the current course is parent, then those where it is child, making
// each current by number; the kinship table's position is not put back.
std::uint8_t ParcourirLiensParente(TypeRoutineRelationCours Routine, void* Valeur) {
    TypeTableXi t = VelRelationParenteCours::Table;
    const std::uint32_t cours = CoursCourant();
    if (t == nullptr || Routine == nullptr || cours == 0) return 0;
    std::vector<std::uint32_t> liens;
    const TLecteurLignes<TypeArticleParenteCours> parentes = VelRelationParenteCours::Lecteur();
    TypeArticleParenteCours image{};
    image.Parent = cours;
    for (const TLigneLue<TypeArticleParenteCours> l : parentes.Egales(kCleParenteParentEnfant, image, 1))
        liens.push_back(l.Numero);
    image = {};
    image.Enfant = cours;
    for (const TLigneLue<TypeArticleParenteCours> l : parentes.Egales(kCleParenteEnfant, image, 1))
        liens.push_back(l.Numero);
    std::uint8_t r = 0;
    for (std::uint32_t n : liens) {
        if (!XiLireNumero(t, n)) continue;
        r = Routine(Valeur);
        if (r != 0) break;
    }
    return r;
}

namespace {

// Union of Domaine over the placed courses of the list, skipping Exclu and any unreadable course.
TypeDomaineHebdomadaire UnionPlaces(const std::vector<std::uint32_t>& Cours, std::uint32_t Exclu) {
    TypeDomaineHebdomadaire d;
    for (std::uint32_t n : Cours) {
        TVueCours c;
        if (n != Exclu && LireCours(n, c) && EstEtatPlace(c.Etat)) d = d + c.Domaine;
    }
    return d;
}

}  // namespace

void DomaineEnfantsPlaces(TypeDomaineHebdomadaire& Domaine) {
    std::vector<std::uint32_t> e;
    EnfantsDuCours(CoursCourant(), e);
    // Only placed children count; a course without children gives the empty set.
    Domaine = UnionPlaces(e, 0);
}

void DomaineFreresPlaces(TypeDomaineHebdomadaire& Domaine) {
    Domaine = {};
    const std::uint32_t soi = CoursCourant();
    const std::uint32_t parent = ParentDe(soi);
    // Without a parent the set stays empty; otherwise the current course is left out of its
    // siblings' union.
    if (parent == 0) return;
    std::vector<std::uint32_t> e;
    EnfantsDuCours(parent, e);
    Domaine = UnionPlaces(e, soi);
}
