/*
 * Checks the text forms of verification scopes, verification options and collection options, the
 * set text built from runs of consecutive members, and the behaviour of the option sets and of
 * TOptionsVerification that those texts depend on. Each case compares a text or a value computed
 * by the code against the expected one.
 */
#include "foundation/results/options_verification_chaine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each enumerator gives its own name. A value cast outside its enumeration gives "Inconnu": 2 and
// 255 for a scope, 4 for a verification option, and 4 and 200 for a collection option.
TEST(ChaineVerification, NamesScopesAndOptionsAndAnswersInconnuOutOfRange) {
    struct Cas {
        std::string obtenu, attendu;
    };
    const Cas cas[] = {
        {TChaineVerification::NomPortee(OV_Globale), "OV_Globale"},
        {TChaineVerification::NomPortee(OV_Partielle), "OV_Partielle"},
        {TChaineVerification::NomPortee(static_cast<TypePorteeVerification>(2)), "Inconnu"},
        {TChaineVerification::NomPortee(static_cast<TypePorteeVerification>(255)), "Inconnu"},
        {TChaineVerification::NomOption(OV_AvecCorrection), "OV_AvecCorrection"},
        {TChaineVerification::NomOption(OV_ArretSurErreur), "OV_ArretSurErreur"},
        {TChaineVerification::NomOption(OV_AvecTrace), "OV_AvecTrace"},
        {TChaineVerification::NomOption(OV_AvecMessage), "OV_AvecMessage"},
        {TChaineVerification::NomOption(static_cast<TypeOptionVerification>(4)), "Inconnu"},
        {TChaineCollectable::NomOption(OC_Globale), "OC_Globale"},
        {TChaineCollectable::NomOption(OC_AvecDestruction), "OC_AvecDestruction"},
        {TChaineCollectable::NomOption(OC_AvecTrace), "OC_AvecTrace"},
        {TChaineCollectable::NomOption(OC_AvecMessage), "OC_AvecMessage"},
        {TChaineCollectable::NomOption(static_cast<TypeOptionCollecte>(4)), "Inconnu"},
        {TChaineCollectable::NomOption(static_cast<TypeOptionCollecte>(200)), "Inconnu"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(c.obtenu, c.attendu);
}

// Trace for {OV_AvecCorrection, OV_ArretSurErreur, OV_AvecMessage}: the first two are consecutive
// and form the run "OV_AvecCorrection..OV_ArretSurErreur". OV_AvecTrace is absent, which ends that
// run, and OV_AvecMessage stands alone. A run of two members also takes "..", as the
// {OV_AvecCorrection, OV_ArretSurErreur} case shows.
TEST(ChaineVerification, SetTextGroupsConsecutiveMembersIntoRuns) {
    struct Cas {
        TypeOptionsVerification options;
        const char* attendu;
    };
    const Cas cas[] = {
        {{}, "[]"},
        {TypeOptionsVerification::Toutes(), "[OV_AvecCorrection..OV_AvecMessage]"},
        {{OV_AvecCorrection, OV_AvecTrace}, "[OV_AvecCorrection,OV_AvecTrace]"},
        {{OV_ArretSurErreur}, "[OV_ArretSurErreur]"},
        {{OV_AvecCorrection, OV_ArretSurErreur}, "[OV_AvecCorrection..OV_ArretSurErreur]"},
        {{OV_AvecCorrection, OV_AvecMessage}, "[OV_AvecCorrection,OV_AvecMessage]"},
        {{OV_AvecCorrection, OV_ArretSurErreur, OV_AvecMessage},
         "[OV_AvecCorrection..OV_ArretSurErreur,OV_AvecMessage]"},
        {{OV_ArretSurErreur, OV_AvecTrace, OV_AvecMessage}, "[OV_ArretSurErreur..OV_AvecMessage]"},
        {{OV_AvecCorrection, OV_AvecTrace, OV_AvecMessage},
         "[OV_AvecCorrection,OV_AvecTrace..OV_AvecMessage]"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TChaineVerification::EnsembleEnChaine(c.options), c.attendu) << c.attendu;

    EXPECT_EQ(TChaineCollectable::EnsembleEnChaine({OC_Globale, OC_AvecTrace, OC_AvecMessage}),
              "[OC_Globale,OC_AvecTrace..OC_AvecMessage]");
    EXPECT_EQ(TChaineCollectable::EnsembleEnChaine({OC_AvecDestruction}), "[OC_AvecDestruction]");
    EXPECT_EQ(TChaineCollectable::EnsembleEnChaine({}), "[]");
}

TEST(OptionsVerification, SetsHoldOnlyTheFourValuesOfTheirEnumeration) {
    // DeOctet keeps only the four low bits: 0xFF gives the same set as Toutes, whose byte is 0x0F.
    EXPECT_EQ(TypeOptionsVerification::DeOctet(0xFF), TypeOptionsVerification::Toutes());
    EXPECT_EQ(TypeOptionsVerification::Toutes().Octet, 0x0F);
    // A value outside the enumeration is not stored. The set stays empty and does not report
    // containing that value.
    const TypeOptionsCollecte horsLimites{static_cast<TypeOptionCollecte>(5)};
    EXPECT_TRUE(horsLimites.Vide());
    EXPECT_FALSE(horsLimites.Contient(static_cast<TypeOptionCollecte>(5)));

    const TypeOptionsVerification a{OV_AvecCorrection, OV_AvecTrace};
    const TypeOptionsVerification b{OV_AvecTrace, OV_AvecMessage};
    // Here + is the union, - the difference and * the intersection. With a={Correction,Trace} and
    // b={Trace,Message}, a-b is {Correction} and a*b is {Trace}.
    EXPECT_EQ(a + b, (TypeOptionsVerification{OV_AvecCorrection, OV_AvecTrace, OV_AvecMessage}));
    EXPECT_EQ(a - b, TypeOptionsVerification{OV_AvecCorrection});
    EXPECT_EQ(a * b, TypeOptionsVerification{OV_AvecTrace});
    EXPECT_TRUE((a * TypeOptionsVerification{OV_ArretSurErreur}).Vide());
}

TEST(OptionsVerification, ARunStartsWithoutStopAndCanBeTemporary) {
    // The scope and options come back as given and Arret starts false. In these two cases
    // EstTemporaire follows the third argument.
    TOptionsVerification options(OV_Partielle, {OV_AvecTrace}, false);
    EXPECT_EQ(options.Portee, OV_Partielle);
    EXPECT_EQ(options.Options, TypeOptionsVerification{OV_AvecTrace});
    EXPECT_FALSE(options.Arret);
    EXPECT_FALSE(options.EstTemporaire());
    auto* temporaire = new TOptionsVerification(OV_Globale, {}, true);
    EXPECT_TRUE(temporaire->EstTemporaire());
    delete temporaire;  // leaves the collector's list on its way out
}

}  // namespace
