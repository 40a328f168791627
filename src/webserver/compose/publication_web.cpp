/*
 * Decides from a row's publication flag whether web answers may name it, and whether the row a
 * request displays may be shown. RangeeAfficheePubliee reads the kind and number from the request.
 * It sends a kind-2 number that names a student to the student flag and everything else to the
 * resource flag. Rows that do not exist pass, and so does the connected teacher's own row.
 */
#include "webserver/compose/publication_web.h"

#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/ressource.h"
#include "timetable/students/eleve.h"
#include "webserver/compose/compose_krn.h"
#include "webserver/compose/outils_compose.h"

bool RessourcePubliee(std::uint32_t Numero) {
    if (URessource::Table == nullptr || Numero == 0) return false;
    const TypeArticleRessource* ligne = URessource::Lecteur().Ligne(Numero);
    return ligne != nullptr && ligne->Publie != 0;
}

bool ElevePublie(std::uint32_t Numero) {
    if (UEleve::Table == nullptr || Numero == 0) return false;
    const TypeArticleEleve* ligne = UEleve::Lecteur().Ligne(Numero);
    return ligne != nullptr && ligne->IndicateurEleve3 != 0;
}

bool RangeeAfficheePubliee(pugi::xml_node Requete, std::string_view Element, std::int32_t Connecte) {
    const std::int32_t genre = LireEntierRequete(Requete, "GenreRessource");
    const std::int32_t numero = LireEntierRequete(Requete, Element);
    // For example, kind 0 with number 12 goes on to the checks below, while kind 4 or number 0
    // passes at once.
    if (genre < kGenreWebEnseignant || genre > kGenreWebSalle || numero <= 0) return true;
    const auto n = static_cast<std::uint32_t>(numero);
    // A kind-2 number that names no student falls through to the resource rows.
    if (genre == kGenreWebEleve && LireEntierRequete(Requete, "PositionRessource") == 0 && EleveExiste(n))
        return ElevePublie(n);
    if (!RessourceExiste(n)) return true;
    // The connected teacher passes for his own row even when he is not published.
    if (genre == kGenreWebEnseignant && Connecte > 0 && numero == Connecte) return true;
    return RessourcePubliee(n);
}
