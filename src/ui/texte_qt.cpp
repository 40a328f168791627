/*
 * Converts CP1252 bytes to a QString by way of UTF-16, and resource strings go through the same
 * conversion.
 */
#include "ui/texte_qt.h"

#include "platform/text/chaine_ressource.h"
#include "platform/text/texte_cp1252.h"

QString TexteQtCp1252(std::string_view Cp1252) {
    const std::u16string u = plateforme::Cp1252VersUtf16(Cp1252);
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

QString ChaineRessourceQt(const plateforme::TChaineRessource& Chaine) {
    return TexteQtCp1252(plateforme::ChargerChaineRessource(Chaine));
}
