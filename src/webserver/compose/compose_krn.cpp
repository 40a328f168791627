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
#include "timetable/courses/memos/textes_memo_cours.h"
#include "timetable/courses/operations_cours.h"
#include "timetable/courses/relations/acces_cours.h"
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
#include "timetable/unavailabilities/indisponibilites.h"
#include "webserver/compose/compose_krn_interne.h"
#include "webserver/compose/conversion_graphique.h"
#include "webserver/compose/grille_semaine.h"
#include "webserver/compose/outils_compose.h"
#include "webserver/spacesettings/noeuds_publication.h"
#include "webserver/spacesettings/sources_replique.h"

namespace {

const char* const kGris = "#CCCCCC";
const char* const kNoir = "#000000";
// Room made at once for the placed courses of a week (a context is new for each answer: its list grows
// once, not course by course).
constexpr std::size_t kCoursReserves = 64;
// The same for the subject rows an answer reads.
constexpr std::size_t kMatieresReservees = 16;

bool LireMatiereTable(std::uint32_t Enregistrement, TypeArticleMatiere& Ligne) {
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
    if (!cache.Actif) return LireMatiereTable(Enregistrement, Contexte.Matiere) ? &Contexte.Matiere : nullptr;
    auto& index = cache.IndexMatieres;
    auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(Enregistrement, std::size_t{0}));
    if (it == index.end() || it->first != Enregistrement) {
        std::optional<TypeArticleMatiere>& ligne = cache.Matieres.emplace_back();
        TypeArticleMatiere m;
        if (LireMatiereTable(Enregistrement, m)) ligne = m;
        it = index.insert(it, {Enregistrement, cache.Matieres.size() - 1});
    }
    const std::optional<TypeArticleMatiere>& ligne = cache.Matieres[it->second];
    return ligne ? &*ligne : nullptr;
}

std::int32_t PlacesParJourGrille() {
    return std::max(Grille().PlacesParJour, 1);
}
std::int32_t JoursGrille() {
    return std::max(PlacesParSemaine() / PlacesParJourGrille(), 0);
}

bool EstPlaceValide(const TypeArticleCours& c) {
    return c.Place >= 0 && c.Place < PlacesParSemaine() && c.Duree >= 1;
}

std::int32_t DernierePlace(const TypeArticleCours& c) {
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{c.Place} + c.Duree - 1, PlacesParSemaine() - 1));
}

bool CoursQualifie(TContexteAppel& Contexte, const TypeArticleCours& c, std::int32_t Semaine) {
    if (!c.Domaine.Contient(Semaine)) return false;
    const TypeArticleMatiere* m = LireMatiere(Contexte, c.Matiere);
    return m != nullptr && m->Presence != 0;
}

bool EstDiplomePartieOption(TypeGenreRessource g) {
    return g == GR_Diplome || g == GR_Partie || g == GR_Option;
}

std::uint8_t NoterRessourceDPO(void* Donnee) {
    const TypeArticleRessource* l = URessource::Ligne();
    if (l != nullptr && EstDiplomePartieOption(l->Genre))
        static_cast<std::set<std::uint32_t>*>(Donnee)->insert(XiNumeroCourant(URessource::Table));
    return 0;
}

TypeDomaineHebdomadaire UneSemaine(std::int32_t k) {
    TypeDomaineHebdomadaire d;
    d.Inclure(k);
    return d;
}

std::string TexteTrad(TContexteAppel& Contexte, std::string_view Cle, std::string_view Defaut) {
    TCacheKrn& cache = Contexte.Cache;
    if (!cache.Actif) return TexteTraduit(Cle, Defaut);
    auto it = cache.Textes.find(Cle);
    if (it == cache.Textes.end())
        it = cache.Textes.emplace(std::string(Cle), TexteTraduit(Cle, Defaut)).first;
    return it->second;
}

void AjouterNombre(std::string& Texte, std::int64_t Valeur) {
    char chiffres[24];
    const char* fin = std::to_chars(chiffres, chiffres + sizeof chiffres, Valeur).ptr;
    Texte.append(chiffres, static_cast<std::size_t>(fin - chiffres));
}

std::string Remplacer1(std::string Texte, const std::string& Motif) {
    if (Motif.empty()) return Texte;
    const std::size_t p = Texte.find(Motif);
    if (p != std::string::npos) Texte.erase(p, Motif.size());
    return Texte;
}

struct TCollecte {
    TContexteAppel* Contexte;
    std::int32_t Semaine;
    bool NonPlaces;  // collect unplaced courses of kind not 0 instead of placed ones
    TListeCours* Liste;
    std::int32_t Debut = -1;  // with Debut >= 0: only courses whose place or last place lies in [Debut, Fin]
    std::int32_t Fin = -1;
};

std::uint8_t Collecter(void* Donnee) {
    auto* c = static_cast<TCollecte*>(Donnee);
    const TypeArticleCours* l = LigneCours();
    if (l == nullptr || !CoursQualifie(*c->Contexte, *l, c->Semaine)) return 0;
    const bool place = EstPlaceValide(*l);
    if (c->NonPlaces) {
        if (!place && l->Genre != 0)
            c->Liste->emplace_back(static_cast<std::uint32_t>(l->Numero), CoursCourant());
        return 0;
    }
    if (!place) return 0;
    if (c->Debut >= 0) {
        const std::int32_t e = DernierePlace(*l);
        if (!((l->Place >= c->Debut && l->Place <= c->Fin) || (e >= c->Debut && e <= c->Fin))) return 0;
    }
    c->Liste->emplace_back(static_cast<std::uint32_t>(l->Numero), CoursCourant());
    return 0;
}

void ParcourirEnsemble(const std::vector<std::uint32_t>& Ressources, TCollecte& Collecte) {
    TCurseurXiGarde garde(URessource::Table);
    for (std::uint32_t r : Ressources) {
        if (!XiLireNumero(URessource::Table, r)) continue;
        ParcourirCoursRessource(&Collecter, &Collecte, false, UneSemaine(Collecte.Semaine), false, false);
    }
    // A course met through several resources of the set is listed once.
    TListeCours& liste = *Collecte.Liste;
    std::sort(liste.begin(), liste.end());
    liste.erase(std::unique(liste.begin(), liste.end()), liste.end());
}

struct TMarquage {
    TGrilleSemaine* Grille;
    std::int32_t Semaine;
};

bool MarquerIndisponibilite(void* Donnee) {
    auto* m = static_cast<TMarquage*>(Donnee);
    const auto* l = VelDisponibiliteRessource::Ligne();
    if (l != nullptr && l->Genre == 1 && l->Semaines.Contient(m->Semaine))
        m->Grille->Marquer(l->PremierePlace, l->DernierePlace);
    return false;
}

void RemplirGrille(const TContexteAppel& Contexte, TGrilleSemaine& g) {
    for (const auto& [numero, enr] : Contexte.CoursPlaces) {
        if (!RendreCoursCourant(enr)) continue;
        const TypeArticleCours* l = LigneCours();
        g.Placer(l->Place, l->Duree, numero);
    }
}

// The detail of a course for a detailed or simple list, with its colours when asked.
void AjouterCoursMembre(TContexteAppel& Contexte, pugi::xml_node Liste, const TParametresKrn& p,
                        std::uint32_t Numero, std::uint32_t Enr, bool PlaceDansJour, bool Couleurs,
                        bool ContenuDetaille, bool LibelleSeul) {
    if (!RendreCoursCourant(Enr)) return;
    const TypeArticleCours l = *LigneCours();
    const std::int32_t debut = PlaceDansJour ? l.Place % PlacesParJourGrille() : l.Place;
    pugi::xml_node cours = Xml::AjouterElement(Liste, "Cours", -1, Numero, "", -1, true);
    Xml::AjouterEntier(cours, "DEBUT", debut);
    Xml::AjouterEntier(cours, "FIN", debut + l.Duree - 1);
    Xml::AjouterEntier(cours, "NOMBREDECOURS", 1);
    Xml::AjouterEntier(cours, "APPARTIENTAUNCOURSMULTIPLE", 1);
    if (Couleurs) {
        Xml::AjouterChaine(cours, "COULEURCOURS", CouleurCours(Contexte, p.Semaine, p.Genre));
        Xml::AjouterChaine(cours, "COULEURTEXTECOURS", CouleurTexteCours(Contexte, p.Semaine, p.Genre));
    }
    if (LibelleSeul) {
        Xml::AjouterElement(cours, "Contenu", 0, -1, LibelleMatiereCours(Contexte, p.Genre, false), -1, true);
        return;
    }
    ComposerContenuCours(Contexte, cours, p.Genre, p.Ressource, ContenuDetaille, UneSemaine(p.Semaine),
                         static_cast<std::int32_t>(Numero), p.Semaine);
}

std::string HoraireBloc(TContexteAppel& Contexte, std::int32_t Debut, std::int32_t Fin) {
    const std::int32_t ppj = PlacesParJourGrille();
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
    std::set<std::uint32_t> ensemble;
    if (Genre == kGenreWebEnseignant || Genre == kGenreWebSalle || Genre == kGenreWebDiplome) {
        if (!RessourceExiste(Numero)) return {};
        ensemble.insert(Numero);
        if (Genre == kGenreWebDiplome) {
            if (AvecLiees) {
                TCurseurXiGarde garde(URessource::Table);
                XiLireNumero(URessource::Table, Numero);
                ParcourirRessourcesLiees(false, [&ensemble] {
                    NoterRessourceDPO(&ensemble);
                    return false;
                });
            }
            if (AvecDiplome) {
                const std::uint32_t d = DiplomeDeRessource(Numero);
                if (d != 0) ensemble.insert(d);
            }
        }
    } else if (Genre == kGenreWebEleve) {
        if (!EleveExiste(Numero)) return {};
        // Each walk of the student's enrolments keeps the resources' current row itself.
        ParcourirDiplomesEleve(Numero, &NoterRessourceDPO, &ensemble);
        ParcourirPartiesEleve(Numero, &NoterRessourceDPO, &ensemble);
        ParcourirOptionsEleve(Numero, &NoterRessourceDPO, &ensemble);
    }
    return {ensemble.begin(), ensemble.end()};
}

// The cache is empty outside a scope (the outermost scope empties it at its end, whatever way it ends).
TPorteeKrn::TPorteeKrn(TContexteAppel& Contexte) : contexte_(Contexte), exterieure_(!Contexte.Cache.Actif) {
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
    r.Complets[Forme] = true;
    if (r.Dossier == 0) return;
    if (Forme == 0)
        r.Civilite[0] = LireParametrePublicationBooleen(r.Dossier, "AfficherEnseignantCivilite", 0);
    const std::int32_t d = ChercherNoeudPublication(r.Dossier, "Affichage", Forme == 0 ? 0 : 2);
    if (d == 0) return;
    if (Forme == 1) {
        r.Code[1] = LireParametrePublicationBooleen(d, "VisualiserCodeMatiere", 0);
        r.Libelle[1] = LireParametrePublicationBooleen(d, "VisualiserLibelleMatiere", 0);
        r.Civilite[1] = LireParametrePublicationBooleen(d, "AfficherEnseignantCivilite", 0);
    }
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
    const std::uint64_t version = XiVersion(TableXiPublication());
    const bool sites = GestionSitesWeb();
    TReglagesWeb lus;
    {
        const std::lock_guard<std::mutex> garde(verrou);
        if (publies.Version != version || publies.SitesGeres != sites) {
            publies.Reglages.clear();
            publies.Version = version;
            publies.SitesGeres = sites;
        }
        auto it = publies.Reglages.find(GenreWeb);
        if (it == publies.Reglages.end())
            it = publies.Reglages.emplace(GenreWeb, CalculerReglages(GenreWeb)).first;
        if ((Forme == 0 || Forme == 1) && !it->second.Complets[Forme]) CompleterReglages(it->second, Forme);
        lus = it->second;
    }
    if (!Contexte.Cache.Actif) {
        Contexte.Reglages = lus;
        return Contexte.Reglages;
    }
    return Contexte.Cache.Reglages[GenreWeb] = lus;
}

std::int32_t DossierRessourceWeb(std::int32_t GenreWeb) {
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

// The one site of the current course over the weeks: its own, or else the one site of all its rooms
// meeting the weeks; False when none or several apply.
bool SiteDuCoursCourant(std::uint32_t& Site, const TypeDomaineHebdomadaire& Semaines) {
    Site = TSites::SiteIndefini;
    TypeListeNumeros liste;
    ListeNumerosInitialiser(liste);
    ObtenirSites().SiteDuCours(Site, &liste, Semaines);
    if (Site == TSites::SiteIndefini && liste.Nombre == 1) Site = liste.Elements[0];
    ListeNumerosLiberer(liste);
    return Site != TSites::SiteIndefini;
}

std::int32_t CouleurSourceCours(TContexteAppel& Contexte, std::int32_t Semaine, std::int32_t GenreWeb) {
    const TypeArticleCours* l = LigneCours();
    if (l == nullptr) return 0;
    const std::uint32_t genre = ReglagesWeb(Contexte, GenreWeb, -1).GenreCouleur;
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
        if (SiteDuCoursCourant(site, UneSemaine(Semaine))) return ObtenirSites().CouleurSite(site);
        return ObtenirSites().CouleurSite(TSites::SiteIndefini);
    }
    return 0;
}

std::string CouleurCours(TContexteAppel& Contexte, std::int32_t Semaine, std::int32_t GenreWeb) {
    const std::int32_t c = CouleurSourceCours(Contexte, Semaine, GenreWeb);
    return c > 0 ? TMethodesConversionGraphique::CouleurEnTexte(static_cast<std::uint32_t>(c)) : "#D9E9EC";
}

std::string CouleurTexteCours(TContexteAppel& Contexte, std::int32_t Semaine, std::int32_t GenreWeb) {
    const std::int32_t c = CouleurSourceCours(Contexte, Semaine, GenreWeb);
    return c > 0 ? TMethodesConversionGraphique::CouleurEnTexte(
                       CouleurTexteContrastee(static_cast<std::uint32_t>(c)))
                 : kNoir;
}

namespace {

// Both colours of the current course from one choice of its colour.
void CouleursCours(TContexteAppel& Contexte, std::int32_t Semaine, std::int32_t GenreWeb, std::string& Fond,
                   std::string& Texte) {
    const std::int32_t c = CouleurSourceCours(Contexte, Semaine, GenreWeb);
    if (c > 0) {
        Fond = TMethodesConversionGraphique::CouleurEnTexte(static_cast<std::uint32_t>(c));
        Texte = TMethodesConversionGraphique::CouleurEnTexte(
            CouleurTexteContrastee(static_cast<std::uint32_t>(c)));
    } else {
        Fond = "#D9E9EC";
        Texte = kNoir;
    }
}

// Makes current the placed course of that network number, by the record number noted beside it.
bool RendrePlaceCourant(const TContexteAppel& Contexte, std::uint32_t Numero) {
    const TListeCours& places = Contexte.CoursPlaces;
    const auto it = std::lower_bound(places.begin(), places.end(), std::make_pair(Numero, 0u));
    if (it != places.end() && it->first == Numero) return RendreCoursCourant(it->second);
    return ChercherCoursParNumero(Numero);
}

}  // namespace

std::string LibelleMatiereCours(TContexteAppel& Contexte, std::int32_t GenreWeb, bool Detaille) {
    const TypeArticleCours* l = LigneCours();
    if (l == nullptr || l->Matiere == 0 || l->Matiere == 1) return {};
    const TReglagesWeb& reglages = ReglagesWeb(Contexte, GenreWeb, Detaille ? 1 : -1);
    const TypeArticleMatiere* m = LireMatiere(Contexte, l->Matiere);
    if (m == nullptr) return {};
    const bool code = reglages.Code[Detaille ? 1 : 0];
    const bool libelle = reglages.Libelle[Detaille ? 1 : 0];
    const std::string c = curricula::LireTexteCourt(m->Code, sizeof m->Code);
    const std::string n = curricula::LireTexteCourt(m->Nom, sizeof m->Nom);
    if (code && libelle) return c.empty() ? n : c + " - " + n;
    if (code) return c;
    if (libelle) return n;
    return {};
}

std::string NumeroCoursLieSurSemaine(std::int32_t Semaine) {
    if (VelCours::Table == nullptr || Semaine < 1 || Semaine > 52) return {};
    const TypeDomaineHebdomadaire semaine = UneSemaine(Semaine);
    std::int32_t numero = 0;
    SauverCoursCourant();
    const std::uint32_t lie = ChercherCoursLieSurSemaine(semaine);
    if (lie != 0 && XiLireNumero(VelCours::Table, lie)) numero = NumeroSeanceCours(semaine);
    RestaurerCoursCourant();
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
    const std::int32_t jour = dc.Jour % 100;
    if (jour < 10) Texte += '0';
    AjouterNombre(Texte, jour);
    Texte += ' ';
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
    AjouterJourMois(Contexte, texte, premiereDate + 7.0 * (Premiere - 1) + decalage);
    if (Derniere != Premiere) {
        texte += " - ";
        AjouterJourMois(Contexte, texte, premiereDate + 7.0 * (Derniere - 1) + decalage);
    }
    while (!texte.empty() && static_cast<unsigned char>(texte.back()) <= ' ')
        texte.pop_back();
    return texte;
}

}  // namespace

std::string LibelleDatesCours(TContexteAppel& Contexte) {
    const TypeArticleCours* l = LigneCours();
    if (l == nullptr) return {};
    if (!EstPlaceValide(*l)) return "NonPlac\xE9";
    const std::int32_t jour = ParametresBase().JourDePlace(l->Place);
    TCacheKrn& cache = Contexte.Cache;
    if (!cache.Actif)
        return TMethodesDomaineZR::EnChaineDatesJours(l->Domaine, jour, jour, "tiretddmmm",
                                                      ParametresBase().PremiereDate);
    // The text depends on the week set only through its first and last weeks (one week when they meet).
    const auto cle = std::make_tuple(TMethodesDomaine::PremiereSemaine(l->Domaine),
                                     TMethodesDomaine::DerniereSemaine(l->Domaine), jour);
    auto [it, nouveau] = cache.Dates.try_emplace(cle);
    if (nouveau) it->second = DatesTiretJourMois(Contexte, std::get<0>(cle), std::get<1>(cle), jour);
    return it->second;
}

namespace {

// LibelleTypologieCours, kept for the call within a scope.
std::string TypologieCours(TContexteAppel& Contexte) {
    const TypeArticleCours* l = LigneCours();
    TCacheKrn& cache = Contexte.Cache;
    if (l == nullptr || l->Typologie == 0 || !cache.Actif) return LibelleTypologieCours();
    auto [it, nouveau] = cache.Typologies.try_emplace(l->Typologie);
    if (nouveau) it->second = LibelleTypologieCours();
    return it->second;
}

}  // namespace

namespace {

struct TNoms {
    std::string Texte;
    std::string Separateur;
    bool Civilite = false;
};

std::uint8_t NoterNom(void* Donnee) {
    auto* n = static_cast<TNoms*>(Donnee);
    const TypeArticleRessource* r = URessource::Ligne();
    if (r == nullptr) return 0;
    if (n->Civilite) {
        std::string civ;
        LibelleCiviliteRessource(civ);
        if (!civ.empty()) n->Texte += civ + " ";
    }
    n->Texte += r->Nom.Texte() + n->Separateur;
    return 0;
}

// The names of the current course's resources of the six kinds a content shows, by kind: one walk over
// the course's relations in key 2 order (kind, resource) that visits, within each kind, what
// ParcourirRessourcesCoursParGenre visits (a relation meeting Semaines, its resource made current; a room
// standing for several rooms once per run of its relations, the last of the run current) and notes the
// resource's name followed by Separateur (teachers with their civility when asked).
struct TNomsCours {
    static constexpr std::size_t kGenres = 16;
    std::string Noms[kGenres];
};

void NomsDuCours(TContexteAppel& Contexte, const TypeDomaineHebdomadaire& Semaines,
                 const std::string& Separateur, bool Civilite, TNomsCours& Resultat) {
    const std::uint32_t cours = CoursCourant();
    const TypeTableXi table = VelRelationCours::Table;
    if (cours == 0 || table == nullptr) return;
    std::vector<std::uint32_t>& relations = Contexte.Relations;
    relations.clear();
    RelationsDuCours(cours, relations);
    const bool drapeau = SalleMultipleCourante();
    TCurseurXiGarde gardeRelation(table);
    TCurseurXiGarde gardeRessource(URessource::Table);
    const auto voulu = [](TypeGenreRessource g) {
        return g == GR_Enseignant || g == GR_Groupe || g == GR_Diplome || g == GR_Partie || g == GR_Option ||
               g == GR_Salle;
    };
    for (std::size_t i = 0; i < relations.size(); ++i) {
        if (!XiLireNumero(table, relations[i])) continue;
        const TypeArticleRelationCours* l = LigneRelationCours();
        const TypeGenreRessource genre = l->GenreRessource;
        if (!voulu(genre) || (l->Domaine * Semaines).EstVide()) continue;
        const std::uint32_t ressource = l->Ressource;
        std::size_t dernier = i;
        bool multiple = false;
        if (genre == GR_Salle && URessource::Table != nullptr && XiLireNumero(URessource::Table, ressource) &&
            EstSalleMultiple()) {
            multiple = true;
            while (dernier + 1 < relations.size() && XiLireNumero(table, relations[dernier + 1]) &&
                   LigneRelationCours()->GenreRessource == genre &&
                   LigneRelationCours()->Ressource == ressource)
                ++dernier;
        }
        i = dernier;
        XiLireNumero(table, relations[dernier]);
        // A resource that is not published on the web is not named.
        if (URessource::Table == nullptr || !XiLireNumero(URessource::Table, ressource) ||
            URessource::Ligne()->Publie == 0)
            continue;
        SalleMultipleCourante() = multiple;
        TNoms n{{}, Separateur, Civilite && genre == GR_Enseignant};
        NoterNom(&n);
        Resultat.Noms[genre] += n.Texte;
        RendreCoursCourant(cours);
    }
    SalleMultipleCourante() = drapeau;
}

// The displayed resource's own entry in a list of names (empty for a student or a missing row).
std::string LireEntreeAffichee(std::int32_t GenreWeb, std::uint32_t Ressource, const std::string& Separateur,
                               bool Civilite) {
    if (GenreWeb == kGenreWebEleve || !RessourceExiste(Ressource)) return {};
    TCurseurXiGarde garde(URessource::Table);
    XiLireNumero(URessource::Table, Ressource);
    TNoms n{{}, Separateur, Civilite && URessource::Ligne()->Genre == GR_Enseignant};
    NoterNom(&n);
    return n.Texte;
}

// The same, kept for the call within a scope.
std::string EntreeAffichee(TContexteAppel& Contexte, std::int32_t GenreWeb, std::uint32_t Ressource,
                           const std::string& Separateur, bool Civilite) {
    TCacheKrn& cache = Contexte.Cache;
    if (!cache.Actif) return LireEntreeAffichee(GenreWeb, Ressource, Separateur, Civilite);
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
    return g == 10 && !GestionSitesWeb() ? 0 : g;
}

void ComposerContenuCours(TContexteAppel& Contexte, pugi::xml_node Parent, std::int32_t GenreWeb,
                          std::uint32_t RessourceAffichee, bool Detaille,
                          const TypeDomaineHebdomadaire& Semaines, std::int32_t Cours, std::int32_t Semaine) {
    SauverCoursCourant();
    if (!ChercherCoursParNumero(static_cast<std::uint32_t>(Cours))) {
        RestaurerCoursCourant();
        return;
    }
    const TypeArticleCours l = *LigneCours();
    const int f = Detaille ? 1 : 0;
    const TReglagesWeb& reglages = ReglagesWeb(Contexte, GenreWeb, f);
    const std::string sep = Detaille ? "\xB5\xB5" : " ";
    const bool civilite = reglages.Civilite[f];

    const std::string matiere = LibelleMatiereCours(Contexte, GenreWeb, Detaille);
    TNomsCours noms;
    NomsDuCours(Contexte, Semaines, sep, civilite, noms);
    std::string& enseignants = noms.Noms[GR_Enseignant];
    const std::string& groupes = noms.Noms[GR_Groupe];
    std::string& diplomes = noms.Noms[GR_Diplome];
    const std::string& parties = noms.Noms[GR_Partie];
    const std::string& options = noms.Noms[GR_Option];
    std::string& salles = noms.Noms[GR_Salle];
    std::string sites;
    if (reglages.SitesGeres && reglages.Actif[f][10]) {
        std::uint32_t site = TSites::SiteIndefini;
        TypeListeNumeros liste;
        ListeNumerosInitialiser(liste);
        ObtenirSites().SiteDuCours(site, &liste, Semaines);
        // The default site stands for "no site" (that of the rooms given none): it names nothing to a reader.
        const std::uint32_t parDefaut = ObtenirSites().SiteParDefaut(0);
        if (site == TSites::SiteIndefini) {
            for (std::uint32_t i = 0; i < liste.Nombre; ++i)
                if (liste.Elements[i] != parDefaut) sites += ObtenirSites().NomSite(liste.Elements[i]) + " ";
        } else if (site != parDefaut) {
            sites = ObtenirSites().NomSite(site);
        }
        ListeNumerosLiberer(liste);
    }
    const std::string memo = LibelleMemoCours(1);
    std::string ponderation;
    std::int32_t valeur = kPonderationNeutre;
    if (l.Ponderation1 != 0) {
        const TLignePonderation* lue = TUnitePonderations::Lecteur().Ligne(l.Ponderation1);
        if (lue != nullptr) valeur = lue->Valeur;
    }
    if (valeur != kPonderationNeutre) {
        if (!Detaille) {
            ponderation = LibelleDureeCours(0);
        } else {
            const std::int64_t w = std::int64_t{l.Duree} * valeur / kPonderationNeutre;
            if (w < l.Duree)
                ponderation = LibelleDureeDemiPlaces(static_cast<std::int32_t>(2 * (l.Duree - w)), "H");
            else
                ponderation = "-" + LibelleDureeDemiPlaces(static_cast<std::int32_t>(2 * (w - l.Duree)), "H");
        }
    }
    std::string lie = NumeroCoursLieSurSemaine(Semaine);
    if (Detaille && !lie.empty()) lie = "N\xB0" + lie;
    const std::string typologie = TypologieCours(Contexte);
    const std::string dates = LibelleDatesCours(Contexte);

    auto ligne = [&](std::int32_t g, const std::string& texte) {
        if (!reglages.Actif[f][g]) return;
        Xml::AjouterElement(Parent, "Contenu", g, -1, texte, -1, true);
    };
    auto autre = [&](std::int32_t g) { return reglages.Autre[f][g]; };
    if (!matiere.empty()) ligne(0, matiere);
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
    RestaurerCoursCourant();
}

// ---- composers ----

void ComposerEmploiDuTempsCours(const TVueReplique&, TContexteAppel& Contexte, pugi::xml_node Requete,
                                pugi::xml_node Parent) {
    const TPorteeKrn portee(Contexte);
    TListeCours& places = Contexte.CoursPlaces;
    places.reserve(kCoursReserves);
    const TParametresKrn p = LireParametresKrn(Requete);
    const std::vector<std::uint32_t> ensemble = EnsembleRessources(
        p.Genre, p.Ressource, p.Position == 0,
        p.Genre == kGenreWebDiplome &&
            LireParametrePublicationBooleen(DossierRessourceWeb(1), "AvecLesCoursDuDiplome", 0));
    const bool zones =
        (p.Genre == kGenreWebEnseignant || p.Genre == kGenreWebDiplome || p.Genre == kGenreWebSalle) &&
        LireParametrePublicationBooleen(DossierRessourceWeb(p.Genre), "AfficherZonesIndisponibilites", 0);
    const bool detaille = p.Affichage == 1;
    TGrilleSemaine g(JoursGrille(), PlacesParJourGrille());
    TListeCours nonPlaces;
    for (std::int32_t k = 1; k <= 52; ++k) {
        if (!p.Semaines.Contient(k)) continue;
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
            TCurseurXiGarde garde(URessource::Table);
            for (std::uint32_t r : ensemble) {
                if (!XiLireNumero(URessource::Table, r)) continue;
                TMarquage m{&g, k};
                ParcourirIndisponibilitesRessource(&MarquerIndisponibilite, &m, 1, UneSemaine(k), false);
            }
        }
        SauverCoursCourant();
        RemplirGrille(Contexte, g);
        TParametresKrn pk = p;
        pk.Semaine = k;
        pugi::xml_node liste = Xml::AjouterElement(Parent, "LISTECOURS", -1, k, "", -1, true);
        for (std::int32_t q = 0; q < g.PlacesParJour(); ++q) {
            for (std::int32_t j = 0; j < g.Jours(); ++j) {
                if (!g.DebutDeBloc(j, q)) continue;
                const TCelluleGrille c = g.Cellule(j * g.PlacesParJour() + q);
                pugi::xml_node cours = Xml::AjouterElement(liste, "Cours", -1, c.Cours, "", -1, true);
                Xml::AjouterEntier(cours, "DEBUT", c.Debut);
                Xml::AjouterEntier(cours, "FIN", c.Fin);
                Xml::AjouterEntier(cours, "NOMBREDECOURS", static_cast<std::int32_t>(c.NombreCours));
                Xml::AjouterEntier(cours, "APPARTIENTAUNCOURSMULTIPLE", 0);
                if (c.Cours != 0) {
                    RendrePlaceCourant(Contexte, c.Cours);
                    std::string fond, texte;
                    CouleursCours(Contexte, k, p.Genre, fond, texte);
                    Xml::AjouterChaine(cours, "COULEURCOURS", fond);
                    Xml::AjouterChaine(cours, "COULEURTEXTECOURS", texte);
                    ComposerContenuCours(Contexte, cours, p.Genre, p.Ressource, detaille, UneSemaine(k),
                                         static_cast<std::int32_t>(c.Cours), k);
                } else {
                    Xml::AjouterChaine(cours, "COULEURCOURS", kGris);
                    Xml::AjouterChaine(cours, "COULEURTEXTECOURS", kNoir);
                    Xml::AjouterChaine(cours, "HORAIRECOURSMULTIPLE", HoraireBloc(Contexte, c.Debut, c.Fin));
                    if (detaille) {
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
        RestaurerCoursCourant();
        pugi::xml_node indispo = Xml::AjouterElement(Parent, "INDISPONIBILITEVOEUX", -1, k, "", -1, true);
        Xml::AjouterEntier(indispo, "NUMEROGENREVOEUX", 0);
        std::string debuts, fins;
        g.RunsMarques(debuts, fins);
        Xml::AjouterChaine(indispo, "DEBUT", debuts);
        Xml::AjouterChaine(indispo, "FIN", fins);
    }
    places.clear();
    Contexte.CoursMembres.clear();
}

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
    std::string libelle, fond, texte;
    SauverCoursCourant();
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
                if (c.Cours != 0 && RendrePlaceCourant(Contexte, c.Cours)) {
                    CouleursCours(Contexte, k, p.Genre, fond, texte);
                    libelle += fond;
                    libelle += '_';
                    libelle += texte;
                    libelle += '_';
                    libelle += LibelleMatiereCours(Contexte, p.Genre, false);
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
    RestaurerCoursCourant();
    places.clear();
}

void CollecterMembres(TContexteAppel& Contexte, const TParametresKrn& p) {
    Contexte.CoursMembres.clear();
    const std::vector<std::uint32_t> ensemble = EnsembleRessources(p.Genre, p.Ressource, true, false);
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
    const TDateHeure date = ParametresBase().PremiereDate + 7.0 * (p.Semaine - 1) + p.Debut / ppj;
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
    SauverCoursCourant();
    for (const auto& [numero, enr] : membres)
        AjouterCoursMembre(Contexte, liste, p, numero, enr, true, true, false, p.Affichage == 2);
    RestaurerCoursCourant();
    Contexte.CoursMembres.clear();
}

void VerifierEtComposerKRNCoursMultiple(const TVueReplique& Vue, TContexteAppel& Contexte,
                                        pugi::xml_node Requete, pugi::xml_node Parent) {
    const TParametresKrn p = LireParametresKrn(Requete);
    if (!RangeeAfficheeExiste(p.Genre, p.Ressource) || p.Semaine < 1 || p.Semaine > 52) return;
    ComposerKRNCoursMultiple(Vue, Contexte, Requete, Parent);
}

bool RangeeAfficheeExiste(std::int32_t Genre, std::uint32_t Numero) {
    if (Genre < 0 || Genre > 3) return false;
    return Genre == kGenreWebEleve ? EleveExiste(Numero) : RessourceExiste(Numero);
}
