/*
 * Checks the request queue through its public calls: the order of the refusal codes at saturation
 * and closing, sequence numbers across closing and the ring's wrap, taking and finishing with an
 * injected clock, the unsaved state of finished slots, and the entries journal. Document builds a
 * one-element XML document, and the free Ajouter queues it as an unavailability, discarding the
 * number. The journal tests run in the temporary program folder of the JournalSaisies fixture,
 * whose horloge_ dates the journal.
 */
#include "webserver/publishing/sessions/buffer_requetes_torvendalique.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "foundation/results/puits_erreurs.h"
#include "webserver/journals/journaux_test_outils.h"

namespace {

TDocumentXml Document(const std::string& Racine = "SaisieIndisponibilites", const std::string& Contenu = "") {
    return TXmlDonnees::CreerDocument("<" + Racine + ">" + Contenu + "</" + Racine + ">", "", false);
}

int Ajouter(TBufferRequetesTorvendalique& B, std::uint8_t Genre = 1) {
    std::uint32_t n = 0;
    return B.Ajouter(Genre, Document(), n);
}

TEST(BufferRequetes, SatureAu4002eEtFermeApres) {
    TBufferRequetesTorvendalique b(false);
    // Before the 4001st entry the count is 4000, not above kSeuilSature, so all 4001 entries are
    // accepted.
    for (int i = 0; i < 4001; ++i)
        ASSERT_EQ(Ajouter(b), TBufferRequetesTorvendalique::AjoutAccepte) << i;
    EXPECT_EQ(b.NombreEnAttente(), 4001);
    EXPECT_TRUE(b.EstSature());
    EXPECT_FALSE(b.EstPlein());
    // The ring is far from full (4001 of 4999), so the refusal is saturation.
    EXPECT_EQ(Ajouter(b), TBufferRequetesTorvendalique::AjoutSature);
    // Saturation is reported before the closed flag.
    b.Fermer();
    EXPECT_EQ(Ajouter(b), TBufferRequetesTorvendalique::AjoutSature);
    // Taking and finishing one entry brings the count to 4000, no longer above the threshold, so
    // the closed flag refuses next.
    b.Prendre();
    b.Terminer();
    EXPECT_EQ(Ajouter(b), TBufferRequetesTorvendalique::AjoutFerme);
    b.Ouvrir();
    EXPECT_EQ(Ajouter(b), TBufferRequetesTorvendalique::AjoutAccepte);
    EXPECT_EQ(b.NombreEnAttente(), 4001);
}

TEST(BufferRequetes, NumerosDeSequenceEtTourDeLAnneau) {
    TBufferRequetesTorvendalique b(false);
    // n starts at 99 to show that Ajouter overwrites it: the first accepted entry gets 0.
    std::uint32_t n = 99;
    for (std::uint32_t attendu = 0; attendu < 3; ++attendu) {
        ASSERT_EQ(b.Ajouter(1, Document(), n), 0);
        EXPECT_EQ(n, attendu);
    }
    b.Fermer();
    EXPECT_EQ(b.Ajouter(1, Document(), n), TBufferRequetesTorvendalique::AjoutFerme);
    b.Ouvrir();
    // The refused entry used no number, so the next accepted one is 3.
    ASSERT_EQ(b.Ajouter(1, Document(), n), 0);
    EXPECT_EQ(n, 3u);
    // An empty pugi document has no document element: Ajouter throws, and the next accepted entry
    // still gets 4.
    EXPECT_THROW(b.Ajouter(1, std::make_shared<pugi::xml_document>(), n), std::invalid_argument);
    // Around the ring more than once: counts and searches stay right across the wrap.
    for (int i = 0; i < 6000; ++i) {
        b.Prendre();
        b.Terminer();
        ASSERT_EQ(b.Ajouter(1, Document(), n), 0);
    }
    // Each of the 6000 rounds finishes one entry and adds one, numbered 4 to 6003, which goes more
    // than once around the 5000 slots and leaves 6000 to 6003 pending.
    EXPECT_EQ(n, 6003u);
    EXPECT_EQ(b.NombreEnAttente(), 4);
    EXPECT_TRUE(b.Rechercher(6000));
    EXPECT_TRUE(b.Rechercher(6003));
    // 5999 was finished in the last round, so it no longer lies between head and tail.
    EXPECT_FALSE(b.Rechercher(5999));
}

TEST(BufferRequetes, RechercherPendantEtApresLEnvoi) {
    std::chrono::steady_clock::time_point t{std::chrono::seconds(100)};
    // The clock returns t, so the send duration is exactly what the test adds to t.
    TBufferRequetesTorvendalique b(false, nullptr, [&] { return t; });
    std::uint32_t n = 0;
    // Taking from an empty queue gives empty text, and finishing then does nothing.
    EXPECT_EQ(b.Prendre(), "");
    b.Terminer();  // nothing to close
    ASSERT_EQ(b.Ajouter(1, Document("R", "<x>\xE9t\xE9</x>"), n), 0);
    EXPECT_TRUE(b.Rechercher(0));
    EXPECT_FALSE(b.Rechercher(1));
    const TBufferRequetesTorvendalique::TEntree e = b.PrendreEntree();
    ASSERT_TRUE(e.Presente);
    EXPECT_EQ(e.NumeroSequence, 0u);
    // The request body: the document with its kind, in the ANSI code page.
    EXPECT_NE(e.Texte.find("<x>\xE9t\xE9</x>"), std::string::npos) << e.Texte;
    EXPECT_NE(e.Texte.find("<EcritureSurServeur T=\"1\"><![CDATA[1]]></EcritureSurServeur>"),
              std::string::npos);
    // Still found while being sent, since taking leaves the entry at the head.
    EXPECT_TRUE(b.Rechercher(0));
    t += std::chrono::milliseconds(250);
    b.Terminer();
    EXPECT_FALSE(b.Rechercher(0));
    EXPECT_TRUE(b.EstVide());
    // The start was stamped at 100 s and Terminer ran at 100.25 s, giving 250 ms.
    EXPECT_EQ(b.DureeDernierEnvoi(), std::chrono::milliseconds(250));
}

// An entry done without being saved is told as such, a saved one is not, until the slot takes a new entry.
TEST(BufferRequetes, UneSaisieNonEnregistreeLeResteJusquAuRetourDeSaCase) {
    TBufferRequetesTorvendalique b(false);
    std::uint32_t n = 0;
    // Entries 0, 1 and 2 land in slots 0, 1 and 2 and are finished saved, unsaved and saved.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(b.Ajouter(1, Document(), n), 0);
    for (const bool enregistree : {true, false, true}) {
        b.Prendre();
        b.Terminer(enregistree);
    }
    EXPECT_FALSE(b.NonEnregistree(0));
    EXPECT_TRUE(b.NonEnregistree(1));
    EXPECT_FALSE(b.NonEnregistree(2));
    // Entry 1 is finished, so Rechercher no longer finds it, although its slot keeps the unsaved
    // state.
    EXPECT_FALSE(b.Rechercher(1));
    // Pending or being sent: not done, so not told unsaved.
    ASSERT_EQ(b.Ajouter(1, Document(), n), 0);
    b.Prendre();
    EXPECT_FALSE(b.NonEnregistree(3));
    b.Terminer();
    // The ring comes round to slot 1 again: its new entry replaces what was known of the old one.
    for (int i = 0; i < TBufferRequetesTorvendalique::kNombreCases; ++i) {
        ASSERT_EQ(b.Ajouter(1, Document(), n), 0);
        b.Prendre();
        b.Terminer();
    }
    // After entry 3 the loop adds 5000 entries numbered 4 to 5003; slot 1 takes number 5001, and
    // Ajouter's reset clears the unsaved state of entry 1.
    EXPECT_FALSE(b.NonEnregistree(1));
}

using JournalSaisies = journaux::test::DossierProgrammeTemporaire;

TEST_F(JournalSaisies, UnChangementDeMotDePasseNeLaisseQueSonLibelle) {
    // Journaling is on: one password change, then one unavailability.
    TBufferRequetesTorvendalique b(true, &horloge_);
    std::uint32_t n = 0;
    ASSERT_EQ(b.Ajouter(0,
                        Document("FonctionChangerMotDePasse",
                                 "<MotDePasseNouveau T=\"3\"><![CDATA[TresSecret]]></MotDePasseNouveau>"),
                        n),
              0);
    ASSERT_EQ(b.Ajouter(1, Document("SaisieIndisponibilites", "<Grille/>"), n), 0);
    const std::string texte = Lire(dossier_ + "journaux/Saisies/Saisies-2026-03-07.log");
    // The new password appears nowhere in the journal; the password change writes only its label
    // line.
    EXPECT_EQ(texte.find("TresSecret"), std::string::npos);
    // Three lines, each prefixed by the time from the fixture's clock and ended by CR LF: two
    // labels, then the unavailability's XML with the appended kind element.
    EXPECT_EQ(
        texte,
        "09:05:03 | ChangerMotDePasse\r\n09:05:03 | Indisponibilite\r\n09:05:03 | "
        "<SaisieIndisponibilites><Grille/><EcritureSurServeur T=\"1\"><![CDATA[1]]></EcritureSurServeur>"
        "</SaisieIndisponibilites>\r\n");
}

TEST_F(JournalSaisies, UnJournalImpossibleNeRefusePasLaSaisie) {
    // A file where the journal's folder should be.
    std::filesystem::create_directories(dossier_ + "journaux");
    // A regular file named Saisies takes the place of the journal folder, so opening the journal
    // fails.
    std::ofstream(dossier_ + "journaux/Saisies") << "x";
    TBufferRequetesTorvendalique b(true, &horloge_);
    TPuitsErreursCollecteur puits;
    EXPECT_EQ(Ajouter(b), 0);
    // The one entry sends exactly one error to the sink, with origin Saisies and a non-empty
    // message.
    ASSERT_EQ(puits.Erreurs().size(), 1u);
    EXPECT_EQ(puits.Erreurs()[0].Origine, "Saisies");
    EXPECT_FALSE(puits.Erreurs()[0].Texte.empty());
    // The entry is queued even though the journal could not be written.
    EXPECT_EQ(b.NombreEnAttente(), 1);
}

}  // namespace
