/*
 * Tests for TCommunicationIp's receive and send paths. TCommunicationEssai registers two recording
 * orders and keeps every frame it is asked to send, so sent frames can be fed back to a peer
 * through LireTrame. The fixture appends bytes to a single shared buffer and calls TraiterBuffer
 * with the reception state; bytes of an unfinished frame stay in that buffer for the next call.
 * Protocol settings and the protocol trace are global, so SetUp and TearDown reset them around
 * each test.
 */
#include "clientserver/codec/communication_ip.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "clientserver/codec/octets_le.h"
#include "clientserver/codec/trace_protocole.h"
#include "platform/interface_utilisateur_enregistreuse.h"

namespace {

using Octets = std::vector<std::uint8_t>;

constexpr std::uint32_t kCodeA = 0x70001;  // bounds 0..max
constexpr std::uint32_t kCodeB = 0x90001;  // bounds 2..4
// Never registered, so its frames are dropped with an "ordre inconnu" journal line and never reach
// a handler.
constexpr std::uint32_t kCodeInconnu = 0x70005;
// Used both to encipher test frames through Chiffree and as the key of the reception state, so the
// two must match for enciphered frames to dispatch.
const std::string kCleSession("\x10\x20\x30\x40\x50\x60\x70\x80\x90\xA0\xB0\xC0\xD0\xE0\xF0\x00", 16);

// One recorded handler call. ASSERT_EQ over vectors of these relies on operator==.
struct Appel {
    std::uint32_t code;
    TypeInfosEchange infos;
    Octets donnees;
    // Only aIdentConnexion and aGenre of the exchange infos are compared, so any other
    // TypeInfosEchange field does not affect the expected lists.
    bool operator==(const Appel& a) const {
        return code == a.code && infos.aIdentConnexion == a.infos.aIdentConnexion &&
               infos.aGenre == a.infos.aGenre && donnees == a.donnees;
    }
};

// A communication whose transport keeps the frames it is given, with two orders registered that record their
// calls.
class TCommunicationEssai : public TCommunicationIp {
  public:
    TCommunicationEssai() : TCommunicationIp(kGenreTcp) {
        // One lambda serves both codes; its last parameter is the code, which is how recorded
        // calls are told apart. It returns reponse's verdict, or true when reponse is unset; false
        // stops the processing.
        const auto enregistrer = [this](const sockaddr_in&, const TypeInfosEchange& i, std::uint32_t t,
                                        const std::uint8_t* d, std::uint32_t c) {
            // With a zero-length order the range is empty, so d is never read.
            appels.push_back({c, i, Octets(d, d + t)});
            return reponse ? reponse(appels.back()) : true;
        };
        // The upper bound comes before the lower one: kCodeB's 4, 2 accepts 2 to 4 bytes.
        // RegistreEtNoms shows that 0xFFFFFFFF is held as kTailleMaxTrame.
        EnregistrerOrdre(kCodeA, "CM_ENVOYER_REQUETE", enregistrer, 0xFFFFFFFFu, 0);
        EnregistrerOrdre(kCodeB, "CM_ENVOYER_ORDRE_MODIF", enregistrer, 4, 2);
    }
    ~TCommunicationEssai() override {
        // Forced deactivation runs here, while this class's overrides are still in place. Without
        // the force, SurRequeteDesactivation could refuse it, as ActivationEtDeconnexion shows.
        if (Actif()) Desactiver(MDA_Aucun, true);
    }

    void EnvoyerTrame(const TypeInfosEchange& a, const std::uint8_t* t, std::uint32_t n) override {
        // Frames are stored as ChiffrerTrame renders them under the emission state. A test can
        // therefore replay them to a peer exactly as it would receive them.
        trames.push_back(ChiffrerTrame(Octets(t, t + n), emission));
        adresses.push_back(a);
    }
    bool TraiterEnvoiHost(const sockaddr_in&, const TypeInfosEchange& i, std::uint32_t t,
                          const std::uint8_t* d, std::uint32_t) override {
        taillesHost.push_back(t);
        // EnvoiHostSelonSaTaille sends 32, 33, 361 and 362 bytes. Only 33 and 361 reach this
        // override, and only the 361-byte payload reaches SurReceptionHostServeur.
        return t == kTailleEnvoiHostServeur ? RecevoirHostServeur(i.aIdentConnexion, d) : true;
    }
    // Counted only; ActivationEtDeconnexion expects exactly one call after a forced deactivation.
    void LaisserPartirTrames() override { ++vidages; }

    std::vector<Appel> appels;
    // When empty, every recorded call is accepted.
    std::function<bool(const Appel&)> reponse;
    std::vector<Octets> trames;
    std::vector<TypeInfosEchange> adresses;
    std::vector<std::uint32_t> taillesHost;
    // Default-constructed; EnvoiEtAllerRetourChiffre sets it to kModeCrypte so that sent frames
    // carry mode 2.
    TypeEtatCryptage emission;
    int vidages = 0;
};

// The defaults 7 and 2 match the {7, 2} infos in the expected call lists. The 0 passed to
// ConstruireOrdre is the same field that EnvoyerOrdre's third argument sets.
Octets Trame(std::uint32_t code, const Octets& donnees, std::uint32_t connexion = 7, std::uint8_t genre = 2) {
    const Octets ordre = TCommunicationIp::ConstruireOrdre(
        {connexion, genre}, code, 0, static_cast<std::uint32_t>(donnees.size()), donnees.data());
    return TCommunicationIp::ConstruireTrame(ordre.data(), static_cast<std::uint32_t>(ordre.size()));
}

// A frame around a zlib stream of the given bytes (an order that may lie about itself).
Octets TrameDeBloc(const Octets& bloc, std::uint8_t mode = 1, int niveau = 9) {
    // compressBound sizes the output buffer; compress2 then shrinks n to the real stream length
    // before the resize.
    uLongf n = compressBound(static_cast<uLong>(bloc.size()));
    Octets flux(n);
    EXPECT_EQ(compress2(flux.data(), &n, bloc.data(), static_cast<uLong>(bloc.size()), niveau), Z_OK);
    flux.resize(n);
    // Frame header: byte 0 is the protocol (1), byte 1 the mode, bytes 2 to 5 the little-endian
    // length of the zlib stream that follows. EntreesErronees shows that mode 0 is read as 1, that
    // 2 is enciphered and that 3 is refused.
    Octets t(6);
    t[0] = 1;
    t[1] = mode;
    octets_le::EcrireU32(&t[2], static_cast<std::uint32_t>(n));
    t.insert(t.end(), flux.begin(), flux.end());
    return t;
}

Octets Chiffree(const Octets& trame, const std::string& cle) {
    // A throwaway instance is used only for its ChiffrerTrame.
    TCommunicationEssai c;
    return c.ChiffrerTrame(trame, {kModeCrypte, cle});
}

Octets Concat(std::initializer_list<Octets> morceaux) {
    Octets r;
    for (const Octets& m : morceaux)
        r.insert(r.end(), m.begin(), m.end());
    return r;
}

sockaddr_in Pair() {
    sockaddr_in p{};
    p.sin_family = AF_INET;
    p.sin_port = htons(49300);
    p.sin_addr.s_addr = htonl(0x7F000001);
    return p;
}

class CommunicationIpTest : public testing::Test {
  protected:
    void SetUp() override {
        // The settings are process-wide, and EntreesErronees turns RefuserTramesClaires off.
        // Resetting here and in TearDown keeps tests independent.
        DefinirReglagesProtocole(TReglagesProtocole{});
        ViderTracesProtocole();
        // An inactive communication reads nothing (see the end of ActivationEtDeconnexion), so
        // every test starts active.
        c.Activer();
    }
    void TearDown() override { DefinirReglagesProtocole(TReglagesProtocole{}); }

    void Recevoir(const Octets& octets) {
        tampon->Ajouter(octets.data(), octets.size());
        c.TraiterBuffer(tampon, Pair(), reception);
    }

    TCommunicationEssai c;
    std::shared_ptr<TBufferDynamique> tampon = std::make_shared<TBufferDynamique>();
    TypeEtatCryptage reception;
};

// A recorded stream: clear frames, a zero-length order, an unregistered code, an order outside its bounds,
// and an enciphered part once the reception state is enciphered is tested separately.
TEST_F(CommunicationIpTest, ChaqueDecoupageDuFluxDonneLesOrdresUneFoisEtDansLOrdre) {
    // 3000 bytes from a generator seeded with 5: the order is the same on every run and compresses
    // poorly, so the cuts fall inside a long compressed body.
    const Octets grand = [] {
        Octets g(3000);
        std::mt19937 a(5);
        for (auto& o : g)
            o = static_cast<std::uint8_t>(a());
        return g;
    }();
    // The unknown code and kCodeB with a single byte are dropped without disturbing the rest. The
    // zero-length kCodeA order is still dispatched, and the last order carries infos {9, 3}.
    const Octets flux = Concat({Trame(kCodeA, {1, 2, 3}), Trame(kCodeInconnu, {9}), Trame(kCodeB, {4, 5}),
                                Trame(kCodeA, {}), Trame(kCodeB, {1}), Trame(kCodeA, grand, 9, 3)});
    const std::vector<Appel> attendus = {
        {kCodeA, {7, 2}, {1, 2, 3}}, {kCodeB, {7, 2}, {4, 5}}, {kCodeA, {7, 2}, {}}, {kCodeA, {9, 3}, grand}};
    // One cut anywhere, then two cuts at every pair of places over the head of the stream.
    for (std::size_t i = 0; i <= flux.size(); ++i) {
        c.appels.clear();
        tampon->Vider();
        // With i equal to 0 the first read is empty, and with i equal to the stream size the
        // second one is.
        Recevoir(Octets(flux.begin(), flux.begin() + static_cast<long>(i)));
        Recevoir(Octets(flux.begin() + static_cast<long>(i), flux.end()));
        ASSERT_EQ(c.appels, attendus) << "cut at " << i;
        ASSERT_TRUE(tampon->EstVide());
    }
    // Pairs of cuts are limited to the first 120 bytes, which covers the headers of the first
    // frames. That is 121 × 122 / 2 = 7381 runs rather than a quadratic count over the whole
    // stream.
    const std::size_t tete = std::min<std::size_t>(flux.size(), 120);
    for (std::size_t i = 0; i <= tete; ++i)
        for (std::size_t j = i; j <= tete; ++j) {
            c.appels.clear();
            tampon->Vider();
            Recevoir(Octets(flux.begin(), flux.begin() + static_cast<long>(i)));
            Recevoir(Octets(flux.begin() + static_cast<long>(i), flux.begin() + static_cast<long>(j)));
            Recevoir(Octets(flux.begin() + static_cast<long>(j), flux.end()));
            ASSERT_EQ(c.appels, attendus) << "cuts at " << i << ", " << j;
        }
    // Byte by byte.
    c.appels.clear();
    // Each call sees at most one new byte, so every header and body field arrives split.
    for (std::uint8_t o : flux)
        Recevoir({o});
    EXPECT_EQ(c.appels, attendus);
}

TEST_F(CommunicationIpTest, FluxChiffreDecoupe) {
    reception = {kModeCrypte, kCleSession};
    // Each frame is enciphered separately; cuts must give the same three dispatches whatever the
    // frame boundary.
    const Octets flux =
        Concat({Chiffree(Trame(kCodeA, {1}), kCleSession), Chiffree(Trame(kCodeB, {2, 2}), kCleSession),
                Chiffree(Trame(kCodeA, Octets(100, 3)), kCleSession)});
    for (std::size_t i = 0; i <= flux.size(); ++i) {
        c.appels.clear();
        Recevoir(Octets(flux.begin(), flux.begin() + static_cast<long>(i)));
        Recevoir(Octets(flux.begin() + static_cast<long>(i), flux.end()));
        ASSERT_EQ(c.appels.size(), 3u) << i;
        EXPECT_EQ(c.appels[2].donnees, Octets(100, 3));
    }
}

// Each case: what arrives, then a good frame in the same read; whether that good frame is still dispatched
// tells whether the buffer was emptied or only the bad frame dropped.
TEST_F(CommunicationIpTest, EntreesErronees) {
    // Appended after each bad input in the same read. Whether it is dispatched tells whether only
    // the bad frame was dropped or the whole buffer emptied.
    const Octets bonne = Trame(kCodeA, {42});
    Octets ordre = TCommunicationIp::ConstruireOrdre({7, 2}, kCodeA, 1, 3, "abc");
    Octets menteur = ordre;
    octets_le::EcrireU32(&menteur[11], 4);  // data length beyond the inflated block
    Octets zlibAbime = Trame(kCodeA, Octets(50, 7));
    // Byte 10 lies four bytes into the zlib stream, just past the 6-byte frame header; the last
    // byte of the stream is flipped as well.
    zlibAbime[10] ^= 0xFF;
    zlibAbime[zlibAbime.size() - 1] ^= 0xFF;
    Octets tronquee = Trame(kCodeA, Octets(50, 7));
    // The declared length shrinks by 4 and the frame loses 4 bytes, so the header stays consistent
    // while the zlib stream lacks its end.
    octets_le::EcrireU32(&tronquee[2], octets_le::LireU32(&tronquee[2]) - 4);
    tronquee.resize(tronquee.size() - 4);  // a zlib stream without its end
    Octets mode0 = Trame(kCodeA, {1});
    mode0[1] = 0;
    Octets mode3 = Trame(kCodeA, {1});
    mode3[1] = 3;
    Octets protocole2 = Trame(kCodeA, {1});
    protocole2[0] = 2;
    // Only a header: the length alone must be refused. Otherwise the reader would wait for a body
    // of more than kTailleMaxTrame bytes.
    Octets trop = {1, 1, 0, 0, 0, 0};
    octets_le::EcrireU32(&trop[2], kTailleMaxTrame + 1);
    Octets negatif = {1, 2, 0xFF, 0xFF, 0xFF, 0xFF};
    // A small compressed block that inflates to more than kTailleMaxTrame bytes. It is refused as
    // "Ordre trop long" rather than inflated in full.
    const Octets bombe = TrameDeBloc(Concat(
        {TCommunicationIp::ConstruireOrdre({7, 2}, kCodeA, 1, 0, nullptr), Octets(kTailleMaxTrame + 1, 0)}));
    // An enciphered frame whose plaintext is no frame.
    const Octets pasUneTrame = Chiffree(Octets{9, 9, 9}, kCleSession);

    // Each dropped frame or order writes one journal line with its reason; the frame kept writes none.
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    // Every journal line of a dropped frame starts with this prefix for a TCP communication.
    const std::string abandon =
        "Trame abandonn\xE9"
        "e (TCP) : ";
    const std::string videe =
        " : r\xE9"
        "ception vid\xE9"
        "e";
    // appels counts dispatched orders, the good frame included. A count of 0 means the buffer was
    // emptied along with the good frame. A count of 1 means only the bad input was dropped, as
    // with five bytes to kCodeB outside its 2 to 4 bounds.
    const struct {
        const char* nom;
        Octets recu;
        std::size_t appels;  // orders dispatched, the good frame included
        std::string raison;  // the start of the journal line after the prefix; empty: no line
    } cas[] = {
        {"mode 0 lu comme 1", mode0, 2, ""},
        {"protocole 2", protocole2, 0, "octet de protocole 2" + videe},
        {"mode 3", mode3, 0, "mode 3" + videe},
        {"longueur 10485761", trop, 0,
         "Taille erron\xE9"
         "e !" +
             videe},
        {"longueur négative", negatif, 0,
         "Taille erron\xE9"
         "e !" +
             videe},
        {"zlib endommagé", zlibAbime, 0, "Flux zlib "},
        {"zlib inachevé", tronquee, 0, "Flux zlib incomplet" + videe},
        {"longueur de données au-delà du bloc", TrameDeBloc(menteur), 0,
         "Taille erron\xE9"
         "e !" +
             videe},
        {"ordre plus court que son en-tête", TrameDeBloc(Octets(14, 1)), 0, "Ordre tronqu\xE9" + videe},
        {"ordre gonflant au-delà de la borne", bombe, 0, "Ordre trop long" + videe},
        {"mode 2 en réception claire", Chiffree(bonne, kCleSession), 1,
         "trame chiffr\xE9"
         "e re\xE7"
         "ue avant la cl\xE9 de session"},
        {"ordre inconnu", Trame(kCodeInconnu, {1}), 1, "ordre inconnu 70005 ignor\xE9"},
        {"taille hors bornes", Trame(kCodeB, {1, 2, 3, 4, 5}), 1,
         "CM_ENVOYER_ORDRE_MODIF de 5 octets (attendu 2 \xE0 4) ignor\xE9"},
        {"maintien de la connexion", Trame(0, {}), 1, ""},
    };
    for (const auto& k : cas) {
        c.appels.clear();
        tampon->Vider();
        ViderTracesProtocole();
        ui.Vider();
        Recevoir(Concat({k.recu, bonne}));
        EXPECT_EQ(c.appels.size(), k.appels) << k.nom;
        EXPECT_TRUE(tampon->EstVide()) << k.nom;
        // Only dispatched orders enter the protocol trace. The keep-alive with code 0 and the
        // unknown code add none, so the count equals the number of dispatches.
        EXPECT_EQ(NombreTracesProtocole(), k.appels) << k.nom;
        const std::vector<std::string> journal = ui.Journal();
        if (k.raison.empty()) {
            EXPECT_TRUE(journal.empty()) << k.nom;
        } else {
            ASSERT_EQ(journal.size(), 1u) << k.nom;
            // rfind with position 0 is a prefix test, so a reason only needs to match the start of
            // the line.
            EXPECT_EQ(journal[0].rfind(abandon + k.raison, 0), 0u) << k.nom << " : " << journal[0];
        }
    }
    // Mode 2 under another key, then state enciphered with the right key: the enciphered plaintext that is no
    // frame empties the buffer.
    reception = {kModeCrypte, kCleSession};
    // Under an enciphered reception state, a clear frame is refused by default because the default
    // settings refuse clear frames.
    const struct {
        const char* nom;
        Octets recu;
        std::size_t appels;
        std::string raison;
    } chiffres[] = {
        {"autre clé", Chiffree(bonne, "autre"), 1,
         "trame chiffr\xE9"
         "e ind\xE9"
         "chiffrable (empreinte ou cl\xE9)"},
        {"trame claire refusée", bonne, 1,
         "trame claire re\xE7"
         "ue en session chiffr\xE9"
         "e"},
        {"clair chiffré qui n'est pas une trame", pasUneTrame, 0,
         "Trame chiffr\xE9"
         "e invalide" +
             videe},
    };
    for (const auto& k : chiffres) {
        c.appels.clear();
        tampon->Vider();
        ui.Vider();
        // The follower is enciphered under the session key; without that it would itself be
        // refused.
        Recevoir(Concat({k.recu, Chiffree(bonne, kCleSession)}));
        EXPECT_EQ(c.appels.size(), k.appels) << k.nom;
        EXPECT_TRUE(tampon->EstVide()) << k.nom;
        EXPECT_EQ(ui.Journal(), std::vector<std::string>{abandon + k.raison}) << k.nom;
    }
    // Clear frames accepted in enciphered state when the setting allows it.
    TReglagesProtocole r;
    r.RefuserTramesClaires = false;
    // The new setting applies at the next read, without reactivating.
    DefinirReglagesProtocole(r);
    c.appels.clear();
    Recevoir(bonne);
    EXPECT_EQ(c.appels.size(), 1u);
}

// Stored zlib blocks give a frame of an exact length.
Octets TrameDeLongueur(std::uint32_t longueur) {
    // With level 0 (stored blocks) the zlib length is nearly linear in the data size. Starting
    // 1000 below the target, each try adds the difference between the wanted and obtained lengths.
    std::size_t donnees = longueur - 1000;
    for (int essai = 0; essai < 20; ++essai) {
        const Octets ordre = TCommunicationIp::ConstruireOrdre({7, 2}, kCodeA, 1, 0, nullptr);
        Octets bloc = ordre;
        bloc.resize(kTailleEnteteOrdre + donnees, 0xAB);
        // Offset 11 of the order header holds the data length, which must match the padded size.
        octets_le::EcrireU32(&bloc[11], static_cast<std::uint32_t>(donnees));
        Octets t = TrameDeBloc(bloc, 1, 0);
        const std::uint32_t l = octets_le::LireU32(&t[2]);
        if (l == longueur) return t;
        donnees += static_cast<std::int64_t>(longueur) - static_cast<std::int64_t>(l);
    }
    // Twenty corrections did not reach the exact length.
    ADD_FAILURE() << "no frame of " << longueur << " bytes";
    return {};
}

// The length limit is inclusive: a frame of exactly kTailleMaxTrame bytes is dispatched, and the
// frame after it is still read.
TEST_F(CommunicationIpTest, LongueurMaximaleAcceptee) {
    const Octets t = TrameDeLongueur(kTailleMaxTrame);
    ASSERT_EQ(octets_le::LireU32(&t[2]), kTailleMaxTrame);
    Recevoir(Concat({t, Trame(kCodeB, {1, 2})}));
    ASSERT_EQ(c.appels.size(), 2u);
    EXPECT_GT(c.appels[0].donnees.size(), kTailleMaxTrame - 2000);
    EXPECT_EQ(c.appels[1].donnees, (Octets{1, 2}));
}

TEST_F(CommunicationIpTest, RegistreEtNoms) {
    // Unregistered codes are named in lowercase hexadecimal without a prefix.
    EXPECT_EQ(c.NomOrdre(0x70005), "70005");
    EXPECT_EQ(c.NomOrdre(0xABCDEF), "abcdef");
    EXPECT_EQ(c.NomOrdre(CM_ENVOYER_HOST), "CM_ENVOYER_HOST");
    EXPECT_TRUE(c.EstOrdreEnregistre(CM_DECONNEXION));
    // A second registration of a code fails and leaves the first name in place.
    EXPECT_FALSE(c.EnregistrerOrdre(kCodeA, "DEUX", nullptr, 1, 1));
    EXPECT_EQ(c.NomOrdre(kCodeA), "CM_ENVOYER_REQUETE");
    // A 60-character name is cut to 50, and bounds of 0xFFFFFFFF are held as kTailleMaxTrame.
    ASSERT_TRUE(c.EnregistrerOrdre(0x123, std::string(60, 'N'), nullptr, 0xFFFFFFFFu, 0xFFFFFFFFu));
    const TEntreeOrdre* e = c.TrouverOrdre(0x123);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Nom, std::string(50, 'N'));
    EXPECT_EQ(e->TailleMin, kTailleMaxTrame);
    EXPECT_EQ(e->TailleMax, kTailleMaxTrame);
    EXPECT_EQ(c.TexteGenre(), "TCP");
}

TEST_F(CommunicationIpTest, EnvoiHostSelonSaTaille) {
    std::vector<std::uint32_t> recus;
    c.SurReceptionHostServeur = [&](TCommunicationIp&, std::uint32_t n, const std::uint8_t* d) {
        recus.push_back(n);
        EXPECT_EQ(d[0], 0x11);
        return true;
    };
    for (std::uint32_t taille : {32u, 33u, 361u, 362u})
        Recevoir(Trame(CM_ENVOYER_HOST, Octets(taille, 0x11), taille));
    EXPECT_EQ(c.taillesHost, (std::vector<std::uint32_t>{33, 361}));
    EXPECT_EQ(recus, (std::vector<std::uint32_t>{361}));
}

TEST_F(CommunicationIpTest, ArretParLeGestionnaireEtParUneException) {
    const Octets flux = Concat({Trame(kCodeA, {1}), Trame(kCodeA, {2}), Trame(kCodeA, {3})});
    // Refusing the first order stops the processing, leaving the next two frames in the buffer.
    c.reponse = [](const Appel& a) { return a.donnees[0] != 1; };
    Recevoir(flux);
    EXPECT_EQ(c.appels.size(), 1u);
    EXPECT_FALSE(tampon->EstVide());
    c.reponse = [](const Appel& a) -> bool {
        if (a.donnees[0] == 2) throw std::runtime_error("gestionnaire");
        return true;
    };
    // An empty read resumes from the buffer. The throwing handler is recorded, its frame is
    // consumed and the exception does not leave TraiterBuffer, so the next read dispatches 3.
    Recevoir({});
    EXPECT_EQ(c.appels.size(), 2u);
    Recevoir({});
    ASSERT_EQ(c.appels.size(), 3u);
    EXPECT_EQ(c.appels[2].donnees, Octets{3});
}

TEST_F(CommunicationIpTest, BoucleImbriqueeDansUnGestionnaire) {
    // The first handler runs a nested loop that receives the rest: each frame is dispatched once, in order.
    const Octets reste = Concat({Trame(kCodeA, {2}), Trame(kCodeA, {3})});
    bool imbrique = false;
    c.reponse = [&](const Appel& a) {
        if (a.donnees[0] == 1 && !imbrique) {
            imbrique = true;
            Recevoir(reste);
        }
        return true;
    };
    // The nested read continues from the buffer head, so 4, already buffered, comes before 2 and
    // 3. The outer loop then finds nothing left and dispatches nothing twice.
    Recevoir(Concat({Trame(kCodeA, {1}), Trame(kCodeA, {4})}));
    ASSERT_EQ(c.appels.size(), 4u);
    EXPECT_EQ(c.appels[0].donnees, Octets{1});
    EXPECT_EQ(c.appels[1].donnees, Octets{4});
    EXPECT_EQ(c.appels[2].donnees, Octets{2});
    EXPECT_EQ(c.appels[3].donnees, Octets{3});
}

TEST_F(CommunicationIpTest, DesactivationDansUnGestionnaireArreteLaLecture) {
    c.reponse = [&](const Appel&) {
        c.Desactiver(MDA_Aucun, false);
        tampon.reset();  // the transport lets its buffer go; the receive path still holds it
        return true;
    };
    // garde is the reference given to TraiterBuffer, so the buffer outlives the handler's reset of
    // the fixture pointer.
    auto garde = tampon;
    const Octets deux = Concat({Trame(kCodeA, {1}), Trame(kCodeA, {2})});
    garde->Ajouter(deux.data(), deux.size());
    c.TraiterBuffer(garde, Pair(), reception);
    // Deactivating inside a handler stops the loop after that order, even though the second frame
    // is complete.
    EXPECT_EQ(c.appels.size(), 1u);
    EXPECT_FALSE(c.Actif());
}

TEST_F(CommunicationIpTest, EnvoiEtAllerRetourChiffre) {
    c.emission = {kModeCrypte, kCleSession};
    ASSERT_TRUE(c.EnvoyerOrdre({7, 2}, kCodeA, 0, 5, "abcde"));
    ASSERT_TRUE(c.EnvoyerOrdre({7, 2}, kCodeB, 0));
    ASSERT_EQ(c.trames.size(), 2u);
    // Byte 1 of a frame is its mode.
    EXPECT_EQ(c.trames[0][1], kModeCrypte);
    // Oversized data makes EnvoyerOrdre return false.
    EXPECT_FALSE(c.EnvoyerOrdre({7, 2}, kCodeA, 0, kTailleMaxTrame + 1, nullptr));
    reception = {kModeCrypte, kCleSession};
    Recevoir(Concat({c.trames[0], c.trames[1]}));
    // The second order has no data: outside kCodeB's bounds.
    ASSERT_EQ(c.appels.size(), 1u);
    EXPECT_EQ(c.appels[0].donnees, (Octets{'a', 'b', 'c', 'd', 'e'}));
}

TEST_F(CommunicationIpTest, EnTetesDeRequeteEtDOrdreReseau) {
    ASSERT_TRUE(c.EnvoyerRequete({7, 2}, 0x1234, 3, "xyz", 99));
    ASSERT_TRUE(c.EnvoyerOrdreReseau({7, 2}, std::string(130, 'T'), 2, "ab"));
    TCommunicationEssai pair;
    auto b = std::make_shared<TBufferDynamique>();
    for (const Octets& t : c.trames)
        b->Ajouter(t.data(), t.size());
    TOrdreRecu o;
    ASSERT_EQ(pair.LireTrame(*b, {}, o), TCommunicationIp::EResultatLecture::Ordre);
    EXPECT_EQ(o.Code, CM_ENVOYER_REQUETE);
    // Request layout: byte 0 is 0, code at 2, connection at 6, genre at 10, the 99 argument at 11,
    // data length at 15, data from 19. Here 19 + 3 = 22.
    ASSERT_EQ(o.Donnees.size(), 22u);
    EXPECT_EQ(o.Donnees[0], 0);
    EXPECT_EQ(octets_le::LireU32(&o.Donnees[2]), 0x1234u);
    EXPECT_EQ(octets_le::LireU32(&o.Donnees[6]), 7u);
    EXPECT_EQ(o.Donnees[10], 2);
    EXPECT_EQ(octets_le::LireU32(&o.Donnees[11]), 99u);
    EXPECT_EQ(octets_le::LireU32(&o.Donnees[15]), 3u);
    EXPECT_EQ(std::string(o.Donnees.begin() + 19, o.Donnees.end()), "xyz");
    ASSERT_EQ(pair.LireTrame(*b, {}, o), TCommunicationIp::EResultatLecture::Ordre);
    EXPECT_EQ(o.Code, CM_ENVOYER_OrdreReseau);
    // Network order layout: connection at 2, genre at 6, a name length at 7 capped at 128 of the
    // 130 characters, data length at 136, data from 140. Here 140 + 2 = 142.
    ASSERT_EQ(o.Donnees.size(), 142u);
    EXPECT_EQ(octets_le::LireU32(&o.Donnees[2]), 7u);
    EXPECT_EQ(o.Donnees[6], 2);
    EXPECT_EQ(o.Donnees[7], 128);
    EXPECT_EQ(octets_le::LireU32(&o.Donnees[136]), 2u);
    EXPECT_EQ(std::string(o.Donnees.begin() + 140, o.Donnees.end()), "ab");
}

TEST_F(CommunicationIpTest, ActivationEtDeconnexion) {
    // Already active from SetUp, so a second activation returns false.
    EXPECT_FALSE(c.Activer());
    int desactivations = 0;
    c.SurDesactivation = [&](TCommunicationIp&) { ++desactivations; };
    c.SurRequeteDesactivation = [](TCommunicationIp&) { return false; };
    // An unforced deactivation that SurRequeteDesactivation refuses returns false, keeps the
    // communication active and sends nothing.
    EXPECT_FALSE(c.Desactiver(MDA_VersionsIncompatibles, false));
    EXPECT_TRUE(c.Actif());
    EXPECT_TRUE(c.trames.empty());
    // The forced deactivation sends one CM_DECONNEXION frame, calls LaisserPartirTrames once and
    // SurDesactivation once; repeating it while inactive returns false.
    EXPECT_TRUE(c.Desactiver(MDA_VersionsIncompatibles, true));
    EXPECT_FALSE(c.Desactiver(MDA_Aucun, true));
    EXPECT_EQ(desactivations, 1);
    ASSERT_EQ(c.trames.size(), 1u);
    EXPECT_EQ(c.vidages, 1);

    // The disconnection order as a peer reads it.
    TCommunicationEssai pair;
    pair.Activer();
    auto b = std::make_shared<TBufferDynamique>();
    b->Ajouter(c.trames[0].data(), c.trames[0].size());
    TOrdreRecu ordre;
    ASSERT_EQ(pair.LireTrame(*b, {}, ordre), TCommunicationIp::EResultatLecture::Ordre);
    EXPECT_EQ(ordre.Code, CM_DECONNEXION);
    // The disconnection order carries connection number 0 and 16 bytes: the reason in byte 0 and
    // an 8-byte float at 8.
    EXPECT_EQ(ordre.Infos.aIdentConnexion, 0u);
    ASSERT_EQ(ordre.Donnees.size(), 16u);
    EXPECT_EQ(ordre.Donnees[0], MDA_VersionsIncompatibles);
    EXPECT_EQ(octets_le::LireF64(&ordre.Donnees[8]), 0.0);

    c.SurRequeteActivation = [](TCommunicationIp&) { return false; };
    // SurRequeteActivation can veto activation, leaving the communication inactive.
    EXPECT_FALSE(c.Activer());
    EXPECT_FALSE(c.Actif());
    // Inactive: nothing is read.
    c.appels.clear();
    Recevoir(Trame(kCodeA, {1}));
    EXPECT_TRUE(c.appels.empty());
}

TEST_F(CommunicationIpTest, EnregistrementHostClient) {
    c.GenreApplication = GP_ServeurHttp;
    c.RemplirHost = [](TCommunicationIp&, std::uint8_t* e) { std::memset(e, 0x77, kTailleEnvoiHostClient); };
    c.EnvoyerHostClient({5, 2});
    ASSERT_EQ(c.trames.size(), 1u);
    TCommunicationEssai pair;
    auto b = std::make_shared<TBufferDynamique>();
    b->Ajouter(c.trames[0].data(), c.trames[0].size());
    TOrdreRecu o;
    ASSERT_EQ(pair.LireTrame(*b, {}, o), TCommunicationIp::EResultatLecture::Ordre);
    EXPECT_EQ(o.Code, CM_ENVOYER_HOST);
    ASSERT_EQ(o.Donnees.size(), kTailleEnvoiHostClient);
    // Byte 0 is GenreApplication and byte 1 a length of at most 31. The bytes after that length up
    // to 33 are zero, and bytes 33 onward are what RemplirHost wrote.
    EXPECT_EQ(o.Donnees[0], GP_ServeurHttp);
    const std::size_t l = o.Donnees[1];
    EXPECT_LE(l, 31u);
    for (std::size_t i = 2 + l; i < 33; ++i)
        EXPECT_EQ(o.Donnees[i], 0) << i;
    for (std::size_t i = 33; i < kTailleEnvoiHostClient; ++i)
        ASSERT_EQ(o.Donnees[i], 0x77) << i;
}

TEST_F(CommunicationIpTest, TraceProtocoleBorneeA2000) {
    for (int i = 0; i < 2005; ++i)
        Recevoir(Trame(kCodeA, {static_cast<std::uint8_t>(i)}, static_cast<std::uint32_t>(i)));
    // The trace keeps 2000 entries: of 2005 receptions with connection numbers 0 to 2004, the
    // first five are dropped.
    EXPECT_EQ(NombreTracesProtocole(), 2000u);
    const TEntreeTraceProtocole e = TraceProtocole(1);
    // Row 1 is the oldest entry kept, connection 5; row 2000 is the newest, 2004, and row 2001 is
    // empty.
    EXPECT_EQ(e.NumeroConnexion, 5u);
    EXPECT_EQ(e.Code, kCodeA);
    EXPECT_EQ(e.Sens, 0);
    // The name is followed by the code in decimal: 0x70001 is 458753. Direction 0 (reception) is
    // shown as "<--".
    EXPECT_EQ(TexteCelluleTraceProtocole(1, 1), "CM_ENVOYER_REQUETE (458753)");
    EXPECT_EQ(TexteCelluleTraceProtocole(1, 2), "<--");
    EXPECT_EQ(TexteCelluleTraceProtocole(1, 3), "???");
    EXPECT_EQ(TexteCelluleTraceProtocole(1, 4), "127.0.0.1");
    EXPECT_EQ(TexteCelluleTraceProtocole(2000, 5), "2004");
    EXPECT_EQ(TexteCelluleTraceProtocole(2001, 5), "");
}

}  // namespace
