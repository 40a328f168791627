/*
 * Reads replica rows by their record numbers through the row readers, never through a table's
 * current row, and returns a value or hands each found row to a callback. Each function checks its
 * number, week or table first, and when there is no row it gives 0, false, an empty string or no
 * callback. The unavailability and linked-course reads narrow the rows to one week, while the
 * label and civility reads look the row up by key and then check that the key really matches.
 */
#include "webserver/compose/lectures_krn.h"

#include <algorithm>
#include <cstring>

#include "timetable/courses/memos/memo_cours.h"
#include "timetable/courses/operations_cours.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/partitions/vel_liens_partie.h"
#include "timetable/partitions/vel_partition.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/reference/civilites.h"
#include "timetable/reference/libelles.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/students/relation_eleve.h"

void IndisponibilitesLues(std::uint32_t Ressource, std::uint8_t Genre, std::int32_t Semaine,
                          const std::function<void(const TypeArticleIndisponibilite&)>& Action) {
    // An unknown resource number gives no call to Action at all.
    if (!RessourceExiste(Ressource)) return;
    TypeArticleIndisponibilite image{};
    image.Proprietaire = Ressource;
    image.Genre = Genre;
    // The image carries only the owner and the kind, and the rows equal to it on the key are
    // walked. Only those whose week set holds Semaine reach Action, so a week that no row holds
    // gives no call.
    for (const TLigneLue<TypeArticleIndisponibilite> l :
         VelDisponibiliteRessource::Lecteur().Egales(kCleIndispoProprietaire, image, 2))
        if (l->Semaines.Contient(Semaine)) Action(*l);
}

std::int32_t NumeroCoursLieLu(std::uint32_t Cours, std::int32_t Semaine) {
    const TLecteurLignes<TypeArticleCours> cours = VelCours::Lecteur();
    const TypeArticleCours* l = Cours != 0 ? cours.Ligne(Cours) : nullptr;
    // A course number of 0, a number with no row, or a week outside 1 to 52 gives 0 before any
    // search. For example, Semaine 53 gives 0 even for an existing course.
    if (l == nullptr || Semaine < 1 || Semaine > 52) return 0;
    TypeDomaineHebdomadaire semaine;
    // The domain holds that single week, so both the search and the numbering look only at
    // Semaine.
    semaine.Inclure(Semaine);
    const std::uint32_t lie = ChercherCoursLieSurSemaine(Cours, *l, semaine);
    const TypeArticleCours* ligneLie = lie != 0 ? cours.Ligne(lie) : nullptr;
    // The session is numbered from the linked course's own row and the same one-week domain. A
    // linked number with no row gives 0.
    return ligneLie != nullptr ? NumeroSeanceCours(lie, *ligneLie, semaine) : 0;
}

std::string MemoCoursLu(std::uint32_t Cours, std::int32_t Mode) {
    const TypeArticleCours* l = Cours != 0 ? VelCours::Lecteur().Ligne(Cours) : nullptr;
    // A missing course still goes through TexteMemoSelonMode with an empty text, so the result is
    // whatever that routine makes of an empty memo in this Mode.
    return TexteMemoSelonMode(l != nullptr ? TexteDuMemo(l->Memo) : std::string(), Mode, " ", 0, nullptr);
}

bool LibelleLongSalleLu(std::uint32_t Salle, std::string& Libelle) {
    using U = UniteLibellesSalles;
    namespace cl = champs_libelle;
    // With the room labels table not loaded the answer is false and Libelle is left untouched.
    if (U::Table == nullptr) return false;
    TOctetsLigne<cl::TailleLigne> image{};
    reference::EcrireI32(&image, cl::Ressource, static_cast<std::int32_t>(Salle));
    const auto ligne = U::Lecteur().Premiere(cl::CleRessource, image);
    // Premiere can return a row of another resource, so the row's resource is compared with Salle.
    // On a mismatch the answer is false and Libelle keeps its value.
    if (!ligne || static_cast<std::uint32_t>(reference::LireI32(ligne.Ligne, cl::Ressource)) != Salle)
        return false;
    Libelle = reference::LireChaine(ligne.Ligne, cl::Libelle, cl::LongueurLibelle);
    return true;
}

std::string CiviliteLue(std::uint32_t Civilite) {
    using U = UniteCivilites;
    namespace cc = champs_civilite;
    // Civility 0 or an unloaded table gives an empty name without reading any row.
    if (Civilite == 0 || U::Table == nullptr) return {};
    const TLecteurLignes<TOctetsLigne<cc::TailleLigne>> civilites = U::Lecteur();
    const auto* ligne = civilites.Ligne(Civilite);
    if (ligne == nullptr) return {};
    // The civility is named by its number: the row of that number gives the name.
    const std::int32_t numero = reference::LireI32(ligne, cc::Numero);
    if (numero == 0) return {};
    TOctetsLigne<cc::TailleLigne> image{};
    reference::EcrireI32(&image, cc::Numero, numero);
    const auto trouvee = civilites.Premiere(cc::CleNumero, image);
    // The first row found by key with that Numero gives the name, and no such row gives an empty
    // string.
    return trouvee ? reference::LireChaine(trouvee.Ligne, cc::Nom, cc::LongueurNom) : std::string();
}
