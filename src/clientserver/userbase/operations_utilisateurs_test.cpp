// User-base operations without the server: queries, free port, preparation of a server profile, new rows,
// and the operations refused without an active connection.
#include "clientserver/userbase/operations_utilisateurs.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <gtest/gtest.h>

#include "clientserver/transport/communication_tcp_client.h"
#include "clientserver/userbase/essai_base_utilisateurs_test.h"
#include "dataengines/xi/xi.h"

namespace {

namespace cs = champs_profil_serveur;
namespace cp = champs_profil_utilisateur;

// Exercises the operations module with no server: the base is filled directly from received
// records, and Profils adds server profiles numbered from 100 with the given port texts. Each user
// of the extended scenario is queried through the current row and through a row read without a
// position, against one table of expected answers. The free-port search, the new-row layouts and
// PreparerProfilServeur are checked on chosen inputs. Every operation must return False when the
// registered connection is nil or inactive. The process-wide operation state is reset before and
// after each test.
class OperationsUtilisateursTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitialiserCodage();
        // Also restores the operation code to its initial supervisor value, which the last test
        // checks.
        ReinitialiserOperationsUtilisateurs();
    }
    void TearDown() override { ReinitialiserOperationsUtilisateurs(); }
    void Profils(const std::vector<std::string>& Ports) {
        std::int32_t n = 100;
        for (const auto& p : Ports) {
            // The profiles differ only in number and port text; the streamed port names the one
            // that failed.
            const auto e = dbpeer::EnregistrementProfilServeur(essai_base::ProfilServeur(n++, p));
            ASSERT_TRUE(base.RecevoirProfilServeur(e.data(), kTailleLigneProfilServeur)) << p;
        }
    }
    TBaseUtilisateurs base;
};

TEST_F(OperationsUtilisateursTest, Requetes) {
    essai_base::Recevoir(base, essai_base::ScenarioEtendu());
    // UtilisateurEstAdministrateurDuServeur answers for the connected profile, 5, so its expected
    // value is the Admin5 column.
    DefinirProfilServeurConnecte(5);
    // Per user code: supervisor, administrator of 5, of 6, access to 5, to 6, administrator, assigned, kind
    // on 5, kind on 6.
    const struct {
        const char* Code;
        bool Superviseur, Admin5, Admin6, Accede5, Accede6, Administrateur, Affecte;
        std::uint8_t Genre5, Genre6;
    } cas[] = {
        {"KXF", true, true, true, true, true, true, true, 0, 0},
        {"HWK", false, false, false, true, true, false, false, 3, 3},
        {"ADM", false, true, false, true, false, true, true, 0, 3},
        {"CON", false, false, false, true, false, false, true, 2, 3},
        {"BLO", false, false, false, false, false, false, false, 3, 3},
    };
    for (const auto& c : cas) {
        ASSERT_TRUE(base.ChercherUtilisateurParCode(c.Code));
        const std::uint32_t courant = XiNumeroCourant(base.Utilisateurs());
        // The assignment table is moved to row 1 so the check after the queries shows they
        // restored it.
        XiLireNumero(base.Affectations(), 1);
        EXPECT_EQ(UtilisateurEstSuperviseur(base), c.Superviseur) << c.Code;
        EXPECT_EQ(UtilisateurEstAdministrateurProfilServeur(base, 5), c.Admin5) << c.Code;
        EXPECT_EQ(UtilisateurEstAdministrateurProfilServeur(base, 6), c.Admin6) << c.Code;
        EXPECT_EQ(UtilisateurAccedeProfilServeur(base, 5), c.Accede5) << c.Code;
        EXPECT_EQ(UtilisateurAccedeProfilServeur(base, 6), c.Accede6) << c.Code;
        EXPECT_EQ(UtilisateurEstAdministrateur(base), c.Administrateur) << c.Code;
        EXPECT_EQ(UtilisateurAffecte(base), c.Affecte) << c.Code;
        EXPECT_EQ(GenreProfilUtilisateurSurProfilServeur(base, 5), c.Genre5) << c.Code;
        EXPECT_EQ(GenreProfilUtilisateurSurProfilServeur(base, 6), c.Genre6) << c.Code;
        EXPECT_EQ(UtilisateurEstAdministrateurDuServeur(base, c.Code), c.Admin5) << c.Code;
        // The same on the row read without a position.
        const std::uint8_t* ligne = base.UtilisateurLuParCode(c.Code);
        ASSERT_NE(ligne, nullptr) << c.Code;
        EXPECT_EQ(UtilisateurEstSuperviseur(ligne), c.Superviseur) << c.Code;
        EXPECT_EQ(UtilisateurEstAdministrateurProfilServeur(base, ligne, 5), c.Admin5) << c.Code;
        EXPECT_EQ(UtilisateurEstAdministrateurProfilServeur(base, ligne, 6), c.Admin6) << c.Code;
        // Compared with the current-row form rather than a fixed column, so both forms must agree
        // for every user.
        EXPECT_EQ(UtilisateurAutoriseAdministration(ligne), UtilisateurAutoriseAdministration(base))
            << c.Code;
        EXPECT_EQ(UtilisateurAffecte(base, ligne), c.Affecte) << c.Code;
        // The current rows are kept.
        EXPECT_EQ(XiNumeroCourant(base.Utilisateurs()), courant) << c.Code;
        EXPECT_EQ(XiNumeroCourant(base.Affectations()), 1u) << c.Code;
    }
    // UtilisateurEstAdministrateurDuServeur is the one query that does not restore the
    // server-profile table; it leaves it on the connected profile.
    EXPECT_EQ(octets_le::LireI32(base.ProfilsServeur()), 5);  // left on the connected profile
    EXPECT_FALSE(UtilisateurEstSuperviseur(static_cast<const std::uint8_t*>(nullptr)));
    EXPECT_FALSE(UtilisateurEstAdministrateurProfilServeur(base, nullptr, 5));
    EXPECT_FALSE(UtilisateurAffecte(base, nullptr));
    EXPECT_FALSE(UtilisateurAutoriseAdministration(static_cast<const std::uint8_t*>(nullptr)));
    EXPECT_TRUE(UtilisateurAutoriseAdministration(base.UtilisateurLuParCode("ADM")));
    EXPECT_FALSE(UtilisateurAutoriseAdministration(base.UtilisateurLuParCode("CON")));
    EXPECT_TRUE(UtilisateurAutoriseAdministrationParIdentifiant(base, "idADM"));
    EXPECT_FALSE(UtilisateurAutoriseAdministrationParIdentifiant(base, "idCON"));
    EXPECT_FALSE(UtilisateurAutoriseAdministrationParIdentifiant(base, "personne"));
    // Profile 1 is an administration profile with assignments; the profile created after it,
    // number 40 with the initial kind 1, is neither.
    ASSERT_TRUE(base.ChercherProfilUtilisateurParNumero(1));
    EXPECT_TRUE(ProfilUtilisateurEstAdministrateur(base));
    EXPECT_FALSE(ProfilUtilisateurNonAffecte(base));
    std::uint8_t libre[kTailleProfilUtilisateur];
    InitialiserProfilUtilisateur(libre);
    octets_le::EcrireI32(libre, 40);
    EcrireChaineCourte(libre + cp::Nom, "Libre", 32);
    // The queries that follow answer for the created row, so the creation leaves it current.
    ASSERT_TRUE(base.CreerLigneProfilUtilisateur(libre));
    EXPECT_FALSE(ProfilUtilisateurEstAdministrateur(base));
    EXPECT_TRUE(ProfilUtilisateurNonAffecte(base));
    // No administration profile: the supervisor's kind is none.
    TBaseUtilisateurs vide;
    essai_base::Recevoir(vide, dbpeer::TScenario{{}, {essai_base::Utilisateur(1, "KXF", true)}, {}, {}, {}});
    ASSERT_TRUE(vide.ChercherUtilisateurParCode("KXF"));
    EXPECT_EQ(GenreProfilUtilisateurSurProfilServeur(vide, 5), kGenreProfilAucun);
}

// The kind of profile through which a user row reaches a server profile is the current user's answer, for
// every user and server profile of the scenario (and a nil row: none); no table's current row moves.
TEST_F(OperationsUtilisateursTest, GenreSurProfilServeurDUneLigneLue) {
    essai_base::Recevoir(base, essai_base::ScenarioEtendu());
    // User profile 2 and server profile 6 are made current so that any query moving these tables
    // would show.
    ASSERT_TRUE(base.ChercherProfilUtilisateurParNumero(2));
    ASSERT_TRUE(base.PositionnerProfilServeur(6));
    for (const char* code : {"KXF", "HWK", "ADM", "CON", "ZZZ"}) {
        for (const std::int32_t profil : {5, 6, 99}) {
            const std::uint8_t* ligne = base.UtilisateurLuParCode(code);
            if (ligne != nullptr) {
                ASSERT_TRUE(base.ChercherUtilisateurParCode(code));
            } else {
                // A code with no row (ZZZ) puts the user table on row 0, so the current-row form
                // answers for no user, as the nil row should.
                XiLireNumero(base.Utilisateurs(), 0);
            }
            const std::uint8_t attendu = GenreProfilUtilisateurSurProfilServeur(base, profil);
            // The row form then runs with KXF current, so it must use the row it is given and not
            // the current user.
            ASSERT_TRUE(base.ChercherUtilisateurParCode("KXF"));
            const std::uint32_t courants[] = {XiNumeroCourant(base.Utilisateurs()),
                                              XiNumeroCourant(base.ProfilsUtilisateurs()),
                                              XiNumeroCourant(base.Affectations())};
            EXPECT_EQ(GenreProfilUtilisateurSurProfilServeur(base, ligne, profil), attendu)
                << code << " " << profil;
            EXPECT_EQ(XiNumeroCourant(base.Utilisateurs()), courants[0]);
            EXPECT_EQ(XiNumeroCourant(base.ProfilsUtilisateurs()), courants[1]);
            EXPECT_EQ(XiNumeroCourant(base.Affectations()), courants[2]);
        }
    }
}

TEST_F(OperationsUtilisateursTest, PortLibre) {
    EXPECT_EQ(CalculerPortLibreProfilServeur(base, 49300), 49300);  // no profile: the default
    Profils({"49300", "49301"});
    // Row 1 is current and its buffer holds an unsaved name; both must survive the port search.
    XiLireNumero(base.ProfilsServeur(), 1);
    EcrireChaineCourte(base.ProfilsServeur() + cs::Nom, "En cours", 32);
    // The ports in use are 49300 and 49301, so the next port above the highest is 49302.
    EXPECT_EQ(CalculerPortLibreProfilServeur(base, 49300), 49302);
    EXPECT_EQ(XiNumeroCourant(base.ProfilsServeur()), 1u);  // the current row and the buffer are kept
    EXPECT_EQ(LireChaineCourte(base.ProfilsServeur() + cs::Nom, 32), "En cours");
    base.CreerTableProfilsServeur();
    Profils({"65535", "50000"});
    // 65535 is taken, so the answer is one below the lowest port, 50000.
    EXPECT_EQ(CalculerPortLibreProfilServeur(base, 49300), 49999);  // one below the lowest
    base.CreerTableProfilsServeur();
    Profils({"65535", "49152", "49153"});
    // One below the lowest, 49152, would be under 49153, so the search walks up from the lowest to
    // the first unused port: 49154.
    EXPECT_EQ(CalculerPortLibreProfilServeur(base, 49300), 49154);  // the first unused from the lowest
    base.CreerTableProfilsServeur();
    Profils({"1000"});
    // Port 1000 is below 49152; the highest counts from 49152, giving 49153.
    EXPECT_EQ(CalculerPortLibreProfilServeur(base, 49300), 49153);  // the highest starts at 49152
    // A service name counts with its port.
    if (const servent* s = getservbyname("http", "tcp")) {
        base.CreerTableProfilsServeur();
        // The lowest is the service's port and one below it is out of range, so the walk starts
        // from that port. Its decimal text is used by no profile (the profile holds the name), so
        // the service's port itself comes back.
        Profils({"65535", "http"});
        EXPECT_EQ(CalculerPortLibreProfilServeur(base, 49300), ntohs(static_cast<std::uint16_t>(s->s_port)));
        base.CreerTableProfilsServeur();
        Profils({"49400", "http"});
        // Here the service's port is below 49400, so the highest is 49400 and the answer 49401.
        EXPECT_EQ(CalculerPortLibreProfilServeur(base, 49300), 49401);
    }
}

TEST_F(OperationsUtilisateursTest, AucunPortLibre) {
    std::vector<std::string> ports;
    // Every port from 49152 to 65535 is taken: no port is free.
    for (std::uint32_t p = 49152; p <= 65535; ++p)
        ports.push_back(std::to_string(p));
    EXPECT_EQ(CalculerPortLibre(ports, 49300), 0);
    // Index 100 of the list is port 49152 + 100.
    ports.erase(ports.begin() + 100);  // 49252 free
    EXPECT_EQ(CalculerPortLibre(ports, 49300), 49252);
}

TEST_F(OperationsUtilisateursTest, NouvellesLignes) {
    std::uint8_t p[kTailleProfilUtilisateur];
    // Filling with 0xAA first shows that every byte is written, not only the ones set.
    std::memset(p, 0xAA, sizeof p);
    InitialiserProfilUtilisateur(p);
    EXPECT_EQ(p[cp::Genre], 1);
    EXPECT_EQ(p[cp::Droits], 0xFE);
    for (int i = 1; i < 32; ++i)
        EXPECT_EQ(p[cp::Droits + i], 0xFF);
    EXPECT_EQ(p[cp::Deconnexion], 0);  // no automatic disconnection
    EXPECT_EQ(octets_le::LireI32(p + cp::Delai), 900);
    EXPECT_EQ(p[cp::Recu], 1);
    std::uint8_t s[kTailleLigneProfilServeur];
    std::memset(s, 0xAA, sizeof s);
    InitialiserProfilServeur(s);
    for (int i = 0; i < kTailleLigneProfilServeur; ++i)
        EXPECT_EQ(s[i], (i == 374 || i == 375 || i == 656) ? 1 : 0) << i;
}

TEST_F(OperationsUtilisateursTest, PreparationDuProfilServeur) {
    // The stored row is number 5. Its reserved block holds each byte's own offset so that a copy
    // can be recognised, and byte 377 is 7.
    auto ligne = [](bool Chargee, bool Publiee, const char* Adresse) {
        auto p = essai_base::ProfilServeur(5, "49300");
        p.Nom = "Stocké";
        p.Poste = "POSTE1";
        p.Adresse = Adresse;
        p.Chargee = Chargee;
        p.Publiee = Publiee;
        auto o = dbpeer::EnregistrementProfilServeur(p);
        for (int i = cs::Reserve; i < cs::FinReglages; ++i)
            o[i] = static_cast<std::uint8_t>(i);
        o[377] = 7;
        return o;
    };
    // The edited row differs from the stored one in number, port, name, path, workstation and
    // address.
    auto editee = [] {
        auto p = essai_base::ProfilServeur(99, "50000");
        p.Nom = "Edité";
        p.Chemin = "/autre";
        p.Poste = "AUTRE";
        p.Adresse = "10.1.2.3";
        p.Chargee = true;
        p.Publiee = true;
        return dbpeer::EnregistrementProfilServeur(p);
    };
    // The local address is passed in, not resolved, so the results do not depend on the host.
    const std::uint32_t locale = inet_addr("192.168.7.9");
    {  // loaded and published: name, port, path, workstation and (a loopback stored address) the local one
        const auto s = ligne(true, true, "127.0.0.1");
        auto e = editee();
        const sockaddr_in vide{};
        // An all-zero edited address takes the merged one, here the local address that replaces
        // the stored loopback.
        EcrireSockaddrIn(e.data() + cs::Adresse, vide);
        PreparerProfilServeur(s.data(), e.data(), locale);
        EXPECT_EQ(octets_le::LireI32(e.data()), 5);
        EXPECT_EQ(LireChaineCourte(e.data() + cs::Nom, 32), "Stocké");
        EXPECT_EQ(LireChaineCourte(e.data() + cs::Port, 30), "49300");
        EXPECT_EQ(LireChaineCourte(e.data() + cs::Chemin, 255), "/bases/b5");
        EXPECT_EQ(LireChaineCourte(e.data() + cs::Poste, 30), "POSTE1");
        EXPECT_EQ(LireSockaddrIn(e.data() + cs::Adresse).sin_addr.s_addr, locale);
        EXPECT_TRUE(
            std::equal(e.begin() + cs::Reserve, e.begin() + cs::FinReglages, s.begin() + cs::Reserve));
        EXPECT_EQ(e[377], 0);  // loaded: the edited flag stays
        EXPECT_EQ(e[cs::Publiee], 1);
    }
    {  // loaded, the edited address its own: kept
        // The stored address is not loopback and the edited one is its own and not zero, so the
        // edited address is kept. The name stays the edited one because the stored base is not
        // published, and the workstation comes from the stored row because it is loaded.
        const auto s = ligne(true, false, "10.9.9.9");
        auto e = editee();
        PreparerProfilServeur(s.data(), e.data(), locale);
        EXPECT_EQ(LireSockaddrIn(e.data() + cs::Adresse).sin_addr.s_addr, inet_addr("10.1.2.3"));
        EXPECT_EQ(LireChaineCourte(e.data() + cs::Nom, 32), "Edité");
        EXPECT_EQ(LireChaineCourte(e.data() + cs::Poste, 30), "POSTE1");
    }
    {  // loaded, the edited address equal to the stored one: the stored record (with its port)
        // With equal addresses the stored record is taken whole, including its port.
        const auto s = ligne(true, false, "10.1.2.3");
        auto e = editee();
        PreparerProfilServeur(s.data(), e.data(), locale);
        EXPECT_EQ(LireSockaddrIn(e.data() + cs::Adresse).sin_port,
                  LireSockaddrIn(s.data() + cs::Adresse).sin_port);
    }
    {  // not loaded: nothing of the workstation; flag 377 from the stored row
        // A stored base that is not loaded supplies neither workstation nor address, only the flag
        // byte 377 (7).
        const auto s = ligne(false, false, "127.0.0.1");
        auto e = editee();
        PreparerProfilServeur(s.data(), e.data(), locale);
        EXPECT_EQ(LireChaineCourte(e.data() + cs::Poste, 30), "AUTRE");
        EXPECT_EQ(LireSockaddrIn(e.data() + cs::Adresse).sin_addr.s_addr, inet_addr("10.1.2.3"));
        EXPECT_EQ(e[377], 7);
    }
    {  // the edited row not loaded, or without a path: not published
        const auto s = ligne(false, false, "127.0.0.1");
        auto e = editee();
        e[cs::Chargee] = 0;
        PreparerProfilServeur(s.data(), e.data(), locale);
        EXPECT_EQ(e[cs::Publiee], 0);
        e = editee();
        e[cs::Chemin] = 0;
        PreparerProfilServeur(s.data(), e.data(), locale);
        EXPECT_EQ(e[cs::Publiee], 0);
    }
}

TEST_F(OperationsUtilisateursTest, SansConnexionRienNEstEnvoye) {
    essai_base::Recevoir(base, essai_base::ScenarioEtendu());
    ASSERT_TRUE(base.ChercherUtilisateurParCode("ADM"));
    ASSERT_TRUE(base.ChercherProfilUtilisateurParNumero(1));
    ASSERT_TRUE(base.PositionnerProfilServeur(5));
    ASSERT_TRUE(base.ChercherAffectationUtilisateur(4, 5));
    std::uint8_t ligne[kTailleLigneProfilServeur] = {};
    TCommunicationTcpClient inactive;
    // A nil connection and a registered but inactive one must behave the same: no client is
    // returned and every operation fails.
    for (TCommunicationTcpClient* c : {static_cast<TCommunicationTcpClient*>(nullptr), &inactive}) {
        DefinirCommunicationBaseUtilisateur(c);
        EXPECT_EQ(ClientBaseUtilisateur(), nullptr);
        EXPECT_FALSE(CreerUtilisateur(base, "NEW"));
        EXPECT_FALSE(ModifierUtilisateur(base.LireUtilisateur()));
        EXPECT_FALSE(SupprimerUtilisateur(base));
        EXPECT_FALSE(CreerProfilUtilisateur(base, "P"));
        EXPECT_FALSE(ModifierProfilUtilisateur(base.ProfilsUtilisateurs()));
        EXPECT_FALSE(SupprimerProfilUtilisateur(base));
        EXPECT_FALSE(CreerProfilServeur(base, ligne));
        EXPECT_FALSE(ModifierProfilServeur(base, ligne));
        EXPECT_FALSE(SupprimerProfilServeur(base));
        EXPECT_FALSE(CreerAffectationUtilisateur(base, ligne));
        EXPECT_FALSE(ModifierAffectationUtilisateur(ligne));
        EXPECT_FALSE(SupprimerAffectationUtilisateur(base));
        EXPECT_FALSE(AffecterUtilisateurProfilServeur(base, 4, 2, 5));
        // Already assigned with that user profile: nothing to send.
        EXPECT_TRUE(AffecterUtilisateurProfilServeur(base, 4, 1, 5));
    }
    // Nothing was queued on the inactive client by any of the calls.
    EXPECT_EQ(inactive.OctetsEnAttenteEnvoi(), 0u);
    // The initial operation code is the supervisor's.
    EXPECT_EQ(CodeUtilisateurOperation(), "KXF");
    DefinirCodeUtilisateurOperation("ABCD");
    // The operation code keeps at most 3 characters: ABCD becomes ABC.
    EXPECT_EQ(CodeUtilisateurOperation(), "ABC");
    EXPECT_EQ(LireNomProfilServeur(base, 5), "Principal");
    // No server profile is numbered 77, so the name is empty.
    EXPECT_EQ(LireNomProfilServeur(base, 77), "");
}

}  // namespace
