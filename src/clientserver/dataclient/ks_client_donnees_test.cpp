#include "clientserver/dataclient/ks_client_donnees.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "clientserver/codec/codage.h"
#include "clientserver/codec/protocole.h"
#include "clientserver/data/essai_donnees_test.h"
#include "clientserver/data/fichier_reseau.h"
#include "clientserver/data/net_base.h"
#include "clientserver/data/net_controle_base.h"
#include "clientserver/data/net_xi.h"
#include "clientserver/dataclient/application_reseau.h"
#include "clientserver/dataclient/base_utilisateurs_session.h"
#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "clientserver/network/comportement.h"
#include "clientserver/network/interlocuteur.h"
#include "clientserver/network/ordres_essai_test.h"
#include "clientserver/transport/essai_transport_test.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "dataengines/xi/verrou_xi.h"
#include "foundation/serialization/binary_formatter.h"
#include "pair.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "platform/streams/flux_memoire.h"
#include "scenario.h"

using Lignes = std::vector<std::vector<std::uint32_t>>;
using essai::TTypeEssai;
using essai_transport::TournerJusqua;
using E0 = essai::Emplacement<0>;
using Octets = std::vector<std::uint8_t>;

namespace {

std::string Hex(const Octets& O) {
    static const char* const c = "0123456789abcdef";
    std::string s;
    for (std::uint8_t b : O) {
        s += c[b >> 4];
        s += c[b & 15];
    }
    return s;
}

// The hex of an 8-byte network record {Ident, Valeur}.
std::string Article(std::uint32_t Ident, std::uint32_t Valeur) {
    Octets o;
    essai::Ajouter32(o, Ident);
    essai::Ajouter32(o, Valeur);
    return Hex(o);
}

// The data of one modification order.
Octets Ordre(std::uint8_t Genre, std::int32_t Table, std::int32_t Numero, const Octets& Article) {
    Octets o{Genre};
    essai::Ajouter32(o, static_cast<std::uint32_t>(Table));
    essai::Ajouter32(o, static_cast<std::uint32_t>(Numero));
    o.insert(o.end(), Article.begin(), Article.end());
    return o;
}

Octets Article8(std::uint32_t Ident, std::uint32_t Valeur) {
    Octets o;
    essai::Ajouter32(o, Ident);
    essai::Ajouter32(o, Valeur);
    return o;
}

Octets Comprimer(const std::string& Texte) {
    uLongf t = compressBound(Texte.size());
    Octets z(t);
    compress2(z.data(), &t, reinterpret_cast<const Bytef*>(Texte.data()), Texte.size(),
              Z_DEFAULT_COMPRESSION);
    z.resize(t);
    return z;
}

// The replica with one test table (number 0) on base 0, without an application object.
class BaseEssai : public ::testing::Test {
  protected:
    void SetUp() override {
        InitialiserModuleDonneesReseau();
        ArretLecture() = false;
        E0::Creer(false);
        essai::DeclarerEssai<0>(base, ".PON");
        DefinirNetBaseZero(&base);
        DefinirApplicationReseau(nullptr);
        SetIndiceBaseCourante(0);
        SetBaseChargee(true);
    }
    void TearDown() override {
        SetBaseChargee(false);
        DefinirCrochetApresOrdre(nullptr);
        DefinirNetBaseZero(nullptr);
        E0::Detruire();
    }

    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    TNetBase base;
};

class DataClient : public BaseEssai {
  protected:
    void SetUp() override {
        BaseEssai::SetUp();
        SetBaseChargee(false);
        essai_transport::Application();
        InitialiserModuleSession();
        InitialiserCodage();
        pair = dbpeer::DemarrerPairEssai();
        pair->Etat().StreamsCompresses[StreamBase] = Comprimer("base");
        fiche = std::make_unique<TFicheNetClient>(&horloge);
        TKsClientDonnees& c = fiche->ClientDonnees();
        c.SetPortTcpServeur(std::to_string(pair->PortTcp()));
        c.SetPortUdpServeur(std::to_string(pair->PortUdp()));
        c.OnVerifierVersionServeur = [](TKsClient&, const TypeVersion&) { return true; };
        c.SurCommunicationPrete = [this](TKsClientServeur&) { pret = true; };
        auto login = c.SurReponseLogin;
        c.SurReponseLogin = [this, login](TKsClient& k, std::uint32_t n, std::int32_t u,
                                          TypeResultatReponseLogin r, TypeStatutConnection s) {
            login(k, n, u, r, s);
            ++logins;
        };
        auto ordre = c.TraiterOrdreModif;
        c.TraiterOrdreModif = [this, ordre](TKsClient& k, const std::uint8_t* d, std::uint32_t n) {
            ++ordresTraites;
            ordre(k, d, n);
        };
        c.SurStreamRefuse = [this](TKsClientServeur&, std::uint8_t, const std::string&) { ++refus; };
        fiche->TraiterStreamBase = [this](plateforme::TStream&) {
            tenusALaLecture = fiche->ClientDonnees().NombreOrdresEnAttente();
            return true;
        };
        fiche->TraiterStreamInfosUtilisateurs = [this](plateforme::TStream&) { ++infosLues; };
        c.StatutDemande = DemandeModif;
        ASSERT_TRUE(c.Activer(2));
        ASSERT_TRUE(TournerJusqua([&] { return pret; }));
        c.Identifier(0, "KXF", "secret", "superviseur", "");
        ASSERT_TRUE(TournerJusqua([&] { return logins == 1; }));
    }
    void TearDown() override {
        fiche.reset();
        pair.reset();
        BaseEssai::TearDown();
    }

    void Pousser(const std::string& Ligne) { ASSERT_EQ(pair->Commande(Ligne).rfind("ok", 0), 0u) << Ligne; }
    TKsClientDonnees& Client() { return fiche->ClientDonnees(); }
    bool FenetreOuverte() { return Client().CommunicationTcp()->ReceptionBaseEnCours(); }

    // Asks for the base stream and waits until both streams were read and the window closed.
    void ChargerBase(const std::vector<std::string>& PoussesPendant = {}) {
        Client().DemanderStream(StreamBase);
        for (const auto& l : PoussesPendant)
            Pousser(l);
        ASSERT_TRUE(TournerJusqua([&] { return infosLues == 1 && !FenetreOuverte(); }));
    }

    THorlogeManuelle horloge;
    std::unique_ptr<dbpeer::TPairBaseDonnees> pair;
    std::unique_ptr<TFicheNetClient> fiche;
    bool pret = false;
    int logins = 0, ordresTraites = 0, refus = 0, infosLues = 0;
    std::size_t tenusALaLecture = 0;
};

TEST_F(DataClient, TheLoginFillsTheModulesUserBaseAndState) {
    // The peer sent its users, user profile and assignment before answering the login.
    TBaseUtilisateurs& base = fiche->BaseUtilisateurs();
    const dbpeer::TScenario scenario = dbpeer::ScenarioEssai();
    EXPECT_EQ(base.Nombre(TTableUtilisateurs::Utilisateurs), scenario.Utilisateurs.size());
    for (const char* code : {"KXF", "HWK", "BLO"})
        EXPECT_TRUE(base.ChercherUtilisateurParCode(code)) << code;
    EXPECT_EQ(base.Nombre(TTableUtilisateurs::ProfilsUtilisateurs), scenario.ProfilsUtilisateurs.size());
    EXPECT_EQ(base.Nombre(TTableUtilisateurs::Affectations), scenario.Affectations.size());
    EXPECT_EQ(base.VerifierLoginUtilisateur("KXF", "secret"), LoginOk);
    EXPECT_EQ(fiche->BaseUtilisateursSession().Refus(), 0u);

    EXPECT_EQ(fiche->CodeUtilisateurConnecte(), "KXF");
    EXPECT_EQ(fiche->ProfilServeurConnecte(), Client().ParametreLogin());
    EXPECT_EQ(ProfilServeurConnecte(), fiche->ProfilServeurConnecte());
    // The user-base operations go over the data client's connection.
    EXPECT_EQ(ClientBaseUtilisateur(), Client().CommunicationTcp());

    // A user-base order pushed by the server reaches the base through the session, with the hooks.
    std::vector<std::pair<TTableUtilisateurs, std::uint8_t>> apres;
    fiche->ApresOrdreUtilisateur = [&](TTableUtilisateurs t, std::uint8_t g) { apres.emplace_back(t, g); };
    Pousser("ordre_modif_util 2 4 9");  // delete assignment 9
    ASSERT_TRUE(TournerJusqua([&] { return !apres.empty(); }));
    EXPECT_EQ(apres, (std::vector<std::pair<TTableUtilisateurs, std::uint8_t>>{
                         {TTableUtilisateurs::Affectations, std::uint8_t{2}}}));
    EXPECT_EQ(base.Nombre(TTableUtilisateurs::Affectations), scenario.Affectations.size() - 1);
}

TEST_F(DataClient, OrdersBeforeTheFirstLoadAreDropped) {
    Pousser("ordre_modif 0 0 8 " + Article(1, 10));
    ASSERT_TRUE(TournerJusqua([&] { return ordresTraites == 1; }));
    EXPECT_TRUE(E0::Lignes().empty());
}

TEST_F(DataClient, OrdersDuringTheStreamsAreHeldThenAppliedInArrivalOrderOnce) {
    ChargerBase({"ordre_modif 0 0 8 " + Article(1, 10),
                 "ordres_modifs 1:0:8:" + Article(1, 11) + " 0:0:16:" + Article(2, 20),
                 "ordre_modif 2 0 16"});
    // The list's entries were held one by one; nothing reached the table before the replay.
    EXPECT_EQ(tenusALaLecture, 4u);
    EXPECT_EQ(ordresTraites, 4);
    EXPECT_EQ(Client().NombreOrdresEnAttente(), 0u);
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 11}}));
    EXPECT_TRUE(BaseChargee());
    EXPECT_EQ(fiche->CodeUtilisateurConnecte(), "KXF");

    // After the window: applied at once.
    Pousser("ordre_modif 1 0 8 " + Article(1, 12));
    ASSERT_TRUE(TournerJusqua([&] { return ordresTraites == 5; }));
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 12}}));
}

// The message boxes of a person at a window: while one shows, another thread reads the tables (as the web
// server's workers do for every call of the site); the box records whether that read got through.
class TBoitesLecteur : public plateforme::TInterfaceUtilisateurEnregistreuse {
  public:
    int AfficherMessage(const plateforme::TDemandeMessage& Demande) override {
        // Kept past the box: a reader still waiting for the lock is waited for once the lock is released.
        lecteurs_.push_back(std::async(std::launch::async, [] { const TLectureXi lecture; }));
        LecturesServies.push_back(lecteurs_.back().wait_for(std::chrono::milliseconds(
                                      attente_essais::kPlafondMs)) == std::future_status::ready);
        return TInterfaceUtilisateurEnregistreuse::AfficherMessage(Demande);
    }
    std::vector<bool> LecturesServies;

  private:
    std::vector<std::future<void>> lecteurs_;
};

// A base with a refused record read with a window: the question is asked once the read is over and the
// tables' lock released, so the site's readers get through while it shows. Yes keeps the base and asks for
// the user information; No closes it again and leaves it unloaded.
TEST_F(DataClient, TheQuestionOnARefusedRecordHoldsNoLockTheSiteWaitsFor) {
    auto* table = dynamic_cast<TNetXi*>(base.GetDonnee(0));
    ASSERT_NE(table, nullptr);
    int lectures = 0, fermetures = 0;
    fiche->TraiterStreamBase = [&](plateforme::TStream&) {
        ++lectures;
        E0::Creer(false);
        plateforme::TMemoryStream m;
        const Octets contenu = essai::Contenu8({{1, 10}, {2, essai::kValeurRefusee}});
        m.WriteBuffer(contenu.data(), static_cast<std::int64_t>(contenu.size()));
        m.SetPosition(0);
        TFichierReseau f(&m, ClasseFormatterDe<TBinaryFormatter>(), false);
        table->Lire(&f);
        return true;
    };
    fiche->FermerBase = [&] { ++fermetures; };
    fiche->ConfirmerLectureBase = [] { return RepondreQuestionsArticlesRefuses(); };
    for (const int reponse : {plateforme::MR_Oui, plateforme::MR_Non}) {
        SCOPED_TRACE(reponse);
        TBoitesLecteur boites;
        boites.RepondreProchain(reponse);
        const int lecturesAvant = lectures, fermeturesAvant = fermetures;
        if (reponse == plateforme::MR_Oui) {
            ChargerBase();
        } else {
            Client().DemanderStream(StreamBase);
            ASSERT_TRUE(TournerJusqua([&] { return lectures > lecturesAvant && !FenetreOuverte(); }));
        }
        ASSERT_EQ(boites.LecturesServies, std::vector<bool>{true});
        EXPECT_EQ(boites.Messages().size(), 1u);
        EXPECT_EQ(BaseChargee(), reponse == plateforme::MR_Oui);
        EXPECT_EQ(fermetures - fermeturesAvant, reponse == plateforme::MR_Oui ? 1 : 2);
        EXPECT_EQ(infosLues, 1);
    }
}

// What happens while a base read's question shows may leave its answer nothing to decide. The link lost
// meanwhile: even a Yes keeps no base (no server left to keep it in step with). Another base read meanwhile
// (a stream received while the box waits): that newer read alone decides; the older read's answer, whatever
// it is, neither closes the newer base nor asks for the user information a second time.
TEST_F(DataClient, AReadsAnswerDecidesNothingOnceItsLinkOrItsBaseIsGone) {
    int lectures = 0, fermetures = 0;
    fiche->TraiterStreamBase = [&](plateforme::TStream&) {
        ++lectures;
        return true;
    };
    fiche->FermerBase = [&] { ++fermetures; };
    enum class TPendant { LiaisonPerdue, AutreLecture };
    const struct {
        const char* Nom;
        TPendant Pendant;
        bool Reponse;  // of the first read's question
        bool Chargee;
        int Fermetures;
        int Lectures;
    } cas[] = {
        // Closed before the read and again after the answer.
        {"link lost, Yes", TPendant::LiaisonPerdue, true, false, 2, 1},
        // Closed before each of the two reads; the newer one, answered Yes, stands.
        {"another read, Yes", TPendant::AutreLecture, true, true, 2, 2},
        {"another read, No", TPendant::AutreLecture, false, true, 2, 2},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        lectures = fermetures = infosLues = 0;
        int questions = 0;
        fiche->ConfirmerLectureBase = [&] {
            if (++questions > 1) return true;  // the newer read's question
            if (c.Pendant == TPendant::LiaisonPerdue) {
                Client().Desactiver(0, 3, false);
            } else {
                Client().DemanderStream(StreamBase);
                EXPECT_TRUE(TournerJusqua([&] { return lectures == 2 && infosLues == 1; }));
            }
            return c.Reponse;
        };
        Client().DemanderStream(StreamBase);
        ASSERT_TRUE(TournerJusqua([&] { return questions > 0 && !FenetreOuverte(); }));
        if (c.Chargee) {
            ASSERT_TRUE(TournerJusqua([&] { return infosLues >= 1; }));
        }
        EXPECT_EQ(BaseChargee(), c.Chargee);
        EXPECT_EQ(fermetures, c.Fermetures);
        EXPECT_EQ(lectures, c.Lectures);
        EXPECT_EQ(infosLues, c.Chargee ? 1 : 0);
        if (c.Pendant == TPendant::LiaisonPerdue) {
            // Connected again for the next case.
            logins = 0;
            pret = false;
            ASSERT_TRUE(Client().Activer(2));
            ASSERT_TRUE(TournerJusqua([&] { return pret; }));
            Client().Identifier(0, "KXF", "secret", "superviseur", "");
            ASSERT_TRUE(TournerJusqua([&] { return logins == 1; }));
        }
    }
}

TEST_F(DataClient, ATruncatedOrderListKeepsTheEntriesBeforeTheBrokenOne) {
    ChargerBase();
    Octets liste;
    const Octets a = Ordre(0, 0, 8, Article8(1, 10));
    essai::Ajouter32(liste, static_cast<std::uint32_t>(a.size()));
    liste.insert(liste.end(), a.begin(), a.end());
    const Octets b = Ordre(0, 0, 16, Article8(2, 20));
    essai::Ajouter32(liste, static_cast<std::uint32_t>(b.size() + 1));  // one byte more than is left
    liste.insert(liste.end(), b.begin(), b.end());
    Pousser("brut CM_ENVOYER_ORDRES_MODIFS " + Hex(liste));
    Pousser("ordre_modif 0 0 24 " + Article(3, 30));
    ASSERT_TRUE(TournerJusqua([&] { return ordresTraites == 2; }));
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 10}, {24, 3, 30}}));
    // The entry lost says so, with where and how much.
    bool ligne = false;
    for (const std::string& l : ui.Journal())
        ligne = ligne || l.find("CM_ENVOYER_ORDRES_MODIFS tronqu\xE9 \xE0 l'octet " +
                                std::to_string(4 + a.size()) + " sur " + std::to_string(liste.size()) +
                                " : entr\xE9"
                                "e de " +
                                std::to_string(b.size() + 1) +
                                " octets annonc\xE9"
                                "e, " +
                                std::to_string(b.size()) + " restants") != std::string::npos;
    EXPECT_TRUE(ligne) << testing::PrintToString(ui.Journal());
}

// A broadcast (address kind 3 or 4) naming this connection echoes its own change: skipped, whatever the
// order; naming another connection, or addressed to this one (kind 2), it is applied.
TEST_F(DataClient, BroadcastsNamingThisConnectionAreSkipped) {
    ChargerBase();
    const int avant = ordresTraites;
    const std::size_t affectations = fiche->BaseUtilisateurs().Nombre(TTableUtilisateurs::Affectations);
    for (const std::string& ligne :
         {"adr=3 ordre_modif 0 0 8 " + Article(1, 10), "adr=4 ordres_modifs 0:0:16:" + Article(2, 20),
          std::string("adr=3 ordre_modif_util 2 4 9"), "adr=3:9999 ordre_modif 0 0 24 " + Article(3, 30),
          "adr=4:9999 ordre_modif 0 0 32 " + Article(4, 40), "ordre_modif 0 0 40 " + Article(5, 50)})
        Pousser(ligne);
    ASSERT_TRUE(TournerJusqua([&] { return ordresTraites == avant + 3; }));
    EXPECT_EQ(E0::Lignes(), (Lignes{{24, 3, 30}, {32, 4, 40}, {40, 5, 50}}));
    EXPECT_EQ(fiche->BaseUtilisateurs().Nombre(TTableUtilisateurs::Affectations), affectations);
}

// The host record carries the application's version after the host name; the server may ask for it again.
TEST_F(DataClient, TheHostRecordCarriesTheApplicationsVersion) {
    TypeVersion version;
    version.SetNom("TORVENDALIQUE");
    version.Majeur = 6;
    version.Release = 7;
    version.Build = 2;
    DefinirFournisseurVersionApplication([version] { return version; });
    const std::size_t recus = pair->Recus().size();
    Pousser("brut CM_DEMANDER_HOST");
    const dbpeer::TOrdreRecuPair* host = nullptr;
    ASSERT_TRUE(TournerJusqua([&] {
        for (std::size_t i = recus; i < pair->Recus().size(); ++i)
            if (pair->Recus()[i].Code == CM_ENVOYER_HOST) host = &pair->Recus()[i];
        return host != nullptr;
    }));
    DefinirFournisseurVersionApplication(nullptr);
    ASSERT_EQ(host->Donnees.size(), kTailleEnvoiHostClient);
    EXPECT_EQ(host->Donnees[0], GP_ServeurHttp);
    Octets attendu(sizeof(TypeVersion));
    EncoderVersion(attendu.data(), version);
    EXPECT_EQ(Octets(host->Donnees.begin() + kPositionVersionHostClient, host->Donnees.end()), attendu);
}

// A host record received later in the session has its version checked as at the connection: accepted, it
// changes nothing; refused, both communications close and the server is told why.
TEST_F(DataClient, AHostRecordWithARefusedVersionLaterInTheSessionEndsTheConnection) {
    std::vector<std::string> versions;
    Client().OnVerifierVersionServeur = [&](TKsClient&, const TypeVersion& v) {
        versions.push_back(std::to_string(v.Majeur) + "." + std::to_string(v.Mineur) + "." +
                           std::to_string(v.Release) + "." + std::to_string(v.Build));
        return v.Majeur == 6 && v.Mineur == 0 && v.Release == 7;
    };
    Pousser("host");
    ASSERT_TRUE(TournerJusqua([&] { return versions.size() == 1; }));
    EXPECT_TRUE(Client().TcpActif());

    Pousser("version 6.0.8.2");
    Pousser("host");
    ASSERT_TRUE(TournerJusqua([&] { return !Client().TcpActif(); }));
    EXPECT_EQ(versions, (std::vector<std::string>{"6.0.7.2", "6.0.8.2"}));
    const dbpeer::TOrdreRecuPair* deconnexion = nullptr;
    ASSERT_TRUE(TournerJusqua([&] {
        for (const auto& r : pair->Recus())
            if (r.Code == CM_DECONNEXION) deconnexion = &r;
        return deconnexion != nullptr;
    }));
    ASSERT_EQ(deconnexion->Donnees.size(), kTailleDeconnexion);
    EXPECT_EQ(deconnexion->Donnees[0], MDA_VersionsIncompatibles);
}

TEST_F(DataClient, TheWindowClosesWithAReplayOnRefusalDeactivationAndLogin) {
    // A refused base stream: no window stays open, the held order is replayed (and dropped: no base).
    Pousser("refuser_stream 0 1");
    Client().DemanderStream(StreamBase);
    Pousser("ordre_modif 0 0 8 " + Article(1, 10));
    ASSERT_TRUE(TournerJusqua([&] { return refus == 1; }));
    TournerJusqua([&] { return ordresTraites == 1; });
    EXPECT_FALSE(FenetreOuverte());
    EXPECT_EQ(Client().NombreOrdresEnAttente(), 0u);
    EXPECT_EQ(ordresTraites, 1);
    EXPECT_TRUE(E0::Lignes().empty());

    // A new login answer closes a window left open.
    SetBaseChargee(true);
    Client().DebuterMiseEnAttente();
    Pousser("ordre_modif 0 0 8 " + Article(1, 10));
    ASSERT_TRUE(TournerJusqua([&] { return Client().NombreOrdresEnAttente() == 1; }));
    ASSERT_TRUE(Client().Login(0, DemandeModif));
    ASSERT_TRUE(TournerJusqua([&] { return logins == 2; }));
    EXPECT_FALSE(FenetreOuverte());
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 10}}));

    // Deactivation.
    Client().DebuterMiseEnAttente();
    Pousser("ordre_modif 1 0 8 " + Article(1, 11));
    ASSERT_TRUE(TournerJusqua([&] { return Client().NombreOrdresEnAttente() == 1; }));
    Client().Desactiver(0, 2, false);
    EXPECT_FALSE(FenetreOuverte());
    EXPECT_EQ(Client().NombreOrdresEnAttente(), 0u);
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 11}}));
}

TEST_F(DataClient, TheControlFilesAvailabilityOpensAndClosesTheWindowItOpened) {
    SetBaseChargee(true);
    TNetControleBase::OnBaseDisponible(false);
    EXPECT_TRUE(FenetreOuverte());
    Pousser("ordre_modif 0 0 8 " + Article(1, 10));
    ASSERT_TRUE(TournerJusqua([&] { return Client().NombreOrdresEnAttente() == 1; }));
    TNetControleBase::OnBaseDisponible(true);
    EXPECT_FALSE(FenetreOuverte());
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 10}}));

    // A window opened by the stream transfer keeps what it holds.
    Client().DebuterMiseEnAttente();
    Pousser("ordre_modif 1 0 8 " + Article(1, 11));
    ASSERT_TRUE(TournerJusqua([&] { return Client().NombreOrdresEnAttente() == 1; }));
    TNetControleBase::OnBaseDisponible(false);
    TNetControleBase::OnBaseDisponible(true);
    EXPECT_TRUE(FenetreOuverte());
    EXPECT_EQ(Client().NombreOrdresEnAttente(), 1u);
    Client().TerminerMiseEnAttente();
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 11}}));
}

TEST_F(DataClient, ExclusiveModeChangesSetTheFlagsAndFireOnChangeOnly) {
    TCommunicationTcpClient& t = *Client().CommunicationTcp();
    std::vector<std::string> evenements;
    Client().SurChangementModeExclusif = [&](TKsClientServeur&, bool m, std::uint8_t g, std::uint32_t) {
        evenements.push_back("mode " + std::to_string(g) + " " + std::to_string(m));
    };
    Client().SurChangementVerrouModeExclusif = [&](TKsClientServeur&, bool m, std::uint8_t g, std::uint32_t) {
        evenements.push_back("verrou " + std::to_string(g) + " " + std::to_string(m));
    };
    const auto attendre = [&](std::size_t n) {
        // Each push is followed by a marker order, so that an order that fires nothing is known handled.
        Pousser("ordre_modif 0 99 8");
        const int avant = ordresTraites;
        TournerJusqua([&] { return ordresTraites > avant || evenements.size() > n; });
        TournerJusqua([&] { return ordresTraites > avant; });
    };
    struct Cas {
        std::string pousse;
        bool parRequetes, general;
        std::vector<std::string> evenements;
    };
    const std::vector<Cas> cas{
        {"mode_exclusif 3 1 1 2 77 Poste A", false, false, {"mode 3 1"}},
        {"mode_exclusif 3 1 0 1 78 Poste B", false, false, {}},
        {"mode_exclusif 2 1", false, true, {"mode 2 1"}},
        {"mode_exclusif 5 0", false, true, {}},
        {"mode_exclusif 3 0", true, true, {"mode 3 0"}},
        {"verrou_exclusif 3 1", true, true, {"verrou 3 1"}},
        {"verrou_exclusif 3 1", true, true, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.pousse);
        evenements.clear();
        Pousser(c.pousse);
        attendre(c.evenements.size());
        EXPECT_EQ(evenements, c.evenements);
        EXPECT_EQ(Client().ModificationsParRequetes(), c.parRequetes);
        EXPECT_EQ(t.ModeExclusifGeneral(), c.general);
        if (c.pousse == "mode_exclusif 3 1 0 1 78 Poste B") {
            // Nothing fired, but the context is the last one.
            EXPECT_EQ(t.IdentDemandeurModeExclusif, 78u);
            EXPECT_EQ(t.InfosDemandeurModeExclusif, "Poste B");
            EXPECT_EQ(t.ActionModeExclusif, 1);
            EXPECT_EQ(t.ValiderModeExclusif, 0);
        }
    }
    EXPECT_TRUE(t.VerrouModeExclusif());

    // Logout clears both flags.
    Pousser("mode_exclusif 3 1");
    attendre(1);
    EXPECT_FALSE(Client().ModificationsParRequetes());
    Client().Logout();
    EXPECT_TRUE(Client().ModificationsParRequetes());
    EXPECT_FALSE(t.ModeExclusifGeneral());
}

TEST_F(DataClient, ExclusiveModeAnswersSwitchTheInterlocutorsBehaviour) {
    TTypeInterlocuteur* type = TGestionnaireTypesInterlocuteur::Ajouter(TTypeEssai::Classe());
    ASSERT_NE(type, nullptr);
    auto interlocuteur = std::make_unique<TInterlocuteurReseau>(type, &Client());
    TGestionnaireTypesInterlocuteur::DefinirInterlocuteurCourant(interlocuteur.get());
    std::vector<int> demandes, liberations;
    Client().SurReponseDemandeModeExclusif = [&](TKsClient&, std::uint8_t r) { demandes.push_back(r); };
    Client().SurReponseLiberationModeExclusif = [&](TKsClient&, std::uint8_t r) { liberations.push_back(r); };

    Pousser("reponse_dem_exclusif 0");
    ASSERT_TRUE(TournerJusqua([&] { return demandes.size() == 1; }));
    EXPECT_EQ(interlocuteur->Comportement, nullptr);
    Pousser("reponse_dem_exclusif 1");
    ASSERT_TRUE(TournerJusqua([&] { return demandes.size() == 2; }));
    EXPECT_EQ(interlocuteur->Comportement, TComportementLocal::ClasseComportement());
    Pousser("reponse_lib_exclusif 0");
    ASSERT_TRUE(TournerJusqua([&] { return liberations.size() == 1; }));
    EXPECT_EQ(interlocuteur->Comportement, TComportementLocal::ClasseComportement());
    Pousser("reponse_lib_exclusif 1");
    ASSERT_TRUE(TournerJusqua([&] { return liberations.size() == 2; }));
    EXPECT_EQ(interlocuteur->Comportement, TComportementEnvoiRequete::ClasseComportement());
    EXPECT_EQ(demandes, (std::vector<int>{0, 1}));
    EXPECT_EQ(liberations, (std::vector<int>{0, 1}));
    interlocuteur.reset();
    TGestionnaireTypesInterlocuteur::Finaliser();
}

TEST_F(DataClient, TheRequestRoutinesGoThroughTheRegisteredClient) {
    std::vector<std::uint32_t> attentes;
    Client().OnPreRequeteAuServeur = [&](TKsClient&, std::uint32_t&) {
        attentes.push_back(Client().AfficherAttenteRequete);
    };
    Pousser("requete * 5 0a0b0c");
    const Octets donnees{1, 2};
    std::uint8_t reponse[8] = {};
    EXPECT_EQ(EnvoyerRequeteAuServeur(0x1234, 7, 2, donnees.data(), 1, reponse, sizeof reponse), 5);
    EXPECT_EQ(reponse[0], 0x0a);
    Octets r;
    EXPECT_EQ(EnvoyerRequeteAuServeurAvecReponse(0x1234, 7, 2, donnees.data(), 0, r), 5);
    EXPECT_EQ(r, (Octets{0x0a, 0x0b, 0x0c}));
    EXPECT_EQ(attentes, (std::vector<std::uint32_t>{1, 0}));

    fiche.reset();
    EXPECT_EQ(ClientRequetes(), nullptr);
    EXPECT_EQ(ClientDonneesCourant(), nullptr);
    EXPECT_EQ(EnvoyerRequeteAuServeur(0x1234, 7, 0, nullptr, 0), 0);
    EXPECT_EQ(EnvoyerRequeteAuServeurAvecReponse(0x1234, 7, 0, nullptr, 0, r), 0);
}

// ---- AppliquerOrdreModification without a connection --------------------------------------------------

TEST_F(BaseEssai, UnsafeOrBadOrdersAreRejectedAndChangeNothing) {
    std::vector<TErreur*> resultats;
    DefinirCrochetApresOrdre([&](TErreur* e) { resultats.push_back(e); });
    const Octets creation = Ordre(0, 0, 8, Article8(1, 10));
    ASSERT_TRUE(AppliquerOrdreModification(creation.data(), static_cast<std::uint32_t>(creation.size())));
    ASSERT_EQ(resultats.size(), 1u);
    EXPECT_EQ(resultats[0], nullptr);

    struct Cas {
        const char* nom;
        Octets ordre;
    };
    Octets gros = Ordre(1, 0, 8, Article8(1, 99));
    gros.resize(9 + 2049, 0);
    const std::vector<Cas> cas{
        {"short", Octets(creation.begin(), creation.begin() + 8)},
        {"table absent", Ordre(1, 1, 8, Article8(1, 99))},
        {"negative table", Ordre(1, -1, 8, Article8(1, 99))},
        {"record over 2048 bytes", gros},
        {"unknown kind", Ordre(3, 0, 8, Article8(1, 99))},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_FALSE(AppliquerOrdreModification(c.ordre.data(), static_cast<std::uint32_t>(c.ordre.size())));
    }
    EXPECT_EQ(resultats.size(), 1u);
    // An absent article is ignored by the table.
    const Octets absent = Ordre(1, 0, 40, Article8(5, 50));
    EXPECT_TRUE(AppliquerOrdreModification(absent.data(), static_cast<std::uint32_t>(absent.size())));
    // A record of exactly 2048 bytes is taken.
    Octets limite = Ordre(1, 0, 8, Article8(1, 12));
    limite.resize(9 + 2048, 0);
    EXPECT_TRUE(AppliquerOrdreModification(limite.data(), static_cast<std::uint32_t>(limite.size())));
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 12}}));

    SetBaseChargee(false);
    const Octets modif = Ordre(1, 0, 8, Article8(1, 13));
    EXPECT_FALSE(AppliquerOrdreModification(modif.data(), static_cast<std::uint32_t>(modif.size())));
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 12}}));
}

// A refused order's line names the table once it is found, a record shorter than the table's is refused, and
// a flood of one reason writes 10 lines a minute.
TEST_F(BaseEssai, RefusedOrdersWriteCappedLinesNamingTheirTable) {
    ViderJournalOrdresRefuses();  // the minutes of the tests before
    ui.Vider();
    Octets gros = Ordre(1, 0, 8, Article8(1, 99));
    gros.resize(9 + 2049, 0);
    EXPECT_FALSE(AppliquerOrdreModification(gros.data(), static_cast<std::uint32_t>(gros.size())));
    ASSERT_EQ(ui.Journal().size(), 1u);
    EXPECT_EQ(ui.Journal()[0], "Ordre de modification refus\xE9 : table 0 (" + base.GetDonnee(0)->Nom +
                                   "), article 8, modification : article de 2049 octets (au plus 2048)");
    // A record shorter than the table's would zero the fields it lacks: refused, the article kept.
    const Octets creation = Ordre(0, 0, 8, Article8(1, 10));
    ASSERT_TRUE(AppliquerOrdreModification(creation.data(), static_cast<std::uint32_t>(creation.size())));
    const Octets court = Ordre(1, 0, 8, Octets{7});
    EXPECT_FALSE(AppliquerOrdreModification(court.data(), static_cast<std::uint32_t>(court.size())));
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 10}}));
    ASSERT_EQ(ui.Journal().size(), 2u);
    EXPECT_EQ(ui.Journal()[1], "Ordre de modification refus\xE9 : table 0 (" + base.GetDonnee(0)->Nom +
                                   "), article 8, modification : article de 1 octets (la table en attend 8)");
    for (int i = 0; i < 25; ++i) {
        const Octets inconnu = Ordre(static_cast<std::uint8_t>(3 + i), 0, 8, Article8(1, 99));
        EXPECT_FALSE(AppliquerOrdreModification(inconnu.data(), static_cast<std::uint32_t>(inconnu.size())));
    }
    EXPECT_EQ(ui.Journal().size(), 12u);
    // The count now, rather than from the timer at the end of the minute, into a later test's journal.
    ViderJournalOrdresRefuses();
    ASSERT_EQ(ui.Journal().size(), 13u);
    EXPECT_EQ(ui.Journal()[12],
              "Ordres de modification refus\xE9s : genre d'ordre inconnu : 15 ligne(s) semblable(s) "
              "omise(s) en une minute");
}

TEST_F(BaseEssai, WithoutAnApplicationIndexZeroIsTheReplica) {
    EXPECT_EQ(NetBaseParIndice(0), &base);
    EXPECT_TRUE(NetBaseExiste(0));
    EXPECT_EQ(NetBaseParIndice(2), nullptr);
    EXPECT_FALSE(NetBaseExiste(2));
    EXPECT_EQ(NetBaseParIndice(-1), nullptr);
}

// The current user, who stamps modifications: the identified one until a local login makes another current;
// a reconnection with the same code keeps it, an identification with another code ends it.
TEST(DataClientUtilisateurCourant, FollowsTheIdentificationUntilALocalLogin) {
    essai_client_identifie::TClientIdentifie essai("ABC");
    TKsClientDonnees& client = essai.Client();
    EXPECT_EQ(client.CodeUtilisateurCourant(), "ABC");
    client.DefinirCodeUtilisateurCourant("USRX");
    EXPECT_EQ(client.CodeUtilisateurCourant(), "USR");
    EXPECT_EQ(client.CodeUtilisateurIdentifie(), "ABC");
    essai.Identifier("ABC");
    EXPECT_EQ(client.CodeUtilisateurCourant(), "USR");
    essai.Identifier("DEF");
    EXPECT_EQ(client.CodeUtilisateurCourant(), "DEF");
}

}  // namespace
