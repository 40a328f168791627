/*
 * Checks stream reading and web entries against a hand-built base, then again through a running
 * peer. Small builders lay out bytes as the header describes: little-endian 32-bit fields,
 * records, orders, week sets and entry XML. FluxEssai assembles a whole base stream from them.
 * Each fixture test reads that stream afresh in SetUp, applies entries or marks, and compares the
 * returned orders and tables byte for byte with what the builders give. The peer tests start a
 * peer from essai::PairTest, hand it a stream with DefinirFlux, and read what a logged-in client
 * receives.
 */
#include "ecritures_web.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cstring>
#include <string>
#include <vector>

#include "essai_pair_test.h"

namespace {

using dbpeer::TBaseFlux;
using Octets = std::vector<std::uint8_t>;

// Writes v little-endian at p, low byte first; o must already hold p + 4 bytes, since the element
// access is unchecked.
void Poser32(Octets& o, std::size_t p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        o[p + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Grows o by four bytes and then fills them, so the value lands at the old end.
void Ajouter32(Octets& o, std::uint32_t v) {
    o.resize(o.size() + 4);
    Poser32(o, o.size() - 4, v);
}
// The week set as an .IRS row stores it: 7 bytes, with week w at bit w % 8 of byte w / 8. So week
// 1 is bit 1 of byte 0, week 52 is bit 4 of byte 6, and bit 0 of byte 0 is never set.
Octets Semaines(std::initializer_list<int> semaines) {
    Octets s(7, 0);
    for (int w : semaines)
        s[static_cast<std::size_t>(w / 8)] |= static_cast<std::uint8_t>(1u << (w % 8));
    return s;
}
// The week set as the entry XML spells it: 52 characters, with week w at index w - 1, so {3} gives
// "001" followed by 49 zeros.
std::string Chaine52(std::initializer_list<int> semaines) {
    std::string t(52, '0');
    for (int w : semaines)
        t[static_cast<std::size_t>(w - 1)] = '1';
    return t;
}
// A 24-byte .IRS record: the owner's .RES article at 0 (560 for the teacher here), the kind at 4,
// the first and last place at 8 and 12, the weeks at 16..22, and byte 23 zero. Places count from 0
// across the week, with day d starting at (d - 1) x places per day; with 4 a day, Tuesday
// afternoon is 6..7.
Octets Indispo(std::uint32_t proprietaire, std::uint8_t genre, std::int32_t premiere, std::int32_t derniere,
               std::initializer_list<int> semaines) {
    Octets r(24, 0);
    Poser32(r, 0, proprietaire);
    r[4] = genre;
    Poser32(r, 8, static_cast<std::uint32_t>(premiere));
    Poser32(r, 12, static_cast<std::uint32_t>(derniere));
    const Octets s = Semaines(semaines);
    std::copy(s.begin(), s.end(), r.begin() + 16);
    return r;
}
// A 560-byte .RES record: the short string "abc" at 0, the external number at 176, the kind at 180
// (0 for a teacher), and the web password as a short string at 228 (a length byte, then the
// characters from 229). The name field at 81 stays empty unless a test writes it.
Octets Ressource(std::uint8_t genre, std::uint32_t externe, const std::string& motDePasse) {
    Octets r(560, 0);
    r[0] = 3;
    std::memcpy(r.data() + 1, "abc", 3);
    Poser32(r, 176, externe);
    r[180] = genre;
    r[228] = static_cast<std::uint8_t>(motDePasse.size());
    std::memcpy(r.data() + 229, motDePasse.data(), motDePasse.size());
    return r;
}
// Order data as AppliquerEcritureWeb returns it: a kind byte (0 creation, 1 modification, 2
// deletion in these tests), table and article as 32-bit values, then the network record, which is
// left empty for a deletion.
Octets Ordre(std::uint8_t genre, std::uint32_t table, std::uint32_t article, const Octets& net = {}) {
    Octets o{genre};
    Ajouter32(o, table);
    Ajouter32(o, article);
    o.insert(o.end(), net.begin(), net.end());
    return o;
}

// A base of 4 places a day, Monday to Friday, the afternoon from the place labelled "12h00" (place 2): the
// teacher 77 (article 560), a room 78 (article 1120); .IRS: the teacher's Monday morning in weeks 1 and 2
// (article 24), the room's (48), a row of the other kind of the teacher (72).
Octets FluxEssai() {
    // The 256-byte name block: a length byte, then "ESSAI.SMP", and zeros after it.
    Octets f(256, 0);
    const char nom[] = "ESSAI.SMP";
    f[0] = sizeof nom - 1;
    std::memcpy(f.data() + 1, nom, sizeof nom - 1);
    // The control file is just long enough for the 4 labels at 127 (18 bytes each) plus a margin.
    // It holds 4 places a day at offset 6 and working days 0x3E at offset 12, whose bits 1..5 are
    // Monday to Friday.
    Octets controle(127 + 4 * 18 + 10, 0);
    controle[6] = 4;
    controle[12] = 0x3E;
    for (int i = 0; i < 4; ++i) {
        char libelle[8];
        // This gives labels "10h00" to "13h00"; the first one starting with "12" is place 2, which
        // becomes the midday place.
        std::snprintf(libelle, sizeof libelle, "%02dh00", 10 + i);
        controle[127 + 18 * i] = 5;
        std::memcpy(controle.data() + 128 + 18 * i, libelle, 5);
    }
    Ajouter32(f, static_cast<std::uint32_t>(controle.size()));
    f.insert(f.end(), controle.begin(), controle.end());
    // All 42 tables are written in order, the empty ones with size 0. Only .RES and .IRS get
    // content, each starting with an all-0xFF record so that the first real record has rank 1
    // (article 1 x record size).
    for (int t = 0; t < 42; ++t) {
        Octets contenu;
        if (t == 18) {
            contenu.assign(560, 0xFF);
            for (const Octets& r : {Ressource(0, 77, "ancien"), Ressource(5, 78, "")})
                contenu.insert(contenu.end(), r.begin(), r.end());
        } else if (t == 30) {
            contenu.assign(24, 0xFF);
            for (const Octets& r :
                 {Indispo(560, 1, 0, 1, {1, 2}), Indispo(1120, 1, 0, 1, {1}), Indispo(560, 0, 2, 3, {1})})
                contenu.insert(contenu.end(), r.begin(), r.end());
        }
        Ajouter32(f, static_cast<std::uint32_t>(contenu.size()));
        f.insert(f.end(), contenu.begin(), contenu.end());
    }
    return f;
}

// One half-day of the entry: G, then the two 52-character week sets in CDATA.
std::string DemiJour(int g, const std::string& indispo, const std::string& partiel) {
    return "<DemiJour G=\"" + std::to_string(g) + "\"><Indisponibilite T=\"8\"><![CDATA[" + indispo +
           "]]></Indisponibilite><PartiellementIndisponible T=\"8\"><![CDATA[" + partiel +
           "]]></PartiellementIndisponible></DemiJour>";
}
std::string Jour(int g, const std::string& demiJours) {
    return "<Jour G=\"" + std::to_string(g) + "\" L=\"jour\">" + demiJours + "</Jour>";
}
// A whole unavailability entry (EcritureSurServeur 1) for external number ident, which is 77, the
// teacher, by default.
std::string Saisie(const std::string& jours, int ident = 77) {
    return "<SaisieIndisponibilites><ListeJour>" + jours +
           "</ListeJour><NumeroRessource T=\"1\"><![CDATA[560]]></NumeroRessource><NumeroIdentRessource "
           "T=\"1\"><![CDATA[" +
           std::to_string(ident) +
           "]]></NumeroIdentRessource><EcritureSurServeur T=\"1\"><![CDATA[1]]></EcritureSurServeur>"
           "</SaisieIndisponibilites>";
}
// A password-change entry (EcritureSurServeur 0) for external number ident.
std::string ChangementMotDePasse(const std::string& mot, int ident = 77) {
    return "<FonctionChangerMotDePasse><MotDePasseNouveau T=\"3\"><![CDATA[" + mot +
           "]]></MotDePasseNouveau><NumeroIdentRessource T=\"1\"><![CDATA[" + std::to_string(ident) +
           "]]></NumeroIdentRessource><EcritureSurServeur T=\"1\"><![CDATA[0]]></EcritureSurServeur>"
           "</FonctionChangerMotDePasse>";
}

class EcrituresWeb : public ::testing::Test {
  protected:
    // Each test starts from a freshly read FluxEssai; a failed read stops the test before its body
    // runs.
    void SetUp() override {
        std::string erreur;
        ASSERT_TRUE(base_.Lire(FluxEssai(), erreur)) << erreur;
    }
    TBaseFlux base_;
};

TEST_F(EcrituresWeb, LeFluxEstLuEtReecritALIdentique) {
    // With nothing applied, writing gives back the exact bytes, and the control values come out as
    // FluxEssai set them, with midday at 2 from the "12h00" label.
    EXPECT_EQ(base_.Flux(), FluxEssai());
    EXPECT_EQ(base_.PlacesParJour(), 4);
    EXPECT_EQ(base_.JoursOuvres(), 0x3E);
    EXPECT_EQ(base_.Midi(), 2);
    // A cut anywhere, from empty to one byte short, must be refused with a message.
    for (std::size_t coupe : {0ul, 100ul, 300ul, FluxEssai().size() - 1}) {
        Octets court = FluxEssai();
        court.resize(coupe);
        TBaseFlux b;
        std::string erreur;
        EXPECT_FALSE(b.Lire(court, erreur)) << coupe;
        EXPECT_FALSE(erreur.empty());
    }
    // A trailing byte past the last table is refused as well.
    Octets long_ = FluxEssai();
    long_.push_back(0);
    TBaseFlux b;
    std::string erreur;
    EXPECT_FALSE(b.Lire(long_, erreur));
}

TEST_F(EcrituresWeb, UneSaisieDIndisponibilitesRemplaceLesLignesDeLEnseignant) {
    // Monday morning: week 1 freed, week 2 partial (kept), week 3 unavailable; Tuesday afternoon week 1.
    const std::string xml = Saisie(Jour(1, DemiJour(0, Chaine52({3}), Chaine52({2}))) +
                                   Jour(2, DemiJour(2, Chaine52({1}), Chaine52({}))));
    const auto r = dbpeer::AppliquerEcritureWeb(base_, xml);
    ASSERT_TRUE(r.Applique) << r.Erreur;
    // Expected orders: Monday morning becomes weeks {2,3}. Week 1 is in neither set so it is
    // freed, week 2 is partial so it keeps its old state, and week 3 is added. Tuesday afternoon
    // gets week 1. The old row at 24 no longer matches, so it is deleted first, and the new rows
    // are appended after the last record (72), at 96 and 120.
    const std::vector<Octets> attendus{Ordre(2, 30, 24), Ordre(0, 30, 96, Indispo(560, 1, 6, 7, {1})),
                                       Ordre(0, 30, 120, Indispo(560, 1, 0, 1, {2, 3}))};
    EXPECT_EQ(r.Ordres, attendus);
    // The base holds the new rows: the same entry again changes nothing.
    EXPECT_TRUE(dbpeer::AppliquerEcritureWeb(base_, xml).Ordres.empty());
    // The table grows to 6 records (144 bytes). The deleted row stays as an all-0xFF free record
    // rather than being removed, so the room's row and the kind-0 row keep articles 48 and 72.
    const Octets irs = base_.Table(30);
    ASSERT_EQ(irs.size(), 144u);
    EXPECT_EQ(Octets(irs.begin() + 24, irs.begin() + 48), Octets(24, 0xFF));
    Octets autres = Indispo(1120, 1, 0, 1, {1});
    const Octets genre0 = Indispo(560, 0, 2, 3, {1});
    autres.insert(autres.end(), genre0.begin(), genre0.end());
    EXPECT_EQ(Octets(irs.begin() + 48, irs.begin() + 96), autres);
    // Written back and read again, the changed table survives the stream round trip.
    TBaseFlux relue;
    std::string erreur;
    ASSERT_TRUE(relue.Lire(base_.Flux(), erreur)) << erreur;
    EXPECT_EQ(relue.Table(30), irs);
}

TEST_F(EcrituresWeb, UneSaisieSansChangementNEnvoieRien) {
    // Each case is accepted with no order: two agree with the base, and two touch only a day or
    // half-day the peer ignores.
    const std::string cas[] = {
        Saisie(Jour(1, DemiJour(0, Chaine52({1, 2}), Chaine52({})))),  // the same weeks
        Saisie(Jour(1, DemiJour(0, Chaine52({}), Chaine52({1, 2})))),  // partial: kept as they are
        Saisie(Jour(6, DemiJour(0, Chaine52({1, 5}), Chaine52({})))),  // Saturday is not worked
        Saisie(Jour(1, DemiJour(1, Chaine52({1, 5}), Chaine52({})))),  // no lunch break
    };
    for (const std::string& xml : cas) {
        const auto r = dbpeer::AppliquerEcritureWeb(base_, xml);
        EXPECT_TRUE(r.Applique) << r.Erreur;
        EXPECT_TRUE(r.Ordres.empty()) << xml;
    }
    // The stream must stay byte-identical after accepted entries that produced no order.
    EXPECT_EQ(base_.Flux(), FluxEssai());
}

TEST_F(EcrituresWeb, UnChangementDeMotDePasseModifieLaLigneDeLEnseignant) {
    const auto r = dbpeer::AppliquerEcritureWeb(base_, ChangementMotDePasse("nouveau2025"));
    ASSERT_TRUE(r.Applique) << r.Erreur;
    ASSERT_EQ(r.Ordres.size(), 1u);
    EXPECT_EQ(r.Ordres[0], Ordre(1, 18, 560, Ressource(0, 77, "nouveau2025")));
    const Octets res = base_.Table(18);
    EXPECT_EQ(Octets(res.begin() + 560, res.begin() + 1120), Ressource(0, 77, "nouveau2025"));
}

TEST_F(EcrituresWeb, UneSaisieInvalideEstRefuseeSansRienChanger) {
    // Each case must be refused with a message and no order. The cases are: truncated XML, a room
    // (kind 5) named as the teacher, a 51-character set, a character other than '0'/'1', day 8,
    // half-day 3, a 31-character password, a change with no new password, and an unknown root.
    const std::string cas[] = {
        "<SaisieIndisponibilites><ListeJour>",
        Saisie(Jour(1, DemiJour(0, Chaine52({1}), Chaine52({}))), 99),  // unknown teacher
        Saisie(Jour(1, DemiJour(0, Chaine52({1}), Chaine52({}))), 78),  // a room
        Saisie(Jour(1, DemiJour(0, Chaine52({1}).substr(1), Chaine52({})))),
        Saisie(Jour(1, DemiJour(0, std::string(51, '0') + "2", Chaine52({})))),
        Saisie(Jour(8, DemiJour(0, Chaine52({1}), Chaine52({})))),
        Saisie(Jour(1, DemiJour(3, Chaine52({1}), Chaine52({})))),
        Saisie(Jour(1, DemiJour(0, Chaine52({5}), Chaine52({}))) + Jour(9, "")),  // refused after a change
        ChangementMotDePasse(std::string(31, 'x')),
        "<FonctionChangerMotDePasse><NumeroIdentRessource T=\"1\"><![CDATA[77]]></NumeroIdentRessource>"
        "<EcritureSurServeur T=\"1\"><![CDATA[0]]></EcritureSurServeur></FonctionChangerMotDePasse>",
        "<Autre><NumeroIdentRessource T=\"1\"><![CDATA[77]]></NumeroIdentRessource>"
        "<EcritureSurServeur T=\"1\"><![CDATA[1]]></EcritureSurServeur></Autre>",
    };
    for (const std::string& xml : cas) {
        const auto r = dbpeer::AppliquerEcritureWeb(base_, xml);
        EXPECT_FALSE(r.Applique) << xml;
        EXPECT_FALSE(r.Erreur.empty());
        EXPECT_TRUE(r.Ordres.empty());
    }
    // A refusal late in an entry must not leave its earlier days applied, so the whole stream
    // still equals FluxEssai.
    EXPECT_EQ(base_.Flux(), FluxEssai());
}

// The base as another client changes it: one week of one half-day, the rest as it is.
TEST_F(EcrituresWeb, UnAutreClientChangeUneSemaineDUneDemiJournee) {
    // Names the teacher's record DUPONT with a short string at offset 81 of article 560: a length
    // byte, then the letters.
    Octets& res = base_.Table(18);
    res[560 + 81] = 6;
    std::memcpy(res.data() + 560 + 82, "DUPONT", 6);
    // Kept so the end of the test can show that the accepted marks did change the base.
    const Octets avant = base_.Flux();
    // Monday morning (weeks 1 and 2) also unavailable in week 5: one row for the three weeks.
    auto r = dbpeer::MarquerIndisponibilite(base_, "DUPONT", 1, 0, 5, true);
    ASSERT_TRUE(r.Applique) << r.Erreur;
    // Week 5 joins the existing weeks-1-and-2 row, so that row is deleted and one row with weeks
    // {1,2,5} is appended at 96.
    EXPECT_EQ(r.Ordres,
              (std::vector<Octets>{Ordre(2, 30, 24), Ordre(0, 30, 96, Indispo(560, 1, 0, 1, {1, 2, 5}))}));
    // Week 1 made available: weeks 2 and 5 stay.
    r = dbpeer::MarquerIndisponibilite(base_, "DUPONT", 1, 0, 1, false);
    ASSERT_TRUE(r.Applique) << r.Erreur;
    // The row just created at 96 is itself replaced, so its successor goes to 120.
    EXPECT_EQ(r.Ordres,
              (std::vector<Octets>{Ordre(2, 30, 96), Ordre(0, 30, 120, Indispo(560, 1, 0, 1, {2, 5}))}));
    const Octets apres = base_.Flux();
    // Refused, nothing changed: an unknown name, a room's, Saturday (not worked), the lunch break, week 53.
    struct TCas {
        const char* Nom;
        int Jour, DemiJour, Semaine;
    };
    // The cases are: an unknown name, "abc" (which no record holds at offset 81), Saturday, the
    // lunch half-day 1, week 53, and day 0.
    for (const TCas& c : {TCas{"DURAND", 1, 0, 5}, TCas{"abc", 1, 0, 5}, TCas{"DUPONT", 6, 0, 5},
                          TCas{"DUPONT", 1, 1, 5}, TCas{"DUPONT", 1, 0, 53}, TCas{"DUPONT", 0, 0, 5}}) {
        r = dbpeer::MarquerIndisponibilite(base_, c.Nom, c.Jour, c.DemiJour, c.Semaine, true);
        EXPECT_FALSE(r.Applique) << c.Nom << " " << c.Jour << " " << c.DemiJour << " " << c.Semaine;
        EXPECT_FALSE(r.Erreur.empty());
        EXPECT_TRUE(r.Ordres.empty());
    }
    // After the refusals, the stream equals the one left by the two accepted marks.
    EXPECT_EQ(base_.Flux(), apres);
    EXPECT_NE(apres, avant);
}

// The sample base the peer serves by hand: read and written back alike; MARTIN (external number 7) at
// article 3920.
TEST(EcrituresWebEchantillon, LaBaseDExempleSeLitEtSeModifie) {
    // The sample stream is read from the TV_DBPEER_ECHANTILLON directory, which the build defines.
    QFile f(QString::fromStdString(std::string(TV_DBPEER_ECHANTILLON) + "/DEMO.flux"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    const Octets flux(octets.begin(), octets.end());
    TBaseFlux base;
    std::string erreur;
    ASSERT_TRUE(base.Lire(flux, erreur)) << erreur;
    // A real base must also round-trip byte for byte.
    EXPECT_EQ(base.Flux(), flux);
    const auto r = dbpeer::AppliquerEcritureWeb(base, ChangementMotDePasse("nouveau2025", 7));
    ASSERT_TRUE(r.Applique) << r.Erreur;
    ASSERT_EQ(r.Ordres.size(), 1u);
    // The order is 9 header bytes (kind, table, article) followed by the 560-byte record.
    ASSERT_EQ(r.Ordres[0].size(), 9u + 560u);
    EXPECT_EQ(Octets(r.Ordres[0].begin(), r.Ordres[0].begin() + 9), Ordre(1, 18, 3920));
    // Bytes 228..239 of the record hold the length byte 11, then the 11 characters of the new
    // password.
    EXPECT_EQ(std::string(r.Ordres[0].begin() + 9 + 228, r.Ordres[0].begin() + 9 + 240),
              std::string("\x0bnouveau2025"));
}

// Through the peer: the orders go to the logged-in client before the answer; a refusal answers 0.
using SaisiesWebPair = essai::PairTest;

// Sends a web entry's XML as the publishing server's write request.
template <class TClient>
void EnvoyerEcritureWeb(TClient& Client, const std::string& Xml) {
    // The request is a 19-byte header with the request code at 2 and the XML length at 15, all
    // other bytes zero, followed by the XML bytes.
    Octets requete(19, 0);
    Poser32(requete, 2, dbpeer::kRequeteEcritureWeb);
    Poser32(requete, 15, static_cast<std::uint32_t>(Xml.size()));
    requete.insert(requete.end(), Xml.begin(), Xml.end());
    Client.Envoyer(0x70001, requete);
}

TEST_F(SaisiesWebPair, UneSaisieWebEstAppliqueeEtPoussee) {
    // The peer serves FluxEssai as stream kind 0, so the entry has a base to apply to.
    pair_->DefinirFlux(0, FluxEssai());
    auto c = ClientConnecte();
    auto envoyer = [&](const std::string& xml) { EnvoyerEcritureWeb(*c, xml); };
    envoyer(ChangementMotDePasse("neuf"));
    essai::TOrdre o;
    // The modification order reaches the client first, and only then the answer with result 1.
    ASSERT_TRUE(c->Lire(o)) << c->Erreur;
    EXPECT_EQ(o.Code, 0x90001u);
    EXPECT_EQ(o.Donnees, Ordre(1, 18, 560, Ressource(0, 77, "neuf")));
    ASSERT_TRUE(c->Lire(o)) << c->Erreur;
    EXPECT_EQ(o.Code, 0x70002u);
    EXPECT_EQ(o.Donnees, Octets{1});
    // For an unknown teacher the answer is 0, and the reason is logged with the number. The new
    // password must not appear in the transcription.
    envoyer(ChangementMotDePasse("neuf", 99));
    ASSERT_TRUE(c->Lire(o)) << c->Erreur;
    EXPECT_EQ(o.Code, 0x70002u);
    EXPECT_EQ(o.Donnees, Octets{0});
    EXPECT_TRUE(TranscriptionContient("enseignant inconnu 99"));
    EXPECT_FALSE(TranscriptionContient("neuf"));
}

// The control command changes the served base and pushes the orders to every logged-in client.
TEST_F(SaisiesWebPair, LaCommandeIndisponibiliteChangeLaBaseEtPousseLesOrdres) {
    TBaseFlux base;
    std::string erreur;
    ASSERT_TRUE(base.Lire(FluxEssai(), erreur)) << erreur;
    // Same DUPONT naming as the direct test, written into the stream before the peer serves it.
    base.Table(18)[560 + 81] = 6;
    std::memcpy(base.Table(18).data() + 560 + 82, "DUPONT", 6);
    pair_->DefinirFlux(0, base.Flux());
    auto c = ClientConnecte();
    // The arguments are name, day, half-day, week and 1 for unavailable; the client must receive
    // the same two orders that MarquerIndisponibilite returns.
    ASSERT_EQ(pair_->Commande("indisponibilite DUPONT 1 0 5 1"), "ok");
    for (const Octets& attendu : {Ordre(2, 30, 24), Ordre(0, 30, 96, Indispo(560, 1, 0, 1, {1, 2, 5}))}) {
        essai::TOrdre o;
        ASSERT_TRUE(c->Lire(o)) << c->Erreur;
        EXPECT_EQ(o.Code, 0x90001u);
        EXPECT_EQ(o.Donnees, attendu);
    }
    // rfind from position 0 only checks whether the reply begins with "erreur".
    EXPECT_NE(pair_->Commande("indisponibilite INCONNU 1 0 5 1").rfind("erreur", 0), std::string::npos);
}

// A refusal set by command (result 0 for the web entries' code, or for every request) answers 0 without
// applying the entry: no modification order, the base served unchanged.
TEST_F(SaisiesWebPair, UnRefusDemandeNAppliquePasLaSaisie) {
    for (const char* commande : {"requete 0x80370000 0", "requete * 0"}) {
        SCOPED_TRACE(commande);
        // SetUp is called again so that each command starts on a new peer, with no refusal left
        // from the previous iteration. On the first pass this also replaces the peer the fixture
        // started.
        SetUp();
        pair_->DefinirFlux(0, FluxEssai());
        ASSERT_EQ(pair_->Commande(commande), "ok");
        auto c = ClientConnecte();
        EnvoyerEcritureWeb(*c, ChangementMotDePasse("neuf"));
        essai::TOrdre o;
        ASSERT_TRUE(c->Lire(o)) << c->Erreur;
        EXPECT_EQ(o.Code, 0x70002u);
        EXPECT_EQ(o.Donnees, Octets{0});
        // The base may be absent; if present it must still equal FluxEssai. Either way, nothing
        // was applied.
        EXPECT_TRUE(pair_->Etat().Base == nullptr || pair_->Etat().Base->Flux() == FluxEssai());
        EXPECT_TRUE(TranscriptionContient("refus demandé"));
    }
}

// Without a base to apply it to, the entry is only recorded and answered as configured.
TEST_F(SaisiesWebPair, SansBaseLaSaisieEstSeulementEnregistree) {
    // No DefinirFlux here, so the peer serves no base, and the answer is still 1.
    auto c = ClientConnecte();
    EnvoyerEcritureWeb(*c, ChangementMotDePasse("neuf"));
    essai::TOrdre o;
    ASSERT_TRUE(c->Lire(o)) << c->Erreur;
    EXPECT_EQ(o.Code, 0x70002u);
    EXPECT_EQ(o.Donnees, Octets{1});
    EXPECT_TRUE(TranscriptionContient("saisie web non appliquée"));
}

}  // namespace
