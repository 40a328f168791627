/*
 * Checks that Create, called through a TClasseDefinitionImpression pointer, yields an instance
 * with the right class name, and that the four operations do nothing or answer nullptr.
 */
#include "foundation/system/definition_impression.h"

#include <gtest/gtest.h>

TEST(TDefinitionImpression, VirtualConstructorAndInertOperations) {
    const TClasseDefinitionImpression classe = &TDefinitionImpression::Create;
    std::unique_ptr<TDefinitionImpression> definition = classe();
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->ClassName(), "TDefinitionImpression");
    definition->Operation1();
    EXPECT_EQ(definition->Operation2(), nullptr);
    EXPECT_EQ(definition->Operation3(), nullptr);
    EXPECT_EQ(definition->Operation4(1, 2, 3), nullptr);
}
