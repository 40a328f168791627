/*
 * Tests the identifier helpers and the identification manager. Fresh identifiers carry the GUID
 * version bits and differ from each other, comparison orders two signed little-endian halves, and
 * the stream form is one 16-byte block. Registering assigns, keeps, replaces and clears
 * identifiers. TObjetReseauEssai is a minimal IObjetReseau whose identifier is a public field that
 * the tests set and read directly.
 */
#include "clientserver/network/objet_reseau.h"

#include <gtest/gtest.h>

#include <memory>

#include "clientserver/network/essai_reseau_test.h"
#include "clientserver/network/gestionnaire_identification_reseau.h"
#include "foundation/serialization/custom_serializable.h"

using namespace essai;

namespace {

// The smallest network object: an identifier and nothing else.
class TObjetReseauEssai : public TCustomSerializable, public IObjetReseau {
    TV_DECLARER_CLASSE(TObjetReseauEssai)
    TObjetReseauEssai() = default;
    void SetIdentifiant(const TypeIdentifiantReseau& v) override { Id = v; }
    void GetIdentifiant(TypeIdentifiantReseau& v) override { v = Id; }
    void DeclarerObjets(TDeclarationObjetsReseau*) override {}
    void ParametrerObjets(TDeclarationObjetsReseau*) override {}
    bool GetInterface(const TGUID& iid, void** out) override {
        // IObjetReseau is offered before the base lookup; an object without it is refused by the
        // manager, as the plain TObject in the last test shows.
        return OffrirInterface<IObjetReseau>(this, iid, out) || TCustomSerializable::GetInterface(iid, out);
    }
    TypeIdentifiantReseau Id{};
};
TV_DEFINIR_CLASSE(TObjetReseauEssai, TCustomSerializable)

TypeIdentifiantReseau Id(std::initializer_list<uint8_t> octets) {
    // Copies the given values into the leading bytes, byte 0 first; it takes at most 16 values.
    TypeIdentifiantReseau id;
    size_t i = 0;
    for (uint8_t o : octets)
        id.Octets[i++] = o;
    return id;
}

using ObjetReseau = EssaiReseau;

TEST_F(ObjetReseau, NewIdentifiersAreVersionFourAndNeverNull) {
    const TypeIdentifiantReseau a = NouvelIdentifiantReseau();
    const TypeIdentifiantReseau b = NouvelIdentifiantReseau();
    EXPECT_FALSE(EstIdentifiantNul(a));
    // The two draws are expected to differ; with 122 random bits, a collision is treated as
    // impossible.
    EXPECT_NE(a, b);
    // Byte 7's high nibble is the version, 4; byte 8 masked with 0xC0 must give 0x80, which means
    // its top bits are 10.
    EXPECT_EQ(a.Octets[7] & 0xF0, 0x40);
    EXPECT_EQ(a.Octets[8] & 0xC0, 0x80);
}

TEST_F(ObjetReseau, IdentifiersCompareAsTwoSignedHalves) {
    struct Cas {
        TypeIdentifiantReseau a, b;
        int8_t attendu;
    };
    // In the little-endian case below, the first halves are 2 and 1 + 1*256 = 257, so a sorts
    // first although its byte 0 is larger.
    const TypeIdentifiantReseau base = Id({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    TypeIdentifiantReseau dernier = base;
    dernier.Octets[15] = 17;
    const Cas cas[] = {
        {base, base, 0},
        {base, dernier, -1},  // only the last byte differs
        {dernier, base, 1},
        // The first half is signed: 0x80 in its top byte is negative, so it sorts first.
        {Id({0, 0, 0, 0, 0, 0, 0, 0x80}), Id({0, 0, 0, 0, 0, 0, 0, 0x7F}), -1},
        // Equal first halves: the second half decides, signed as well.
        {Id({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF}), Id({1, 0, 0, 0, 0, 0, 0, 0, 1}), -1},
        // Little-endian: byte 0 is the lowest byte of the first half.
        {Id({2}), Id({1, 1}), -1},
    };
    // Each case is checked with its identifiers in the given order, so the sign matters: -1 means
    // a sorts before b.
    for (const Cas& c : cas)
        EXPECT_EQ(ComparerIdentifiantsReseau(c.a, c.b), c.attendu);
}

TEST_F(ObjetReseau, AnIdentifierIsOneBlockOfSixteenBytes) {
    const TypeIdentifiantReseau id = NouvelIdentifiantReseau();
    TBinaryFormatter binaire(nullptr, nullptr, false);
    EcrireIdentifiantReseau(binaire, id);
    EXPECT_EQ(Contenu(binaire), Identifiant(id));
    TBinaryFormatterWithSize avecTaille(nullptr, nullptr, false);
    EcrireIdentifiantReseau(avecTaille, id);
    EXPECT_EQ(Contenu(avecTaille), Entier(16) + Identifiant(id));
    auto lecteur = Lecteur<TBinaryFormatterWithSize>(Contenu(avecTaille));
    TypeIdentifiantReseau lu;
    LireIdentifiantReseau(*lecteur, lu);
    EXPECT_EQ(lu, id);
}

TEST_F(ObjetReseau, RegisteringGivesANullIdentifierAFreshOneAndKeepsItAfterwards) {
    TObjetReseauEssai objet;
    // Registering an object whose identifier is null gives it a new one, which is read back here
    // from the field.
    ASSERT_TRUE(TGestionnaireIdentificationReseau::Enregistrer(&objet));
    const TypeIdentifiantReseau id = objet.Id;
    EXPECT_FALSE(EstIdentifiantNul(id));
    EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(id), &objet);
    // A second registration of the same object keeps the identifier it already has.
    ASSERT_TRUE(TGestionnaireIdentificationReseau::Enregistrer(&objet));
    EXPECT_EQ(objet.Id, id);
    EXPECT_TRUE(TGestionnaireIdentificationReseau::Retirer(&objet));
    // Withdrawing clears the object's identifier and removes it from lookup.
    EXPECT_TRUE(EstIdentifiantNul(objet.Id));
    EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(id), nullptr);
}

TEST_F(ObjetReseau, ASecondObjectUnderTheSameIdentifierReplacesTheFirst) {
    TObjetReseauEssai premier, second;
    ASSERT_TRUE(TGestionnaireIdentificationReseau::Enregistrer(&premier));
    const TypeIdentifiantReseau id = premier.Id;
    // Copying the identifier gives two objects the same key; the lookup then answers the one
    // registered later.
    second.Id = id;
    ASSERT_TRUE(TGestionnaireIdentificationReseau::Enregistrer(&second));
    EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(id), &second);
    // The first one is no longer the registered one: False, and its identifier is cleared all the same.
    EXPECT_FALSE(TGestionnaireIdentificationReseau::Retirer(&premier));
    EXPECT_TRUE(EstIdentifiantNul(premier.Id));
    EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(id), &second);
    EXPECT_TRUE(TGestionnaireIdentificationReseau::Retirer(&second));
}

TEST_F(ObjetReseau, WithdrawingWithANullIdentifierOrWithoutTheInterfaceAnswersFalse) {
    TObjetReseauEssai objet;
    TObjetReseauEssai autre;
    ASSERT_TRUE(TGestionnaireIdentificationReseau::Enregistrer(&autre));
    // An object never registered, whose identifier is still null, is refused without raising.
    EXPECT_FALSE(TGestionnaireIdentificationReseau::Retirer(&objet));
    EXPECT_TRUE(EstIdentifiantNul(objet.Id));
    TObject simple;
    // A TObject that does not answer IObjetReseau can be neither registered nor withdrawn.
    EXPECT_FALSE(TGestionnaireIdentificationReseau::Enregistrer(&simple));
    EXPECT_FALSE(TGestionnaireIdentificationReseau::Retirer(&simple));
    // Looking up the null identifier finds nothing, even while another object is registered.
    EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(IdentifiantReseauNul), nullptr);
    // Withdraws the other stack object so that no pointer to it stays registered after the test.
    EXPECT_TRUE(TGestionnaireIdentificationReseau::Retirer(&autre));
}

}  // namespace
