#include "i18n/entites_sgml.h"

#include "foundation/text/code_page_utf8.h"
#include "foundation/trace/traceur_format.h"

TV_DEFINIR_CLASSE(TEntitesSgml, TAssociationCardinalString)

namespace {

// Positions in the messages count from 1.
std::int32_t PositionUtilisateur(std::size_t indice) {
    return static_cast<std::int32_t>(indice + 1);
}

[[noreturn]] void LeverNonTerminee(std::string_view Texte, std::size_t esperluette) {
    throw EConvertError(FormaterTexte(plateforme::ChargerChaineRessource(EntitesSgml_RS_EntiteNonTerminee_SD),
                                      {Texte, PositionUtilisateur(esperluette)}));
}

[[noreturn]] void LeverInvalide(std::string_view Chiffres, std::string_view Texte, std::size_t esperluette) {
    throw EConvertError(FormaterTexte(plateforme::ChargerChaineRessource(EntitesSgml_RS_EntiteInvalide_SSD),
                                      {Chiffres, Texte, PositionUtilisateur(esperluette)}));
}

// The code of the numeric entity from the ampersand at esperluette to the semicolon at fin; raises the
// invalid-entity error.
std::uint32_t CodeNumerique(std::string_view Texte, std::size_t esperluette, std::size_t fin) {
    const std::string_view chiffres = Texte.substr(esperluette + 2, fin - esperluette - 2);
    std::uint32_t code = 0;
    if (!detail::LireCodeEntite(chiffres, code)) LeverInvalide(chiffres, Texte, esperluette);
    return code;
}

}  // namespace

TEntitesSgml::TEntitesSgml() : TAssociationCardinalString(TypeChaineCourte(""), true) {
    Ecrire(34, TypeChaineCourte("&quot;"));
    Ecrire(38, TypeChaineCourte("&amp;"));
    Ecrire(60, TypeChaineCourte("&lt;"));
    Ecrire(62, TypeChaineCourte("&gt;"));
}

bool TEntitesSgml::CodeEntite(std::string_view Entite, std::uint32_t& Code) const {
    // A text longer than a short string would be cut and could never be one of the table's entities.
    if (Entite.empty() || Entite.size() > TypeChaineCourte::LongueurMax) return false;
    return CleDeValeur(TypeChaineCourte(Entite), Code);
}

std::string_view TEntitesSgml::EntiteCode(std::uint32_t Code) const {
    std::int32_t position = 0;
    if (!ChercherCle(Code, position)) return {};
    return EntreeCle(position).Valeur.Texte();
}

std::string TEntitesSgml::EntitesNommeesEnNumeriques(std::string_view Texte) const {
    std::string resultat;
    resultat.reserve(Texte.size());
    std::size_t suite = 0;  // first character not yet copied
    for (;;) {
        const std::size_t esperluette = Texte.find('&', suite);
        if (esperluette == std::string_view::npos) break;
        const std::size_t fin = Texte.find(';', esperluette + 1);
        if (fin == std::string_view::npos) LeverNonTerminee(Texte, esperluette);
        if (esperluette + 1 < fin && Texte[esperluette + 1] == '#') {
            CodeNumerique(Texte, esperluette, fin);
        } else {
            const std::string_view entite = Texte.substr(esperluette, fin - esperluette + 1);
            std::uint32_t code = 0;
            if (!CodeEntite(entite, code))
                throw EConvertError(FormaterTexte(
                    plateforme::ChargerChaineRessource(EntitesSgml_RS_EntiteInconnue_S), {entite}));
            resultat.append(Texte.substr(suite, esperluette - suite));
            resultat.append("&#").append(std::to_string(code)).push_back(';');
            suite = fin + 1;
            continue;
        }
        // A valid numeric entity goes out with the text around it.
        resultat.append(Texte.substr(suite, fin + 1 - suite));
        suite = fin + 1;
    }
    resultat.append(Texte.substr(suite));
    return resultat;
}

std::string TEntitesSgml::EntitesNumeriquesEnNommees(std::string_view Texte) const {
    std::string resultat;
    resultat.reserve(Texte.size());
    std::size_t suite = 0;
    for (;;) {
        const std::size_t esperluette = Texte.find("&#", suite);
        if (esperluette == std::string_view::npos) break;
        const std::size_t fin = Texte.find(';', esperluette + 2);
        if (fin == std::string_view::npos) LeverNonTerminee(Texte, esperluette);
        const std::string_view nom = EntiteCode(CodeNumerique(Texte, esperluette, fin));
        if (nom.empty()) {
            resultat.append(Texte.substr(suite, fin + 1 - suite));
        } else {
            resultat.append(Texte.substr(suite, esperluette - suite));
            resultat.append(nom);
        }
        suite = fin + 1;
    }
    resultat.append(Texte.substr(suite));
    return resultat;
}

std::u16string TEntitesSgml::EntitesNommeesEnNumeriques(std::u16string_view Texte) const {
    return detail::DecoderUTF8(EntitesNommeesEnNumeriques(detail::EncoderUTF8(Texte)));
}

std::u16string TEntitesSgml::EntitesNumeriquesEnNommees(std::u16string_view Texte) const {
    return detail::DecoderUTF8(EntitesNumeriquesEnNommees(detail::EncoderUTF8(Texte)));
}
