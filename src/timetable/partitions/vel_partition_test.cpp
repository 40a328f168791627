// The partitions: creation and its refusals, recolouring, member walks, the network records of each base
// version (identifiers old and new) and the partition relations of the oldest bases.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/tables_replique.h"
#include "timetable/partitions/essai_partitions_test.h"

namespace {

using essai_partitions::TPartitionsEssai;
using Partitions = TPartitionsEssai;

// Recolouring, run with the diploma current, gives a and c the palette colours kCouleurSarcelle
// and kCouleurPourpre in that order, keeps the colour set by hand on b and leaves the unnamed
// partition at kCouleurSansNom.
TEST_F(Partitions, RecolouringGivesTealUnchangedPurpleAndYellow) {
    const std::uint32_t d = Ressource(GR_Diplome, "Licence");
    const std::uint32_t sansNom = PartitionSansNom(d);
    ASSERT_NE(sansNom, 0u);
    EXPECT_EQ(Couleur(sansNom), kCouleurSansNom);
    const std::uint32_t a = Partition(d, "A TD");
    const std::uint32_t b = Partition(d, "B Langues");
    const std::uint32_t c = Partition(d, "C TP");
    ASSERT_TRUE(XiLireNumero(UPartition::Table, b));
    UPartition::Ligne()->Couleur = 0x123456;
    ASSERT_TRUE(XiModifier(UPartition::Table));
    Ressource(GR_Partie, "TD1", a);
    Ressource(GR_Partie, "TP1", c);
    Ressource(GR_Option, "Latin", sansNom);

    // RecolorerPartitions takes no argument, so the diploma whose partitions are recoloured is
    // made current first.
    ASSERT_TRUE(XiLireNumero(URessource::Table, d));
    RecolorerPartitions();
    EXPECT_EQ(Couleur(a), kCouleurSarcelle);
    EXPECT_EQ(Couleur(b), 0x123456);
    EXPECT_EQ(Couleur(c), kCouleurPourpre);
    EXPECT_EQ(Couleur(sansNom), kCouleurSansNom);
}

// The counter is at 1 after the diploma, so the first named partition gets 1 + 1 = 2; refused
// creations draw no identifier and leave it at 2.
TEST_F(Partitions, CreationNumbersIdentifiersAndRefusesWrongDiplomasAndDuplicates) {
    const std::uint32_t d = Ressource(GR_Diplome, "Licence");
    const std::uint32_t g = Ressource(GR_Groupe, "G");
    EXPECT_EQ(CompteursTables()[kIndiceCompteurPartitions], 1);  // the unnamed partition
    Signaux.clear();
    const std::uint32_t p = Partition(d, "TD");
    EXPECT_EQ(UPartition::Ligne()->Identifiant, 2);
    EXPECT_EQ(UPartition::Ligne()->Diplome, d);
    EXPECT_FALSE(Signaux.empty());
    EXPECT_EQ(Signaux.back(), kCreerPartition);

    EXPECT_FALSE(CreerPartition("td", d));  // names compare case-insensitively
    // Refused: a group is not a diploma, and record 9999 names no resource.
    EXPECT_FALSE(CreerPartition("X", g));
    EXPECT_FALSE(CreerPartition("X", 9999));
    EXPECT_EQ(CompteursTables()[kIndiceCompteurPartitions], 2);

    ASSERT_TRUE(XiLireNumero(UPartition::Table, p));
    const std::int32_t numero = UPartition::Ligne()->Numero;
    // A search that finds its partition makes it current (record p); one that fails leaves no
    // partition current (position 0).
    EXPECT_TRUE(ChercherPartitionParIdentifiant(2));
    EXPECT_EQ(XiNumeroCourant(UPartition::Table), p);
    EXPECT_FALSE(ChercherPartitionParIdentifiant(77));
    EXPECT_EQ(XiNumeroCourant(UPartition::Table), 0u);
    // Numero 0 is not searched, so this check runs only when the row has a Numero.
    if (numero != 0) {
        EXPECT_TRUE(ChercherPartitionParNumero(static_cast<std::uint32_t>(numero)));
    }
}

TEST_F(Partitions, TheBlankDefaultDiplomaHasNoPartition) {
    // The reset made one blank row per kind; the diploma's is refused.
    TypeArticleRessource* r = URessource::Ligne();
    // Zeroes the resource buffer and sets only the kind, building the search image for the blank
    // diploma row.
    std::memset(static_cast<void*>(r), 0, sizeof *r);
    r->Genre = GR_Diplome;
    // Key 9 of the resource table is searched with that image; the assertion confirms a diploma
    // row became current before CreerPartition is tried on its record.
    XiChercherParCle(URessource::Table, 9);
    ASSERT_EQ(URessource::Ligne()->Genre, GR_Diplome);
    EXPECT_FALSE(CreerPartition("TD", XiNumeroCourant(URessource::Table)));
}

// Action for ParcourirMembresPartition: adds one to the int that Donnee points at and returns
// False, so the walk never stops.
bool Compter(void* Donnee) {
    ++*static_cast<int*>(Donnee);
    return false;
}
// Stops the walk at its first member, so the walk answers True.
bool Arreter(void*) {
    return true;
}

TEST_F(Partitions, MembersArePartsThenOptionsAndRowsAreRestored) {
    const std::uint32_t d = Ressource(GR_Diplome, "Licence");
    const std::uint32_t p = Partition(d, "TD");
    const std::uint32_t td1 = Ressource(GR_Partie, "TD1", p);
    Ressource(GR_Partie, "TD2", p);
    // Autre sits in the unnamed partition, so it is not among TD's members and the count stays 2.
    Ressource(GR_Partie, "Autre", PartitionSansNom(d));
    ASSERT_TRUE(XiLireNumero(UPartition::Table, p));
    ASSERT_TRUE(XiLireNumero(URessource::Table, d));
    int n = 0;
    EXPECT_FALSE(ParcourirMembresPartition(&Compter, &n));
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(ParcourirMembresPartition(&Arreter, nullptr));
    EXPECT_EQ(XiNumeroCourant(UPartition::Table), p);
    EXPECT_EQ(XiNumeroCourant(URessource::Table), d);

    // The diploma of a part through its partition, and the resources' hook.
    ASSERT_TRUE(XiLireNumero(URessource::Table, td1));
    EXPECT_EQ(DiplomeDeRessourceCourante(), d);
    EXPECT_EQ(DiplomeDeRessource(td1), d);
    std::int32_t identifiant = 0;
    std::uint32_t diplome = 0;
    EXPECT_TRUE(LirePartitionEnregistrement(p, identifiant, diplome));
    EXPECT_EQ(diplome, d);
    EXPECT_FALSE(LirePartitionEnregistrement(999, identifiant, diplome));
}

using Octets = std::vector<std::uint8_t>;

TEST_F(Partitions, RecordsOfEachVersionAndTheirIdentifiers) {
    const std::uint32_t d = Ressource(GR_Diplome, "Licence");
    const auto numeroDiplome = static_cast<std::uint32_t>(URessource::Ligne()->Numero);
    // TailleNet is a static shared by every test; it is saved here and restored at the end.
    const std::int32_t tailleAvant = UPartition::TailleNet;
    // With the counter at 10, fresh identifiers below come out as 11, then 12.
    CompteursTables()[kIndiceCompteurPartitions] = 10;
    TypeArticlePartition l{};

    // Below 3.0.0: no identifier, a fresh one at every reading.
    UPartition::TailleNet = 24;
    // Layout below 3.0.0: byte 0 holds the name length, the name starts at byte 1, the diploma's
    // network Numero is at 16 and the colour at 20.
    Octets ancien(24, 0);
    ancien[0] = 2, ancien[1] = 'T', ancien[2] = 'D';
    EncoderFixe32(ancien.data() + 16, numeroDiplome);
    EncoderFixe32(ancien.data() + 20, 0x808000);
    ASSERT_TRUE(UPartition::NetVersLigne(ancien.data(), &l, 0, GM_Creation));
    // The record carries no identifier, so each reading draws counter + 1: 10 + 1 = 11 on
    // creation, then 12 on the modification below.
    EXPECT_EQ(l.Identifiant, 11);
    ASSERT_TRUE(UPartition::NetVersLigne(ancien.data(), &l, 0, GM_Modification));
    EXPECT_EQ(l.Identifiant, 12);
    EXPECT_EQ(l.Nom.Texte(), "TD");
    EXPECT_EQ(l.Diplome, d);
    EXPECT_EQ(l.Couleur, 0x808000);
    Octets retour(24, 0xEE);
    ASSERT_TRUE(UPartition::LigneVersNet(&l, retour.data(), 0, GM_Modification));
    // Writing back must cover all 24 bytes, replacing the 0xEE fill, and give the read record
    // exactly.
    EXPECT_EQ(retour, ancien);

    // Below 4.0.8: 28 bytes with the identifier at 16.
    UPartition::TailleNet = 28;
    Octets moyen(28, 0);
    moyen[0] = 1, moyen[1] = 'X';
    EncoderFixe32(moyen.data() + 16, 5);
    EncoderFixe32(moyen.data() + 20, numeroDiplome);
    ASSERT_TRUE(UPartition::NetVersLigne(moyen.data(), &l, 0, GM_Creation));
    // The identifier is taken from the record: 5, even though the counter already stands at 12.
    EXPECT_EQ(l.Identifiant, 5);
    EXPECT_EQ(CompteursTables()[kIndiceCompteurPartitions], 12);  // not lowered
    retour.assign(28, 0xEE);
    ASSERT_TRUE(UPartition::LigneVersNet(&l, retour.data(), 0, GM_Modification));
    EXPECT_EQ(retour, moyen);

    // 4.0.8 and later: the identifier is kept and raises the counter; a 30-character name.
    UPartition::TailleNet = 44;
    // Current layout: the name length at 0 and up to 30 name bytes from 1, the identifier at 32,
    // the diploma at 36 and the colour at 40.
    Octets courant(44, 0);
    const std::string nom(30, 'n');
    courant[0] = 30;
    std::memcpy(courant.data() + 1, nom.data(), 30);
    EncoderFixe32(courant.data() + 32, 57);
    EncoderFixe32(courant.data() + 36, numeroDiplome);
    EncoderFixe32(courant.data() + 40, 0xFFFF);
    ASSERT_TRUE(UPartition::NetVersLigne(courant.data(), &l, 0, GM_Creation));
    EXPECT_EQ(l.Identifiant, 57);
    EXPECT_EQ(l.Nom.Texte(), nom);
    // A stored identifier above the counter raises it: 12 becomes 57.
    EXPECT_EQ(CompteursTables()[kIndiceCompteurPartitions], 57);
    retour.assign(44, 0xEE);
    ASSERT_TRUE(UPartition::LigneVersNet(&l, retour.data(), 0, GM_Modification));
    EXPECT_EQ(retour, courant);

    // An unknown diploma refuses the record.
    EncoderFixe32(courant.data() + 36, 424242);
    EXPECT_FALSE(UPartition::NetVersLigne(courant.data(), &l, 0, GM_Creation));
    UPartition::TailleNet = tailleAvant;
}

TEST_F(Partitions, PartitionRelationsAreReadOnlyAndResolveBothRows) {
    const std::uint32_t d = Ressource(GR_Diplome, "Licence");
    const auto numeroDiplome = static_cast<std::uint32_t>(URessource::Ligne()->Numero);
    const std::uint32_t p = Partition(d, "TD");
    // The partition's network Numero is set to 77 and stored, so a record naming 77 resolves to p.
    UPartition::Ligne()->Numero = 77;
    ASSERT_TRUE(XiModifier(UPartition::Table));
    TypeArticleRelationPartition l{};
    Octets n(8, 0);
    EncoderFixe32(n.data(), 77);
    EncoderFixe32(n.data() + 4, numeroDiplome);
    // An 8-byte record holds the partition's Numero at 0 and the diploma's at 4; both come back as
    // local record numbers.
    ASSERT_TRUE(URelationPartition::NetVersLigne(n.data(), &l, 0, GM_Creation));
    EXPECT_EQ(l.Partition, p);
    EXPECT_EQ(l.Ressource, d);
    EncoderFixe32(n.data(), 78);
    EXPECT_FALSE(URelationPartition::NetVersLigne(n.data(), &l, 0, GM_Creation));
    Octets retour(8, 0);
    // Writing always fails: these relations can be read but not written.
    EXPECT_FALSE(URelationPartition::LigneVersNet(&l, retour.data(), 0, GM_Modification));
}

// Older than 3.0.0: the reset callback gives each resource its partition's identifier and empties the
// table; a newer base keeps the rows.
TEST_F(Partitions, OldPartitionRelationsMoveIntoTheirResources) {
    const std::uint32_t d = Ressource(GR_Diplome, "Licence");
    const std::uint32_t p = Partition(d, "TD");
    const std::int32_t identifiant = UPartition::Ligne()->Identifiant;
    const std::uint32_t td = Ressource(GR_Partie, "TD1", PartitionSansNom(d));
    // Precondition: td starts in the unnamed partition, so the move below can be seen.
    ASSERT_NE(URessource::Ligne()->IdentifiantPartition, identifiant);
    TypeArticleRelationPartition* l = URelationPartition::Ligne();
    l->Numero = 8;
    l->Partition = p;
    l->Ressource = td;
    ASSERT_TRUE(XiAjouter(URelationPartition::Table));

    // The fixture's base version is not older than 3.0.0, so the row stays.
    URelationPartition::ApresChargement();
    EXPECT_EQ(XiNombreArticles(URelationPartition::Table), 1u);

    TypeVersion ancienne = Base.Version;
    ancienne.Majeur = 2;
    ancienne.Mineur = 9;
    // Version 2.9 is below 3.0.0, so now the callback moves the relation into td and empties the
    // table.
    Base.Version = ancienne;
    URelationPartition::ApresChargement();
    EXPECT_EQ(XiNombreArticles(URelationPartition::Table), 0u);
    ASSERT_TRUE(XiLireNumero(URessource::Table, td));
    EXPECT_EQ(URessource::Ligne()->IdentifiantPartition, identifiant);
    Base.Version = essai_replique::Version607();
}

}  // namespace
