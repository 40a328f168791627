/*
 * Checks class records through a small hierarchy: names, parents, inheritance, and the fallback to
 * the nearest declared ancestor. It then checks that blank creation skips both the ordinary
 * constructor and AfterConstruction.
 */
#include "foundation/object/tobject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class TAnimal : public TObject {
    TV_DECLARER_CLASSE(TAnimal)
    TAnimal() : pattes(4), construit(true) {}
    explicit TAnimal(TConstructionVierge v) : TObject(v) {}
    void AfterConstruction() override { apres = true; }
    int pattes = 0;
    bool construit = false;
    bool apres = false;
};

class TChat : public TAnimal {
    TV_DECLARER_CLASSE(TChat)
    using TAnimal::TAnimal;
};

// Has no record of its own, so ClassType answers TChat's.
class TSansDeclaration : public TChat {};

}  // namespace

TV_DEFINIR_CLASSE_VIERGE(TAnimal, TObject)
TV_DEFINIR_CLASSE(TChat, TAnimal)

TEST(TObject, ClassRecordsNameParentAndInheritance) {
    TChat chat;
    EXPECT_EQ(chat.ClassName(), "TChat");
    EXPECT_EQ(chat.ClassParent(), TAnimal::Classe());
    EXPECT_TRUE(chat.InheritsFrom(TObject::Classe()));
    EXPECT_FALSE(TAnimal().InheritsFrom(TChat::Classe()));
    EXPECT_EQ(TSansDeclaration().ClassType(), TChat::Classe());
    EXPECT_EQ(TObject::Classe()->Parent, nullptr);
}

TEST(TObject, BlankInstanceSkipsConstructorAndLeavesAfterConstructionToTheCaller) {
    ASSERT_NE(TAnimal::Classe()->CreerVierge, nullptr);
    // TChat is defined with TV_DEFINIR_CLASSE, so it has no blank creator even though it inherits
    // the blank constructor.
    EXPECT_EQ(TChat::Classe()->CreerVierge, nullptr);
    std::unique_ptr<TObject> o(TAnimal::Classe()->CreerVierge());
    auto* animal = static_cast<TAnimal*>(o.get());
    EXPECT_EQ(o->ClassType(), TAnimal::Classe());
    EXPECT_FALSE(animal->construit);
    EXPECT_EQ(animal->pattes, 0);
    // CreerVierge does not run AfterConstruction; the caller does.
    EXPECT_FALSE(animal->apres);
}
