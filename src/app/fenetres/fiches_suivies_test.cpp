#include "app/fenetres/fiches_suivies.h"

#include <gtest/gtest.h>

#include <map>

#include "timetable/base/vel_ouver.h"

namespace {

// A form that counts its destruction.
struct TFicheEssai {
    explicit TFicheEssai(std::vector<int>& Journal, int Numero) : Journal_(Journal), Numero_(Numero) {}
    ~TFicheEssai() { Journal_.push_back(Numero_); }
    std::vector<int>& Journal_;
    int Numero_;
};

TEST(FichesSuivies, LibereeHorsDuGestionnaireDansLOrdreInverse) {
    std::vector<int> liberees;
    TFicheEssai* a = nullptr;
    TFicheEssai* b = nullptr;
    CreerFicheSuivie(a, [&] { return new TFicheEssai(liberees, 1); });
    CreerFicheSuivie(b, [&] { return new TFicheEssai(liberees, 2); });
    EXPECT_TRUE(FicheEstSuivie(&a));
    EXPECT_TRUE(LibererFicheSuivie(a));
    EXPECT_TRUE(LibererFicheSuivie(b));
    // Dropped, not yet freed: the handler that dropped it may still use it.
    EXPECT_TRUE(liberees.empty());
    EXPECT_NE(a, nullptr);
    EXPECT_FALSE(FicheEstSuivie(&a));
    EXPECT_EQ(NombreFichesEnAttente(), 2u);
    LibererFichesEnAttente();
    EXPECT_EQ(liberees, (std::vector<int>{2, 1}));
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(NombreFichesEnAttente(), 0u);
}

TEST(FichesSuivies, UneFicheNonSuivieRepondFauxEtNeQueueRien) {
    std::vector<int> liberees;
    auto* libre = new TFicheEssai(liberees, 3);
    EXPECT_FALSE(LibererFicheSuivie(libre));
    EXPECT_EQ(NombreFichesEnAttente(), 0u);
    // A second drop of the same variable answers false too; creating a tracked form frees the queue.
    TFicheEssai* suivie = nullptr;
    CreerFicheSuivie(suivie, [&] { return new TFicheEssai(liberees, 4); });
    EXPECT_TRUE(LibererFicheSuivie(suivie));
    EXPECT_FALSE(LibererFicheSuivie(suivie));
    TFicheEssai* autre = nullptr;
    CreerFicheSuivie(autre, [&] { return new TFicheEssai(liberees, 5); });
    EXPECT_EQ(liberees, (std::vector<int>{4}));
    EXPECT_TRUE(LibererFicheSuivie(autre));
    LibererFichesEnAttente();
    delete libre;
}

// The process's windows as the closing sees them, and what it did to them.
class TFenetresEssai : public IFenetresProcessus {
  public:
    std::vector<TFiche> Liste;
    std::vector<TPoignee> Visibles;
    TPoignee Principale = 0;
    TPoignee Application = 0;
    std::map<TPoignee, int> Resultats;
    std::vector<TPoignee> Cachees, Fermees;

    std::vector<TFiche> Fiches() override { return Liste; }
    void DefinirResultatModal(TPoignee Fiche, int Resultat) override { Resultats[Fiche] = Resultat; }
    void Cacher(TPoignee Fiche) override { Cachees.push_back(Fiche); }
    std::vector<TPoignee> FenetresVisibles() override { return Visibles; }
    void EnvoyerEchapEtFermer(TPoignee Fenetre) override { Fermees.push_back(Fenetre); }
    TPoignee FenetrePrincipale() override { return Principale; }
    TPoignee FenetreApplication() override { return Application; }
};

TEST(FermerToutesFenetres, ChaqueGenreDeFenetre) {
    TFenetresEssai f;
    f.Principale = 1;
    f.Application = 9;
    f.Liste = {
        {1, "FichePrincipale", true, false},         // the main window: kept
        {2, "FicheProfile", true, false},            // never closed
        {3, "AttenteReponseServeur", false, false},  // hidden, still told to cancel
        {4, "Cachee", false, false},                 // hidden: left alone
        {5, "Dialogue", true, true},                 // modal: cancelled, not hidden
        {6, "Secondaire", true, false},              // cancelled and hidden
    };
    // 7: a message box of the process that is no form.
    f.Visibles = {1, 2, 5, 6, 7, 9};
    EXPECT_TRUE(FermerToutesFenetres(f));
    EXPECT_EQ(f.Resultats, (std::map<IFenetresProcessus::TPoignee, int>{{3, 2}, {5, 2}, {6, 2}}));
    EXPECT_EQ(f.Cachees, (std::vector<IFenetresProcessus::TPoignee>{3, 6}));
    // "FicheProfile" is skipped among the forms, not among the process's windows.
    EXPECT_EQ(f.Fermees, (std::vector<IFenetresProcessus::TPoignee>{2, 7}));
}

TEST(FermerToutesFenetres, GarderEtRienAFermer) {
    TFenetresEssai f;
    f.Principale = 1;
    f.Liste = {{1, "FichePrincipale", true, false}, {2, "Secondaire", true, false}};
    f.Visibles = {1, 2};
    // Garder given: the main window is closed like the others, Garder kept.
    EXPECT_TRUE(FermerToutesFenetres(f, 2));
    EXPECT_EQ(f.Cachees, (std::vector<IFenetresProcessus::TPoignee>{1}));
    EXPECT_TRUE(f.Fermees.empty());

    // GarderAussi: kept besides the main window, as a form and as a window of the process.
    TFenetresEssai deux;
    deux.Principale = 1;
    deux.Liste = {
        {1, "FichePrincipale", true, false}, {2, "Question", true, true}, {3, "Dialogue", true, true}};
    deux.Visibles = {1, 2, 3, 4};
    EXPECT_TRUE(FermerToutesFenetres(deux, 0, 2));
    EXPECT_EQ(deux.Resultats, (std::map<IFenetresProcessus::TPoignee, int>{{3, 2}}));
    EXPECT_EQ(deux.Fermees, (std::vector<IFenetresProcessus::TPoignee>{4}));

    TFenetresEssai seule;
    seule.Principale = 1;
    seule.Liste = {{1, "FichePrincipale", true, false}};
    seule.Visibles = {1};
    EXPECT_FALSE(FermerToutesFenetres(seule));
}

TEST(ValeursAffFamille, RemisesAUnALaFermetureDeLaBase) {
    InstallerValeursAffFamille();
    for (int i = 0; i < kNombreValeursAffFamille; ++i)
        DefinirValeurAffFamille(i, 40 + i);
    ReinitialiserJeuxCouleurs();
    for (int i = 0; i < kNombreValeursAffFamille; ++i)
        EXPECT_EQ(ValeurAffFamille(i), 1) << i;
    DefinirReinitialisationValeursAffFamille(nullptr);
}

}  // namespace
