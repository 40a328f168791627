// The client session against the database-server test peer on loopback: opening, identification,
// authentication, login and its results, reconnection, logout, requests that wait, bad identification and
// authentication answers.
#include "clientserver/session/ks_client.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "clientserver/codec/cryptage_client_serveur.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/session/essai_session_test.h"

namespace {

using essai_session::SessionTest;
using essai_transport::TournerJusqua;

// Ouvrir runs the whole opening against the peer, and the test then checks the single login
// answer, the event order the fixture records, the stored records, the login's transcript line and
// the cipher mode of the frames that follow the authentication reply.
TEST_F(SessionTest, AnOpeningReachesLoginOkWithTheRefillFirstAndEveryFrameEnciphered) {
    Ouvrir("KXF", "superviseur", "secret", "");
    ASSERT_EQ(reponses.size(), 1u);
    EXPECT_EQ(reponses[0].resultat, LoginOk);
    EXPECT_EQ(reponses[0].statut, AutoriseModif);
    EXPECT_EQ(reponses[0].utilisateur, 1);
    EXPECT_EQ(reponses[0].connexion, client->NumeroConnexion());
    // The refill ran before the answer reached the application.
    EXPECT_EQ(evenements, (std::vector<std::string>{"marquer", "supprimer", "login"}));
    EXPECT_EQ(base.enregistrements, 3u + 1u + 1u);  // the users, the user profile, the assignment
    // The login carries the server-profile number of the host record and the requested status.
    EXPECT_EQ(client->ParametreLogin(), 5);
    const auto login = Lignes("CM_LOGIN");
    ASSERT_EQ(login.size(), 1u);
    // The substring fixes both field values and their adjacent order, so a reordering of these two
    // fields in the transcript fails the check even with correct values.
    EXPECT_NE(login[0].find("\"profilServeur\":5,\"statutDemande\":3"), std::string::npos) << login[0];
    // From the session key on, every frame is mode 2 both ways.
    bool apresCle = false, clairApres = false, crypte = false;
    for (const std::string& l : pair->Transcription()) {
        if (l.find("CM_REPONDRE_AUTHENTIFICATION") != std::string::npos &&
            l.find("envoye") != std::string::npos) {
            apresCle = true;
            // The reply line itself is not classified; only the lines after it are.
            continue;
        }
        if (!apresCle || l.find("\"mode\"") == std::string::npos) continue;
        if (l.find("\"mode\":2") != std::string::npos)
            crypte = true;
        else
            clairApres = true;
    }
    EXPECT_TRUE(crypte);
    EXPECT_FALSE(clairApres);
    // The double negative asserts that ModificationsParRequetes is true once the login has
    // succeeded.
    EXPECT_FALSE(client->ModificationsParRequetes() == false);
}

// One login scenario: the four strings given to Ouvrir, in order code, identifier, password,
// access text, and the result and status expected in the single answer.
struct CasLogin {
    const char* code;
    const char* identifiant;
    const char* motDePasse;
    const char* acces;
    TypeResultatReponseLogin resultat;
    TypeStatutConnection statut;
};

class ResultatsLogin : public SessionTest, public ::testing::WithParamInterface<CasLogin> {};

// TcpActif is expected true for every row, so a refused or failed login must leave the TCP link
// open.
TEST_P(ResultatsLogin, EachOutcomeReachesSurReponseLogin) {
    const CasLogin& c = GetParam();
    Ouvrir(c.code, c.identifiant, c.motDePasse, c.acces);
    ASSERT_EQ(reponses.size(), 1u);
    EXPECT_EQ(reponses[0].resultat, c.resultat);
    EXPECT_EQ(reponses[0].statut, c.statut);
    EXPECT_TRUE(client->TcpActif());
}

// The first two rows succeed with modification or consultation status, the third is refused by the
// server, and the last three fail on the client; the last two both report MotDePasseIncorrect
// although one changes the password and the other the access text.
INSTANTIATE_TEST_SUITE_P(
    Cas, ResultatsLogin,
    ::testing::Values(CasLogin{"KXF", "superviseur", "secret", "", LoginOk, AutoriseModif},
                      // The guest has an empty password: it travels as the sentinel.
                      CasLogin{"HWK", "invite", "", "", LoginOk, AutoriseConsult},
                      // The server's own refusal.
                      CasLogin{"BLO", "bloque", "x", "", UtilisateurDejaLogue, NonAutorise},
                      // Unknown user: the identification is refused.
                      CasLogin{"ZZZ", "personne", "x", "", LoginInconnu, NonAutorise},
                      // Wrong password: the identification answer does not open under our key.
                      CasLogin{"KXF", "superviseur", "faux", "", MotDePasseIncorrect, NonAutorise},
                      // Wrong access text: the same.
                      CasLogin{"KXF", "superviseur", "secret", "autre", MotDePasseIncorrect, NonAutorise}));

TEST_F(SessionTest, TheServersLoginResultAndStatusPassThrough) {
    // rfind with position 0 only tests that the peer's reply begins with "ok". The command sets
    // the login answer the peer gives for code KXF, which the client must pass on unchanged.
    ASSERT_EQ(pair->Commande("login KXF 2 5").rfind("ok", 0), 0u);
    Ouvrir("KXF", "superviseur", "secret", "");
    ASSERT_EQ(reponses.size(), 1u);
    EXPECT_EQ(reponses[0].resultat, LoginDejaConnecte);
    EXPECT_EQ(reponses[0].statut, DemandeConsult);
    // Not LoginOk: no refill.
    EXPECT_EQ(evenements, (std::vector<std::string>{"login"}));
}

// The provider reports a major version of 7 to the client. The test expects exactly one
// CM_DECONNEXION, whose first data byte in the peer's last received frame is
// MDA_VersionsIncompatibles, and an inactive client afterwards.
TEST_F(SessionTest, AnotherServerVersionClosesBothCommunications) {
    DefinirFournisseurVersionApplication([] {
        TypeVersion v;
        v.Majeur = 7;
        return v;
    });
    ASSERT_TRUE(client->Activer(3));
    ASSERT_TRUE(TournerJusqua([&] { return Compter(CM_DECONNEXION) == 1; }));
    EXPECT_EQ(pair->Recus().back().Donnees.at(0), MDA_VersionsIncompatibles);
    EXPECT_FALSE(client->Actif());
}

// The guest's empty password is kept too. After the peer's reconnexion command, each of the three
// request kinds must reach the peer twice, once per connection, which shows the second pass reused
// the credentials from the first Ouvrir.
TEST_F(SessionTest, ReconnectionReplaysTheThreeStepsWithTheKeptCredentials) {
    Ouvrir("HWK", "invite", "", "");
    ASSERT_EQ(reponses.size(), 1u);
    ASSERT_EQ(pair->Commande("reconnexion").rfind("ok", 0), 0u);
    // The loop's result is not asserted; a timeout shows up as a count mismatch on the next line.
    TournerJusqua([&] { return reponses.size() == 2; });
    ASSERT_EQ(reponses.size(), 2u);
    EXPECT_EQ(reponses[1].resultat, LoginOk);
    EXPECT_EQ(Compter(CM_DEMANDER_IDENTIFICATION), 2);
    EXPECT_EQ(Compter(CM_DEMANDER_AUTHENTIFICATION), 2);
    EXPECT_EQ(Compter(CM_LOGIN), 2);
}

TEST_F(SessionTest, AfterLogoutFramesAreClearAndChangesGoByRequests) {
    Ouvrir("KXF", "superviseur", "secret", "");
    // Logout resets the cipher state at once. Both directions are back to clear and the sending
    // key is empty, checked before CM_LOGOUT has even reached the peer.
    client->Logout();
    TypeEtatCryptage e, r;
    client->CommunicationTcp()->LireEtatsCryptage(e, r);
    EXPECT_EQ(e.Mode, kModeClair);
    EXPECT_EQ(r.Mode, kModeClair);
    EXPECT_TRUE(e.Cle.empty());
    EXPECT_TRUE(client->ModificationsParRequetes());
    // The wait lets the logout reach the peer before the next exchange starts.
    TournerJusqua([&] { return Compter(CM_LOGOUT) == 1; });
    // The next exchange goes clear both ways, and the session reads the answer.
    EXPECT_TRUE(client->DemanderProfilsServeur());
    const std::string& derniere = pair->Transcription().back();
    EXPECT_NE(derniere.find("CM_FIN_ENVOI_PROFILS_SRV"), std::string::npos);
    EXPECT_NE(derniere.find("\"mode\":1"), std::string::npos);
}

TEST_F(SessionTest, CredentialsAndKeysStayOutOfTheTranscriptOfTheClient) {
    // Everything the client writes to stderr during the whole opening is captured; neither the
    // password nor the identifier text may appear in it.
    testing::internal::CaptureStderr();
    Ouvrir("KXF", "superviseur", "secret", "");
    const std::string sortie = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sortie.find("secret"), std::string::npos);
    EXPECT_EQ(sortie.find("superviseur"), std::string::npos);
}

// The three loopback addresses let the UDP exchange reach the peer.
TEST_F(SessionTest, AHostAnswerOnUdpOpensTcpToThatHostAndClosesUdp) {
    TCommunicationUdpClient& udp = *client->CommunicationUdp();
    udp.AdresseDiffusion = "127.0.0.1";
    udp.AdresseServeur = "127.0.0.1";
    udp.AdresseLocale = "127.0.0.1";
    // The placeholder port "1" lets the test see that the client replaced it with the peer's real
    // TCP port.
    client->SetPortTcpServeur("1");  // replaced by the port of the host record
    ASSERT_TRUE(client->Activer(1));
    // Once the fixture's pret flag is set, TCP must be active and the UDP communication closed.
    ASSERT_TRUE(TournerJusqua([&] { return pret; }));
    EXPECT_EQ(client->PortTcpServeur(), std::to_string(pair->PortTcp()));
    EXPECT_TRUE(client->TcpActif());
    EXPECT_FALSE(udp.Actif());
}

// The handler takes the message length from byte 32 and the text from byte 33 onward.
TEST_F(SessionTest, MessagesForThisConnectionOrForNoneReachTheHandlerOthersAreIgnored) {
    Ouvrir("KXF", "superviseur", "secret", "");
    std::vector<std::string> messages;
    client->SurReceptionMessage = [&](TKsClientServeur&, const std::uint8_t* e) {
        messages.emplace_back(reinterpret_cast<const char*>(e) + 33, e[32]);
        return true;
    };
    const std::uint32_t n = client->NumeroConnexion();
    for (const auto& [cible, texte] :
         std::vector<std::pair<std::uint32_t, std::string>>{{n + 1, "autre"}, {n, "a"}, {0, "b"}}) {
        std::vector<std::uint8_t> d(kTailleEnvoyerMessage, 0);
        // The target connection number is written as a little-endian 32-bit value at offset 4.
        octets_le::EcrireU32(d.data() + 4, cible);
        d[32] = static_cast<std::uint8_t>(texte.size());
        std::copy(texte.begin(), texte.end(), d.begin() + 33);
        ASSERT_TRUE(pair->Pousser(n, CM_ENVOYER_MESSAGE, d));
    }
    // The wait stops at two messages. The message for n+1 is pushed first, so if it were delivered
    // it would come first and the comparison would fail.
    TournerJusqua([&] { return messages.size() == 2; });
    EXPECT_EQ(messages, (std::vector<std::string>{"a", "b"}));
}

// ---- Requests ---------------------------------------------------------------------------------------------

TEST_F(SessionTest, ARequestGivesTheResultByteAndTheData) {
    Ouvrir("KXF", "superviseur", "secret", "");
    dbpeer::TReponseRequete rep;
    rep.Resultat = 7;
    rep.Donnees = {1, 2, 3, 4, 5};
    // The peer will answer request 0x42 with result byte 7 and five data bytes.
    pair->DefinirReponseRequete(0x42, rep);
    std::vector<std::uint8_t> donnees;
    const std::uint8_t parametre[3] = {9, 8, 7};
    int avant = 0, apres = 0;
    client->OnPreRequeteAuServeur = [&](TKsClient&, std::uint32_t&) { ++avant; };
    client->OnPostRequeteAuServeur = [&](TKsClient&, std::uint32_t&) { ++apres; };
    // The call returns the result byte and fills donnees, and each hook runs exactly once around
    // the request. The peer then shows request 0x42, value 11 and the three parameter bytes.
    EXPECT_EQ(client->RequeteAuServeurAvecReponse(0x42, 11, donnees, parametre, 3), 7);
    EXPECT_EQ(donnees, rep.Donnees);
    EXPECT_EQ(avant, 1);
    EXPECT_EQ(apres, 1);
    const auto& recus = pair->Recus();
    ASSERT_FALSE(recus.empty());
    EXPECT_EQ(recus.back().Requete, 0x42u);
    EXPECT_EQ(recus.back().Valeur, 11u);
    EXPECT_EQ(recus.back().Donnees, (std::vector<std::uint8_t>{9, 8, 7}));
    // Into a caller's buffer, cut to its capacity.
    std::uint8_t tampon[3] = {};
    // The five data bytes are cut to the 3-byte buffer, keeping 1, 2, 3, so the last byte is 3.
    EXPECT_EQ(client->RequeteAuServeur(0x42, 0, tampon, sizeof tampon, nullptr, 0), 7);
    EXPECT_EQ(tampon[2], 3);
}

TEST_F(SessionTest, ASecondRequestWhileOneWaitsGivesZeroAtOnceAndLaterOnesWork) {
    Ouvrir("KXF", "superviseur", "secret", "");
    // 255 is the start value, so a nested call that never ran cannot pass as a return of 0.
    std::uint8_t imbriquee = 255;
    dbpeer::TReponseRequete rep;
    rep.Resultat = 3;
    rep.Cadre = true;
    pair->DefinirReponseRequete(0x50, rep);
    // The hook is invoked while the outer request is still pending, and the nested request made
    // from it must return 0 at once.
    client->TraiterDebutRequete = [&](TKsClient& c) {
        imbriquee = c.RequeteAuServeur(0x50, 0, nullptr, 0, nullptr, 0);
    };
    EXPECT_EQ(client->RequeteAuServeur(0x50, 0, nullptr, 0, nullptr, 0), 3);
    EXPECT_EQ(imbriquee, 0);
    client->TraiterDebutRequete = nullptr;
    // With the hook cleared, a later request still gets 3, so the refused nested call left no
    // pending state behind.
    EXPECT_EQ(client->RequeteAuServeur(0x50, 0, nullptr, 0, nullptr, 0), 3);
}

TEST_F(SessionTest, ADroppedConnectionEndsAWaitingRequestWithZero) {
    Ouvrir("KXF", "superviseur", "secret", "");
    // Silence keeps the peer from answering, so only the close can end the wait.
    pair->Pannes().Silence = true;
    // The task is queued so that it runs while the request below blocks; on the peer side it waits
    // for the request to arrive and then closes this connection.
    essai_transport::Poster([&] {
        // Once the request is out, the server closes the connection.
        pair->AttendreQue([&] { return Compter(CM_ENVOYER_REQUETE) == 1; });
        pair->Fermer(client->NumeroConnexion());
    });
    // The 0xFF fill shows whether the failed request really clears donnees.
    std::vector<std::uint8_t> donnees{0xFF};
    EXPECT_EQ(client->RequeteAuServeurAvecReponse(0x60, 0, donnees, nullptr, 0), 0);
    EXPECT_TRUE(donnees.empty());
    EXPECT_FALSE(client->RequeteEnAttente());
    // Nothing is sent on an inactive connection.
    EXPECT_EQ(client->RequeteAuServeur(0x60, 0, nullptr, 0, nullptr, 0), 0);
}

// A request the silent server leaves unanswered ends with 0: once the silence passes the TCP communication's
// delay, as a lost link (SurServeurMuet, the link closed), or as soon as the application stops (the link
// kept). A request asked while the application ends is not sent.
class RequeteSansReponse : public SessionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RequeteSansReponse, EndsAtTheServersSilenceOrAtTheStop) {
    const bool arret = GetParam();
    Ouvrir("KXF", "superviseur", "secret", "");
    // The delay equals the amount the test clock is advanced in the silence case, so the advance
    // reaches the delay exactly.
    client->CommunicationTcp()->DelaiReponseMs = 5000;
    int muets = 0;
    client->CommunicationTcp()->SurServeurMuet = [&](TCommunicationTcpClient&) { ++muets; };
    pair->Pannes().Silence = true;
    // The stop object is kept alive until the end of the test, so the later request also sees the
    // application stopping and is not sent.
    std::unique_ptr<essai_transport::TArretApplication> fin;
    essai_transport::Poster([&] {
        pair->AttendreQue([&] { return Compter(CM_ENVOYER_REQUETE) == 1; });
        if (arret)
            fin = std::make_unique<essai_transport::TArretApplication>();
        else
            horloge.Avancer(5000);
    });
    // A wait that does not end is ended by the server's close at the tests' cap.
    QTimer plafond;
    plafond.setSingleShot(true);
    // ADD_FAILURE records the failure without leaving the lambda. The close that follows lets the
    // blocking call return instead of hanging the run.
    QObject::connect(&plafond, &QTimer::timeout, [&] {
        ADD_FAILURE() << "the request still waits";
        pair->Fermer(client->NumeroConnexion());
    });
    plafond.start(attente_essais::kPlafondMs);
    std::vector<std::uint8_t> donnees{0xFF};
    EXPECT_EQ(client->RequeteAuServeurAvecReponse(0x60, 0, donnees, nullptr, 0), 0);
    EXPECT_TRUE(donnees.empty());
    EXPECT_FALSE(client->RequeteEnAttente());
    // Only the silence run reports a mute server and closes the link; the stop run keeps it.
    EXPECT_EQ(muets, arret ? 0 : 1);
    EXPECT_EQ(client->TcpActif(), arret);
    if (arret) {
        EXPECT_EQ(client->RequeteAuServeur(0x60, 0, nullptr, 0, nullptr, 0), 0);
    }
    // Across both runs, only the first request ever reaches the peer.
    EXPECT_EQ(Compter(CM_ENVOYER_REQUETE), 1);
    // The handler captures the local counter by reference, so it is cleared before that counter
    // goes out of scope.
    client->CommunicationTcp()->SurServeurMuet = nullptr;
}

// Bool yields two runs: false for the silence path and true for the stop path.
INSTANTIATE_TEST_SUITE_P(SilenceOuArret, RequeteSansReponse, ::testing::Bool());

// ---- Bad input --------------------------------------------------------------------------------------------

TEST_F(SessionTest, BadIdentificationAndAuthenticationAnswersAreIgnored) {
    ASSERT_TRUE(client->Activer(2));
    TournerJusqua([&] { return pret; });
    const std::uint32_t n = client->NumeroConnexion();
    const auto pousser = [&](std::uint32_t code, std::vector<std::uint8_t> d) {
        ASSERT_TRUE(pair->Pousser(n, code, d));
    };
    // The stored credentials are the same values used below to build the authentication key text,
    // so envelopes made with that key open on the client.
    client->MemoriserIdentification(0, "KXF", "secret", "superviseur", "");
    // 40 bytes or less: ignored even with the refusal status.
    std::vector<std::uint8_t> court(40, 0);
    court[kPositionStatutIdentification] = kStatutIdentificationRefusee;
    pousser(CM_REPONDRE_IDENTIFICATION, court);
    // An envelope that does not open, 95 bytes of zeros with status 0: reported as a wrong password.
    pousser(CM_REPONDRE_IDENTIFICATION, std::vector<std::uint8_t>(kTailleRepondreIdentification, 0));
    // An authentication answer whose envelope length points beyond the data.
    std::vector<std::uint8_t> auth(kTailleRepondreAuthentification, 0);
    // Two envelope lengths are tried, one near the 32-bit maximum and one of 56, and both must be
    // ignored.
    octets_le::EcrireU32(auth.data() + kPositionLongueurEnveloppeAuthentification, 0xFFFFFFF0u);
    pousser(CM_REPONDRE_AUTHENTIFICATION, auth);
    octets_le::EcrireU32(auth.data() + kPositionLongueurEnveloppeAuthentification, 56);
    pousser(CM_REPONDRE_AUTHENTIFICATION, auth);
    // Envelopes that open under the authentication key but hold 15 bytes: nothing sent, nothing reported.
    const std::string cle = TexteCleAuthentification("KXF", "superviseur", "", "secret");
    TClassCryptageClientServeur chiffre;
    const std::vector<std::uint8_t> quinze(15, 0x5A);
    // The envelope opens under the client's key but holds only 15 bytes. It goes into an
    // identification answer, zero-padded up to the envelope position with 2 trailing bytes, and
    // into an authentication answer that carries its real length.
    const auto enveloppe = chiffre.Envelopper(cle, quinze.data(), 15);
    std::vector<std::uint8_t> ident(kPositionEnveloppeIdentification, 0);
    ident.insert(ident.end(), enveloppe.begin(), enveloppe.end());
    ident.resize(ident.size() + 2, 0);
    pousser(CM_REPONDRE_IDENTIFICATION, ident);
    std::vector<std::uint8_t> authQuinze(kPositionEnveloppeAuthentification, 0);
    octets_le::EcrireU32(authQuinze.data() + kPositionLongueurEnveloppeAuthentification,
                         static_cast<std::uint32_t>(enveloppe.size()));
    authQuinze.insert(authQuinze.end(), enveloppe.begin(), enveloppe.end());
    pousser(CM_REPONDRE_AUTHENTIFICATION, authQuinze);
    // A login answer of the wrong size.
    pousser(CM_REPONDRE_LOGIN, {0, 0, 0});
    // A 19-byte assignment frame; base.enregistrements must stay at 0.
    ASSERT_TRUE(pair->Pousser(n, CM_ENVOYER_AFFECTATION_UTIL, std::vector<std::uint8_t>(19, 0)));
    // A last order marks the end of the pushes.
    bool fin = false;
    client->SurReceptionMessage = [&](TKsClientServeur&, const std::uint8_t*) { return fin = true; };
    pousser(CM_ENVOYER_MESSAGE, std::vector<std::uint8_t>(kTailleEnvoyerMessage, 0));
    TournerJusqua([&] { return fin; });
    // Only the zero-filled identification answer produced a report. No authentication request or
    // login was sent, nothing was stored, sending stays clear and the link stays open.
    ASSERT_EQ(reponses.size(), 1u);
    EXPECT_EQ(reponses[0].resultat, MotDePasseIncorrect);
    EXPECT_EQ(Compter(CM_DEMANDER_AUTHENTIFICATION), 0);
    EXPECT_EQ(Compter(CM_LOGIN), 0);
    EXPECT_EQ(base.enregistrements, 0u);
    TypeEtatCryptage e, r;
    client->CommunicationTcp()->LireEtatsCryptage(e, r);
    EXPECT_EQ(e.Mode, kModeClair);
    EXPECT_TRUE(client->TcpActif());
}

// The refusal frame, with the refusal status at byte 0, arrives without any authentication having
// been asked for. It must still produce one answer: MotDePasseIncorrect, NonAutorise and user 0.
TEST_F(SessionTest, ARefusedAuthenticationReportsAWrongPassword) {
    ASSERT_TRUE(client->Activer(2));
    TournerJusqua([&] { return pret; });
    std::vector<std::uint8_t> refus(kTailleRefusAuthentification, 0);
    refus[0] = kStatutAuthentificationRefusee;
    ASSERT_TRUE(pair->Pousser(client->NumeroConnexion(), CM_REPONDRE_AUTHENTIFICATION, refus));
    ASSERT_TRUE(TournerJusqua([&] { return reponses.size() == 1; }));
    EXPECT_EQ(reponses[0].resultat, MotDePasseIncorrect);
    EXPECT_EQ(reponses[0].statut, NonAutorise);
    EXPECT_EQ(reponses[0].utilisateur, 0);
}

}  // namespace
