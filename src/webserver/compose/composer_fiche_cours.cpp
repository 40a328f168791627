/*
 * Composes the FICHECOURS element for one course in one week. VerifierEtComposerFicheCours checks
 * the week and the displayed row, then hands over to ComposerFicheCours. ComposerFicheCours reads
 * the course row and writes the header colours. It then walks the positions of the kind's display,
 * writing one group of elements per active "Genre" line, and ends with the duration, the date and
 * time line and the week count. RessourcesDuCours collects one kind's resources for the requested
 * week, and NoeudGenreParPosition maps a display position to its folder. A TPorteeKrn held for the
 * whole composition scopes the context's cache.
 */
#include "webserver/compose/composer_fiche_cours.h"

#include <set>
#include <vector>

#include "dataengines/xi/liste_numeros.h"
#include "dataengines/xi/xi.h"
#include "foundation/text/retour_chariot.h"
#include "i18n/entites_html_par_defaut.h"
#include "i18n/noeud_texte_sgml.h"
#include "timetable/calendar/dates_domaine.h"
#include "timetable/calendar/libelles_heures.h"
#include "timetable/calendar/ponderations.h"
#include "timetable/calendar/textes_traduits.h"
#include "timetable/courses/relations/parcours_cours.h"
#include "timetable/courses/textes_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/curricula/outils_curricula.h"
#include "timetable/curricula/vel_matiere.h"
#include "timetable/parameters/grille.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/sites/sites.h"
#include "webserver/compose/compose_krn.h"
#include "webserver/compose/compose_krn_interne.h"
#include "webserver/compose/conversion_graphique.h"
#include "webserver/compose/lectures_krn.h"
#include "webserver/compose/outils_compose.h"
#include "webserver/spacesettings/composer_parametres.h"
#include "webserver/spacesettings/noeuds_publication.h"

namespace {

constexpr std::uint32_t kCouleurEnteteParDefaut = 15526361;  // ECE9D9: "#D9E9EC"
// Code pages for the SGML text node: the dates text goes in as code page 1252 and comes back out
// as US-ASCII.
constexpr std::int32_t kPageCodeAscii = 20127;
constexpr std::int32_t kPageCodeAnsi = 1252;

// One resource line of the card. Civilite is filled only for teachers and Site only for rooms;
// other kinds keep an empty text and 0.
struct TRessourceCours {
    std::uint32_t Enregistrement;
    std::string Nom;
    std::string Civilite;
    std::int32_t Site;
};

// The resources of a kind attached to the course over the weeks, in ascending record number (those not
// published on the web left out, unless Tous: the card of the authenticated teacher's own course).
std::vector<TRessourceCours> RessourcesDuCours(std::uint32_t Cours, TypeGenreRessource Genre,
                                               const TypeDomaineHebdomadaire& Semaines, bool Tous) {
    std::vector<TRessourceCours> liste;
    ParcourirRessourcesCoursParGenreLus(
        Cours, Genre, Semaines, false, [&liste, Tous](const TVisiteCoursRessource& v) {
            const TypeArticleRessource& r = *v.LigneRessource;
            if (r.Publie == 0 && !Tous) return std::uint8_t{0};
            TRessourceCours rc{v.Ressource, r.Nom.Texte(), {}, 0};
            if (r.Genre == GR_Enseignant) rc.Civilite = CiviliteLue(static_cast<std::uint32_t>(r.Civilite));
            if (r.Genre == GR_Salle) rc.Site = r.Site;
            liste.push_back(std::move(rc));
            return std::uint8_t{0};
        });
    // Sorted by record number, so the card's order does not depend on the order in which the
    // resources were visited.
    std::sort(liste.begin(), liste.end(), [](const TRessourceCours& a, const TRessourceCours& b) {
        return a.Enregistrement < b.Enregistrement;
    });
    return liste;
}

// The "Genre" folder shown at a position of the card's display (0 when none).
std::int32_t NoeudGenreParPosition(std::int32_t Affichage, std::int32_t Position) {
    // Widened to 64 bits so the increment below and the range check cannot overflow at INT32_MAX.
    std::int64_t p = Position;
    // Without site management, the sites line ("Genre"[10]) still holds a position, so positions
    // at or after it are shifted by one. For example, with that line at position 3, requests 1, 2,
    // 3 and 4 reach 1, 2, 4 and 5.
    if (!GestionSitesWeb()) {
        const std::int32_t site = ChercherNoeudPublication(Affichage, "Genre", 10);
        if (site != 0 && p >= LireParametrePublicationCardinal(site, "Position", 0)) ++p;
    }
    // A position that is negative or does not fit 32 bits yields 0 ("no folder") rather than a
    // wrapped value.
    if (p < 0 || p > UINT32_MAX) return 0;
    return ChercherNoeudPublicationParPosition(Affichage, "Genre", static_cast<std::uint32_t>(p));
}

}  // namespace

std::string LibelleSeancesCours(const TypeArticleCours& Cours) {
    const TypeArticleCours* l = &Cours;
    TypeDomaineHebdomadaire semaines = l->Domaine;
    TMethodesDomaine::EnveloppeDomaine(semaines);
    const TParametresBase& pb = ParametresBase();
    // A place outside 0..PlacesParSemaine()-1 counts as unplaced. Then the dates span the first to
    // the last working day; otherwise both ends are the day of its place.
    const bool place = l->Place >= 0 && l->Place < PlacesParSemaine();
    const std::int32_t premier = place ? pb.JourDePlace(l->Place) : pb.PremierJourOuvre();
    const std::int32_t dernier = place ? pb.JourDePlace(l->Place) : pb.DernierJourOuvre();
    const std::string texte =
        TMethodesDomaineZR::EnChaineDatesJours(semaines, premier, dernier, "auddmmmyy", pb.PremiereDate);
    TNoeudTexteSgml noeud(EntitesHtmlParDefaut(), false);
    noeud.AffecterTexte(kPageCodeAnsi, texte);
    return ConvertirRetoursChariot(noeud.GetTexte(kPageCodeAscii), RC_HTML);
}

void ComposerFicheCours(const TVueReplique&, TContexteAppel& Contexte, pugi::xml_node Requete,
                        pugi::xml_node Parent) {
    // Held until the function returns, so the settings read position by position are cached for
    // this one card only.
    const TPorteeKrn portee(Contexte);
    const std::int32_t genreWeb = LireEntierRequete(Requete, "GenreRessource");
    const std::uint32_t numeroCours = static_cast<std::uint32_t>(LireEntierRequete(Requete, "NumeroCours"));
    const std::int32_t semaine = LireEntierRequete(Requete, "NumeroSemaine");
    const std::uint32_t affichee =
        static_cast<std::uint32_t>(LireEntierRequete(Requete, "RechercheNumeroRessource"));
    // A student is not a resource row: "Autre" leaves nothing out in a student's card.
    const bool affichageRessource = genreWeb != kGenreWebEleve;
    // A record number of 0 means no such course; the function then returns before FICHECOURS is
    // added, leaving Parent untouched.
    const std::uint32_t enr = NumeroCours(numeroCours);
    const TypeArticleCours* lu = enr != 0 ? VelCours::Lecteur().Ligne(enr) : nullptr;
    if (lu == nullptr) return;
    const TypeArticleCours cours = *lu;
    // A domain holding only the requested week, so the resources listed are those attached in that
    // week.
    TypeDomaineHebdomadaire semaines;
    semaines.Inclure(semaine);
    pugi::xml_node fiche = Xml::AjouterNoeud(Parent, "FICHECOURS");
    // When true, unpublished resources are listed too (Tous in RessourcesDuCours).
    const bool tous = CoursDeLEnseignantConnecte(Contexte, enr);

    const std::int32_t c = CouleurSourceCours(Contexte, enr, semaine, genreWeb);
    // A colour below 1 means no source. For example, c = 0 gives the default header with black
    // text; otherwise the text colour is chosen to contrast with c.
    const std::uint32_t entete = c < 1 ? kCouleurEnteteParDefaut : static_cast<std::uint32_t>(c);
    const std::uint32_t texte = c < 1 ? kCouleurNoire : CouleurTexteContrastee(static_cast<std::uint32_t>(c));
    Xml::AjouterChaine(fiche, "COULEURCOURS", TMethodesConversionGraphique::CouleurEnTexte(entete));
    Xml::AjouterChaine(fiche, "COULEURTEXTEENTETE", TMethodesConversionGraphique::CouleurEnTexte(texte));

    const std::int32_t r = DossierRessourceWeb(genreWeb);
    const std::int32_t affichage = r != 0 ? ChercherNoeudPublication(r, "Affichage", 1) : 0;
    // With no folder for this kind (r == 0), lignes is 0, so the card has no lines, only the
    // trailing duration and date part.
    const std::int32_t lignes = r != 0 ? NombreGenresAffichage(r, 1) : 0;
    const bool civilite = r != 0 && LireParametrePublicationBooleen(r, "AfficherEnseignantCivilite", 0);
    for (std::int32_t p = 1; p <= lignes && affichage != 0; ++p) {
        const std::int32_t noeud = NoeudGenreParPosition(affichage, p);
        if (noeud == 0 || !LireParametrePublicationActif(noeud, "", 0)) continue;
        // Reduced modulo 128, so 130 dispatches as 2. Number 9, and any value above 10 after the
        // reduction, writes nothing.
        const std::uint32_t genre = LireParametrePublicationCardinal(noeud, "NumeroGenre", 0) % 128;
        // Exclusion needs both the line's "Autre" flag and a kind other than student; it applies
        // only where exclue is called.
        const bool autre = affichageRessource && LireParametrePublicationBooleen(noeud, "Autre", 0);
        auto exclue = [&](const TRessourceCours& x) { return autre && x.Enregistrement == affichee; };
        switch (genre) {
            case 0: {
                const TypeArticleMatiere* m =
                    cours.Matiere != 0 ? VelMatiere::Lecteur().Ligne(cours.Matiere) : nullptr;
                // Without a subject, the enabled elements are still written, but empty.
                if (LireParametrePublicationBooleen(r, "VisualiserCodeMatiere", 0))
                    Xml::AjouterChaine(
                        fiche, "CODEMATIERE",
                        m != nullptr ? curricula::LireTexteCourt(m->Code, sizeof m->Code) : "");
                if (LireParametrePublicationBooleen(r, "VisualiserLibelleMatiere", 0))
                    Xml::AjouterChaine(fiche, "LIBELLEMATIERE",
                                       m != nullptr ? curricula::LireTexteCourt(m->Nom, sizeof m->Nom) : "");
                break;
            }
            case 1:
                for (const TRessourceCours& x : RessourcesDuCours(enr, GR_Enseignant, semaines, tous)) {
                    if (exclue(x)) continue;
                    const std::string l = civilite && !x.Civilite.empty() ? x.Civilite + " " + x.Nom : x.Nom;
                    Xml::AjouterElement(fiche, "Enseignant", -1, -1, l, -1, true);
                }
                break;
            case 2:
                // Only diplomas go through exclue; groups, parts and options are listed whatever
                // row is displayed.
                for (const TRessourceCours& x : RessourcesDuCours(enr, GR_Groupe, semaines, tous))
                    Xml::AjouterElement(fiche, "Groupe", -1, -1, x.Nom, -1, true);
                for (const TRessourceCours& x : RessourcesDuCours(enr, GR_Diplome, semaines, tous))
                    if (!exclue(x)) Xml::AjouterElement(fiche, "Diplome", -1, -1, x.Nom, -1, true);
                for (const TRessourceCours& x : RessourcesDuCours(enr, GR_Partie, semaines, tous))
                    Xml::AjouterElement(fiche, "TD", -1, -1, x.Nom, -1, true);
                for (const TRessourceCours& x : RessourcesDuCours(enr, GR_Option, semaines, tous))
                    Xml::AjouterElement(fiche, "Option", -1, -1, x.Nom, -1, true);
                break;
            case 3: {
                const bool longue = LireParametrePublicationBooleen(r, "AfficherSalleLibelleLong", 0);
                for (const TRessourceCours& x : RessourcesDuCours(enr, GR_Salle, semaines, tous)) {
                    if (exclue(x)) continue;
                    Xml::AjouterElement(fiche, "Salle", -1, x.Site, x.Nom, -1, true);
                    std::string libelle;
                    // The long label is written only when the setting is on and a label could be
                    // read for that room.
                    if (longue && LibelleLongSalleLu(x.Enregistrement, libelle))
                        Xml::AjouterElement(fiche, "Salle_Long", -1, x.Site, libelle, -1, true);
                }
                break;
            }
            case 4:
                Xml::AjouterChaine(fiche, "Ponderation", LibellePonderation(cours.Ponderation1, 0, false));
                break;
            case 5:
                Xml::AjouterChaine(fiche, "Memo", MemoCoursLu(enr, 1));
                break;
            case 6:
                Xml::AjouterChaine(fiche, "NumeroSeance", NumeroCoursLieSurSemaine(enr, semaine));
                break;
            case 7:
                Xml::AjouterChaine(fiche, "TYPOLOGIE", LibelleTypologieCours(cours));
                break;
            case 8:
                Xml::AjouterChaine(fiche, "LISTESEANCE", LibelleSeancesCours(cours));
                break;
            case 10: {
                if (!GestionSitesWeb()) break;
                std::uint32_t site = TSites::SiteIndefini;
                // A site found for the course decides alone; the rooms' sites below are used only
                // when it stays SiteIndefini.
                ObtenirSites().SiteDuCours(enr, site, nullptr, semaines);
                // The default site stands for "no site" (that of the rooms given none): it is not named.
                const std::uint32_t parDefaut = ObtenirSites().SiteParDefaut(0);
                if (site != TSites::SiteIndefini) {
                    if (site != parDefaut)
                        Xml::AjouterElement(fiche, "SiteDuCours", -1, -1, ObtenirSites().NomSite(site), -1,
                                            true);
                    break;
                }
                std::vector<TRessourceCours> salles = RessourcesDuCours(enr, GR_Salle, semaines, tous);
                // Puts the displayed room last while keeping the others in record order; it is
                // still listed. Each room on a non-default site gives its own Site element, so two
                // rooms on one site name it twice.
                std::stable_partition(salles.begin(), salles.end(),
                                      [&](const TRessourceCours& x) { return x.Enregistrement != affichee; });
                for (const TRessourceCours& x : salles)
                    if (static_cast<std::uint32_t>(x.Site) != parDefaut)
                        Xml::AjouterElement(fiche, "Site", -1, x.Site,
                                            ObtenirSites().NomSite(static_cast<std::uint32_t>(x.Site)), -1,
                                            true);
                break;
            }
            default:
                break;
        }
    }

    // The duration in places is doubled to count half places.
    Xml::AjouterChaine(fiche, "DUREECOURS", LibelleDureeDemiPlaces(2 * cours.Duree, "H"));
    // At least 1, so the divisions and remainders below never divide by zero.
    const std::int32_t ppj = std::max(Grille().PlacesParJour, 1);
    // An unplaced course is dated at place 0, the first place of the first day.
    const std::int32_t placeValide = cours.Place >= 0 && cours.Place < PlacesParSemaine() ? cours.Place : 0;
    // Days from the first date: whole weeks before the requested one, plus the place's day. For
    // example, with 10 places per day, place 23 in week 3 gives PremiereDate + 14 + 2, and q below
    // is 3.
    const TDateHeure date = ParametresBase().PremiereDate + 7.0 * (semaine - 1) + placeValide / ppj;
    Xml::AjouterDate(fiche, "Date", date);
    const TDateCivile dc = DecoderDate(date);
    const std::int32_t q = placeValide % ppj;
    // The last place the course covers, with a duration below 1 taken as 1, clamped to the day's
    // last place. For example, q = 8, Duree = 4 and ppj = 10 give min(11, 9) = 9.
    const std::int32_t fin = std::min(q + std::max(cours.Duree, 1) - 1, ppj - 1);
    Xml::AjouterChaine(fiche, "DATEHORAIRE",
                       TexteTraduit("VelConstLe", "le") + " " + std::to_string(dc.Jour) + " " +
                           NomMois(dc.Mois, true) + " " + std::to_string(dc.Annee) + " " +
                           TexteTraduit("VelConstDe", "de") + " " + LibelleDebutPlace(q) + " " +
                           TexteTraduit("VelConstà1", "\xE0") + " " + LibelleFinPlace(fin));
    // Counts every week of the course's domain, not only the week shown.
    Xml::AjouterChaine(fiche, "NOMBRESEANCE",
                       std::to_string(TMethodesDomaine::NombreSemaines(cours.Domaine)));
}

void VerifierEtComposerFicheCours(const TVueReplique& Vue, TContexteAppel& Contexte, pugi::xml_node Requete,
                                  pugi::xml_node Parent) {
    const std::int32_t genre = LireEntierRequete(Requete, "GenreRessource");
    const std::int32_t semaine = LireEntierRequete(Requete, "NumeroSemaine");
    const std::uint32_t affichee =
        static_cast<std::uint32_t>(LireEntierRequete(Requete, "RechercheNumeroRessource"));
    // Both checks come before any output, so a rejected request appends nothing under Parent.
    if (semaine < 1 || semaine > 52 || !RangeeAfficheeExiste(genre, affichee)) return;
    ComposerFicheCours(Vue, Contexte, Requete, Parent);
}
