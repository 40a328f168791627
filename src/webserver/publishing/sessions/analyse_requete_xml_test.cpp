#include "webserver/publishing/sessions/analyse_requete_xml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "webserver/publishing/sessions/buffer_requetes_torvendalique.h"
#include "webserver/publishing/sessions/essai_sessions_test.h"

namespace {

using namespace essai_sessions;

const std::string kErreur = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><ErreurReponse/>";

class AnalyseRequete : public testing::Test {
  protected:
    void SetUp() override { Creer({}); }
    void Creer(TReglagesSessionsXml Reglages) {
        TComposeursXml c;
        c.EspacePublie = [](int) { return true; };
        c.ListeRessources = [](const TContexteComposition&, pugi::xml_node, pugi::xml_node Racine) {
            Racine.append_child("ListeRessources");
            return TResultatComposition::Compose;
        };
        serveur = std::make_unique<Objet_AnalyseRequeteXML>(
            c, &enseignants, &buffer, Reglages, [this] { return maintenant; },
            [this](int n) { return cles(n); });
        enseignants.Lignes[7] = {"motdepasse", 4107};
    }
    // The answer of the error answer, decoded; checks its framing.
    static void VerifierErreur(const std::string& Reponse) {
        const TTrame t = Decouper(Reponse);
        ASSERT_TRUE(t.Valide) << Reponse;
        EXPECT_EQ(t.Session, "0");
        EXPECT_EQ(t.Ordre, "0");
        EXPECT_EQ(DechiffrerChargeSession(t.Charge, "", 2), kErreur);
    }
    // The teachers' handshake of a client: parameters, secure identification, authentication with Mdp.
    // Answers the decoded "Cle" (empty on failure).
    std::string Authentifier(TClientScript& Client, const std::string& Mdp, int Ressource = 7) {
        const std::string p =
            Client.Appeler("FonctionParametres", Requete("FonctionParametres", "<Espace G=\"0\"/>"));
        if (ValeurDe(p, "NumeroSession").empty()) return {};
        const std::string id =
            Client.Appeler("FonctionIdentificationSecurise", Requete("FonctionIdentificationSecurise"));
        const std::string challenge = ValeurDe(id, "Challenge");
        const std::string a =
            Client.Appeler("FonctionAuthentificationSecurise",
                           Requete("FonctionAuthentificationSecurise",
                                   Type("NumeroRessource", 1, std::to_string(Ressource)) +
                                       Type("Challenge", 3, ChiffrerChargeSession(challenge, Mdp, 1))));
        Derniere = a;
        if (ValeurDe(a, "ISIDENTIFIED") != "true") return {};
        return DechiffrerChargeSession(ValeurDe(a, "Cle"), Mdp, 1);
    }

    std::int64_t maintenant = 50'000;
    TClesConnues cles;
    TSourceEnseignants enseignants;
    TBufferRequetesTorvendalique buffer{false};
    std::unique_ptr<Objet_AnalyseRequeteXML> serveur;
    std::string Derniere;
};

TEST_F(AnalyseRequete, PremierAppelSessionDeuxOrdreUn) {
    TClientScript client(*serveur);
    const std::string r =
        client.Appeler("FonctionParametres", Requete("FonctionParametres", "<Espace G=\"1\"/>"));
    EXPECT_EQ(client.Trame.Session, "2");
    EXPECT_EQ(client.OrdreRecu, "1");
    EXPECT_EQ(serveur->SessionCourante(), 2);
    EXPECT_EQ(ValeurDe(r, "NumeroSession"), "2");
    EXPECT_EQ(ValeurDe(r, "ChallengeBis"), serveur->Session(2).Cle(3));
    EXPECT_EQ(serveur->Session(2).Cle(1).size(), 16u);
    // The next call of the same session carries order number 2; another client gets slot 3.
    client.Appeler("FonctionRenvoyerFicheCours", Requete("FonctionRenvoyerFicheCours"));
    EXPECT_EQ(client.OrdreRecu, "2");
    TClientScript autre(*serveur);
    autre.Appeler("FonctionParametres", Requete("FonctionParametres", "<Espace G=\"1\"/>"));
    EXPECT_EQ(autre.Trame.Session, "3");
}

TEST_F(AnalyseRequete, PremierAppelAutreFonctionChargeVide) {
    TClientScript client(*serveur);
    const std::string r = client.Appeler("FonctionEmploiDuTemps", Requete("FonctionEmploiDuTemps"));
    EXPECT_EQ(client.Trame.Session, "2");
    EXPECT_EQ(r, "");
    // The first call is used up: FonctionParametres now answers the empty root, no space is set.
    const std::string p =
        client.Appeler("FonctionParametres", Requete("FonctionParametres", "<Espace G=\"0\"/>"));
    EXPECT_EQ(NombreFils(p), 0);
    EXPECT_EQ(serveur->Session(2).Utilisateur()->Espace(), kEspaceAucun);
}

TEST_F(AnalyseRequete, InactiviteDe1800SecondesPuis1801) {
    TReglagesSessionsXml r;
    r.MaxSessionsParAdresse = 0;
    Creer(r);
    for (int i = 0; i < Objet_AnalyseRequeteXML::kNombreSessions - 1; ++i)
        ASSERT_NE(serveur->AllouerSession(), 0);
    EXPECT_EQ(serveur->AllouerSession(), 0);
    maintenant += 1800;
    EXPECT_FALSE(serveur->Session(2).EstLibre(maintenant));
    // All 9999 slots in use: "0##", "0&&" and the coded empty error document; current session 0.
    VerifierErreur(serveur->TraiterAppelFonction("127.0.0.1", "0", "", ChiffrerChargeSession("<a/>", "", 2),
                                                 "FonctionParametres", ""));
    EXPECT_EQ(serveur->SessionCourante(), 0);
    maintenant += 1;
    EXPECT_TRUE(serveur->Session(2).EstLibre(maintenant));
    TClientScript client(*serveur);
    client.Appeler("FonctionParametres", Requete("FonctionParametres", "<Espace G=\"2\"/>"));
    EXPECT_EQ(client.Trame.Session, "2");
    EXPECT_EQ(client.OrdreRecu, "1");
    // Slot 10000 is never given.
    EXPECT_FALSE(serveur->Session(10000).EstDonnee());
}

TEST_F(AnalyseRequete, NumerosDeSessionHorsDesCreneaux) {
    const std::string charge = ChiffrerChargeSession(Requete("FonctionParametres"), "", 2);
    for (const char* session : {"-1", "10001", "5", "10000", "abc", "", "99999999999999", "2x", " 2"}) {
        SCOPED_TRACE(session);
        VerifierErreur(
            serveur->TraiterAppelFonction("127.0.0.1", session, "", charge, "FonctionParametres", ""));
        EXPECT_EQ(serveur->SessionCourante(), 0);
    }
    VerifierErreur(serveur->TraiterAppelFonction("127.0.0.1", std::int64_t{-5}, "", charge, "F", ""));
    VerifierErreur(serveur->TraiterAppelFonction("127.0.0.1", std::int64_t{1} << 40, "", charge, "F", ""));
}

TEST_F(AnalyseRequete, ChargesRefuseesAuPremierAppelLiberentLeCreneau) {
    std::string hexaImpair = ChiffrerChargeSession("<FonctionParametres/>", "", 2);
    hexaImpair[50] = 'G';
    std::string profond;
    for (int i = 0; i < 20000; ++i)
        profond += "<a>";
    const struct {
        const char* nom;
        std::string charge;
        const char* fonction;
    } cas[] = {
        {"Vide", "", "FonctionParametres"},
        {"LongueurFausse", "ABC", "FonctionParametres"},
        {"MauvaiseCle", ChiffrerChargeSession("<FonctionParametres/>", "autre", 2), "FonctionParametres"},
        {"ChiffresNonHexa", hexaImpair, "FonctionParametres"},
        {"MalForme", ChiffrerChargeSession("<FonctionParametres>", "", 2), "FonctionParametres"},
        {"ProfondMalForme", ChiffrerChargeSession(profond, "", 2), "FonctionParametres"},
        {"DocType", ChiffrerChargeSession("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", "", 2),
         "FonctionParametres"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        VerifierErreur(serveur->TraiterAppelFonction("127.0.0.1", "0", "", c.charge, c.fonction, ""));
        const std::int32_t n = serveur->SessionCourante();
        ASSERT_GT(n, 0);
        EXPECT_FALSE(serveur->Session(n).EstDonnee());
        VerifierErreur(serveur->TraiterAppelFonction("127.0.0.1", std::to_string(n), "",
                                                     ChiffrerChargeSession(Requete("F"), "", 2), "F", ""));
    }
}

TEST_F(AnalyseRequete, DocumentProfondBienForme) {
    std::string profond = "<FonctionParametres><Espace G=\"1\"/>";
    for (int i = 0; i < 50000; ++i)
        profond += "<a>";
    for (int i = 0; i < 50000; ++i)
        profond += "</a>";
    profond += "</FonctionParametres>";
    TClientScript client(*serveur);
    const std::string r = client.Appeler("FonctionParametres", profond);
    EXPECT_EQ(client.Trame.Session, "2");
    EXPECT_EQ(ValeurDe(r, "NumeroSession"), "2");
}

TEST_F(AnalyseRequete, ChargeRefuseeApresPremierAppelGardeLaSession) {
    TClientScript client(*serveur);
    client.Appeler("FonctionParametres", Requete("FonctionParametres", "<Espace G=\"1\"/>"));
    VerifierErreur(
        serveur->TraiterAppelFonction("127.0.0.1", "2", "", "XYZ", "FonctionRenvoyerFicheCours", ""));
    // A function name that is not an XML name is refused the same way.
    VerifierErreur(serveur->TraiterAppelFonction("127.0.0.1", "2", "", ChiffrerChargeSession("<a/>", "", 2),
                                                 "a b<c", ""));
    EXPECT_TRUE(serveur->Session(2).EstDonnee());
    client.Appeler("FonctionRenvoyerFicheCours", Requete("FonctionRenvoyerFicheCours"));
    EXPECT_EQ(client.OrdreRecu, "2");
}

TEST_F(AnalyseRequete, SessionsParAdresseLimitees) {
    TReglagesSessionsXml r;
    r.MaxSessionsParAdresse = 3;
    Creer(r);
    const std::string charge =
        ChiffrerChargeSession(Requete("FonctionParametres", "<Espace G=\"1\"/>"), "", 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(
            Decouper(serveur->TraiterAppelFonction("10.0.0.1", "0", "", charge, "FonctionParametres", ""))
                .Session,
            std::to_string(i + 2));
    VerifierErreur(serveur->TraiterAppelFonction("10.0.0.1", "0", "", charge, "FonctionParametres", ""));
    EXPECT_EQ(Decouper(serveur->TraiterAppelFonction("10.0.0.2", "0", "", charge, "FonctionParametres", ""))
                  .Session,
              "5");
    // Idle sessions no longer count.
    maintenant += 1801;
    EXPECT_NE(Decouper(serveur->TraiterAppelFonction("10.0.0.1", "0", "", charge, "FonctionParametres", ""))
                  .Session,
              "0");
}

// The limit follows the slots as they are given, freed and given again: a refused first call frees its slot
// at once and counts for nothing; an idle slot given to another address counts for that one only.
TEST_F(AnalyseRequete, SessionsParAdresseSuiviesAuFilDesSlots) {
    TReglagesSessionsXml r;
    r.MaxSessionsParAdresse = 2;
    Creer(r);
    const std::string bonne =
        ChiffrerChargeSession(Requete("FonctionParametres", "<Espace G=\"1\"/>"), "", 2);
    const auto ouvrir = [&](const std::string& Adresse, const std::string& Charge) {
        return Decouper(serveur->TraiterAppelFonction(Adresse, "0", "", Charge, "FonctionParametres", ""))
            .Session;
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ouvrir("10.0.0.1", "n'est pas une charge"), "0");
    // Slots 2 to 6 were given to the refused first calls and freed at once: they count for nothing.
    EXPECT_EQ(ouvrir("10.0.0.1", bonne), "7");
    EXPECT_EQ(ouvrir("10.0.0.1", bonne), "8");
    EXPECT_EQ(ouvrir("10.0.0.1", bonne), "0");
    // Every other slot given: 9 and 10 to a second address, the others to one address each.
    for (int i = 0; i < Objet_AnalyseRequeteXML::kNombreSessions - 3; ++i)
        ASSERT_NE(serveur->AllouerSession(
                      i < 2 ? "10.0.0.2" : "10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250)),
                  0)
            << i;
    EXPECT_EQ(serveur->AllouerSession("10.0.0.2"), 0);
    maintenant += 1801;
    // All idle. Slots 7 and 8 (of 10.0.0.1) go to 10.0.0.2, which then holds 2 live ones and gets no more;
    // 10.0.0.1 holds none and gets slots 9 and 10, which 10.0.0.2 held.
    EXPECT_EQ(serveur->AllouerSession("10.0.0.2"), 7);
    EXPECT_EQ(serveur->AllouerSession("10.0.0.2"), 8);
    EXPECT_EQ(serveur->AllouerSession("10.0.0.2"), 0);
    EXPECT_EQ(serveur->AllouerSession("10.0.0.1"), 9);
    EXPECT_EQ(serveur->AllouerSession("10.0.0.1"), 10);
    EXPECT_EQ(serveur->AllouerSession("10.0.0.1"), 0);
}

TEST_F(AnalyseRequete, PoigneeDeMainDesEnseignants) {
    TClientScript client(*serveur);
    const std::string cle = Authentifier(client, "motdepasse");
    ASSERT_EQ(cle, serveur->Session(2).Cle(1));
    EXPECT_EQ(ValeurDe(Derniere, "NumeroRessource"), "");
    const Objet_SessionutilisateurXML& u = *serveur->Session(2).Utilisateur();
    EXPECT_TRUE(u.Authentifie());
    EXPECT_EQ(u.NumeroRessource(), 7);
    EXPECT_EQ(u.NumeroIdentRessource(), 4107);
    EXPECT_EQ(u.Droits(), (TDroitsSession{1, 8, 8, 8, 8, 8, 8, 8, 64, 64}));
    // The authentication's answer still came with its order number coded without key.
    EXPECT_EQ(client.OrdreRecu, "3");
    client.PrendreCle(cle, 3);
    // From now on the payloads and order numbers go with key 1.
    const std::string r =
        client.Appeler("FonctionChangerMotDePasse",
                       Requete("FonctionChangerMotDePasse", Type("MotDePasseNouveau", 3, "neuf")), "AES");
    EXPECT_EQ(client.OrdreRecu, "5");  // 4 sent, 5 answered
    EXPECT_TRUE(Present(r, "Traitement"));
    EXPECT_EQ(buffer.NombreEnAttente(), 1);
    // A payload coded without the key is refused now.
    VerifierErreur(serveur->TraiterAppelFonction("127.0.0.1", "2", "MD5",
                                                 ChiffrerChargeSession("<a/>", "", 2), "a",
                                                 ChiffrerChargeSession("6", serveur->Session(2).Cle(1), 1)));
}

TEST_F(AnalyseRequete, AuthentificationRefusee) {
    const struct {
        const char* nom;
        std::string mdp;
        int ressource;
    } cas[] = {{"MauvaisMotDePasse", "autre", 7}, {"RessourceAbsente", "motdepasse", 8}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TClientScript client(*serveur);
        EXPECT_EQ(Authentifier(client, c.mdp, c.ressource), "");
        EXPECT_TRUE(Present(Derniere, "IDENTIFICATION"));
        EXPECT_FALSE(Present(Derniere, "Cle"));
        EXPECT_FALSE(serveur->Session(client.Session()).Utilisateur()->Authentifie());
    }
}

TEST_F(AnalyseRequete, FenetreDesNumerosDOrdre) {
    TClientScript client(*serveur);
    const std::string cle = Authentifier(client, "motdepasse");
    ASSERT_FALSE(cle.empty());
    client.PrendreCle(cle, 3);
    const std::string req = Requete("FonctionRenvoyerFicheCours");
    // last + 1 accepted (4); last + 9 accepted (13).
    EXPECT_NE(client.Appeler("FonctionRenvoyerFicheCours", req), "");
    EXPECT_EQ(serveur->Session(2).DernierNumeroOrdre(), 5u);  // 4 received, 5 answered
    client.SetOrdreEnvoye(5 + 8);
    EXPECT_NE(client.Appeler("FonctionRenvoyerFicheCours", req), "");
    EXPECT_EQ(serveur->Session(2).DernierNumeroOrdre(), 15u);
    const std::uint32_t appels = serveur->Session(2).NombreAppels();
    // last (15) repeated and last + 10 (25) refused with an empty body, nothing changed.
    for (std::uint32_t ordre : {15u, 25u, 14u, 0u}) {
        SCOPED_TRACE(ordre);
        client.SetOrdreEnvoye(ordre - 1);
        client.Appeler("FonctionRenvoyerFicheCours", req);
        EXPECT_EQ(client.Brut, "");
        EXPECT_EQ(serveur->Session(2).DernierNumeroOrdre(), 15u);
        EXPECT_EQ(serveur->Session(2).NombreAppels(), appels);
    }
    // An order number coded without the key, or not coded, is refused too.
    for (const std::string& ordre :
         {ChiffrerChargeSession("16", "", 1), std::string("16"), std::string("zz")})
        EXPECT_EQ(serveur->TraiterAppelFonction("127.0.0.1", "2", "MD5", ChiffrerChargeSession(req, cle, 2),
                                                "FonctionRenvoyerFicheCours", ordre),
                  "");
    client.SetOrdreEnvoye(15);
    EXPECT_NE(client.Appeler("FonctionRenvoyerFicheCours", req), "");
}

TEST_F(AnalyseRequete, AucunRepondEnClairAvecOrdreCode) {
    TClientScript client(*serveur);
    const std::string cle = Authentifier(client, "motdepasse");
    ASSERT_FALSE(cle.empty());
    client.PrendreCle(cle, 3);
    const std::string r =
        client.Appeler("FonctionRenvoyerFicheCours", Requete("FonctionRenvoyerFicheCours"), "Aucun");
    EXPECT_EQ(client.Trame.Charge,
              "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><FonctionRenvoyerFicheCoursReponse/>");
    EXPECT_EQ(DechiffrerChargeSession(client.Trame.Ordre, cle, 1), "5");
    EXPECT_EQ(DechiffrerChargeSession(client.Trame.Ordre, "", 1), "");
    // "AES": the payload enciphered with key 1, the answer checked with key 1.
    client.Appeler("FonctionRenvoyerFicheCours",
                   ChiffrerChargeSession(Requete("FonctionRenvoyerFicheCours"), cle, 1), "Aucun");
    EXPECT_EQ(client.Trame.Session, "0");  // an enciphered text sent as plain is no document
}

TEST_F(AnalyseRequete, PageCommune) {
    const TTrame t = Decouper(serveur->RepondrePageCommune(ChiffrerChargeSession("<PageCommune/>", "", 2)));
    ASSERT_TRUE(t.Valide);
    EXPECT_EQ(t.Session, "1");
    EXPECT_EQ(DechiffrerChargeSession(t.Ordre, "", 1), "0");
    EXPECT_EQ(DechiffrerChargeSession(t.Charge, "", 2),
              "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><PageCommuneReponse/>");
    VerifierErreur(serveur->RepondrePageCommune(ChiffrerChargeSession("<a>", "", 2)));
}

}  // namespace
