/*
 * Builds short strings by truncation, then compiles the cardinal-to-short-string template once and
 * defines its class record.
 */
#include "foundation/containers/associations/association_cardinal_string.h"

#include <algorithm>

TypeChaineCourte::TypeChaineCourte(std::string_view texte) noexcept
    : Longueur(static_cast<std::uint8_t>(std::min(texte.size(), LongueurMax))) {
    std::copy_n(texte.data(), Longueur, Caracteres.data());
}

template class TTemplateAssoc<detail::AssocCardinal, detail::AssocChaineCourte>;

TV_DEFINIR_CLASSE(TAssociationCardinalString, detail::BaseAssociation)
