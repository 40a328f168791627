/*
 * Changes one field, typology or site, of the current course or of a selection of courses. In
 * request mode the server makes the change. In local mode the course is split over the asked
 * weeks, the field set, the row written and the value copied up to its parents. ModifierChampCours
 * is the shared path: a TChampCours carries the processing code, a pointer to the field, the
 * value, the weeks and the count of courses changed. The other routines extend resource week sets
 * from a course's relations, derive a parent's state from its children, rank a session in its
 * week, find the course holding a place in one week, collect course numbers during walks and set a
 * course's memo.
 */
#include "timetable/courses/operations_cours.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "clientserver/dataclient/ordre_modification.h"
#include "foundation/serialization/codage_fixe.h"
#include "platform/interface_utilisateur.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/calendar/textes_traduits.h"
#include "timetable/courses/memos/memo_cours.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/services_cours.h"
#include "timetable/courses/split/compactage_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/curricula/vel_typologie_cours.h"
#include "timetable/parameters/grille.h"
#include "timetable/resources/ecriture_lignes.h"
#include "timetable/resources/operations_ressources.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/resources/ressource.h"
#include "timetable/sites/sites.h"

namespace {

// The current course row; the exported routines test it for null, but the walk callbacks use it
// unchecked.
TypeArticleCours* L() {
    return LigneCours();
}

// The 12-byte request body: a 32-bit value, the week set, one byte 0.
std::vector<std::uint8_t> Corps(std::uint32_t Valeur, const TypeDomaineHebdomadaire& Semaines) {
    // Bytes 0–3 hold Valeur in fixed 32-bit encoding, bytes 4–10 the seven week-set bytes, and
    // byte 11 stays 0 from the initialisation.
    std::vector<std::uint8_t> d(12, 0);
    EncoderFixe32(d.data(), Valeur);
    std::memcpy(d.data() + 4, Semaines.Octets.data(), 7);
    return d;
}

// Writes the current row back and notes the change (the table stamps it); True on success.
bool MettreAJour() {
    // The replica change is noted only after XiModifier has written the row.
    if (!XiModifier(VelCours::Table)) return false;
    NoterChangementReplique(GM_Modification, kIndiceTableCours);
    return true;
}

// One field of the course changed by the typology and site operations.
struct TChampCours {
    TypeCodeTraitement Code;
    // Member pointer to the 32-bit row field that receives Valeur, so one path serves both
    // Typologie and Site.
    std::uint32_t TypeArticleCours::*Champ;
    std::uint32_t Valeur;
    TypeDomaineHebdomadaire Semaines;
    // Counts the courses that ChangerUnCours changed and wrote; ModifierChampCours derives its
    // result from it.
    std::int32_t Compte = 0;
};

// Gives the parent of child course Enfant the same value, recursively up: each parent read and written by
// its record number, the current course left where it is.
void PropagerAuParentDe(std::uint32_t Enfant, TChampCours& c) {
    // The parent is read through the row reader, so the table's current row does not move; a
    // missing parent ends the climb.
    const std::uint32_t parent = ParentExistantDe(Enfant);
    const TypeArticleCours* lu = VelCours::Lecteur().Ligne(parent);
    if (lu == nullptr) return;
    TypeArticleCours p = *lu;
    // Written only when the field differs, but the climb goes on even when it was already equal,
    // since a higher ancestor may still differ.
    if (p.*c.Champ != c.Valeur) {
        p.*c.Champ = c.Valeur;
        EcrireLigneNumero(VelCours::Table, kIndiceTableCours, parent, p);
    }
    if (p.Genre == GC_Enfant) PropagerAuParentDe(parent, c);
}

// The same from the current child course.
void PropagerAuParent(TChampCours& c) {
    // Only a child course has a parent to update.
    if (L()->Genre != GC_Enfant) return;
    PropagerAuParentDe(XiNumeroCourant(VelCours::Table), c);
}

// The per-course step; answers False so that a walk over children goes on.
bool ChangerUnCours(TChampCours& c) {
    TypeArticleCours* l = L();
    // A course whose effective weeks miss the asked weeks is skipped, and the walk continues.
    if ((c.Semaines * DomaineEffectifCours(*l)).EstVide()) return false;
    // A Place equal to PlacesParSemaine() marks the course as not placed.
    const bool nonPlace = l->Place == PlacesParSemaine();
    // A course that is not placed and has SemainesAuChoix gets the value directly; every other
    // course is first checked and then split over the asked weeks.
    if (!(l->SemainesAuChoix != 0 && nonPlace)) {
        const TypeDomaineHebdomadaire& reference =
            (l->Etat == EC_Nouveau || l->SemainesAuChoix == 0) ? l->DomainePotentiel : l->Domaine;
        if ((c.Semaines * reference).EstVide()) return false;
        FractionnerCoursCourant(c.Semaines, NombreSemainesDomaine(c.Semaines), c.Semaines);
        // The split changes the current row, so the pointer is fetched again before the field is
        // set.
        l = L();
    }
    l->*c.Champ = c.Valeur;
    const bool ok = MettreAJour();
    if (ok) {
        // Propagation to the parent and the count happen only after a successful write.
        if (l->Genre == GC_Enfant) PropagerAuParent(c);
        ++c.Compte;
    }
    // Always False, so ParcourirEnfantsCours visits every child.
    return false;
}

bool ModifierChampCours(TChampCours c, std::uint32_t ValeurRequete) {
    // The guard for c.Code spans every return below.
    TGardeTraitement garde(c.Code);
    TypeArticleCours* l = L();
    // No current course, either a null row or record number 0, gives False.
    if (l == nullptr || XiNumeroCourant(VelCours::Table) == 0) return false;
    if (ModificationsParRequetes()) {
        const std::vector<std::uint8_t> d = Corps(ValeurRequete, c.Semaines);
        std::uint8_t reponse[4] = {};
        // A zero return from the send means failure; otherwise the 4-byte answer is a course
        // number, which becomes current and gives the result.
        if (EnvoyerRequeteAuServeur(c.Code, l->Numero, static_cast<std::int32_t>(d.size()), d.data(), 0,
                                    reponse, 4) == 0)
            return false;
        return ChercherCoursParNumero(DecoderFixe32(reponse));
    }
    bool resultat = true;
    // A child or simple course already holding the value is left alone and counts as success; a
    // parent always goes through its children.
    if (l->Genre != GC_Parent && l->*c.Champ == c.Valeur) {
        resultat = true;
    } else {
        if (l->Genre == GC_Parent) {
            // A parent whose frozen-family option is set is left unchanged and resultat stays
            // True.
            if ((l->OptionsCours & kOptionCoursFamilleFigee) == 0) {
                ParcourirEnfantsCours([&c] { return ChangerUnCours(c); });
                // A parent succeeds when at least one child changed; a single course succeeds when
                // exactly one course was changed.
                resultat = c.Compte != 0;
            }
        } else {
            ChangerUnCours(c);
            resultat = c.Compte == 1;
        }
        // Signalled whenever a change was attempted, even if no course was written.
        SignalerModification();
    }
    // In local mode, compaction runs after both the unchanged path and the changed path.
    CompacterCours();
    return resultat;
}

// Runs ModifierDomaineRessource on the resource of record number Ressource; the current resource is kept.
void ModifierDomaineRessourceNumero(std::uint32_t Ressource, std::uint8_t Ajout,
                                    const TypeDomaineHebdomadaire& Semaines) {
    if (URessource::Table == nullptr) return;
    // The caller's current resource is saved and restored, even when the record number does not
    // exist.
    SauverRessourceCourante();
    if (XiLireNumero(URessource::Table, Ressource)) ModifierDomaineRessource(Ajout, Semaines);
    RestaurerRessourceCourante();
}

// The resources of course Cours with their relations' weeks over Semaines, as ParcourirRessourcesCoursCourant
// gives them (relations in the walk's order, a multiple room's following relations with it, resources that
// exist), read without moving a cursor.
std::vector<std::pair<std::uint32_t, TypeDomaineHebdomadaire>> RessourcesDuCoursLues(
    std::uint32_t Cours, const TypeDomaineHebdomadaire& Semaines) {
    std::vector<std::pair<std::uint32_t, TypeDomaineHebdomadaire>> ressources;
    // No course, empty weeks or no relation table give an empty list.
    if (Cours == 0 || Semaines.EstVide() || VelRelationCours::Table == nullptr) return ressources;
    std::vector<std::uint32_t> relations;
    RelationsDuCours(Cours, relations);
    const TLecteurLignes<TypeArticleRelationCours> lecteur = VelRelationCours::Lecteur();
    const TLecteurLignes<TypeArticleRessource> lecteurRessources = URessource::Lecteur();
    // A room counts as multiple when its NombreSalles is above 1.
    auto salleMultiple = [&](std::uint32_t Ressource) {
        const TypeArticleRessource* r = lecteurRessources.Ligne(Ressource);
        return r != nullptr && r->Genre == GR_Salle && r->NombreSalles > 1;
    };
    std::vector<std::uint32_t> retenues;
    for (std::size_t i = 0; i < relations.size(); ++i) {
        const TypeArticleRelationCours* l = lecteur.Ligne(relations[i]);
        if (l == nullptr || (l->Domaine * Semaines).EstVide()) continue;
        const std::uint32_t ressource = l->Ressource;
        retenues.push_back(relations[i]);
        if (!salleMultiple(ressource)) continue;
        // Relations right after a kept multiple-room relation that name the same room are kept
        // whatever their weeks. For example, with Semaines weeks 1–10 and room R having relations
        // at weeks 2–3 and 15–16, both are kept. The index skips past them.
        while (i + 1 < relations.size()) {
            const TypeArticleRelationCours* suivante = lecteur.Ligne(relations[i + 1]);
            if (suivante == nullptr || suivante->Ressource != ressource) break;
            retenues.push_back(relations[++i]);
        }
    }
    // A second pass drops relations whose resource row does not exist; each pair carries the
    // relation's own Domaine.
    for (const std::uint32_t n : retenues) {
        const TypeArticleRelationCours* l = lecteur.Ligne(n);
        if (l != nullptr && lecteurRessources.Ligne(l->Ressource) != nullptr)
            ressources.emplace_back(l->Ressource, l->Domaine);
    }
    return ressources;
}

// EtendreDomainesRessourcesCours for the course row l of record Cours.
void EtendreDomainesRessources(std::uint32_t Cours, const TypeArticleCours& l, std::uint8_t Ajout,
                               const TypeDomaineHebdomadaire& Semaines, bool Force) {
    // Unless Force is set, only a placed course changes resources.
    if (!(Force || EstEtatPlace(l.Etat))) return;
    // Relations are chosen over the course's own Domaine, not over Semaines.
    for (const auto& [r, d] : RessourcesDuCoursLues(Cours, l.Domaine))
        ModifierDomaineRessourceNumero(r, Ajout, Ajout == 1 ? d : Semaines * d);
}

bool FiltreSite(void* Site) {
    // Walk filter: matches when the current course's Site equals the value that Site points to.
    return L()->Site == *static_cast<const std::uint32_t*>(Site);
}

}  // namespace

TypeDomaineHebdomadaire ToutesSemaines() {
    TypeDomaineHebdomadaire d;
    // Every bit of every byte is set.
    d.Octets.fill(0xFF);
    return d;
}

std::int32_t NombreSemainesDomaine(const TypeDomaineHebdomadaire& Domaine) {
    std::int32_t n = 0;
    // One set bit per week, summed over all bytes.
    for (std::uint8_t o : Domaine.Octets)
        n += __builtin_popcount(o);
    return n;
}

bool ModifierTypologieCours(std::uint32_t Typologie, const TypeDomaineHebdomadaire& Semaines) {
    // A non-zero typology that does not exist fails before any change; the guard is still opened
    // for the code.
    if (Typologie != 0 && !TypologieExiste(Typologie)) {
        TGardeTraitement garde(kModifierTypologieCours);
        return false;
    }
    return ModifierChampCours(
        TChampCours{kModifierTypologieCours, &TypeArticleCours::Typologie, Typologie, Semaines},
        Typologie != 0 ? NumeroReseauTypologie(Typologie) : 0);
}

bool ModifierSiteCours(std::uint32_t Site, const TypeDomaineHebdomadaire& Semaines) {
    return ModifierChampCours(TChampCours{kModifierSiteCours, &TypeArticleCours::Site, Site, Semaines},
                              static_cast<std::uint32_t>(ObtenirSites().IdentifiantSite(Site)));
}

bool ModifierSiteSelectionCours(TSelection& Selection, std::int32_t& Nombre, std::uint32_t Site,
                                const TypeDomaineHebdomadaire& Semaines) {
    // Nombre is reset first so that every failure path reports 0.
    Nombre = 0;
    // This early return happens before the guard is opened.
    if (Selection.Enregistrements.empty() || VelCours::Table == nullptr) return false;
    TGardeTraitement garde(kModifierSiteSelectionCours);
    if (ModificationsParRequetes()) {
        const std::vector<std::uint8_t> prefixe =
            Corps(static_cast<std::uint32_t>(ObtenirSites().IdentifiantSite(Site)), Semaines);
        const std::vector<std::uint8_t> d =
            ConstruireTamponAvecSelection(VelCours::Table, prefixe.data(), prefixe.size(), Selection);
        std::vector<std::uint8_t> reponse;
        if (EnvoyerRequeteAuServeurAvecReponse(kModifierSiteSelectionCours, 0,
                                               static_cast<std::int32_t>(d.size()), d.data(), 1,
                                               reponse) == 0 ||
            reponse.size() < 4)
            return false;
        Nombre = static_cast<std::int32_t>(DecoderFixe32(reponse.data()));
        Selection.Enregistrements =
            DeserialiserSelection(reponse.data() + 4, reponse.size() - 4, NumerosTables()[kIndiceTableCours]);
        Selection.Nombre = static_cast<std::int32_t>(Selection.Enregistrements.size());
        return Nombre > 0;
    }
    // Works from a copy because Selection.Enregistrements is rebuilt to hold only the courses
    // changed.
    const std::vector<std::uint32_t> copie = Selection.Enregistrements;
    std::unique_ptr<plateforme::IFenetreAttente> attente;
    // The gauge is created only for more than one course; CreerFenetreAttente may return nothing,
    // hence the checks on attente.
    if (copie.size() > 1) {
        attente = plateforme::ServicesInterface().CreerFenetreAttente(
            plateforme::EGenreFenetreAttente::Jauge,
            TexteTraduit("VelConstTraitement_en_cours_...7", "Traitement en cours..."));
        if (attente) {
            attente->SetValeurMax(static_cast<int>(copie.size()));
            attente->Afficher();
        }
    }
    Selection.Enregistrements.clear();
    SauverCoursCourant();
    int avance = 0;
    for (const std::uint32_t cours : copie) {
        // A course is skipped when it cannot be read, already has this site, or its
        // DomainePotentiel misses the weeks.
        if (XiLireNumero(VelCours::Table, cours) && L()->Site != Site &&
            !(Semaines * L()->DomainePotentiel).EstVide() && ModifierSiteCours(Site, Semaines)) {
            // The split may leave another part of the course current, so the current record number
            // is taken after the change and inserted in sorted order without duplicates.
            const std::uint32_t courant = XiNumeroCourant(VelCours::Table);
            auto it =
                std::lower_bound(Selection.Enregistrements.begin(), Selection.Enregistrements.end(), courant);
            if (it == Selection.Enregistrements.end() || *it != courant)
                Selection.Enregistrements.insert(it, courant);
        }
        // The gauge advances for every course, skipped ones included.
        if (attente) attente->SetValeur(++avance);
    }
    RestaurerCoursCourant();
    if (attente) attente->Masquer();
    Selection.Nombre = static_cast<std::int32_t>(Selection.Enregistrements.size());
    Nombre = Selection.Nombre;
    return Nombre > 0;
}

void EtendreDomainesRessourcesCours(std::uint8_t Ajout, const TypeDomaineHebdomadaire& Semaines, bool Force) {
    const TypeArticleCours* l = L();
    if (l == nullptr || VelCours::Table == nullptr) return;
    // The row is copied so that the resource changes work from a fixed image of the course.
    const TypeArticleCours courant = *l;
    EtendreDomainesRessources(XiNumeroCourant(VelCours::Table), courant, Ajout, Semaines, Force);
}

void EtendreDomainesRessourcesDuCours(std::uint32_t Cours, std::uint8_t Ajout,
                                      const TypeDomaineHebdomadaire& Semaines, bool Force) {
    if (VelCours::Table == nullptr) return;
    // A missing course does nothing; the current course does not move.
    if (const TypeArticleCours* l = VelCours::Lecteur().Ligne(Cours)) {
        const TypeArticleCours lu = *l;
        EtendreDomainesRessources(Cours, lu, Ajout, Semaines, Force);
    }
}

void EtendreDomainesRessourcesListe(const TypeListeNumeros& Liste) {
    for (std::uint32_t i = 0; i < Liste.Nombre; ++i)
        EtendreDomainesRessourcesDuCours(Liste.Elements[i], 1, TypeDomaineHebdomadaire{}, false);
}

void EtatParentDepuisEnfants() {
    if (L() == nullptr || L()->Genre != GC_Enfant) return;
    // The parent and its children read by number, the parent written by its record number: the current
    // course stays (it shows the parent's new state when it is the parent).
    const std::uint32_t parent = ParentExistantDe(XiNumeroCourant(VelCours::Table));
    const TypeArticleCours* lu = VelCours::Lecteur().Ligne(parent);
    if (lu == nullptr) return;
    // The starting value that CombinerEtatsCours combines with each child's state.
    TypeEtatCours etat = EC_SansLibelle;
    std::vector<std::uint32_t> enfants;
    EnfantsDuCours(parent, enfants);
    for (std::uint32_t e : enfants)
        if (const TypeArticleCours* enfant = VelCours::Lecteur().Ligne(e))
            etat = CombinerEtatsCours(etat, enfant->Etat);
    // Written only when the combined state differs from the stored one.
    if (lu->Etat != etat) {
        TypeArticleCours p = *lu;
        p.Etat = etat;
        EcrireLigneNumero(VelCours::Table, kIndiceTableCours, parent, p);
    }
}

std::int32_t NumeroSeanceCours(std::uint32_t Cours, const TypeArticleCours& Ligne,
                               const TypeDomaineHebdomadaire& Semaines) {
    const TypeArticleCours* l = &Ligne;
    // A course that is not placed has no session number.
    if (!EstEtatPlace(l->Etat)) return 0;
    const TypeDomaineHebdomadaire commun = Semaines * l->Domaine;
    if (NombreSemainesDomaine(commun) != 1) return 0;
    std::int32_t w = 0;
    // w is the single common week, found by scanning up from week 0.
    while (!commun.Contient(w))
        ++w;
    TypeDomaineHebdomadaire seule;
    seule.Inclure(w);
    // A lone session (not a child, this one week, no grouping) is not numbered.
    if (l->Genre != GC_Enfant && l->Domaine == seule && l->Regroupement == 0) return 0;
    const std::int32_t place = l->Place;
    std::int32_t n = 0;
    // Counts placed non-parent sessions in earlier weeks, plus those in week w at a Place not
    // after this one's, so the course counts itself. For example, children in weeks 1 and 3, with
    // this child in week 3, give 2.
    auto compter = [&](const TypeArticleCours& c) {
        if (!EstEtatPlace(c.Etat) || c.Genre == GC_Parent) return;
        for (std::int32_t s = 0; s < w; ++s)
            if (c.Domaine.Contient(s)) ++n;
        if (c.Domaine.Contient(w) && c.Place <= place) ++n;
    };
    const TLecteurLignes<TypeArticleCours> cours = VelCours::Lecteur();
    if (l->Regroupement != 0) {
        // Every course of the grouping as stored, this one included.
        const std::uint32_t g = l->Regroupement;
        // Scans every course row for the same grouping.
        for (const TLigneLue<TypeArticleCours> c : cours.Toutes(0))
            if (c->Regroupement == g) compter(*c);
    } else if (l->Genre == GC_Enfant) {
        // The children of its parent, this one included, as stored.
        if (const std::uint32_t parent = ParentExistantDe(Cours); parent != 0) {
            std::vector<std::uint32_t> enfants;
            EnfantsDuCours(parent, enfants);
            for (std::uint32_t e : enfants)
                if (const TypeArticleCours* c = cours.Ligne(e)) compter(*c);
        }
    } else {
        // An ungrouped course that is not a child counts only its own earlier weeks and itself.
        compter(*l);
    }
    return n;
}

std::int32_t NumeroSeanceCours(const TypeDomaineHebdomadaire& Semaines) {
    const TypeArticleCours* l = L();
    return l != nullptr ? NumeroSeanceCours(XiNumeroCourant(VelCours::Table), *l, Semaines) : 0;
}

std::uint32_t ChercherCoursLieSurSemaine(std::uint32_t Cours, const TypeArticleCours& Ligne,
                                         const TypeDomaineHebdomadaire& Semaine) {
    // Only a one-week set is accepted.
    if (NombreSemainesDomaine(Semaine) != 1) return 0;
    const auto placeCetteSemaine = [&Semaine](const TypeArticleCours& c) {
        return EstEtatPlace(c.Etat) && !(c.Domaine * Semaine).EstVide();
    };
    // A course that is not a parent answers its own number when it is placed in that week.
    if (Ligne.Genre != GC_Parent) return placeCetteSemaine(Ligne) ? Cours : 0;
    // A parent course: the child that holds the family's place that week (the first by record number).
    if (Cours == 0) return 0;
    const TLecteurLignes<TypeArticleCours> cours = VelCours::Lecteur();
    std::vector<std::uint32_t> enfants;
    EnfantsDuCours(Cours, enfants);
    for (std::uint32_t e : enfants) {
        const TypeArticleCours* c = cours.Ligne(e);
        // A child must sit at the parent's Place as well as be placed in the week; children at
        // other places are ignored.
        if (c != nullptr && c->Genre != GC_Parent && c->Place == Ligne.Place && placeCetteSemaine(*c))
            return e;
    }
    return 0;
}

std::uint32_t ChercherCoursLieSurSemaine(const TypeDomaineHebdomadaire& Semaine) {
    const TypeArticleCours* l = L();
    return l != nullptr ? ChercherCoursLieSurSemaine(XiNumeroCourant(VelCours::Table), *l, Semaine) : 0;
}

void ParcourirCoursDuSite(std::uint32_t Site, TypeRoutineParcoursXi Routine, void* Donnee) {
    if (VelCours::Table == nullptr) return;
    // FiltreSite receives the address of Site, which stays valid because the walk finishes before
    // this returns.
    XiParcourir(VelCours::Table, 0, Routine, Donnee, &FiltreSite, &Site, true);
}

void RetirerSiteDesCours(std::uint32_t Site) {
    TypeListeNumeros liste;
    ListeNumerosInitialiser(liste);
    // Numbers are gathered first and changed afterwards, so no site changes during the walk.
    ParcourirCoursDuSite(Site, &InsererNumeroCours, &liste);
    TSelection selection;
    selection.Enregistrements.assign(liste.Elements, liste.Elements + liste.Nombre);
    selection.Nombre = static_cast<std::int32_t>(liste.Nombre);
    ListeNumerosLiberer(liste);
    std::int32_t nombre = 0;
    // All weeks are given so that the courses of that site lose it in every week.
    ModifierSiteSelectionCours(selection, nombre, TSites::SiteIndefini, ToutesSemaines());
}

bool InsererNumeroCours(void* Liste) {
    ListeNumerosInserer(XiNumeroCourant(VelCours::Table), *static_cast<TypeListeNumeros*>(Liste));
    // False lets the walk continue; the list stays sorted.
    return false;
}

bool AjouterNumeroCours(void* Liste) {
    // Appended in walk order, without sorting.
    ListeNumerosAjouter(XiNumeroCourant(VelCours::Table), *static_cast<TypeListeNumeros*>(Liste));
    return false;
}

bool InsererNumeroCoursSansSite(void* Liste) {
    // Only courses whose Site is the undefined site are inserted.
    if (L()->Site == TSites::SiteIndefini) InsererNumeroCours(Liste);
    return false;
}

bool DefinirMemoDuCours(std::uint32_t Cours, TypeArticleCours& Ligne, const std::string& Texte) {
    // The course must exist; Ligne is the caller's image and is not read again.
    if (VelCours::Lecteur().Ligne(Cours) == nullptr) return false;
    if (Ligne.Memo != 0) {
        if (Texte.empty()) {
            // The row is written only after the memo is deleted.
            if (!SupprimerMemoCours(Ligne.Memo)) return false;
            Ligne.Memo = 0;
            return EcrireLigneNumero(VelCours::Table, kIndiceTableCours, Cours, Ligne);
        }
        // The same memo record keeps the new text, so the row is not rewritten.
        return ModifierMemoCours(Ligne.Memo, Texte);
    }
    // No memo and no text leave nothing to do and count as success.
    if (Texte.empty()) return true;
    const std::uint32_t memo = CreerMemoCours(Texte);
    Ligne.Memo = memo;
    // The row is written even when CreerMemoCours returned 0, but the result is then False.
    return EcrireLigneNumero(VelCours::Table, kIndiceTableCours, Cours, Ligne) && memo != 0;
}

bool DefinirMemoCours(const std::string& Texte) {
    TypeArticleCours* l = L();
    if (l == nullptr || XiNumeroCourant(VelCours::Table) == 0) return false;
    if (l->Memo != 0) {
        if (Texte.empty()) {
            const bool ok = SupprimerMemoCours(l->Memo);
            if (!ok) return false;
            // The current row pointer is fetched again after the memo call, before the field is
            // set.
            l = L();
            l->Memo = 0;
            return MettreAJour();
        }
        return ModifierMemoCours(l->Memo, Texte);
    }
    if (Texte.empty()) return true;
    const std::uint32_t memo = CreerMemoCours(Texte);
    // Fetched again after CreerMemoCours, before the new memo number is stored in the current row.
    l = L();
    l->Memo = memo;
    return MettreAJour() && memo != 0;
}
