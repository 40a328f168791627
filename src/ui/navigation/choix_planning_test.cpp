// The server-profile chooser over a user base filled in the test: the filters, the name order, the result
// for a cancelled dialog, the current profile and another one, and a chosen profile that no longer passes.
#include "ui/navigation/choix_planning.h"

#include <gtest/gtest.h>

#include <QTest>

#include <array>
#include <cstring>

#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "foundation/serialization/texte_court_fixe.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/dialogs/messages/pilote_modal_test.h"
#include "ui/lists/skinnee/skin_liste.h"
#include "ui/navigation/fenetre_selec.h"

namespace {

// Profiles 1 "Zeta" (loaded and published), 2 "alpha" (loaded, not published), 3 "Beta" (not loaded).
struct BasePlanningsEssai {
    TBaseUtilisateurs Base;
    // The port text is 49300 plus the profile number. Each name is written as a 32-byte short
    // text, the width that the chooser reads back.
    BasePlanningsEssai() {
        struct P {
            std::int32_t numero;
            const char* nom;
            bool chargee, publiee;
        } profils[] = {{1, "Zeta", true, true}, {2, "alpha", true, false}, {3, "Beta", false, false}};
        for (const P& p : profils) {
            std::array<std::uint8_t, kTailleLigneProfilServeur> l{};
            InitialiserProfilServeur(l.data());
            std::memcpy(l.data() + champs_profil_serveur::Numero, &p.numero, 4);
            EcrireTexteCourtFixe(l.data() + champs_profil_serveur::Nom, 32, p.nom);
            EcrireTexteCourtFixe(l.data() + champs_profil_serveur::Port, 30,
                                 std::to_string(49300 + p.numero));
            l[champs_profil_serveur::Chargee] = p.chargee;
            l[champs_profil_serveur::Publiee] = p.publiee;
            EXPECT_TRUE(Base.CreerLigneProfilServeur(l.data()));
        }
    }
};

// The modal driver hands over the shown widget as a plain QWidget. Any other window throws, so the
// case fails instead of clicking into the wrong widget.
TFenetreSelec& FenetrePlanning(QWidget& w) {
    auto* f = dynamic_cast<TFenetreSelec*>(&w);
    if (!f) throw std::runtime_error("not a pick list");
    return *f;
}

}  // namespace

TEST(ChoixPlanning, FiltersAndNameOrder) {
    BasePlanningsEssai b;
    struct Cas {
        bool nonCharges, enService;
        std::vector<std::int32_t> profils;
    } cas[] = {
        {false, false, {2, 3, 1}},
        {true, false, {3}},
        {false, true, {1}},
    };
    for (const Cas& c : cas) {
        TFrameDecoSelecPlanning cadre(b.Base, c.nonCharges, c.enService);
        TKSSelec d({}, nullptr, "Choix");
        std::vector<std::int32_t> selection;
        int n = 0;
        // Profile 1 is chosen before each load. Where it is listed it sorts last, so the expected
        // selection is the last row. The case that lists only profile 3 must drop both the
        // selection and Choisi.
        cadre.Choisi = 1;
        EXPECT_FALSE(cadre.Charger(d, selection, false, n));
        EXPECT_EQ(cadre.Profils(), c.profils);
        EXPECT_EQ(n, static_cast<int>(c.profils.size()));
        // The chosen profile is selected when listed, else forgotten.
        if (c.profils == std::vector<std::int32_t>{3}) {
            EXPECT_TRUE(selection.empty());
            EXPECT_FALSE(cadre.Choisi.has_value());
        } else {
            EXPECT_EQ(selection,
                      (std::vector<std::int32_t>{static_cast<std::int32_t>(c.profils.size()) - 1}));
        }
        EXPECT_FALSE(d.RechercheOrdonnee());
    }
    // The table's current row is kept across a load and a cell text.
    ASSERT_TRUE(b.Base.PositionnerProfilServeur(3));
    TFrameDecoSelecPlanning cadre(b.Base, false, false);
    TKSSelec d({}, nullptr, "Choix");
    std::vector<std::int32_t> s;
    int n = 0;
    cadre.Charger(d, s, false, n);
    QString texte;
    cadre.TexteCellule(0, 0, texte);
    EXPECT_EQ(texte, "alpha");
    std::int32_t courant;
    std::memcpy(&courant, b.Base.ProfilsServeur() + champs_profil_serveur::Numero, 4);
    EXPECT_EQ(courant, 3);
}

TEST(ChoixPlanning, ChosenProfileOrNone) {
    BasePlanningsEssai b;
    struct Cas {
        const char* nom;
        std::optional<std::int32_t> courant;
        std::function<void(TFenetreSelec&)> action;
        std::optional<std::int32_t> attendu;
    } cas[] = {
        {"another profile", 1,
         [](TFenetreSelec& f) {
             // Typing "be" then Return must land on Beta, profile 3, which differs from the
             // current profile 1 and is therefore answered.
             QTest::keyClicks(&f.ListeChoix().Liste(), "be");
             QTest::keyClick(&f.ListeChoix().Liste(), Qt::Key_Return);
         },
         3},
        {"the current one again", 1,
         [](TFenetreSelec& f) { QTest::keyClick(&f.ListeChoix().Liste(), Qt::Key_Return); }, std::nullopt},
        {"cancelled after choosing another", 1,
         [](TFenetreSelec& f) {
             // Moving to another profile and then pressing Escape must still answer nothing: only
             // validation counts.
             QTest::keyClicks(&f.ListeChoix().Liste(), "al");
             QTest::keyClick(&f.ListeChoix().Liste(), Qt::Key_Escape);
         },
         std::nullopt},
    };
    for (const Cas& c : cas) {
        TPiloteModal pilote;
        // The driver runs the case's action on the window as it opens. Focus goes to the list
        // first so the keys reach it.
        pilote.Ajouter([&](QWidget& w) {
            TFenetreSelec& f = FenetrePlanning(w);
            f.ListeChoix().Liste().setFocus();
            c.action(f);
        });
        EXPECT_EQ(ChoisirPlanning(b.Base, c.courant, QRect(10, 10, 20, 20), false, false), c.attendu)
            << c.nom;
        EXPECT_EQ(pilote.Inattendues(), 0) << c.nom;
    }

    // A chosen profile filtered out: empty selection, "Valider" disabled.
    TPiloteModal pilote;
    // This starts true, so a false afterwards proves the button was actually read as disabled.
    bool valider = true;
    pilote.Ajouter([&](QWidget& w) {
        TFenetreSelec& f = FenetrePlanning(w);
        valider = f.BoutonValider().isEnabled();
        EXPECT_TRUE(f.Dialogue().Selection().EstVide());
        QTest::keyClick(&f.ListeChoix().Liste(), Qt::Key_Escape);
    });
    // With the in-service filter, only profile 1 is listed. The current profile 2 is filtered out,
    // so Charger clears the selection and forgets it, and Escape answers nothing.
    EXPECT_EQ(ChoisirPlanning(b.Base, 2, {}, false, true), std::nullopt);
    EXPECT_FALSE(valider);
}
