// .CAL: the network record before and from 5.0.99, the row clear, the local reset and creation (with and
// without a model, the refusals).
#include "timetable/reference/calendriers.h"

#include <gtest/gtest.h>

#include "timetable/reference/champs_reference.h"
#include "timetable/reference/essai_reference_test.h"

namespace {

using namespace essai_reference;
namespace ck = champs_calendrier;
using reference::LireChaine;

class Calendriers : public TEssaiReference {
  protected:
    // Reads the name of the table's current row.
    std::string Nom() { return LireChaine(UniteCalendriers::Table, ck::Nom, ck::LongueurNom); }
};

// The 100 bytes hold the values 1 to 100, so a shift in the offset of any field would show in the
// comparisons.
Octets Suite() {
    Octets o(100);
    for (std::size_t i = 0; i < o.size(); ++i)
        o[i] = static_cast<std::uint8_t>(i + 1);
    return o;
}

TEST_F(Calendriers, NetworkRecordBeforeAndFrom5099) {
    struct TCas {
        TypeVersion V;
        std::int32_t Taille;
        std::size_t Nom;
    };
    // Version 5.0.98 gives a 111-byte record with an 11-byte name field, and 5.0.99 gives 131
    // bytes with a 31-byte field.
    for (const TCas& c : {TCas{Version(5, 0, 98), 111, 11}, TCas{Version(5, 0, 99), 131, 31}}) {
        SCOPED_TRACE(c.Taille);
        Ouvrir(c.V);
        ASSERT_EQ(reference::TableReplique(2)->TailleArticle, c.Taille);
        Octets net = Chaine("Semestres", c.Nom);
        const Octets suite = Suite();
        net.insert(net.end(), suite.begin(), suite.end());
        Octets ligne(ck::TailleLigne, 0);
        ASSERT_TRUE(UniteCalendriers::NetVersLigne(net.data(), ligne.data(), 0, GM_Creation));
        EXPECT_EQ(LireChaine(ligne.data(), ck::Nom, ck::LongueurNom), "Semestres");
        EXPECT_EQ(0, std::memcmp(ligne.data() + ck::Domaines, suite.data(), 100));
        // The 0xEE fill makes the comparison check that every byte of the record is written.
        Octets retour(static_cast<std::size_t>(c.Taille), 0xEE);
        ASSERT_TRUE(UniteCalendriers::LigneVersNet(ligne.data(), retour.data(), 0, GM_Modification));
        EXPECT_EQ(retour, net);
    }
    // An old record's name is cut to 10 on writing.
    Ouvrir(Version(5, 0, 98));
    Octets ligne(ck::TailleLigne, 0), retour(111, 0);
    reference::EcrireChaine(ligne.data(), ck::Nom, ck::LongueurNom, "Calendrier annuel");
    ASSERT_TRUE(UniteCalendriers::LigneVersNet(ligne.data(), retour.data(), 0, GM_Modification));
    // The 17-character name, Calendrier annuel, comes out as its first 10 characters.
    EXPECT_EQ(LireChaine(retour.data(), 0, 10), "Calendrier");
}

TEST_F(Calendriers, LocalResetGivesOneEmptyCalendarWithTheRowClear) {
    ReinitialiserCalendriers();
    // A second reset still leaves one row, so the reset replaces the rows rather than adding to
    // them.
    ReinitialiserCalendriers();
    ASSERT_EQ(XiNombreArticles(UniteCalendriers::Table), 1u);
    ASSERT_TRUE(XiLireNumero(UniteCalendriers::Table, 1));
    EXPECT_EQ(Nom(), "");
    Octets attendu(ck::TailleLigne, 0);
    ViderLigneCalendrier(attendu.data());
    // The comparison starts after the 4-byte number, which the row clear keeps.
    EXPECT_EQ(0, std::memcmp(static_cast<std::uint8_t*>(UniteCalendriers::Table) + 4, attendu.data() + 4,
                             ck::TailleLigne - 4));
    const std::uint8_t* d = static_cast<std::uint8_t*>(UniteCalendriers::Table) + ck::Domaines;
    EXPECT_EQ(0, std::memcmp(d, reference::DomaineSemaines(1, 52).data(), 7));
    // The set at offset 28 (4 × 7) is the fifth one, holding weeks 40 to 52.
    EXPECT_EQ(0, std::memcmp(d + 28, reference::DomaineSemaines(40, 52).data(), 7));
}

TEST_F(Calendriers, CreationFromAModelAndItsRefusals) {
    ASSERT_TRUE(CreerCalendrier("Annuel", 0));
    auto* l = static_cast<std::uint8_t*>(UniteCalendriers::Table);
    l[ck::Bloc] = 0x42;
    l[ck::Octet] = 7;
    ASSERT_TRUE(XiModifier(UniteCalendriers::Table));
    const std::uint32_t modele = XiNumeroCourant(UniteCalendriers::Table);
    ASSERT_TRUE(CreerCalendrier("Un nom bien plus long que trente caracteres", modele));
    // The name is cut to its first 30 characters.
    EXPECT_EQ(Nom(), "Un nom bien plus long que tren");
    // The block and the byte are copied from the model.
    EXPECT_EQ(l[ck::Bloc], 0x42);
    EXPECT_EQ(l[ck::Octet], 7);
    EXPECT_NE(XiNumeroCourant(UniteCalendriers::Table), modele);
    // The two creations gave two signals, and the refusals below add none.
    EXPECT_EQ(Signaux, 2);
    EXPECT_FALSE(CreerCalendrier("Autre", 99));  // no such model
    // The name key finds Annuel equal to annuel, so this creation is refused.
    EXPECT_FALSE(CreerCalendrier("annuel", 0));  // the name is present
    // A refused creation leaves no current row.
    EXPECT_EQ(XiNumeroCourant(UniteCalendriers::Table), 0u);
    EXPECT_EQ(Signaux, 2);
    ASSERT_TRUE(XiLireNumero(UniteCalendriers::Table, modele));
    const std::int32_t numero = reference::LireI32(l, ck::Numero);
    // Reading record 0 clears the current row, so the search must find the calendar on its own.
    XiLireNumero(UniteCalendriers::Table, 0);
    EXPECT_TRUE(ChercherCalendrier(numero));
    EXPECT_EQ(Nom(), "Annuel");
}

}  // namespace
