/*
 * Turns verification scopes, options and option sets into text using their enumerator names.
 * TChaineVerification and TChaineCollectable differ only in the name table they pass to the shared
 * helpers Nom and Ensemble.
 */
#include "foundation/results/options_verification_chaine.h"

#include <array>
#include <string_view>

TV_DEFINIR_CLASSE(TChaineVerification, TClasseNonInstanciable)
TV_DEFINIR_CLASSE(TChaineCollectable, TClasseNonInstanciable)

namespace {

constexpr std::string_view kInconnu = "Inconnu";

constexpr std::array<std::string_view, kNombrePorteesVerification> kNomsPortees = {"OV_Globale",
                                                                                   "OV_Partielle"};
constexpr std::array<std::string_view, kNombreOptions> kNomsOptionsVerification = {
    "OV_AvecCorrection", "OV_ArretSurErreur", "OV_AvecTrace", "OV_AvecMessage"};
constexpr std::array<std::string_view, kNombreOptions> kNomsOptionsCollecte = {
    "OC_Globale", "OC_AvecDestruction", "OC_AvecTrace", "OC_AvecMessage"};

template <size_t N>
std::string Nom(const std::array<std::string_view, N>& noms, uint32_t valeur) {
    // A value past the table, for instance 7, gives "Inconnu".
    return std::string(valeur < N ? noms[valeur] : kInconnu);
}

// The set text of the members of Octet (bit n: the value n), named by noms.
std::string Ensemble(const std::array<std::string_view, kNombreOptions>& noms, uint8_t octet) {
    std::string texte = "[";
    int32_t v = 0;
    // Runs of consecutive bits are shortened to first..last. Octet 0b1011 (values 0, 1 and 3)
    // gives "[OV_AvecCorrection..OV_ArretSurErreur,OV_AvecMessage]", and an empty octet gives
    // "[]". Bits from kNombreOptions upward are never looked at.
    while (v < kNombreOptions) {
        if ((octet & (1u << v)) == 0) {
            ++v;
            continue;
        }
        int32_t fin = v;
        while (fin + 1 < kNombreOptions && (octet & (1u << (fin + 1))) != 0)
            ++fin;
        // The text holds only "[" until a first member is added, so a comma goes between members
        // only.
        if (texte.size() > 1) texte += ',';
        texte += noms[v];
        if (fin > v) {
            texte += "..";
            texte += noms[fin];
        }
        // Continues after the whole run just written.
        v = fin + 1;
    }
    texte += ']';
    return texte;
}

}  // namespace

std::string TChaineVerification::NomPortee(TypePorteeVerification Portee) {
    return Nom(kNomsPortees, Portee);
}

std::string TChaineVerification::NomOption(TypeOptionVerification Option) {
    return Nom(kNomsOptionsVerification, Option);
}

std::string TChaineVerification::EnsembleEnChaine(TypeOptionsVerification Options) {
    return Ensemble(kNomsOptionsVerification, Options.Octet);
}

std::string TChaineCollectable::NomOption(TypeOptionCollecte Option) {
    return Nom(kNomsOptionsCollecte, Option);
}

std::string TChaineCollectable::EnsembleEnChaine(TypeOptionsCollecte Options) {
    return Ensemble(kNomsOptionsCollecte, Options.Octet);
}
