// The user rights: the Boolean/bit table, the conversions and the widening of an old set, the masks by
// profile kind, and the rights of the current and of the logged-in user over test user tables.
#include "timetable/global/autorisations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "dataengines/xi/xi.h"
#include "foundation/results/puits_erreurs.h"
#include "i18n/dictionnaire.h"
#include "timetable/global/essai_autorisations_test.h"

namespace {

namespace cpu = champs_profil_utilisateur;

// Returns the indices of the Booleans set to 1, so expectations can be written as sets of Boolean
// indices.
std::set<int> Accordes(const TypeBooleensAutorisations& b) {
    std::set<int> s;
    for (int i = 0; i < kNombreBooleensAutorisations; ++i)
        if (b[static_cast<std::size_t>(i)] != 0) s.insert(i);
    return s;
}

// Returns the inclusive range a to b.
std::set<int> Plage(int a, int b) {
    std::set<int> s;
    for (int i = a; i <= b; ++i)
        s.insert(i);
    return s;
}

// Returns the union of two sets; the left set is taken by value and extended.
std::set<int> operator+(std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Builds a set from the given bits; any bit outside 0 to 255 is dropped by AjouterBitAutorisation.
TypeEnsembleAutorisations Ensemble(std::initializer_list<int> Bits) {
    TypeEnsembleAutorisations e{};
    for (int b : Bits)
        AjouterBitAutorisation(e, b);
    return e;
}

// Setting each Boolean alone yields exactly its own bit. Collecting 42 distinct bits proves that
// no two Booleans share one; the table of cases spot-checks the order.
TEST(Autorisations, EachBooleanHasItsBit) {
    std::set<int> bits;
    for (int i = 0; i < kNombreBooleensAutorisations; ++i) {
        TypeBooleensAutorisations b{};
        b[static_cast<std::size_t>(i)] = 1;
        TypeEnsembleAutorisations e{};
        BooleensVersAutorisations(b, e);
        EXPECT_EQ(e, Ensemble({kBitsAutorisations[static_cast<std::size_t>(i)]})) << i;
        bits.insert(kBitsAutorisations[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(bits.size(), 42u);  // one bit each
    struct TCas {
        int Booleen, Bit;
    };
    for (const TCas& c : {TCas{0, 1}, TCas{4, 5}, TCas{5, 100}, TCas{6, 102}, TCas{7, 101}, TCas{8, 50},
                          TCas{11, 53}, TCas{12, 6}, TCas{33, 27}, TCas{34, 33}, TCas{35, 28}, TCas{36, 103},
                          TCas{37, 29}, TCas{40, 32}, TCas{41, 54}})
        EXPECT_EQ(kBitsAutorisations[static_cast<std::size_t>(c.Booleen)], c.Bit) << c.Booleen;
}

// Boolean 41 is bit 54; without it the widening would add bits and the round trip would fail.
// Boolean i takes bit i%32 of the seed, so Booleans 32 to 41 repeat seed bits 0 to 9.
TEST(Autorisations, BooleansRoundTripWhenBoolean41IsSet) {
    for (std::uint32_t graine : {1u, 7u, 12345u, 0xFFFFFFFFu}) {
        TypeBooleensAutorisations b{};
        for (int i = 0; i < kNombreBooleensAutorisations; ++i)
            b[static_cast<std::size_t>(i)] = (graine >> (i % 32)) & 1 ? 1 : 0;
        b[41] = 1;
        TypeEnsembleAutorisations e{};
        BooleensVersAutorisations(b, e);
        TypeBooleensAutorisations retour{};
        AutorisationsVersBooleens(e, retour);
        EXPECT_EQ(retour, b) << graine;
    }
}

// The widening of an empty set gives these Booleans: bits 6 to 23 map to Booleans 12 to 29, bit 26
// to 32, bits 30 to 32 to 38 to 40, bit 54 to 41 and bit 103 to 36. Bit 1 adds Boolean 0 and,
// through bits 27 and 33, Booleans 33 and 34. Bit 2 adds Boolean 1 and, through bits 24 and 25,
// Booleans 30 and 31.
TEST(Autorisations, ASetWithoutBit54IsWidened) {
    TypeBooleensAutorisations b{};
    const std::set<int> elargis = Plage(12, 29) + std::set<int>{32, 36, 38, 39, 40, 41};
    AutorisationsVersBooleens(Ensemble({}), b);
    EXPECT_EQ(Accordes(b), elargis);
    AutorisationsVersBooleens(Ensemble({1}), b);
    EXPECT_EQ(Accordes(b), (elargis + std::set<int>{0, 33, 34}));
    AutorisationsVersBooleens(Ensemble({2}), b);
    EXPECT_EQ(Accordes(b), (elargis + std::set<int>{1, 30, 31}));
    AutorisationsVersBooleens(Ensemble({2, 54}), b);  // a detailed set: as it is
    EXPECT_EQ(Accordes(b), (std::set<int>{1, 41}));
}

// Every test starts with fresh user operations and connected server profile 5. TearDown also puts
// back the test context of the rights.
class AutorisationsUtilisateurs : public ::testing::Test {
  protected:
    void SetUp() override {
        ReinitialiserOperationsUtilisateurs();
        DefinirProfilServeurConnecte(5);
    }
    void TearDown() override {
        ReinitialiserOperationsUtilisateurs();
        RetablirContexteAutorisationsEssai();
    }
    // A user profile row of that number, name, kind and rights.
    void Profil(std::int32_t Numero, const std::string& Nom, std::uint8_t Genre,
                const TypeEnsembleAutorisations& Droits) {
        std::uint8_t l[kTailleProfilUtilisateur] = {};
        std::memcpy(l + cpu::Numero, &Numero, 4);
        l[cpu::Nom] = static_cast<std::uint8_t>(Nom.size());
        std::memcpy(l + cpu::Nom + 1, Nom.data(), Nom.size());
        l[cpu::Genre] = Genre;
        std::memcpy(l + cpu::Droits, Droits.data(), Droits.size());
        ASSERT_TRUE(Base.CreerLigneProfilUtilisateur(l));
    }
    void Utilisateur(std::int32_t Numero, const std::string& Code) {
        TUtilisateur u;
        u.Numero = Numero;
        u.Code = Code;
        u.Nom = "Nom " + Code;
        u.Identifiant = "id" + Code;
        ASSERT_TRUE(Base.CreerLigneUtilisateur(u));
    }
    // The four 32-bit fields of the assignment row are, in order: its number, the server profile,
    // the user profile and the user.
    void Affectation(std::int32_t Numero, std::int32_t ProfilServeur, std::int32_t Profil,
                     std::int32_t Util) {
        std::uint8_t l[kTailleAffectation] = {};
        for (auto [d, v] : {std::pair{0, Numero}, {4, ProfilServeur}, {8, Profil}, {12, Util}})
            std::memcpy(l + d, &v, 4);
        ASSERT_TRUE(Base.CreerLigneAffectation(l));
    }
    TBaseUtilisateurs Base;
};

// With no profile, the default rights under the modification mask give bits 1 to 33 and 50 to 54.
// This omits bits 100 to 103, that is, Booleans 5, 6, 7 and 36. Bit 54 is present, so no widening
// happens.
TEST_F(AutorisationsUtilisateurs, TheCurrentProfileIsMaskedByItsKind) {
    TypeBooleensAutorisations b{};
    LireAutorisationsUtilisateur(Base, b);  // no profile: every right the modification mask keeps
    const std::set<int> modification = Plage(0, 4) + Plage(8, 35) + Plage(37, 41);
    EXPECT_EQ(Accordes(b), modification);

    // A consultation profile with every right keeps only the consultation mask: bits 50 to 54 and
    // 100 to 103, which are Booleans 5 to 11, 36 and 41.
    Profil(1, "Consultation", kGenreProfilConsultation, AutorisationsParDefaut());
    ASSERT_TRUE(Base.ChercherProfilUtilisateurParNumero(1));
    LireAutorisationsUtilisateur(Base, b);
    EXPECT_EQ(Accordes(b), (Plage(5, 11) + std::set<int>{36, 41}));

    // Without bit 54 the widening comes after the mask.
    Profil(2, "Ancien", kGenreProfilConsultation, Ensemble({100, 2}));
    ASSERT_TRUE(Base.ChercherProfilUtilisateurParNumero(2));
    LireAutorisationsUtilisateur(Base, b);
    EXPECT_EQ(Accordes(b), (Plage(12, 29) + std::set<int>{5, 32, 36, 38, 39, 40, 41}));

    Profil(3, "Modification", kGenreProfilModification, AutorisationsParDefaut());
    ASSERT_TRUE(Base.ChercherProfilUtilisateurParNumero(3));
    LireAutorisationsUtilisateur(Base, b);
    EXPECT_EQ(Accordes(b), modification);  // 5, 6, 7 and 36 only for consultation profiles

    // Stored through the server: without a connection nothing is sent and the answer is False.
    EXPECT_FALSE(EnregistrerAutorisationsProfil(Base, b));
    // After positioning on number 0 there is no current profile row, so the early check answers
    // False.
    XiLireNumero(Base.ProfilsUtilisateurs(), 0);
    EXPECT_FALSE(EnregistrerAutorisationsProfil(Base, b));
}

// The rights read from a profile row without a position are those of the same profile made current, over
// the same profiles (and no profile: nullptr as no current row); the current row stays where it was.
TEST_F(AutorisationsUtilisateurs, AProfileRowGivesTheCurrentProfilesRights) {
    // Profile 4 is of a kind other than consultation, so its bits {3, 54, 100} go through the
    // modification mask and keep only 3 and 54.
    Profil(1, "Consultation", kGenreProfilConsultation, AutorisationsParDefaut());
    Profil(2, "Ancien", kGenreProfilConsultation, Ensemble({100, 2}));
    Profil(3, "Modification", kGenreProfilModification, AutorisationsParDefaut());
    Profil(4, "Administration", kGenreProfilAdministration, Ensemble({3, 54, 100}));
    TypeBooleensAutorisations courant{}, ligne{};
    XiLireNumero(Base.ProfilsUtilisateurs(), 0);
    LireAutorisationsUtilisateur(Base, courant);
    LireAutorisationsProfil(nullptr, ligne);
    EXPECT_EQ(ligne, courant);
    for (std::int32_t n = 1; n <= 4; ++n) {
        ASSERT_TRUE(Base.ChercherProfilUtilisateurParNumero(n));
        LireAutorisationsUtilisateur(Base, courant);
        ASSERT_TRUE(Base.ChercherProfilUtilisateurParNumero(5 - n));
        const std::uint32_t avant = XiNumeroCourant(Base.ProfilsUtilisateurs());
        LireAutorisationsProfil(Base.ProfilUtilisateurLu(n), ligne);
        EXPECT_EQ(ligne, courant) << n;
        EXPECT_EQ(XiNumeroCourant(Base.ProfilsUtilisateurs()), avant) << n;
    }
}

// Assignment 9 gives user 2 profile 2 on server profile 5, the connected one. User 3's only
// assignment is on server profile 6 and is therefore ignored.
TEST_F(AutorisationsUtilisateurs, TheLoggedInUserOnTheConnectedServerProfile) {
    std::string administration;
    Traduire("GroupeUtilisateursAdministration", administration);
    Profil(1, administration, kGenreProfilAdministration, Ensemble({3, 54}));
    Profil(2, "Consultation", kGenreProfilConsultation, Ensemble({100, 54}));
    Utilisateur(1, std::string(kCodeSuperviseur));
    Utilisateur(2, "CON");
    Utilisateur(3, "SAN");
    Affectation(9, 5, 2, 2);
    Affectation(10, 6, 1, 3);  // another server profile
    TypeBooleensAutorisations b{};
    const std::set<int> modification = Plage(0, 4) + Plage(8, 35) + Plage(37, 41);
    struct TCas {
        const char* Code;
        std::set<int> Attendu;
    };
    // Empty code gives the modification mask. The supervisor's case reads bits 3 and 54 of the
    // profile under the translated administration name, which are Booleans 2 and 41. CON gets
    // profile 2's unmasked bits 100 and 54, Booleans 5 and 41. SAN, with no assignment on profile
    // 5, falls back to the modification mask. The unknown ZZZ gets the consultation mask.
    for (const TCas& c : {TCas{"", modification}, TCas{"KXF", {2, 41}}, TCas{"CON", {5, 41}},
                          TCas{"SAN", modification}, TCas{"ZZZ", Plage(5, 11) + std::set<int>{36, 41}}}) {
        // The current rows are moved before each case so that the checks below can show the call
        // left them where they were.
        ASSERT_TRUE(Base.ChercherUtilisateurParNumero(2));
        ASSERT_TRUE(Base.ChercherProfilUtilisateurParNumero(1));
        AutorisationsUtilisateurConnecte(Base, c.Code, b);
        EXPECT_EQ(Accordes(b), c.Attendu) << c.Code;
        // The current rows are kept.
        EXPECT_EQ(XiNumeroCourant(Base.Utilisateurs()), 2u) << c.Code;
        std::int32_t profil;
        std::memcpy(&profil, Base.ProfilsUtilisateurs(), 4);
        EXPECT_EQ(profil, 1) << c.Code;
    }
    // Through the context: the single-right queries.
    DefinirContexteAutorisations(&Base, [] { return std::string("CON"); });
    EXPECT_FALSE(AutorisationModifierDiplomes());
    DefinirContexteAutorisations(&Base, [] { return std::string(); });
    for (bool (*q)() : {AutorisationCreerMatieres, AutorisationCreerEnseignants, AutorisationCreerDiplomes,
                        AutorisationModifierDiplomes, AutorisationCreerTDOptions,
                        AutorisationModifierTDOptions, AutorisationCreerSalles, AutorisationModifierSalles,
                        AutorisationModifierCours, AutorisationModifierCursus})
        EXPECT_TRUE(q());
    DefinirContexteAutorisations(&Base, [] { return std::string("ZZZ"); });
    EXPECT_FALSE(AutorisationCreerSalles());
}

// An unset context is a fault of the wiring: every right is refused, and the error sink hears of it once
// until the context is set or cleared again.
TEST_F(AutorisationsUtilisateurs, AnUnsetContextRefusesEveryRightAndReportsIt) {
    // The array starts filled with 1 to show that every entry is cleared. The eleven refusals
    // after the clearing produce a single report, and clearing the context once more lets the next
    // refusal report again.
    TPuitsErreursCollecteur puits;
    DefinirContexteAutorisations(nullptr, {});
    EXPECT_FALSE(ContexteAutorisationsDefini());
    TypeBooleensAutorisations b;
    b.fill(1);
    AutorisationsUtilisateurConnecte(b);
    EXPECT_EQ(b, TypeBooleensAutorisations{});
    for (bool (*q)() : {AutorisationCreerMatieres, AutorisationCreerEnseignants, AutorisationCreerDiplomes,
                        AutorisationModifierDiplomes, AutorisationCreerTDOptions,
                        AutorisationModifierTDOptions, AutorisationCreerSalles, AutorisationModifierSalles,
                        AutorisationModifierCours, AutorisationModifierCursus})
        EXPECT_FALSE(q());
    ASSERT_EQ(puits.Erreurs().size(), 1u);
    EXPECT_EQ(puits.Erreurs()[0].Origine, "Autorisations");
    DefinirContexteAutorisations(nullptr, {});
    EXPECT_FALSE(AutorisationModifierCours());
    EXPECT_EQ(puits.Erreurs().size(), 2u);
}

}  // namespace
