/*
 * Merges, splits and compares the courses of a parent/child family. CompacterCours merges a
 * family's children pairwise through FusionnerCours. A merge checks ComparerCours, moves B's
 * relations into A, deletes B, and adds B's weeks and counts to A. ReconstruireParent then
 * rebuilds the parent from its children. When one child remains, the family collapses back into a
 * simple course. FractionnerCours splits a course through CreerCoursFils and ReduireCours. A
 * shared suspension counter makes compaction do nothing while it is positive.
 */
#include "timetable/courses/split/compactage_cours.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text/texte_locale.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/base/tables_replique.h"
#include "timetable/calendar/ponderations.h"
#include "timetable/courses/memos/memo_cours.h"
#include "timetable/courses/operations_cours.h"
#include "timetable/courses/relations/liens_relations_cours.h"
#include "timetable/courses/relations/operations_relations_cours.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/services_cours.h"
#include "timetable/curricula/vel_typologie_cours.h"
#include "timetable/grids/changer_etat_cours.h"
#include "timetable/parameters/grille.h"
#include "timetable/partitions/vel_group.h"
#include "timetable/resources/ecriture_lignes.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/unavailabilities/indisponibilites.h"

namespace {

// Counts nested SuspendreCompactage calls. While it is above zero, CompacterCours returns true
// without doing anything.
std::int32_t niveauSuspension = 0;

TypeArticleCours* L() {
    return LigneCours();
}
TypeTableXi T() {
    return VelCours::Table;
}
// Returns the current record number, or 0 when the course table is not created.
std::uint32_t Courant() {
    return T() != nullptr ? XiNumeroCourant(T()) : 0;
}
// Makes Cours current. It returns false for 0, for a missing table, or for a failed read.
bool Lire(std::uint32_t Cours) {
    return T() != nullptr && Cours != 0 && XiLireNumero(T(), Cours);
}

// Computes the bytewise a AND NOT b. For example, {1,2,3} minus {2} gives {1,3}.
TypeDomaineHebdomadaire Moins(const TypeDomaineHebdomadaire& a, const TypeDomaineHebdomadaire& b) {
    TypeDomaineHebdomadaire d;
    for (std::size_t i = 0; i < d.Octets.size(); ++i)
        d.Octets[i] = static_cast<std::uint8_t>(a.Octets[i] & ~b.Octets[i]);
    return d;
}
// True when the two sets share at least one week.
bool Rencontre(const TypeDomaineHebdomadaire& a, const TypeDomaineHebdomadaire& b) {
    return !(a * b).EstVide();
}
TypeDomaineHebdomadaire Semaines1A52() {
    TypeDomaineHebdomadaire d;
    for (std::int32_t s = 1; s <= 52; ++s)
        d.Inclure(s);
    return d;
}

// Writes the current course back; a modification is noted only when the update succeeded.
bool MettreAJour() {
    if (!XiModifier(T())) return false;
    NoterChangementReplique(GM_Modification, kIndiceTableCours);
    return true;
}

// Reads a course's row without moving the current one; False when absent.
bool Copie(std::uint32_t Cours, TypeArticleCours& Ligne) {
    const TypeArticleCours* l = VelCours::Lecteur().Ligne(Cours);
    if (l != nullptr) Ligne = *l;
    return l != nullptr;
}

// An absent memo reads as empty text, so texts compare the same whether or not a memo exists.
std::string TexteMemo(std::uint32_t Memo) {
    return Memo != 0 ? TexteDuMemo(Memo) : std::string();
}

// The grids' state change, as the compaction runs it.
void ChangerEtatGrilles(TypeEtatCours Etat, const TypeDomaineHebdomadaire& Potentiel,
                        const TypeDomaineHebdomadaire& Semaines) {
    ChangerEtatCours(Etat, Potentiel, Semaines);
}

// The record numbers of the course's relations to one resource, in record order.
std::vector<std::uint32_t> RelationsPaire(std::uint32_t Ressource, std::uint32_t Cours) {
    std::vector<std::uint32_t> r;
    RelationsRessourceCours(Ressource, Cours, r);
    // Sorting keeps the rank of a relation among a resource's relations in record order, so ranks
    // can be matched between two courses.
    std::sort(r.begin(), r.end());
    return r;
}

// Reads a relation's row without moving the current one; False when absent.
bool LireRelation(std::uint32_t Relation, TypeArticleRelationCours& Ligne) {
    const TypeArticleRelationCours* l = VelRelationCours::Lecteur().Ligne(Relation);
    if (l != nullptr) Ligne = *l;
    return l != nullptr;
}

// Same number of relations, and each relation of A matched in B by resource, rank and week set.
bool MemesRessources(std::uint32_t A, std::uint32_t B) {
    std::vector<std::uint32_t> ra, rb;
    RelationsDuCours(A, ra);
    RelationsDuCours(B, rb);
    if (ra.size() != rb.size()) return false;
    for (std::uint32_t r : ra) {
        TypeArticleRelationCours la{};
        if (!LireRelation(r, la)) return false;
        const std::vector<std::uint32_t> pa = RelationsPaire(la.Ressource, A);
        const std::vector<std::uint32_t> pb = RelationsPaire(la.Ressource, B);
        const auto rang = static_cast<std::size_t>(std::find(pa.begin(), pa.end(), r) - pa.begin());
        TypeArticleRelationCours lb{};
        if (rang >= pb.size() || !LireRelation(pb[rang], lb) || !(lb.Domaine == la.Domaine)) return false;
    }
    return true;
}

// Key-1 order of a referenced table (its rows' own number); "none" comes after every row.
bool Avant(std::int32_t Indice, std::uint32_t a, std::uint32_t b) {
    // The result is a != 0 whenever one side is none. For example, Avant(i, 5, 0) is true,
    // Avant(i, 0, 5) is false, and two nones give false.
    if (a == 0 || b == 0) return a != 0;
    return ReferenceDEnregistrement(Indice, a) < ReferenceDEnregistrement(Indice, b);
}

// Used as a ParcourirFreresDuCours callback: it appends the current record to the vector behind
// Liste and returns 0.
std::uint8_t AjouterCourant(void* Liste) {
    static_cast<std::vector<std::uint32_t>*>(Liste)->push_back(Courant());
    return 0;
}

// Returns the children's record numbers, sorted ascending, so liste[0] has the lowest number.
std::vector<std::uint32_t> Enfants(std::uint32_t Parent) {
    std::vector<std::uint32_t> e;
    EnfantsDuCours(Parent, e);
    std::sort(e.begin(), e.end());
    return e;
}

// Stores the difference byte in OptionsCours of the parent and of every child, each row written by its
// record number (the current course stays, showing the byte when it is one of them).
void StockerDifferences(std::uint32_t Parent, std::uint8_t D) {
    std::vector<std::uint32_t> famille{Parent};
    for (std::uint32_t e : Enfants(Parent))
        famille.push_back(e);
    for (std::uint32_t c : famille) {
        TypeArticleCours l{};
        if (!Copie(c, l)) continue;
        l.OptionsCours = D;
        EcrireLigneNumero(T(), kIndiceTableCours, c, l);
    }
}

// The course CoursParentCourant would make current from Cours (a parent: itself; a child: its parent when
// it exists), read without moving the cursor; 0 otherwise.
std::uint32_t ParentLu(std::uint32_t Cours) {
    const TypeArticleCours* l = VelCours::Lecteur().Ligne(Cours);
    if (l == nullptr) return 0;
    return l->Genre == GC_Parent ? Cours : ParentExistantDe(Cours);
}

// A new course number from the courses' counter.
std::int32_t NouveauNumeroCours() {
    // Increments the counter in place and returns the new value. For example, a counter at 120
    // yields 121 and keeps 121.
    std::int32_t& compteur = CompteursTables()[static_cast<std::size_t>(kIndiceCompteurCours)];
    return ++compteur;
}

// Splits the current course c over W. D holds W's weeks that the course can use: its potential
// when weeks are chosen, otherwise its Domaine. k is n in mode 2, otherwise capped at D's week
// count. Each child built by CreerCoursFils wants the current count minus its Nombre and takes the
// Domaine outside its Semaines.
bool LocalFractionner(TypeDomaineHebdomadaire& W, std::int32_t& n, TResultatFractionnement& Resultat,
                      const TypeDomaineHebdomadaire& q) {
    const std::uint32_t c = Courant();
    TypeArticleCours C = *L();
    const TypeDomaineHebdomadaire D = (C.SemainesAuChoix != 0 ? C.DomainePotentiel : C.Domaine) * W;
    const std::int32_t k = C.ModeCours == 2 ? n : std::min(n, NombreSemainesDomaine(D));
    // For a course wanting 10 with k = 4, c becomes a parent. Second wants 6 outside D. Premier is
    // created with count 6, so it wants 4 on D's weeks.
    if (C.Genre == GC_Simple) {
        L()->Genre = GC_Parent;
        if (!MettreAJour()) return false;
        if (!CreerCoursFils(c, k, D, q)) {
            // Nothing was created: the course stays simple.
            Lire(c);
            L()->Genre = GC_Simple;
            MettreAJour();
            return false;
        }
        Resultat.Second = Courant();
        Lire(c);
        if (!CreerCoursFils(c, C.NombreSemainesVoulu - k, Moins(C.DomainePotentiel, D), q)) return false;
        Resultat.Premier = Courant();
    } else if (C.Genre == GC_Enfant || (C.OptionsCours & kOptionCoursFamilleFigee) != 0) {
        // For a child or a frozen family, a new sibling from the parent takes the weeks outside D.
        // ReduireCours then leaves c with k wanted weeks, and c becomes Premier.
        if (!CreerCoursFils(CoursParentDe(c), k, D, q)) return false;
        Resultat.Second = Courant();
        Lire(c);
        ReduireCours(C.NombreSemainesVoulu - k, Moins(C.DomainePotentiel, D));
        Resultat.Premier = c;
    } else {
        return false;
    }
    // Removes the used count and weeks, so the caller sees what is left to split.
    n -= k;
    W = Moins(W, D);
    SignalerModification();
    return true;
}

}  // namespace

std::int32_t NiveauSuspensionCompactage() {
    return niveauSuspension;
}
void SuspendreCompactage() {
    ++niveauSuspension;
}
void ReprendreCompactage() {
    // An unmatched resume is ignored, so the level never drops below zero.
    if (niveauSuspension > 0) --niveauSuspension;
}

// Tests the masked checks in table order, not in bit order, and returns the first hit's answer.
// Duration and subject give 6, content fields give 2, placement gives 1. A missing row gives 0.
// States count as different only if they are not both unplaced-or-new and not both placed. Place
// and week overlap count only when b is placed.
TypeDifferencesCours ComparerCours(std::uint32_t A, std::uint32_t B, std::uint16_t Masque) {
    TypeArticleCours a{}, b{};
    if (!Copie(A, a) || !Copie(B, b)) return 0;
    const bool bPlace = EstEtatPlace(b.Etat);
    auto nonPlaceOuNouveau = [](TypeEtatCours e) { return e == EC_NonPlace || e == EC_Nouveau; };
    struct TVerif {
        std::uint16_t Bit;
        TypeDifferencesCours Reponse;
        bool Differe;
    };
    const TVerif verifs[] = {
        {0x0001, 6, a.Duree != b.Duree},
        {0x0002, 6, a.Matiere != b.Matiere},
        {0x0004, 2, a.Typologie != b.Typologie},
        {0x0008, 2, a.Ponderation1 != b.Ponderation1},
        {0x0010, 2, a.Ponderation2 != b.Ponderation2},
        {0x0020, 2, a.Protege != b.Protege},
        {0x0040, 2, a.CodeProtection.Texte() != b.CodeProtection.Texte()},
        {0x0080, 2, false},  // the memo texts, compared only when reached
        {0x4000, 2, a.Site != b.Site},
        {0x0200, 2, a.SemainesAuChoix != b.SemainesAuChoix},
        {0x0400, 2, a.ModeCours != b.ModeCours},
        {0x0100, 1,
         a.Etat != b.Etat && !(nonPlaceOuNouveau(a.Etat) && nonPlaceOuNouveau(b.Etat)) &&
             !(EstEtatPlace(a.Etat) && bPlace)},
        {0x0800, 1, bPlace && a.Place != b.Place},
        {0x1000, 1, bPlace && Rencontre(a.Domaine, b.Domaine)},
    };
    TypeDifferencesCours d = 0;
    for (const TVerif& v : verifs) {
        if ((Masque & v.Bit) == 0) continue;
        bool differe = v.Differe;
        if (v.Bit == 0x0080) {
            const std::string ta = TexteMemo(a.Memo), tb = TexteMemo(b.Memo);
            differe = plateforme::ComparerTexteLocale(ta, tb) != 0;
        }
        if (differe) {
            d = v.Reponse;
            break;
        }
    }
    // The resource comparison runs only when no content difference was found and B has chosen
    // weeks. It then adds 6.
    if ((Masque & 0x2000) != 0 && (d & DC_Contenu) == 0 && b.SemainesAuChoix != 0 && !MemesRessources(A, B))
        d |= 6;
    return d;
}

void SupprimerCoursFusionne() {
    SupprimerCoursFusionne(&ChangerEtatGrilles);
}

void SupprimerCoursFusionne(const TChangementEtatCours& ChangerEtat) {
    if (Courant() == 0) return;
    {
        // The guard spans only the reset to new over weeks 1 to 52 and ends before the deletions.
        TGardeCompactage garde;
        ChangerEtat(EC_Nouveau, L()->DomainePotentiel, Semaines1A52());
    }
    const std::uint32_t c = Courant();
    // If the state change leaves no current course, nothing is deleted.
    if (c == 0) return;
    SupprimerRelationsDuCours(false);
    // Re-reading puts the course back as current before each later deletion step and before the
    // row itself is removed.
    Lire(c);
    SupprimerParentesCours(c);
    SupprimerIndisponibilites(c, kIndiceIndisposCours);
    if (!Lire(c)) return;
    NoterChangementReplique(GM_Suppression, kIndiceTableCours);
    XiSupprimer(T());
}

// Resets the parent's state, week sets and wanted count, then folds in its children in record
// order. The first child supplies duration, typology, weightings, protection and memo. Later
// children replace typology or weightings that come earlier in key-1 order, and the memo when its
// text sorts lower. Every child adds its weeks and wanted count. For example, children wanting 4
// and 6 give a parent wanting 10.
void ReconstruireParent() {
    if (Courant() == 0) return;
    // The parent's row is rebuilt in a copy of its own (the buffer's when it is the current course, as its
    // edits count) and written by record number after each step; the children are read by number.
    const std::uint32_t parent = ParentLu(Courant());
    if (parent == 0) return;
    TypeArticleCours p{};
    if (parent == Courant())
        p = *L();
    else if (!Copie(parent, p))
        return;
    p.Etat = EC_SansLibelle;
    p.DomainePotentiel = TypeDomaineHebdomadaire{};
    p.Domaine = TypeDomaineHebdomadaire{};
    p.NombreSemainesVoulu = 0;
    EcrireLigneNumero(T(), kIndiceTableCours, parent, p);
    bool premier = true;
    for (std::uint32_t e : Enfants(parent)) {
        TypeArticleCours enfant{};
        // The parent is re-read on each pass, so every step starts from the row as last written,
        // including any memo change.
        if (!Copie(e, enfant) || !Copie(parent, p)) continue;
        const std::string texteEnfant = TexteMemo(enfant.Memo);
        if (premier) {
            p.Duree = enfant.Duree;
            p.Typologie = enfant.Typologie;
            p.Ponderation1 = enfant.Ponderation1;
            p.Ponderation2 = enfant.Ponderation2;
            p.Protege = enfant.Protege;
            p.CodeProtection = enfant.CodeProtection;
            EcrireLigneNumero(T(), kIndiceTableCours, parent, p);
            if (TexteMemo(p.Memo) != texteEnfant) DefinirMemoDuCours(parent, p, texteEnfant);
            premier = false;
        } else {
            if (Avant(VelTypologieCours::IndiceTable, enfant.Typologie, p.Typologie))
                p.Typologie = enfant.Typologie;
            if (Avant(TUnitePonderations::IndiceTable, enfant.Ponderation1, p.Ponderation1))
                p.Ponderation1 = enfant.Ponderation1;
            if (Avant(TUnitePonderations::IndiceTable, enfant.Ponderation2, p.Ponderation2))
                p.Ponderation2 = enfant.Ponderation2;
            EcrireLigneNumero(T(), kIndiceTableCours, parent, p);
            if (plateforme::ComparerTexteLocale(TexteMemo(p.Memo), texteEnfant) > 0)
                DefinirMemoDuCours(parent, p, texteEnfant);
        }
        // Compares as unsigned, so a negative ValeurCours4 counts as large.
        p.ValeurCours4 = static_cast<std::int32_t>(std::max(static_cast<std::uint32_t>(p.ValeurCours4),
                                                            static_cast<std::uint32_t>(enfant.ValeurCours4)));
        p.Etat = CombinerEtatsCours(p.Etat, enfant.Etat);
        p.Place = PlacesParSemaine();
        p.DomainePotentiel = p.DomainePotentiel + enfant.DomainePotentiel;
        p.Domaine = p.Domaine + enfant.Domaine;
        p.NombreSemainesVoulu += enfant.NombreSemainesVoulu;
        EcrireLigneNumero(T(), kIndiceTableCours, parent, p);
    }
    // Records one replication change for the whole rebuild, under the parent's course number.
    NoterChangementReplique(GM_Modification, kIndiceTableCours, static_cast<std::uint32_t>(p.Numero));
}

// Works only for courses with chosen weeks. The free weeks are the parent's potential minus the
// weeks of placed children. Each child's potential becomes its own Domaine plus those free weeks.
// For example, with potential {1..6} and only child A placed on {1,2}, child B on {3} gets {3..6}.
void MettreAJourDomainesPotentielsEnfants() {
    if (Courant() == 0 || L()->SemainesAuChoix == 0) return;
    // The parent: the current course itself (its row as the buffer holds it), or the parent of the current
    // child read by number; the children read and written by their record numbers.
    TypeDomaineHebdomadaire potentiel;
    std::uint32_t parent = 0;
    if (L()->Genre == GC_Parent) {
        parent = Courant();
        potentiel = L()->DomainePotentiel;
    } else if (L()->Genre == GC_Enfant) {
        parent = ParentExistantDe(Courant());
        const TypeArticleCours* p = VelCours::Lecteur().Ligne(parent);
        // A child whose parent is missing, or is not a parent, is left unchanged.
        if (p == nullptr || p->Genre != GC_Parent) return;
        potentiel = p->DomainePotentiel;
    } else {
        return;
    }
    const std::vector<std::uint32_t> enfants = Enfants(parent);
    TypeDomaineHebdomadaire places;
    for (std::uint32_t e : enfants) {
        const TypeArticleCours* l = VelCours::Lecteur().Ligne(e);
        if (l != nullptr && EstEtatPlace(l->Etat)) places = places + l->Domaine;
    }
    const TypeDomaineHebdomadaire libres = Moins(potentiel, places);
    for (std::uint32_t e : enfants) {
        TypeArticleCours l{};
        if (!Copie(e, l)) continue;
        const TypeDomaineHebdomadaire nouveau = l.Domaine + libres;
        // A child is written only when its potential actually changes.
        if (nouveau == l.DomainePotentiel) continue;
        l.DomainePotentiel = nouveau;
        EcrireLigneNumero(T(), kIndiceTableCours, e, l);
    }
}

namespace {

// The differences between the children of the family of course Cours, stored in the family; reads and
// writes by number, no cursor moved.
void CalculerDifferencesEnfantsDe(std::uint32_t Cours) {
    const TypeArticleCours* l = VelCours::Lecteur().Ligne(Cours);
    if (l == nullptr || l->Genre == GC_Simple) return;
    const std::uint32_t parent = ParentLu(Cours);
    if (parent == 0) return;
    std::vector<std::uint32_t> liste = Enfants(parent);
    std::uint8_t d = 0;
    // Compares each child with every later one and ORs the answers, for example 2 | 1 = 3. The
    // inner loop stops once d reaches 6.
    while (liste.size() > 1) {
        for (std::size_t i = 1; i < liste.size() && d != 6; ++i)
            d |= ComparerCours(liste[0], liste[i], kMasqueFreres);
        liste.erase(liste.begin());
    }
    // The byte is stored even when it is 0, which clears any earlier value in the family.
    StockerDifferences(parent, d);
}

}  // namespace

void CalculerDifferencesEnfants() {
    if (Courant() == 0) return;
    CalculerDifferencesEnfantsDe(Courant());
}

bool FusionnerCours(std::uint32_t A, std::uint32_t B, TypeDifferencesCours& Differences) {
    return FusionnerCours(A, B, Differences, &ChangerEtatGrilles);
}

// Merges B into A only when ComparerCours with kMasqueCompactage finds nothing; the current course
// is saved and restored around the merge. A absorbs B's weeks, potential, wanted count and the
// larger ValeurCours4. A takes state 1 or 5 from B unless A is already 1.
bool FusionnerCours(std::uint32_t A, std::uint32_t B, TypeDifferencesCours& Differences,
                    const TChangementEtatCours& ChangerEtat) {
    SauverCoursCourant();
    Differences = ComparerCours(A, B, kMasqueCompactage);
    if (Differences != 0 || !Lire(B)) {
        RestaurerCoursCourant();
        return false;
    }
    const TypeArticleCours b = *L();
    // Relations are moved only when B is a child with fixed weeks; otherwise they are deleted
    // along with B.
    if (b.Genre == GC_Enfant && b.SemainesAuChoix == 0) {
        std::vector<std::uint32_t> relations;
        RelationsDuCours(B, relations);
        for (std::uint32_t r : relations) {
            TypeArticleRelationCours lb{};
            if (!LireRelation(r, lb)) continue;
            const std::vector<std::uint32_t> pb = RelationsPaire(lb.Ressource, B);
            const auto rang = static_cast<std::size_t>(std::find(pb.begin(), pb.end(), r) - pb.begin());
            // A's relation of the same rank to that resource takes B's weeks, or B's relation is copied to A:
            // by record number, the current relation staying where it is.
            const std::vector<std::uint32_t> pa = RelationsPaire(lb.Ressource, A);
            TypeArticleRelationCours l{};
            if (rang < pa.size() && LireRelation(pa[rang], l)) {
                l.Domaine = l.Domaine + lb.Domaine;
                // The union is empty only when both week sets are empty, and then A's relation is
                // deleted.
                if (l.Domaine.EstVide())
                    SupprimerLigneNumero<TypeArticleRelationCours>(VelRelationCours::Table,
                                                                   kIndiceTableRelationsCours, pa[rang]);
                else
                    EcrireLigneNumero(VelRelationCours::Table, kIndiceTableRelationsCours, pa[rang], l);
            } else if (!lb.Domaine.EstVide()) {
                ReinitialiserLigneRelationCours(l);
                l.Ressource = lb.Ressource;
                l.Cours = A;
                l.GenreRessource = lb.GenreRessource;
                l.Domaine = lb.Domaine;
                if (XiAjouterArticle(VelRelationCours::Table, &l) != 0)
                    NoterChangementReplique(GM_Creation, kIndiceTableRelationsCours,
                                            static_cast<std::uint32_t>(l.Numero));
            }
        }
        // Makes B current again before the state change and its deletion.
        Lire(B);
    }
    // B in state 1 or 5 is set to 2 before it is deleted.
    if (b.Etat == 1 || b.Etat == 5) {
        L()->Etat = 2;
        MettreAJour();
    }
    SupprimerCoursFusionne(ChangerEtat);
    Lire(A);
    // If A is new and B was unplaced, A is set unplaced over all weeks.
    if (L()->Etat == EC_Nouveau && b.Etat == EC_NonPlace)
        ChangerEtat(EC_NonPlace, L()->DomainePotentiel, ToutesSemaines());
    Lire(A);
    TypeArticleCours* a = L();
    a->Domaine = a->Domaine + b.Domaine;
    a->DomainePotentiel = a->DomainePotentiel + b.DomainePotentiel;
    a->NombreSemainesVoulu += b.NombreSemainesVoulu;
    a->ValeurCours4 = static_cast<std::int32_t>(
        std::max(static_cast<std::uint32_t>(a->ValeurCours4), static_cast<std::uint32_t>(b.ValeurCours4)));
    if ((b.Etat == 1 || b.Etat == 5) && a->Etat != 1) a->Etat = b.Etat;
    MettreAJour();
    if (L()->SemainesAuChoix != 0 && L()->ModeCours != 2) MettreAJourDomainesPotentielsEnfants();
    RegrouperCours(true);
    RestaurerCoursCourant();
    return true;
}

bool CompacterCours() {
    return CompacterCours(&ChangerEtatGrilles);
}

// Returns whether any merge happened. A simple course, or a child with no parent, gives false. In
// each pass, liste[0] absorbs every later entry it can, then drops out. A parent repeats the pass
// while two entries remain; a child runs one pass. For example, children [3,5,8] where 5 merges
// into 3 and 8 differs end as [3,8].
bool CompacterCours(const TChangementEtatCours& ChangerEtat) {
    if (Courant() == 0 || niveauSuspension > 0) return true;
    TGardeTraitement code(kCompacterCours);
    const std::uint32_t depart = Courant();
    const TypeGenreCours genre = L()->Genre;
    if (genre == GC_Simple) return false;
    TGardeCompactage garde;
    std::vector<std::uint32_t> liste;
    if (genre == GC_Enfant) {
        liste.push_back(depart);
        ParcourirFreresDuCours(&AjouterCourant, &liste, false);
        // The parent becomes current here, and parent is taken from the cursor.
        if (!CoursParentCourant()) return false;
    } else {
        liste = Enfants(depart);
    }
    const std::uint32_t parent = Courant();
    bool joint = false;
    bool reconstruit = false;
    std::uint8_t differences = 0;
    if (liste.size() >= 2) {
        do {
            std::size_t i = 1;
            while (i < liste.size()) {
                TypeDifferencesCours d = 0;
                if (FusionnerCours(liste[0], liste[i], d, ChangerEtat)) {
                    liste.erase(liste.begin() + static_cast<std::ptrdiff_t>(i));
                    joint = true;
                } else {
                    differences |= d;
                    ++i;
                }
            }
            liste.erase(liste.begin());
        } while (genre == GC_Parent && liste.size() > 1);
        Lire(parent);
        ReconstruireParent();
        reconstruit = true;
        Lire(parent);
    }
    const std::vector<std::uint32_t> restants = Enfants(parent);
    if (restants.size() == 1) {
        Lire(restants[0]);
        // The parent is rebuilt here only when no merge pass already did it.
        if (!reconstruit) ReconstruireParent();
        Lire(restants[0]);
        const TypeArticleCours enfant = *L();
        if (enfant.Etat == 1 || enfant.Etat == 5) {
            L()->Etat = 2;
            MettreAJour();
        }
        // The last child is deleted, and the parent becomes a simple course taking the child's
        // subject and place.
        SupprimerCoursFusionne(ChangerEtat);
        Lire(parent);
        TypeArticleCours* p = L();
        p->Matiere = enfant.Matiere;
        p->Place = enfant.Place;
        // The parent takes the child's state only while it is still new.
        if (p->Etat == EC_Nouveau) p->Etat = enfant.Etat;
        p->Genre = GC_Simple;
        p->OptionsCours = 0;
        MettreAJour();
    } else {
        // The placement bit is cleared before storing. The starting course is made current again,
        // or the parent when the start was merged away.
        StockerDifferences(parent, static_cast<std::uint8_t>(differences & ~DC_Placement));
        if (!Lire(depart)) Lire(parent);
    }
    return joint;
}

// Uses the potential weeks when weeks are chosen and the course is unplaced, otherwise the
// Domaine. Nombre must be above 0 and below the wanted count. Outside mode 2, the weeks must meet
// S without covering it. For example, S = {1..4} with {1,2} passes, but {1..4} fails.
bool FractionnementPossible(const TypeDomaineHebdomadaire& Semaines, std::int32_t Nombre) {
    const TypeArticleCours* l = L();
    if (l == nullptr || Courant() == 0) return false;
    const bool mode2 = l->ModeCours == 2;
    const TypeDomaineHebdomadaire& S =
        l->SemainesAuChoix != 0 && !EstEtatPlace(l->Etat) ? l->DomainePotentiel : l->Domaine;
    return Nombre > 0 && (!Semaines.EstVide() || mode2) && (Rencontre(Semaines, S) || mode2) &&
           (mode2 || !Moins(S, Semaines).EstVide()) && Nombre < l->NombreSemainesVoulu;
}

bool FractionnerCours(const TypeDomaineHebdomadaire& Semaines, std::int32_t Nombre,
                      const TypeDomaineHebdomadaire& Reference, TResultatFractionnement& Resultat) {
    // The result is cleared first, so any failure returns an empty result.
    Resultat = TResultatFractionnement{};
    if (Courant() == 0) return false;
    const TypeArticleCours* l = L();
    const TypeDomaineHebdomadaire D = Semaines * l->DomainePotentiel;
    // A placed course with chosen weeks counts its placed weeks among those asked. An unplaced one
    // is capped at D's count. Fixed weeks always use D's count.
    if (l->SemainesAuChoix != 0 && EstEtatPlace(l->Etat))
        Nombre = NombreSemainesDomaine(Semaines * l->Domaine);
    else if (l->SemainesAuChoix != 0)
        Nombre = std::min(Nombre, NombreSemainesDomaine(D));
    else
        Nombre = NombreSemainesDomaine(D);
    if (D.EstVide() || !FractionnementPossible(D, Nombre)) return false;
    TGardeTraitement code(kFractionnerCours);
    TGardeCompactage garde;
    TypeDomaineHebdomadaire w = D;
    return LocalFractionner(w, Nombre, Resultat, Reference);
}

// Edits the current course's buffer in place and adds it as a new child with a fresh number. The
// child wants the current count minus Nombre and takes the Domaine outside Semaines. Unless in
// mode 2, it also gains the current potential outside the model's Domaine. The memo text, the
// relations and the unavailabilities are copied to it, and the child is tied to Modele.
bool CreerCoursFils(std::uint32_t Modele, std::int32_t Nombre, const TypeDomaineHebdomadaire& Semaines,
                    const TypeDomaineHebdomadaire& Reference) {
    const std::uint32_t c = Courant();
    TypeArticleCours m{};
    if (c == 0 || !Copie(Modele, m)) return false;
    const TypeArticleCours C = *L();
    const std::string texte = TexteMemo(C.Memo);
    // Returns before the buffer is touched, so the current row stays as it was.
    if (C.NombreSemainesVoulu <= Nombre) return false;
    TypeArticleCours* l = L();
    l->Numero = NouveauNumeroCours();
    l->Genre = GC_Enfant;
    l->NombreSemainesVoulu = C.NombreSemainesVoulu - Nombre;
    l->Domaine = Moins(C.Domaine, Semaines);
    if (C.ModeCours != 2) l->DomainePotentiel = l->Domaine + Moins(C.DomainePotentiel, m.Domaine);
    // A placed child left with no weeks, or an unplaced child whose potential misses Reference,
    // becomes new.
    if (l->Domaine.EstVide() && EstEtatPlace(l->Etat))
        l->Etat = EC_Nouveau;
    else if (l->Etat == EC_NonPlace && !Rencontre(l->DomainePotentiel, Reference))
        l->Etat = EC_Nouveau;
    // The child starts with no memo record and gets its own copy of the text after the add.
    l->Memo = 0;
    if (!XiAjouter(T())) {
        // On a failed add, re-reading restores the original row over the edited buffer.
        Lire(c);
        return false;
    }
    const std::uint32_t nouveau = Courant();
    NoterChangementReplique(GM_Creation, kIndiceTableCours);
    if (!texte.empty()) DefinirMemoCours(texte);
    ReporterRelationsCours(c, nouveau, m.DomainePotentiel, false);
    CopierIndisponibilites(kIndiceIndisposCours, c, nouveau);
    CreerRelationParente(Modele, nouveau);
    Lire(nouveau);
    return true;
}

void ReduireCours(std::int32_t Nombre, const TypeDomaineHebdomadaire& Semaines) {
    if (Courant() == 0) return;
    if (L()->ModeCours != 2) {
        TypeDomaineHebdomadaire freres;
        // Outside mode 2, the potential first loses the weeks placed by siblings.
        DomaineFreresPlaces(freres);
        L()->DomainePotentiel = Moins(L()->DomainePotentiel, freres);
    }
    TypeArticleCours* l = L();
    // For example, a course wanting 10 reduced by 6 now wants 4 and loses Semaines from its
    // Domaine.
    l->NombreSemainesVoulu -= Nombre;
    l->Domaine = Moins(l->Domaine, Semaines);
    if (l->SemainesAuChoix == 0) l->DomainePotentiel = l->Domaine;
    const bool ok = MettreAJour();
    (void)ok;
    // With fixed weeks, the relations are cut back to the new week set.
    if (L()->SemainesAuChoix == 0) RestreindreRelationsAuDomaine();
}

bool FractionnerCoursCourant(const TypeDomaineHebdomadaire& Semaines, std::int32_t Nombre,
                             const TypeDomaineHebdomadaire& Reference) {
    TResultatFractionnement r;
    if (!FractionnerCours(Semaines, Nombre, Reference, r)) return false;
    // Makes the split's Premier course current.
    return Lire(r.Premier);
}

void RafraichirPlacementRelationsCours(std::uint32_t Cours) {
    // Recomputes the family's differences without moving the cursor. Nothing is done when the
    // table is missing or Cours is 0.
    if (T() != nullptr && Cours != 0) CalculerDifferencesEnfantsDe(Cours);
}
