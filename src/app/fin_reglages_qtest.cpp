// The settings saves at the program's end, at the window (offscreen, the program's own message services):
// while another process holds a settings file's lock and may still let it go (asleep in a blocking call, as
// a copy waiting for a FUSE file system), the program's wait window shows from the moment the end waits and
// says who holds which file and how long at most, the seconds counting down; once the holder lets go the
// kept value is written and the window goes, without a box. A holder stopped has the kept values dropped:
// one box "Réglages non enregistrés" names by their labels and values only the values the person set that
// no file got (not one the other file got, not one the program writes by itself, never a key path); a stop
// signal while that box shows closes it, and after one no box shows. Each holder is a child that gives up by
// SIGALRM after five minutes.
#include "app/fin_reglages.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/environnement_test.h"
#include "app/reglages_saisis.h"
#include "platform/files/compte_essai_test.h"
#include "platform/files/fichier_verrou.h"
#include "platform/files/magasin_reglages.h"
#include "platform/signal_arret.h"
#include "platform/text/texte_cp1252.h"
#include "ui/dialogs/boite_dialogue.h"
#include "ui/dialogs/messages/boites_n_check_box.h"
#include "ui/dialogs/messages/messages_krn.h"
#include "ui/dialogs/messages/procedures_skin.h"
#include "ui/dialogs/messages/services_interface_fenetre.h"
#include "ui/dialogs/patience/patience.h"

namespace {

using plateforme::EPorteeReglages;

constexpr const char* kCle = "Software\\Ombrelys\\Torvendalique\\Serveur Http\\Connexion";

// A child holding the machine file's lock: asleep in a blocking read until Laisser, or stopped. Killed and
// waited for at the end of the test. The child keeps none of the test's other descriptors: one of the
// store's helper threads may hold (or come to hold) the lock on a descriptor the child would share.
class TTenantVerrou {
  public:
    TTenantVerrou(const std::string& Verrou, bool Arrete) {
        int suite[2], tenu[2];
        if (::pipe2(suite, O_CLOEXEC) != 0) return;
        if (::pipe2(tenu, O_CLOEXEC) != 0) return;
        Pid = ::fork();
        if (Pid == 0) {
            ::alarm(300);
            for (int fd = 3; fd < 1024; ++fd)
                if (fd != suite[0] && fd != tenu[1]) ::close(fd);
            const int fd = ::open(Verrou.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
            [[maybe_unused]] const ssize_t n = ::write(tenu[1], "T", 1);
            if (Arrete) ::raise(SIGSTOP);
            char octet = 0;
            while (::read(suite[0], &octet, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(suite[0]);
        ::close(tenu[1]);
        suite_ = suite[1];
        char octet = 0;
        ssize_t n = 0;
        do {
            n = ::read(tenu[0], &octet, 1);
        } while (n < 0 && errno == EINTR);
        ::close(tenu[0]);
        Tenu = n == 1 && octet == 'T';
    }
    ~TTenantVerrou() {
        Laisser();
        if (Pid <= 0) return;
        ::kill(Pid, SIGKILL);
        compte_essai::IssueEnfant(Pid);
    }
    void Laisser() {
        if (suite_ >= 0) ::close(suite_);
        suite_ = -1;
    }

    pid_t Pid = -1;
    bool Tenu = false;

  private:
    int suite_ = -1;
};

// What the windows of the end showed, watched from the event loop: the wait window's texts, and the boxes
// (their caption and message), each answered by Reponse (closed by default).
class TObservateur {
  public:
    TObservateur() {
        minuteur_.setInterval(5);
        QObject::connect(&minuteur_, &QTimer::timeout, [this] { Observer(); });
        minuteur_.start();
    }
    std::vector<std::string> Attentes;
    std::vector<std::string> Boites;
    std::function<void(const std::string& Attente)> SurAttente;
    std::function<void(QWidget& Boite)> Reponse;

  private:
    void Observer() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* patience = dynamic_cast<TKSCustomPatience*>(w);
            if (patience == nullptr || !patience->isVisible()) continue;
            const std::string texte = patience->Caption().toStdString();
            if (!Attentes.empty() && Attentes.back() == texte) continue;
            Attentes.push_back(texte);
            if (SurAttente) SurAttente(texte);
        }
        QWidget* modale = QApplication::activeModalWidget();
        auto* boite = dynamic_cast<TKSCustomBoiteDeDialogue*>(modale);
        if (boite == nullptr || !boite->isVisible() || boite->property("tv_vue").toBool()) return;
        boite->setProperty("tv_vue", true);
        std::string texte = boite->windowTitle().toStdString();
        if (auto* avec = dynamic_cast<IAvecNCheckBox*>(boite))
            texte += "|" + avec->MessageNCheckBox().GetMessage().toStdString();
        Boites.push_back(texte);
        if (Reponse)
            Reponse(*boite);
        else
            boite->close();
    }
    QTimer minuteur_;
};

class FinReglages : public testing::Test {
  protected:
    void SetUp() override {
        ProcedureAfficherMessage = nullptr;
        ProcedureAfficherMessageAvecDelai = nullptr;
        InitialiserMessagesKrn(QStringLiteral("programme"));
        InstallerProceduresMessageSkin();
        machine_.emplace("TV_REGLAGES_MACHINE", (Dossier.Chemin / "machine").c_str());
        utilisateur_.emplace("TV_REGLAGES_UTILISATEUR", (Dossier.Chemin / "utilisateur").c_str());
        OublierArretFinProgramme();
        // The lock file made by a first save, the lock free.
        ASSERT_TRUE(plateforme::EcrireEntierReglage(EPorteeReglages::Machine, "Traces", "Reseau", 1));
        Verrou = plateforme::FichierReglages(EPorteeReglages::Machine) + ".verrou";
    }
    void TearDown() override {
        FinaliserMessagesKrn();
        ProcedureAfficherMessage = nullptr;
        ProcedureAfficherMessageAvecDelai = nullptr;
        OublierArretFinProgramme();
    }
    // A save of the machine file kept while the lock is held (the save's wait cut short).
    static void EnregistrerMachine(const char* Nom, const char* Valeur) {
        const plateforme::TBorneVerrouEssai borne(20);
        EXPECT_TRUE(plateforme::EcrireTexteReglage(EPorteeReglages::Machine, kCle, Nom, Valeur));
    }
    static std::string Utf8(const char* Cp1252) { return plateforme::Cp1252VersUtf8(Cp1252); }

    TDossierTemporaire Dossier{"fin_reglages"};
    std::string Verrou;
    TServicesInterfaceFenetre Services;
    plateforme::TRemplacementServicesInterface Remplacement{Services};
    TObservateur Observateur;

  private:
    std::optional<TVariableTemporaire> machine_, utilisateur_;
};

TEST_F(FinReglages, TheWaitWindowSaysWhoHoldsTheFileUntilItLetsGo) {
    TTenantVerrou tenant(Verrou, false);
    ASSERT_TRUE(tenant.Tenu);
    EnregistrerMachine("Port TCP du Serveur", "18313");
    TReglagesSaisis saisis;
    saisis.Noter({"Port TCP", kCle, "Port TCP du Serveur", "18313"}, true, true);
    const std::string tient = Utf8("Enregistrement des r\xe9glages de la machine : le processus ") +
                              std::to_string(tenant.Pid) +
                              " tient leur fichier ; le programme l'attend au plus ";
    // Once the window says who holds the file, and then the next second of the countdown, it lets go.
    int vues = 0;
    Observateur.SurAttente = [&](const std::string& Attente) {
        if (Attente.rfind(tient, 0) == 0 && ++vues == 2) tenant.Laisser();
    };
    EXPECT_TRUE(TerminerReglagesProgramme(true, saisis));
    EXPECT_EQ(plateforme::LireTexteReglage(EPorteeReglages::Machine, kCle, "Port TCP du Serveur", ""),
              "18313");
    ASSERT_FALSE(Observateur.Attentes.empty());
    EXPECT_EQ(Observateur.Attentes[0],
              Utf8("Enregistrement des r\xe9glages : un autre processus tient leur fichier ; le programme "
                   "l'attend au plus 60 s avant de se terminer."));
    EXPECT_EQ(vues, 2) << Observateur.Attentes.back();
    EXPECT_TRUE(Observateur.Boites.empty()) << Observateur.Boites.front();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(dynamic_cast<TKSCustomPatience*>(w) != nullptr && w->isVisible());
}

TEST_F(FinReglages, TheBoxNamesByLabelAndValueOnlyWhatThePersonSetThatNoFileGot) {
    TTenantVerrou tenant(Verrou, true);
    ASSERT_TRUE(tenant.Tenu);
    EnregistrerMachine("Adresse IP du Serveur", "10.0.0.7");
    EnregistrerMachine("Port TCP du Serveur", "18313");
    const plateforme::TBorneVerrouEssai borne(20);
    ASSERT_TRUE(plateforme::EcrireTexteReglage(EPorteeReglages::Machine,
                                               "Software\\Ombrelys\\TORVENDALIQUE\\6.0\\Session",
                                               "NombreBasesMemorisees", "5"));
    TReglagesSaisis saisis;
    // The address: the user's file refused it; the port: the user's file got it.
    saisis.Noter({"Adresse IP du serveur", kCle, "Adresse IP du Serveur", "10.0.0.7"}, true, false);
    saisis.Noter({"Port TCP", kCle, "Port TCP du Serveur", "18313"}, true, true);
    EXPECT_FALSE(TerminerReglagesProgramme(true, saisis));
    ASSERT_EQ(Observateur.Boites.size(), 1u);
    const std::string& boite = Observateur.Boites[0];
    EXPECT_NE(boite.find(Utf8("R\xe9glages non enregistr\xe9s|")), std::string::npos) << boite;
    EXPECT_NE(boite.find("Adresse IP du serveur : 10.0.0.7"), std::string::npos) << boite;
    for (const char* absent : {"Port", "18313", "NombreBasesMemorisees", "Software", "Reglages.ini"})
        EXPECT_EQ(boite.find(absent), std::string::npos) << absent << " in " << boite;
}

TEST_F(FinReglages, AStopSignalClosesTheBoxAndNoneShowsAfterIt) {
    for (const bool pendant : {true, false}) {
        SCOPED_TRACE(pendant ? "while the box shows" : "before the end");
        TTenantVerrou tenant(Verrou, true);
        ASSERT_TRUE(tenant.Tenu);
        EnregistrerMachine("Port TCP du Serveur", "18313");
        TReglagesSaisis saisis;
        saisis.Noter({"Port TCP", kCle, "Port TCP du Serveur", "18313"}, true, false);
        // The program's watch of the stop signals, as the program makes it.
        std::promise<void> entendu;
        plateforme::TVeilleArret veille(
            [&entendu](int) {
                ArretFinProgramme();
                entendu.set_value();
            },
            std::chrono::minutes(10));
        // The box is answered by nothing but the signal.
        Observateur.Reponse = [](QWidget&) { ::raise(SIGTERM); };
        if (!pendant) {
            ::raise(SIGTERM);
            ASSERT_EQ(entendu.get_future().wait_for(std::chrono::minutes(1)), std::future_status::ready);
        }
        Observateur.Boites.clear();
        EXPECT_FALSE(TerminerReglagesProgramme(true, saisis));
        EXPECT_EQ(Observateur.Boites.size(), pendant ? 1u : 0u);
        OublierArretFinProgramme();
    }
}

}  // namespace
