// .PAY, .LIE, .MAD: the network records both ways, the place's country (known, unknown), the number of a
// row from its record number, the unique names, the resets without local effect.
#include "timetable/reference/pays.h"

#include <gtest/gtest.h>

#include "timetable/reference/champs_reference.h"
#include "timetable/reference/essai_reference_test.h"

namespace {

using namespace essai_reference;
using reference::LireChaine;
using reference::LireI32;

// Fixture over TEssaiReference whose helpers build network records of the countries (.PAY) and
// places (.LIE) and push one record through a unit's NetVersLigne and XiAjouter.
class Pays : public TEssaiReference {
  protected:
    // Uses the unit's table buffer as the row: it writes Numero at offset 0, decodes Net over it
    // as a creation, then adds the row; the result is the new record number, or 0 when XiAjouter
    // refuses the row.
    template <class U>
    std::uint32_t Inserer(std::int32_t Numero, const Octets& Net) {
        // Clearing the whole row first means any field the decoder does not write starts at zero.
        std::memset(U::Table, 0, U::TailleLigne);
        reference::EcrireI32(U::Table, 0, Numero);
        EXPECT_TRUE(U::NetVersLigne(Net.data(), U::Table, 0, GM_Creation));
        return XiAjouter(U::Table) ? XiNumeroCourant(U::Table) : 0;
    }
    static Octets NetPays(const std::string& Code, const std::string& Nom, const std::string& Nom2) {
        Octets o = Chaine(Code, 4), n = Chaine(Nom, 31), n2 = Chaine(Nom2, 31);
        o.insert(o.end(), n.begin(), n.end());
        o.insert(o.end(), n2.begin(), n2.end());
        return o;
    }
    // Place record: the name in 32 bytes, then the country's number as 4 bytes, so 36 bytes in
    // all.
    static Octets NetLieu(const std::string& Nom, std::int32_t Pays) {
        Octets o = Chaine(Nom, 32);
        Ajouter(o, Pays);
        return o;
    }
};

TEST_F(Pays, RecordsRoundTripAndNamesAreUnique) {
    const Octets fr = NetPays("FR", "France",
                              "R\xE9publique fran\xE7"
                              "aise");
    ASSERT_EQ(fr.size(), 66u);
    const std::uint32_t france = Inserer<UnitePays>(66, fr);
    ASSERT_NE(france, 0u);
    EXPECT_EQ(LireChaine(UnitePays::Table, champs_pays::Nom2, 30),
              "R\xE9publique fran\xE7"
              "aise");
    // Filling with 0xEE shows that LigneVersNet writes every byte, because any byte it skipped
    // would differ from fr.
    Octets retour(66, 0xEE);
    ASSERT_TRUE(UnitePays::LigneVersNet(UnitePays::Table, retour.data(), 0, GM_Modification));
    EXPECT_EQ(retour, fr);
    EXPECT_EQ(Inserer<UnitePays>(132, NetPays("FX", "FRANCE", "Autre")), 0u);  // same name, any case

    // A place's country: the record of the known number, 0 for an unknown one.
    const Octets lyon = NetLieu("Lyon", 66);
    ASSERT_EQ(lyon.size(), 36u);
    ASSERT_NE(Inserer<UniteLieux>(36, lyon), 0u);
    EXPECT_EQ(static_cast<std::uint32_t>(LireI32(UniteLieux::Table, champs_lieu::Pays)), france);
    Octets retourLieu(36, 0xEE);
    ASSERT_TRUE(UniteLieux::LigneVersNet(UniteLieux::Table, retourLieu.data(), 0, GM_Modification));
    EXPECT_EQ(retourLieu, lyon);
    // No country is numbered 999, so the place's country field reads 0.
    const std::uint32_t ailleurs = Inserer<UniteLieux>(72, NetLieu("Ailleurs", 999));
    ASSERT_NE(ailleurs, 0u);
    EXPECT_EQ(LireI32(UniteLieux::Table, champs_lieu::Pays), 0);

    const Octets mad = Chaine("Admission directe", 61);
    ASSERT_NE(Inserer<UniteModalitesAdmission>(61, mad), 0u);
    Octets retourMad(61, 0xEE);
    ASSERT_TRUE(UniteModalitesAdmission::LigneVersNet(UniteModalitesAdmission::Table, retourMad.data(), 0,
                                                      GM_Modification));
    EXPECT_EQ(retourMad, mad);

    // Numbers from record numbers, the current row kept.
    ASSERT_TRUE(XiLireNumero(UniteLieux::Table, ailleurs));
    EXPECT_EQ(NumeroLieu(1), 36);
    EXPECT_EQ(NumeroLieu(9), 0);
    EXPECT_EQ(XiNumeroCourant(UniteLieux::Table), ailleurs);
    EXPECT_EQ(NumeroPays(france), 66);
    EXPECT_EQ(NumeroModaliteAdmission(1), 61);
    EXPECT_EQ(NumeroModaliteAdmission(0), 0);

    // The resets change nothing locally.
    ReinitialiserPays();
    ReinitialiserLieux();
    ReinitialiserModalitesAdmission();
    // The "FRANCE" duplicate was refused, so one country remains; both places remain; Signaux at 0
    // shows the resets signalled nothing.
    EXPECT_EQ(XiNombreArticles(UnitePays::Table), 1u);
    EXPECT_EQ(XiNombreArticles(UniteLieux::Table), 2u);
    EXPECT_EQ(Signaux, 0);
}

}  // namespace
