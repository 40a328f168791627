/*
 * Thin wrappers for the users and assignments frames over the translation module, the toolkit's
 * message box and a CP1252 upper-casing pass. Each call stands alone and keeps no state between
 * calls.
 */
#include "app/admin/utilisateurs/textes_admin_utilisateurs.h"

#include <QString>

#include "i18n/dictionnaire.h"
#include "platform/text/texte_cp1252.h"
#include "ui/dialogs/messages/messages_krn.h"
#include "ui/dialogs/messages/regles_message_krn.h"

namespace {

constexpr std::uint8_t kGenreInformation = 0;
constexpr std::uint8_t kGenreConfirmation = 1;
constexpr std::uint8_t kBoutonsFermer = 8;
// Yes, No and the flag that makes No the default button, combined bit by bit into one buttons
// value.
constexpr std::uint8_t kBoutonsOuiNonParDefaut = 1 | 2 | kBoutonNonParDefaut;
constexpr int kReponseOui = 6;

}  // namespace

std::string TraductionAdmin(const char* Cle) {
    std::string texte;
    Traduire(Cle, texte);
    return texte;
}

void InformerAdmin(const std::string& Texte, const std::string& Titre) {
    AfficherMessage(true, Texte, Titre, kGenreInformation, kBoutonsFermer);
}

bool ConfirmerAdmin(const std::string& Texte) {
    // Only an answer equal to kReponseOui counts as Yes. Any other way of closing the box answers
    // false.
    return AfficherMessage(true, Texte, {}, kGenreConfirmation, kBoutonsOuiNonParDefaut) == kReponseOui;
}

std::string MajusculesAdmin(std::string_view Texte) {
    // The text goes through UTF-16 so that QChar can upper-case accented letters, and comes back
    // to CP1252 at the end.
    std::u16string texte = plateforme::Cp1252VersUtf16(Texte);
    for (char16_t& c : texte) {
        const QChar majuscule = QChar(c).toUpper();
        // Only a letter whose upper case exists in CP1252 changes ("ÿ" has "Ÿ", "µ" none).
        if (majuscule.unicode() != c && plateforme::UnicodeVersCp1252(majuscule.unicode()) != '?')
            c = majuscule.unicode();
    }
    return plateforme::Utf16VersCp1252(texte);
}
