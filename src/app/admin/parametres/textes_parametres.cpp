/*
 * Converts between the dictionary's CP1252 texts and Qt: a key is translated, then widened to a
 * QString, and a QString's UTF-16 units are narrowed back to CP1252.
 */
#include "app/admin/parametres/textes_parametres.h"

#include "i18n/dictionnaire.h"
#include "platform/text/texte_cp1252.h"
#include "ui/texte_qt.h"

QString TexteParametres(std::string_view Cle) {
    std::string texte;
    Traduire(Cle, texte);
    return TexteQtCp1252(texte);
}

std::string Cp1252Parametres(const QString& Texte) {
    return plateforme::Utf16VersCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(Texte.utf16()),
                                                           static_cast<std::size_t>(Texte.size())));
}
