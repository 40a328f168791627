/*
 * Builds a base's default HTML index path from its file name: it cuts the folder, the extension
 * and trailing blanks, then joins the program folder, the HTML folder and the index file.
 */
#include "timetable/global/nom_fichier_complet.h"

#include "platform/files/dossier_programme.h"

std::string NomFichierHTMLParDefaut(std::string_view NomFichierBase) {
    std::string_view nom = NomFichierBase;
    const std::size_t dossier = nom.find_last_of("/\\");
    if (dossier != std::string_view::npos) nom.remove_prefix(dossier + 1);
    const std::size_t point = nom.rfind('.');
    if (point != std::string_view::npos) nom = nom.substr(0, point);
    // Blanks before the dot go too: "DEMO .SMP" gives "DEMO".
    while (!nom.empty() && nom.back() == ' ')
        nom.remove_suffix(1);
    return plateforme::DossierProgramme() + kDossierHTML + "/" + std::string(nom) + "/" + kFichierIndexHTML;
}
