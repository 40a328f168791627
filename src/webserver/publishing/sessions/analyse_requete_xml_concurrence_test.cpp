// The session slots taking calls from several threads at once give each client the answers it gets when the
// clients call one at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "webserver/publishing/sessions/analyse_requete_xml.h"
#include "webserver/publishing/sessions/buffer_requetes_torvendalique.h"
#include "webserver/publishing/sessions/essai_sessions_test.h"

namespace {

constexpr int kFilsConcurrence = 8;
constexpr int kClientsParFil = 6;

// Every session gets the same keys, so that a client's answers do not depend on the order slots are given.
struct TServeurConcurrence {
    TServeurConcurrence() {
        enseignants.Lignes[7] = {"motdepasse", 4107};
        TComposeursXml c;
        c.EspacePublie = [](int) { return true; };
        // A composer that takes its time, so that the calls of different sessions overlap.
        c.ListeRessources = [this](const TContexteComposition& Contexte, pugi::xml_node Requete,
                                   pugi::xml_node Racine) {
            const int dedans = ++enCours;
            int max = maxEnCours.load();
            while (dedans > max && !maxEnCours.compare_exchange_weak(max, dedans)) {
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            pugi::xml_node l = Racine.append_child("ListeRessources");
            l.append_attribute("Espace") = Contexte.Espace;
            l.append_attribute("Authentifie") = Contexte.Authentifie;
            l.append_attribute("Demande") = Requete.attribute("N").value();
            --enCours;
            return TResultatComposition::Compose;
        };
        TReglagesSessionsXml r;
        r.OuverturesParMinuteAdresse = r.OuverturesParMinutePrefixe = 0;
        analyse = std::make_unique<Objet_AnalyseRequeteXML>(
            c, &enseignants, &buffer, r, [] { return std::int64_t{50000}; },
            [](int n) { return std::string(static_cast<std::size_t>(n), 'K'); });
    }
    essai_sessions::TSourceEnseignants enseignants;
    TBufferRequetesTorvendalique buffer{false};
    std::atomic<int> enCours{0};
    std::atomic<int> maxEnCours{0};
    std::unique_ptr<Objet_AnalyseRequeteXML> analyse;
};

// One client's script: the parameters of its space, lists, then for a teacher the handshake (the right
// password for even clients, a wrong one for odd ones) and lists again. Answers what it received, call by
// call, with what depends on the slot given left out.
std::vector<std::string> ScriptClient(Objet_AnalyseRequeteXML& Analyse, int Client) {
    using namespace essai_sessions;
    const std::string adresse = "10.1." + std::to_string(Client / 200) + "." + std::to_string(Client % 200);
    TClientScript client(Analyse, adresse);
    std::vector<std::string> recu;
    const int espace = Client % 3 == 0 ? 0 : 1;
    const std::string p =
        client.Appeler("FonctionParametres",
                       Requete("FonctionParametres", "<Espace G=\"" + std::to_string(espace) + "\"/>"));
    recu.push_back("session " + std::to_string(ValeurDe(p, "NumeroSession") == client.Trame.Session) + " " +
                   ValeurDe(p, "ChallengeBis") + " ordre " + client.OrdreRecu);
    const auto liste = [&](int n, const std::string& Cryptage) {
        const std::string xml = "<FonctionRenvoyerListeDeRessource N=\"" + std::to_string(n) + "\">" +
                                Type("GenreRessource", 1, "0") + "<GenreRecherche G=\"0\"/>" +
                                "</FonctionRenvoyerListeDeRessource>";
        recu.push_back(client.Appeler("FonctionRenvoyerListeDeRessource", xml, Cryptage) + " ordre " +
                       client.OrdreRecu);
    };
    for (int i = 0; i < 4; ++i)
        liste(i, "MD5");
    if (espace == 0) {
        const std::string id =
            client.Appeler("FonctionIdentificationSecurise", Requete("FonctionIdentificationSecurise"));
        const std::string mdp = Client % 2 == 0 ? "motdepasse" : "faux";
        const std::string a = client.Appeler(
            "FonctionAuthentificationSecurise",
            Requete("FonctionAuthentificationSecurise",
                    Type("NumeroRessource", 1, "7") +
                        Type("Challenge", 3, ChiffrerChargeSession(ValeurDe(id, "Challenge"), mdp, 1))));
        const std::string ok = ValeurDe(a, "ISIDENTIFIED");
        recu.push_back("authentification " + ok);
        if (ok == "true") {
            client.PrendreCle(DechiffrerChargeSession(ValeurDe(a, "Cle"), "motdepasse", 1),
                              static_cast<std::uint32_t>(std::stoul(client.OrdreRecu)));
            for (int i = 10; i < 13; ++i)
                liste(i, i % 2 == 0 ? "AES" : "MD5");
        }
    }
    return recu;
}

TEST(AnalyseRequeteConcurrence, ManySessionsOnManyThreadsAnswerAsOneAtATime) {
    constexpr int kClients = kFilsConcurrence * kClientsParFil;
    std::vector<std::vector<std::string>> seuls(kClients);
    {
        TServeurConcurrence serveur;
        for (int c = 0; c < kClients; ++c)
            seuls[c] = ScriptClient(*serveur.analyse, c);
    }
    TServeurConcurrence serveur;
    std::vector<std::vector<std::string>> ensemble(kClients);
    std::vector<std::thread> fils;
    for (int f = 0; f < kFilsConcurrence; ++f)
        fils.emplace_back([&, f] {
            for (int k = 0; k < kClientsParFil; ++k) {
                const int c = k * kFilsConcurrence + f;
                ensemble[c] = ScriptClient(*serveur.analyse, c);
            }
        });
    for (std::thread& t : fils)
        t.join();
    for (int c = 0; c < kClients; ++c) {
        SCOPED_TRACE(c);
        ASSERT_GE(seuls[c].size(), 5u);
        EXPECT_EQ(seuls[c][0].substr(0, 9), "session 1");
        EXPECT_NE(seuls[c][1].find("ListeRessources"), std::string::npos);
        EXPECT_EQ(ensemble[c], seuls[c]);
    }
    // Every client holds its own slot, counted once under its address.
    for (int c = 0; c < kClients; ++c)
        EXPECT_EQ(serveur.analyse->SessionsVivantes("10.1.0." + std::to_string(c)), 1);
    EXPECT_GT(serveur.maxEnCours.load(), 1);
}

// The calls of one session, sent by several threads at once, run one at a time: each order number is taken
// once, and the answers carry one order number each.
TEST(AnalyseRequeteConcurrence, TheCallsOfOneSessionRunOneAtATime) {
    using namespace essai_sessions;
    TServeurConcurrence serveur;
    TClientScript client(*serveur.analyse);
    client.Appeler("FonctionParametres", Requete("FonctionParametres", "<Espace G=\"1\"/>"));
    const std::string cle3 = client.Cle3();
    const std::string session = client.Trame.Session;
    // Order numbers 2 to 9 (the window accepts last + 1 to last + 9), each sent by its own thread.
    std::vector<std::string> reponses(8);
    std::vector<std::thread> fils;
    for (int i = 0; i < 8; ++i)
        fils.emplace_back([&, i] {
            const std::string xml = "<FonctionRenvoyerListeDeRessource N=\"" + std::to_string(i) + "\">" +
                                    Type("GenreRessource", 1, "0") +
                                    "<GenreRecherche G=\"0\"/></FonctionRenvoyerListeDeRessource>";
            reponses[i] = serveur.analyse->TraiterAppelFonction(
                "127.0.0.1", session, "MD5", ChiffrerChargeSession(xml, "", 2),
                "FonctionRenvoyerListeDeRessource", ChiffrerChargeSession(std::to_string(i + 2), cle3, 1));
        });
    for (std::thread& t : fils)
        t.join();
    EXPECT_EQ(serveur.maxEnCours.load(), 1);
    // Each answered call took one order number; those sent after a higher one ran were refused (empty).
    std::vector<std::string> ordres;
    for (const std::string& r : reponses) {
        if (r.empty()) continue;
        const TTrame t = Decouper(r);
        ASSERT_TRUE(t.Valide);
        ordres.push_back(DechiffrerChargeSession(t.Ordre, "", 1));
    }
    ASSERT_FALSE(ordres.empty());
    std::sort(ordres.begin(), ordres.end());
    EXPECT_EQ(std::adjacent_find(ordres.begin(), ordres.end()), ordres.end());
    EXPECT_EQ(serveur.analyse->Session(std::stoi(session)).NombreAppels(), 1u + ordres.size());
}

}  // namespace
