#include "foundation/object/classe_finalisable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string journal;
int reenregistrementsRestants = 0;  // < 0: for ever

template <char Nom>
class THolder : public TClasseFinalisable {
  public:
    static TClass Classe() noexcept {
        static const TClassInfo info{"THolder", TClasseFinalisable::Classe(), nullptr};
        return &info;
    }
    static void Finaliser() { journal += Nom; }
};

// Registers itself again from its finaliser while reenregistrementsRestants allows it.
class TTenace : public TClasseFinalisable {
  public:
    static TClass Classe() noexcept {
        static const TClassInfo info{"TTenace", TClasseFinalisable::Classe(), nullptr};
        return &info;
    }
    static void Finaliser() {
        journal += 'T';
        if (reenregistrementsRestants != 0) {
            if (reenregistrementsRestants > 0) --reenregistrementsRestants;
            Enregistrer<TTenace>();
        }
    }
};

// Registers C when it is finalised.
class TParrain : public TClasseFinalisable {
  public:
    static TClass Classe() noexcept {
        static const TClassInfo info{"TParrain", TClasseFinalisable::Classe(), nullptr};
        return &info;
    }
    static void Finaliser() {
        journal += 'P';
        Enregistrer<THolder<'C'>>();
    }
};

class FinalisationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FinaliserClassesFinalisables();  // whatever an earlier test left
        journal.clear();
        reenregistrementsRestants = 0;
    }
};

}  // namespace

TEST_F(FinalisationTest, RegistrationOrderOncePerClass) {
    TClasseFinalisable::Enregistrer<THolder<'A'>>();
    TClasseFinalisable::Enregistrer<THolder<'B'>>();
    TClasseFinalisable::Enregistrer<THolder<'A'>>();
    TClasseFinalisable::Enregistrer<THolder<'C'>>();
    FinaliserClassesFinalisables();
    EXPECT_EQ(journal, "ABC");
    // The list is gone: a second pass does nothing, and a new registration starts a new list.
    FinaliserClassesFinalisables();
    EXPECT_EQ(journal, "ABC");
    TClasseFinalisable::Enregistrer<THolder<'B'>>();
    FinaliserClassesFinalisables();
    EXPECT_EQ(journal, "ABCB");
}

TEST_F(FinalisationTest, ClassesRegisteredDuringThePassGoLast) {
    TClasseFinalisable::Enregistrer<TParrain>();
    TClasseFinalisable::Enregistrer<THolder<'A'>>();
    reenregistrementsRestants = 2;
    TClasseFinalisable::Enregistrer<TTenace>();
    TClasseFinalisable::Enregistrer<THolder<'B'>>();
    FinaliserClassesFinalisables();
    EXPECT_EQ(journal, "PATBCTT");
}

TEST_F(FinalisationTest, ReRegistrationIsCappedAtNPlus101Calls) {
    struct Cas {
        int autres;  // classes registered besides the one that always re-registers itself
    };
    for (const Cas cas : {Cas{0}, Cas{2}}) {
        SCOPED_TRACE(cas.autres);
        journal.clear();
        reenregistrementsRestants = -1;
        TClasseFinalisable::Enregistrer<TTenace>();
        if (cas.autres > 0) TClasseFinalisable::Enregistrer<THolder<'A'>>();
        if (cas.autres > 1) TClasseFinalisable::Enregistrer<THolder<'B'>>();
        FinaliserClassesFinalisables();
        const size_t n = 1 + static_cast<size_t>(cas.autres);
        EXPECT_EQ(journal.size(), n + 101);
        // The list was released with TTenace still in it: it is not finalised again.
        reenregistrementsRestants = 0;
        FinaliserClassesFinalisables();
        EXPECT_EQ(journal.size(), n + 101);
    }
}
