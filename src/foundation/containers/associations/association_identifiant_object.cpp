/*
 * Orders network identifiers for the identifier-to-object association, then compiles its template
 * once and defines its class record.
 */
#include "foundation/containers/associations/association_identifiant_object.h"

#include "foundation/serialization/codage_fixe.h"

namespace {

// Reads the eight bytes from debut as one 64-bit number and reinterprets it as signed, so 0x80 in
// byte debut+7 makes it negative.
std::int64_t MoitieSignee(const TypeIdentifiantReseau& identifiant, std::size_t debut) noexcept {
    return static_cast<std::int64_t>(DecoderFixe64(identifiant.Octets.data() + debut));
}

}  // namespace

std::int8_t ComparerIdentifiantsReseau(const TypeIdentifiantReseau& A,
                                       const TypeIdentifiantReseau& B) noexcept {
    const std::int8_t c = detail::ComparerNombres(MoitieSignee(A, 0), MoitieSignee(B, 0));
    // The second half is read only when the first halves tie.
    return c != 0 ? c : detail::ComparerNombres(MoitieSignee(A, 8), MoitieSignee(B, 8));
}

template class TTemplateAssoc<detail::AssocIdentifiant, detail::AssocObjet>;

TV_DEFINIR_CLASSE(TAssociationIdentifiantObject, detail::BaseAssociation)
