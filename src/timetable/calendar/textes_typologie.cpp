/*
 * Gives the display text of a course typology from the name stored in its row, translating the
 * reserved names.
 */
#include "timetable/calendar/textes_typologie.h"

#include <algorithm>

#include "dataengines/xi/xi.h"
#include "timetable/calendar/textes_traduits.h"
#include "timetable/curricula/vel_typologie_cours.h"

std::string TexteNomTypologie(const std::string& Nom, bool VideSiAucun) {
    if (Nom == "Cours") return TexteTraduit("VelAffTypologieCoursParDefaut", "Cours");
    if (Nom == "TD") return TexteTraduit("VelTypologieCoursTD", "TD");
    if (Nom == "TP") return TexteTraduit("VelTypologieCoursTP", "TP");
    if (Nom == "Option") return TexteTraduit("VelTypologieCoursOption", "Option");
    if (Nom == "Aucun") return VideSiAucun ? std::string() : TexteTraduit("VelConstAucun1", "Aucun");
    return Nom;
}

namespace {

std::string TexteDeLigneTypologie(const TypeArticleTypologie& l, bool VideSiAucun) {
    // The first byte of Nom is the length. It is capped at the buffer size minus 1, so a larger
    // length byte cannot read past the field.
    const std::size_t n = std::min<std::size_t>(l.Nom[0], sizeof l.Nom - 1);
    return TexteNomTypologie(std::string(reinterpret_cast<const char*>(l.Nom + 1), n), VideSiAucun);
}

}  // namespace

std::string TexteTypologie(bool VideSiAucun) {
    // A current record number of 0 means no row is current, and the text is then empty.
    if (VelTypologieCours::Table == nullptr || XiNumeroCourant(VelTypologieCours::Table) == 0) return {};
    return TexteDeLigneTypologie(*LigneTypologie(), VideSiAucun);
}

std::string LibelleTypologie(std::uint32_t Enregistrement, bool VideSiAucun) {
    // Reads by record number through the reader, so the table's current row is kept.
    const TypeArticleTypologie* l = VelTypologieCours::Lecteur().Ligne(Enregistrement);
    return l != nullptr ? TexteDeLigneTypologie(*l, VideSiAucun) : std::string();
}
