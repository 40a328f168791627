/*
 * Keeps the finalisation list of class-level singleton holders. Enregistrer appends a class record
 * with its finaliser unless that record is already listed. FinaliserClassesFinalisables drains the
 * list from the front, then releases it. Each entry is removed before its finaliser runs, so a
 * finaliser can register classes again, its own included, and they run later in the same pass. A
 * call cap bounds such repeats.
 */
#include "foundation/object/classe_finalisable.h"

#include <algorithm>
#include <deque>
#include <memory>

TV_DEFINIR_CLASSE(TClasseNonInstanciable, TObject)
TV_DEFINIR_CLASSE(TClasseFinalisable, TClasseNonInstanciable)

namespace {

struct ClasseEnregistree {
    TClass classe;
    TClasseFinalisable::TFinaliseur finaliser;
};

// Created by the first registration, released by FinaliserClassesFinalisables.
std::unique_ptr<std::deque<ClasseEnregistree>>& Liste() {
    // Null until the first registration, and null again after each pass.
    static std::unique_ptr<std::deque<ClasseEnregistree>> liste;
    return liste;
}

// Room given to finalisers that register classes again during the pass.
constexpr long kMargeReenregistrements = 100;

}  // namespace

void TClasseFinalisable::Enregistrer(TClass Classe, TFinaliseur Finaliser) {
    auto& liste = Liste();
    if (!liste) liste = std::make_unique<std::deque<ClasseEnregistree>>();
    // Records are compared by pointer. A duplicate keeps the class's first position.
    const bool present = std::any_of(liste->begin(), liste->end(),
                                     [&](const ClasseEnregistree& c) { return c.classe == Classe; });
    if (!present) liste->push_back({Classe, Finaliser});
}

void FinaliserClassesFinalisables() {
    auto& liste = Liste();
    if (!liste) return;
    // The cap is N + 100 and the test follows the increment, so the loop stops after N + 101
    // calls. With N = 1 it breaks when appels reaches 102.
    const long plafond = static_cast<long>(liste->size()) + kMargeReenregistrements;
    long appels = 0;
    while (!liste->empty()) {
        // Copied before pop_front, because the pop destroys the front entry and the finaliser may
        // push new entries.
        const ClasseEnregistree premiere = liste->front();
        liste->pop_front();
        premiere.finaliser();
        if (++appels > plafond) break;
    }
    // Drops any classes left past the cap unfinalised. The next Enregistrer starts a new list.
    liste.reset();
}
