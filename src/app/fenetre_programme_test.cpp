// The program's choice of a window, over the command line and the environment: the rule itself, then the
// kind of platform application the program's start really makes and whether it registers the protocol
// trace window (the probe program, on the offscreen platform when a window is chosen).
#include "app/fenetre_programme.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <string>
#include <vector>

#include "app/demarrage.h"
#include "app/environnement_test.h"
#include "platform/attente_test.h"

namespace {

const std::string kMessageSansAffichage =
    "Aucun affichage graphique (DISPLAY n'est pas d\xC3\xA9"
    "fini) : le programme fonctionne sans fen\xC3\xAAtre.";

struct CasFenetre {
    std::vector<std::string> Arguments;
    const char* Display;  // nullptr: unset
    bool Fenetre;
    bool Message;
};

const CasFenetre kCasFenetre[] = {
    {{"--sans-fenetre"}, ":0", false, false},
    {{"-svc"}, ":0", false, false},
    {{"Salle A", "/SVC"}, ":0", false, false},
    {{"-svc"}, nullptr, false, false},
    {{"--sans-fenetre"}, nullptr, false, false},
    {{}, nullptr, false, true},
    {{}, "", false, true},
    {{"Salle A"}, nullptr, false, true},
    {{}, ":0", true, false},
    {{"Salle A", "identifiants"}, ":1", true, false},
    {{"--sans-fenetre-x", "-svcx"}, ":0", true, false},
};

TEST(FenetreProgramme, LaRegleDuChoix) {
    for (const CasFenetre& c : kCasFenetre) {
        std::vector<std::string> ligne{"serveur"};
        ligne.insert(ligne.end(), c.Arguments.begin(), c.Arguments.end());
        const TChoixFenetre choix = ChoisirFenetre(ligne, c.Display);
        const std::string cas = (c.Arguments.empty() ? std::string("-") : c.Arguments.front()) +
                                " DISPLAY=" + (c.Display ? c.Display : "(unset)");
        EXPECT_EQ(choix.Fenetre, c.Fenetre) << cas;
        EXPECT_EQ(choix.Message, c.Message ? kMessageSansAffichage : std::string()) << cas;
    }
    EXPECT_TRUE(EstCommutateurDeLancement("--sans-fenetre"));
    EXPECT_TRUE(EstCommutateurDeLancement("/Svc"));
    EXPECT_FALSE(EstCommutateurDeLancement("Salle A"));
    EXPECT_NE(TexteAide("serveur").find(kCommutateurSansFenetre), std::string::npos);
}

TEST(FenetreProgramme, LeGenreDeLApplicationQueLeProgrammeCree) {
    const std::unique_ptr<TDossierTemporaire> execution = DossierExecution();
    for (const CasFenetre& c : kCasFenetre) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(execution->Chemin.string()));
        // A chosen window opens on the offscreen platform: no display is needed to check its kind.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The font configuration a widget application may load keeps caches it never frees.
        env.insert("LSAN_OPTIONS", "suppressions=" TV_LSAN_UI);
        if (c.Display)
            env.insert("DISPLAY", c.Display);
        else
            env.remove("DISPLAY");
        QStringList arguments;
        for (const std::string& a : c.Arguments)
            arguments << QString::fromStdString(a);
        QProcess sonde;
        sonde.setProcessEnvironment(env);
        sonde.start(QStringLiteral(TV_SONDE_FENETRE), arguments);
        ASSERT_TRUE(sonde.waitForFinished(attente_essais::kPlafondMs));
        const std::string sortie = sonde.readAllStandardOutput().toStdString();
        const std::string erreur = sonde.readAllStandardError().toStdString();
        const std::string cas = (c.Arguments.empty() ? std::string("-") : c.Arguments.front()) +
                                " DISPLAY=" + (c.Display ? c.Display : "(unset)");
        EXPECT_EQ(sonde.exitCode(), 0) << cas << erreur;
        // With a window the protocol trace has its window and the global data module its toolkit components;
        // headless neither.
        EXPECT_EQ(sortie, c.Fenetre ? "fenetre\nfiche protocole\ncomposants globaux\n"
                                    : "console\nsans fiche protocole\nsans composants globaux\n")
            << cas;
        // A headless run writes nothing on its own, or the one line when there is no display.
        if (!c.Fenetre) {
            EXPECT_EQ(erreur, c.Message ? kMessageSansAffichage + "\n" : std::string()) << cas;
        }
    }
}

}  // namespace
