// The wait window on the offscreen platform: options shown, the counted handle owning the window, Escape and
// the interrupt button, the global progress window, the run under a wait window, and the windowed services'
// wait windows (the indeterminate gauge and its thread: gauge_infinie_test.cpp).
#include "ui/dialogs/patience/patience.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTest>

#include <stdexcept>
#include <thread>

#include "platform/attente_test.h"
#include "ui/controls/dessin.h"
#include "ui/controls/horloge_ui.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/dialogs/formes/fenetre_attente_message.h"
#include "ui/dialogs/formes/patienter.h"
#include "ui/dialogs/messages/services_interface_fenetre.h"
#include "ui/dialogs/patience/fenetre_attente_patience.h"
#include "ui/dialogs/patience/gauge_infinie.h"
#include "ui/dialogs/patience/progression.h"

namespace {

// Counts the top-level widgets whose dynamic type is TKSCustomPatience. The tests take this count
// before a step and compare it after, so any wait window still alive shows up as a difference.
int FenetresPatience() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<TKSCustomPatience*>(w) != nullptr) ++n;
    return n;
}

// Three windows with different option sets check which controls each set shows and how the gauge
// text follows the value.
TEST(FenetrePatience, OptionsChooseTheGaugeAndTheLines) {
    // KSPOPourcentageProgression alone shows only the plain gauge. The indeterminate gauge, the
    // interrupt button and the secondary label stay hidden.
    TKSSkinPatience progres(nullptr, nullptr, OptionPatience(KSPOPourcentageProgression), "Lecture");
    EXPECT_FALSE(progres.isVisible());
    progres.Afficher();
    EXPECT_TRUE(progres.isVisible());
    EXPECT_TRUE(progres.Jauge()->isVisible());
    EXPECT_FALSE(progres.GaugeInfinie()->isVisible());
    EXPECT_FALSE(progres.GaugeInfinie()->Anime());
    EXPECT_FALSE(progres.BoutonInterrompre()->isVisible());
    EXPECT_FALSE(progres.LabelSecondaire()->isVisible());
    // With this option the gauge text is the value followed by "%", so 25 reads "25%".
    progres.SetValeur(25);
    EXPECT_EQ(progres.Jauge()->value(), 25);
    EXPECT_EQ(progres.TexteJauge(), "25%");
    EXPECT_EQ(progres.LabelPatientez()->text(), "Veuillez patienter");
    EXPECT_GE(progres.width(), 416);
    EXPECT_GE(progres.height(), 96);
    progres.Masquer();
    EXPECT_FALSE(progres.isVisible());

    // KSPOInfinie swaps the plain gauge for the animated one, KSPOAvecInterruption adds the
    // button, and KSPOInfoSecondaire adds the second label.
    TKSSkinPatience infinie(nullptr, nullptr,
                            OptionPatience(KSPOInfinie) | OptionPatience(KSPOAvecInterruption) |
                                OptionPatience(KSPOInfoSecondaire),
                            "Calcul");
    infinie.Afficher();
    EXPECT_FALSE(infinie.Jauge()->isVisible());
    EXPECT_TRUE(infinie.GaugeInfinie()->isVisible());
    EXPECT_TRUE(infinie.GaugeInfinie()->Anime());  // animates at once
    // The animation advances on its own clock, so the check polls until more than two frames were
    // drawn, up to the shared ceiling.
    QTRY_VERIFY_WITH_TIMEOUT(infinie.GaugeInfinie()->Frames() > 2, attente_essais::kPlafondMs);
    EXPECT_TRUE(infinie.BoutonInterrompre()->isVisible());
    EXPECT_EQ(infinie.BoutonInterrompre()->Caption(), "&Interrompre");
    EXPECT_TRUE(infinie.LabelSecondaire()->isVisible());
    infinie.SetTexteInfoProgression("fichier 3");
    EXPECT_EQ(infinie.TexteInfoProgression(), "fichier 3");

    // A countdown: KSPODecroissant makes SetValeurMax set the value too. Here it becomes 12, then
    // Avancer(20) cannot go below 0, so the value, the gauge and the digits text all read 0.
    TKSSkinPatience compte(nullptr, nullptr,
                           OptionPatience(KSPOChiffreProgression) | OptionPatience(KSPODecroissant), "Envoi");
    compte.SetValeurMax(12);
    compte.Avancer(20);
    EXPECT_EQ(compte.Valeur(), 0u);
    EXPECT_EQ(compte.Jauge()->value(), 0);
    EXPECT_EQ(compte.TexteJauge(), "0");
}

// Whether a wait window takes the other windows' input: by default it does. Told otherwise (a locked main
// window), a window that shows keeps its place and leaves them theirs, and so does one shown from then on,
// until told again (the window unlocked): the window still shown then takes their input again, in its place.
TEST(FenetrePatience, WaitWindowsLeaveTheOtherWindowsTheirInputWhenToldSo) {
    // Modal waits are the starting default, so this precondition fails if an earlier test left
    // them turned off.
    ASSERT_TRUE(AttentesModales());
    TKSSkinPatience affichee(nullptr, nullptr, OptionPatience(KSPOInfinie), "Lecture");
    TKSSkinPatience cachee(nullptr, nullptr, OptionPatience(KSPOInfinie), "Connexion");
    affichee.Afficher();
    EXPECT_EQ(affichee.windowModality(), Qt::ApplicationModal);
    // The window is moved first so that the checks below can tell whether switching modality moved
    // or re-created it.
    affichee.move(affichee.pos() + QPoint(7, 5));
    const QPoint place = affichee.pos();

    // Switching the global setting changes the modality of the window already shown, in place, and
    // of windows shown later.
    DefinirAttentesModales(false);
    EXPECT_TRUE(affichee.isVisible());
    EXPECT_EQ(affichee.windowModality(), Qt::NonModal);
    EXPECT_EQ(affichee.pos(), place);
    EXPECT_FALSE(cachee.isVisible());
    cachee.Afficher();
    EXPECT_EQ(cachee.windowModality(), Qt::NonModal);

    affichee.move(affichee.pos() + QPoint(3, 2));
    const QPoint deplacee = affichee.pos();
    // Switching back restores application modality on the shown window without moving it. The
    // hidden window only takes the new modality when it is shown again.
    DefinirAttentesModales(true);
    EXPECT_TRUE(affichee.isVisible());
    EXPECT_EQ(affichee.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(affichee.pos(), deplacee);
    cachee.Masquer();
    cachee.Afficher();
    EXPECT_EQ(cachee.windowModality(), Qt::ApplicationModal);
}

TEST(FenetrePatience, LongTextGrowsTheWindow) {
    TKSSkinPatience fenetre(nullptr, nullptr, 0, "Court");
    const int avant = fenetre.height();
    // The text repeated six times must wrap, and the window grows in height to hold it.
    fenetre.SetTexte(QString("Un texte long qui passe sur plusieurs lignes ").repeated(6));
    EXPECT_GT(fenetre.height(), avant);
    // The main label keeps a fixed width, so longer text makes the window taller rather than
    // wider.
    EXPECT_EQ(fenetre.LabelPrincipal()->width(), 316);
}

// The window is created with new and handed to counted handles. The QPointer watches it so the
// test can see when it is deleted.
TEST(FenetrePatience, LastReleaseDestroysTheWindow) {
    auto* fenetre = new TKSSkinPatience(nullptr, nullptr, OptionPatience(KSPOInfinie), "Attente");
    QPointer<QWidget> suivi(fenetre);
    {
        TPatienceRef a(&fenetre->Patience());
        TPatienceRef b = a;
        a->Afficher();
        // Two handles, the original and its copy, make two references.
        EXPECT_EQ(fenetre->References(), 2);
        // Releasing one handle leaves one reference, so the window must still exist.
        b.Relacher();
        EXPECT_FALSE(suivi.isNull());
    }
    EXPECT_TRUE(suivi.isNull());  // the caller's raw pointer is now dangling, as the handle owns the window
}

TEST(FenetrePatience, EscapeClosesAndTheButtonInterrupts) {
    TKSSkinPatience fenetre(nullptr, nullptr, OptionPatience(KSPOAvecInterruption), "Copie");
    fenetre.Afficher();
    // Waits until the window is active, so the mouse click and the key press below reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre, attente_essais::kPlafondMs));
    EXPECT_FALSE(fenetre.EstInterrompu());
    // A click on the interrupt button only sets the interrupted flag; the window stays shown.
    QTest::mouseClick(fenetre.BoutonInterrompre(), Qt::LeftButton);
    EXPECT_TRUE(fenetre.EstInterrompu());
    // Escape, by contrast, hides the window.
    QTest::keyClick(&fenetre, Qt::Key_Escape);
    EXPECT_FALSE(fenetre.isVisible());
}

// No global window is installed here, so every call goes to the plain progress form.
TEST(Progression, PlainFormFollowsItsCalls) {
    ASSERT_EQ(FicheProgression(), nullptr);
    ActualiserProgression("Lecture", 5, 10, false);
    EXPECT_EQ(FicheProgression(), nullptr);  // nothing shows without Creer

    // With Creer set, the form is made, the text becomes its caption and the bar takes maximum 10.
    // The value 15 is clamped by min(15, 10).
    ActualiserProgression("Lecture de la base", 15, 10, true);
    ASSERT_NE(FicheProgression(), nullptr);
    EXPECT_EQ(FicheProgression()->windowTitle(), "Lecture de la base");
    EXPECT_EQ(FicheProgression()->BarreDeProgression()->maximum(), 10);
    EXPECT_EQ(FicheProgression()->BarreDeProgression()->value(), 10);  // above the maximum: at the maximum

    const QString long_ = QString("Un texte de progression bien plus large que la fiche ").repeated(3);
    // A caption wider than the form makes the form at least the caption's width plus 16.
    ActualiserProgression(long_, 3, 10, false);
    EXPECT_EQ(FicheProgression()->windowTitle(), long_);
    EXPECT_GE(FicheProgression()->width(),
              QFontMetrics(FicheProgression()->font()).horizontalAdvance(long_) + 16);
    // An empty text keeps the previous caption.
    ActualiserProgression("", 4, 10, false);
    EXPECT_EQ(FicheProgression()->windowTitle(), long_);
    // Hiding also frees the form, so the accessor returns null again.
    MasquerProgression();
    EXPECT_EQ(FicheProgression(), nullptr);
}

// While a global window is installed, the progress calls go to it instead of the plain form.
TEST(Progression, GlobalWindowTakesTheCalls) {
    TKSSkinPatience globale(nullptr, nullptr, OptionPatience(KSPOPourcentageProgression), "Chargement");
    DefinirFenetrePatienceGlobale(&globale);
    // The text becomes the caption, the value is set to 30 and the maximum to 60, and the window
    // is shown.
    ActualiserProgression("Lecture", 30, 60, false);
    EXPECT_TRUE(globale.isVisible());
    EXPECT_EQ(globale.Caption(), "Lecture");
    EXPECT_EQ(globale.ValeurMax(), 60u);
    EXPECT_EQ(globale.Valeur(), 30u);
    // The global branch returns early, so no plain form is made.
    EXPECT_EQ(FicheProgression(), nullptr);
    MasquerProgression();
    EXPECT_FALSE(globale.isVisible());
    // The global pointer is reset because the window is a local of this test. Otherwise later
    // calls would reach a destroyed object.
    DefinirFenetrePatienceGlobale(nullptr);
}

TEST(Progression, RunUnderAWaitWindowHidesAndReleasesIt) {
    const int avant = FenetresPatience();
    QPointer<QWidget> vue;
    // Inside the call, the only visible skinned wait window should be the one this run made. It is
    // recorded so the test can see it destroyed afterwards.
    ExecuterAvecPatienceSkin("Calcul", [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TKSSkinPatience*>(w) != nullptr && w->isVisible()) vue = w;
        ASSERT_FALSE(vue.isNull());
        EXPECT_EQ(static_cast<TKSSkinPatience*>(vue.data())->Options(), OptionPatience(KSPOInfinie));
    });
    // After the run the window is hidden and its last reference is released, which deletes it.
    EXPECT_TRUE(vue.isNull());
    EXPECT_EQ(FenetresPatience(), avant);

    // The exception passes through, but the window is still hidden and released, so the count
    // returns to its starting value.
    EXPECT_THROW(ExecuterAvecPatienceSkin("Calcul", [] { throw std::runtime_error("échec"); }),
                 std::runtime_error);
    EXPECT_EQ(FenetresPatience(), avant);

    // Nothing installed: the plain wait form shows the text while the method runs, and goes.
    int appels = 0;
    // Clears the installed procedure so ExecuterAvecPatience takes its fallback. Since a
    // QApplication exists, that fallback is the plain TPatienter form.
    ProcedureExecuterAvecPatience = nullptr;
    QPointer<QWidget> simple;
    bool vueSimple = false;
    ExecuterAvecPatience("Sans fenêtre skinée", [&] {
        ++appels;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TPatienter*>(w) != nullptr && w->isVisible()) simple = w;
        vueSimple = !simple.isNull();
    });
    EXPECT_EQ(appels, 1);
    EXPECT_TRUE(vueSimple);
    // The plain form is gone once the method returns.
    EXPECT_TRUE(simple.isNull());
    EXPECT_EQ(FenetresPatience(), avant);

    // Records the window's value before each of the 25 calls to check the countdown.
    std::vector<std::uint32_t> valeurs;
    ExecuterAvecPatienceN("Envoi", 25, [&](int) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TKSCustomPatience*>(w); f && f->isVisible())
                valeurs.push_back(f->Valeur());
    });
    ASSERT_EQ(valeurs.size(), 25u);
    EXPECT_EQ(valeurs.front(), 25u);  // ValeurMax set before showing
    // 20 remaining for i = 5 is a multiple of 10, so the value becomes 20. It stays 20 through i =
    // 14 (11 remaining), until i = 15 sets 10.
    EXPECT_EQ(valeurs[5], 20u);       // remaining 20 is a multiple of 10
    EXPECT_EQ(valeurs[14], 20u);
    EXPECT_EQ(valeurs[15], 10u);
    EXPECT_EQ(FenetresPatience(), avant);

    IPatience* publiee = nullptr;
    // With publication on, the window is visible through PatienceCourante only during the call.
    // The previous value (none) comes back afterwards.
    ExecuterAvecPatienceProcedure(
        "Publiée", [&] { publiee = PatienceCourante(); }, true, true);
    EXPECT_NE(publiee, nullptr);
    EXPECT_EQ(PatienceCourante(), nullptr);
}

// TServicesInterfaceFenetre creates wait windows for the lower layers. The kind chosen decides the
// class of the returned object.
TEST(Progression, WindowedServicesMakeSkinnedWaitWindowsOnTheMainThread) {
    TServicesInterfaceFenetre services;
    const int avant = FenetresPatience();
    {
        // The Jauge kind answers a TFenetreAttentePatience around a skinned window. Its visibility
        // and value are checked through the wrapped window.
        auto fenetre = services.CreerFenetreAttente(plateforme::EGenreFenetreAttente::Jauge, "Connexion");
        auto* patience = dynamic_cast<TFenetreAttentePatience*>(fenetre.get());
        ASSERT_NE(patience, nullptr);
        fenetre->SetValeurMax(40);
        fenetre->SetValeur(10);
        fenetre->Afficher();
        EXPECT_TRUE(patience->Fenetre()->isVisible());
        EXPECT_EQ(patience->Fenetre()->Valeur(), 10u);
        EXPECT_EQ(FenetresPatience(), avant + 1);
    }
    // Destroying the returned object also destroys its window, so the count falls back.
    EXPECT_EQ(FenetresPatience(), avant);

    // The lower layers' options reach the window; a click on its button is what EstInterrompu answers.
    {
        // Each platform option maps to the matching KSPO option on the window.
        const std::uint32_t options =
            plateforme::PO_ChiffreProgression | plateforme::PO_Decroissant | plateforme::PO_AvecInterruption;
        auto fenetre =
            services.CreerFenetreAttente(plateforme::EGenreFenetreAttente::Jauge, "Envoi", options);
        auto* patience = dynamic_cast<TFenetreAttentePatience*>(fenetre.get());
        ASSERT_NE(patience, nullptr);
        TKSSkinPatience& vue = *patience->Fenetre();
        EXPECT_EQ(vue.Options(), OptionPatience(KSPOChiffreProgression) | OptionPatience(KSPODecroissant) |
                                     OptionPatience(KSPOAvecInterruption));
        fenetre->SetValeurMax(30);  // a countdown: the maximum is also the value
        EXPECT_EQ(vue.Valeur(), 30u);
        EXPECT_EQ(vue.TexteJauge(), "30");
        fenetre->Afficher();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&vue, attente_essais::kPlafondMs));
        EXPECT_FALSE(fenetre->EstInterrompu());
        QTest::mouseClick(vue.BoutonInterrompre(), Qt::LeftButton);
        EXPECT_TRUE(fenetre->EstInterrompu());
        // Bits beyond the known options are left out.
        auto infinie = services.CreerFenetreAttente(plateforme::EGenreFenetreAttente::Jauge, "Calcul",
                                                    plateforme::PO_Infinie | 0x100u);
        // Only KSPOInfinie survives the mapping.
        EXPECT_EQ(dynamic_cast<TFenetreAttentePatience*>(infinie.get())->Fenetre()->Options(),
                  OptionPatience(KSPOInfinie));
    }
    EXPECT_EQ(FenetresPatience(), avant);

    // The message kind is the small blue form.
    {
        // The Message kind answers a TFenetreAttenteMessage instead.
        auto message = services.CreerFenetreAttente(plateforme::EGenreFenetreAttente::Message, "Version");
        auto* forme = dynamic_cast<TFenetreAttenteMessage*>(message.get());
        ASSERT_NE(forme, nullptr);
        message->Afficher();
        EXPECT_TRUE(forme->Fenetre()->isVisible());
    }

    std::unique_ptr<plateforme::IFenetreAttente> ailleurs;
    // Made from a thread other than the main one, neither kind comes back as the skinned or
    // message form.
    std::thread([&] {
        ailleurs = services.CreerFenetreAttente(plateforme::EGenreFenetreAttente::Jauge, "Fil");
    }).join();
    EXPECT_EQ(dynamic_cast<TFenetreAttentePatience*>(ailleurs.get()), nullptr);
    std::thread([&] {
        ailleurs = services.CreerFenetreAttente(plateforme::EGenreFenetreAttente::Message, "Fil");
    }).join();
    EXPECT_EQ(dynamic_cast<TFenetreAttenteMessage*>(ailleurs.get()), nullptr);

    // The services' progress call reaches the same plain form as the free function, so the bar
    // reads 2.
    services.ActualiserProgression("Base", 2, 4, true);
    ASSERT_NE(FicheProgression(), nullptr);
    EXPECT_EQ(FicheProgression()->BarreDeProgression()->value(), 2);
    MasquerProgression();
}

}  // namespace
