#include "foundation/containers/association_identifiant_object.h"

namespace {

std::int64_t MoitieSignee(const TypeIdentifiantReseau& identifiant, std::size_t debut) noexcept {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i)
        v |= static_cast<std::uint64_t>(identifiant.Octets[debut + i]) << (8 * i);
    return static_cast<std::int64_t>(v);
}

}  // namespace

std::int8_t ComparerIdentifiantsReseau(const TypeIdentifiantReseau& A,
                                       const TypeIdentifiantReseau& B) noexcept {
    const std::int8_t c = detail::ComparerNombres(MoitieSignee(A, 0), MoitieSignee(B, 0));
    return c != 0 ? c : detail::ComparerNombres(MoitieSignee(A, 8), MoitieSignee(B, 8));
}

template class TTemplateAssoc<detail::AssocIdentifiant, detail::AssocObjet>;

TV_DEFINIR_CLASSE(TAssociationIdentifiantObject, detail::BaseAssociation)
