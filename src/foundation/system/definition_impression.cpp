/*
 * Defines TDefinitionImpression and Create, which runs AfterConstruction on the new instance
 * before returning it.
 */
#include "foundation/system/definition_impression.h"

TV_DEFINIR_CLASSE_VIERGE(TDefinitionImpression, TObject)

std::unique_ptr<TDefinitionImpression> TDefinitionImpression::Create() {
    auto definition = std::make_unique<TDefinitionImpression>();
    definition->AfterConstruction();
    return definition;
}
