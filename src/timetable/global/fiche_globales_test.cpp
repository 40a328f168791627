// The global data module: the dialog settings and timers at creation, the hook of SignalerModification and
// the work session, the events of network base 0, the file events forwarded, and the weekly update's
// interval (Wednesday 10:00 -> Monday 01:00).
#include "timetable/global/fiche_globales.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <vector>

#include "clientserver/data/essai_donnees_test.h"
#include "clientserver/data/evenements_reseau.h"
#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "timetable/base/chemin_modification.h"

namespace {

// A work session that takes modifications.
class TSessionEssai : public TNetSessionDeTravail {
  public:
    // Answers true so that the base under test gets a session that accepts modifications;
    // CreerSession hands this type to it.
    bool AccepterModifications() override { return true; }
};

std::unique_ptr<TNetSessionDeTravail> CreerSession() {
    return std::make_unique<TSessionEssai>();
}

// SetUp makes base_ network base 0 before any module exists, so the constructor subscribes to it.
// TearDown destroys the module while base_ is still base 0, so its destructor unsubscribes.
class FicheGlobales : public ::testing::Test {
  protected:
    void SetUp() override { DefinirNetBaseZero(&base_); }
    void TearDown() override {
        fiche_.reset();
        DefinirNetBaseZero(nullptr);
    }
    void Creer() { fiche_ = std::make_unique<TFicheGlobales>(); }
    TNetBase base_{nullptr, 0, nullptr, &CreerSession};
    std::unique_ptr<TFicheGlobales> fiche_;
};

TEST_F(FicheGlobales, CreationSetsDialogsAndDisabledTimers) {
    Creer();
    EXPECT_EQ(TFicheGlobales::Instance(), fiche_.get());
    EXPECT_EQ(fiche_->OpenDialogKrn.ExtensionParDefaut, "Smp");
    // Only the suffixes are checked, as the prefixes are translations.
    EXPECT_TRUE(fiche_->OpenDialogKrn.Filtre.ends_with(" Smp (*.Smp)|*.Smp"));
    EXPECT_TRUE(fiche_->SaveDialogCFG.Filtre.ends_with(" CFG (*.CFG)|*.CFG|"));
    EXPECT_TRUE(fiche_->SaveDialogCFG.ConfirmerEcrasement);
    EXPECT_FALSE(fiche_->OpenDialogCFG.ConfirmerEcrasement);
    for (QTimer* t : {fiche_->TimerClotureAuto, fiche_->TimerJournal, fiche_->TimerSauvegarde}) {
        EXPECT_FALSE(t->isActive());
        EXPECT_EQ(t->interval(), 400);
    }
    // Started by hand, the journal timer is stopped by its routine.
    fiche_->TimerJournal->start();
    fiche_->TimerJournalTimer();
    EXPECT_FALSE(fiche_->TimerJournal->isActive());
    fiche_.reset();
    EXPECT_EQ(TFicheGlobales::Instance(), nullptr);
}

TEST_F(FicheGlobales, SignalledChangesReachTheWorkSessionAndTheBaseFile) {
    Creer();
    std::vector<std::string> journal;
    fiche_->OnFichierKrnNomFichier = [&](TFichier&) { journal.push_back("krn"); };
    fiche_->EffacerModificationParametres = [&] { journal.push_back("parametres"); };
    ::SignalerModification();  // the change path's hook
    // The hook reaches the module, which marks base_'s session modified; the session event then
    // sets FichierKrn's Modifie, firing OnFichierKrnNomFichier ("krn").
    EXPECT_TRUE(base_.Session().GetModifiee());
    EXPECT_TRUE(fiche_->FichierKrn.Modifie());
    // Ending the session sends an unmodified state: the parameters' callback runs first, then
    // Modifie is cleared and fires "krn" again, hence krn, parametres, krn.
    base_.Session().TerminerSession();
    EXPECT_FALSE(fiche_->FichierKrn.Modifie());
    EXPECT_EQ(journal, (std::vector<std::string>{"krn", "parametres", "krn"}));
    // Destruction clears the hook, so the following call must reach nothing.
    fiche_.reset();
    ::SignalerModification();  // no module: nothing
}

// A modification order of the server applied to the replica reaches the work session as a change made here
// does; none while the module does not exist.
TEST_F(FicheGlobales, AppliedServerOrdersReachTheWorkSession) {
    using EOrdre = essai::Emplacement<0>;
    // Sets up a test replica on base_, marked as the current loaded base, for the orders below to
    // apply to.
    EOrdre::Creer(false);
    essai::DeclarerEssai<0>(base_, ".PON");
    SetIndiceBaseCourante(0);
    SetBaseChargee(true);
    // Each call builds a creation order in table 0 from Numero and Valeur; the two calls use
    // different numbers.
    auto ordre = [](std::uint32_t Numero, std::uint32_t Valeur) {
        std::vector<std::uint8_t> o{0};  // a creation in table 0
        essai::Ajouter32(o, 0);
        essai::Ajouter32(o, Numero);
        essai::Ajouter32(o, 1);
        essai::Ajouter32(o, Valeur);
        return o;
    };
    const std::vector<std::uint8_t> sansModule = ordre(8, 10);
    // Applied before any module exists, so no after-order hook marks the session.
    EXPECT_TRUE(AppliquerOrdreModification(sansModule.data(), static_cast<std::uint32_t>(sansModule.size())));
    EXPECT_FALSE(base_.Session().GetModifiee());

    Creer();
    const std::vector<std::uint8_t> avecModule = ordre(9, 11);
    // With the module present, the after-order hook marks the session modified, and the session
    // event sets FichierKrn's Modifie.
    EXPECT_TRUE(AppliquerOrdreModification(avecModule.data(), static_cast<std::uint32_t>(avecModule.size())));
    EXPECT_TRUE(base_.Session().GetModifiee());
    EXPECT_TRUE(fiche_->FichierKrn.Modifie());
    // Both orders were applied, with or without the module, giving two lines.
    EXPECT_EQ(EOrdre::Lignes().size(), 2u);

    fiche_.reset();
    SetBaseChargee(false);
    EOrdre::Detruire();
}

TEST_F(FicheGlobales, ProgressOfReadingAndWriting) {
    Creer();
    std::vector<std::pair<std::int32_t, std::int32_t>> progression;
    fiche_->AfficherProgression = [&](const std::string&, std::int32_t v, std::int32_t m) {
        progression.emplace_back(v, m);
    };
    // A null parameter is passed, so only the count is checked: one AfficherProgression call per
    // event, not the values.
    base_.Notifier(EvenementsReseau().LectureFichier, nullptr);
    base_.Notifier(EvenementsReseau().EcritureFichier, nullptr);
    EXPECT_EQ(progression.size(), 2u);
}

TEST(FicheGlobalesSemaine, WednesdayTenOClockEndsOnMondayOneOClock) {
    const QTimeZone utc = QTimeZone::utc();
    struct TCas {
        QDateTime Maintenant, Fin;
    };
    // Wednesday 10:00 goes to Monday 01:00. A Monday at 00:30 goes to the following Monday, not
    // that day. Sunday 23:59 goes 61 minutes ahead.
    const TCas cas[] = {
        {QDateTime(QDate(2026, 12, 9), QTime(10, 0), utc), QDateTime(QDate(2026, 12, 14), QTime(1, 0), utc)},
        {QDateTime(QDate(2026, 12, 14), QTime(0, 30), utc), QDateTime(QDate(2026, 12, 21), QTime(1, 0), utc)},
        {QDateTime(QDate(2026, 12, 13), QTime(23, 59), utc),
         QDateTime(QDate(2026, 12, 14), QTime(1, 0), utc)},
    };
    for (const TCas& c : cas) {
        const std::int64_t ms = TFicheGlobales::IntervalleJusquAuLundi(c.Maintenant);
        EXPECT_EQ(c.Maintenant.addMSecs(ms), c.Fin) << c.Maintenant.toString().toStdString();
    }
    // With no network base 0, the module built here follows nothing.
    DefinirNetBaseZero(nullptr);
    TFicheGlobales fiche;
    int misesAJour = 0;
    fiche.MettreAJourSemainesPassees = [&] { ++misesAJour; };
    // A fixed Maintenant makes the interval known: the Wednesday 10:00 case.
    fiche.Maintenant = [&] { return cas[0].Maintenant; };
    fiche.TimerClotureAutoTimer();
    EXPECT_EQ(misesAJour, 1);
    EXPECT_TRUE(fiche.TimerClotureAuto->isActive());
    // 4 days and 15 hours from Wednesday 10:00 to Monday 01:00.
    EXPECT_EQ(fiche.TimerClotureAuto->interval(), (4 * 24 + 15) * 3600 * 1000);
    fiche.TimerClotureAuto->stop();
}

}  // namespace
