// Request mode of every course relation and kinship operation against the database-server test peer: the
// code, the parameter and the body sent, the answer's row made current, nothing changed locally, and the
// operation stack balanced.
#include <gtest/gtest.h>

#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/essai_chemin_test.h"
#include "timetable/courses/relations/essai_relations_test.h"
#include "timetable/courses/relations/operations_relations_cours.h"
#include "timetable/curricula/essai_curricula_test.h"
#include "timetable/parameters/parametres_utilisateur.h"

namespace {

using namespace essai_relations;
using Octets = std::vector<std::uint8_t>;

// Joins the request-mode path to the test-row helpers. Each test gets a curricula base of version
// 6.0.7 and processed weeks 1 to 4, which the resource-removal request sends.
class RequetesRelationsCours : public essai_chemin::TEssaiChemin, public TLignesEssai {
  protected:
    void SetUp() override {
        TEssaiChemin::SetUp();
        if (HasFatalFailure()) return;
        B = std::make_unique<essai_curricula::TBaseCurricula>(essai_curricula::Version(6, 0, 7));
        ParametresTraitement().Semaines = Plage(1, 4);
    }
    // Undoes SetUp in reverse order: the processed weeks are cleared before the base is dropped.
    void TearDown() override {
        ParametresTraitement().Semaines = {};
        B.reset();
        TEssaiChemin::TearDown();
    }
    std::unique_ptr<essai_curricula::TBaseCurricula> B;
};

// Builds a request body. Each integer becomes 4 bytes through EncoderFixe32, then all of D's bytes
// follow, then the result is zero-padded or cut to Taille. For example, Corps({}, Semaines({5}),
// 7) keeps only the first 7 week-set bytes.
Octets Corps(std::initializer_list<std::uint32_t> Entiers, const TypeDomaineHebdomadaire& D,
             std::size_t Taille) {
    Octets o;
    for (std::uint32_t e : Entiers) {
        std::uint8_t b[4];
        EncoderFixe32(b, e);
        o.insert(o.end(), b, b + 4);
    }
    o.insert(o.end(), D.Octets.begin(), D.Octets.end());
    o.resize(Taille, 0);
    return o;
}

// Answers are queued only for the two creations and the week change; the other operations are
// expected to send without one. Every request must match in call order, and the local tables must
// be unchanged.
TEST_F(RequetesRelationsCours, EveryOperationSendsItsCodeAndBodyAndChangesNothingLocally) {
    const std::uint32_t prof = Ressource(GR_Enseignant);  // Numero 1001
    const std::uint32_t parent = Cours({.Numero = 700, .Genre = GC_Parent});
    const std::uint32_t enfant = Cours({.Numero = 701, .Genre = GC_Enfant});
    const std::uint32_t rel = Relation(prof, parent, Plage(1, 2));  // Numero 1
    const std::uint32_t lien = Parente(parent, enfant);             // Numero 1
    (void)lien;
    // The answer {1,0,0,0} gives record number 1, which the creation makes current as rel.
    Repondre(kCreerRelationCours, 1, {1, 0, 0, 0});
    Repondre(kModifierDomaineRelationCours, 1, {1, 0, 0, 0});
    Repondre(kCreerRelationParente, 1, {1, 0, 0, 0});

    EXPECT_TRUE(CreerRelationCours(parent, prof, Semaines({3})));
    EXPECT_EQ(RelationCoursCourante(), rel);
    EXPECT_FALSE(CreerRelationCours(parent, 999, Semaines({3})));  // nothing sent
    XiLireNumero(VelRelationCours::Table, rel);
    EXPECT_TRUE(ModifierDomaineRelationCours(Semaines({5})));
    EXPECT_EQ(SupprimerRelationCours(true), 0);
    RendreCoursCourant(parent);
    SupprimerRelationsDuCours(false);
    EXPECT_TRUE(RetirerRessourceDuCours(parent, prof, Semaines({2})));
    ReporterRelationsCours(parent, enfant, Semaines({1}), true);
    EXPECT_TRUE(CreerRelationParente(parent, enfant));
    XiLireNumero(VelRelationParenteCours::Table, 1);
    SupprimerRelationParente();
    SupprimerParentesCours(parent);

    // Valeur carries the record number (1) for operations on one existing row, the course number
    // 700 for whole-course operations, and 0 otherwise. Each boolean argument goes as one byte:
    // true sends {1}, false sends {0}.
    struct TAttendu {
        TypeCodeTraitement Code;
        std::uint32_t Valeur;
        Octets Donnees;
    } attendus[] = {
        {kCreerRelationCours, 0, Corps({700, 1001}, Semaines({3}), 24)},
        {kModifierDomaineRelationCours, 1, Corps({}, Semaines({5}), 7)},
        {kSupprimerRelationCours, 1, {1}},
        {kSupprimerRelationsDuCours, 700, {0}},
        {kRetirerRessourceDuCours, 0,
         [] {
             // The resource removal sends 15 bytes of course, resource and weeks, then the
             // processed weeks 1 to 4, padded to 24.
             Octets o = Corps({700, 1001}, Semaines({2}), 15);
             const TypeDomaineHebdomadaire traitees = Plage(1, 4);
             o.insert(o.end(), traitees.Octets.begin(), traitees.Octets.end());
             o.resize(24, 0);
             return o;
         }()},
        {kReporterRelationsCours, 0,
         [] {
             // The carry-over sends the same 15-byte prefix, then its final flag as one byte.
             Octets o = Corps({700, 701}, Semaines({1}), 15);
             o.push_back(1);
             return o;
         }()},
        {kCreerRelationParente, 0, Corps({700, 701}, {}, 8)},
        {kSupprimerRelationParente, 1, {}},
        {kSupprimerParentesDuCours, 700, {}},
    };
    const auto r = Requetes();
    ASSERT_EQ(r.size(), std::size(attendus));
    for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i]->Requete, attendus[i].Code) << i;
        EXPECT_EQ(r[i]->Valeur, attendus[i].Valeur) << i;
        EXPECT_EQ(r[i]->Donnees, attendus[i].Donnees) << i;
    }
    // One relation and one kinship remain, exactly as created before the requests.
    EXPECT_EQ(XiNombreArticles(VelRelationCours::Table), 1u);
    EXPECT_EQ(XiNombreArticles(VelRelationParenteCours::Table), 1u);
    EXPECT_TRUE(Signaux.empty());
}

// A zero answer makes the creation return false after exactly one request is sent, and nothing is
// added locally.
TEST_F(RequetesRelationsCours, ARefusedRequestAnswersFalse) {
    const std::uint32_t prof = Ressource(GR_Enseignant);
    const std::uint32_t c = Cours({});
    Repondre(kCreerRelationCours, 0);
    EXPECT_FALSE(CreerRelationCours(c, prof, Semaines({1})));
    EXPECT_EQ(Requetes().size(), 1u);
    EXPECT_EQ(XiNombreArticles(VelRelationCours::Table), 0u);
}

}  // namespace
