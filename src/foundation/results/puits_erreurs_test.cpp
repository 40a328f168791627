// The error sink: the default line on stderr, a sink installed for a scope, several threads at once, and a
// sink that fails.
#include "foundation/results/puits_erreurs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/results/erreur.h"

namespace {

TEST(PuitsErreurs, WithoutASinkEachErrorIsOneLineOnStderrInUtf8) {
    struct Cas {
        const char* nom;
        std::string origine, texte, ligne;
    };
    const Cas cas[] = {
        {"origin and text", "HTTP",
         "connexion abandonn\xE9"
         "e",
         "HTTP : connexion abandonn\xC3\xA9"
         "e\n"},
        {"no origin", "", "seul", "seul\n"},
        {"UTF-8 kept as it is", "Param\xC3\xA8tres", "n\xC5\x93ud 5", "Param\xC3\xA8tres : n\xC5\x93ud 5\n"},
    };
    for (const Cas& c : cas) {
        testing::internal::CaptureStderr();
        SignalerErreur(c.origine, c.texte);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.ligne) << c.nom;
    }
}

TEST(PuitsErreurs, ASinkReceivesTheErrorsOfItsScopeOnlyAndThePreviousOneComesBack) {
    TPuitsErreursCollecteur dehors;
    {
        TPuitsErreursCollecteur dedans;
        SignalerErreur("A", "un");
        EXPECT_EQ(dedans.Erreurs(), (std::vector<TErreurSignalee>{{"A", "un"}}));
    }
    SignalerErreur("B", "deux");
    EXPECT_EQ(dehors.Erreurs(), (std::vector<TErreurSignalee>{{"B", "deux"}}));
    dehors.Vider();
    EXPECT_TRUE(dehors.Erreurs().empty());
}

TEST(PuitsErreurs, ErrorsFromSeveralThreadsAllArrive) {
    TPuitsErreursCollecteur puits;
    std::vector<std::thread> fils;
    for (int f = 0; f < 4; ++f)
        fils.emplace_back([f] {
            for (int i = 0; i < 100; ++i)
                SignalerErreur("fil", std::to_string(f));
        });
    for (auto& t : fils)
        t.join();
    EXPECT_EQ(puits.Erreurs().size(), 400u);
}

TEST(PuitsErreurs, ASinkThatRaisesLeavesTheErrorAndItsFailureOnStderr) {
    struct TPuitsDefaillant : IPuitsErreurs {
        void Recevoir(const TErreurSignalee&) override { throw std::runtime_error("disque plein"); }
    } defaillant;
    const TRemplacementPuitsErreurs remplacement(defaillant);
    testing::internal::CaptureStderr();
    SignalerErreur("Trace", "perdue");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Trace : perdue\nPuits d'erreurs : disque plein\n");
}

// A line joined from a program text (CP1252) and a reason of any origin converts the reason once: a UTF-8
// reason comes back to CP1252, a CP1252 one stays; the line then reads right once converted for output.
TEST(PuitsErreurs, AReasonJoinsALineInTheProgramsCodePage) {
    EXPECT_EQ(TexteErreurCp1252("cr\xC3\xA9"
                                "ation refus\xC3\xA9"
                                "e"),
              "cr\xE9"
              "ation refus\xE9"
              "e");
    EXPECT_EQ(TexteErreurCp1252("cr\xE9"
                                "ation"),
              "cr\xE9"
              "ation");
    EXPECT_EQ(TexteErreurCp1252("ascii"), "ascii");
    const std::string ligne = "Ordre refus\xE9 : " + TexteErreurCp1252(
                                                         "cr\xC3\xA9"
                                                         "ation");
    EXPECT_EQ(TexteErreurUtf8(ligne),
              "Ordre refus\xC3\xA9 : cr\xC3\xA9"
              "ation");
    // An error whose causes mix both: one code page once joined.
    TErreur* e = nullptr;
    TErreur::AjouterA(TErreur::Creer("\xC3\xA9"
                                     "chec d'\xC3\xA9"
                                     "criture"),
                      e,
                      "Erreur de cr\xE9"
                      "ation");
    EXPECT_EQ(TErreur::TexteAvecCauses(e),
              "Erreur de cr\xE9"
              "ation : \xE9"
              "chec d'\xE9"
              "criture");
}

}  // namespace

// A setting refused at each reading, by each of its readers, is said once to a sink; another text, or the
// same one to the next sink installed, is said again.
TEST(PuitsErreurs, AnErrorReportedOnceIsSaidOncePerSink) {
    TPuitsErreursCollecteur premier;
    {
        TRemplacementPuitsErreurs portee(premier);
        SignalerErreurUneFois("Reglages", "Port : \"x\" refus\xE9");
        SignalerErreurUneFois("Reglages", "Port : \"x\" refus\xE9");
        SignalerErreurUneFois("Reglages", "Port : \"y\" refus\xE9");
        SignalerErreurUneFois("Autre", "Port : \"x\" refus\xE9");
        SignalerErreur("Reglages", "Port : \"x\" refus\xE9");
    }
    EXPECT_EQ(premier.Erreurs(), (std::vector<TErreurSignalee>{{"Reglages", "Port : \"x\" refus\xE9"},
                                                               {"Reglages", "Port : \"y\" refus\xE9"},
                                                               {"Autre", "Port : \"x\" refus\xE9"},
                                                               {"Reglages", "Port : \"x\" refus\xE9"}}));
    TPuitsErreursCollecteur second;
    TRemplacementPuitsErreurs portee(second);
    SignalerErreurUneFois("Reglages", "Port : \"x\" refus\xE9");
    EXPECT_EQ(second.Erreurs().size(), 1u);
}

// A sink is destroyed by its owner as soon as it is taken back (the program's journal at its end), while
// another thread may be reporting: taking it back waits for the report inside it, so nothing reaches a
// destroyed sink (AddressSanitizer stops on the use after free otherwise). A sink that takes a sink back from
// inside its own Recevoir does not wait for itself.
TEST(PuitsErreurs, ASinkTakenBackIsNoLongerUsedOnceTheCallReturns) {
    // The reporting thread is inside the sink when it is taken back: it enters, says so, and takes a while.
    struct TPuitsLent : IPuitsErreurs {
        std::atomic<bool> dedans{false};
        std::vector<std::string> textes;
        void Recevoir(const TErreurSignalee& e) override {
            dedans.store(true);
            for (int i = 0; i < 1000; ++i)
                std::this_thread::yield();
            textes.push_back(e.Texte);
        }
    };
    std::atomic<bool> fin{false};
    std::thread rapporteur([&] {
        while (!fin.load())
            SignalerErreur("Fil", "erreur");
    });
    for (int i = 0; i < 50; ++i) {
        auto puits = std::make_unique<TPuitsLent>();
        IPuitsErreurs* precedent = DefinirPuitsErreurs(puits.get());
        while (!puits->dedans.load())
            std::this_thread::yield();
        EXPECT_EQ(DefinirPuitsErreurs(precedent), puits.get());
        puits.reset();
    }
    fin.store(true);
    rapporteur.join();

    struct TPuitsQuiSeRetire : IPuitsErreurs {
        IPuitsErreurs* precedent = nullptr;
        int recus = 0;
        void Recevoir(const TErreurSignalee&) override {
            ++recus;
            DefinirPuitsErreurs(precedent);
        }
    } seRetire;
    seRetire.precedent = DefinirPuitsErreurs(&seRetire);
    SignalerErreur("A", "un");
    SignalerErreur("A", "deux");
    EXPECT_EQ(seRetire.recus, 1);
}
