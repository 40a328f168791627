// The user base: records received, refill, user-base orders, notifiers, bad records and the login check.
#include "clientserver/userbase/base_utilisateurs.h"

#include <gtest/gtest.h>

#include <tuple>

#include "clientserver/userbase/essai_base_utilisateurs_test.h"
#include "dataengines/xi/xi.h"
#include "platform/interface_utilisateur_enregistreuse.h"

namespace {

using essai_base::Octets;
namespace cu = champs_utilisateur;
namespace cp = champs_profil_utilisateur;

// One notice caught by Noter. AvecLigne records only whether a row pointer came with it, since
// that pointer is valid only until the table next changes; a deletion passes nullptr, so its
// AvecLigne is false.
struct TNotification {
    TTableUtilisateurs Table;
    std::uint8_t Genre;
    std::int32_t Numero;
    bool AvecLigne;
};

// Each case gets a fresh base with one recording notifier on every table, so it can check both the
// stored rows and the exact notices its changes produced.
class BaseUtilisateursTest : public ::testing::Test {
  protected:
    // InitialiserCodage comes before any record is read, because the user records carry TLogin and
    // TMotDePasse texts.
    void SetUp() override {
        InitialiserCodage();
        // Table numbers run from 1 to 4, so t - 1 indexes contexte. Only the context's address is
        // stored, which is why filling the contexts just after registering still works: no change
        // can fire in between.
        for (auto t : {TTableUtilisateurs::Utilisateurs, TTableUtilisateurs::ProfilsUtilisateurs,
                       TTableUtilisateurs::ProfilsServeur, TTableUtilisateurs::Affectations})
            base.AjouterNotifier(t, Noter, &contexte[static_cast<int>(t) - 1]);
        for (int i = 0; i < 4; ++i)
            contexte[i] = {this, static_cast<TTableUtilisateurs>(i + 1)};
    }
    // What Noter needs but the notifier signature lacks: the fixture to append to, and the table
    // the notice came from.
    struct TContexte {
        BaseUtilisateursTest* Test;
        TTableUtilisateurs Table;
    };
    // The owner pointer is the registering table's context, so one static callback serves all four
    // tables.
    static void Noter(void* p, std::uint8_t g, std::int32_t n, const std::uint8_t* l) {
        auto* c = static_cast<TContexte*>(p);
        c->Test->notes.push_back({c->Table, g, n, l != nullptr});
    }
    // Every row type keeps its number at offset 0, so one reader serves all tables. The action
    // answers false, so Parcourir visits every row, in number order.
    std::vector<std::int32_t> Numeros(TTableUtilisateurs t) {
        std::vector<std::int32_t> r;
        base.Parcourir(t, [&](const std::uint8_t* l) {
            r.push_back(octets_le::LireI32(l));
            return false;
        });
        return r;
    }
    TBaseUtilisateurs base;
    TContexte contexte[4];
    std::vector<TNotification> notes;
};

// ScenarioEssai gives three users (1 to 3), user profile 1, server profile 5 and assignment 9,
// which links user 1 to server profile 5.
TEST_F(BaseUtilisateursTest, EnregistrementsRecusRemplissentLesTables) {
    essai_base::Recevoir(base, dbpeer::ScenarioEssai());
    EXPECT_EQ(Numeros(TTableUtilisateurs::Utilisateurs), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(Numeros(TTableUtilisateurs::ProfilsUtilisateurs), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(Numeros(TTableUtilisateurs::ProfilsServeur), (std::vector<std::int32_t>{5}));
    EXPECT_EQ(Numeros(TTableUtilisateurs::Affectations), (std::vector<std::int32_t>{9}));
    // A lower-case code finds the "KXF" row because short-string keys compare without regard to
    // case.
    ASSERT_TRUE(base.ChercherUtilisateurParCode("kxf"));  // without regard to case
    const TUtilisateur u = base.LireUtilisateur();
    EXPECT_EQ(u.Nom, "Superviseur");
    EXPECT_EQ(u.Identifiant, "superviseur");
    EXPECT_TRUE(u.MotDePasseModifiable);
    EXPECT_EQ(u.Texte, "T");
    ASSERT_NE(base.MotDePasseUtilisateur(), nullptr);
    // The row holds only a handle. The holder it names decodes back to the password that was sent.
    EXPECT_EQ(base.MotDePasseUtilisateur()->LireTexte(), "secret");
    // The same read from the row without a position.
    const TUtilisateur lu = base.LireUtilisateur(base.UtilisateurLu(u.Numero));
    EXPECT_EQ(lu.Nom, u.Nom);
    EXPECT_EQ(lu.Identifiant, u.Identifiant);
    EXPECT_EQ(lu.MotDePasseCode, u.MotDePasseCode);
    EXPECT_EQ(lu.PeutAdministrer, u.PeutAdministrer);
    EXPECT_EQ(base.MotDePasseUtilisateur(base.UtilisateurLu(u.Numero)), base.MotDePasseUtilisateur());
    // A null row gives default fields (number 0) and no holder, instead of failing.
    EXPECT_EQ(base.LireUtilisateur(nullptr).Numero, 0);
    EXPECT_EQ(base.MotDePasseUtilisateur(nullptr), nullptr);
    // The identifier key is also case-blind; the guest row is found by it.
    EXPECT_TRUE(base.ChercherUtilisateurParIdentifiant("INVITE"));
    EXPECT_EQ(base.LireUtilisateur().Code, "HWK");
    ASSERT_TRUE(base.ChercherProfilUtilisateurParNom("administration"));
    const std::uint8_t* p = base.ProfilsUtilisateurs();
    EXPECT_EQ(p[cp::Genre], 0);
    // Right n sits in byte n / 8 at bit n % 8. Byte 0 therefore holds rights 0 to 7, and 0xFE
    // means rights 1 to 7 are granted. Byte 31 holds rights 248 to 255.
    EXPECT_EQ(p[cp::Droits], 0xFE);  // right 0 never granted
    EXPECT_EQ(p[cp::Droits + 31], 0xFF);
    EXPECT_EQ(p[cp::Deconnexion], 1);
    EXPECT_EQ(octets_le::LireI32(p + cp::Delai), 600);
    EXPECT_TRUE(base.ChercherProfilServeurParNom("PRINCIPAL"));
    // Assignments are keyed by server profile then user. User 2 has none on profile 5, so the
    // search fails.
    EXPECT_TRUE(base.ChercherAffectationUtilisateur(1, 5));
    EXPECT_FALSE(base.ChercherAffectationUtilisateur(2, 5));
    // Creations notified with the row.
    EXPECT_EQ(notes.size(), 6u);
    for (const auto& n : notes) {
        EXPECT_EQ(n.Genre, kChangementCreation);
        EXPECT_TRUE(n.AvecLigne);
    }
}

// The reads without a position find the stored row by number or by name (case as the search) and leave
// the table's current row where it was.
TEST_F(BaseUtilisateursTest, ProfilsServeurLusSansBougerLaLigneCourante) {
    // The reads without a position must neither need nor move a current row, so the server-profile
    // table is first left with none.
    essai_base::Recevoir(base, dbpeer::ScenarioEssai());
    XiLireNumero(base.ProfilsServeur(), 0);  // no current row
    const std::uint8_t* parNumero = base.ProfilServeurLu(5);
    ASSERT_NE(parNumero, nullptr);
    EXPECT_EQ(octets_le::LireI32(parNumero + champs_profil_serveur::Numero), 5);
    // Both reads return a pointer into the same stored row, not a copy, so they compare equal.
    EXPECT_EQ(base.ProfilServeurLuParNom("PRINCIPAL"), parNumero);
    EXPECT_EQ(base.ProfilServeurLu(6), nullptr);
    EXPECT_EQ(base.ProfilServeurLuParNom("AUTRE"), nullptr);
    // Record number 0 still means no current row after all the reads above.
    EXPECT_EQ(XiNumeroCourant(base.ProfilsServeur()), 0u);
    ASSERT_TRUE(base.ChercherUtilisateurParNumero(2));
    ASSERT_NE(base.UtilisateurLu(1), nullptr);
    EXPECT_EQ(octets_le::LireI32(base.UtilisateurLu(1) + champs_utilisateur::Numero), 1);
    EXPECT_EQ(base.UtilisateurLu(4), nullptr);
    ASSERT_NE(base.ProfilUtilisateurLu(1), nullptr);
    EXPECT_EQ(base.ProfilUtilisateurLu(2), nullptr);
    ASSERT_NE(base.UtilisateurLuParCode("kxf"), nullptr);  // without regard to case, as the search
    EXPECT_EQ(base.UtilisateurLuParCode("kxf"), base.UtilisateurLu(1));
    EXPECT_EQ(base.UtilisateurLuParCode("ZZZ"), nullptr);
    XiLireNumero(base.Affectations(), 0);
    ASSERT_NE(base.AffectationLue(1, 5), nullptr);
    EXPECT_EQ(octets_le::LireI32(base.AffectationLue(1, 5) + champs_affectation::Numero), 9);
    EXPECT_EQ(base.AffectationLue(2, 5), nullptr);
    EXPECT_EQ(base.AffectationLue(1, 6), nullptr);
    // The count walks the assignments without a position: user 1 has only assignment 9, user 2
    // none.
    EXPECT_EQ(base.NombreAffectationsUtilisateurLues(1), 1u);
    EXPECT_EQ(base.NombreAffectationsUtilisateurLues(2), 0u);
    EXPECT_EQ(base.ProfilUtilisateurLuParNom("administration"), base.ProfilUtilisateurLu(1));
    EXPECT_EQ(base.ProfilUtilisateurLuParNom("autre"), nullptr);
    EXPECT_EQ(XiNumeroCourant(base.Affectations()), 0u);
    EXPECT_EQ(XiNumeroCourant(base.Utilisateurs()), 2u);  // still the user found before
}

// ScenarioEtendu holds users 1 to 5, user profiles 1 and 2, and assignments 9 to 11. The second
// download drops one of each to show how the refill sweeps.
TEST_F(BaseUtilisateursTest, RemplissageSupprimeCeQuiNaPasEteRenvoye) {
    auto s = essai_base::ScenarioEtendu();
    essai_base::Recevoir(base, s);
    // The next download no longer carries user 3, user profile 2, nor assignment 11.
    s.Utilisateurs.erase(s.Utilisateurs.begin() + 2);
    s.ProfilsUtilisateurs.pop_back();
    s.Affectations.pop_back();
    // A kept user also changes, to show that a record for an existing number modifies that row
    // instead of adding a second one.
    s.Utilisateurs[0].Nom = "Superviseur modifié";
    notes.clear();
    // DebuterRemplissage clears every mark, each record received marks its row again, and
    // TerminerRemplissage deletes the rows still unmarked. Without this pair the dropped rows
    // would stay.
    base.DebuterRemplissage();
    essai_base::Recevoir(base, s);
    base.TerminerRemplissage();
    EXPECT_EQ(Numeros(TTableUtilisateurs::Utilisateurs), (std::vector<std::int32_t>{1, 2, 4, 5}));
    EXPECT_EQ(Numeros(TTableUtilisateurs::ProfilsUtilisateurs), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(Numeros(TTableUtilisateurs::Affectations), (std::vector<std::int32_t>{9, 10}));
    ASSERT_TRUE(base.ChercherUtilisateurParNumero(1));
    EXPECT_EQ(base.LireUtilisateur().Nom, "Superviseur modifié");
    // The user goes with a kind-2 notice; the user profile and the assignment without.
    int suppressions = 0;
    // Every kind-2 notice is counted, not just the user ones, which proves that user profile 2 and
    // assignment 11 went without any notice.
    for (const auto& n : notes) {
        if (n.Genre != kChangementSuppression) continue;
        ++suppressions;
        EXPECT_EQ(n.Table, TTableUtilisateurs::Utilisateurs);
        EXPECT_EQ(n.Numero, 3);
        EXPECT_FALSE(n.AvecLigne);
    }
    EXPECT_EQ(suppressions, 1);
}

// The flag is forced by the code, not taken from the record, both when the row is created and when
// an existing row is modified.
TEST_F(BaseUtilisateursTest, SuperviseurToujoursAdministrateur) {
    auto s = dbpeer::ScenarioEssai();
    s.Utilisateurs[0].PeutAdministrer = false;
    essai_base::Recevoir(base, s);  // created: the supervisor code forces the flag
    ASSERT_TRUE(base.ChercherUtilisateurParCode("KXF"));
    EXPECT_TRUE(base.LireUtilisateur().PeutAdministrer);
    essai_base::Recevoir(base, s);  // modified: the same
    ASSERT_TRUE(base.ChercherUtilisateurParCode("KXF"));
    EXPECT_TRUE(base.LireUtilisateur().PeutAdministrer);
    // A user who administers a server profile keeps the flag too.
    auto e = essai_base::ScenarioEtendu();
    essai_base::Recevoir(base, e);
    e.Utilisateurs[3].PeutAdministrer = false;  // ADM
    const auto r = dbpeer::EnregistrementUtilisateur(e.Utilisateurs[3]);
    ASSERT_TRUE(base.RecevoirUtilisateur(r.data(), static_cast<std::uint32_t>(r.size())));
    ASSERT_TRUE(base.ChercherUtilisateurParCode("ADM"));
    EXPECT_TRUE(base.LireUtilisateur().PeutAdministrer);
    // CON has no such assignment, so its false flag is stored as received.
    ASSERT_TRUE(base.ChercherUtilisateurParCode("CON"));
    EXPECT_FALSE(base.LireUtilisateur().PeutAdministrer);
}

// Affectation takes (number, server profile, user profile, user). User profile 1 is of the
// administration kind, user 5 may not administer, and user 4 may.
TEST_F(BaseUtilisateursTest, AffectationsRefusees) {
    auto s = essai_base::ScenarioEtendu();
    essai_base::Recevoir(base, s);
    const struct {
        dbpeer::TAffectationScenario A;
        bool Acceptee;
    } cas[] = {
        {essai_base::Affectation(20, 6, 1, 5), false},   // administration profile, user may not administer
        {essai_base::Affectation(21, 6, 7, 4), false},   // no such user profile
        {essai_base::Affectation(22, 6, 1, 77), false},  // no such user
        {essai_base::Affectation(23, 6, 2, 5), true},   {essai_base::Affectation(24, 6, 1, 4), true},
    };
    for (const auto& c : cas) {
        const auto e = dbpeer::EnregistrementAffectation(c.A);
        // Exactly 20 bytes, the assignment record's size; any other size is refused before the
        // checks.
        EXPECT_EQ(base.RecevoirAffectation(e.data(), 20), c.Acceptee) << c.A.Numero;
    }
    // Only the accepted numbers join 9 to 11. A refused record stores nothing.
    EXPECT_EQ(Numeros(TTableUtilisateurs::Affectations), (std::vector<std::int32_t>{9, 10, 11, 23, 24}));
}

TEST_F(BaseUtilisateursTest, EnregistrementsMauvaisOuTronques) {
    const auto s = dbpeer::ScenarioEssai();
    const Octets u = dbpeer::EnregistrementUtilisateur(s.Utilisateurs[0]);
    const Octets p = dbpeer::EnregistrementProfilUtilisateur(s.ProfilsUtilisateurs[0]);
    // Every strict prefix, from 0 bytes up to one byte short, must be refused whole.
    for (std::uint32_t n = 0; n < u.size(); ++n)
        EXPECT_FALSE(base.RecevoirUtilisateur(u.data(), n)) << n;
    for (std::uint32_t n = 0; n < p.size(); ++n)
        EXPECT_FALSE(base.RecevoirProfilUtilisateur(p.data(), n)) << n;
    // A hostile holder length.
    Octets hostile = u;
    // Bytes 4 to 7 follow the number and hold the first text's length. A length near 2^32 must be
    // checked against the bytes left, not trusted.
    octets_le::EcrireU32(hostile.data() + 4, 0xFFFFFFF0u);
    EXPECT_FALSE(base.RecevoirUtilisateur(hostile.data(), static_cast<std::uint32_t>(hostile.size())));
    Octets srv = dbpeer::EnregistrementProfilServeur(s.ProfilsServeurs[0]);
    // A server-profile record must be exactly 664 bytes: one short (663) or one over (665) is
    // refused alike.
    EXPECT_FALSE(base.RecevoirProfilServeur(srv.data(), 663));
    srv.push_back(0);
    EXPECT_FALSE(base.RecevoirProfilServeur(srv.data(), 665));
    const Octets a = dbpeer::EnregistrementAffectation(s.Affectations[0]);
    EXPECT_FALSE(base.RecevoirAffectation(a.data(), 19));
    // An unknown code is ignored: the record is not applied and the answer is False.
    EXPECT_FALSE(base.AppliquerEnregistrement(0x12345, u.data(), static_cast<std::uint32_t>(u.size())));
    for (auto t : {TTableUtilisateurs::Utilisateurs, TTableUtilisateurs::ProfilsUtilisateurs,
                   TTableUtilisateurs::ProfilsServeur, TTableUtilisateurs::Affectations})
        EXPECT_EQ(base.Nombre(t), 0u);
    EXPECT_TRUE(notes.empty());
}

TEST_F(BaseUtilisateursTest, FormesCrypteesAllerRetour) {
    TUtilisateur u;
    u.Numero = 42;
    u.Nom = "Dupont";
    u.Code = "DUP";
    u.Identifiant = "dupont";
    TMotDePasse m("motdepasse");
    u.MotDePasseCode = m.TexteCode();
    u.MotDePasseModifiable = true;
    u.Texte = "texte libre";
    u.PeutAdministrer = false;
    const Octets e = TBaseUtilisateurs::SerialiserUtilisateurCrypte(u);
    TUtilisateur relu;
    ASSERT_TRUE(
        TBaseUtilisateurs::LireUtilisateurCrypte(e.data(), static_cast<std::uint32_t>(e.size()), relu));
    // std::tie compares all eight fields in one expectation and reports the two tuples when they
    // differ.
    EXPECT_EQ(std::tie(relu.Numero, relu.Nom, relu.Code, relu.Identifiant, relu.MotDePasseCode,
                       relu.MotDePasseModifiable, relu.Texte, relu.PeutAdministrer),
              std::tie(u.Numero, u.Nom, u.Code, u.Identifiant, u.MotDePasseCode, u.MotDePasseModifiable,
                       u.Texte, u.PeutAdministrer));
    // A user profile: right 0 set in the row is not carried.
    std::uint8_t ligne[kTailleProfilUtilisateur] = {};
    octets_le::EcrireI32(ligne, 7);
    EcrireChaineCourte(ligne + cp::Nom, "Groupe", 32);
    ligne[cp::Genre] = 2;
    ligne[cp::Droits] = 0x03;       // rights 0 and 1
    ligne[cp::Droits + 31] = 0x80;  // right 255
    ligne[cp::Deconnexion] = 1;
    octets_le::EcrireI32(ligne + cp::Delai, 1200);
    const Octets pe = TBaseUtilisateurs::SerialiserProfilUtilisateurCrypte(ligne);
    // The sum is 307: 4 for the number, the name's holder text (a 4-byte length, then its
    // scrambled bytes), a 2-byte kind, 256 right bytes, 1 disconnection byte and a 4-byte delay.
    ASSERT_EQ(pe.size(), 4u + 4u + 36u + 2u + 256u + 1u + 4u);
    std::uint8_t relue[kTailleProfilUtilisateur];
    ASSERT_TRUE(TBaseUtilisateurs::LireProfilUtilisateurCrypte(pe.data(),
                                                               static_cast<std::uint32_t>(pe.size()), relue));
    // 0x03 comes back as 0x02: right 1 survives, and right 0 is dropped because byte 0 of the wire
    // rights is always 0.
    EXPECT_EQ(relue[cp::Droits], 0x02);
    // Right 255, byte 31 bit 7, is the last one carried and survives.
    EXPECT_EQ(relue[cp::Droits + 31], 0x80);
    EXPECT_EQ(LireChaineCourte(relue + cp::Nom, 32), "Groupe");
    EXPECT_EQ(relue[cp::Genre], 2);
    EXPECT_EQ(relue[cp::Deconnexion], 1);
    EXPECT_EQ(octets_le::LireI32(relue + cp::Delai), 1200);
}

TEST_F(BaseUtilisateursTest, RetraitDeNotifier) {
    // A separate base without the fixture's notifiers, so only the two callbacks below count.
    TBaseUtilisateurs b;
    int compte = 0;
    // The unary + turns each captureless lambda into a plain function pointer, the type that
    // AjouterNotifier takes.
    auto n1 = +[](void* p, std::uint8_t, std::int32_t, const std::uint8_t*) { ++*static_cast<int*>(p); };
    auto n2 = +[](void* p, std::uint8_t, std::int32_t, const std::uint8_t*) { *static_cast<int*>(p) += 100; };
    b.AjouterNotifier(TTableUtilisateurs::Affectations, n1, &compte);
    b.AjouterNotifier(TTableUtilisateurs::Affectations, n2, &compte);
    b.AjouterNotifier(TTableUtilisateurs::Affectations, n1, &compte);
    // Only the first n1 entry goes, leaving n2 then n1.
    b.RetirerNotifier(TTableUtilisateurs::Affectations, n1);
    EXPECT_EQ(b.NombreNotifiers(TTableUtilisateurs::Affectations), 2u);
    b.RetirerNotifier(TTableUtilisateurs::Utilisateurs, n1);  // none there: unchanged
    const Octets a = dbpeer::EnregistrementAffectation(essai_base::Affectation(1, 1, 1, 1));
    // The assignment record serves as the 20-byte row image. One creation runs n2 (+100) and the
    // remaining n1 (+1), giving 101; 102 would mean both n1 entries were still registered.
    b.CreerLigneAffectation(a.data());
    EXPECT_EQ(compte, 101);
}

// Records and orders received write by number: every table's current row stays where it was, a current
// row that is modified shows the change, a current row that is deleted leaves none.
TEST_F(BaseUtilisateursTest, LesChangementsRecusNeDeplacentAucuneLigneCourante) {
    auto e = essai_base::ScenarioEtendu();
    essai_base::Recevoir(base, e);
    ASSERT_TRUE(base.ChercherUtilisateurParCode("ADM"));
    ASSERT_TRUE(base.ChercherProfilUtilisateurParNumero(2));
    ASSERT_TRUE(base.PositionnerProfilServeur(6));
    ASSERT_TRUE(base.ChercherAffectationUtilisateur(4, 5));
    const std::uint8_t* tables[] = {base.Utilisateurs(), base.ProfilsUtilisateurs(), base.ProfilsServeur(),
                                    base.Affectations()};
    std::vector<std::uint32_t> courants;
    // Record numbers, not row numbers, are compared, as XiNumeroCourant gives them.
    for (const std::uint8_t* t : tables)
        courants.push_back(XiNumeroCourant(const_cast<std::uint8_t*>(t)));
    // The order layout: kind byte, i32 table, i32 number (9 bytes), then the record.
    auto ordre = [](std::uint8_t genre, TTableUtilisateurs table, std::int32_t numero, const Octets& ligne) {
        Octets o(9);
        o[0] = genre;
        octets_le::EcrireI32(o.data() + 1, static_cast<std::int32_t>(table));
        octets_le::EcrireI32(o.data() + 5, numero);
        o.insert(o.end(), ligne.begin(), ligne.end());
        return o;
    };
    auto appliquer = [&](const Octets& o) {
        return base.AppliquerOrdreModifUtilisateur(o.data(), static_cast<std::uint32_t>(o.size()));
    };
    e.Utilisateurs[4].Nom = "Autre nom";  // CON, not current
    const auto con = dbpeer::EnregistrementUtilisateur(e.Utilisateurs[4]);
    ASSERT_TRUE(base.RecevoirUtilisateur(con.data(), static_cast<std::uint32_t>(con.size())));
    // A new user arrives by record. Unlike CreerLigneUtilisateur, a received creation does not
    // make its row current.
    const auto nouveau = dbpeer::EnregistrementUtilisateur(essai_base::Utilisateur(30, "NEW", false));
    ASSERT_TRUE(base.RecevoirUtilisateur(nouveau.data(), static_cast<std::uint32_t>(nouveau.size())));
    ASSERT_TRUE(appliquer(ordre(kChangementSuppression, TTableUtilisateurs::Utilisateurs, 2, {})));
    std::uint8_t profil[kTailleProfilUtilisateur] = {};
    octets_le::EcrireI32(profil, 1);
    EcrireChaineCourte(profil + cp::Nom, "Renomme", 32);
    // The modification finds profile 1 by the number in its row image, while profile 2 stays
    // current.
    ASSERT_TRUE(appliquer(ordre(kChangementModification, TTableUtilisateurs::ProfilsUtilisateurs, 1,
                                Octets(profil, profil + sizeof profil))));
    ASSERT_TRUE(appliquer(ordre(kChangementCreation, TTableUtilisateurs::ProfilsServeur, 0,
                                dbpeer::EnregistrementProfilServeur(essai_base::ProfilServeur(7, "49400")))));
    ASSERT_TRUE(appliquer(ordre(kChangementSuppression, TTableUtilisateurs::Affectations, 11, {})));
    // Five changes later, each table's current record is the same one.
    for (std::size_t i = 0; i < std::size(tables); ++i)
        EXPECT_EQ(XiNumeroCourant(const_cast<std::uint8_t*>(tables[i])), courants[i]) << i;
    EXPECT_EQ(base.LireUtilisateur().Code, "ADM");
    EXPECT_EQ(LireChaineCourte(base.ProfilsUtilisateurs() + cp::Nom, 32), "Consultation");
    EXPECT_EQ(octets_le::LireI32(base.ProfilsServeur()), 6);
    EXPECT_EQ(octets_le::LireI32(base.Affectations()), 10);
    // The changes are stored all the same, and every notice carried its row.
    EXPECT_EQ(Numeros(TTableUtilisateurs::Utilisateurs), (std::vector<std::int32_t>{1, 3, 4, 5, 30}));
    EXPECT_EQ(base.LireUtilisateur(base.UtilisateurLu(5)).Nom, "Autre nom");
    EXPECT_EQ(LireChaineCourte(base.ProfilUtilisateurLu(1) + cp::Nom, 32), "Renomme");
    // Creations and modifications carry the row; deletions carry nullptr.
    for (const auto& n : notes)
        EXPECT_EQ(n.AvecLigne, n.Genre != kChangementSuppression) << n.Numero;

    // The current user modified: still current, showing the change; deleted: no current user.
    e.Utilisateurs[3].Nom = "Administrateur renomme";
    const auto adm = dbpeer::EnregistrementUtilisateur(e.Utilisateurs[3]);
    // A modification of the current user leaves it current, and the buffer is read again, so it
    // shows the new name.
    ASSERT_TRUE(base.RecevoirUtilisateur(adm.data(), static_cast<std::uint32_t>(adm.size())));
    EXPECT_EQ(XiNumeroCourant(base.Utilisateurs()), courants[0]);
    EXPECT_EQ(base.LireUtilisateur().Nom, "Administrateur renomme");
    // Deleting the current user leaves record 0 current: the buffer reads as empty fields, and the
    // row cannot be found any more.
    ASSERT_TRUE(appliquer(ordre(kChangementSuppression, TTableUtilisateurs::Utilisateurs, 4, {})));
    EXPECT_EQ(XiNumeroCourant(base.Utilisateurs()), 0u);
    EXPECT_EQ(base.LireUtilisateur().Code, "");
    EXPECT_EQ(base.UtilisateurLu(4), nullptr);
}

TEST_F(BaseUtilisateursTest, OrdresDeModification) {
    essai_base::Recevoir(base, essai_base::ScenarioEtendu());
    std::vector<std::pair<TTableUtilisateurs, std::uint8_t>> avant, apres;
    // The hooks log (table, kind) for each order so that the calls before and after can be
    // compared.
    base.AvantChangement = [&](TTableUtilisateurs t, std::uint8_t g) { avant.emplace_back(t, g); };
    base.ApresChangement = [&](TTableUtilisateurs t, std::uint8_t g) { apres.emplace_back(t, g); };
    auto ordre = [](std::uint8_t genre, std::int32_t table, std::int32_t numero,
                    const Octets& enregistrement) {
        Octets o(9);
        o[0] = genre;
        octets_le::EcrireI32(o.data() + 1, table);
        octets_le::EcrireI32(o.data() + 5, numero);
        o.insert(o.end(), enregistrement.begin(), enregistrement.end());
        return o;
    };
    // A plain user record: strings instead of login texts.
    auto simple = [](std::int32_t numero, const std::string& code, const std::string& nom) {
        // A plain record: i32 number, then name, code and identifier, each as an i32 length and
        // its characters.
        Octets o(4);
        octets_le::EcrireI32(o.data(), numero);
        for (const std::string& s : {nom, code, "id" + code}) {
            Octets l(4);
            octets_le::EcrireI32(l.data(), static_cast<std::int32_t>(s.size()));
            o.insert(o.end(), l.begin(), l.end());
            o.insert(o.end(), s.begin(), s.end());
        }
        TMotDePasse m("pw");
        Octets l(4);
        // The password goes as its holder's serial form: a u32 length, then the scrambled bytes.
        octets_le::EcrireU32(l.data(), static_cast<std::uint32_t>(m.TexteCode().size()));
        o.insert(o.end(), l.begin(), l.end());
        o.insert(o.end(), m.TexteCode().begin(), m.TexteCode().end());
        o.push_back(1);
        // The text is empty: length 0 and no characters. It is followed by the may-administer byte
        // 0.
        o.insert(o.end(), {0, 0, 0, 0});
        o.push_back(0);
        return o;
    };
    std::uint8_t profil[kTailleProfilUtilisateur] = {};
    octets_le::EcrireI32(profil, 8);
    EcrireChaineCourte(profil + cp::Nom, "Nouveau", 32);
    profil[cp::Genre] = 1;
    const Octets ligneProfil(profil, profil + sizeof profil);
    const struct {
        Octets Ordre;
        bool Applique;
    } cas[] = {
        {ordre(0, 2, 0, simple(30, "NEW", "Nouvel")), true},
        {ordre(1, 2, 30, simple(30, "NEW", "Renommé")), true},
        {ordre(1, 2, 99, simple(99, "ABS", "Absent")), false},  // no such row
        {ordre(0, 3, 0, ligneProfil), true},
        {ordre(0, 1, 0, dbpeer::EnregistrementProfilServeur(essai_base::ProfilServeur(7, "49400"))), true},
        {ordre(0, 4, 0, dbpeer::EnregistrementAffectation(essai_base::Affectation(12, 7, 8, 30))), true},
        {ordre(2, 4, 11, {}), true},
        {ordre(2, 1, 6, {}), true},
        {ordre(2, 2, 3, {}), true},
        {ordre(2, 3, 2, {}), true},
        {ordre(2, 5, 1, {}), false},              // no such table
        {ordre(7, 2, 1, {}), false},              // no such kind
        {ordre(0, 1, 0, Octets(100, 0)), false},  // a server profile of a wrong size
    };
    for (std::size_t i = 0; i < std::size(cas); ++i)
        EXPECT_EQ(base.AppliquerOrdreModifUtilisateur(cas[i].Ordre.data(),
                                                      static_cast<std::uint32_t>(cas[i].Ordre.size())),
                  cas[i].Applique)
            << i;
    // Eight bytes cannot hold the kind, table and number, so the order is refused before any table
    // is touched.
    EXPECT_FALSE(base.AppliquerOrdreModifUtilisateur(cas[0].Ordre.data(), 8));  // shorter than 9 bytes
    ASSERT_TRUE(base.ChercherUtilisateurParCode("NEW"));
    EXPECT_EQ(base.LireUtilisateur().Nom, "Renommé");
    // After the modification, the holder's password is the one the record carried.
    EXPECT_EQ(base.MotDePasseUtilisateur()->LireTexte(), "pw");
    EXPECT_EQ(Numeros(TTableUtilisateurs::Utilisateurs), (std::vector<std::int32_t>{1, 2, 4, 5, 30}));
    EXPECT_EQ(Numeros(TTableUtilisateurs::ProfilsUtilisateurs), (std::vector<std::int32_t>{1, 8}));
    EXPECT_EQ(Numeros(TTableUtilisateurs::ProfilsServeur), (std::vector<std::int32_t>{5, 7}));
    EXPECT_EQ(Numeros(TTableUtilisateurs::Affectations), (std::vector<std::int32_t>{9, 10, 12}));
    // The hooks ran around every order that found its row (the wrong-sized record included).
    EXPECT_EQ(avant.size(), 10u);
    EXPECT_EQ(avant, apres);
    // Entry 1 is case 1, the rename: user table, kind 1 (modification).
    EXPECT_EQ(avant[1], std::make_pair(TTableUtilisateurs::Utilisateurs, std::uint8_t{1}));
}

// An order refused before reaching a table writes a line saying why: a record of the right size for a table
// outside the user base (0 or 5), an unknown kind, an order too short. Nothing changes.
TEST_F(BaseUtilisateursTest, UnOrdreRefuseAvantSaTableEcritUneLigne) {
    essai_base::Recevoir(base, essai_base::ScenarioEtendu());
    // It records the journal lines that the refusals write; Vider clears it between cases.
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    std::uint8_t profil[kTailleProfilUtilisateur] = {};
    octets_le::EcrireI32(profil, 8);
    // Each order carries a valid 80-byte user-profile row, so only the table or the kind can be
    // the reason for refusing it.
    auto ordre = [&](std::uint8_t genre, std::int32_t table) {
        Octets o(9);
        o[0] = genre;
        octets_le::EcrireI32(o.data() + 1, table);
        octets_le::EcrireI32(o.data() + 5, 8);
        o.insert(o.end(), profil, profil + sizeof profil);
        return o;
    };
    const std::string debut = "Ordre de modification d'utilisateur refus\xE9 : ";
    const struct {
        Octets Ordre;
        std::string Ligne;
    } cas[] = {
        {ordre(0, 0), debut + "table 0, article 8, genre 0 : table hors de la base des utilisateurs"},
        {ordre(1, 5), debut + "table 5, article 8, genre 1 : table hors de la base des utilisateurs"},
        {ordre(7, 3), debut + "table 3, article 8, genre 7 : genre d'ordre inconnu"},
        {Octets(8, 0), debut + "8 octets : ordre tronqu\xE9"},
    };
    const auto avant = Numeros(TTableUtilisateurs::ProfilsUtilisateurs);
    // Each reason occurs once here, well under the limit of 10 a minute, so every case must log
    // exactly one line.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Ligne);
        ui.Vider();
        EXPECT_FALSE(
            base.AppliquerOrdreModifUtilisateur(c.Ordre.data(), static_cast<std::uint32_t>(c.Ordre.size())));
        EXPECT_EQ(ui.Journal(), std::vector<std::string>{c.Ligne});
    }
    EXPECT_EQ(Numeros(TTableUtilisateurs::ProfilsUtilisateurs), avant);
}

// ScenarioEssai stores "secret" for KXF. HWK's stored password counts as empty, which is why both
// the empty text and the sentinel are accepted for it.
TEST_F(BaseUtilisateursTest, VerificationDuLogin) {
    essai_base::Recevoir(base, dbpeer::ScenarioEssai());
    const struct {
        const char* Code;
        std::string MotDePasse;
        TypeResultatReponseLogin Resultat;
    } cas[] = {
        {"KXF", "secret", LoginOk},
        {"kxf", "SECRET", LoginOk},  // both upper-cased
        {"KXF", "secrets", MotDePasseIncorrect},
        {"KXF", "", MotDePasseIncorrect},
        {"HWK", "", LoginOk},
        {"HWK", ReglagesProtocole().SentinelleMotDePasse, LoginOk},
        {"HWK", "x", MotDePasseIncorrect},
        {"ZZZ", "secret", LoginInconnu},
    };
    // Each case is checked apart from the others; a wrong password leaves nothing behind that
    // would affect the next case.
    for (const auto& c : cas)
        EXPECT_EQ(base.VerifierLoginUtilisateur(c.Code, c.MotDePasse), c.Resultat) << c.Code;
    // The holder of the empty text and the holder of the sentinel both count as empty; one holding
    // "a" does not.
    EXPECT_TRUE(TBaseUtilisateurs::MotDePasseEstVide(TMotDePasse("").TexteCode()));
    EXPECT_TRUE(TBaseUtilisateurs::MotDePasseEstVide(
        TMotDePasse(ReglagesProtocole().SentinelleMotDePasse).TexteCode()));
    EXPECT_FALSE(TBaseUtilisateurs::MotDePasseEstVide(TMotDePasse("a").TexteCode()));
}

TEST_F(BaseUtilisateursTest, CreationDeTableNotifieLesSuppressions) {
    essai_base::Recevoir(base, dbpeer::ScenarioEssai());
    notes.clear();
    base.CreerTableProfilsServeur();
    base.CreerTableUtilisateurs();
    // Four deletions: server profile 5 first, in the order of the calls, then the three users.
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].Table, TTableUtilisateurs::ProfilsServeur);
    for (const auto& n : notes)
        EXPECT_EQ(n.Genre, kChangementSuppression);
    EXPECT_EQ(base.Nombre(TTableUtilisateurs::Utilisateurs), 0u);
    // Recreating the user table leaves assignment 9 in place, though its user is gone: the
    // assignment table is a separate one.
    EXPECT_EQ(base.Nombre(TTableUtilisateurs::Affectations), 1u);
}

}  // namespace
