/*
 * Computes the weeks (1 to 52) in which a resource or a student has placed courses of published
 * subjects, and answers a presence request with those weeks and a name. DomaineDePresenceRessource
 * accumulates the weeks of each course relation of one resource, skipping parent, unplaced and
 * unpublished courses. DomaineDePresenceEleve accumulates that over the student's Diplome, Partie
 * and Option resources. ComposerDomaineDePresence picks the student or resource path from the
 * request's kind and position. It may add the weeks of the diploma or of linked resources,
 * following publication parameters, then writes INFOSRESSOURCE.
 */
#include "webserver/compose/domaine_presence.h"

#include <cstring>
#include <vector>

#include "timetable/calendar/textes_traduits.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/curricula/vel_matiere.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/reference/libelles.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/ressource.h"
#include "timetable/students/eleve.h"
#include "timetable/students/relation_eleve.h"
#include "webserver/compose/outils_compose.h"
#include "webserver/spacesettings/noeuds_publication.h"

namespace {

bool MatierePubliee(std::uint32_t Matiere) {
    // Subject 0 or a missing row means not published; a non-zero Presence means published.
    if (Matiere == 0) return false;
    const TypeArticleMatiere* ligne = VelMatiere::Lecteur().Ligne(Matiere);
    return ligne != nullptr && ligne->Presence != 0;
}

TypeDomaineHebdomadaire Semaines1A52(const TypeDomaineHebdomadaire& S) {
    TypeDomaineHebdomadaire r;
    for (std::int32_t w = 1; w <= 52; ++w)
        if (S.Contient(w)) r.Inclure(w);
    return r;
}

// The resource kinds that a web kind names.
bool GenreConvient(std::uint32_t GenreWeb, TypeGenreRessource Genre) {
    // Web kind 0 is the teacher, 1 and 2 the Diplome, Partie and Option kinds, and 3 the room; any
    // other kind matches nothing.
    switch (GenreWeb) {
        case 0:
            return Genre == GR_Enseignant;
        case 1:
        case 2:
            return Genre == GR_Diplome || Genre == GR_Partie || Genre == GR_Option;
        case 3:
            return Genre == GR_Salle;
        default:
            return false;
    }
}

// The long label of a room from its row in the room labels table; False when it has none.
bool LibelleLongSallePresence(std::uint32_t Salle, std::string& Libelle) {
    if (UniteLibellesSalles::Table == nullptr) return false;
    // A zeroed row image carries only the room number at the Ressource offset; the first row found
    // from it on CleRessource is used.
    TOctetsLigne<champs_libelle::TailleLigne> image{};
    std::memcpy(image.Octets + champs_libelle::Ressource, &Salle, 4);
    const auto ligne = UniteLibellesSalles::Lecteur().Premiere(champs_libelle::CleRessource, image);
    if (!ligne) return false;
    const std::uint8_t* octets = ligne->Octets;
    // The label is stored with a length byte before its text; the length is capped at
    // LongueurLibelle. Example: a length byte of 3 copies the 3 bytes that follow.
    const std::size_t n =
        std::min<std::size_t>(octets[champs_libelle::Libelle], champs_libelle::LongueurLibelle);
    Libelle.assign(reinterpret_cast<const char*>(octets + champs_libelle::Libelle + 1), n);
    return true;
}

}  // namespace

TypeDomaineHebdomadaire DomaineDePresenceRessource(std::uint32_t Ressource) {
    TypeDomaineHebdomadaire semaines;
    std::vector<std::uint32_t> relations;
    RelationsDeRessource(Ressource, relations);
    const TLecteurLignes<TypeArticleRelationCours> lecteurRelations = VelRelationCours::Lecteur();
    const TLecteurLignes<TypeArticleCours> lecteurCours = VelCours::Lecteur();
    for (std::uint32_t r : relations) {
        const TypeArticleRelationCours* relation = lecteurRelations.Ligne(r);
        if (relation == nullptr) continue;
        const TypeArticleCours* c = lecteurCours.Ligne(relation->Cours);
        if (c == nullptr) continue;
        if (c->Genre == GC_Parent || !EstPlace(c->Etat) || !MatierePubliee(c->Matiere)) continue;
        semaines = semaines + c->Domaine * relation->Domaine;
    }
    // The accumulated weeks are limited to 1..52 once, at the end.
    return Semaines1A52(semaines);
}

TypeDomaineHebdomadaire DomaineDePresenceEleve(std::uint32_t Eleve) {
    TypeDomaineHebdomadaire semaines;
    // Collects the student's Diplome sets, then the Partie and Option ones.
    std::vector<std::uint32_t> ressources = EnsemblesEleve(Eleve, GR_Diplome);
    for (const TypeGenreRessource genre : {GR_Partie, GR_Option}) {
        const std::vector<std::uint32_t> membres = EnsemblesEleve(Eleve, genre);
        ressources.insert(ressources.end(), membres.begin(), membres.end());
    }
    for (std::uint32_t r : ressources) {
        const TypeGenreRessource g = GenreDeRessource(r);
        // Only rows whose kind is still one of the three are counted.
        if (g == GR_Diplome || g == GR_Partie || g == GR_Option)
            semaines = semaines + DomaineDePresenceRessource(r);
    }
    return semaines;
}

std::string NomRessource(std::uint32_t Ressource) {
    const TypeArticleRessource* ligne = URessource::Lecteur().Ligne(Ressource);
    // A missing row gives an empty name.
    return ligne != nullptr ? ligne->Nom.Texte() : "";
}

std::string NomEleve(std::uint32_t Eleve, bool AvecPrenom) {
    const TypeArticleEleve* ligne = UEleve::Lecteur().Ligne(Eleve);
    if (ligne == nullptr) return {};
    std::string nom = ligne->Nom.Texte();
    const std::string prenom = ligne->Prenom.Texte();
    // The first name is appended after a space only when asked for and present.
    if (AvecPrenom && !prenom.empty()) nom += " " + prenom;
    return nom;
}

void ComposerDomaineDePresence(const TVueReplique&, pugi::xml_node Requete, pugi::xml_node Parent) {
    bool echec = false;
    const std::uint32_t numero = Xml::LireCardinal(Requete, "NumeroRessource", echec);
    const std::uint32_t genre = Xml::LireCardinal(Requete, "GenreRessource", echec);
    const std::uint32_t position = Xml::LireCardinal(Requete, "PositionRessource", echec);
    // A kind above 3 appends nothing at all, not even INFOSRESSOURCE.
    if (genre > 3) return;

    TypeDomaineHebdomadaire semaines;
    std::string nom;
    // A resource row of a kind the web kind names.
    const bool ressource =
        numero != 0 && RessourceExiste(numero) && GenreConvient(genre, GenreDeRessource(numero));
    // Kind 2 at position 0 with an existing student number is handled as that student's courses
    // and takes precedence over the resource path. Example name: "Tous les cours de" followed by
    // the name and first name.
    if (genre == 2 && position == 0 && numero != 0 && EleveExiste(numero)) {
        // The student named with his first name when his row carries one.
        nom = TexteTraduit("VelHttpTousLesCoursDe", "Tous les cours de") + " " + NomEleve(numero, true);
        semaines = DomaineDePresenceEleve(numero);
    } else if (ressource) {
        semaines = DomaineDePresenceRessource(numero);
        nom = NomRessource(numero);
        if (genre == 1) {
            const TypeGenreRessource g = GenreDeRessource(numero);
            // A Partie or Option adds its diploma's weeks only when the resources' publication
            // node sets AvecLesCoursDuDiplome and a diploma is found.
            if (g != GR_Diplome) {
                const std::int32_t noeud = ChercherNoeudPublication(0, "Ressource", 1);
                const std::uint32_t diplome = DiplomeDeRessource(numero);
                if (noeud != 0 && LireParametrePublicationBooleen(noeud, "AvecLesCoursDuDiplome", 0) &&
                    diplome != 0)
                    semaines = semaines + DomaineDePresenceRessource(diplome);
            } else if (position == 0) {
                std::vector<std::uint32_t> liees;
                // Linked resources are gathered during the walk, and their presence is read only
                // after it ends.
                ParcourirRessourcesLiees(numero, false, [&liees](std::uint32_t Liee) {
                    liees.push_back(Liee);
                    return false;
                });
                for (std::uint32_t r : liees)
                    semaines = semaines + DomaineDePresenceRessource(r);
            }
            // At position 0, kind 1 appends the translated "avec ses parties et options" to the
            // name, whether the resource is a diploma or not.
            if (position == 0)
                nom += " " + TexteTraduit("VelHttpImplementationAppelFonctionAvecSes", "avec ses") + " " +
                       TexteTraduit("VelConstParties", "parties") + " " +
                       TexteTraduit("VelHttpImplementationAppelFonctionEt", "et") + " " +
                       TexteTraduit("VelConstOptions1", "options");
        }
    }

    // Written for every kind up to 3, with empty weeks and name when nothing matched.
    pugi::xml_node infos = Xml::AjouterNoeud(Parent, "INFOSRESSOURCE");
    Xml::AjouterEnsemble(infos, "DOMAINEPRESENCE", semaines);
    Xml::AjouterChaine(infos, "NOMRESSOURCE", nom);
    // For a room, the long label is added only when the rooms' publication node sets
    // AfficherLibelleLongSurBandeau and a label row is found.
    if (genre == 3 && ressource) {
        const std::int32_t noeud = ChercherNoeudPublication(0, "Ressource", 3);
        std::string libelle;
        if (noeud != 0 && LireParametrePublicationBooleen(noeud, "AfficherLibelleLongSurBandeau", 0) &&
            LibelleLongSallePresence(numero, libelle))
            Xml::AjouterChaine(infos, "NOMLONGRESSOURCE", libelle);
    }
}
