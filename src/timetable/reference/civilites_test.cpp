// .CIV: the conversions, the civility lookup (record number up to 5, number from 6), the name query, the
// creation refusals and the local reset's default rows.
#include "timetable/reference/civilites.h"

#include <gtest/gtest.h>

#include "i18n/dictionnaire.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/reference/essai_reference_test.h"

namespace {

using namespace essai_reference;
namespace cc = champs_civilite;

class Civilites : public TEssaiReference {
  protected:
    // Inserts a row of that number and name as the network layer does.
    void Inserer(std::int32_t Numero, const std::string& Nom) {
        // Inserts through the table's own DeserialiserArticle, so the row gets the same name bytes
        // a network read would write.
        TNetXi* t = reference::TableReplique(0);
        ASSERT_NE(t, nullptr);
        // The whole row is zeroed first because the conversion fills only the name; the number is
        // set directly here.
        std::memset(UniteCivilites::Table, 0, cc::TailleLigne);
        reference::EcrireI32(UniteCivilites::Table, cc::Numero, Numero);
        const Octets net = Chaine(Nom, 6);
        ASSERT_EQ(t->DeserialiserArticle(net.data(), t->Ligne(), GM_Creation), nullptr);
        // Rows are added in call order, so their record numbers follow that order.
        ASSERT_TRUE(XiAjouter(UniteCivilites::Table));
    }
    std::string NomCourant() {
        return reference::LireChaine(UniteCivilites::Table, cc::Nom, cc::LongueurNom);
    }
};

TEST_F(Civilites, DeclaredAsTNetCiviliteOfSixBytes) {
    auto* t = dynamic_cast<TNetCivilite*>(reference::TableReplique(0));
    ASSERT_NE(t, nullptr);
    // The network record is 6 bytes, not the 10-byte row.
    EXPECT_EQ(t->TailleArticle, 6);
    EXPECT_EQ(t->Nom, ".CIV");
}

TEST_F(Civilites, ConversionsCopyTheNameAndClampItsLength) {
    TNetXi* t = reference::TableReplique(0);
    Octets ligne(cc::TailleLigne, 0), net{3, 'M', 'm', 'e', 0, 0};
    ASSERT_EQ(t->DeserialiserArticle(net.data(), ligne.data(), GM_Creation), nullptr);
    EXPECT_EQ(reference::LireChaine(ligne.data(), cc::Nom, cc::LongueurNom), "Mme");
    // A buffer filled with 0xEE checks that serialising zeroes the two bytes after "Mme".
    Octets retour(6, 0xEE);
    ASSERT_EQ(t->SerialiserArticle(ligne.data(), retour.data(), GM_Modification), nullptr);
    EXPECT_EQ(retour, net);
    // A hostile length byte reads no further than the field.
    const Octets hostile{200, 'A', 'B', 'C', 'D', 'E'};
    ASSERT_EQ(t->DeserialiserArticle(hostile.data(), ligne.data(), GM_Creation), nullptr);
    EXPECT_EQ(reference::LireChaine(ligne.data(), cc::Nom, cc::LongueurNom), "ABCDE");
}

TEST_F(Civilites, LookupTakesUpToFiveAsRecordAndSixOnAsNumber) {
    // These become records 1 to 4, holding numbers 6, 12, 18 and 7.
    Inserer(6, "");
    Inserer(12, "M.");
    Inserer(18, "Mme");
    Inserer(7, "Dr");
    ASSERT_TRUE(ChercherCivilite(3));  // record 3
    EXPECT_EQ(NomCourant(), "Mme");
    ASSERT_TRUE(ChercherCivilite(7));  // number 7, record 4
    EXPECT_EQ(NomCourant(), "Dr");
    EXPECT_EQ(XiNumeroCourant(UniteCivilites::Table), 4u);
    // Failures keep the current row.
    for (std::int32_t v : {0, -1, 5, 8, 13}) {
        EXPECT_FALSE(ChercherCivilite(v)) << v;
        EXPECT_EQ(NomCourant(), "Dr") << v;
    }
    // The network layer's article test is the lookup.
    EXPECT_TRUE(reference::TableReplique(0)->ArticleExiste(12));
    EXPECT_EQ(NomCivilite(18), "Mme");
    EXPECT_EQ(NomCivilite(24), "");
    EXPECT_EQ(NomCourant(), "M.");  // ArticleExiste left 12 current; NomCivilite kept it
}

TEST_F(Civilites, CreationCutsTheNameAndRefusesADuplicate) {
    // Local mode: the name is cut to 5 characters and the row gets number 6; the next creation
    // gets 12.
    ASSERT_TRUE(CreerCivilite("Madame"));
    EXPECT_EQ(NomCourant(), "Madam");
    EXPECT_EQ(reference::LireI32(UniteCivilites::Table, cc::Numero), 6);
    ASSERT_TRUE(CreerCivilite("M."));
    EXPECT_EQ(reference::LireI32(UniteCivilites::Table, cc::Numero), 12);
    EXPECT_EQ(Signaux, 2);
    // The cut name "Madam" is already there, so the unique key refuses it: no signal is sent and
    // no row is added.
    EXPECT_FALSE(CreerCivilite("Madame et monsieur"));
    EXPECT_EQ(Signaux, 2);
    EXPECT_EQ(XiNombreArticles(UniteCivilites::Table), 2u);
}

// The French module supplies the translations. Two resets must still leave exactly four rows,
// listed in number-key order with the empty name first.
TEST_F(Civilites, LocalResetCreatesTheFourDefaultsOnce) {
    TModuleFrancais module;
    ASSERT_TRUE(module.Installe);
    std::vector<std::string> attendus{""};
    for (const char* cle : {"VelCivilite/DefautM", "VelCivilite/DefautMlle", "VelCivilite/DefautMme"}) {
        std::string t;
        Traduire(cle, t);
        attendus.push_back(t.substr(0, 5));
    }
    ReinitialiserCivilites();
    ReinitialiserCivilites();  // names present: nothing more
    std::vector<std::string> noms;
    for (bool ok = XiPremier(UniteCivilites::Table, cc::CleNumero); ok;
         ok = XiSuivant(UniteCivilites::Table, cc::CleNumero))
        noms.push_back(NomCourant());
    EXPECT_EQ(noms, attendus);
    EXPECT_EQ(noms, (std::vector<std::string>{"", "M.", "Mlle", "Mme"}));
}

}  // namespace
