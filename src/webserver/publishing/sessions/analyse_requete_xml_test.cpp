#include "webserver/publishing/sessions/analyse_requete_xml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
    EXPECT_EQ(client.SessionTraitee, 2);
    EXPECT_EQ(ValeurDe(r, "NumeroSession"), "2");
    EXPECT_EQ(ValeurDe(r, "ChallengeBis"), serveur->Session(2).Cle(3));
    EXPECT_EQ(serveur->Session(2).Cle(1).size(), 16u);
    // The next call of the same session sends order number 2 coded with key 3 and is answered 3; another
    // client gets slot 3.
    client.Appeler("FonctionRenvoyerFicheCours", Requete("FonctionRenvoyerFicheCours"));
    EXPECT_EQ(client.OrdreRecu, "3");
    TClientScript autre(*serveur);
    autre.Appeler("FonctionParametres", Requete("FonctionParametres", "<Espace G=\"1\"/>"));
    EXPECT_EQ(autre.Trame.Session, "3");
}

// A slot opens with "FonctionParametres" only. Any other function as the first call of a slot is refused with
// the error answer, never answered as a success with nothing in it (which a page would read as an empty list
// or timetable): with session 0 (a page whose opening was refused and that goes on), and on a slot given to
// another page whose opening has not run yet (the caller's own session gave way and its slot went to that
// page: the two calls race for the slot). A session-0 call takes no slot and no opening.
TEST_F(AnalyseRequete, PremierAppelAutreFonctionRefuse) {
    const std::string liste = Requete("FonctionRenvoyerListeDeRessource",
                                      Type("GenreRessource", 1, "2") + "<GenreRecherche G=\"0\"/>");
    const std::string charge = ChiffrerChargeSession(liste, "", 2);
    const struct {
        const char* nom;
        bool creneauDonne;  // the call names a slot given and not yet opened; else session 0
        const char* fonction;
    } cas[] = {
        {"session 0, list", false, "FonctionRenvoyerListeDeRessource"},
        {"session 0, timetable", false, "FonctionEmploiDuTemps"},
        {"slot given, list", true, "FonctionRenvoyerListeDeRessource"},
        {"slot given, timetable", true, "FonctionEmploiDuTemps"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Creer({});
        const std::int32_t donne = c.creneauDonne ? serveur->AllouerSession("10.0.0.9") : 0;
        ASSERT_EQ(donne, c.creneauDonne ? 2 : 0);
        std::int32_t traitee = -1;
        VerifierErreur(serveur->TraiterAppelFonction("10.0.0.1", std::to_string(donne), "", charge, c.fonction,
                                                     ChiffrerChargeSession("5", "autre cle 3 ....", 1),
                                                     &traitee));
        EXPECT_EQ(traitee, donne);
        EXPECT_EQ(serveur->SessionsVivantes("10.0.0.1"), 0);
        // The openings of the address are all still there: the refused call took none.
        TReglagesSessionsXml r;
        if (!c.creneauDonne) {
            for (int i = 0; i < r.OuverturesParMinuteAdresse; ++i)
                ASSERT_NE(serveur->AllouerSession("10.0.0.1"), 0) << i;
        }
    }
    // A page that opens its session and calls the list gets it.
    Creer({});
    TClientScript client(*serveur);
    client.Appeler("FonctionParametres", Requete("FonctionParametres", "<Espace G=\"1\"/>"));
    EXPECT_EQ(client.Trame.Session, "2");
    EXPECT_TRUE(Present(client.Appeler("FonctionRenvoyerListeDeRessource", liste), "ListeRessources"));
}

TEST_F(AnalyseRequete, InactiviteDe1800SecondesPuis1801) {
    TReglagesSessionsXml r;
    r.MaxSessionsParAdresse = 0;
    r.DelaiOuvertureSecondes = 1800;  // slots given without a call would otherwise go after 60 s
    r.OuverturesParMinuteAdresse = r.OuverturesParMinutePrefixe = 0;
    Creer(r);
    // One address holds every slot: nobody holds more, so none gives way to it.
    for (int i = 0; i < Objet_AnalyseRequeteXML::kNombreSessions - 1; ++i)
        ASSERT_NE(serveur->AllouerSession("127.0.0.1"), 0);
    EXPECT_EQ(serveur->AllouerSession("127.0.0.1"), 0);
    maintenant += 1800;
    EXPECT_FALSE(serveur->Session(2).EstLibre(maintenant));
    // All 9999 slots in use: "0##", "0&&" and the coded empty error document; current session 0.
    std::int32_t traitee = -1;
    VerifierErreur(serveur->TraiterAppelFonction("127.0.0.1", "0", "", ChiffrerChargeSession("<a/>", "", 2),
                                                 "FonctionParametres", "", &traitee));
    EXPECT_EQ(traitee, 0);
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
        // No session handled it: the caller's value stays.
        std::int32_t traitee = -1;
        VerifierErreur(serveur->TraiterAppelFonction("127.0.0.1", session, "", charge, "FonctionParametres",
                                                     "", &traitee));
        EXPECT_EQ(traitee, -1);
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
        std::int32_t n = -1;
        VerifierErreur(serveur->TraiterAppelFonction("127.0.0.1", "0", "", c.charge, c.fonction, "", &n));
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
    const std::string& cle3 = serveur->Session(2).Cle(3);
    VerifierErreur(serveur->TraiterAppelFonction("127.0.0.1", "2", "", "XYZ", "FonctionRenvoyerFicheCours",
                                                 ChiffrerChargeSession("2", cle3, 1)));
    // A function name that is not an XML name is refused the same way.
    VerifierErreur(serveur->TraiterAppelFonction("127.0.0.1", "2", "", ChiffrerChargeSession("<a/>", "", 2),
                                                 "a b<c", ChiffrerChargeSession("3", cle3, 1)));
    EXPECT_TRUE(serveur->Session(2).EstDonnee());
    client.SetOrdreEnvoye(3);
    client.Appeler("FonctionRenvoyerFicheCours", Requete("FonctionRenvoyerFicheCours"));
    EXPECT_EQ(client.OrdreRecu, "5");
}

// The slots an address holds follow the slots themselves: a refused first call frees its slot at once and
// counts for nothing, an idle one counts no more, and restarting nothing is needed to forget them.
TEST_F(AnalyseRequete, SessionsVivantesComptesSurLesCreneaux) {
    const std::string bonne =
        ChiffrerChargeSession(Requete("FonctionParametres", "<Espace G=\"1\"/>"), "", 2);
    const auto ouvrir = [&](const std::string& Adresse, const std::string& Charge) {
        return Decouper(serveur->TraiterAppelFonction(Adresse, "0", "", Charge, "FonctionParametres", ""))
            .Session;
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ouvrir("10.0.0.1", "n'est pas une charge"), "0");
    EXPECT_EQ(serveur->SessionsVivantes("10.0.0.1"), 0);
    EXPECT_EQ(ouvrir("10.0.0.1", bonne), "7");
    EXPECT_EQ(ouvrir("::ffff:10.0.0.1", bonne), "8");  // the same IPv4 address
    EXPECT_EQ(serveur->SessionsVivantes("10.0.0.1"), 2);
    // Opened and left: free after the opening delay.
    maintenant += 61;
    EXPECT_EQ(serveur->SessionsVivantes("10.0.0.1"), 0);
    // An idle slot given again counts for its new address only.
    EXPECT_EQ(ouvrir("10.0.0.2", bonne), "9");
    EXPECT_EQ(serveur->AllouerSession("10.0.0.3"), 10);
    EXPECT_EQ(serveur->SessionsVivantes("10.0.0.2"), 1);
    EXPECT_EQ(serveur->SessionsVivantes("10.0.0.3"), 1);
}

// Session openings and the scenes the limits are for, on the injected clock: one user browsing, a crowd
// behind one address, a flood from many addresses, an authenticated teacher.
class AllocationSessions : public AnalyseRequete {
  protected:
    // A page load: a session opened and one call past it. Answers the client (its session 0 when refused).
    std::unique_ptr<TClientScript> Page(const std::string& Adresse) {
        auto c = std::make_unique<TClientScript>(*serveur, Adresse);
        c->Appeler("FonctionParametres", Requete("FonctionParametres", "<Espace G=\"1\"/>"));
        if (c->Session() != 0) Utiliser(*c);
        return c;
    }
    // One call of the client; true when it was answered (its session still its own).
    bool Utiliser(TClientScript& C) { return !C.Appeler("FonctionRenvoyerFicheCours", fiche).empty(); }

    const std::string fiche = Requete("FonctionRenvoyerFicheCours");
};

// One tab reloading page after page: each load gets a session, the address's oldest giving way, so the
// limit is never reached; the page in use keeps working.
TEST_F(AllocationSessions, UneAdresseQuiParcourt500Pages) {
    TReglagesSessionsXml r;
    r.MaxSessionsParAdresse = 50;
    Creer(r);
    std::unique_ptr<TClientScript> page;
    for (int i = 0; i < 500; ++i) {
        page = Page("192.0.2.10");
        ASSERT_NE(page->Session(), 0) << i;
        ASSERT_TRUE(Utiliser(*page)) << i;
        maintenant += i % 4 == 0 ? 1 : 0;  // four pages a second
    }
    EXPECT_EQ(serveur->SessionsVivantes("192.0.2.10"), 50);
    // Another address is not touched by it.
    EXPECT_NE(Page("192.0.2.11")->Session(), 0);
}

// 200 users behind one address (a campus NAT), each using its page every minute for half an hour, with the
// default limits: none refused, none loses its session.
TEST_F(AllocationSessions, DeuxCentsUtilisateursDerriereUneAdresse) {
    std::vector<std::unique_ptr<TClientScript>> utilisateurs;
    for (int i = 0; i < 200; ++i) {
        utilisateurs.push_back(Page("198.51.100.1"));
        ASSERT_NE(utilisateurs.back()->Session(), 0) << i;
        if (i % 10 == 9) ++maintenant;
    }
    for (int minute = 0; minute < 30; ++minute) {
        maintenant += 60;
        for (std::size_t i = 0; i < utilisateurs.size(); ++i) {
            // Now and then a user loads a new page (a new session); the others go on with theirs.
            if ((i + static_cast<std::size_t>(minute)) % 7 == 0) {
                utilisateurs[i] = Page("198.51.100.1");
                ASSERT_NE(utilisateurs[i]->Session(), 0) << minute << " " << i;
            }
            ASSERT_TRUE(Utiliser(*utilisateurs[i])) << minute << " " << i;
        }
    }
    EXPECT_LE(serveur->SessionsVivantes("198.51.100.1"), 1000);
}

// 300 addresses (in 30 /24 prefixes) open every session they can and touch them every 45 s; every slot gets
// taken. Fifty users who hold one session each and use it once a minute keep it, and newcomers still get one:
// what gives way is a flooder's.
TEST_F(AllocationSessions, TroisCentsAdressesTiennentLesSessions) {
    std::vector<std::unique_ptr<TClientScript>> utilisateurs;
    for (int i = 0; i < 50; ++i)
        utilisateurs.push_back(Page("192.0.2." + std::to_string(i)));
    const auto adresse = [](int i) {
        return "203.0." + std::to_string(i / 10) + "." + std::to_string(i % 10);
    };
    std::vector<std::unique_ptr<TClientScript>> flot;
    const auto ouvrir = [&](int a) {
        auto c = Page(adresse(a));
        if (c->Session() != 0) flot.push_back(std::move(c));
    };
    ++maintenant;
    for (int a = 0; a < 300; ++a)
        for (int i = 0; i < 40; ++i)
            ouvrir(a);
    for (std::int32_t n = 1; n < Objet_AnalyseRequeteXML::kNombreSessions; ++n)
        ASSERT_FALSE(serveur->Session(n).EstLibre(maintenant)) << n;  // every slot taken
    for (int seconde = 1; seconde <= 100; ++seconde) {
        ++maintenant;
        // Each flooder's session touched every 45 s, and the flood opening more every 10 s.
        for (std::size_t i = static_cast<std::size_t>(seconde % 45); i < flot.size(); i += 45)
            Utiliser(*flot[i]);
        if (seconde % 10 == 0)
            for (int a = 0; a < 300; ++a)
                ouvrir(a);
        if (seconde % 60 == 0)
            for (auto& u : utilisateurs)
                ASSERT_TRUE(Utiliser(*u)) << seconde;
    }
    for (int i = 0; i < 20; ++i) {
        const auto c = Page("198.51.100." + std::to_string(i));
        ASSERT_NE(c->Session(), 0) << i;
    }
    for (auto& u : utilisateurs)
        EXPECT_TRUE(Utiliser(*u));
}

// The rates of openings: per address and per prefix, IPv6 keyed by its /64.
TEST_F(AllocationSessions, DebitDesOuvertures) {
    const struct {
        const char* Nom;
        std::vector<std::string> Adresses;  // opening in turn, all in the same second
        int ParAdresse, ParPrefixe;
        int Donnees;  // sessions given
    } cas[] = {
        {"one address, its rate", {"192.0.2.1"}, 5, 0, 5},
        {"two addresses of one /24, the prefix's rate", {"192.0.2.1", "192.0.2.2"}, 5, 8, 8},
        {"two /24s", {"192.0.2.1", "192.0.3.1"}, 5, 8, 10},
        {"one IPv6 /64", {"2001:db8:0:1::1", "2001:db8:0:1::2"}, 5, 0, 5},
        {"two IPv6 /64s", {"2001:db8:0:1::1", "2001:db8:0:2::1"}, 5, 0, 10},
        {"no limit", {"192.0.2.1"}, 0, 0, 100},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TReglagesSessionsXml r;
        r.OuverturesParMinuteAdresse = c.ParAdresse;
        r.OuverturesParMinutePrefixe = c.ParPrefixe;
        Creer(r);
        int donnees = 0;
        for (int i = 0; i < 100; ++i)
            donnees +=
                serveur->AllouerSession(c.Adresses[static_cast<std::size_t>(i) % c.Adresses.size()]) != 0;
        EXPECT_EQ(donnees, c.Donnees);
        // 60 / 5 = 12 s later the address may open one more.
        maintenant += 12;
        EXPECT_NE(serveur->AllouerSession(c.Adresses[0]), 0);
    }
}

// An authenticated teacher's session never gives way before its own 1800 s of idleness: not to its own
// address at its limit, not to a newcomer when every slot is taken, though it is the least recently used.
TEST_F(AllocationSessions, SessionAuthentifieeGardee) {
    for (const int limite : {3, 0}) {
        SCOPED_TRACE(limite);
        TReglagesSessionsXml r;
        r.MaxSessionsParAdresse = limite;
        r.DelaiOuvertureSecondes = 1800;
        r.OuverturesParMinuteAdresse = r.OuverturesParMinutePrefixe = 0;
        Creer(r);
        TClientScript enseignant(*serveur, "192.0.2.7");
        const std::string cle = Authentifier(enseignant, "motdepasse");
        ASSERT_FALSE(cle.empty());
        enseignant.PrendreCle(cle, 5);
        const std::int32_t sienne = enseignant.Session();
        // Its address takes every slot it can: at its limit its other sessions give way, never the teacher's.
        ++maintenant;
        int donnees = 0;
        for (; donnees < 20'000; ++donnees) {
            const std::int32_t n = serveur->AllouerSession("192.0.2.7");
            if (n == 0) break;
            ASSERT_NE(n, sienne);
        }
        EXPECT_EQ(donnees, limite == 0 ? Objet_AnalyseRequeteXML::kNombreSessions - 2 : 20'000);
        // Newcomers (every slot taken when there is no limit) get one of the others.
        maintenant += 1000;
        for (int i = 0; i < 50; ++i) {
            const std::int32_t n = serveur->AllouerSession("198.51.100." + std::to_string(i));
            ASSERT_NE(n, 0);
            ASSERT_NE(n, sienne);
        }
        EXPECT_NE(enseignant.Appeler("FonctionRenvoyerFicheCours", Requete("FonctionRenvoyerFicheCours")),
                  "");
        EXPECT_TRUE(serveur->Session(sienne).Utilisateur()->Authentifie());
    }
}

// One account signed in from 300 addresses, again and again, more times than there are slots: it holds at
// most SessionsParCompte authenticated sessions, its least recently used giving way to its newest; a
// newcomer, another teacher and the teachers' space from this machine still get theirs.
TEST_F(AllocationSessions, UnCompteSurTroisCentsAdresses) {
    const struct {
        int Plafond;
        int ParAdresse;  // sign-ins of each address
        int Tenues;      // live authenticated sessions of the account at the end
    } cas[] = {
        {20, 34, 20},  // 10,200 sign-ins: without the cap they would take every slot
        {1, 2, 1},
        {0, 1, 300},  // no limit: every one kept
    };
    enseignants.Lignes[8] = {"autre", 4108};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Plafond);
        TReglagesSessionsXml r;
        r.SessionsParCompte = c.Plafond;
        Creer(r);
        enseignants.Lignes[8] = {"autre", 4108};
        const auto adresse = [](int i) {
            return "203.0." + std::to_string(i / 10) + "." + std::to_string(i % 10);
        };
        std::unique_ptr<TClientScript> premier, dernier;
        std::string clePremier, cleDernier;
        for (int tour = 0; tour < c.ParAdresse; ++tour) {
            for (int a = 0; a < 300; ++a) {
                auto client = std::make_unique<TClientScript>(*serveur, adresse(a));
                const std::string cle = Authentifier(*client, "motdepasse");
                ASSERT_FALSE(cle.empty()) << tour << " " << a;
                if (premier == nullptr) {
                    premier = std::move(client);
                    clePremier = cle;
                } else {
                    dernier = std::move(client);
                    cleDernier = cle;
                }
                if (a % 10 == 9) ++maintenant;
            }
        }
        const auto tenues = [&](std::int32_t Compte) {
            int n = 0;
            for (std::int32_t s = 1; s < Objet_AnalyseRequeteXML::kNombreSessions; ++s) {
                const Objet_SessionXML& session = serveur->Session(s);
                if (!session.EstLibre(maintenant) && session.Authentifiee() &&
                    session.Utilisateur()->NumeroRessource() == Compte)
                    ++n;
            }
            return n;
        };
        EXPECT_EQ(tenues(7), c.Tenues);
        // The newest session works on; the oldest gave way, unless there is no limit.
        const std::string fiche = Requete("FonctionRenvoyerFicheCours");
        dernier->PrendreCle(cleDernier, 5);
        EXPECT_NE(dernier->Appeler("FonctionRenvoyerFicheCours", fiche), "");
        premier->PrendreCle(clePremier, 5);
        const std::string ancien = premier->Appeler("FonctionRenvoyerFicheCours", fiche);
        if (c.Plafond == 0)
            EXPECT_NE(ancien, "");
        else
            VerifierErreur(premier->Brut);
        // A newcomer of the students' space, another teacher, and the teachers' space from this machine.
        EXPECT_NE(Page("198.51.100.1")->Session(), 0);
        TClientScript autre(*serveur, "198.51.100.2");
        EXPECT_FALSE(Authentifier(autre, "autre", 8).empty());
        TClientScript local(*serveur, "127.0.0.1");
        EXPECT_FALSE(Authentifier(local, "motdepasse").empty());
        EXPECT_EQ(tenues(8), 1);
        EXPECT_EQ(tenues(7), c.Plafond == 0 ? c.Tenues + 1 : c.Plafond);
    }
}

// Login answers lost on a page leave sessions authenticated that no page holds the key of (orphans). At the
// account's cap they give way before the teacher's working pages, however recently they were made; the page
// that finally gets its answer works, and so do the others.
TEST_F(AllocationSessions, LesOrphelinsDUneConnexionCedentAvantLesPagesQuiTravaillent) {
    const struct {
        int Plafond;
        int Perdues;  // login answers lost before the one that arrives
    } cas[] = {
        {2, 3},
        {3, 5},
        {2, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << "cap " << c.Plafond << ", " << c.Perdues << " lost");
        TReglagesSessionsXml r;
        r.SessionsParCompte = c.Plafond;
        Creer(r);
        // The teacher's other pages, each logged in and working (the last used 4 s before the new login).
        std::vector<std::unique_ptr<TClientScript>> pages;
        for (int i = 0; i + 1 < c.Plafond; ++i) {
            pages.push_back(std::make_unique<TClientScript>(*serveur, "10.1.0.1"));
            const std::string cle = Authentifier(*pages.back(), "motdepasse");
            ASSERT_FALSE(cle.empty());
            pages.back()->PrendreCle(cle, 5);
            maintenant += 10;
            ASSERT_TRUE(Utiliser(*pages.back()));
        }
        maintenant += 4;
        // The new page: its logins are taken, their answers never reach it; it opens a new session each time.
        for (int i = 0; i < c.Perdues; ++i) {
            TClientScript perdue(*serveur, "10.1.0.2");
            ASSERT_FALSE(Authentifier(perdue, "motdepasse").empty());
            ++maintenant;
        }
        TClientScript nouvelle(*serveur, "10.1.0.2");
        const std::string cle = Authentifier(nouvelle, "motdepasse");
        ASSERT_FALSE(cle.empty());
        nouvelle.PrendreCle(cle, 5);
        EXPECT_TRUE(Utiliser(nouvelle));
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const bool repondue = Utiliser(*pages[i]);
            EXPECT_TRUE(repondue && pages[i]->SessionTraitee == pages[i]->Session())
                << "page " << i << ": " << pages[i]->Brut;
        }
        int tenues = 0;
        for (std::int32_t s = 1; s < Objet_AnalyseRequeteXML::kNombreSessions; ++s)
            tenues += !serveur->Session(s).EstLibre(maintenant) && serveur->Session(s).Authentifiee();
        EXPECT_EQ(tenues, c.Plafond);
    }
}

// A session that got no call past its opening one lives DelaiOuvertureSecondes (60 s) idle; one that did,
// 1800 s; a slot given without any call, the opening delay too.
TEST_F(AnalyseRequete, SessionsAbandonneesApresLeurOuverture) {
    const struct {
        const char* nom;
        int appelsApres;  // calls after the opening one; -1: the slot given without any call
        std::int64_t inactivite;
        bool libre;
    } cas[] = {
        {"opened, idle 60 s", 0, 60, false},       {"opened, idle 61 s", 0, 61, true},
        {"used, idle 61 s", 1, 61, false},         {"used, idle 1800 s", 3, 1800, false},
        {"used, idle 1801 s", 1, 1801, true},      {"never called, idle 60 s", -1, 60, false},
        {"never called, idle 61 s", -1, 61, true},
    };
    const TReglagesSessionsXml r;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Creer(r);
        std::int32_t n = 0;
        if (c.appelsApres < 0) {
            n = serveur->AllouerSession("10.0.0.1");
        } else {
            TClientScript client(*serveur, "10.0.0.1");
            client.Appeler("FonctionParametres", Requete("FonctionParametres", "<Espace G=\"1\"/>"));
            for (int i = 0; i < c.appelsApres; ++i)
                ASSERT_NE(client.Appeler("FonctionRenvoyerFicheCours", Requete("FonctionRenvoyerFicheCours")),
                          "");
            n = client.Session();
        }
        ASSERT_EQ(n, 2);
        maintenant += c.inactivite;
        EXPECT_EQ(serveur->Session(n).EstLibre(maintenant, r.DelaiOuvertureSecondes), c.libre);
    }
    EXPECT_EQ(r.MaxSessionsParAdresse, 1000);
    EXPECT_EQ(r.DelaiOuvertureSecondes, 60);
}

// Only the client that opened a session can drive it before authentication: another one, which knows the
// session number but not key 3, gets the empty answer for every order number it may send, and a replayed
// call is refused; the opener's session is unchanged.
TEST_F(AnalyseRequete, SessionPiloteeParUnAutreRefusee) {
    TClientScript client(*serveur);
    client.Appeler("FonctionParametres", Requete("FonctionParametres", "<Espace G=\"0\"/>"));
    ASSERT_EQ(client.Session(), 2);
    const std::string cle3 = serveur->Session(2).Cle(3);
    ASSERT_EQ(client.Cle3(), cle3);
    const std::string charge = ChiffrerChargeSession(Requete("FonctionIdentificationSecurise"), "", 2);
    const auto appel = [&](const std::string& Ordre) {
        return serveur->TraiterAppelFonction("198.51.100.9", "2", "", charge,
                                             "FonctionIdentificationSecurise", Ordre);
    };
    const std::uint32_t appels = serveur->Session(2).NombreAppels();
    for (const std::string& ordre :
         {std::string(), std::string("0"), std::string("2"), ChiffrerChargeSession("2", "", 1),
          ChiffrerChargeSession("2", serveur->Session(2).Cle(1), 1),
          ChiffrerChargeSession("2", serveur->Session(2).Cle(2), 1), ChiffrerChargeSession("2", "x", 1)}) {
        SCOPED_TRACE(ordre);
        EXPECT_EQ(appel(ordre), "");
        EXPECT_EQ(serveur->Session(2).NombreAppels(), appels);
        EXPECT_EQ(serveur->Session(2).DernierNumeroOrdre(), 1u);
        EXPECT_FALSE(serveur->Session(2).Utilisateur()->IdentificationDemandee());
    }
    // The opener's own call, sent twice: the copy is refused.
    const std::string sien = ChiffrerChargeSession("2", cle3, 1);
    EXPECT_NE(appel(sien), "");
    EXPECT_EQ(appel(sien), "");
    EXPECT_EQ(serveur->Session(2).DernierNumeroOrdre(), 3u);
    // The opener goes on (its next number is above the one the copy tried).
    client.SetOrdreEnvoye(3);
    EXPECT_TRUE(
        Present(client.Appeler("FonctionIdentificationSecurise", Requete("FonctionIdentificationSecurise")),
                "Challenge"));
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
    // The authentication's answer still came with its order number coded without key (1, then 2 and 4 sent
    // with key 3, answered 3 and 5).
    EXPECT_EQ(client.OrdreRecu, "5");
    client.PrendreCle(cle, 5);
    // From now on the payloads and order numbers go with key 1.
    const std::string r =
        client.Appeler("FonctionChangerMotDePasse",
                       Requete("FonctionChangerMotDePasse", Type("MotDePasseNouveau", 3, "neuf")), "AES");
    EXPECT_EQ(client.OrdreRecu, "7");  // 6 sent, 7 answered
    EXPECT_TRUE(Present(r, "Traitement"));
    EXPECT_EQ(buffer.NombreEnAttente(), 1);
    // A payload coded without the key is refused now.
    VerifierErreur(serveur->TraiterAppelFonction("127.0.0.1", "2", "MD5",
                                                 ChiffrerChargeSession("<a/>", "", 2), "a",
                                                 ChiffrerChargeSession("8", serveur->Session(2).Cle(1), 1)));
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
    client.PrendreCle(cle, 5);
    const std::string req = Requete("FonctionRenvoyerFicheCours");
    // last + 1 accepted (6); last + 9 accepted (15).
    EXPECT_NE(client.Appeler("FonctionRenvoyerFicheCours", req), "");
    EXPECT_EQ(serveur->Session(2).DernierNumeroOrdre(), 7u);  // 6 received, 7 answered
    client.SetOrdreEnvoye(7 + 8);
    EXPECT_NE(client.Appeler("FonctionRenvoyerFicheCours", req), "");
    EXPECT_EQ(serveur->Session(2).DernierNumeroOrdre(), 17u);
    const std::uint32_t appels = serveur->Session(2).NombreAppels();
    // last (17) repeated and last + 10 (27) refused with an empty body, nothing changed.
    for (std::uint32_t ordre : {17u, 27u, 16u, 0u}) {
        SCOPED_TRACE(ordre);
        client.SetOrdreEnvoye(ordre - 1);
        client.Appeler("FonctionRenvoyerFicheCours", req);
        EXPECT_EQ(client.Brut, "");
        EXPECT_EQ(serveur->Session(2).DernierNumeroOrdre(), 17u);
        EXPECT_EQ(serveur->Session(2).NombreAppels(), appels);
    }
    // An order number coded without the key, with key 3, or not coded, is refused too.
    for (const std::string& ordre :
         {ChiffrerChargeSession("18", "", 1), ChiffrerChargeSession("18", serveur->Session(2).Cle(3), 1),
          std::string("18"), std::string("zz")})
        EXPECT_EQ(serveur->TraiterAppelFonction("127.0.0.1", "2", "MD5", ChiffrerChargeSession(req, cle, 2),
                                                "FonctionRenvoyerFicheCours", ordre),
                  "");
    client.SetOrdreEnvoye(17);
    EXPECT_NE(client.Appeler("FonctionRenvoyerFicheCours", req), "");
}

TEST_F(AnalyseRequete, AucunRepondEnClairAvecOrdreCode) {
    TClientScript client(*serveur);
    const std::string cle = Authentifier(client, "motdepasse");
    ASSERT_FALSE(cle.empty());
    client.PrendreCle(cle, 5);
    const std::string r =
        client.Appeler("FonctionRenvoyerFicheCours", Requete("FonctionRenvoyerFicheCours"), "Aucun");
    EXPECT_EQ(client.Trame.Charge,
              "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><FonctionRenvoyerFicheCoursReponse/>");
    EXPECT_EQ(DechiffrerChargeSession(client.Trame.Ordre, cle, 1), "7");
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
