// The reset operations of the nine tables through the change path: the bare code to the server in request
// mode; locally, nothing but the defaults of the subjects and typologies. And a created row that the
// server's answer names becomes current.
#include "timetable/curricula/vel_apport_matiere.h"
#include "timetable/curricula/vel_cursus.h"
#include "timetable/curricula/vel_matiere.h"
#include "timetable/curricula/vel_relation_apport_periode.h"
#include "timetable/curricula/vel_relation_cursus_module.h"
#include "timetable/curricula/vel_relation_matieres.h"
#include "timetable/curricula/vel_relation_ressource_matiere.h"
#include "timetable/curricula/vel_typologie_cours.h"

#include <gtest/gtest.h>

#include "timetable/curricula/essai_curricula_test.h"

using namespace essai_curricula;

namespace {

// One reset operation: the processing code expected in its request, the reset function, and how
// many signals of that code it raises in local mode.
struct TCasReinitialisation {
    TypeCodeTraitement Code;
    void (*Reinitialiser)();
    size_t SignauxLocaux;
};

// Order matters: the request-mode case compares the i-th sent request with the i-th entry. Locally
// only the typologies (5 signals) and the subjects (2 signals) raise any.
const TCasReinitialisation kCas[] = {
    {0x800d0000, &ReinitialiserTableTypologies, 5},
    {0x800e0000, &ReinitialiserTableMatieres, 2},
    {0x800f0000, &ReinitialiserTableRelationsMatieres, 0},
    {0x80330000, &ReinitialiserTableRessourceMatiere, 0},
    {0x80100000, VelCursus::Reinitialiser, 0},
    {0x80340000, VelModule::Reinitialiser, 0},
    {0x80350000, &ReinitialiserTableCursusModule, 0},
    {0x80160000, &ReinitialiserTableApports, 0},
    {0x80360000, &ReinitialiserTablePeriodes, 0},
};

class Reinitialisations : public TEssaiCurricula {};

// In request mode no reset touches the local tables: no signals are raised and the typology table
// stays empty.
TEST_F(Reinitialisations, RequestModeSendsTheBareCode) {
    for (const TCasReinitialisation& c : kCas)
        c.Reinitialiser();
    const auto r = Requetes();
    ASSERT_EQ(r.size(), std::size(kCas));
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i]->Requete, kCas[i].Code);
        EXPECT_EQ(r[i]->Valeur, 0u);
        EXPECT_TRUE(r[i]->Donnees.empty());
    }
    EXPECT_TRUE(Signaux.empty());
    EXPECT_EQ(XiNombreArticles(VelTypologieCours::Table), 0u);
}

TEST_F(Reinitialisations, LocallyOnlyTheDefaults) {
    ModeLocal(true);
    for (const TCasReinitialisation& c : kCas) {
        Signaux.clear();
        c.Reinitialiser();
        // Signaux is cleared before each reset, so the expected list is SignauxLocaux copies of
        // this case's own code and nothing else.
        EXPECT_EQ(Signaux, std::vector<TypeCodeTraitement>(c.SignauxLocaux, c.Code)) << std::hex << c.Code;
    }
    EXPECT_TRUE(Requetes().empty());
    EXPECT_EQ(XiNombreArticles(VelTypologieCours::Table), 5u);
    EXPECT_EQ(XiNombreArticles(VelMatiere::Table), 1u);
    EXPECT_EQ(XiNombreArticles(VelRelationMatieres::Table), 1u);
}

TEST_F(Reinitialisations, TheAnsweredRowBecomesCurrent) {
    // Rows are created through network orders first. The subject records hold the name at offset
    // 98 in a 31-byte field, and the relation links network numbers 228 and 456.
    B->Creer(curricula::kIndiceTypologies, 28, TEnregistrement(28).Texte(0, 13, "Amphi"));
    B->Creer(curricula::kIndiceMatieres, 228, TEnregistrement(228).Texte(98, 31, "Maths"));
    B->Creer(curricula::kIndiceMatieres, 456, TEnregistrement(228).Texte(98, 31, "Info").Entier(224, 1));
    B->Creer(curricula::kIndiceRelationsMatieres, 8, TEnregistrement(8).Entier(0, 228).Entier(4, 456));
    // Reading record 0 leaves no current row, so a current row after each creation can only come
    // from the answer.
    XiLireNumero(VelMatiere::Table, 0);
    XiLireNumero(VelTypologieCours::Table, 0);
    // Each queued answer names the network number of a row created above: 228, 28 and 8.
    Repondre(kCreerMatiere, 1, {228, 0, 0, 0});
    Repondre(kCreerTypologie, 1, {28, 0, 0, 0});
    Repondre(kCreerRelationMatieres, 1, {8, 0, 0, 0});
    EXPECT_TRUE(CreerMatiere("M", "Maths", false));
    EXPECT_EQ(LigneMatiere()->Numero, 228);
    EXPECT_TRUE(CreerTypologie("Amphi", 1));
    EXPECT_EQ(LigneTypologie()->Numero, 28);
    EXPECT_TRUE(CreerRelationMatieres(NumeroMatiere(228), NumeroMatiere(456)));
    EXPECT_EQ(LigneRelationMatieres()->Numero, 8);
    EXPECT_EQ(InitiauxPendantRequete,
              (std::vector<TypeCodeTraitement>{kCreerMatiere, kCreerTypologie, kCreerRelationMatieres}));
}

}  // namespace
