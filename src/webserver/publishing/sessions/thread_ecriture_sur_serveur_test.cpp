/*
 * Tests the writer thread against a scripted main loop, and in EcritureSurPair against the
 * database-server test peer over a real data client. TBouclePrincipale only queues what the writer
 * posts, and the test runs those calls through TournerJusqua. Until the test pumps, the writer
 * stays blocked in Synchroniser. The EcritureSurServeur fixture shares a queue, a gauge and a list
 * of sent texts between the thread and the test. Each send records its text and returns a scripted
 * result. The tests check sending order, gauge colours, retry, journal lines without passwords,
 * the queue-check flags, stopping with pending entries, and journal failures.
 */
#include "webserver/publishing/sessions/thread_ecriture_sur_serveur.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "clientserver/codec/codage.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "clientserver/transport/essai_transport_test.h"
#include "clientserver/transport/minuteur.h"
#include "foundation/results/puits_erreurs.h"
#include "pair.h"
#include "platform/attente_test.h"
#include "webserver/journals/journaux_test_outils.h"
#include "webserver/publishing/sessions/buffer_requetes_torvendalique.h"

namespace {

// The main thread's loop as the writer sees it: posted calls run when the test pumps them.
class TBouclePrincipale {
  public:
    // Notifies so that AttendreAppel and TournerJusqua wake as soon as a call arrives.
    void Poster(std::function<void()> Appel) {
        std::lock_guard v(verrou_);
        appels_.push_back(std::move(Appel));
        condition_.notify_all();
    }
    // Runs posted calls until Condition holds (checked between calls and every few milliseconds); False
    // after the tests' cap (a failure).
    bool TournerJusqua(const std::function<bool()>& Condition) {
        // The deadline for the whole pump comes from the shared test cap, not from each call.
        const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(attente_essais::kPlafondMs);
        while (!Condition()) {
            if (std::chrono::steady_clock::now() > fin) {
                ADD_FAILURE() << "condition not reached in " << attente_essais::kPlafondMs << " ms";
                return false;
            }
            std::function<void()> appel;
            {
                std::unique_lock v(verrou_);
                // Waits at most 5 ms so Condition is checked again even when nothing is posted,
                // for example while the writer sleeps on its retry delay.
                if (!condition_.wait_for(v, std::chrono::milliseconds(5), [&] { return !appels_.empty(); }))
                    continue;
                appel = std::move(appels_.front());
                appels_.pop_front();
            }
            // Runs outside the lock, so the writer thread can post its next call while this one
            // runs.
            appel();
        }
        return true;
    }
    // Waits until a call is posted, without running it.
    bool AttendreAppel() {
        std::unique_lock v(verrou_);
        // Fails after 10 seconds instead of hanging the test.
        return condition_.wait_for(v, std::chrono::seconds(10), [&] { return !appels_.empty(); });
    }
    std::size_t EnAttente() {
        std::lock_guard v(verrou_);
        return appels_.size();
    }
    void ToutExecuter() {
        std::deque<std::function<void()>> appels;
        {
            std::lock_guard v(verrou_);
            // Swapped out under the lock, then run outside it. Used after a stop, when only
            // cancelled calls remain.
            appels.swap(appels_);
        }
        for (auto& a : appels)
            a();
    }

  private:
    std::mutex verrou_;
    std::condition_variable condition_;
    std::deque<std::function<void()>> appels_;
};

class TJaugeEssai : public IJaugeSaisies {
  public:
    // Filled by posted calls, which run in the test thread while it pumps.
    std::vector<std::pair<int, std::uint32_t>> Valeurs;  // main thread only
    void Actualiser(int Valeur, std::uint32_t Couleur) override { Valeurs.emplace_back(Valeur, Couleur); }
};

class EcritureSurServeur : public journaux::test::DossierProgrammeTemporaire {
  protected:
    ThreadEcritureSurServeur::TPosteur Posteur() {
        return [this](std::function<void()> Appel) { boucle.Poster(std::move(Appel)); };
    }
    void Ajouter(std::uint8_t Genre, const std::string& Contenu) {
        std::uint32_t n = 0;
        // Kind 0 is built as a password change, any other kind as an unavailability. The journal
        // checks below depend on this.
        const std::string racine = Genre == 0 ? "FonctionChangerMotDePasse" : "SaisieIndisponibilites";
        ASSERT_EQ(
            buffer.Ajouter(
                Genre,
                TXmlDonnees::CreerDocument("<" + racine + ">" + Contenu + "</" + racine + ">", "", false), n),
            0);
    }
    // The day's file under journaux/ErreursSaisies, named from the fixture's clock horloge_.
    std::string JournalErreurs() { return Lire(dossier_ + "journaux/ErreursSaisies/2026-03-07.log"); }

    TBouclePrincipale boucle;
    TBufferRequetesTorvendalique buffer{false};
    TJaugeEssai jauge;
    std::vector<std::string> envoyes;  // main thread only
};

TEST_F(EcritureSurServeur, EnvoieDansLOrdreEtLaJaugeChangeDeCouleur) {
    ThreadEcritureSurServeur t(
        buffer,
        [&](const std::string& Texte) {
            envoyes.push_back(Texte);
            return ThreadEcritureSurServeur::TResultatEnvoi::Envoye;
        },
        Posteur(), &jauge, &horloge_);
    // Six entries push the pending count above 4. The gauge reads 6 before the first send, 5 after
    // it (red), then 4 after the second send (green).
    for (int i = 0; i < 6; ++i)
        Ajouter(1, "<N>" + std::to_string(i) + "</N>");
    t.Reveiller();
    // All sent, the queue empty and the writer idle, so no send is still in progress.
    ASSERT_TRUE(boucle.TournerJusqua([&] { return envoyes.size() == 6 && buffer.EstVide() && !t.Occupe(); }));
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(envoyes[i].find("<N>" + std::to_string(i) + "</N>"), std::string::npos);
    // Red from five pending entries, green again at four.
    bool rouge5 = false, vert4 = false;
    for (const auto& [valeur, couleur] : jauge.Valeurs) {
        EXPECT_EQ(couleur, valeur > 4 ? kCouleurJaugeRouge : kCouleurJaugeVerte);
        rouge5 |= valeur == 5;
        vert4 |= valeur == 4;
    }
    EXPECT_TRUE(rouge5);
    EXPECT_TRUE(vert4);
    // The final gauge call is posted after the last send, so the loop is pumped again until the
    // value 0 arrives.
    ASSERT_TRUE(
        boucle.TournerJusqua([&] { return !jauge.Valeurs.empty() && jauge.Valeurs.back().first == 0; }));
    EXPECT_EQ(JournalErreurs(), "");
    // Woken again later, it sends again.
    Ajouter(1, "<N>6</N>");
    t.Reveiller();
    ASSERT_TRUE(boucle.TournerJusqua([&] { return envoyes.size() == 7; }));
}

TEST_F(EcritureSurServeur, UneRequeteEnCoursFaitReessayer) {
    int essais = 0;
    ThreadEcritureSurServeur t(
        buffer,
        [&](const std::string& Texte) {
            envoyes.push_back(Texte);
            // The first two attempts are busy. A is then sent three times and B once, four sends
            // in all. The retry delay is 1 ms to keep the test short.
            return ++essais < 3 ? ThreadEcritureSurServeur::TResultatEnvoi::Occupe
                                : ThreadEcritureSurServeur::TResultatEnvoi::Envoye;
        },
        Posteur(), nullptr, &horloge_, std::chrono::milliseconds(1));
    Ajouter(1, "<A/>");
    Ajouter(1, "<B/>");
    t.Reveiller();
    ASSERT_TRUE(boucle.TournerJusqua([&] { return buffer.EstVide() && !t.Occupe(); }));
    ASSERT_EQ(envoyes.size(), 4u);
    EXPECT_EQ(envoyes[0], envoyes[2]);  // the head, tried again
    EXPECT_NE(envoyes[3].find("<B/>"), std::string::npos);
    EXPECT_EQ(JournalErreurs(), "");
}

TEST_F(EcritureSurServeur, RefusEtExceptionVontAuJournalSansMotDePasse) {
    int n = 0;
    TPuitsErreursCollecteur puits;
    ThreadEcritureSurServeur t(
        buffer,
        [&](const std::string&) -> ThreadEcritureSurServeur::TResultatEnvoi {
            // Script: send 1 refused (password, sequence 0), send 2 throws (Grille, 1), send 3
            // refused (password, 2), send 4 succeeds.
            if (++n == 2) throw std::runtime_error("coupure");
            return n == 4 ? ThreadEcritureSurServeur::TResultatEnvoi::Envoye
                          : ThreadEcritureSurServeur::TResultatEnvoi::Refuse;
        },
        Posteur(), nullptr, &horloge_);
    Ajouter(0, "<MotDePasseNouveau T=\"3\"><![CDATA[TresSecret]]></MotDePasseNouveau>");
    Ajouter(1, "<Grille/>");
    Ajouter(0, "<MotDePasseNouveau T=\"3\"><![CDATA[AutreSecret]]></MotDePasseNouveau>");
    Ajouter(1, "<Envoyee/>");
    t.Reveiller();
    ASSERT_TRUE(boucle.TournerJusqua([&] { return buffer.EstVide() && !t.Occupe(); }));
    // Stopped before reading, so the journal has no writer left.
    t.Arreter();
    // The send that raised may have gone out: not confirmed.
    EXPECT_EQ(
        JournalErreurs(),
        "09:05:03 | ChangerMotDePasse 0\r\n09:05:03 | Non confirm\351e : <SaisieIndisponibilites><Grille/>"
        "<EcritureSurServeur T=\"1\"><![CDATA[1]]></EcritureSurServeur></SaisieIndisponibilites>\r\n"
        "09:05:03 | ChangerMotDePasse 2\r\n");
    // The journal line of each entry carries the EcritureSurServeur element the queue added with
    // its sequence number. Only the send that threw reaches the error sink; refusals go only to
    // the journal.
    const std::vector<std::string> erreurs = puits.Textes();
    ASSERT_EQ(erreurs.size(), 1u);
    EXPECT_NE(erreurs[0].find("coupure"), std::string::npos);
    // The web's queue check tells the two that were refused, and the one that raised as not confirmed.
    for (std::uint32_t i = 0; i < 4; ++i) {
        // Sequences 0 and 2 were refused, 1 threw, and 3 was sent, so 3 shows neither flag.
        EXPECT_EQ(buffer.NonEnregistree(i), i == 0 || i == 2) << i;
        EXPECT_EQ(buffer.NonConfirmee(i), i == 1) << i;
    }
}

// An entry whose send got no answer is journaled as not confirmed (the server may have taken it); one the
// server refused stays a plain line; the password's text never appears.
TEST_F(EcritureSurServeur, SansReponseLaSaisieEstNonConfirmee) {
    using R = ThreadEcritureSurServeur::TResultatEnvoi;
    const struct {
        R Resultat;
        std::uint8_t Genre;
        const char* Ligne;
    } cas[] = {
        {R::NonConfirme, 1,
         "09:05:03 | Non confirm\351e : <SaisieIndisponibilites><A/><EcritureSurServeur T=\"1\"><![CDATA[1]]>"
         "</EcritureSurServeur></SaisieIndisponibilites>\r\n"},
        {R::NonConfirme, 0, "09:05:03 | Non confirm\351e : ChangerMotDePasse 1\r\n"},
        {R::Refuse, 1,
         "09:05:03 | <SaisieIndisponibilites><A/><EcritureSurServeur T=\"1\"><![CDATA[1]]>"
         "</EcritureSurServeur></SaisieIndisponibilites>\r\n"},
        {R::Refuse, 0, "09:05:03 | ChangerMotDePasse 1\r\n"},
    };
    // Each case gets a fresh queue and an emptied journal folder.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Ligne);
        std::filesystem::remove_all(dossier_ + "journaux");
        TBufferRequetesTorvendalique file(false);
        std::uint32_t n = 0;
        // A first entry, sent successfully by the script, makes the entry under test sequence 1,
        // as the expected lines show.
        ASSERT_EQ(file.Ajouter(0, TXmlDonnees::CreerDocument("<X/>", "", false), n), 0);
        const std::string racine = c.Genre == 0 ? "FonctionChangerMotDePasse" : "SaisieIndisponibilites";
        const std::string contenu =
            c.Genre == 0 ? "<MotDePasseNouveau T=\"3\"><![CDATA[TresSecret]]></MotDePasseNouveau>" : "<A/>";
        ASSERT_EQ(
            file.Ajouter(
                c.Genre,
                TXmlDonnees::CreerDocument("<" + racine + ">" + contenu + "</" + racine + ">", "", false), n),
            0);
        int envois = 0;
        ThreadEcritureSurServeur t(
            file, [&](const std::string&) { return ++envois == 1 ? R::Envoye : c.Resultat; }, Posteur(),
            nullptr, &horloge_);
        t.Reveiller();
        ASSERT_TRUE(boucle.TournerJusqua([&] { return file.EstVide() && !t.Occupe(); }));
        t.Arreter();
        EXPECT_EQ(JournalErreurs(), c.Ligne);
        // The queue check answers as the journal says: refused, or not known.
        EXPECT_EQ(file.NonEnregistree(1), c.Resultat == R::Refuse);
        EXPECT_EQ(file.NonConfirmee(1), c.Resultat == R::NonConfirme);
    }
}

TEST_F(EcritureSurServeur, ArretAvecSaisiesEnAttente) {
    auto t = std::make_unique<ThreadEcritureSurServeur>(
        buffer, [&](const std::string&) { return ThreadEcritureSurServeur::TResultatEnvoi::Envoye; },
        Posteur(), &jauge, &horloge_);
    Ajouter(0, "<MotDePasseNouveau T=\"3\"><![CDATA[TresSecret]]></MotDePasseNouveau>");
    Ajouter(1, "<Grille/>");
    t->Reveiller();
    // The writer waits for the main thread, which stops it instead of running the call.
    ASSERT_TRUE(boucle.AttendreAppel());
    t.reset();
    EXPECT_TRUE(buffer.EstVide());
    const std::string journal = JournalErreurs();
    EXPECT_NE(journal.find("ChangerMotDePasse 0"), std::string::npos);
    EXPECT_NE(journal.find("<Grille/>"), std::string::npos);
    EXPECT_EQ(journal.find("TresSecret"), std::string::npos);
    // Both entries are finished as not saved.
    EXPECT_TRUE(buffer.NonEnregistree(0));
    EXPECT_TRUE(buffer.NonEnregistree(1));
    // The cancelled calls left in the loop do nothing.
    boucle.ToutExecuter();
    EXPECT_TRUE(jauge.Valeurs.empty());
}

TEST_F(EcritureSurServeur, UnJournalImpossibleNArretePasLeThread) {
    std::filesystem::create_directories(dossier_ + "journaux");
    // A plain file stands where the journal folder must be created, so every journal write fails.
    std::ofstream(dossier_ + "journaux/ErreursSaisies") << "x";
    TPuitsErreursCollecteur puits;
    ThreadEcritureSurServeur t(
        buffer,
        [&](const std::string& Texte) {
            envoyes.push_back(Texte);
            return ThreadEcritureSurServeur::TResultatEnvoi::Refuse;
        },
        Posteur(), nullptr, &horloge_);
    Ajouter(1, "<A/>");
    Ajouter(1, "<B/>");
    t.Reveiller();
    // Both entries are still sent and finished although neither line could be written.
    ASSERT_TRUE(boucle.TournerJusqua([&] { return envoyes.size() == 2 && buffer.EstVide() && !t.Occupe(); }));
    t.Arreter();
    // Two lines lost, one journal that cannot be written: said once.
    EXPECT_EQ(puits.Erreurs().size(), 1u);
}

// The real send: a data client logged in on the database-server test peer receives the entry.
class EcritureSurPair : public journaux::test::DossierProgrammeTemporaire {
  protected:
    // Starts the peer, points a data client at its ports, accepts any server version, then logs
    // in. The login registers the client that EnvoyerEcritureAuServeur finds through
    // ClientRequetes.
    void SetUp() override {
        journaux::test::DossierProgrammeTemporaire::SetUp();
        essai_transport::Application();
        InitialiserModuleSession();
        InitialiserCodage();
        pair = dbpeer::DemarrerPairEssai();
        fiche = std::make_unique<TFicheNetClient>(&horlogeClient);
        TKsClientDonnees& c = fiche->ClientDonnees();
        c.SetPortTcpServeur(std::to_string(pair->PortTcp()));
        c.SetPortUdpServeur(std::to_string(pair->PortUdp()));
        c.OnVerifierVersionServeur = [](TKsClient&, const TypeVersion&) { return true; };
        c.SurCommunicationPrete = [this](TKsClientServeur&) { pret = true; };
        auto login = c.SurReponseLogin;
        // Wraps the existing login handler, so it still runs and logins counts the answers.
        c.SurReponseLogin = [this, login](TKsClient& k, std::uint32_t n, std::int32_t u,
                                          TypeResultatReponseLogin r, TypeStatutConnection s) {
            login(k, n, u, r, s);
            ++logins;
        };
        ASSERT_TRUE(c.Activer(2));
        ASSERT_TRUE(essai_transport::TournerJusqua([&] { return pret; }));
        c.Identifier(0, "KXF", "secret", "superviseur", "");
        ASSERT_TRUE(essai_transport::TournerJusqua([&] { return logins == 1; }));
        // Without this registration the send returns Refuse at once and never reaches the peer.
        ASSERT_EQ(ClientRequetes(), &c);
    }
    void TearDown() override {
        fiche.reset();
        pair.reset();
        journaux::test::DossierProgrammeTemporaire::TearDown();
    }

    ::THorlogeManuelle horlogeClient;
    std::unique_ptr<dbpeer::TPairBaseDonnees> pair;
    std::unique_ptr<TFicheNetClient> fiche;
    bool pret = false;
    int logins = 0;
};

TEST_F(EcritureSurPair, LePairRecoitLaRequeteEtSonGenre) {
    TBufferRequetesTorvendalique buffer(false);
    // Posts into the Qt application loop with a queued connection, so the send runs in the loop
    // essai_transport::TournerJusqua drives.
    ThreadEcritureSurServeur t(buffer, EnvoyerEcritureAuServeur, [](std::function<void()> Appel) {
        QMetaObject::invokeMethod(&essai_transport::Application(), std::move(Appel), Qt::QueuedConnection);
    });
    std::uint32_t n = 0;
    ASSERT_EQ(
        buffer.Ajouter(1,
                       TXmlDonnees::CreerDocument(
                           "<SaisieIndisponibilites><NumeroRessource T=\"1\"><![CDATA[7]]></NumeroRessource>"
                           "</SaisieIndisponibilites>",
                           "", false),
                       n),
        0);
    t.Reveiller();
    const auto recue = [&]() -> const dbpeer::TOrdreRecuPair* {
        for (const auto& o : pair->Recus())
            if (o.Requete == kRequeteEcritureSurServeur) return &o;
        return nullptr;
    };
    ASSERT_TRUE(essai_transport::TournerJusqua(
        [&] { return recue() != nullptr && buffer.EstVide() && !t.Occupe(); }));
    const dbpeer::TOrdreRecuPair& o = *recue();
    // Parameter 0. The data is the XML with the queue's EcritureSurServeur element added.
    EXPECT_EQ(o.Valeur, 0u);
    EXPECT_EQ(std::string(o.Donnees.begin(), o.Donnees.end()),
              "<SaisieIndisponibilites><NumeroRessource T=\"1\"><![CDATA[7]]></NumeroRessource>"
              "<EcritureSurServeur T=\"1\"><![CDATA[1]]></EcritureSurServeur></SaisieIndisponibilites>");
    t.Arreter();
    // A successful send writes nothing to the error journal, not even its folder.
    EXPECT_FALSE(Existe(dossier_ + "journaux/ErreursSaisies"));
}

// What the error journal says of an entry the database server did not confirm: a refusal it answered is a
// plain line (not taken); a link cut while the answer is awaited leaves it unknown ("Non confirmée").
TEST_F(EcritureSurPair, UnRefusRepondEstNonPrisUneLiaisonCoupeeNonConfirmee) {
    const struct {
        const char* Nom;
        bool Coupure;  // else the peer answers a refusal
        const char* Debut;
    } cas[] = {
        {"refusal answered", false, "09:05:03 | <SaisieIndisponibilites>"},
        {"link cut during the wait", true, "09:05:03 | Non confirm\351e : <SaisieIndisponibilites>"},
    };
    bool premier = true;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        // After the first case the peer and client are rebuilt and the flags reset, so each case
        // starts from a fresh login.
        if (!premier) {
            TearDown();
            pret = false;
            logins = 0;
            SetUp();
        }
        premier = false;
        // Asks the peer either to stay silent, or to answer kRequeteEcritureSurServeur with 0,
        // which is the refusal.
        ASSERT_EQ(pair->Commande(c.Coupure ? "silence 1" : "requete 0x80370000 0"), "ok");
        TBufferRequetesTorvendalique buffer(false);
        ThreadEcritureSurServeur t(
            buffer, EnvoyerEcritureAuServeur,
            [](std::function<void()> Appel) {
                QMetaObject::invokeMethod(&essai_transport::Application(), std::move(Appel),
                                          Qt::QueuedConnection);
            },
            nullptr, &horloge_);
        std::uint32_t n = 0;
        ASSERT_EQ(buffer.Ajouter(1, TXmlDonnees::CreerDocument("<SaisieIndisponibilites/>", "", false), n),
                  0);
        // The peer, silent, closes the connection once it has the request: the program waits for the answer
        // in a loop of its own, where the check runs.
        QTimer coupure;
        bool coupee = false;
        // Polls every 5 ms. Once the peer holds the request, it closes the first connection, and
        // only once.
        QObject::connect(&coupure, &QTimer::timeout, [&] {
            for (const auto& o : pair->Recus())
                if (o.Requete == kRequeteEcritureSurServeur && !coupee && !pair->Connexions().empty()) {
                    coupee = true;
                    pair->Fermer(pair->Connexions().front());
                }
        });
        if (c.Coupure) coupure.start(5);
        t.Reveiller();
        ASSERT_TRUE(essai_transport::TournerJusqua([&] { return buffer.EstVide() && !t.Occupe(); }));
        EXPECT_EQ(coupee, c.Coupure);
        t.Arreter();
        const std::string journal = Lire(dossier_ + "journaux/ErreursSaisies/2026-03-07.log");
        // The single line starts with the expected prefix: plain for a refusal, "Non confirmée"
        // for a cut link.
        EXPECT_EQ(journal.rfind(c.Debut, 0), 0u) << journal;
        EXPECT_EQ(std::count(journal.begin(), journal.end(), '\n'), 1) << journal;
        // A refusal sets NonEnregistree, and a cut link sets NonConfirmee instead.
        EXPECT_EQ(buffer.NonEnregistree(0), !c.Coupure);
        EXPECT_EQ(buffer.NonConfirmee(0), c.Coupure);
    }
}

}  // namespace
