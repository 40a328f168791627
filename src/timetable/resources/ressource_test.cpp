// The resources table: every kind's network record both ways against records built by hand, the defaults
// of unknown references, the keys, the walks by kind, the lookups and the local operations.
#include "timetable/global/essai_droits_test.h"
#include "timetable/resources/ressource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "foundation/containers/ensemble.h"
#include "foundation/serialization/codage_fixe.h"
#include "platform/files/magasin_reglages.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/parameters/variables_parametres.h"
#include "timetable/partitions/vel_partition.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/reference/statuts.h"
#include "timetable/resources/essai_replique_test.h"
#include "timetable/resources/operations_ressources.h"
#include "timetable/resources/recherche_ressources.h"

namespace {

using Octets = std::vector<std::uint8_t>;

// Network numbers of the rows of the other tables the fixtures refer to.
constexpr std::uint32_t kCivilite = 12, kStatut = 72, kCalendrier = 131, kCalendrier2 = 262, kCursus = 52,
                        kLieu = 36;

// Writes a length byte of t.size() and then the characters, the layout the network texts use. The
// caller keeps t within its field's size.
void Texte(Octets& n, std::size_t Position, const std::string& t) {
    n[Position] = static_cast<std::uint8_t>(t.size());
    std::memcpy(n.data() + Position + 1, t.data(), t.size());
}
// Uses the same fixed 32-bit encoding that DecoderFixe32 reads back.
void Entier(Octets& n, std::size_t Position, std::uint32_t v) {
    EncoderFixe32(n.data() + Position, v);
}

// The fixture's status row after its number: the default flag, A 19240, B 1000, C 17740 (ratio (A - B - C -
// D) / B = 0.5, the nearest to an unknown status's 0.4887), F 3, G 4.
Octets StatutParDefautEssai() {
    namespace cs = champs_statut;
    // The buffer leaves out the row's 4-byte number, so every field offset is shifted down by 4.
    // With D left 0, the ratio is (19240 - 1000 - 17740) / 1000 = 500 / 1000.
    Octets s(cs::TailleLigne - 4, 0);
    Entier(s, cs::A - 4, 19240);
    Entier(s, cs::B - 4, 1000);
    Entier(s, cs::C - 4, 17740);
    s[cs::Defaut - 4] = 1;
    Entier(s, cs::F - 4, 3);
    Entier(s, cs::G - 4, 4);
    return s;
}

// A record with the common fields set: identifier, name, code, partition 3, headcounts 25 / 26, published,
// limits 5 / 6, weeks 1 to 8, user "ABC", external number 40, the kind.
Octets Commun(std::uint8_t Genre) {
    // The literal offsets match ressource.cpp, so that a mistake in either place shows up as a
    // byte mismatch.
    Octets n(560, 0);
    Texte(n, 0, "ID-" + std::to_string(Genre));
    Texte(n, 81, "Nom" + std::to_string(Genre));
    Texte(n, 112, "C" + std::to_string(Genre));
    Entier(n, 132, 3);
    Entier(n, 140, 25);
    Entier(n, 144, 26);
    n[152] = 1;
    Entier(n, 156, 5);
    Entier(n, 160, 6);
    n[164] = 0xFE;
    n[165] = 0x01;
    Texte(n, 171, "ABC");
    // Every record starts with external number 40. Because key 6 is unique, the round-trip test
    // gives each later row another number.
    Entier(n, 176, 40);
    n[180] = Genre;
    return n;
}

Octets Enseignant() {
    Octets n = Commun(GR_Enseignant);
    // Service 19240 is the same value as the fixture status's A.
    Entier(n, 184, 19240);
    for (std::uint32_t i = 0; i < 7; ++i)
        Entier(n, 188 + 4 * i, 100 + i);
    n[216] = 7;
    Entier(n, 220, kCivilite);
    Entier(n, 224, kStatut);
    Texte(n, 228, "secret");
    Texte(n, 259, "Paul");
    // Fills Champ1's 50 characters exactly, so the field's full length is exercised.
    Texte(n, 290, std::string(50, 'a'));
    Texte(n, 341, "deux");
    Texte(n, 372, "trois");
    Texte(n, 433, "quatre");
    Texte(n, 494, "cinq5");
    Entier(n, 500, kLieu);
    Texte(n, 504, "six");
    Texte(n, 525, "sept");
    // All ones, read back as -1 by the signed Lire32.
    Entier(n, 552, 0xFFFFFFFF);
    Entier(n, 556, 9);
    return n;
}

Octets Ensemble(std::uint8_t Genre, std::uint32_t Cursus) {
    Octets n = Commun(Genre);
    if (Genre == GR_Partie) n[153] = 1;
    // Refers to the second calendar, so a resolved calendar can be told apart from the record-1
    // fallback used for unknown ones.
    Entier(n, 184, kCalendrier2);
    Entier(n, 188, Cursus);
    // The set flag (byte 192) is 1 only for diplomas, so a byte mixed up between kinds would show.
    n[192] = Genre == GR_Diplome ? 1 : 0;
    return n;
}

// A room with count 2 and the protection flag on, placed at the site whose identifier is given.
Octets Salle(std::int32_t IdentifiantSite) {
    Octets n = Commun(GR_Salle);
    Entier(n, 184, 2);
    n[188] = 1;
    Entier(n, 192, static_cast<std::uint32_t>(IdentifiantSite));
    return n;
}

class Ressources : public essai_replique::TBaseEssai {
  protected:
    void SetUp() override {
        TBaseEssai::SetUp();
        // AjouterBrut returns the record number of the row it adds. These values are compared
        // later with the references NetVersLigne resolves.
        civilite = AjouterBrut(0, kCivilite);
        // The status row is built so that the unknown-status fallback resolves to this very row.
        statut = AjouterBrut(15, kStatut, StatutParDefautEssai());
        AjouterBrut(2, kCalendrier);
        calendrier2 = AjouterBrut(2, kCalendrier2, {1, 'B'});  // calendars have unique names
        cursus = AjouterBrut(13, kCursus);
        lieu = AjouterBrut(6, kLieu);
        // The sites are reset and "Nord" is created, and its record number is kept. The default
        // site and Nord are then distinct sites for the room cases.
        ObtenirSites().ReinitialiserSites();
        ObtenirSites().CreerSite("Nord", 1);
        nord = XiNumeroCourant(USite::Table);
        // Signals raised while the fixture was being built must not count in the tests.
        Signaux.clear();
    }

    // Reads N as a creation order's record, inserts the row, writes it back.
    Octets AllerRetour(const Octets& N) {
        // The record is read straight into the row buffer, and then inserted from it.
        TypeArticleRessource* l = URessource::Ligne();
        EXPECT_TRUE(URessource::NetVersLigne(N.data(), l, 0, GM_Creation));
        // Numero becomes 560 times (row count + 1), giving 560 for the first row and 1120 for the
        // second, so each inserted row has a distinct network number.
        l->Numero = 560 * (static_cast<std::int32_t>(XiNombreArticles(URessource::Table)) + 1);
        EXPECT_TRUE(XiAjouter(URessource::Table));
        // Prefilled with 0xEE, so any byte LigneVersNet left unwritten would make the comparison
        // fail.
        Octets retour(560, 0xEE);
        // Passing Numero 0 leaves the row's network number untouched during the write.
        EXPECT_TRUE(URessource::LigneVersNet(l, retour.data(), 0, GM_Modification));
        return retour;
    }

    std::uint32_t civilite = 0, statut = 0, calendrier2 = 0, cursus = 0, lieu = 0, nord = 0;
};

TEST_F(Ressources, EveryKindBothWaysAgainstRecordsBuiltByHand) {
    const TypeArticleRessource* l = URessource::Ligne();
    {
        SCOPED_TRACE("teacher");
        const Octets n = Enseignant();
        // Equality of all 560 bytes shows that reading and writing are exact inverses for a
        // teacher, references included.
        EXPECT_EQ(AllerRetour(n), n);
        EXPECT_EQ(l->Nom.Texte(), "Nom0");
        EXPECT_EQ(l->Prenom.Texte(), "Paul");
        EXPECT_EQ(l->Service, 19240);
        EXPECT_EQ(l->DetailService[6], 106);
        EXPECT_EQ(static_cast<std::uint32_t>(l->Civilite), civilite);
        EXPECT_EQ(static_cast<std::uint32_t>(l->Statut), statut);
        EXPECT_EQ(static_cast<std::uint32_t>(l->Lieu), lieu);
        EXPECT_EQ(l->MotDePasse.Texte(), "secret");
        EXPECT_EQ(l->ChampEnseignant1.Texte(), std::string(50, 'a'));
        EXPECT_EQ(l->ValeurEnseignant1, -1);
        EXPECT_EQ(l->NumeroExterne, 40u);
        EXPECT_TRUE(l->Domaine.Contient(1) && l->Domaine.Contient(8) && !l->Domaine.Contient(9));
    }
    for (std::uint8_t genre : {GR_Groupe, GR_Diplome, GR_Partie, GR_Option}) {
        SCOPED_TRACE(static_cast<int>(genre));
        // The group has curriculum 0, which stays 0 without a signal. The other kinds refer to
        // kCursus.
        const Octets n = Ensemble(genre, genre == GR_Groupe ? 0 : kCursus);
        Octets n2 = n;
        // The external numbers become 42 to 45, avoiding the teacher's 40, which unique key 6
        // would refuse.
        Entier(n2, 176, 41u + genre);  // a distinct external number
        EXPECT_EQ(AllerRetour(n2), n2);
        EXPECT_EQ(static_cast<std::uint32_t>(l->Calendrier), calendrier2);
        EXPECT_EQ(static_cast<std::uint32_t>(l->Cursus), genre == GR_Groupe ? 0u : cursus);
        EXPECT_EQ(l->IndicateurPartie, genre == GR_Partie ? 1 : 0);
        EXPECT_EQ(l->IndicateurEnsemble, genre == GR_Diplome ? 1 : 0);
        EXPECT_EQ(l->IdentifiantPartition, 3);
    }
    {
        SCOPED_TRACE("room");
        Octets n = Salle(ObtenirSites().IdentifiantSite(nord));
        Entier(n, 176, 50);
        EXPECT_EQ(AllerRetour(n), n);
        EXPECT_EQ(l->NombreSalles, 2);
        EXPECT_EQ(l->SalleProtegee, 1);
        EXPECT_EQ(static_cast<std::uint32_t>(l->Site), nord);
    }
    // The counter is the largest external number read: 40, then 42 to 45, then 50.
    EXPECT_EQ(CompteursTables()[kIndiceCompteurRessources], 50);
    // Every reference in these records exists, so no unknown-reference signal is expected.
    EXPECT_TRUE(Signaux.empty());
}

TEST_F(Ressources, UnknownReferencesTakeTheirDefaultsAndSignal) {
    // Signals are only recorded while network base 0 is loading. The last block of the test
    // removes the state to show that.
    Base.AjouterEtat(EB_Chargement);
    TypeArticleRessource* l = URessource::Ligne();
    struct TCas {
        const char* Nom;
        Octets Net;
        int Signaux;
    };
    Octets civiliteInconnue = Enseignant();
    Entier(civiliteInconnue, 220, 999);
    Octets statutInconnu = Enseignant();
    Entier(statutInconnu, 224, 999);
    Octets sansNom = Enseignant();
    sansNom[81] = 0;  // no name: the civility is not resolved, unknown or not
    Entier(sansNom, 220, 999);
    Octets calendrierInconnu = Ensemble(GR_Groupe, 0);
    Entier(calendrierInconnu, 184, 999);
    Octets cursusInconnu = Ensemble(GR_Diplome, 999);
    Octets siteInconnu = Salle(777);
    Octets partieAilleurs = Ensemble(GR_Option, 0);
    partieAilleurs[153] = 1;  // the part flag of a row that is no part
    // Expected signal counts. No name means the civility is never resolved. An unknown site falls
    // back silently. A part flag on an option is simply dropped.
    const TCas cas[] = {{"civility", civiliteInconnue, 1}, {"status", statutInconnu, 1},
                        {"no name", sansNom, 0},           {"calendar", calendrierInconnu, 1},
                        {"curriculum", cursusInconnu, 1},  {"site", siteInconnu, 0},
                        {"part flag", partieAilleurs, 0}};
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Signaux.clear();
        ASSERT_TRUE(URessource::NetVersLigne(c.Net.data(), l, 0, GM_Creation));
        EXPECT_EQ(static_cast<int>(Signaux.size()), c.Signaux);
    }
    // The last rows read: check each default on its own.
    ASSERT_TRUE(URessource::NetVersLigne(civiliteInconnue.data(), l, 0, GM_Creation));
    EXPECT_EQ(l->Civilite, 0);
    ASSERT_TRUE(URessource::NetVersLigne(statutInconnu.data(), l, 0, GM_Creation));
    EXPECT_EQ(static_cast<std::uint32_t>(l->Statut), statut);
    ASSERT_TRUE(URessource::NetVersLigne(sansNom.data(), l, 0, GM_Creation));
    EXPECT_EQ(l->Civilite, 0);
    ASSERT_TRUE(URessource::NetVersLigne(calendrierInconnu.data(), l, 0, GM_Creation));
    EXPECT_EQ(l->Calendrier, 1);
    ASSERT_TRUE(URessource::NetVersLigne(cursusInconnu.data(), l, 0, GM_Creation));
    EXPECT_EQ(l->Cursus, 0);
    ASSERT_TRUE(URessource::NetVersLigne(siteInconnu.data(), l, 0, GM_Creation));
    // Identifier 777 names no site, so the room gets the default site.
    EXPECT_EQ(static_cast<std::uint32_t>(l->Site), ObtenirSites().SiteParDefaut(0));
    ASSERT_TRUE(URessource::NetVersLigne(partieAilleurs.data(), l, 0, GM_Creation));
    EXPECT_EQ(l->IndicateurPartie, 0);
    // Outside a load nothing is signalled.
    Base.RetirerEtat(EB_Chargement);
    Signaux.clear();
    ASSERT_TRUE(URessource::NetVersLigne(calendrierInconnu.data(), l, 0, GM_Creation));
    EXPECT_TRUE(Signaux.empty());
}

TEST_F(Ressources, WritingLeavesOutWhatAKindDoesNotCarry) {
    TypeArticleRessource* l = URessource::Ligne();
    Octets net(560, 0);
    // A group and a room with a first name write it empty.
    for (std::uint8_t genre : {GR_Groupe, GR_Salle}) {
        SCOPED_TRACE(static_cast<int>(genre));
        // The row is reset to a blank row of the kind. Then a first name and a password are set
        // that these kinds do not carry.
        ReinitialiserLigneRessource(*l, genre, 0);
        l->Nom.Affecter("X");
        l->Prenom.Affecter("Prenom");
        l->MotDePasse.Affecter("pas ici");
        ASSERT_TRUE(URessource::LigneVersNet(l, net.data(), 0, GM_Modification));
        // Bytes 259 and 228 are the length bytes of Prenom and MotDePasse. A 0 means each was
        // written as an empty text.
        EXPECT_EQ(net[259], 0);
        EXPECT_EQ(net[228], 0);
    }
    // A teacher without a name writes no civility, even one set in the row.
    ReinitialiserLigneRessource(*l, GR_Enseignant, 0);
    // The civility is set while the reset row's name is still empty, so it must not be written.
    l->Civilite = static_cast<std::int32_t>(civilite);
    ASSERT_TRUE(URessource::LigneVersNet(l, net.data(), 0, GM_Modification));
    EXPECT_EQ(DecoderFixe32(net.data() + 220), 0u);
    l->Nom.Affecter("Nom");
    ASSERT_TRUE(URessource::LigneVersNet(l, net.data(), 0, GM_Modification));
    // Once the teacher has a name, the record carries kCivilite, the network number of the
    // fixture's civility record.
    EXPECT_EQ(DecoderFixe32(net.data() + 220), kCivilite);
    // A deletion converts nothing.
    Octets intact(560, 0x5A);
    // Bytes of 0x5A throughout show that a deletion does not even clear the record.
    EXPECT_TRUE(URessource::LigneVersNet(l, intact.data(), 0, GM_Suppression));
    EXPECT_EQ(intact, Octets(560, 0x5A));
}

TEST_F(Ressources, LengthBytesAreClampedToTheirFields) {
    Octets n = Enseignant();
    // A length byte of 200 claims more than the name's 30 characters. Reading must clamp it to the
    // field's size.
    n[81] = 200;   // name length past its 30 characters
    n[171] = 255;  // user code
    TypeArticleRessource* l = URessource::Ligne();
    ASSERT_TRUE(URessource::NetVersLigne(n.data(), l, 0, GM_Creation));
    // 200 is clamped to 30, and the user code's 255 is clamped to 3.
    EXPECT_EQ(l->Nom.Texte().size(), 30u);
    EXPECT_EQ(l->CodeUtilisateur.Texte().size(), 3u);
}

TEST_F(Ressources, AFreshBaseHasOneBlankRowPerKindThatWalksByKindNeverVisit) {
    ReinitialiserRessources();
    // One blank row is created per kind, six in all, and the walks by kind skip every one of them.
    ASSERT_EQ(XiNombreArticles(URessource::Table), 6u);
    for (std::uint8_t genre = 0; genre < 6; ++genre) {
        SCOPED_TRACE(static_cast<int>(genre));
        int visites = 0;
        const auto compter = [](void* d) -> std::uint8_t {
            ++*static_cast<int*>(d);
            return 0;
        };
        EXPECT_EQ(ParcourirRessourcesGenreParNom(genre, compter, &visites), 0);
        EXPECT_EQ(ParcourirRessourcesGenreParCode(genre, compter, &visites), 0);
        EXPECT_EQ(ParcourirRessourcesParGenre(genre, compter, &visites), 0);
        EXPECT_EQ(visites, 0);
    }
    // External numbers 1 to 6, the counter at 6; the diploma and room defaults.
    EXPECT_EQ(CompteursTables()[kIndiceCompteurRessources], 6);
    // Record 3 is the third blank row, the diploma (kind 2), which has its set flag on.
    ASSERT_TRUE(ChercherRessourceParNumero(3));
    EXPECT_EQ(URessource::Ligne()->Genre, GR_Diplome);
    EXPECT_EQ(URessource::Ligne()->IndicateurEnsemble, 1);
    ASSERT_TRUE(ChercherRessourceParNumero(6));
    EXPECT_EQ(static_cast<std::uint32_t>(URessource::Ligne()->Site), ObtenirSites().SiteParDefaut(0));

    // Rows of a kind come in name or code order, after the blank row; a non-zero answer stops the walk.
    ASSERT_TRUE(CreerRessource(GR_Salle, "Beta", "A1", {}, 0, 10, 0));
    ASSERT_TRUE(CreerRessource(GR_Salle, "alpha", "B1", {}, 0, 10, 0));
    ASSERT_TRUE(CreerRessource(GR_Enseignant, "Gamma", {}, {}, 0, 0, 0));
    std::vector<std::string> noms;
    const auto lister = [](void* d) -> std::uint8_t {
        static_cast<std::vector<std::string>*>(d)->push_back(URessource::Ligne()->Nom.Texte());
        return 0;
    };
    ParcourirRessourcesGenreParNom(GR_Salle, lister, &noms);
    ParcourirRessourcesGenreParCode(GR_Salle, lister, &noms);
    // By name, "alpha" comes before "Beta" because case is ignored. By code, A1 (Beta) comes
    // before B1 (alpha). The blank room appears in neither walk.
    EXPECT_EQ(noms, (std::vector<std::string>{"alpha", "Beta", "Beta", "alpha"}));
    // Any non-zero answer stops the walk, which returns it. Both walks below return 7 and leave
    // the current row where it was.
    const auto arreter = [](void*) -> std::uint8_t { return 7; };
    const std::uint32_t courant = XiNumeroCourant(URessource::Table);
    EXPECT_EQ(ParcourirRessourcesGenreParNom(GR_Salle, arreter, nullptr), 7);
    EXPECT_EQ(ParcourirRessourcesParGenre(GR_Salle, arreter, nullptr), 7);
    EXPECT_EQ(XiNumeroCourant(URessource::Table), courant);

    // The rooms of a site, and the number-list routines.
    TypeListeNumeros salles;
    ListeNumerosInitialiser(salles);
    EXPECT_EQ(ParcourirSallesDuSite(ObtenirSites().SiteParDefaut(0), AjouterRessourceAListe, &salles), 0);
    EXPECT_EQ(salles.Nombre, 3u);
    EXPECT_EQ(ParcourirSallesDuSite(nord, AjouterRessourceAListe, &salles), 0);
    // Nord holds no room, so the list keeps its three numbers.
    EXPECT_EQ(salles.Nombre, 3u);
    // RessourceDansListe answers 1 on the first named room found in the list, and that stops the
    // walk.
    EXPECT_EQ(ParcourirRessourcesGenreParNom(GR_Salle, RessourceDansListe, &salles), 1);
    TTemplateEnsemble ensemble;
    ensemble.Initialiser();
    ParcourirRessourcesGenreParNom(GR_Salle, AjouterRessourceAEnsemble, &ensemble);
    // The walk by name skips the blank room, so only the two named rooms enter the set.
    EXPECT_EQ(ensemble.NombreElements, 2);
    ListeNumerosLiberer(salles);
}

TEST_F(Ressources, UniqueKeysOneAndSixRefuseDuplicates) {
    ASSERT_TRUE(CreerRessource(GR_Salle, "A101", "A", {}, 0, 10, 0));
    const std::uint32_t compteur = static_cast<std::uint32_t>(CompteursTables()[kIndiceCompteurRessources]);
    // Differs from the first room only in case, which key 1 ignores. The refusal reports key 1 and
    // leaves the counter unchanged.
    EXPECT_FALSE(CreerRessource(GR_Salle, "a101", "A", {}, 0, 10, 0));  // same key 1, case aside
    EXPECT_EQ(XiCleViolee, 1);
    EXPECT_EQ(static_cast<std::uint32_t>(CompteursTables()[kIndiceCompteurRessources]), compteur);
    EXPECT_TRUE(CreerRessource(GR_Salle, "A101", "B", {}, 0, 10, 0));  // another code
    // An existing external number.
    CompteursTables()[kIndiceCompteurRessources] = 0;
    EXPECT_FALSE(CreerRessource(GR_Salle, "A102", "C", {}, 0, 10, 0));
    // The refusal comes from unique key 6, with status -2.
    EXPECT_EQ(XiStatut, -2);
    EXPECT_EQ(XiCleViolee, 6);
}

TEST_F(Ressources, LookupsByNumberKindAndExternalNumber) {
    ASSERT_TRUE(CreerRessource(GR_Groupe, "G", "G", {}, 0, 0, 0));
    const std::uint32_t groupe = XiNumeroCourant(URessource::Table);
    // The group and the teacher are given the network numbers 1120 and 560 by hand.
    URessource::Ligne()->Numero = 1120;
    ASSERT_TRUE(XiModifier(URessource::Table));
    ASSERT_TRUE(CreerRessource(GR_Enseignant, "T", {}, {}, 0, 0, 0));
    const std::uint32_t enseignant = XiNumeroCourant(URessource::Table);
    URessource::Ligne()->Numero = 560;
    ASSERT_TRUE(XiModifier(URessource::Table));

    EXPECT_EQ(NumeroRessourceDeGenre(560, GR_Enseignant), enseignant);
    EXPECT_EQ(NumeroRessourceDeGenre(560, GR_Diplome), 0u);
    // Existing comment aside, the lookup by number and kind is only checked here against kinds it
    // answers for. The current row stays on the teacher throughout.
    EXPECT_EQ(NumeroRessourceDeGenre(1120, GR_Groupe), 0u);  // groups and rooms answer 0
    EXPECT_EQ(XiNumeroCourant(URessource::Table), enseignant);
    EXPECT_EQ(NumeroReseauRessource(groupe), 1120);
    EXPECT_EQ(GenreDeRessource(groupe), GR_Groupe);
    EXPECT_TRUE(RessourceExiste(groupe));
    EXPECT_FALSE(RessourceExiste(99));
    EXPECT_EQ(XiNumeroCourant(URessource::Table), enseignant);

    // A successful search moves the current row to the group. The failed searches that follow
    // leave it on the last row found.
    EXPECT_TRUE(ChercherRessourceParNumeroReseau(1120));
    EXPECT_EQ(XiNumeroCourant(URessource::Table), groupe);
    EXPECT_FALSE(ChercherRessourceParNumeroReseau(5));
    EXPECT_EQ(XiNumeroCourant(URessource::Table), groupe);
    EXPECT_FALSE(ChercherRessourceParNumeroEtGenre(1120, GR_Salle));
    EXPECT_EQ(XiNumeroCourant(URessource::Table), groupe);
    EXPECT_TRUE(ChercherRessourceParNumeroEtGenre(560, GR_Enseignant));
    EXPECT_FALSE(ChercherRessourceParNumero(77));
    EXPECT_EQ(XiNumeroCourant(URessource::Table), enseignant);
}

TEST_F(Ressources, ATeacherCreatedHereTakesItsStatusValuesAndItsPasswordByTheSetting) {
    VariablesParametres().Entiers[0] = 5000;  // kParametreServiceParDefaut
    VariablesParametres().Entiers[2] = 12;    // kParametreDetailService5
    ClientLocal->Identifier("KXF");
    ASSERT_TRUE(CreerRessource(GR_Enseignant, "Martin", "MA", "Paul", 0, 0, 0));
    const TypeArticleRessource* l = URessource::Ligne();
    // Its companions, among them the relation with itself.
    const std::uint32_t martin = XiNumeroCourant(URessource::Table);
    // Creating a teacher also adds one resource relation, which links the teacher to itself.
    EXPECT_EQ(XiNombreArticles(URelationRessource::Table), 1u);
    EXPECT_EQ(URelationRessource::Ligne()->RessourceA, martin);
    EXPECT_EQ(URelationRessource::Ligne()->RessourceB, martin);
    EXPECT_EQ(static_cast<std::uint32_t>(l->Statut), statut);
    EXPECT_EQ(l->Service, 5000);
    const std::int32_t detail[7] = {1000, 3, 4, 500, 3500, 12, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(l->DetailService[i], detail[i]) << i;
    EXPECT_EQ(l->CodeUtilisateur.Texte(), "KXF");
    EXPECT_EQ(l->Publie, 1);
    EXPECT_EQ(l->NumeroExterne, 1u);
    std::string m;
    // Clear, the password is the name "Martin". Masked, it becomes one star per character, six for
    // "Martin".
    MotDePasseRessource(false, m);
    EXPECT_EQ(m, "Martin");
    MotDePasseRessource(true, m);
    EXPECT_EQ(m, "******");
    // One signal each for the row, its quota and its relation, all under the creation.
    EXPECT_EQ(Signaux, std::vector<TypeCodeTraitement>(3, kCreerRessource));

    ParametresBase().OptionCFA = 1;
    DefinirMotDePasseNouvelEnseignant("aucun");
    ASSERT_TRUE(CreerRessource(GR_Enseignant, "Durand", {}, {}, 0, 0, 0));
    // With OptionCFA on, the service is 19240, the fixture status's A, and not the parameter's
    // 5000.
    EXPECT_EQ(l->Service, 19240);
    EXPECT_TRUE(l->MotDePasse.EstVide());
    DefinirMotDePasseNouvelEnseignant("aleatoire");
    ASSERT_TRUE(CreerRessource(GR_Enseignant, "Petit", {}, {}, 0, 0, 0));
    // The "aleatoire" rule gives a 12-character password that differs from the name.
    EXPECT_EQ(l->MotDePasse.Texte().size(), 12u);
    EXPECT_NE(l->MotDePasse.Texte(), "Petit");
    DefinirMotDePasseNouvelEnseignant("nom");
    EXPECT_EQ(MotDePasseInitialEnseignant("Leroy"), "Leroy");

    // A default row gets no companion.
    const std::uint32_t relations = XiNombreArticles(URelationRessource::Table);
    // A last argument of 1 creates a default row, and a default row gets no companion relation.
    ASSERT_TRUE(CreerRessource(GR_Groupe, {}, {}, {}, 0, 0, 1));
    EXPECT_EQ(XiNombreArticles(URelationRessource::Table), relations);
}

TEST_F(Ressources, CreationIsRefusedWithoutItsRightOrItsPartition) {
    // Rights are refused through this object for the rest of the test.
    essai_droits::TDroitsConnectes droits;
    struct TCas {
        std::uint8_t Genre;
        std::int32_t Droit;
    };
    for (const TCas& c : {TCas{GR_Enseignant, kDroitCreerEnseignants}, TCas{GR_Diplome, kDroitCreerDiplomes},
                          TCas{GR_Partie, kDroitCreerTDEtOptions}, TCas{GR_Option, kDroitCreerTDEtOptions},
                          TCas{GR_Salle, kDroitCreerSalles}}) {
        SCOPED_TRACE(static_cast<int>(c.Genre));
        droits.Refuser({c.Droit});
        EXPECT_FALSE(CreerRessource(c.Genre, "N", "C", {}, 0, 0, 0));
    }
    // Groups need no right.
    droits.Refuser({kDroitCreerEnseignants, kDroitCreerDiplomes, kDroitCreerTDEtOptions, kDroitCreerSalles});
    EXPECT_TRUE(CreerRessource(GR_Groupe, "G", "G", {}, 0, 0, 0));
    EXPECT_EQ(XiNombreArticles(URessource::Table), 1u);
    // Each kind with its own right alone.
    int n = 0;
    for (const TCas& c : {TCas{GR_Enseignant, kDroitCreerEnseignants}, TCas{GR_Diplome, kDroitCreerDiplomes},
                          TCas{GR_Salle, kDroitCreerSalles}}) {
        SCOPED_TRACE(static_cast<int>(c.Genre));
        droits.Refuser({});
        std::vector<int> autres;
        for (int d : {kDroitCreerEnseignants, kDroitCreerDiplomes, kDroitCreerTDEtOptions, kDroitCreerSalles})
            if (d != c.Droit) autres.push_back(d);
        // All three other rights are refused, which shows each kind needs only its own right.
        droits.Refuser({autres[0], autres[1], autres[2]});
        const std::string nom = "R" + std::to_string(++n);
        EXPECT_TRUE(CreerRessource(c.Genre, nom, nom, {}, 0, 0, 0));
    }
    // One group plus one teacher, one diploma and one room makes 4 rows.
    EXPECT_EQ(XiNombreArticles(URessource::Table), 4u);

    droits.Refuser({});
    EXPECT_FALSE(CreerRessource(GR_Partie, "TD1", {}, {}, 0, 0, 0));  // a named part needs its partition
    EXPECT_TRUE(CreerRessource(GR_Partie, {}, {}, {}, 0, 0, 1));      // the blank part does not
    // Partition 55 does not exist, so the option is refused.
    EXPECT_FALSE(CreerRessource(GR_Option, "O", {}, {}, 55, 0, 0));   // a partition that does not exist

    // A part of an existing partition takes its identifier and its diploma's calendar.
    ASSERT_TRUE(CreerRessource(GR_Diplome, "L1", "L1", {}, 0, 30, 0));
    const std::uint32_t diplome = XiNumeroCourant(URessource::Table);
    // The diploma's calendar is set to calendrier2, so a part that inherits it can be told apart
    // from the record-1 fallback.
    URessource::Ligne()->Calendrier = static_cast<std::int32_t>(calendrier2);
    ASSERT_TRUE(XiModifier(URessource::Table));
    EXPECT_EQ(URessource::Ligne()->EffectifSaisi, 30);
    ASSERT_TRUE(CreerPartition("TD", diplome));
    const std::uint32_t partition = XiNumeroCourant(UPartition::Table);
    const std::int32_t identifiant = UPartition::Ligne()->Identifiant;
    ASSERT_NE(identifiant, 0);
    ASSERT_TRUE(CreerRessource(GR_Partie, "TD1", "T1", {}, partition, 0, 0));
    EXPECT_EQ(URessource::Ligne()->IdentifiantPartition, identifiant);
    EXPECT_EQ(static_cast<std::uint32_t>(URessource::Ligne()->Calendrier), calendrier2);
}

TEST_F(Ressources, HeadcountByKindAndBaseParameters) {
    struct TCas {
        std::uint8_t Genre;
        std::int32_t Saisi, Calcule;
        bool Parametre500, Parametre600;
        std::int32_t Attendu;
    };
    // Teachers and rooms always use the typed count. A diploma uses the calculated count when both
    // parameters are set or when its typed count is 0. A group uses it when Effectifs0600 is set
    // or when its typed count is 0.
    const TCas cas[] = {
        {GR_Enseignant, 5, 9, true, true, 5}, {GR_Salle, 30, 9, true, true, 30},
        {GR_Diplome, 20, 9, false, true, 20}, {GR_Diplome, 20, 9, true, false, 20},
        {GR_Diplome, 20, 9, true, true, 9},   {GR_Diplome, 0, 9, true, false, 9},
        {GR_Groupe, 20, 9, false, false, 20}, {GR_Groupe, 20, 9, false, true, 9},
        {GR_Groupe, 0, 9, false, false, 9},
    };
    TypeArticleRessource* l = URessource::Ligne();
    for (const TCas& c : cas) {
        SCOPED_TRACE(static_cast<int>(c.Genre));
        VariablesParametres().Effectifs0500 = c.Parametre500;
        VariablesParametres().Effectifs0600 = c.Parametre600;
        l->Genre = c.Genre;
        l->EffectifSaisi = c.Saisi;
        l->EffectifCalcule = c.Calcule;
        EXPECT_EQ(EffectifRessource(), c.Attendu);
    }
}

TEST_F(Ressources, WeekSetsAndRoomSitesChangeLocally) {
    ASSERT_TRUE(CreerRessource(GR_Groupe, "G", "G", {}, 0, 0, 0));
    TypeDomaineHebdomadaire w;
    w.Inclure(53);
    w.Inclure(1);
    Signaux.clear();
    // With the base flag off, adding weeks changes nothing and sends no signal, though the call
    // still answers 0.
    EXPECT_EQ(ModifierDomaineRessource(1, w), 0);  // adding needs the base flag
    EXPECT_TRUE(Signaux.empty());
    ParametresBase().AjoutSemainesRessources = 1;
    EXPECT_EQ(ModifierDomaineRessource(1, w), 0);
    EXPECT_TRUE(URessource::Ligne()->Domaine.Contient(53));
    // Removing the set takes out both week 1 and week 53.
    EXPECT_EQ(ModifierDomaineRessource(0, w), 0);
    EXPECT_FALSE(URessource::Ligne()->Domaine.Contient(1));
    EXPECT_FALSE(URessource::Ligne()->Domaine.Contient(53));
    EXPECT_EQ(ModifierDomaineRessource(0, w), 0);  // unchanged: nothing written
    // Only the two calls that changed the set are signalled.
    EXPECT_EQ(Signaux,
              (std::vector<TypeCodeTraitement>{kModifierDomaineRessource, kModifierDomaineRessource}));

    // A group has no site: nothing done; a room follows, and so do the rooms a multiple room stands for.
    Signaux.clear();
    // The current row is the group, so the call succeeds without doing anything.
    EXPECT_TRUE(ModifierSiteSalle(nord));
    EXPECT_TRUE(Signaux.empty());
    ASSERT_TRUE(CreerRessource(GR_Salle, "S2", "S2", {}, 0, 0, 0));
    const std::uint32_t membre = XiNumeroCourant(URessource::Table);
    ASSERT_TRUE(CreerRessource(GR_Salle, "Double", "D", {}, 0, 0, 0));
    URessource::Ligne()->NombreSalles = 2;
    ASSERT_TRUE(XiModifier(URessource::Table));
    const std::uint32_t multiple = XiNumeroCourant(URessource::Table);
    // The multiple room stands for S2; a placed course without a site of its own holds both rooms in week
    // 30, which their week sets have lost: the sites' re-derivation widens them again.
    ASSERT_TRUE(CreerRelationRessource(multiple, membre));
    TypeDomaineHebdomadaire s30;
    s30.Inclure(30);
    TypeArticleCours* c = LigneCours();
    std::memset(static_cast<void*>(c), 0, sizeof *c);
    c->Numero = 900;
    c->Genre = GC_Simple;
    c->Etat = 1;
    c->Site = static_cast<std::int32_t>(TSites::SiteIndefini);
    c->Domaine = s30;
    c->DomainePotentiel = s30;
    ASSERT_TRUE(XiAjouter(VelCours::Table));
    const std::uint32_t cours = XiNumeroCourant(VelCours::Table);
    for (const std::uint32_t r : {multiple, membre}) {
        TypeArticleRelationCours* rc = LigneRelationCours();
        ReinitialiserLigneRelationCours(*rc);
        rc->Numero = static_cast<std::int32_t>(900 + r);
        rc->Ressource = r;
        rc->Cours = cours;
        rc->GenreRessource = GR_Salle;
        rc->Domaine = s30;
        ASSERT_TRUE(XiAjouter(VelRelationCours::Table));
        ASSERT_TRUE(XiLireNumero(URessource::Table, r));
        // Week 30 is removed from each room, so their week sets no longer cover the course.
        EXPECT_EQ(ModifierDomaineRessource(0, s30), 0);
        ASSERT_FALSE(URessource::Ligne()->Domaine.Contient(30));
    }
    ASSERT_TRUE(XiLireNumero(URessource::Table, multiple));
    // Moving the multiple room to Nord also moves S2, which it stands for, and the re-derivation
    // puts week 30 back in both week sets.
    EXPECT_TRUE(ModifierSiteSalle(nord));
    EXPECT_EQ(XiNumeroCourant(URessource::Table), multiple);
    EXPECT_EQ(static_cast<std::uint32_t>(URessource::Ligne()->Site), nord);
    ASSERT_TRUE(XiLireNumero(URessource::Table, membre));
    EXPECT_EQ(static_cast<std::uint32_t>(URessource::Ligne()->Site), nord);
    EXPECT_TRUE(URessource::Ligne()->Domaine.Contient(30));
    ASSERT_TRUE(XiLireNumero(URessource::Table, multiple));
    EXPECT_TRUE(URessource::Ligne()->Domaine.Contient(30));

    // Without the right to modify rooms nothing changes.
    essai_droits::TDroitsConnectes droits;
    droits.Refuser({kDroitModifierSalles});
    // The call still answers true, but the site stays on Nord.
    EXPECT_TRUE(ModifierSiteSalle(ObtenirSites().SiteParDefaut(0)));
    EXPECT_EQ(static_cast<std::uint32_t>(URessource::Ligne()->Site), nord);
}

}  // namespace

namespace {

// With no routine installed, an unknown status is resolved in the statuses table: the status the ratio
// search of the statuses would choose, the default flag left where it was.
TEST_F(Ressources, AnUnknownStatusTakesTheStatusNearestTheRatioInTheStatusesTable) {
    // The statuses table is rebuilt on its own, with no resources routine stepping in for the
    // unknown-status fallback.
    ReinitialiserStatuts();
    const std::uint32_t defaut = StatutParDefaut();
    Octets n = Enseignant();
    Entier(n, 224, 999);
    TypeArticleRessource* l = URessource::Ligne();
    ASSERT_TRUE(URessource::NetVersLigne(n.data(), l, 0, GM_Creation));
    const std::uint32_t lu = static_cast<std::uint32_t>(l->Statut);
    EXPECT_NE(lu, 0u);
    // Reading an unknown status must not move the statuses' default flag.
    EXPECT_EQ(StatutParDefaut(), defaut);
    // Choosing by ratio 4887 makes the nearest status the default. That must be the status the
    // reading picked.
    ASSERT_TRUE(ChoisirStatutParRatio(4887));
    EXPECT_EQ(lu, StatutParDefaut());
}

}  // namespace

namespace {

// Unless the program set it, the password rule of a new teacher comes from the machine settings.
TEST_F(Ressources, TheNewTeachersPasswordRuleComesFromTheSettingsStore) {
    const std::filesystem::path dossier = std::filesystem::temp_directory_path() / "reglages_ressources";
    // A fresh temporary folder serves as the machine settings store, named through the environment
    // variable.
    std::filesystem::remove_all(dossier);
    std::filesystem::create_directories(dossier);
    ::setenv(plateforme::kVariableReglagesMachine, dossier.c_str(), 1);
    // The program's own rule is cleared, so the settings store is consulted.
    ServicesRessources().MotDePasseNouvelEnseignant.reset();
    // With no value stored, a new teacher's password is the name.
    EXPECT_EQ(MotDePasseInitialEnseignant("Martin"), "Martin");  // no value: the name
    ASSERT_TRUE(plateforme::EcrireTexteReglage(plateforme::EPorteeReglages::Machine, kCleReglagesRessources,
                                               kReglageMotDePasseNouvelEnseignant, "aucun"));
    ASSERT_TRUE(CreerRessource(GR_Enseignant, "Martin", {}, {}, 0, 0, 0));
    EXPECT_TRUE(URessource::Ligne()->MotDePasse.EstVide());
    // A rule the program sets wins over the value stored as "aucun".
    DefinirMotDePasseNouvelEnseignant("nom");  // the program's choice wins over the store
    EXPECT_EQ(MotDePasseInitialEnseignant("Durand"), "Durand");
    ::unsetenv(plateforme::kVariableReglagesMachine);
    std::filesystem::remove_all(dossier);
}

}  // namespace
