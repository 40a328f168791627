// MessagesDesEnfants: the messages of an error's children, in order (for the tests that compare the errors
// an operation gathered).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/results/erreur.h"

inline std::vector<std::string> MessagesDesEnfants(TErreur* E) {
    std::vector<std::string> m;
    for (int32_t i = 0; i < E->NombreFils(); ++i)
        m.push_back(E->Enfant(i)->GetMessage());
    return m;
}
