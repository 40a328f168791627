/*
 * Carries out the course-relation and kinship operations. Each public operation opens a
 * TGardeTraitement with its own code. It then either builds a fixed-layout body and sends it to
 * the server, or changes the local tables and calls NoterChangementReplique and
 * SignalerModification. In request mode, the returned number is looked up to make the new row
 * current. Several operations take their target implicitly from the current row of
 * VelRelationCours or from the current course. Deletion recurses through SupprimerRelationCours
 * for parent courses. Carrying relations over and cutting them to a course's weeks reuse the
 * create, modify-weeks and delete operations.
 */
#include "timetable/courses/relations/operations_relations_cours.h"

#include <algorithm>
#include <cstring>

#include "clientserver/dataclient/ordre_modification.h"
#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/courses/relations/acces_cours.h"
#include "timetable/courses/relations/liens_relations_cours.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/courses/split/compactage_cours.h"
#include "timetable/parameters/parametres_utilisateur.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/references_reseau.h"

namespace {

// Returns false without reading when the table is missing or the record number is 0. On success it
// copies sizeof Ligne bytes from the table into Ligne; on failure Ligne is left untouched. The
// previously current resource record is reread in every case, so the caller's position is kept.
bool RessourceLue(std::uint32_t Ressource, TypeArticleRessource& Ligne) {
    if (URessource::Table == nullptr || Ressource == 0) return false;
    const std::uint32_t avant = XiNumeroCourant(URessource::Table);
    const bool lu = XiLireNumero(URessource::Table, Ressource);
    if (lu) std::memcpy(&Ligne, URessource::Table, sizeof Ligne);
    XiLireNumero(URessource::Table, avant);
    return lu;
}

// Request bodies give each week set 7 bytes, so only the first 7 bytes of the set's byte array are
// copied.
void Octets7(std::uint8_t* p, const TypeDomaineHebdomadaire& d) {
    std::memcpy(p, d.Octets.data(), 7);
}

// Deletes the current relation locally: deletion noted, then the row removed.
void SupprimerLocalement() {
    // The deletion is noted while the row is still current, then the row is removed.
    NoterChangementReplique(GM_Suppression, kIndiceTableRelationsCours);
    XiSupprimer(VelRelationCours::Table);
}

}  // namespace

std::vector<std::uint8_t> RequeteCreerRelationCours(std::int32_t NumeroCours, std::int32_t NumeroRessource,
                                                    const TypeDomaineHebdomadaire& Semaines) {
    // Layout: bytes 0–3 hold the course's Numero, bytes 4–7 the resource's Numero, bytes 8–14 the
    // weeks, and bytes 15–23 stay zero. Numero is the network number, not the record number.
    std::vector<std::uint8_t> d(24, 0);
    EncoderFixe32(d.data(), static_cast<std::uint32_t>(NumeroCours));
    EncoderFixe32(d.data() + 4, static_cast<std::uint32_t>(NumeroRessource));
    Octets7(d.data() + 8, Semaines);
    return d;
}

std::vector<std::uint8_t> RequeteRetirerRessourceDuCours(std::int32_t NumeroCours,
                                                         std::int32_t NumeroRessource,
                                                         const TypeDomaineHebdomadaire& Semaines) {
    std::vector<std::uint8_t> d(24, 0);
    EncoderFixe32(d.data(), static_cast<std::uint32_t>(NumeroCours));
    EncoderFixe32(d.data() + 4, static_cast<std::uint32_t>(NumeroRessource));
    Octets7(d.data() + 8, Semaines);
    // Bytes 15–21 carry the user's weeks to process, from SemainesATraiter(true). Bytes 22–23 stay
    // zero.
    Octets7(d.data() + 15, ParametresTraitement().SemainesATraiter(true));
    return d;
}

void ReinitialiserRelationsCours() {
    ExecuterReinitialisation(kReinitialiserRelationsCours, {});
}

void ReinitialiserParentesCours() {
    ExecuterReinitialisation(kReinitialiserParentesCours, {});
}

bool CreerRelationCours(std::uint32_t Cours, std::uint32_t Ressource,
                        const TypeDomaineHebdomadaire& Semaines) {
    TGardeTraitement garde(kCreerRelationCours);
    TVueCours c;
    TypeArticleRessource r;
    // Both rows are read before the mode is tested. Request mode takes each Numero from these
    // reads, so a missing course or resource stops the request before anything is sent.
    const bool existent = LireCours(Cours, c) && RessourceLue(Ressource, r);
    if (ModificationsParRequetes()) {
        if (!existent) return false;
        const auto d = RequeteCreerRelationCours(c.Numero, r.Numero, Semaines);
        std::uint8_t reponse[4] = {0, 0, 0, 0};
        if (EnvoyerRequeteAuServeur(kCreerRelationCours, 0, static_cast<std::int32_t>(d.size()), d.data(), 0,
                                    reponse, sizeof reponse) == 0)
            return false;
        // A send that answers 0 gives false. Otherwise the 4-byte answer decodes to the new
        // relation's number, and looking it up makes that relation current and gives the result.
        return ChercherRelationCoursParNumero(DecoderFixe32(reponse));
    }
    if (!existent || VelRelationCours::Table == nullptr) return false;
    // Only a room with more than one seat may have several relations to the same course. For
    // example, a room with NombreSalles 3 gets a second relation, while a single room or a teacher
    // is refused.
    const bool multiple = r.Genre == GR_Salle && r.NombreSalles > 1;
    if (!multiple) {
        std::vector<std::uint32_t> existantes;
        RelationsRessourceCours(Ressource, Cours, existantes);
        if (!existantes.empty()) return false;
    }
    // Example: a course with Domaine 1–10 asked for weeks {9,10,11} keeps {9,10}. The same request
    // on a SemainesAuChoix course keeps {9,10,11}.
    const TypeDomaineHebdomadaire semaines = c.SemainesAuChoix ? Semaines : Semaines * c.Domaine;
    // An empty result refuses the creation before any row is added.
    if (semaines.EstVide()) return false;
    TypeArticleRelationCours* l = VelRelationCours::Ligne();
    ReinitialiserLigneRelationCours(*l);
    l->Cours = Cours;
    l->Ressource = Ressource;
    l->GenreRessource = r.Genre;
    l->Domaine = semaines;
    if (!XiAjouter(VelRelationCours::Table)) return false;
    // The new record number is saved because widening the resources' week sets can move the
    // relation table's current row. Rereading it afterwards leaves the new relation current on
    // return, which callers read through RelationCoursCourante.
    const std::uint32_t nouvelle = XiNumeroCourant(VelRelationCours::Table);
    NoterChangementReplique(GM_Creation, kIndiceTableRelationsCours);
    SignalerModification();
    EtendreDomainesRessourcesCoursRelations(Cours);
    XiLireNumero(VelRelationCours::Table, nouvelle);
    return true;
}

bool ModifierDomaineRelationCours(const TypeDomaineHebdomadaire& Semaines) {
    // This check runs before the guard, so with no table or no current relation nothing is pushed
    // and false is returned.
    if (VelRelationCours::Table == nullptr || XiNumeroCourant(VelRelationCours::Table) == 0) return false;
    TGardeTraitement garde(kModifierDomaineRelationCours);
    if (!DroitModifierCoursRelations()) return false;
    TVueCours c;
    // The course is read from the current relation's Cours field. The rights check above applies
    // in both request and local mode.
    if (!LireCours(VelRelationCours::Ligne()->Cours, c)) return false;
    if (ModificationsParRequetes()) {
        std::uint8_t d[7];
        Octets7(d, Semaines);
        std::uint8_t reponse[4] = {0, 0, 0, 0};
        if (EnvoyerRequeteAuServeur(kModifierDomaineRelationCours, VelRelationCours::Ligne()->Numero, 7, d, 0,
                                    reponse, sizeof reponse) == 0)
            return false;
        return ChercherRelationCoursParNumero(DecoderFixe32(reponse));
    }
    // Example: with Domaine 1–10, weeks {40} give an empty set, so the relation is deleted and
    // true is still returned. A SemainesAuChoix course is deleted only when Semaines itself is
    // empty.
    const bool vide = c.SemainesAuChoix ? Semaines.EstVide() : (Semaines * c.Domaine).EstVide();
    if (vide) {
        SupprimerRelationCours(false);
        return true;
    }
    VelRelationCours::Ligne()->Domaine = c.SemainesAuChoix ? Semaines : Semaines * c.Domaine;
    // The change is noted only when XiModifier succeeds, but the function answers true either way.
    if (XiModifier(VelRelationCours::Table))
        NoterChangementReplique(GM_Modification, kIndiceTableRelationsCours);
    return true;
}

// The answer is 0 on every path. It acts on the current relation.
std::uint8_t SupprimerRelationCours(bool AvecEnfants) {
    if (VelRelationCours::Table == nullptr || XiNumeroCourant(VelRelationCours::Table) == 0) return 0;
    TGardeTraitement garde(kSupprimerRelationCours);
    if (ModificationsParRequetes()) {
        const std::uint8_t d = AvecEnfants ? 1 : 0;
        // The send's result is not looked at.
        EnvoyerRequeteAuServeur(kSupprimerRelationCours, VelRelationCours::Ligne()->Numero, 1, &d, 0);
        return 0;
    }
    // Number, course and resource are saved before any recursion, because the children's deletions
    // move the current row of the relation table.
    const std::uint32_t relation = XiNumeroCourant(VelRelationCours::Table);
    const std::uint32_t cours = VelRelationCours::Ligne()->Cours;
    const std::uint32_t ressource = VelRelationCours::Ligne()->Ressource;
    TVueCours c;
    const bool parent = LireCours(cours, c) && c.Genre == GC_Parent;
    if (parent && AvecEnfants) {
        // This is the rank of the current relation among its course's relations to the same
        // resource. For example, a room's second relation to a parent has rank 2.
        const std::int32_t rang = RangRelationCourante();
        std::vector<std::uint32_t> enfants;
        EnfantsDuCours(cours, enfants);
        for (std::uint32_t e : enfants)
            if (RelationDeRang(e, ressource, rang)) SupprimerRelationCours(AvecEnfants);
        // The parent's relation is reread so that it is current again. If it can no longer be
        // read, the function returns without deleting anything.
        if (!XiLireNumero(VelRelationCours::Table, relation)) return 0;
    }
    SupprimerLocalement();
    // Only a parent course has its relation placement refreshed after the deletion.
    if (parent) RafraichirPlacementRelationsCours(cours);
    SignalerModification();
    return 0;
}

bool SupprimerRelationsDuCours(bool AvecEnfants) {
    // The target is the current course, and false is returned when it cannot be read.
    const std::uint32_t cours = CoursCourant();
    TVueCours c;
    if (!LireCours(cours, c)) return false;
    TGardeTraitement garde(kSupprimerRelationsDuCours);
    if (ModificationsParRequetes()) {
        const std::uint8_t d = AvecEnfants ? 1 : 0;
        return EnvoyerRequeteAuServeur(kSupprimerRelationsDuCours, c.Numero, 1, &d, 0) != 0;
    }
    // The numbers are gathered before anything is deleted. Each one is reread so it is current for
    // SupprimerRelationCours, and a number that a recursive deletion already removed is skipped.
    std::vector<std::uint32_t> relations;
    RelationsDuCours(cours, relations);
    for (std::uint32_t n : relations)
        if (XiLireNumero(VelRelationCours::Table, n)) SupprimerRelationCours(AvecEnfants);
    return true;
}

bool RetirerRessourceDuCours(std::uint32_t Cours, std::uint32_t Ressource,
                             const TypeDomaineHebdomadaire& Semaines) {
    TGardeTraitement garde(kRetirerRessourceDuCours);
    TVueCours c;
    TypeArticleRessource r;
    const bool existent = LireCours(Cours, c) && RessourceLue(Ressource, r);
    if (ModificationsParRequetes()) {
        if (!existent) return false;
        const auto d = RequeteRetirerRessourceDuCours(c.Numero, r.Numero, Semaines);
        EnvoyerRequeteAuServeur(kRetirerRessourceDuCours, 0, static_cast<std::int32_t>(d.size()), d.data(),
                                0);
        return true;
    }
    // Locally only the pair's rank-1 relation is deleted, and Semaines is not used. A signal is
    // sent even when nothing was deleted, and the answer is false. In request mode the answer is
    // true whatever the send returns.
    if (existent && RelationDeRang(Cours, Ressource, 1)) SupprimerRelationCours(false);
    SignalerModification();
    return false;
}

bool ReporterRelationsCours(std::uint32_t Source, std::uint32_t Cible,
                            const TypeDomaineHebdomadaire& Semaines, bool SauterSallesProtegees) {
    TGardeTraitement garde(kReporterRelationsCours);
    if (ModificationsParRequetes()) {
        std::uint8_t d[16] = {};
        // The request carries network numbers (NumeroReseauCours) in bytes 0–7, the weeks in bytes
        // 8–14 and the skip flag in byte 15.
        EncoderFixe32(d, NumeroReseauCours(Source));
        EncoderFixe32(d + 4, NumeroReseauCours(Cible));
        Octets7(d + 8, Semaines);
        d[15] = SauterSallesProtegees ? 1 : 0;
        return EnvoyerRequeteAuServeur(kReporterRelationsCours, 0, 16, d, 0) != 0;
    }
    if (VelRelationCours::Table == nullptr) return false;
    // The target's existing relations are reused one by one, in the order RelationsDuCours gives
    // them, for each carried source relation. Extra source relations are created, and unused
    // target rows are deleted together with their children.
    std::vector<std::uint32_t> restantes;
    RelationsDuCours(Cible, restantes);
    std::vector<std::uint32_t> source;
    RelationsDuCours(Source, source);
    for (std::uint32_t n : source) {
        if (!XiLireNumero(VelRelationCours::Table, n)) continue;
        const TypeArticleRelationCours s = *VelRelationCours::Ligne();
        // The protected-room skip applies only to rooms the connected user may not use.
        if (SauterSallesProtegees && s.GenreRessource == GR_Salle && !SalleUtilisableRelations(s.Ressource))
            continue;
        // Only the weeks inside Semaines are carried. Example: a source relation on weeks 30–40
        // with Semaines 1–20 is empty, so it is skipped and does not use up a target row.
        const TypeDomaineHebdomadaire e = s.Domaine * Semaines;
        if (e.EstVide()) continue;
        if (!restantes.empty()) {
            const std::uint32_t cible = restantes.front();
            restantes.erase(restantes.begin());
            if (!XiLireNumero(VelRelationCours::Table, cible)) continue;
            VelRelationCours::Ligne()->Ressource = s.Ressource;
            VelRelationCours::Ligne()->GenreRessource = s.GenreRessource;
            VelRelationCours::Ligne()->Cours = Cible;
            if (XiModifier(VelRelationCours::Table))
                NoterChangementReplique(GM_Modification, kIndiceTableRelationsCours);
            // The reused row is reread so that ModifierDomaineRelationCours acts on it. That call
            // cuts the weeks to the target's Domaine unless the target has SemainesAuChoix, and it
            // deletes the row if the result is empty.
            if (XiLireNumero(VelRelationCours::Table, cible)) ModifierDomaineRelationCours(e);
        } else {
            // Creation can still refuse, for example a second relation of the same non-multiple
            // resource to the target; the loop goes on regardless.
            CreerRelationCours(Cible, s.Ressource, e);
        }
    }
    for (std::uint32_t n : restantes)
        if (XiLireNumero(VelRelationCours::Table, n)) SupprimerRelationCours(true);
    SignalerModification();
    return true;
}

void RestreindreRelationsAuDomaine() {
    const std::uint32_t cours = CoursCourant();
    TVueCours c;
    if (!LireCours(cours, c) || VelRelationCours::Table == nullptr) return;
    std::vector<std::uint32_t> relations;
    RelationsDuCours(cours, relations);
    for (std::uint32_t n : relations) {
        if (!XiLireNumero(VelRelationCours::Table, n)) continue;
        const TypeDomaineHebdomadaire d = VelRelationCours::Ligne()->Domaine;
        // Example: with Domaine 1–5, weeks 1–2 are already inside and are left alone. Weeks 4–8
        // become 4–5, and weeks 7–8 leave nothing.
        if (d * c.Domaine == d) continue;
        const TypeDomaineHebdomadaire dedans = d * c.Domaine;
        if (!dedans.EstVide())
            ModifierDomaineRelationCours(dedans);
        else
            SupprimerLocalement();
    }
    // The course is made current again at the end, since the calls inside the loop can change the
    // current course.
    RendreCoursCourant(cours);
}

// --- kinship ---

bool CreerRelationParente(std::uint32_t Parent, std::uint32_t Enfant) {
    // Kinship operations use the VelRelationParenteCours table.
    TGardeTraitement garde(kCreerRelationParente);
    TVueCours p, e;
    // The parent must be a GC_Parent course and the child a GC_Enfant course, and a missing course
    // on either side refuses the link.
    if (!LireCours(Parent, p) || p.Genre != GC_Parent || !LireCours(Enfant, e) || e.Genre != GC_Enfant)
        return false;
    TypeTableXi t = VelRelationParenteCours::Table;
    if (ModificationsParRequetes()) {
        std::uint8_t d[8];
        EncoderFixe32(d, static_cast<std::uint32_t>(p.Numero));
        EncoderFixe32(d + 4, static_cast<std::uint32_t>(e.Numero));
        std::uint8_t reponse[4] = {0, 0, 0, 0};
        if (EnvoyerRequeteAuServeur(kCreerRelationParente, 0, 8, d, 0, reponse, sizeof reponse) == 0)
            return false;
        return ChercherParenteCoursParNumero(DecoderFixe32(reponse));
    }
    if (t == nullptr) return false;
    TypeArticleParenteCours* l = LigneParenteCours();
    // The row buffer is zeroed, so Numero stays 0 and only Parent and Enfant are set.
    std::memset(l, 0, sizeof *l);
    l->Parent = Parent;
    l->Enfant = Enfant;
    if (!XiAjouter(t)) return false;
    NoterChangementReplique(GM_Creation, kIndiceTableParentesCours);
    SignalerModification();
    return true;
}

bool SupprimerRelationParente() {
    // Acts on the current kinship row. With no table or no current row, it returns false before
    // the guard.
    TypeTableXi t = VelRelationParenteCours::Table;
    if (t == nullptr || XiNumeroCourant(t) == 0) return false;
    TGardeTraitement garde(kSupprimerRelationParente);
    if (ModificationsParRequetes())
        return EnvoyerRequeteAuServeur(kSupprimerRelationParente, LigneParenteCours()->Numero, 0, nullptr,
                                       0) != 0;
    // The deletion is noted before the row is removed, and the result is whether XiSupprimer
    // succeeded.
    NoterChangementReplique(GM_Suppression, kIndiceTableParentesCours);
    const bool fait = XiSupprimer(t);
    SignalerModification();
    return fait;
}

namespace {

// Callback adapter for ParcourirLiensParente: it deletes the current kinship row, and the data
// pointer is not used.
std::uint8_t SupprimerLienCourant(void*) {
    SupprimerRelationParente();
    return 0;
}

}  // namespace

bool SupprimerParentesDuCours() {
    TVueCours c;
    if (!LireCours(CoursCourant(), c)) return false;
    TGardeTraitement garde(kSupprimerParentesDuCours);
    if (ModificationsParRequetes())
        return EnvoyerRequeteAuServeur(kSupprimerParentesDuCours, c.Numero, 0, nullptr, 0) != 0;
    // Walks the current course's kinship links, deleting each one as it is visited.
    ParcourirLiensParente(&SupprimerLienCourant, nullptr);
    return true;
}

bool SupprimerParentesCours(std::uint32_t Cours) {
    // False when the course cannot be made current; otherwise the current-course deletion does the
    // work.
    if (!RendreCoursCourant(Cours)) return false;
    return SupprimerParentesDuCours();
}
