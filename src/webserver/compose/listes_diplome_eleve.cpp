/*
 * Composes the two selection lists that follow a chosen diploma or student, each as one LISTE with
 * labels and record numbers joined by "!!". For a diploma there are two entries numbered with the
 * diploma, one with a translated "with its parts and options" label and one with its plain name,
 * followed by its published parts and then its published options, each group in name order. For a
 * student, an "all courses" entry numbered with the student comes first. Then comes each published
 * diploma of the student in name order, followed by the student's parts and options whose diploma
 * it is, indented by two spaces. The request dispatcher reads the kind and number and composes at
 * most one of these lists.
 */
#include "webserver/compose/listes_diplome_eleve.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/texte_locale.h"
#include "timetable/calendar/textes_traduits.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/ressource.h"
#include "timetable/students/eleve.h"
#include "timetable/students/relation_eleve.h"
#include "webserver/compose/domaine_presence.h"
#include "webserver/compose/outils_compose.h"

namespace {

struct TEntree {
    std::string Nom;
    std::uint32_t Numero = 0;
};

std::string NomDeRessource(std::uint32_t Ressource) {
    const TypeArticleRessource* ligne = URessource::Lecteur().Ligne(Ressource);
    // A number with no row reads as an empty name rather than failing.
    return ligne != nullptr ? ligne->Nom.Texte() : std::string();
}

// Record numbers in the order of the resources' names (the locale order of the name key), then numbers.
void TrierParNom(std::vector<TEntree>& Entrees) {
    std::stable_sort(Entrees.begin(), Entrees.end(), [](const TEntree& a, const TEntree& b) {
        const int c = plateforme::ComparerTexteLocale(a.Nom, b.Nom);
        return c != 0 ? c < 0 : a.Numero < b.Numero;
    });
}

// The published rows of Numeros (an unpublished part, option or diploma is not listed).
std::vector<TEntree> Ressources(const std::vector<std::uint32_t>& Numeros) {
    std::vector<TEntree> e;
    const TLecteurLignes<TypeArticleRessource> lecteur = URessource::Lecteur();
    for (std::uint32_t n : Numeros) {
        const TypeArticleRessource* ligne = lecteur.Ligne(n);
        if (ligne != nullptr && ligne->Publie != 0) e.push_back({ligne->Nom.Texte(), n});
    }
    // Sorting here makes the result independent of the order the numbers were collected in.
    TrierParNom(e);
    return e;
}

void AjouterListeDiplomeEleve(pugi::xml_node Parent, const std::vector<TEntree>& Entrees,
                              std::int32_t Dimension) {
    std::string noms;
    std::string numeros;
    // Separators go only between entries. For example {A,3},{B,7} give NOM "A!!B" and NUMERO
    // "3!!7", and no entries give two empty strings.
    for (std::size_t i = 0; i < Entrees.size(); ++i) {
        if (i != 0) {
            noms += "!!";
            numeros += "!!";
        }
        noms += Entrees[i].Nom;
        numeros += std::to_string(Entrees[i].Numero);
    }
    pugi::xml_node liste = Xml::AjouterNoeud(Parent, "LISTE");
    Xml::AjouterEntier(liste, "DIMENSIONLISTE", Dimension);
    Xml::AjouterChaine(liste, "NOM", noms);
    Xml::AjouterChaine(liste, "NUMERO", numeros);
}

}  // namespace

void ComposerListeTDOptionsDiplome(std::uint32_t Diplome, pugi::xml_node Parent) {
    const std::string nom = NomDeRessource(Diplome);
    std::vector<std::uint32_t> parties;
    std::vector<std::uint32_t> options;
    // Only parts and options are collected; linked resources of any other kind are ignored.
    ParcourirRessourcesLiees(Diplome, false, [&](std::uint32_t n) {
        const TypeGenreRessource g = GenreDeRessource(n);
        if (g == GR_Partie) parties.push_back(n);
        if (g == GR_Option) options.push_back(n);
        return false;
    });
    std::vector<TEntree> entrees;
    entrees.push_back({nom + " " + TexteTraduit("VelHttpComposeKrnAvecSes", "avec ses") + " " +
                           TexteTraduit("VelConstParties", "parties") + " " +
                           TexteTraduit("VelHttpComposeKrnEt", "et") + " " +
                           TexteTraduit("VelConstOptions1", "options"),
                       Diplome});
    // The diploma's number appears twice, first under the composed label and then under its bare
    // name.
    entrees.push_back({nom, Diplome});
    // Parts come before options, each group sorted by name on its own.
    for (const auto& liste : {Ressources(parties), Ressources(options)})
        entrees.insert(entrees.end(), liste.begin(), liste.end());
    // The dimension is the entry count, for example 2 + 3 parts + 1 option = 6.
    AjouterListeDiplomeEleve(Parent, entrees, static_cast<std::int32_t>(entrees.size()));
}

void ComposerListeCoursEleve(std::uint32_t Eleve, pugi::xml_node Parent) {
    std::vector<TEntree> entrees;
    // The student named with his first name when his row carries one.
    const std::string nomEleve = NomEleve(Eleve, true);
    entrees.push_back({TexteTraduit("VelHttpTousLesCoursDe", "Tous les cours de") + " " + nomEleve, Eleve});
    const std::vector<std::uint32_t> diplomes = EnsemblesEleve(Eleve, GR_Diplome);
    std::vector<std::uint32_t> membres = EnsemblesEleve(Eleve, GR_Partie);
    const std::vector<std::uint32_t> options = EnsemblesEleve(Eleve, GR_Option);
    // Parts and options are merged before sorting, so under each diploma they are interleaved in
    // name order.
    membres.insert(membres.end(), options.begin(), options.end());
    const std::vector<TEntree> parNom = Ressources(membres);
    for (const TEntree& d : Ressources(diplomes)) {
        entrees.push_back(d);
        for (const TEntree& m : parNom)
            if (DiplomeDeRessource(m.Numero) == d.Numero) entrees.push_back({"  " + m.Nom, m.Numero});
    }
    // The dimension is fixed at 1 whatever the number of entries.
    AjouterListeDiplomeEleve(Parent, entrees, 1);
}

void ComposerListeDeTDEtOptionDuDiplome(const TVueReplique&, pugi::xml_node Requete, pugi::xml_node Parent) {
    bool echec = false;
    const std::uint32_t genre = Xml::LireCardinal(Requete, "GenreRessource", echec);
    const std::uint32_t numero = Xml::LireCardinal(Requete, "NumeroRessource", echec);
    // Number 0 appends nothing, whatever the kind.
    if (numero == 0) return;
    // Kind 1 needs an existing diploma and kind 2 an existing student. Any other case appends
    // nothing.
    if (genre == 1 && RessourceExiste(numero) && GenreDeRessource(numero) == GR_Diplome)
        ComposerListeTDOptionsDiplome(numero, Parent);
    else if (genre == 2 && EleveExiste(numero))
        ComposerListeCoursEleve(numero, Parent);
}
