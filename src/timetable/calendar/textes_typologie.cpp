#include "timetable/calendar/textes_typologie.h"

#include "timetable/calendar/textes_traduits.h"

std::string TexteNomTypologie(const std::string& Nom, bool VideSiAucun) {
    if (Nom == "Cours") return TexteTraduit("VelAffTypologieCoursParDefaut", "Cours");
    if (Nom == "TD") return TexteTraduit("VelTypologieCoursTD", "TD");
    if (Nom == "TP") return TexteTraduit("VelTypologieCoursTP", "TP");
    if (Nom == "Option") return TexteTraduit("VelTypologieCoursOption", "Option");
    if (Nom == "Aucun") return VideSiAucun ? std::string() : TexteTraduit("VelConstAucun1", "Aucun");
    return Nom;
}
