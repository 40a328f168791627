/*
 * Builds the XML of the timetable web views. For each requested week from 1 to 52, a composer
 * collects the placed courses of a resource set into Contexte.CoursPlaces, kept sorted, and lays
 * them out in a TGrilleSemaine. It then writes one LISTECOURS: a course of its own with its
 * colours and content lines, a shared block in grey, unplaced courses in the detailed form, and
 * then the week's unavailability runs. TPorteeKrn must open first: while it lives, rows, texts and
 * dates read for the answer are cached in the context. Publication settings are shared between
 * calls under a lock and rebuilt when their table's version or the sites setting changes.
 */
#include "webserver/compose/compose_krn.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "dataengines/xi/liste_numeros.h"
#include "dataengines/xi/version_xi.h"
#include "dataengines/xi/xi.h"
#include "timetable/calendar/dates_domaine.h"
#include "timetable/calendar/libelles_heures.h"
#include "timetable/calendar/methodes_calendrier.h"
#include "timetable/calendar/ponderations.h"
#include "timetable/calendar/textes_traduits.h"
#include "timetable/courses/relations/parcours_cours.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/textes_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/curricula/outils_curricula.h"
#include "timetable/curricula/vel_matiere.h"
#include "timetable/curricula/vel_typologie_cours.h"
#include "timetable/parameters/grille.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/services_ressources.h"
#include "timetable/sites/sites.h"
#include "timetable/students/eleve.h"
#include "timetable/students/relation_eleve.h"
#include "webserver/compose/compose_krn_interne.h"
#include "webserver/compose/conversion_graphique.h"
#include "webserver/compose/grille_semaine.h"
#include "webserver/compose/lectures_krn.h"
#include "webserver/compose/outils_compose.h"
#include "webserver/spacesettings/noeuds_publication.h"
#include "webserver/spacesettings/sources_replique.h"

namespace {

// Background of a block shared by several courses and of unplaced courses; kNoir is their text
// colour and the text fallback of any course without a colour.
const char* const kGris = "#CCCCCC";
const char* const kNoir = "#000000";
// Room made at once for the placed courses of a week (a context is new for each answer: its list grows
// once, not course by course).
constexpr std::size_t kCoursReserves = 64;
// The same for the subject rows an answer reads.
constexpr std::size_t kMatieresReservees = 16;

bool LireMatiereTable(std::uint32_t Enregistrement, TypeArticleMatiere& Ligne) {
    // Record 0 is taken as absent without a read; a found row is copied into Ligne.
    if (Enregistrement == 0) return false;
    const TypeArticleMatiere* matiere = VelMatiere::Lecteur().Ligne(Enregistrement);
    if (matiere == nullptr) return false;
    Ligne = *matiere;
    return true;
}

// The subject row at a record number (nullptr when absent): kept in the call's cache within a scope, else
// read into the context's scratch row that the next read overwrites. Either way the row's address holds until
// the next read (the cache's storage may move when it grows).
const TypeArticleMatiere* LireMatiere(TContexteAppel& Contexte, std::uint32_t Enregistrement) {
    TCacheKrn& cache = Contexte.Cache;
    // Outside a scope, every call rereads the table into the single scratch row Contexte.Matiere.
    if (!cache.Actif) return LireMatiereTable(Enregistrement, Contexte.Matiere) ? &Contexte.Matiere : nullptr;
    auto& index = cache.IndexMatieres;
    // IndexMatieres holds (record, slot) pairs kept sorted by inserting at the lower bound.
    // Searching with slot 0 lands on the record's pair when there is one, since no slot is below
    // 0.
    auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(Enregistrement, std::size_t{0}));
    if (it == index.end() || it->first != Enregistrement) {
        // A missing row is cached as an empty optional in a new slot, so a record absent from the
        // table is read only once per scope.
        std::optional<TypeArticleMatiere>& ligne = cache.Matieres.emplace_back();
        TypeArticleMatiere m;
        if (LireMatiereTable(Enregistrement, m)) ligne = m;
        it = index.insert(it, {Enregistrement, cache.Matieres.size() - 1});
    }
    const std::optional<TypeArticleMatiere>& ligne = cache.Matieres[it->second];
    return ligne ? &*ligne : nullptr;
}

std::int32_t PlacesParJourGrille() {
    // At least 1, so the divisions and remainders by it below never divide by zero.
    return std::max(Grille().PlacesParJour, 1);
}
std::int32_t JoursGrille() {
    // Whole days in the week: 40 places a week at 8 a day gives 5, and a partial day at the end is
    // dropped.
    return std::max(PlacesParSemaine() / PlacesParJourGrille(), 0);
}

bool EstPlaceValide(const TypeArticleCours& c) {
    // A course is placed when its place lies inside the week and it lasts at least one place;
    // anything else counts as unplaced.
    return c.Place >= 0 && c.Place < PlacesParSemaine() && c.Duree >= 1;
}

std::int32_t DernierePlace(const TypeArticleCours& c) {
    // Last place covered, held to the week's end: place 38 with duration 5 in a 40-place week
    // gives min(42, 39) = 39. The sum is taken in 64 bits so a large duration cannot overflow.
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{c.Place} + c.Duree - 1, PlacesParSemaine() - 1));
}

bool CoursQualifie(TContexteAppel& Contexte, const TypeArticleCours& c, std::int32_t Semaine) {
    // A course counts for a week only if its week set holds that week and its subject row exists
    // with a nonzero Presence.
    if (!c.Domaine.Contient(Semaine)) return false;
    const TypeArticleMatiere* m = LireMatiere(Contexte, c.Matiere);
    return m != nullptr && m->Presence != 0;
}

bool EstDiplomePartieOption(TypeGenreRessource g) {
    return g == GR_Diplome || g == GR_Partie || g == GR_Option;
}

// Notes the resources of the list that are diplomas, parts or options.
void NoterRessourcesDPO(const std::vector<std::uint32_t>& Ressources, std::set<std::uint32_t>& Ensemble) {
    for (const std::uint32_t r : Ressources) {
        const TypeArticleRessource* l = URessource::Lecteur().Ligne(r);
        // Rows missing from the resource table are skipped.
        if (l != nullptr && EstDiplomePartieOption(l->Genre)) Ensemble.insert(r);
    }
}

// The course row at a record number, read without a position (nullptr when absent).
const TypeArticleCours* LigneCoursLue(std::uint32_t Cours) {
    // Record 0 means no course.
    return Cours != 0 ? VelCours::Lecteur().Ligne(Cours) : nullptr;
}

TypeDomaineHebdomadaire UneSemaine(std::int32_t k) {
    // A week set holding only week k, for the readers below that take sets of weeks.
    TypeDomaineHebdomadaire d;
    d.Inclure(k);
    return d;
}

std::string TexteTrad(TContexteAppel& Contexte, std::string_view Cle, std::string_view Defaut) {
    TCacheKrn& cache = Contexte.Cache;
    // Inside a scope each key's text is looked up once, and Defaut matters only on that first
    // lookup; a later call with another default gets the cached text.
    if (!cache.Actif) return TexteTraduit(Cle, Defaut);
    auto it = cache.Textes.find(Cle);
    if (it == cache.Textes.end())
        it = cache.Textes.emplace(std::string(Cle), TexteTraduit(Cle, Defaut)).first;
    return it->second;
}

void AjouterNombre(std::string& Texte, std::int64_t Valeur) {
    // 24 bytes fit any 64-bit integer with its sign (at most 20 characters), so to_chars cannot
    // run out of room here.
    char chiffres[24];
    const char* fin = std::to_chars(chiffres, chiffres + sizeof chiffres, Valeur).ptr;
    Texte.append(chiffres, static_cast<std::size_t>(fin - chiffres));
}

std::string Remplacer1(std::string Texte, const std::string& Motif) {
    // Removes only the first occurrence: "A, B, A, " less "A, " gives "B, A, ". An empty pattern
    // changes nothing.
    if (Motif.empty()) return Texte;
    const std::size_t p = Texte.find(Motif);
    if (p != std::string::npos) Texte.erase(p, Motif.size());
    return Texte;
}

// Options of one ParcourirEnsemble walk; Liste receives (network number, record) pairs.
struct TCollecte {
    TContexteAppel* Contexte;
    std::int32_t Semaine;
    bool NonPlaces;  // collect unplaced courses of kind not 0 instead of placed ones
    TListeCours* Liste;
    std::int32_t Debut = -1;  // with Debut >= 0: only courses whose place or last place lies in [Debut, Fin]
    std::int32_t Fin = -1;
};

void Collecter(TCollecte& c, std::uint32_t Cours, const TypeArticleCours& l) {
    if (!CoursQualifie(*c.Contexte, l, c.Semaine)) return;
    const bool place = EstPlaceValide(l);
    if (c.NonPlaces) {
        if (!place && l.Genre != 0) c.Liste->emplace_back(static_cast<std::uint32_t>(l.Numero), Cours);
        return;
    }
    if (!place) return;
    // With a range set, a course is kept when its first or its last place falls in [Debut, Fin].
    // Example: Debut 10, Fin 12, place 8 and duration 3 give last place 10, so the course is kept.
    if (c.Debut >= 0) {
        const std::int32_t e = DernierePlace(l);
        if (!((l.Place >= c.Debut && l.Place <= c.Fin) || (e >= c.Debut && e <= c.Fin))) return;
    }
    c.Liste->emplace_back(static_cast<std::uint32_t>(l.Numero), Cours);
}

void ParcourirEnsemble(const std::vector<std::uint32_t>& Ressources, TCollecte& Collecte) {
    for (std::uint32_t r : Ressources)
        ParcourirCoursRessourceLus(r, false, UneSemaine(Collecte.Semaine), false, false,
                                   [&Collecte](const TVisiteCoursRessource& v) {
                                       Collecter(Collecte, v.Cours, *v.LigneCours);
                                       return std::uint8_t{0};
                                   });
    // A course met through several resources of the set is listed once.
    TListeCours& liste = *Collecte.Liste;
    // The sort also leaves the list ordered by network number, which the binary search in
    // EnregistrementPlace needs.
    std::sort(liste.begin(), liste.end());
    liste.erase(std::unique(liste.begin(), liste.end()), liste.end());
}

void RemplirGrille(const TContexteAppel& Contexte, TGrilleSemaine& g) {
    // Each placed course goes into the grid at its place and duration under its network number; a
    // record whose row has gone is skipped.
    for (const auto& [numero, enr] : Contexte.CoursPlaces)
        if (const TypeArticleCours* l = LigneCoursLue(enr)) g.Placer(l->Place, l->Duree, numero);
}

// The detail of a course for a detailed or simple list, with its colours when asked.
void AjouterCoursMembre(TContexteAppel& Contexte, pugi::xml_node Liste, const TParametresKrn& p,
                        std::uint32_t Numero, std::uint32_t Enr, bool PlaceDansJour, bool Couleurs,
                        bool ContenuDetaille, bool LibelleSeul) {
    const TypeArticleCours* lu = LigneCoursLue(Enr);
    if (lu == nullptr) return;
    const TypeArticleCours l = *lu;
    // Within the day when asked: place 19 with 8 places a day gives 3. FIN is DEBUT + duration - 1
    // in the same terms.
    const std::int32_t debut = PlaceDansJour ? l.Place % PlacesParJourGrille() : l.Place;
    pugi::xml_node cours = Xml::AjouterElement(Liste, "Cours", -1, Numero, "", -1, true);
    Xml::AjouterEntier(cours, "DEBUT", debut);
    Xml::AjouterEntier(cours, "FIN", debut + l.Duree - 1);
    Xml::AjouterEntier(cours, "NOMBREDECOURS", 1);
    Xml::AjouterEntier(cours, "APPARTIENTAUNCOURSMULTIPLE", 1);
    if (Couleurs) {
        Xml::AjouterChaine(cours, "COULEURCOURS", CouleurCours(Contexte, Enr, p.Semaine, p.Genre));
        Xml::AjouterChaine(cours, "COULEURTEXTECOURS", CouleurTexteCours(Contexte, Enr, p.Semaine, p.Genre));
    }
    // With LibelleSeul, the only content is the simple subject label, written as a line of kind 0,
    // the subject's.
    if (LibelleSeul) {
        Xml::AjouterElement(cours, "Contenu", 0, -1, LibelleMatiereCours(Contexte, Enr, p.Genre, false), -1,
                            true);
        return;
    }
    // Otherwise the full content for the request's week, in the form ContenuDetaille asks for.
    ComposerContenuCours(Contexte, cours, p.Genre, p.Ressource, ContenuDetaille, UneSemaine(p.Semaine),
                         static_cast<std::int32_t>(Numero), p.Semaine);
}

std::string HoraireBloc(TContexteAppel& Contexte, std::int32_t Debut, std::int32_t Fin) {
    const std::int32_t ppj = PlacesParJourGrille();
    // Both ends are week places, brought to places within the day before labelling: block 17..18
    // at 8 a day labels places 1 to 2.
    return TexteTrad(Contexte, "VelConstDe", "de") + " " + LibelleDebutPlace(Debut % ppj) + " " +
           TexteTrad(Contexte, "VelConstà1", "\xE0") + " " + LibelleFinPlace(Fin % ppj);
}

}  // namespace

// ---- shared pieces ----

TParametresKrn LireParametresKrn(pugi::xml_node Requete) {
    TParametresKrn p;
    p.Genre = LireEntierRequete(Requete, "GenreRessource");
    p.Ressource = static_cast<std::uint32_t>(LireEntierRequete(Requete, "NumeroRessource"));
    p.Position = LireEntierRequete(Requete, "PositionRessource");
    p.Semaine = LireEntierRequete(Requete, "NumeroSemaine");
    bool echec = false;
    // A nonzero NumeroSemaine wins, and Semaines is then that one week; with 0 the week set comes
    // from the Domaine node.
    if (p.Semaine != 0)
        p.Semaines = UneSemaine(p.Semaine);
    else
        p.Semaines = Xml::LireEnsemble(Requete, "Domaine", echec);
    p.Affichage = LireEntierRequete(Requete, "GenreAffichageKRN");
    p.Debut = LireEntierRequete(Requete, "Debut");
    p.Fin = LireEntierRequete(Requete, "Fin");
    return p;
}

std::vector<std::uint32_t> EnsembleRessources(std::int32_t Genre, std::uint32_t Numero, bool AvecLiees,
                                              bool AvecDiplome) {
    // The result is sorted and free of duplicates, since it comes from a set. A missing teacher,
    // room, diploma or student gives an empty result, and so does any other kind.
    std::set<std::uint32_t> ensemble;
    if (Genre == kGenreWebEnseignant || Genre == kGenreWebSalle || Genre == kGenreWebDiplome) {
        if (!RessourceExiste(Numero)) return {};
        ensemble.insert(Numero);
        if (Genre == kGenreWebDiplome) {
            if (AvecLiees) {
                std::vector<std::uint32_t> liees;
                // Every linked resource is gathered, and only the diplomas, parts and options
                // among them are kept.
                ParcourirRessourcesLiees(Numero, false, [&liees](std::uint32_t r) {
                    liees.push_back(r);
                    return false;
                });
                NoterRessourcesDPO(liees, ensemble);
            }
            if (AvecDiplome) {
                const std::uint32_t d = DiplomeDeRessource(Numero);
                if (d != 0) ensemble.insert(d);
            }
        }
    } else if (Genre == kGenreWebEleve) {
        if (!EleveExiste(Numero)) return {};
        // A student stands for the diplomas, parts and options it belongs to, not for itself.
        for (const TypeGenreRessource g : {GR_Diplome, GR_Partie, GR_Option})
            NoterRessourcesDPO(EnsemblesEleve(Numero, g), ensemble);
    }
    return {ensemble.begin(), ensemble.end()};
}

// The cache is empty outside a scope (the outermost scope empties it at its end, whatever way it ends).
TPorteeKrn::TPorteeKrn(TContexteAppel& Contexte) : contexte_(Contexte), exterieure_(!Contexte.Cache.Actif) {
    // Only the scope that finds the cache inactive owns it; nested scopes on the same context
    // leave it as is and do nothing when they end.
    if (!exterieure_) return;
    TCacheKrn& cache = contexte_.Cache;
    cache.Actif = true;
    // A new context's lists grow once, not row by row (their storage is kept when the scope ends).
    cache.Matieres.reserve(kMatieresReservees);
    cache.IndexMatieres.reserve(kMatieresReservees);
}

TPorteeKrn::~TPorteeKrn() {
    if (!exterieure_) return;
    TCacheKrn& cache = contexte_.Cache;
    cache.Actif = false;
    cache.Matieres.clear();
    cache.IndexMatieres.clear();
    cache.Textes.clear();
    cache.Dates.clear();
    cache.MoisCourts.clear();
    cache.Typologies.clear();
    cache.Entrees.clear();
}

namespace {

TReglagesWeb CalculerReglages(std::int32_t GenreWeb) {
    // Only what every form needs is read at once: the course colour kind and the simple form's
    // code and label switches. With no folder for the kind, all of them keep their defaults.
    TReglagesWeb r;
    r.Dossier = DossierRessourceWeb(GenreWeb);
    r.SitesGeres = GestionSitesWeb();
    if (r.Dossier == 0) return r;
    r.GenreCouleur = LireGenreCouleurCoursWeb(r.Dossier);
    r.Code[0] = LireParametrePublicationBooleen(r.Dossier, "VisualiserCodeMatiere", 0);
    r.Libelle[0] = LireParametrePublicationBooleen(r.Dossier, "VisualiserLibelleMatiere", 0);
    return r;
}

// The content lines' settings of one form (0 simple, 1 detailed), read the first time a course's content is
// composed in that form.
void CompleterReglages(TReglagesWeb& r, int Forme) {
    // Marked complete before the reads, even when the folder or display node is missing, so no
    // form is tried twice under one version.
    r.Complets[Forme] = true;
    if (r.Dossier == 0) return;
    if (Forme == 0)
        r.Civilite[0] = LireParametrePublicationBooleen(r.Dossier, "AfficherEnseignantCivilite", 0);
    // The display node of the simple form is looked up under 0, that of the detailed form under 2.
    const std::int32_t d = ChercherNoeudPublication(r.Dossier, "Affichage", Forme == 0 ? 0 : 2);
    if (d == 0) return;
    if (Forme == 1) {
        r.Code[1] = LireParametrePublicationBooleen(d, "VisualiserCodeMatiere", 0);
        r.Libelle[1] = LireParametrePublicationBooleen(d, "VisualiserLibelleMatiere", 0);
        r.Civilite[1] = LireParametrePublicationBooleen(d, "AfficherEnseignantCivilite", 0);
    }
    // Kinds 0 to 10 are the content line kinds ComposerContenuCours writes (0 subject, 1 teachers,
    // 2 diplomas and groups, 3 rooms, up to 10 sites). Actif decides whether a line is written,
    // and Autre whether the displayed resource is left out of it.
    for (std::int32_t g = 0; g <= 10; ++g) {
        r.Actif[Forme][g] = LireParametrePublicationActif(d, "Genre", g);
        const std::int32_t noeud = ChercherNoeudPublication(d, "Genre", g);
        r.Autre[Forme][g] = noeud != 0 && LireParametrePublicationBooleen(noeud, "Autre", 0);
    }
}

}  // namespace

const TReglagesWeb& ReglagesWeb(TContexteAppel& Contexte, std::int32_t GenreWeb, int Forme) {
    // Kept from one answer to the next while the settings table keeps its version (any change of its rows,
    // a base load, a merge or a restored copy gives it a new one) and the sites setting its value. Several
    // calls may compose at once: the shared copy is read under its lock, and each call keeps its own (in its
    // scope's cache, or as its context's scratch outside a scope), which holds whatever other calls do.
    struct TReglagesPublies {
        std::uint64_t Version = 0;
        bool SitesGeres = false;
        std::map<std::int32_t, TReglagesWeb> Reglages;
    };
    static TReglagesPublies publies;
    static std::mutex verrou;
    // The version and the sites setting are read before the lock is taken.
    const std::uint64_t version = XiVersion(TableXiPublication());
    const bool sites = GestionSitesWeb();
    TReglagesWeb lus;
    {
        const std::lock_guard<std::mutex> garde(verrou);
        // Any change drops the settings of every kind, which are then rebuilt one kind at a time
        // as calls ask for them.
        if (publies.Version != version || publies.SitesGeres != sites) {
            publies.Reglages.clear();
            publies.Version = version;
            publies.SitesGeres = sites;
        }
        auto it = publies.Reglages.find(GenreWeb);
        if (it == publies.Reglages.end())
            it = publies.Reglages.emplace(GenreWeb, CalculerReglages(GenreWeb)).first;
        // Forme -1, used for colours and simple subject labels, reads only the base settings;
        // forms 0 and 1 are completed once each.
        if ((Forme == 0 || Forme == 1) && !it->second.Complets[Forme]) CompleterReglages(it->second, Forme);
        // Copied under the lock, so this call's copy stays whole while another call rebuilds the
        // shared map.
        lus = it->second;
    }
    if (!Contexte.Cache.Actif) {
        // Outside a scope, the answer is the context's single scratch copy, which the next call
        // overwrites whatever kind it asks for.
        Contexte.Reglages = lus;
        return Contexte.Reglages;
    }
    // In a scope each kind has its own entry; a later call for the same kind overwrites it with a
    // fresh copy.
    return Contexte.Cache.Reglages[GenreWeb] = lus;
}

std::int32_t DossierRessourceWeb(std::int32_t GenreWeb) {
    // Only kinds 0 to 3 have a resource folder; the others give 0, which callers read as no
    // settings.
    if (GenreWeb < 0 || GenreWeb > 3) return 0;
    return ChercherNoeudPublication(0, "Ressource", GenreWeb);
}

bool GestionSitesWeb() {
    return GestionDesSitesReplique();
}

std::string LibelleDebutPlace(std::int32_t PlaceJour) {
    return LibelleHeure(0, PlaceJour);
}
std::string LibelleFinPlace(std::int32_t PlaceJour) {
    return LibelleHeure(1, PlaceJour);
}

// The one site of the course over the weeks: its own, or else the one site of all its rooms meeting the
// weeks; False when none or several apply.
bool SiteUniqueDuCours(std::uint32_t Cours, std::uint32_t& Site, const TypeDomaineHebdomadaire& Semaines) {
    Site = TSites::SiteIndefini;
    TypeListeNumeros liste;
    ListeNumerosInitialiser(liste);
    // SiteDuCours either sets Site or lists the candidate sites; a list of exactly one candidate
    // is taken as the site.
    ObtenirSites().SiteDuCours(Cours, Site, &liste, Semaines);
    if (Site == TSites::SiteIndefini && liste.Nombre == 1) Site = liste.Elements[0];
    ListeNumerosLiberer(liste);
    return Site != TSites::SiteIndefini;
}

std::int32_t CouleurSourceCours(TContexteAppel& Contexte, std::uint32_t Cours, std::int32_t Semaine,
                                std::int32_t GenreWeb) {
    const TypeArticleCours* l = LigneCoursLue(Cours);
    if (l == nullptr) return 0;
    const std::uint32_t genre = ReglagesWeb(Contexte, GenreWeb, -1).GenreCouleur;
    // Colour kind 0 takes the subject's colour, 7 the typology's, and 10 the single site's or else
    // the undefined site's colour. Any other kind gives 0, which callers read as no colour.
    if (genre == 0) {
        const TypeArticleMatiere* m = LireMatiere(Contexte, l->Matiere);
        return m != nullptr ? m->Couleur : 0;
    }
    if (genre == 7) {
        if (l->Typologie == 0) return 0;
        const TypeArticleTypologie* typologie = VelTypologieCours::Lecteur().Ligne(l->Typologie);
        return typologie != nullptr ? typologie->Couleur : 0;
    }
    if (genre == 10) {
        std::uint32_t site = TSites::SiteIndefini;
        if (SiteUniqueDuCours(Cours, site, UneSemaine(Semaine))) return ObtenirSites().CouleurSite(site);
        return ObtenirSites().CouleurSite(TSites::SiteIndefini);
    }
    return 0;
}

std::string CouleurCours(TContexteAppel& Contexte, std::uint32_t Cours, std::int32_t Semaine,
                         std::int32_t GenreWeb) {
    const std::int32_t c = CouleurSourceCours(Contexte, Cours, Semaine, GenreWeb);
    // A colour of 0 or less falls back to the fixed default background.
    return c > 0 ? TMethodesConversionGraphique::CouleurEnTexte(static_cast<std::uint32_t>(c)) : "#D9E9EC";
}

std::string CouleurTexteCours(TContexteAppel& Contexte, std::uint32_t Cours, std::int32_t Semaine,
                              std::int32_t GenreWeb) {
    const std::int32_t c = CouleurSourceCours(Contexte, Cours, Semaine, GenreWeb);
    return c > 0 ? TMethodesConversionGraphique::CouleurEnTexte(
                       CouleurTexteContrastee(static_cast<std::uint32_t>(c)))
                 : kNoir;
}

namespace {

// Both colours of the course from one choice of its colour.
void CouleursCours(TContexteAppel& Contexte, std::uint32_t Cours, std::int32_t Semaine, std::int32_t GenreWeb,
                   std::string& Fond, std::string& Texte) {
    // One source lookup serves both colours, where CouleurCours followed by CouleurTexteCours
    // would read the course, its settings and its subject twice.
    const std::int32_t c = CouleurSourceCours(Contexte, Cours, Semaine, GenreWeb);
    if (c > 0) {
        Fond = TMethodesConversionGraphique::CouleurEnTexte(static_cast<std::uint32_t>(c));
        Texte = TMethodesConversionGraphique::CouleurEnTexte(
            CouleurTexteContrastee(static_cast<std::uint32_t>(c)));
    } else {
        Fond = "#D9E9EC";
        Texte = kNoir;
    }
}

// The record number of the placed course of that network number, noted beside it (0: none).
std::uint32_t EnregistrementPlace(const TContexteAppel& Contexte, std::uint32_t Numero) {
    const TListeCours& places = Contexte.CoursPlaces;
    // CoursPlaces is sorted by network number, so a binary search finds the record noted while
    // collecting; searching with 0u lands on the first pair of that number. A number not in the
    // list is resolved by NumeroCours.
    const auto it = std::lower_bound(places.begin(), places.end(), std::make_pair(Numero, 0u));
    const std::uint32_t enr = it != places.end() && it->first == Numero ? it->second : NumeroCours(Numero);
    // 0 when the row has gone, which callers treat as no course.
    return LigneCoursLue(enr) != nullptr ? enr : 0;
}

}  // namespace

std::string LibelleMatiereCours(TContexteAppel& Contexte, std::uint32_t Cours, std::int32_t GenreWeb,
                                bool Detaille) {
    const TypeArticleCours* l = LigneCoursLue(Cours);
    // Subject records 0 and 1 give no label.
    if (l == nullptr || l->Matiere == 0 || l->Matiere == 1) return {};
    // Simple labels read only the base settings, since Code[0] and Libelle[0] are filled at once;
    // detailed labels complete form 1 first.
    const TReglagesWeb& reglages = ReglagesWeb(Contexte, GenreWeb, Detaille ? 1 : -1);
    const TypeArticleMatiere* m = LireMatiere(Contexte, l->Matiere);
    if (m == nullptr) return {};
    const bool code = reglages.Code[Detaille ? 1 : 0];
    const bool libelle = reglages.Libelle[Detaille ? 1 : 0];
    const std::string c = curricula::LireTexteCourt(m->Code, sizeof m->Code);
    const std::string n = curricula::LireTexteCourt(m->Nom, sizeof m->Nom);
    // With both switches on, the label is "code - name", or the name alone when the code is empty.
    // With neither on, the label is empty.
    if (code && libelle) return c.empty() ? n : c + " - " + n;
    if (code) return c;
    if (libelle) return n;
    return {};
}

std::string NumeroCoursLieSurSemaine(std::uint32_t Cours, std::int32_t Semaine) {
    const std::int32_t numero = NumeroCoursLieLu(Cours, Semaine);
    return numero > 0 ? std::to_string(numero) : std::string();
}

std::string TMethodesDomaineZR::EnChaineDatesJours(const TypeDomaineHebdomadaire& Semaines,
                                                   std::int32_t PremierJour, std::int32_t DernierJour,
                                                   const std::string& Format, TDateHeure PremiereDate) {
    return EnChaineDates(Semaines, TJourZR::VersIndice(PremierJour), TJourZR::VersIndice(DernierJour), Format,
                         PremiereDate);
}

namespace {

// "dd mmm" of a date (the day on two digits, the month's short name), the month names kept for the call.
void AjouterJourMois(TContexteAppel& Contexte, std::string& Texte, TDateHeure Date) {
    const TDateCivile dc = DecoderDate(Date);
    // The day is kept to two digits and zero-padded: day 7 gives "07".
    const std::int32_t jour = dc.Jour % 100;
    if (jour < 10) Texte += '0';
    AjouterNombre(Texte, jour);
    Texte += ' ';
    // Each month's short name is read once per scope.
    auto [it, nouveau] = Contexte.Cache.MoisCourts.try_emplace(dc.Mois);
    if (nouveau) it->second = NomMois(dc.Mois, false);
    Texte += it->second;
}

// The dates of a course from its first and last weeks and its day (1 to 7), as the dates text of format
// "tiretddmmm" gives them: "dd mmm" of the first date, then " - " and "dd mmm" of the last one unless they
// are the same, trailing blanks dropped; "?" without weeks.
std::string DatesTiretJourMois(TContexteAppel& Contexte, std::int32_t Premiere, std::int32_t Derniere,
                               std::int32_t Jour) {
    if (Premiere == 0) return "?";
    const std::int32_t decalage = TJourZR::VersIndice(Jour);
    const TDateHeure premiereDate = ParametresBase().PremiereDate;
    std::string texte;
    // Example: first week 3 and day index 2 give the base's first date + 7 × 2 + 2, that is 16
    // days on.
    AjouterJourMois(Contexte, texte, premiereDate + 7.0 * (Premiere - 1) + decalage);
    if (Derniere != Premiere) {
        texte += " - ";
        AjouterJourMois(Contexte, texte, premiereDate + 7.0 * (Derniere - 1) + decalage);
    }
    // Trailing bytes up to and including space are dropped, whatever the month names end with.
    while (!texte.empty() && static_cast<unsigned char>(texte.back()) <= ' ')
        texte.pop_back();
    return texte;
}

}  // namespace

std::string LibelleDatesCours(TContexteAppel& Contexte, const TypeArticleCours& Cours) {
    const TypeArticleCours* l = &Cours;
    if (!EstPlaceValide(*l)) return "NonPlac\xE9";
    const std::int32_t jour = ParametresBase().JourDePlace(l->Place);
    TCacheKrn& cache = Contexte.Cache;
    // Outside a scope, the library's own formatting for "tiretddmmm" is used; in a scope,
    // DatesTiretJourMois builds the same text locally and caches it.
    if (!cache.Actif)
        return TMethodesDomaineZR::EnChaineDatesJours(l->Domaine, jour, jour, "tiretddmmm",
                                                      ParametresBase().PremiereDate);
    // The text depends on the week set only through its first and last weeks (one week when they meet).
    const auto cle = std::make_tuple(TMethodesDomaine::PremiereSemaine(l->Domaine),
                                     TMethodesDomaine::DerniereSemaine(l->Domaine), jour);
    // Courses that share first week, last week and day share one cached text.
    auto [it, nouveau] = cache.Dates.try_emplace(cle);
    if (nouveau) it->second = DatesTiretJourMois(Contexte, std::get<0>(cle), std::get<1>(cle), jour);
    return it->second;
}

namespace {

// LibelleTypologieCours, kept for the call within a scope.
std::string TypologieCours(TContexteAppel& Contexte, const TypeArticleCours& l) {
    TCacheKrn& cache = Contexte.Cache;
    // Typology 0 is never cached and goes straight to LibelleTypologieCours.
    if (l.Typologie == 0 || !cache.Actif) return LibelleTypologieCours(l);
    auto [it, nouveau] = cache.Typologies.try_emplace(l.Typologie);
    if (nouveau) it->second = LibelleTypologieCours(l);
    return it->second;
}

}  // namespace

namespace {

struct TNoms {
    std::string Texte;
    std::string Separateur;
    bool Civilite = false;
};

// Notes a resource's name followed by the separator (a teacher with its civility when asked).
void NoterNom(TNoms& n, const TypeArticleRessource& r) {
    // A civility is written before a teacher's name only when asked, and only when the resource
    // has one, followed by a space.
    if (n.Civilite && r.Genre == GR_Enseignant) {
        const std::string civ = CiviliteLue(static_cast<std::uint32_t>(r.Civilite));
        if (!civ.empty()) n.Texte += civ + " ";
    }
    n.Texte += r.Nom.Texte() + n.Separateur;
}

// The names of the course's resources of the six kinds a content shows, by kind: one walk over the
// course's relations in key 2 order (kind, resource) that visits, within each kind, what
// ParcourirRessourcesCoursParGenre visits (a relation meeting Semaines; a room standing for several rooms
// once per run of its relations) and notes the resource's name followed by Separateur (teachers with their
// civility when asked). Read through the row readers.
struct TNomsCours {
    // Noms is indexed directly by resource kind; each entry holds that kind's names already joined
    // with the separator.
    static constexpr std::size_t kGenres = 16;
    std::string Noms[kGenres];
};

// A relation of the course ties it to the teacher.
bool RelationsAvecEnseignant(const std::vector<std::uint32_t>& Relations, std::uint32_t Enseignant) {
    // Enseignant 0, meaning nobody connected, never matches.
    if (Enseignant == 0) return false;
    const TLecteurLignes<TypeArticleRelationCours> lecteur = VelRelationCours::Lecteur();
    for (std::uint32_t r : Relations) {
        const TypeArticleRelationCours* l = lecteur.Ligne(r);
        if (l != nullptr && l->GenreRessource == GR_Enseignant && l->Ressource == Enseignant) return true;
    }
    return false;
}

void NomsDuCours(TContexteAppel& Contexte, std::uint32_t Cours, const TypeDomaineHebdomadaire& Semaines,
                 const std::string& Separateur, bool Civilite, TNomsCours& Resultat) {
    if (Cours == 0 || VelRelationCours::Table == nullptr) return;
    // The context's Relations vector serves as scratch, so its storage is kept from one course to
    // the next.
    std::vector<std::uint32_t>& relations = Contexte.Relations;
    relations.clear();
    RelationsDuCours(Cours, relations);
    // When the connected teacher is on the course, unpublished resources are named too.
    const bool tous = RelationsAvecEnseignant(relations, Contexte.EnseignantConnecte);
    const TLecteurLignes<TypeArticleRelationCours> lecteur = VelRelationCours::Lecteur();
    const TLecteurLignes<TypeArticleRessource> ressources = URessource::Lecteur();
    const auto voulu = [](TypeGenreRessource g) {
        return g == GR_Enseignant || g == GR_Groupe || g == GR_Diplome || g == GR_Partie || g == GR_Option ||
               g == GR_Salle;
    };
    for (std::size_t i = 0; i < relations.size(); ++i) {
        const TypeArticleRelationCours* l = lecteur.Ligne(relations[i]);
        if (l == nullptr) continue;
        const TypeGenreRessource genre = l->GenreRessource;
        // Only the six kinds shown, and only relations whose weeks meet Semaines.
        if (!voulu(genre) || (l->Domaine * Semaines).EstVide()) continue;
        const std::uint32_t ressource = l->Ressource;
        const TypeArticleRessource* r = ressources.Ligne(ressource);
        // Such a room appears in consecutive relations with the same resource; they are skipped
        // here so its name is written once per run.
        if (genre == GR_Salle && r != nullptr && r->Genre == GR_Salle && r->NombreSalles > 1) {
            while (i + 1 < relations.size()) {
                const TypeArticleRelationCours* suivante = lecteur.Ligne(relations[i + 1]);
                if (suivante == nullptr || suivante->GenreRessource != genre ||
                    suivante->Ressource != ressource)
                    break;
                ++i;
            }
        }
        // A resource that is not published on the web is not named, except to the teacher of the course.
        if (r == nullptr || (r->Publie == 0 && !tous)) continue;
        // Civility is shown only for teachers, and only when the form's setting asks for it.
        TNoms n{{}, Separateur, Civilite && genre == GR_Enseignant};
        NoterNom(n, *r);
        Resultat.Noms[genre] += n.Texte;
    }
}

// The displayed resource's own entry in a list of names (empty for a student or a missing row).
std::string LireEntreeAffichee(std::int32_t GenreWeb, std::uint32_t Ressource, const std::string& Separateur,
                               bool Civilite) {
    const TypeArticleRessource* r = Ressource != 0 ? URessource::Lecteur().Ligne(Ressource) : nullptr;
    // A student view returns no entry, so Remplacer1 leaves the lists unchanged for it.
    if (GenreWeb == kGenreWebEleve || r == nullptr) return {};
    TNoms n{{}, Separateur, Civilite && r->Genre == GR_Enseignant};
    NoterNom(n, *r);
    return n.Texte;
}

// The same, kept for the call within a scope.
std::string EntreeAffichee(TContexteAppel& Contexte, std::int32_t GenreWeb, std::uint32_t Ressource,
                           const std::string& Separateur, bool Civilite) {
    TCacheKrn& cache = Contexte.Cache;
    if (!cache.Actif) return LireEntreeAffichee(GenreWeb, Ressource, Separateur, Civilite);
    // The separator and the civility are part of the key because they shape the entry's text.
    auto cle = std::make_tuple(GenreWeb, Ressource, Separateur, Civilite);
    auto it = cache.Entrees.find(cle);
    if (it == cache.Entrees.end())
        it = cache.Entrees
                 .emplace(std::move(cle), LireEntreeAffichee(GenreWeb, Ressource, Separateur, Civilite))
                 .first;
    return it->second;
}

}  // namespace

std::uint32_t LireGenreCouleurCoursWeb(std::int32_t Dossier) {
    const std::uint32_t g = LireParametrePublicationCardinal(Dossier, "GenreCouleurCours", 0);
    // Colour kind 10 (by site) falls back to kind 0 when sites are not managed.
    return g == 10 && !GestionSitesWeb() ? 0 : g;
}

void ComposerContenuCours(TContexteAppel& Contexte, pugi::xml_node Parent, std::int32_t GenreWeb,
                          std::uint32_t RessourceAffichee, bool Detaille,
                          const TypeDomaineHebdomadaire& Semaines, std::int32_t Cours, std::int32_t Semaine) {
    // Cours is a network number; the record is found through NumeroCours.
    const std::uint32_t enr = NumeroCours(static_cast<std::uint32_t>(Cours));
    const TypeArticleCours* lu = LigneCoursLue(enr);
    if (lu == nullptr) return;
    const TypeArticleCours l = *lu;
    // f selects the form, 0 simple and 1 detailed, in every settings array below.
    const int f = Detaille ? 1 : 0;
    const TReglagesWeb& reglages = ReglagesWeb(Contexte, GenreWeb, f);
    // The separator between names is a space in the simple form and a two-byte marker in the
    // detailed one. Removed entries are built with the same separator so Remplacer1 can find them.
    const std::string sep = Detaille ? "\xB5\xB5" : " ";
    const bool civilite = reglages.Civilite[f];

    const std::string matiere = LibelleMatiereCours(Contexte, enr, GenreWeb, Detaille);
    TNomsCours noms;
    NomsDuCours(Contexte, enr, Semaines, sep, civilite, noms);
    std::string& enseignants = noms.Noms[GR_Enseignant];
    const std::string& groupes = noms.Noms[GR_Groupe];
    std::string& diplomes = noms.Noms[GR_Diplome];
    const std::string& parties = noms.Noms[GR_Partie];
    const std::string& options = noms.Noms[GR_Option];
    std::string& salles = noms.Noms[GR_Salle];
    std::string sites;
    // Sites are looked up only when they are managed and their line kind is active.
    if (reglages.SitesGeres && reglages.Actif[f][10]) {
        std::uint32_t site = TSites::SiteIndefini;
        TypeListeNumeros liste;
        ListeNumerosInitialiser(liste);
        ObtenirSites().SiteDuCours(enr, site, &liste, Semaines);
        // The default site stands for "no site" (that of the rooms given none): it names nothing to a reader.
        const std::uint32_t parDefaut = ObtenirSites().SiteParDefaut(0);
        // With no single site, every candidate other than the default is named, each followed by a
        // space.
        if (site == TSites::SiteIndefini) {
            for (std::uint32_t i = 0; i < liste.Nombre; ++i)
                if (liste.Elements[i] != parDefaut) sites += ObtenirSites().NomSite(liste.Elements[i]) + " ";
        } else if (site != parDefaut) {
            sites = ObtenirSites().NomSite(site);
        }
        ListeNumerosLiberer(liste);
    }
    const std::string memo = MemoCoursLu(enr, 1);
    std::string ponderation;
    std::int32_t valeur = kPonderationNeutre;
    // Weighting 0 or a missing row leaves the neutral value, which writes no weighting line.
    if (l.Ponderation1 != 0) {
        const TLignePonderation* lue = TUnitePonderations::Lecteur().Ligne(l.Ponderation1);
        if (lue != nullptr) valeur = lue->Valeur;
    }
    if (valeur != kPonderationNeutre) {
        if (!Detaille) {
            ponderation = LibelleDureeCours(l, 0);
        } else {
            // In the detailed form, w is the weighted length in places. Its difference from the
            // real duration is written in half places, with "-" when w is the longer one. Duration
            // 4 with valeur at half of kPonderationNeutre gives w = 2 and a text of 4 half places.
            const std::int64_t w = std::int64_t{l.Duree} * valeur / kPonderationNeutre;
            if (w < l.Duree)
                ponderation = LibelleDureeDemiPlaces(static_cast<std::int32_t>(2 * (l.Duree - w)), "H");
            else
                ponderation = "-" + LibelleDureeDemiPlaces(static_cast<std::int32_t>(2 * (w - l.Duree)), "H");
        }
    }
    std::string lie = NumeroCoursLieSurSemaine(enr, Semaine);
    // The detailed form puts a fixed marker before the linked course number.
    if (Detaille && !lie.empty()) lie = "N\xB0" + lie;
    const std::string typologie = TypologieCours(Contexte, l);
    const std::string dates = LibelleDatesCours(Contexte, l);

    // Writes a line of kind g only when that kind is active in the form; the text may be empty.
    auto ligne = [&](std::int32_t g, const std::string& texte) {
        if (!reglages.Actif[f][g]) return;
        Xml::AjouterElement(Parent, "Contenu", g, -1, texte, -1, true);
    };
    auto autre = [&](std::int32_t g) { return reglages.Autre[f][g]; };
    if (!matiere.empty()) ligne(0, matiere);
    // With Autre set for a kind, the displayed resource's own entry is taken out of that kind's
    // list, first occurrence only, so the line names the others.
    if (autre(1))
        enseignants =
            Remplacer1(enseignants, EntreeAffichee(Contexte, GenreWeb, RessourceAffichee, sep, civilite));
    ligne(1, enseignants);
    if (autre(2) && !diplomes.empty())
        diplomes = Remplacer1(diplomes, EntreeAffichee(Contexte, GenreWeb, RessourceAffichee, sep, false));
    ligne(2, diplomes + parties + options + groupes);
    if (autre(3))
        salles = Remplacer1(salles, EntreeAffichee(Contexte, GenreWeb, RessourceAffichee, sep, false));
    ligne(3, salles);
    ligne(4, ponderation);
    ligne(5, memo);
    ligne(6, lie);
    ligne(7, typologie);
    ligne(8, dates);
    if (reglages.SitesGeres) ligne(10, sites);
    // The detailed form ends with a line of no kind (-1) holding the course's hours, or its
    // duration when unplaced. The end is held to the day's last place: place in day 6, duration 4,
    // 8 places a day gives min(9, 7) = 7.
    if (Detaille) {
        std::string texte;
        if (!EstPlaceValide(l)) {
            texte = TexteTrad(Contexte, "VelConstNon_placé3", "Non plac\xE9") + " - " +
                    LibelleDureeDemiPlaces(2 * l.Duree, "H");
        } else {
            const std::int32_t q = l.Place % PlacesParJourGrille();
            texte = TexteTrad(Contexte, "VelConstDe", "de") + " " + LibelleDebutPlace(q) + " " +
                    TexteTrad(Contexte, "VelConstà1", "\xE0") + " " +
                    LibelleFinPlace(std::min(q + l.Duree - 1, PlacesParJourGrille() - 1));
        }
        Xml::AjouterElement(Parent, "Contenu", -1, -1, texte, -1, true);
    }
}

// ---- composers ----

void ComposerEmploiDuTempsCours(const TVueReplique&, TContexteAppel& Contexte, pugi::xml_node Requete,
                                pugi::xml_node Parent) {
    // The scope opens first, so every read of the answer goes through the cache and is dropped
    // when the composer returns.
    const TPorteeKrn portee(Contexte);
    TListeCours& places = Contexte.CoursPlaces;
    places.reserve(kCoursReserves);
    const TParametresKrn p = LireParametresKrn(Requete);
    // Linked diplomas, parts and options are added only when PositionRessource is 0. The
    // resource's own diploma is added only for a diploma view, and only when folder 1's setting is
    // on.
    const std::vector<std::uint32_t> ensemble = EnsembleRessources(
        p.Genre, p.Ressource, p.Position == 0,
        p.Genre == kGenreWebDiplome &&
            LireParametrePublicationBooleen(DossierRessourceWeb(1), "AvecLesCoursDuDiplome", 0));
    // Unavailability zones are marked only for teacher, diploma and room views whose folder asks
    // for them.
    const bool zones =
        (p.Genre == kGenreWebEnseignant || p.Genre == kGenreWebDiplome || p.Genre == kGenreWebSalle) &&
        LireParametrePublicationBooleen(DossierRessourceWeb(p.Genre), "AfficherZonesIndisponibilites", 0);
    const bool detaille = p.Affichage == 1;
    TGrilleSemaine g(JoursGrille(), PlacesParJourGrille());
    TListeCours nonPlaces;
    // Weeks run from 1 to 52, and weeks outside the requested set write nothing.
    for (std::int32_t k = 1; k <= 52; ++k) {
        if (!p.Semaines.Contient(k)) continue;
        // The grid and lists are reset each week; CoursPlaces must hold only this week's courses
        // before RemplirGrille and EnregistrementPlace read it.
        g.Vider();
        places.clear();
        nonPlaces.clear();
        TCollecte placesCol{&Contexte, k, false, &places};
        ParcourirEnsemble(ensemble, placesCol);
        if (detaille) {
            TCollecte nonPlacesCol{&Contexte, k, true, &nonPlaces};
            ParcourirEnsemble(ensemble, nonPlacesCol);
        }
        if (zones) {
            for (std::uint32_t r : ensemble)
                IndisponibilitesLues(r, 1, k, [&g](const TypeArticleIndisponibilite& l) {
                    g.Marquer(l.PremierePlace, l.DernierePlace);
                });
        }
        RemplirGrille(Contexte, g);
        TParametresKrn pk = p;
        pk.Semaine = k;
        pugi::xml_node liste = Xml::AjouterElement(Parent, "LISTECOURS", -1, k, "", -1, true);
        // Blocks are written place by place, then day by day within a place, each one only from
        // its first cell.
        for (std::int32_t q = 0; q < g.PlacesParJour(); ++q) {
            for (std::int32_t j = 0; j < g.Jours(); ++j) {
                if (!g.DebutDeBloc(j, q)) continue;
                const TCelluleGrille c = g.Cellule(j * g.PlacesParJour() + q);
                pugi::xml_node cours = Xml::AjouterElement(liste, "Cours", -1, c.Cours, "", -1, true);
                Xml::AjouterEntier(cours, "DEBUT", c.Debut);
                Xml::AjouterEntier(cours, "FIN", c.Fin);
                Xml::AjouterEntier(cours, "NOMBREDECOURS", static_cast<std::int32_t>(c.NombreCours));
                Xml::AjouterEntier(cours, "APPARTIENTAUNCOURSMULTIPLE", 0);
                // A cell holding a course of its own gets its colours and content; otherwise it is
                // written as a grey block with its hours.
                if (c.Cours != 0) {
                    const std::uint32_t enr = EnregistrementPlace(Contexte, c.Cours);
                    std::string fond, texte;
                    CouleursCours(Contexte, enr, k, p.Genre, fond, texte);
                    Xml::AjouterChaine(cours, "COULEURCOURS", fond);
                    Xml::AjouterChaine(cours, "COULEURTEXTECOURS", texte);
                    ComposerContenuCours(Contexte, cours, p.Genre, p.Ressource, detaille, UneSemaine(k),
                                         static_cast<std::int32_t>(c.Cours), k);
                } else {
                    Xml::AjouterChaine(cours, "COULEURCOURS", kGris);
                    Xml::AjouterChaine(cours, "COULEURTEXTECOURS", kNoir);
                    Xml::AjouterChaine(cours, "HORAIRECOURSMULTIPLE", HoraireBloc(Contexte, c.Debut, c.Fin));
                    if (detaille) {
                        // In the detailed form, the courses overlapping the block's places follow
                        // it as siblings in the same LISTECOURS, found by CollecterMembres with
                        // the block's range and week.
                        pk.Debut = c.Debut;
                        pk.Fin = c.Fin;
                        CollecterMembres(Contexte, pk);
                        for (const auto& [numero, enr] : Contexte.CoursMembres)
                            AjouterCoursMembre(Contexte, liste, pk, numero, enr, false, false, true, false);
                    }
                }
            }
        }
        if (detaille) {
            // Unplaced courses follow the grid as COURS nodes without places, always in grey.
            for (const auto& [numero, enr] : nonPlaces) {
                pugi::xml_node cours = Xml::AjouterNoeud(liste, "COURS");
                Xml::AjouterEntier(cours, "NUMEROCOURS", static_cast<std::int32_t>(numero));
                Xml::AjouterEntier(cours, "NOMBREDECOURS", 1);
                Xml::AjouterEntier(cours, "APPARTIENTAUNCOURSMULTIPLE", 0);
                Xml::AjouterChaine(cours, "COULEURCOURS", kGris);
                Xml::AjouterChaine(cours, "COULEURTEXTECOURS", kNoir);
                ComposerContenuCours(Contexte, cours, p.Genre, p.Ressource, true, UneSemaine(k),
                                     static_cast<std::int32_t>(numero), k);
            }
        }
        // Every requested week gets an INDISPONIBILITEVOEUX node, whose DEBUT and FIN come from
        // the grid's marked runs.
        pugi::xml_node indispo = Xml::AjouterElement(Parent, "INDISPONIBILITEVOEUX", -1, k, "", -1, true);
        Xml::AjouterEntier(indispo, "NUMEROGENREVOEUX", 0);
        std::string debuts, fins;
        g.RunsMarques(debuts, fins);
        Xml::AjouterChaine(indispo, "DEBUT", debuts);
        Xml::AjouterChaine(indispo, "FIN", fins);
    }
    // The lists are emptied for the next answer on this context; their storage stays.
    places.clear();
    Contexte.CoursMembres.clear();
}

// Compact form of the weeks: each block is one COURS element whose text joins start, end, course
// count, 0, background, text colour and subject label with "_". A grey block of places 3 to 4
// holding 2 courses gives "3_4_2_0_#CCCCCC_#000000_".
void ComposerEmploiDuTempsGrille(const TVueReplique&, TContexteAppel& Contexte, pugi::xml_node Requete,
                                 pugi::xml_node Parent) {
    const TPorteeKrn portee(Contexte);
    TListeCours& places = Contexte.CoursPlaces;
    places.reserve(kCoursReserves);
    const TParametresKrn p = LireParametresKrn(Requete);
    const std::vector<std::uint32_t> ensemble = EnsembleRessources(
        p.Genre, p.Ressource, p.Position == 0,
        p.Genre == kGenreWebDiplome &&
            LireParametrePublicationBooleen(DossierRessourceWeb(1), "AvecLesCoursDuDiplome", 0));
    TGrilleSemaine g(JoursGrille(), PlacesParJourGrille());
    // Reused from one cell to the next so their storage is kept.
    std::string libelle, fond, texte;
    for (std::int32_t k = 1; k <= 52; ++k) {
        if (!p.Semaines.Contient(k)) continue;
        g.Vider();
        places.clear();
        TCollecte col{&Contexte, k, false, &places};
        ParcourirEnsemble(ensemble, col);
        RemplirGrille(Contexte, g);
        pugi::xml_node liste = Xml::AjouterElement(Parent, "LISTECOURS", -1, k, "", -1, true);
        for (std::int32_t q = 0; q < g.PlacesParJour(); ++q) {
            for (std::int32_t j = 0; j < g.Jours(); ++j) {
                if (!g.DebutDeBloc(j, q)) continue;
                const TCelluleGrille c = g.Cellule(j * g.PlacesParJour() + q);
                libelle.clear();
                AjouterNombre(libelle, c.Debut);
                libelle += '_';
                AjouterNombre(libelle, c.Fin);
                libelle += '_';
                AjouterNombre(libelle, c.NombreCours);
                libelle += "_0_";
                // A course whose row has gone is written like a shared block, in grey.
                const std::uint32_t enr = c.Cours != 0 ? EnregistrementPlace(Contexte, c.Cours) : 0;
                if (enr != 0) {
                    CouleursCours(Contexte, enr, k, p.Genre, fond, texte);
                    libelle += fond;
                    libelle += '_';
                    libelle += texte;
                    libelle += '_';
                    libelle += LibelleMatiereCours(Contexte, enr, p.Genre, false);
                } else {
                    libelle += kGris;
                    libelle += '_';
                    libelle += kNoir;
                    libelle += '_';
                }
                Xml::AjouterElement(liste, "COURS", -1, c.Cours, libelle, -1, true);
            }
        }
    }
    places.clear();
}

void CollecterMembres(TContexteAppel& Contexte, const TParametresKrn& p) {
    Contexte.CoursMembres.clear();
    // Linked resources are included; the resource's own diploma is not.
    const std::vector<std::uint32_t> ensemble = EnsembleRessources(p.Genre, p.Ressource, true, false);
    // Debut is held at 0 or more, so Collecter's range filter is always on, and a negative Debut
    // reads as 0.
    TCollecte col{&Contexte, p.Semaine, false, &Contexte.CoursMembres, std::max(p.Debut, 0), p.Fin};
    ParcourirEnsemble(ensemble, col);
}

void ComposerKRNCoursMultiple(const TVueReplique&, TContexteAppel& Contexte, pugi::xml_node Requete,
                              pugi::xml_node Parent) {
    const TPorteeKrn portee(Contexte);
    const TParametresKrn p = LireParametresKrn(Requete);
    CollecterMembres(Contexte, p);
    const TListeCours& membres = Contexte.CoursMembres;
    const std::int32_t ppj = PlacesParJourGrille();
    // The block's day index is Debut / places per day. Week 2, Debut 19, 8 a day: the first date +
    // 7 + 2.
    const TDateHeure date = ParametresBase().PremiereDate + 7.0 * (p.Semaine - 1) + p.Debut / ppj;
    // The title is translated words around the member count, the date as day/month and the block's
    // hours within the day.
    const std::string titre =
        TexteTrad(Contexte, "VelHttpComposeKrnDetailDes", "D\xE9tail des") + " " +
        std::to_string(membres.size()) + " " +
        TexteTrad(Contexte, "VelHttpComposeKrnSeanceDu",
                  "s\xE9"
                  "ances du") +
        " " + FormaterDate("d/m", date) + " " + TexteTrad(Contexte, "VelHttpComposeKrnDe", "de") + " " +
        LibelleDebutPlace(p.Debut % ppj) + " " + TexteTrad(Contexte, "VelHttpComposeKrnA", "\xE0") + " " +
        LibelleFinPlace(p.Fin % ppj);
    pugi::xml_node liste = Xml::AjouterElement(Parent, "LISTECOURS", -1, p.Semaine, "", -1, true);
    Xml::AjouterChaine(liste, "Titre", titre);
    Xml::AjouterEntier(liste, "Debut", p.Debut);
    Xml::AjouterEntier(liste, "Fin", p.Fin);
    for (const auto& [numero, enr] : membres)
        AjouterCoursMembre(Contexte, liste, p, numero, enr, true, true, false, p.Affichage == 2);
    Contexte.CoursMembres.clear();
}

void VerifierEtComposerKRNCoursMultiple(const TVueReplique& Vue, TContexteAppel& Contexte,
                                        pugi::xml_node Requete, pugi::xml_node Parent) {
    const TParametresKrn p = LireParametresKrn(Requete);
    // A view with an unknown resource, or with a week outside 1 to 52, writes nothing.
    if (!RangeeAfficheeExiste(p.Genre, p.Ressource) || p.Semaine < 1 || p.Semaine > 52) return;
    ComposerKRNCoursMultiple(Vue, Contexte, Requete, Parent);
}

bool CoursDeLEnseignantConnecte(const TContexteAppel& Contexte, std::uint32_t Cours) {
    if (Contexte.EnseignantConnecte == 0 || Cours == 0 || VelRelationCours::Table == nullptr) return false;
    // A local list is used here instead of the context's scratch vector, since the context is
    // read-only in this function.
    std::vector<std::uint32_t> relations;
    RelationsDuCours(Cours, relations);
    return RelationsAvecEnseignant(relations, Contexte.EnseignantConnecte);
}

bool RangeeAfficheeExiste(std::int32_t Genre, std::uint32_t Numero) {
    // Only kinds 0 to 3 are shown; the student kind is checked against students, the other kinds
    // against resources.
    if (Genre < 0 || Genre > 3) return false;
    return Genre == kGenreWebEleve ? EleveExiste(Numero) : RessourceExiste(Numero);
}
