// What every form of the platform application keeps of the event loop (the core application of a headless
// run, the widget application of a windowed one), checked by both forms' tests: the loop run to its end, an
// idle step that is not done running again without waiting, exceptions of handlers and hooks going to the
// handler with the loop going on.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/application_plateforme.h"

namespace boucle_essais {

// Runs the loop until terminated, at most Tours messages.
inline void Boucler(plateforme::TApplicationPlateforme& A, int Tours = 10000) {
    for (int i = 0; i < Tours && !A.Termine(); ++i)
        A.TraiterUnMessage();
}

// Three idle steps, each but the last not done: three "queue empty" hooks, no wait between them.
inline void VerifierReposNonFini(plateforme::TApplicationPlateforme& A) {
    int fileVide = 0, repos = 0;
    A.SetSurFileVide([&] { ++fileVide; });
    A.SetSurRepos([&](bool& Done) {
        EXPECT_TRUE(Done);
        if (++repos < 3)
            Done = false;
        else
            A.Terminer();
    });
    Boucler(A);
    EXPECT_EQ(repos, 3);
    EXPECT_EQ(fileVide, 3);
}

// A posted call, the "queue empty" hook and the idle step each throw once: all three reach the handler.
inline void VerifierExceptions(plateforme::TApplicationPlateforme& A) {
    std::vector<std::string> recus;
    A.SetGestionnaireException([&](std::exception_ptr e) { recus.push_back(plateforme::TexteException(e)); });
    A.PosterAppel([] { throw std::runtime_error("appel"); });
    int fois = 0;
    A.SetSurFileVide([&] {
        if (++fois == 1) throw std::runtime_error("file vide");
        A.Terminer();
    });
    A.SetSurRepos([](bool&) { throw 42; });
    Boucler(A);
    EXPECT_EQ(recus, (std::vector<std::string>{"appel", "file vide", "Exception inconnue"}));
}

}  // namespace boucle_essais
