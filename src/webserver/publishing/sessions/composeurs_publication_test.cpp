// The publication and password composers installed in the dispatcher, over a replica base in local mode with
// the default publication tree.
#include "webserver/publishing/sessions/composeurs_publication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/courses/relations/essai_relations_test.h"
#include "webserver/compose/identification.h"
#include "webserver/crypto/empreinte_md5.h"
#include "webserver/publishing/sessions/buffer_requetes_torvendalique.h"
#include "webserver/publishing/sessions/essai_sessions_test.h"
#include "webserver/publishing/sessions/garde_mots_de_passe.h"
#include "webserver/spacesettings/arbre_publication.h"
#include "webserver/spacesettings/essai_base_publication_test.h"
#include "webserver/spacesettings/noeuds_publication.h"
#include "webserver/spacesettings/sources_publication.h"

namespace {

using namespace essai_sessions;

// Key 3 of every session that Ouvrir opens; the tab-password composer takes the session's key 3 as
// the expected challenge, so the test enciphers its challenge with this same value.
const std::string kCle3 = "Cle3cccccccccccc";

// A teacher whose web password is "secret" in the resources table.
class ComposeursPublication : public testing::Test, public essai_relations::TLignesEssai {
  protected:
    // The steps run in order: the base is opened, the local client is created in exclusive mode so
    // the change path writes the local tables, and only then is the teacher's password written and
    // saved.
    void SetUp() override {
        essai_base_publication::Ouvrir(Base);
        ClientLocal.emplace(true);
        InitialiserParametresPublication();
        Enseignant = Ressource(GR_Enseignant);
        URessource::Ligne()->MotDePasse.Affecter("secret");
        ASSERT_TRUE(XiModifier(URessource::Table));
        // The lambda reads pagesDirectes through this on every call, so a test can switch the
        // direct-page setting after installation.
        InstallerComposeursPublication(services.Composeurs, [this] { return pagesDirectes; });
        services.Buffer = &buffer;
        services.Garde = &garde;
        services.Horloge = [] { return std::int64_t{0}; };
        // SourcesPublication is shared state, so TearDown resets it.
        SourcesPublication().MotCleEspace = [](std::int32_t e) { return "espace" + std::to_string(e); };
    }
    // Undoes SetUp in reverse order, so the next test starts from the default publication sources
    // and a closed base.
    void TearDown() override {
        SourcesPublication() = {};
        ClientLocal.reset();
        essai_base_publication::Fermer();
    }
    // The data client holding its exclusive mode: the change path works on the local tables.
    std::optional<essai_client_identifie::TClientNonConnecte> ClientLocal;
    // Opens a session and sends FonctionParametres for space Espace; the session's Espace() then
    // tells whether that space was published, and Reponse receives the raw answer.
    std::unique_ptr<Objet_SessionutilisateurXML> Ouvrir(int Espace, std::string* Reponse = nullptr) {
        auto u = std::make_unique<Objet_SessionutilisateurXML>(2, "Cle1aaaaaaaaaaaa", "Cle2bbbbbbbbbbbb",
                                                               kCle3, services);
        const std::string r = u->ExecuterFonction(
            "FonctionParametres",
            Requete("FonctionParametres", "<Espace G=\"" + std::to_string(Espace) + "\"/>"), "192.0.2.1");
        if (Reponse != nullptr) *Reponse = r;
        return u;
    }

    TVelNetBase Base;
    std::uint32_t Enseignant = 0;
    bool pagesDirectes = false;
    TBufferRequetesTorvendalique buffer{false};
    std::int64_t maintenant = 0;
    // The guard's clock reads maintenant, so a test moves time forward just by adding seconds to
    // it.
    TGardeMotsDePasse garde{TReglagesGarde{}, [this] { return maintenant; }};
    TServicesSessionsXml services;
};

// Checks that the space's parameters come before NumeroSession, which the composer table appends
// last.
TEST_F(ComposeursPublication, ParametresDeLEspaceEtEspacesNonPublies) {
    std::string r;
    EXPECT_EQ(Ouvrir(0, &r)->Espace(), 0);
    TDocumentXml d = TXmlDonnees::CreerDocument(r, "", false);
    std::vector<std::string> hauts;
    for (pugi::xml_node n : d->document_element().children())
        hauts.emplace_back(n.name());
    ASSERT_GE(hauts.size(), 3u);
    EXPECT_EQ(hauts.back(), "NumeroSession");
    EXPECT_NE(std::find(hauts.begin(), hauts.end(), "Espace"), hauts.end());
    EXPECT_NE(std::find(hauts.begin(), hauts.end(), "ParametreGeneral"), hauts.end());
    EXPECT_EQ(Ouvrir(3)->Espace(), 3);
    // An inactive folder, and the direct pages without their setting, are not published.
    ASSERT_TRUE(ModifierDrapeaux(0, "Espace", 1, false, true));
    EXPECT_EQ(Ouvrir(1, &r)->Espace(), kEspaceAucun);
    EXPECT_EQ(NombreFils(r), 0);
    ASSERT_TRUE(ModifierDrapeaux(0, "PageAccueil", 0, false, true));
    EXPECT_EQ(Ouvrir(3)->Espace(), kEspaceAucun);
    // Space 4 depends only on PagesDirectes, which is still false here; switching it to true
    // publishes space 4.
    EXPECT_EQ(Ouvrir(4)->Espace(), kEspaceAucun);
    pagesDirectes = true;
    EXPECT_EQ(Ouvrir(4)->Espace(), 4);
}

// One shared clock and one address drive the failure count through both password checks.
TEST_F(ComposeursPublication, IdentificationEtOngletComptentLesEchecs) {
    auto u = Ouvrir(0);
    const std::string numero = std::to_string(Enseignant);
    const std::string bon = Requete(
        "F", Type("NumeroRessource", 1, numero) + Type("Password", 3, CalculerMD5Minuscules("secret")));
    const std::string faux = Requete("F", Type("NumeroRessource", 1, numero) + Type("Password", 3, "0123"));
    EXPECT_EQ(ValeurDe(u->ExecuterFonction("FonctionIdentification", bon, "192.0.2.1"), "ISIDENTIFIED"),
              "true");
    // The tab password: the challenge is key 3 enciphered with the tab's password.
    const std::int32_t salles =
        ChercherNoeudPublication(ChercherNoeudPublication(0, "Espace", 0), "Onglet", 5);
    ASSERT_TRUE(ModifierValeur(salles, "MotDePasse", 0, "cle-salles", true));
    const std::string onglet =
        Requete("F", Type("NumeroGenreOnglet", 1, "5") +
                         Type("Challenge", 3, ChiffrerChargeSession(kCle3, "cle-salles", 1)));
    EXPECT_EQ(ValeurDe(u->ExecuterFonction("FonctionMotDePasseOngletValide", onglet, "192.0.2.1"), "VALIDE"),
              "true");
    // From the second failure on, each delays the next try of the address (1, 2, 4 ... s, at most 60 s): a
    // try too soon is not looked at and says how long to wait.
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(
            Present(u->ExecuterFonction("FonctionIdentification", faux, "192.0.2.1"), "ESSAIREFUSE"));
    // A third try at the same instant falls inside the one-second delay, so even the right
    // password is refused without being checked.
    const std::string attente = u->ExecuterFonction("FonctionIdentification", bon, "192.0.2.1");
    EXPECT_FALSE(Present(attente, "IDENTIFICATION")) << attente;
    EXPECT_TRUE(Present(attente, "ESSAIREFUSE"));
    EXPECT_FALSE(Present(attente, "BLOQUE"));
    EXPECT_EQ(ValeurDe(attente, "ATTENTE"), "1");
    // Each wrong try comes 60 s after the previous one, past any delay, so it is examined and
    // refused. The count reaches nine failures.
    for (int i = 0; i < 7; ++i) {
        maintenant += 60;
        const std::string r = u->ExecuterFonction("FonctionIdentification", faux, "192.0.2.1");
        EXPECT_TRUE(Present(r, "IDENTIFICATION"));
        EXPECT_FALSE(Present(r, "ISIDENTIFIED"));
    }
    maintenant += 60;
    EXPECT_EQ(garde.Verifier("192.0.2.1").Verdict, TVerdictGarde::Admis);
    // A tab request with no Challenge is refused and counted as a failure; this tenth failure
    // moves the guard from Admis to Bloque.
    u->ExecuterFonction("FonctionMotDePasseOngletValide", Requete("F", Type("NumeroGenreOnglet", 1, "5")),
                        "192.0.2.1");
    EXPECT_EQ(garde.Verifier("192.0.2.1").Verdict, TVerdictGarde::Bloque);
    // Blocked: both checks answer that, unseen, with the seconds left.
    for (const std::string& r :
         {u->ExecuterFonction("FonctionIdentification", bon, "192.0.2.1"),
          u->ExecuterFonction("FonctionMotDePasseOngletValide", onglet, "192.0.2.1")}) {
        // While blocked, the answer holds only the refusal node: neither IDENTIFICATION nor
        // PARAMETRE is composed.
        EXPECT_EQ(NombreFils(r), 1) << r;
        EXPECT_EQ(ValeurDe(r, "BLOQUE"), "true");
        EXPECT_EQ(ValeurDe(r, "ATTENTE"), "600");
    }
    // The right password from another address is looked at.
    EXPECT_EQ(ValeurDe(u->ExecuterFonction("FonctionIdentification", bon, "192.0.2.99"), "ISIDENTIFIED"),
              "true");
}

}  // namespace

namespace {

// The secure identification goes through the ListeRessources composer. Searching with the name "*"
// returns the list together with a challenge for the following identification.
TEST_F(ComposeursPublication, IdentificationSecuriseeRepondLaListeDesEnseignants) {
    auto u = Ouvrir(0);
    const std::string r =
        u->ExecuterFonction("FonctionIdentificationSecurise",
                            Requete("F", "<GenreRecherche G=\"1\" T=\"1\"><![CDATA[1]]></GenreRecherche>" +
                                             Type("GenreRessource", 1, "0") + Type("NomRessource", 3, "*")),
                            "192.0.2.1");
    EXPECT_TRUE(Present(r, "LISTE")) << r;
    EXPECT_EQ(ValeurDe(r, "DIMENSIONLISTE"), "10") << r;
    EXPECT_EQ(ValeurDe(r, "ANUMEROGENRERECHERCHE"), "1") << r;
    EXPECT_TRUE(Present(r, "Challenge")) << r;
}

}  // namespace
