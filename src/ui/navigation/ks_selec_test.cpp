/*
 * Tests the pick-list dialog TKSSelec by attaching a fake window and passing a scripted provider,
 * both of which record every call in Appels. Each test compares those call sequences and the
 * dialog's result codes. The cases cover the modal, detached and own-loop ways of running, the
 * validate and reload paths, check-mode clicks, list selection, focus loss, text search through
 * handler functions, column widths, and a decorator frame that docks the dialog.
 */
#include "ui/navigation/ks_selec.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <stdexcept>
#include <string>
#include <vector>

#include "ui/navigation/deco_selec.h"

using namespace selec;

namespace {

// A window that records what the dialog asks of it; its loops run the test's script.
class FenetreSelecEssai : public IFenetreSelec {
  public:
    std::vector<std::string> Appels;
    std::function<void()> PendantModal;
    std::vector<std::function<bool()>> Messages;  // one per TraiterMessages call; none left: application ends

    void AutoriserRedimensionnement(bool a) override { Appels.push_back(a ? "redimensionnable" : "fixe"); }
    void MontrerModal() override {
        Appels.push_back("modal");
        // The script runs inside MontrerModal, so a test can press buttons while the dialog is in
        // its modal call, as a user would during a real modal loop.
        if (PendantModal) PendantModal();
    }
    void Montrer() override { Appels.push_back("montrer"); }
    // The entry is removed before it runs, so a script that calls back into the dialog sees the
    // queue already shortened. An empty queue answers false.
    bool TraiterMessages() override {
        Appels.push_back("messages");
        if (Messages.empty()) return false;
        auto m = Messages.front();
        Messages.erase(Messages.begin());
        return m();
    }
    void Fermer() override { Appels.push_back("fermer"); }
    void Liberer() override { Appels.push_back("liberer"); }
    void MettreEnPage() override { Appels.push_back("page"); }
    void Redessiner() override { Appels.push_back("redessiner"); }
    void DonnerFocus(bool v) override { Appels.push_back(v ? "focus valider" : "focus fenetre"); }
    void AncrerCadre(QWidget*, bool police) override {
        Appels.push_back(police ? "ancrer police" : "ancrer");
    }
    void DesancrerCadre(QWidget*) override { Appels.push_back("desancrer"); }
};

// A provider of a fixed number of rows with scripted answers; it records the calls.
class FournisseurSelecEssai : public INotifiableSelec {
  public:
    std::vector<std::string> Appels;
    int Lignes = 3;
    std::vector<std::int32_t> SelectionInitiale;
    bool ArretAuChargement = false, ArretAuRechargement = false, Accepte = true, Cree = false;
    // A ReponseRecherche of -2 leaves the search to the dialog's default one, which
    // TextSearchAndHandlers relies on; ReponseClic 0 leaves a press to the dialog.
    int ReponseClic = 0, ReponseRecherche = -2, Etat = 0;
    bool Selectionnable = true;
    std::vector<std::int32_t> Validee;

    bool Valider(TKSSelec&, const std::vector<std::int32_t>& s) override {
        Appels.push_back("valider");
        Validee = s;
        return Accepte;
    }
    bool Charger(TKSSelec&, std::vector<std::int32_t>& s, bool recharger, int& n) override {
        Appels.push_back(recharger ? "recharger" : "charger");
        // The initial selection is handed over only on the first load, where Appels holds
        // "preparer" then "charger" (size 2). Later plain loads leave the dialog's selection as it
        // is.
        if (!recharger && Appels.size() <= 2) s = SelectionInitiale;
        n = Lignes;
        // The returned flag asks the dialog to stop; first loads and reloads are scripted
        // separately.
        return recharger ? ArretAuRechargement : ArretAuChargement;
    }
    void Preparer(TKSSelec&) override { Appels.push_back("preparer"); }
    int EtatLigne(TKSSelec&, int) override { return Etat; }
    bool Nouveau(TKSSelec&) override {
        Appels.push_back("nouveau");
        return Cree;
    }
    void SelectionChangee(TKSSelec&, const std::vector<std::int32_t>&) override {
        Appels.push_back("selection");
    }
    bool LigneSelectionnable(TKSSelec&, int, int) override { return Selectionnable; }
    int ClicCellule(TKSSelec&, int, const QRect&, int) override {
        Appels.push_back("clic");
        return ReponseClic;
    }
    int ChercherTexte(TKSSelec&, const QString&) override { return ReponseRecherche; }
};

using VS = std::vector<std::string>;

}  // namespace

TEST(KSSelec, ThreeWaysOfRunning) {
    {  // an abort from the first load answers 3 without showing the window
        FenetreSelecEssai f;
        FournisseurSelecEssai p;
        p.ArretAuChargement = true;
        TKSSelec d({}, nullptr, "Choix");
        d.AttacherFenetre(&f);
        // A stopping first load makes Executer answer 3 before the window is shown, so the window
        // sees only the resize setting ("fixe").
        EXPECT_EQ(d.Executer(&p, kSelecModal), 3);
        EXPECT_EQ(p.Appels, (VS{"preparer", "charger"}));
        EXPECT_EQ(f.Appels, (VS{"fixe"}));
    }
    {  // modal: validated in the loop, or closed without a result (2)
        for (bool valide : {true, false}) {
            FenetreSelecEssai f;
            FournisseurSelecEssai p;
            p.SelectionInitiale = {1};
            TKSSelec d({}, nullptr, "Choix");
            d.AttacherFenetre(&f);
            f.PendantModal = [&] {
                if (valide)
                    d.BoutonValider();
                else
                    d.FenetreFermee();
            };
            // The resizable bit reaches the window first as "redimensionnable"; validating answers
            // 1, and closing the window answers 2.
            EXPECT_EQ(d.Executer(&p, kSelecModal | kSelecRedimensionnable), valide ? 1 : 2);
            EXPECT_EQ(f.Appels.front(), "redimensionnable");
            if (valide) {
                // The validated values are the provider's initial selection, unchanged.
                EXPECT_EQ(p.Validee, (std::vector<std::int32_t>{1}));
            }
        }
    }
    {  // detached: 0 at once; the window frees itself once closed
        FenetreSelecEssai f;
        FournisseurSelecEssai p;
        TKSSelec d({}, nullptr, "Choix");
        d.AttacherFenetre(&f);
        EXPECT_EQ(d.Executer(&p, kSelecDetache), 0);
        EXPECT_EQ(f.Appels, (VS{"fixe", "montrer"}));
        // Closing is a request: the window gets "fermer", and only FenetreFermee leads to
        // "liberer" and result 2 for a detached run.
        d.BoutonFermer();
        d.FenetreFermee();
        EXPECT_EQ(d.ResultatModal(), 2);
        EXPECT_EQ(f.Appels, (VS{"fixe", "montrer", "fermer", "liberer"}));
    }
    {  // own loop: messages until a result, or 3 when the application ends
        FenetreSelecEssai f;
        TKSSelec d({}, nullptr, "Choix");
        d.AttacherFenetre(&f);
        f.Messages = {[] { return true; },
                      [&] {
                          d.BoutonFermer();
                          return true;
                      }};
        // With neither modal nor detached set and no provider, the dialog pumps TraiterMessages
        // itself until a result is set: two messages, then the close gives 2.
        EXPECT_EQ(d.Executer(nullptr, 0), 2);
        EXPECT_EQ(f.Appels, (VS{"fixe", "montrer", "messages", "messages", "fermer"}));

        FenetreSelecEssai f2;
        TKSSelec d2({}, nullptr, "Choix");
        d2.AttacherFenetre(&f2);
        f2.Messages = {[] { return true; }};
        // When the messages run out, TraiterMessages answers false, the run ends with 3, and the
        // window is still closed.
        EXPECT_EQ(d2.Executer(nullptr, 0), 3);
        EXPECT_EQ(f2.Appels.back(), "fermer");
    }
    {  // a dialog runs once
        TKSSelec d({}, nullptr, "Choix");
        FournisseurSelecEssai p;
        p.ArretAuChargement = true;
        d.Executer(&p, kSelecModal);
        // A second Executer on the same dialog throws std::logic_error, even after a run that
        // stopped at once.
        EXPECT_THROW(d.Executer(&p, kSelecModal), std::logic_error);
    }
}

TEST(KSSelec, ValidateAndReloadPaths) {
    struct Cas {
        const char* nom;
        bool accepte, arretChargement;
        int resultat;
        VS appels;
    } cas[] = {
        {"accepted", true, false, 1, {"preparer", "charger", "valider"}},
        {"refused, laid out again", false, false, 0, {"preparer", "charger", "valider", "charger"}},
        {"refused, then the load aborts", false, true, 3, {"preparer", "charger", "valider", "charger"}},
    };
    for (const Cas& c : cas) {
        FenetreSelecEssai f;
        FournisseurSelecEssai p;
        TKSSelec d({}, nullptr, "Choix");
        d.AttacherFenetre(&f);
        EXPECT_EQ(d.Executer(&p, kSelecDetache), 0);
        p.Accepte = c.accepte;
        p.ArretAuChargement = c.arretChargement;
        // Validating calls the provider's Valider. A refusal loads again with "charger" (not a
        // reload) and lays out again. A load that then stops closes with 3.
        d.BoutonValider();
        EXPECT_EQ(d.ResultatModal(), c.resultat) << c.nom;
        EXPECT_EQ(p.Appels, c.appels) << c.nom;
        // Only an accepted validation or a stopping load closes the window; after a refusal the
        // last window call is the layout.
        EXPECT_EQ(f.Appels.back(), c.resultat == 0 ? "page" : "fermer") << c.nom;
    }

    // "Nouveau": nothing created, nothing reloaded; created: reload, selection signalled, layout; a reload
    // asking to stop closes with 3.
    FenetreSelecEssai f;
    FournisseurSelecEssai p;
    TKSSelec d({}, nullptr, "Choix");
    d.AttacherFenetre(&f);
    d.Executer(&p, kSelecDetache | kSelecBoutonNouveau);
    // Nouveau answering false adds nothing after "nouveau": no reload, no selection signal.
    d.BoutonNouveau();
    p.Cree = true;
    p.Lignes = 5;
    // When Nouveau answers true, the dialog reloads, signals the selection and takes the new row
    // count, 5.
    d.BoutonNouveau();
    EXPECT_EQ(p.Appels, (VS{"preparer", "charger", "nouveau", "nouveau", "recharger", "selection"}));
    EXPECT_EQ(d.NombreLignes(), 5);
    EXPECT_EQ(f.Appels.back(), "page");
    p.ArretAuRechargement = true;
    // A reload answering stop ends the run with 3.
    d.BoutonNouveau();
    EXPECT_EQ(d.ResultatModal(), 3);
}

TEST(KSSelec, CheckModeClicks) {
    FenetreSelecEssai f;
    FournisseurSelecEssai p;
    TKSSelec d({}, nullptr, "Choix");
    d.AttacherFenetre(&f);
    d.Executer(&p, kSelecDetache | kSelecCochage | kSelecMultiSelection);
    // Check mode sets click mode and clears multi-selection: 0x0002|0x0008|0x0004 = 0x000E becomes
    // 0x200A.
    EXPECT_EQ(d.Options(), kSelecDetache | kSelecCochage | kSelecModeClic);
    EXPECT_TRUE(d.ValiderActif()) << "click mode keeps Valider enabled on an empty selection";

    // A press offered to the provider and handled ends the click: 2 repaints, 1 reloads.
    p.ReponseClic = 2;
    // The provider answers 2 to the click: the dialog only repaints, and the row is not toggled.
    d.PressionLigne(1, 0, {}, false);
    EXPECT_TRUE(d.Selection().EstVide());
    EXPECT_EQ(f.Appels.back(), "redessiner");
    p.ReponseClic = 1;
    // The provider answers 1: the dialog reloads and then signals the selection.
    d.PressionLigne(1, 0, {}, false);
    EXPECT_EQ(p.Appels.back(), "selection");
    EXPECT_EQ(p.Appels[p.Appels.size() - 2], "recharger");
    p.ReponseClic = 0;

    // Outside the rows, or on a row that is not selectable, nothing happens.
    d.PressionLigne(3, 0, {}, false);
    p.Selectionnable = false;
    d.PressionLigne(1, 0, {}, false);
    EXPECT_TRUE(d.Selection().EstVide());
    p.Selectionnable = true;

    // Press then double press on a row of an empty selection: ticked and validated.
    d.PressionLigne(2, -1, {}, false);
    EXPECT_TRUE(d.LigneCochee(2));
    EXPECT_FALSE(d.LigneCochee(1));
    d.PressionLigne(2, -1, {}, true);
    EXPECT_EQ(d.ResultatModal(), 1);
    EXPECT_EQ(p.Validee, (std::vector<std::int32_t>{2}));
}

TEST(KSSelec, CheckModeDoublePressNeedsAnEmptySelectionBefore) {
    FenetreSelecEssai f;
    FournisseurSelecEssai p;
    // Every row starts ticked by the provider (state 1), so the selection is empty while rows show
    // as ticked.
    p.Etat = kEtatCochee;
    TKSSelec d({}, nullptr, "Choix");
    d.AttacherFenetre(&f);
    d.Executer(&p, kSelecDetache | kSelecCochage);
    EXPECT_TRUE(d.LigneCochee(0)) << "pre-ticked by the provider";
    // Toggling a row in provider state 1 adds the untick mark ~0 (that is, -1), so the selection
    // is no longer empty.
    d.PressionLigne(0, -1, {}, false);
    EXPECT_FALSE(d.LigneCochee(0));
    EXPECT_EQ(d.Selection().Valeurs(), (std::vector<std::int32_t>{~0}));
    // The selection held ~0 before this press, so the following double press does not validate,
    // and the result stays 0.
    d.PressionLigne(1, -1, {}, false);  // the selection was not empty: no validation
    d.PressionLigne(1, -1, {}, true);
    EXPECT_EQ(d.ResultatModal(), 0);
}

TEST(KSSelec, ListSelectionOutsideClickMode) {
    FenetreSelecEssai f;
    FournisseurSelecEssai p;
    TKSSelec d({}, nullptr, "Choix");
    d.AttacherFenetre(&f);
    d.Executer(&p, kSelecDetache | kSelecMultiSelection);
    EXPECT_FALSE(d.ValiderActif());
    // The values are kept sorted, and 7, past the three rows, is not kept; a non-empty selection
    // enables Valider and moves the focus to it.
    d.SelectionListeChangee({2, 0, 7});
    EXPECT_EQ(d.Selection().Valeurs(), (std::vector<std::int32_t>{0, 2}));
    EXPECT_TRUE(d.ValiderActif());
    EXPECT_EQ(f.Appels.back(), "focus valider");
    EXPECT_EQ(p.Appels.back(), "selection");
    // Outside click mode the press is left to the list, so the two selected rows stay as they are.
    d.PressionLigne(1, 0, {}, false);  // not click mode: the list selects, the dialog does not toggle
    EXPECT_EQ(d.Selection().Nombre(), 2);

    // A double click validates when the last request hit a selectable row and neither Shift nor Ctrl is down.
    p.Selectionnable = false;
    // DemandeSelection answers the provider's LigneSelectionnable; after a refused request a
    // double click does not validate.
    EXPECT_FALSE(d.DemandeSelection(1, 0));
    d.DoubleClic(false);
    EXPECT_EQ(d.ResultatModal(), 0);
    p.Selectionnable = true;
    d.DemandeSelection(1, 0);
    // The double click passes true for Shift or Ctrl held, and then it does not validate.
    d.DoubleClic(true);
    EXPECT_EQ(d.ResultatModal(), 0);
    d.DoubleClic(false);
    EXPECT_EQ(d.ResultatModal(), 1);

    // An empty list selection disables Valider again, since click mode is off.
    d.SelectionListeChangee({});
    EXPECT_FALSE(d.ValiderActif());
}

TEST(KSSelec, LosingTheFocusClosesUnlessAsked) {
    // This runs without an attached window. Losing the focus closes with 2 unless
    // kSelecResteOuverte is set; with that bit set the result stays 0.
    for (std::uint16_t o : {std::uint16_t(0), kSelecResteOuverte}) {
        TKSSelec d({}, nullptr, "Choix");
        d.Executer(nullptr, kSelecDetache | o);
        d.PerteFocus();
        EXPECT_EQ(d.ResultatModal(), o ? 0 : 2);
    }
}

TEST(KSSelec, TextSearchAndHandlers) {
    const QString noms[] = {"Albert", "Durand", "Dupont"};
    int hints = 0;
    // The hint handler and the text handler are given; the text handler supplies noms[l] as the
    // search column text. The drawing handler and the second handler are left empty.
    TKSSelecAvecHandlers d(
        [&](TKSSelec&, int c, int l, QString& t) {
            ++hints;
            t = QString("hint %1 %2").arg(c).arg(l);
        },
        {}, [&](TKSSelec&, int, int l, QString& t, int&, QRect&, QBrush*, QFont*, bool) { t = noms[l]; }, {},
        nullptr, "Choix");
    FournisseurSelecEssai p;
    d.Executer(&p, kSelecDetache);
    for (bool ordonnee : {true, false}) {
        d.DefinirRecherche(ordonnee, 0, 0);
        // Ordered: "Albert" sorts below "du", and "Durand" does not, so the answer is 1.
        // Unordered: "Durand" is the first text to start with "du", so again 1.
        EXPECT_EQ(d.AnalyserTexte("du"), 1) << ordonnee;
    }
    EXPECT_EQ(d.AnalyserTexte(""), -1);
    p.ReponseRecherche = 2;
    EXPECT_EQ(d.AnalyserTexte("du"), 2) << "the provider's own search";
    // A provider answer of 9 lies past the three rows, so the search answers -1.
    p.ReponseRecherche = 9;
    EXPECT_EQ(d.AnalyserTexte("du"), -1) << "a row outside the list";

    QString t;
    d.HintCellule(0, 1, t);
    EXPECT_EQ(t, "hint 0 1");
    // With no drawing handler, DessinerCellule answers false.
    EXPECT_FALSE(d.DessinerCellule(0, 0, {}, nullptr, false));

    // With every handler empty, the hint and cell texts come back empty, and kSelecSansRecherche
    // makes the search answer -1.
    TKSSelecAvecHandlers nu({}, {}, {}, {}, nullptr, "Choix");
    nu.Executer(nullptr, kSelecDetache | kSelecSansRecherche);
    t = "x";
    nu.HintCellule(0, 0, t);
    EXPECT_TRUE(t.isEmpty());
    int format = 0;
    QRect r;
    t = "x";
    nu.TexteCellule(0, 0, t, format, r, nullptr, nullptr, false);
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(nu.AnalyserTexte("a"), -1);
}

TEST(KSSelec, WidthsAreNormalisedAndARefusedSizeKeepsThem) {
    TKSSelec d({}, nullptr, "Choix");
    // 5 becomes 10 and -3 becomes -10; 0, 60 and -30 are kept as given.
    d.DefinirLargeursColonnes({5, -3, 0, 60, -30});
    EXPECT_EQ(d.LargeursColonnes(), (std::vector<int>{10, -10, 0, 60, -30}));
    d.DefinirLargeursColonnes({60, -30});
    // Here the fixed width is 30, the share total is 60 and the free width is 200 - 4 = 196, minus
    // 30 = 166, so the 60 share gets all of it: {166, -30}.
    TRepartitionLargeurs r{d.LargeursColonnes(), 0, 200, true, 4, 100};
    EXPECT_TRUE(d.AppliquerLargeurs(r));
    EXPECT_EQ(d.LargeursColonnes(), (std::vector<int>{166, -30}));
    r.Largeurs = {1, 100};
    r.LargeurDonnee = 50;
    // Here the free width is max(50 - 4, 100 - 4) = 96, and the share 1 gets 1 * 96 / 101 = 0,
    // under 10, so the size is refused and the widths are kept.
    EXPECT_FALSE(d.AppliquerLargeurs(r));
    EXPECT_EQ(d.LargeursColonnes(), (std::vector<int>{166, -30}));

    // 25 visible rows with one row and one header row: sized for 2 + 1.
    FournisseurSelecEssai p;
    p.Lignes = 1;
    d.DefinirHauteursEntete({0});
    d.Executer(&p, kSelecDetache);
    // The visible-row count reaches the single row, so the window is sized for max(1, 2) = 2 rows,
    // plus 1 header row: 3.
    EXPECT_EQ(d.LignesDimensionnees(), 3);
}

namespace {

// Only Valider and Charger are overridden; every other provider answer comes from TKSDecoSelec,
// and Lever makes the load throw.
class DecoSelecEssai : public TKSDecoSelec {
  public:
    bool Lever = false;
    bool Valider(TKSSelec&, const std::vector<std::int32_t>&) override { return true; }
    bool Charger(TKSSelec&, std::vector<std::int32_t>&, bool, int& n) override {
        if (Lever) throw std::runtime_error("load");
        n = 2;
        return false;
    }
};

}  // namespace

TEST(KSSelec, DecoratorFrameAnswersAndDocking) {
    DecoSelecEssai cadre;
    TKSSelec d({}, nullptr, "Choix");
    EXPECT_EQ(cadre.EtatLigne(d, 0), 0);
    EXPECT_FALSE(cadre.Nouveau(d));
    EXPECT_TRUE(cadre.LigneSelectionnable(d, 0, 0));
    EXPECT_EQ(cadre.ClicCellule(d, 0, {}, 0), 0);
    EXPECT_EQ(cadre.ChercherTexte(d, "a"), -2);

    FenetreSelecEssai f;
    d.AttacherFenetre(&f);
    f.PendantModal = [&] { d.BoutonValider(); };
    // Afficher docks the dialog (with the font when the last argument is true), runs it modally,
    // and undocks it after the window closes.
    EXPECT_EQ(cadre.Afficher(d, kSelecModal, true), 1);
    // Afficher makes the decorator the dialog's provider.
    EXPECT_EQ(&cadre, d.Fournisseur());
    EXPECT_EQ(f.Appels, (VS{"ancrer police", "fixe", "modal", "fermer", "desancrer"}));

    // Undocked when the execution throws; left docked for a detached window.
    DecoSelecEssai c2;
    c2.Lever = true;
    FenetreSelecEssai f2;
    TKSSelec d2({}, nullptr, "Choix");
    d2.AttacherFenetre(&f2);
    // The exception from Charger passes through Afficher, but the dialog is undocked first.
    EXPECT_THROW(c2.Afficher(d2, kSelecModal, false), std::runtime_error);
    EXPECT_EQ(f2.Appels.back(), "desancrer");

    DecoSelecEssai c3;
    FenetreSelecEssai f3;
    TKSSelec d3({}, nullptr, "Choix");
    d3.AttacherFenetre(&f3);
    // A detached run answers 0 at once and leaves the dialog docked; there is no "desancrer".
    EXPECT_EQ(c3.Afficher(d3, kSelecDetache, false), 0);
    EXPECT_EQ(f3.Appels, (VS{"ancrer", "fixe", "montrer"}));
}
