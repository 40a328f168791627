// The preferences block: written at the program's version and read back the same; blocks built by hand from
// the layout of older versions read field by field (header, working days, annual volume, passed weeks,
// labels, counter records of 100, 116, 140 and 144 bytes, old publication block, settings); short and
// hostile blocks.
#include "timetable/parameters/preferences.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "clientserver/data/net_base.h"
#include "platform/files/dossier_programme.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/parameters/essai_parametres_test.h"
#include "timetable/parameters/octets_bloc.h"
#include "timetable/reference/statuts.h"
#include "timetable/sites/sites.h"

namespace {

using Octets = std::vector<std::uint8_t>;

// Versions are compared lexicographically on major, minor and release; the build is ignored. A
// version is never before itself: {3, 1, 7}.Avant(3, 1, 7) is false, while {3, 1, 7}.Avant(3, 1,
// 99) is true, which is what makes the 3.1.7 block carry the old publication block.
struct TVersion {
    std::uint32_t Majeur, Mineur, Release, Build;
    bool Avant(std::uint32_t a, std::uint32_t b, std::uint32_t c) const {
        if (Majeur != a) return Majeur < a;
        if (Mineur != b) return Mineur < b;
        return Release < c;
    }
};

// Written as the first date of every hand-made block. Blocks from 2.0.77 to 2.0.92 also store
// their passed weeks as a second date, 21 days later.
constexpr double kPremiereDate = 45537.0;

// A block laid out as a base of version V stored it. Header values: 20 places per day, 10 hours per day,
// working-day word Jours, 0x80010300 = 10, 0x80010301 = 3, 0x80010302 = 4, annual-volume flag 0 from
// 2.0.86 on, 0x80010203 = 14, statuses 5, 6, 7, 8, 0x80010304 = 1, kept byte 9, 0x80010500 = 1,
// 0x80010600 = 0. Stream values: 0x80010201 = 100, 0x80010209..0x8001020c = 209, 210, 211, 212, old status
// values 70 and 71, 0x80010208 = 208, 0x80010207 = 207. Labels "08h00".."17h30" / "08h30".."18h00" with
// flags 0 (rebuilt by the reader); counters 1000 + stored index.
Octets Bloc(const TVersion& V, std::uint16_t Jours, std::uint16_t Mot12 = 0) {
    TEcrivainBloc e;
    // 32 sixteen-bit words make the 64-byte header; word k lies at byte offset 2k. So entete[6] is
    // offset 12, the working-day set, and entete[11] is offset 22, the build.
    std::uint16_t entete[32] = {};
    entete[0] = static_cast<std::uint16_t>(V.Majeur);
    entete[1] = static_cast<std::uint16_t>(V.Mineur);
    entete[2] = static_cast<std::uint16_t>(V.Release);
    entete[3] = 20;
    entete[4] = 5;
    entete[5] = 10;
    // Before 3.0.0 the word at offset 12 is not a working-day set. Version2080 stores 7 here and
    // expects the first integer to read as 7 * 52 with the annual-volume flag set, while the
    // working days take their default.
    entete[6] = V.Avant(3, 0, 0) ? Mot12 : Jours;
    entete[7] = 10;
    entete[9] = 3;
    entete[10] = 4;
    entete[11] = static_cast<std::uint16_t>(V.Build);
    entete[14] = 0;
    // The status parameters at offsets 34..40 (entete[17..20]) are 5, 6, 7 and 8. They are read
    // into StatutsPreferences().Places as stored and only then normalised by the statuses.
    entete[16] = 14;
    entete[17] = 5;
    entete[18] = 6;
    entete[19] = 7;
    entete[20] = 8;
    entete[22] = 1;
    entete[23] = 9;
    // Offsets 48 and 50 give 0x80010500 = 1 and 0x80010600 = 0. Version405 reads them that way,
    // while Version304 expects 0500 clear and 0600 set for that older version.
    entete[24] = 1;
    entete[25] = 0;
    // Each word is written as two little-endian bytes. The Int32 fields that follow therefore
    // start at offset 64.
    for (std::uint16_t m : entete)
        e.Mot(m);
    // 0x80010201 exists from 2.0.91 on. Versions before 3.1.6 also stored one more Int32 after it,
    // written as -1, which the reader has to step over.
    if (!V.Avant(2, 0, 91)) {
        e.Entier(100);
        if (V.Avant(3, 1, 6)) e.Entier(-1);
    }
    if (!V.Avant(2, 0, 94)) {
        e.Entier(209);
        if (!V.Avant(2, 0, 96)) {
            e.Entier(210);
            e.Entier(211);
            e.Entier(212);
        }
        // The two old status values, 70 and 71, are stored only before 3.1.6. Version304 expects
        // them in AnciennesValeurs; Version317 expects zeros there.
        if (!V.Avant(2, 0, 108) && V.Avant(3, 1, 6)) e.Entier(70);
        if (V.Avant(3, 1, 6)) e.Entier(71);
        e.Entier(208);
        if (!V.Avant(2, 0, 98)) e.Entier(207);
    }
    // Versions before 3.0.0 stored 172 bytes here that the reader skips.
    if (V.Avant(3, 0, 0)) e.Zeros(172);
    e.DateHeure(kPremiereDate);
    // Passed weeks by version: none before 2.0.77; a date 21 days after the first date (three
    // weeks) up to 2.0.92; the 7-byte week set from 2.0.93 on.
    if (V.Avant(2, 0, 77)) {
    } else if (V.Avant(2, 0, 93)) {
        e.DateHeure(kPremiereDate + 21);  // three weeks passed
    } else {
        // 0x0E is binary 1110, so bits 1, 2 and 3 are set: weeks 1 to 3, the same set the dated
        // form gives.
        e.Octet(0x0E);  // weeks 1, 2, 3
        e.Zeros(6);
    }
    if (!V.Avant(3, 1, 0) && V.Avant(4, 0, 99)) e.Zeros(7);
    if (V.Avant(4, 0, 99)) e.Zeros(14);
    // The 20-byte test block, present from 3.1.1 on, is filled 1..20 so that its first and last
    // bytes can be checked after reading.
    if (!V.Avant(3, 1, 1)) {
        for (std::uint8_t i = 1; i <= 20; ++i)
            e.Octet(i);
    }
    // A ChaineCourte of capacity n takes n + 1 bytes. A label entry is therefore 7 bytes before
    // 3.0.0 and 9 from then on. The two extra zero bytes are the flags that the reader rebuilds.
    const std::size_t tailleEntree = V.Avant(3, 0, 0) ? 6 : 6 + 2;
    for (int i = 0; i < 20; ++i)
        for (int fin = 0; fin < 2; ++fin) {
            // Place i starts at 8h00 + 30 * i minutes and ends 30 minutes later. Place 19 ends at
            // 480 + 20 * 30 = 1080 minutes, which is "18h00".
            const int minutes = 8 * 60 + (i + fin) * 30;
            char texte[8];
            std::snprintf(texte, sizeof texte, "%02dh%02d", minutes / 60, minutes % 60);
            e.ChaineCourte(6, texte);
            e.Zeros(tailleEntree - 6);
        }
    if (V.Avant(2, 0, 12)) e.Zeros(36);
    // Counter records of 100, 116, 140 and 144 bytes hold 25, 29, 35 and 36 Int32; the current
    // block holds 42. Blocks before 3.0.0 store none, and their counters stay zero.
    int compteurs = 0;
    if (V.Avant(3, 0, 0))
        compteurs = 0;
    else if (V.Avant(3, 1, 7))
        compteurs = 25;
    else if (V.Avant(3, 1, 99))
        compteurs = 29;
    else if (V.Avant(4, 0, 6))
        compteurs = 35;
    else if (V.Avant(4, 0, 99))
        compteurs = 36;
    else
        compteurs = 42;
    // Each stored counter holds 1000 + its stored index. A test can then see which stored entry
    // lands at which current index, and which entries are dropped.
    for (int i = 0; i < compteurs; ++i)
        e.Entier(1000 + i);
    // Status parameter 0x80030004 exists from 3.0.5; Version317 reads 31 here. Older blocks keep
    // the default of 29.
    if (!V.Avant(3, 0, 5)) e.Octet(31);
    if (!V.Avant(3, 0, 7)) e.Texte("C:\\Web\\base.htm");
    if (!V.Avant(4, 0, 12)) e.Octet(1);
    // The literal is split so that the hex escape \xE9 does not swallow the following 'e' as
    // another hex digit.
    if (!V.Avant(3, 0, 13))
        e.ChaineCourte(255,
                       "Lyc\xE9"
                       "e Test");
    // The backup interval of 0 and the blank-padded folder test the reader's corrections:
    // Version317 expects interval 1 and the folder trimmed.
    if (!V.Avant(3, 0, 31)) {
        e.Octet(1);
        e.Entier(0);  // a backup interval of 0 reads as 1
        e.Texte("  D:\\Sauvegardes  ");
        e.DateHeure(45600.5);
        e.Octet(0);
        e.DateHeure(0.25);
        e.Entier(7);
        e.Texte("D:\\Archives");
        e.DateHeure(45601.25);
    }
    // From 3.1.2 to 3.1.98 the old publication block is written as zeros of each version's sizes,
    // followed by 2, 8 and 16 zeros. Version317 expects the later settings at their defaults, so
    // none of these values is taken.
    if (!V.Avant(3, 1, 2) && V.Avant(3, 1, 99)) {
        e.Zeros(7 + 3 + 256 + 1 + 3 * 256 + 7 + 21 + 256);
        if (!V.Avant(3, 1, 4)) e.Zeros(7 + 7 + 3 + 16);
        if (!V.Avant(3, 1, 6)) e.Zeros(6);
        e.Entier(2);
        e.Entier(8);
        e.Zeros(16);
    }
    if (!V.Avant(4, 0, 5)) {
        e.Octet(1);
        e.Octet(2);
        e.Entier(9);
    }
    if (!V.Avant(4, 0, 7) && V.Avant(4, 0, 99)) e.Octet(0xEE);
    // From 4.0.99 the site parameters hold bytes 100..135, which lets Version504And605 check the
    // first and last byte. They are followed by the reserved fields and 0x80010b00.
    if (!V.Avant(4, 0, 99)) {
        for (std::uint8_t i = 0; i < 36; ++i)
            e.Octet(static_cast<std::uint8_t>(i + 100));
        e.Octet(5);
        e.Texte("reserve");
        e.Entier(6);
        e.DateHeure(7);
        e.Octet(1);
    }
    // The export block exists from 5.0.4; its last flag only from 6.0.5, and before that it reads
    // as 1. 0x80010d00 and 0x80010e00 follow from 5.0.6 and 5.0.99.
    if (!V.Avant(5, 0, 4)) {
        e.Texte("export.xml");
        e.Octet(1);
        e.Octet(3);
        e.DateHeure(0.5);
        e.Entier(24);
        if (!V.Avant(6, 0, 5)) e.Octet(0);
    }
    if (!V.Avant(5, 0, 6)) e.Octet(1);
    if (!V.Avant(5, 0, 99)) e.Octet(1);
    // The end marker is written for every version. Its absence is only reported for a block of the
    // program's version.
    e.ChaineCourte(3, "FIN");
    return std::move(e.Octets);
}

class Preferences : public essai_parametres::TEssaiParametres {
  protected:
    // Network base 0 is pointed at the fixture's base, so that reading and writing act on the
    // version it holds.
    void SetUp() override {
        TEssaiParametres::SetUp();
        DefinirNetBaseZero(&base);
    }
    void TearDown() override {
        // The table counters are global and would otherwise carry one test's values into the next.
        // Base 0 is cleared before the fixture's base is destroyed.
        CompteursTables().fill(0);
        DefinirNetBaseZero(nullptr);
        TEssaiParametres::TearDown();
    }
    // The base file name DEMO.SMP gives the default HTML name ending in
    // "Dossier_HTML\DEMO\index.htm" that several tests expect.
    void Lire(const Octets& bloc) { LirePreferences(bloc.data(), bloc.size(), &base, "C:\\Bases\\DEMO.SMP"); }

    TVelNetBase base;
};

// Every field is set away from its default, so that a field lost by the writer or the reader makes
// the round trip differ.
TEST_F(Preferences, WrittenAt6072ReadsBackTheSame) {
    TParametresBase& pb = ParametresBase();
    TVariablesParametres& v = VariablesParametres();
    Grille().PlacesParJour = 24;
    Grille().HeuresParJour = 6;
    Grille().PlacesParHeure = 4;
    CalculerLibellesHeures(0, 0, {}, "07h45", false);
    DefinirLibelleHeure(0, 5, "x", true);
    pb.DefinirJoursOuvres(0x7C);
    pb.PremiereDate = 45544.0;
    pb.SemainesPassees.Inclure(4);
    pb.NomFichierHTML = "C:\\Web\\index.htm";
    pb.AjoutSemainesRessources = 1;
    pb.Option0700 = 1;
    pb.Option0b00 = 1;
    pb.Option0d00 = 1;
    pb.OptionCFA = 1;
    pb.Sauvegarde.Dossier = "S";
    pb.Sauvegarde.Prochaine = 45600.5;
    pb.Archivage.Intervalle = 3;
    pb.Archivage.Prochaine = 45601.0;
    pb.Export.Texte = "x.xml";
    pb.Export.Nombre = 4;
    pb.Export.Dernier = 0;
    v.NomEtablissement = "Coll\xE8ge";
    v.VolumeAnnuel = false;
    v.Entiers = {1, 0, 3, 0, 0, 0, 7, 8, 9, 10, 11, 12};  // 0x80010202, 0204..0206 are not stored
    v.Places = {11, 12, 13};
    v.Octet0304 = 1;
    v.Effectifs0500 = true;
    v.Effectifs0600 = true;
    v.Octet0800 = 3;
    v.Entier0900 = 77;
    // Window 2..5 with length 2 is kept as is by the normalisation for 24 places a day. That is
    // why offsets 34..40 are expected to hold 1, 2, 5, 2.
    const TParametresStatuts statuts{true, 2, 5, 2, 17};  // kept by the normalisation of a 24-place day
    AffecterParametresStatuts(statuts);
    StatutsPreferences().OctetConserve = 5;
    TParametresSitesBloc sites{};
    sites[0] = 1;
    sites[2] = 0x77;
    sites[16] = 9;
    PrendreParametresSitesPreferences(sites.data());
    BlocTests()[19] = 0xAB;
    for (int i = 0; i < kNombreTablesReplique; ++i)
        CompteursTables()[static_cast<std::size_t>(i)] = 500 + i;

    // Writing sets the base's version to the program's own, 6.x.7 here.
    const Octets bloc = EcrirePreferences(&base);
    EXPECT_EQ(base.Version.Majeur, 6u);
    EXPECT_EQ(base.Version.Release, 7u);
    // The expected size follows the layout. 24 places give 24 * 18 label bytes. Each text takes 4
    // bytes plus its length: 16 for the HTML name, 1 for "S", 0 for the empty archive folder and 5
    // for "x.xml".
    ASSERT_EQ(bloc.size(), 64u + 28 + 8 + 7 + 20 + 24 * 18 + 168 + 1 + 4 + 16 + 1 + 256 + 1 + 4 + 4 + 1 + 8 +
                               1 + 8 + 4 + 4 + 8 + 1 + 1 + 4 + 36 + 1 + 4 + 4 + 8 + 1 + 4 + 5 + 1 + 1 + 8 +
                               4 + 1 + 1 + 1 + 4);
    // The build at offset 22 is the program's, 2.
    EXPECT_EQ(DecoderFixe16(bloc.data() + 22), 2u);
    EXPECT_EQ(DecoderFixe16(bloc.data() + 12), 0x7Cu);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(DecoderFixe16(bloc.data() + 34 + 2 * i), (std::array<unsigned, 4>{1, 2, 5, 2}[i]));
    EXPECT_EQ(DecoderFixe16(bloc.data() + 46), 5u);
    const TVariablesParametres ecrites = v;
    const auto tableau = *LibellesHeures();
    const auto compteurs = CompteursTables();
    // Parameters and counters are reset before reading, so a value found afterwards can only have
    // come from the block.
    const Octets relu = [&] {
        essai_parametres::RemettreParametres();
        CompteursTables().fill(0);
        Lire(bloc);
        return EcrirePreferences(&base);
    }();
    // Writing, reading and writing again gives the same bytes, the same rule the fuzz target
    // checks.
    EXPECT_EQ(relu, bloc);
    EXPECT_FALSE(FinPreferencesManquante());
    const TParametresStatuts& relus = ParametresStatuts();
    EXPECT_TRUE(relus.StatutFenetre);
    EXPECT_EQ(relus.PremierePlaceFenetre, 2);
    EXPECT_EQ(relus.DernierePlaceFenetre, 5);
    EXPECT_EQ(relus.LongueurFenetre, 2);
    EXPECT_EQ(relus.Valeur0004, 17);
    EXPECT_EQ(ObtenirSites().GestionSitesActive(), 1);
    EXPECT_EQ(ObtenirSites().Parametres().Moments[1].Place, 9);
    EXPECT_EQ(SitesPreferences(), sites);
    EXPECT_EQ(v.Entiers, ecrites.Entiers);
    EXPECT_EQ(v.Places, ecrites.Places);
    EXPECT_EQ(v.NomEtablissement, "Coll\xE8ge");
    EXPECT_FALSE(v.VolumeAnnuel);
    EXPECT_EQ(v.Entier0900, 77);
    EXPECT_EQ(pb.GetJoursOuvres(), 0x7C);
    EXPECT_EQ(Grille().PlacesParJour, 24);
    EXPECT_EQ(Grille().PlacesParHeure, 4);
    EXPECT_EQ(Grille().PlacesParSemaine, 24 * 5);
    EXPECT_EQ(PlacesParSemaine(), 120);
    EXPECT_EQ(pb.PremiereDate, 45544.0);
    EXPECT_EQ(pb.Export.Texte, "x.xml");
    EXPECT_EQ(pb.Export.Dernier, 0);
    EXPECT_EQ(pb.Archivage.Intervalle, 3);
    EXPECT_EQ(LibelleHeure(0, 0), "07h45");
    EXPECT_EQ(LibelleHeure(0, 5), "x");
    for (int i = 0; i < 24; ++i)
        for (int m = 0; m < 2; ++m)
            EXPECT_EQ(LibelleHeure(m, i),
                      tableau[static_cast<std::size_t>(m)][static_cast<std::size_t>(i)].Libelle());
    EXPECT_EQ(CompteursTables(), compteurs);
    EXPECT_FALSE(pb.Local);
    // The flag is clear after reading a block of the program's version; Version2080 and the 6.0.5
    // block expect it set.
    EXPECT_FALSE(base.AEtat(EB_SansErreurFichiers));

    // A block of the program's version without its end marker is noted.
    Octets sansFin(bloc.begin(), bloc.end() - 4);
    // Dropping the 4 bytes of "FIN", or changing its last character, is noted only because the
    // block is of the program's version.
    Lire(sansFin);
    EXPECT_TRUE(FinPreferencesManquante());
    Octets autreFin = bloc;
    autreFin.back() = 'X';
    Lire(autreFin);
    EXPECT_TRUE(FinPreferencesManquante());
}

// Mot12 = 7 stands where older headers kept the value that becomes Entiers[0] = 7 * 52.
TEST_F(Preferences, Version2080) {
    const Octets bloc = Bloc({2, 0, 80, 0}, 0, 7);
    Lire(bloc);
    TParametresBase& pb = ParametresBase();
    TVariablesParametres& v = VariablesParametres();
    EXPECT_EQ(base.Version.Majeur, 2u);
    EXPECT_EQ(base.Version.Release, 80u);
    EXPECT_EQ(v.Entiers[0], 7 * 52);
    EXPECT_TRUE(v.VolumeAnnuel);
    EXPECT_EQ(v.Entiers[0x03 - 1], 12);  // before 2.0.104: the default
    EXPECT_EQ(v.Entiers[0x09 - 1], 3500);
    // Before 3.0.0 the working days are the default 126, six days. This gives 20 * 6 = 120 places
    // a week.
    EXPECT_EQ(pb.GetJoursOuvres(), 126);  // before 3.0.0: the default
    EXPECT_EQ(Grille().JoursOuvres, 6);
    EXPECT_EQ(Grille().PlacesParSemaine, 120);
    EXPECT_EQ(pb.PremiereDate, kPremiereDate);
    TypeDomaineHebdomadaire trois;
    for (int s = 1; s <= 3; ++s)
        trois.Inclure(s);
    EXPECT_EQ(pb.SemainesPassees, trois);
    EXPECT_EQ(LibelleHeure(0, 0), "08h00");
    EXPECT_EQ(LibelleHeure(1, 19), "18h00");
    // The label flags were all written as 0. The Marque1 and Marque2 checks show the reader
    // rebuilding them.
    EXPECT_TRUE(EntreeLibelle(0, 2)->Marque1());
    EXPECT_FALSE(EntreeLibelle(0, 3)->Marque1());
    EXPECT_TRUE(EntreeLibelle(1, 1)->Marque2());  // copied from the start of place 2
    EXPECT_EQ(CompteursTables(), (std::array<std::int32_t, kNombreTablesReplique>{}));
    EXPECT_EQ(StatutsPreferences().Statut0004, 29);
    EXPECT_EQ(pb.NomFichierHTML, plateforme::DossierProgramme() + "Dossier_HTML\\DEMO\\index.htm");
    EXPECT_EQ(v.NomEtablissement, "ETABLISSEMENT");
    EXPECT_TRUE(base.AEtat(EB_SansErreurFichiers));
    EXPECT_FALSE(FinPreferencesManquante());
}

TEST_F(Preferences, Version304) {
    Lire(Bloc({3, 0, 4, 0}, 0x1F));
    TParametresBase& pb = ParametresBase();
    TVariablesParametres& v = VariablesParametres();
    // 0x1F sets bits 0..4, which in the old layout mean days 1..5. In the current layout, bit d,
    // that is 0x3E.
    EXPECT_EQ(pb.GetJoursOuvres(), 0x3E);  // old layout: bit d - 1 for day d
    EXPECT_EQ(v.Entiers[0], 100);
    EXPECT_FALSE(v.VolumeAnnuel);
    EXPECT_EQ(v.Entiers[0x0c - 1], 212);
    EXPECT_EQ(v.Entiers[0x08 - 1], 208);
    EXPECT_EQ(v.Entiers[0x07 - 1], 207);
    EXPECT_EQ(StatutsPreferences().AnciennesValeurs, (std::array<std::int32_t, 2>{70, 71}));
    EXPECT_EQ(StatutsPreferences().Places, (std::array<std::uint16_t, 4>{5, 6, 7, 8}));
    EXPECT_EQ(StatutsPreferences().OctetConserve, 9);
    EXPECT_EQ(v.Places[0], 10);
    EXPECT_EQ(v.Places[1], 3);
    EXPECT_EQ(v.Places[2], 0);  // before 3.0.5
    EXPECT_FALSE(v.Effectifs0500);
    EXPECT_TRUE(v.Effectifs0600);
    // The 25 stored counters map as: stored 0..3 to current 0..3, stored 4 dropped, stored 5 to
    // current 8, stored 16 to 26, stored 17 to 25, and stored 24 to 35. Current 4 and 41 stay
    // zero.
    const auto& c = CompteursTables();
    EXPECT_EQ(c[0], 1000);
    EXPECT_EQ(c[3], 1003);
    EXPECT_EQ(c[8], 1005);  // entry 4 dropped
    EXPECT_EQ(c[26], 1016);
    EXPECT_EQ(c[25], 1017);
    EXPECT_EQ(c[35], 1024);
    EXPECT_EQ(c[4], 0);
    EXPECT_EQ(c[41], 0);
    EXPECT_EQ(StatutsPreferences().Statut0004, 29);
    EXPECT_EQ(pb.NomFichierHTML, plateforme::DossierProgramme() + "Dossier_HTML\\DEMO\\index.htm");
    EXPECT_EQ(v.NomEtablissement, "ETABLISSEMENT");
}

TEST_F(Preferences, Version317WithTheOldPublicationBlock) {
    // 0x3F is days 1..6 in the old layout, which becomes 0x7E.
    Lire(Bloc({3, 1, 7, 3}, 0x3F));
    TParametresBase& pb = ParametresBase();
    TVariablesParametres& v = VariablesParametres();
    EXPECT_EQ(base.Version.Build, 3u);
    EXPECT_EQ(pb.GetJoursOuvres(), 0x7E);
    EXPECT_EQ(BlocTests()[0], 1);
    EXPECT_EQ(BlocTests()[19], 20);
    // With 29 records, stored entry 16 is dropped and entries 17 and 18 swap places relative to
    // 3.0.4: 17 goes to current 26 and 18 goes to 23.
    const auto& c = CompteursTables();
    EXPECT_EQ(c[17], 1012);
    EXPECT_EQ(c[26], 1017);  // entry 16 dropped
    EXPECT_EQ(c[23], 1018);
    EXPECT_EQ(c[34], 1027);
    EXPECT_EQ(c[35], 1028);
    EXPECT_EQ(StatutsPreferences().Statut0004, 31);
    EXPECT_EQ(pb.NomFichierHTML, "C:\\Web\\base.htm");
    EXPECT_EQ(v.NomEtablissement,
              "Lyc\xE9"
              "e Test");
    EXPECT_EQ(pb.Sauvegarde.Intervalle, 1);
    EXPECT_EQ(pb.Sauvegarde.Dossier, "D:\\Sauvegardes");
    EXPECT_EQ(pb.Archivage.Dossier, "D:\\Archives");
    EXPECT_EQ(pb.Archivage.Intervalle, 7);
    // Read after the old publication block: the defaults before 4.0.5.
    EXPECT_EQ(pb.Option0700, 0);
    EXPECT_EQ(v.Entier0900, 5);
    EXPECT_EQ(StatutsPreferences().AnciennesValeurs, (std::array<std::int32_t, 2>{}));
}

TEST_F(Preferences, Version405) {
    Lire(Bloc({4, 0, 5, 0}, 0x1F));
    TVariablesParametres& v = VariablesParametres();
    const auto& c = CompteursTables();
    // With 35 records, stored 4 goes to current 5 and stored 7 is dropped, so current 8 takes
    // stored 8.
    EXPECT_EQ(c[5], 1004);
    EXPECT_EQ(c[7], 1006);
    EXPECT_EQ(c[8], 1008);  // entry 7 dropped
    EXPECT_EQ(c[22], 1019);
    EXPECT_EQ(c[38], 1034);
    EXPECT_EQ(c[4], 0);
    EXPECT_TRUE(v.Effectifs0500);
    EXPECT_FALSE(v.Effectifs0600);
    EXPECT_EQ(ParametresBase().Option0700, 1);
    EXPECT_EQ(v.Octet0800, 2);
    EXPECT_EQ(v.Entier0900, 9);
}

TEST_F(Preferences, Version4050) {
    // Site parameters left by another base: a base before 4.0.99 carries none and gets the defaults.
    TParametresSitesBloc autres{};
    autres[0] = 1;
    PrendreParametresSitesPreferences(autres.data());
    ASSERT_EQ(ObtenirSites().GestionSitesActive(), 1);
    Lire(Bloc({4, 0, 50, 0}, 0x3F));
    TParametresBase& pb = ParametresBase();
    EXPECT_EQ(pb.GetJoursOuvres(), 0x7E);  // Monday to Saturday
    const auto& c = CompteursTables();
    EXPECT_EQ(c[4], 1004);
    EXPECT_EQ(c[8], 1009);  // entry 8 dropped
    EXPECT_EQ(c[38], 1035);
    EXPECT_EQ(pb.AjoutSemainesRessources, 1);
    EXPECT_EQ(VariablesParametres().Entier0900, 9);
    EXPECT_EQ(ObtenirSites().Parametres(), ParametresSitesParDefaut(Grille().PlacesParJour));
    EXPECT_EQ(pb.Option0b00, 0);
}

TEST_F(Preferences, Version504And605) {
    // From 4.0.99 the working-day word is in the current layout, so 0x3E is kept as stored.
    Lire(Bloc({5, 0, 4, 0}, 0x3E));
    TParametresBase& pb = ParametresBase();
    EXPECT_EQ(pb.GetJoursOuvres(), 0x3E);  // as stored
    EXPECT_EQ(CompteursTables()[41], 1041);
    EXPECT_EQ(SitesPreferences()[0], 100);
    EXPECT_EQ(SitesPreferences()[35], 135);
    EXPECT_EQ(pb.Option0b00, 1);
    EXPECT_EQ(pb.Export.Texte, "export.xml");
    EXPECT_EQ(pb.Export.Drapeau, 1);
    EXPECT_EQ(pb.Export.Octet, 3);
    EXPECT_EQ(pb.Export.Nombre, 24);
    EXPECT_EQ(pb.Export.Dernier, 1);  // before 6.0.5
    EXPECT_EQ(pb.Option0d00, 0);
    EXPECT_EQ(pb.OptionCFA, 0);

    // The same fixture reads a 6.0.5 block straight after, so the fields that 6.0.5 adds must
    // overwrite the 5.0.4 defaults.
    Lire(Bloc({6, 0, 5, 1}, 0x3E));
    EXPECT_EQ(pb.Export.Dernier, 0);
    EXPECT_EQ(pb.Option0d00, 1);
    EXPECT_EQ(pb.OptionCFA, 1);
    EXPECT_EQ(base.Version.Build, 1u);
    EXPECT_TRUE(base.AEtat(EB_SansErreurFichiers));  // before 6.0.7
    EXPECT_FALSE(FinPreferencesManquante());         // not the program's version
}

TEST_F(Preferences, ShortAndHostileBlocks) {
    // Under 64 bytes: the header and the grid keep their defaults.
    const Octets court(40, 0xFF);
    Lire(court);
    EXPECT_EQ(Grille().PlacesParJour, 20);
    EXPECT_EQ(ParametresBase().GetJoursOuvres(), 126);
    EXPECT_EQ(VariablesParametres().Entiers[0x07 - 1], 18450);
    EXPECT_EQ(ParametresBase().NomFichierHTML,
              plateforme::DossierProgramme() + "Dossier_HTML\\DEMO\\index.htm");
    // An empty block must also read without fault.
    Lire({});

    // A grid out of range is kept within the label block; a text longer than the block stops the reading.
    Octets bloc = Bloc({6, 0, 7, 2}, 0x3E);
    // 1000 places per day is clamped to 144, and 0 hours per day to 1. With 144 places the reader
    // takes far more label bytes than the 20 places written, so it never reaches "FIN".
    EncoderFixe16(bloc.data() + 6, 1000);
    EncoderFixe16(bloc.data() + 10, 0);
    Lire(bloc);
    EXPECT_EQ(Grille().PlacesParJour, 144);
    EXPECT_EQ(Grille().HeuresParJour, 1);
    EXPECT_TRUE(FinPreferencesManquante());

    Octets hostile = Bloc({6, 0, 7, 2}, 0x3E);
    // The HTML text length follows the header, the seven integers, the date, the weeks, the test
    // block, 20 label pairs, the counters and status 0x80030004. 15 is the length of
    // "C:\Web\base.htm".
    const std::size_t html = 64 + 28 + 8 + 7 + 20 + 20 * 18 + 168 + 1;
    ASSERT_EQ(DecoderFixe32(hostile.data() + html), 15u);
    // A length beyond the bytes left stops the reading. The HTML name and the establishment name
    // keep their defaults.
    EncoderFixe32(hostile.data() + html, 0x7FFFFFF0u);
    Lire(hostile);
    EXPECT_EQ(ParametresBase().NomFichierHTML,
              plateforme::DossierProgramme() + "Dossier_HTML\\DEMO\\index.htm");
    EXPECT_EQ(VariablesParametres().NomEtablissement, "ETABLISSEMENT");
    EXPECT_TRUE(FinPreferencesManquante());
    EXPECT_FALSE(ParametresBase().Local);
}

// An empty or blank HTML file name read from a block gets the default built from the base file's name.
TEST_F(Preferences, EmptyHtmlNameGetsItsDefault) {
    // An empty name and a blank name both get the default. The trailing blanks of "EDT 2024  " are
    // removed from the file name.
    for (const char* nom : {"", "   "}) {
        ParametresBase().NomFichierHTML = nom;
        const Octets bloc = EcrirePreferences(&base);
        ParametresBase().NomFichierHTML = "x";
        LirePreferences(bloc.data(), bloc.size(), &base, "C:\\Bases\\EDT 2024  .SMP");
        EXPECT_EQ(ParametresBase().NomFichierHTML,
                  plateforme::DossierProgramme() + "Dossier_HTML\\EDT 2024\\index.htm");
        EXPECT_FALSE(FinPreferencesManquante());
    }
}

// The status parameters read go to the statuses, normalised for the block's grid (20 places a day, 2 an
// hour): the stored length 8 does not fit the window 6..7. What is written is what the statuses hold.
TEST_F(Preferences, TheStatusParametersGoThroughTheStatuses) {
    // The stored window is 6..7 with length 8, and the length cannot fit, so the normalisation
    // keeps 6..7 with length 1. The raw values remain in StatutsPreferences.
    Lire(Bloc({6, 0, 7, 2}, 0x3E));
    const TParametresStatuts& s = ParametresStatuts();
    EXPECT_TRUE(s.StatutFenetre);
    EXPECT_EQ(s.PremierePlaceFenetre, 6);
    EXPECT_EQ(s.DernierePlaceFenetre, 7);
    EXPECT_EQ(s.LongueurFenetre, 1);
    EXPECT_EQ(StatutsPreferences().Places, (std::array<std::uint16_t, 4>{5, 6, 7, 8}));  // as read
    // What is written is what the statuses hold: a false window flag goes out as 0.
    AffecterParametresStatuts({false, 3, 9, 4, 29});
    const Octets bloc = EcrirePreferences(&base);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(DecoderFixe16(bloc.data() + 34 + 2 * i), (std::array<unsigned, 4>{0, 3, 9, 4}[i]));
}

// A block without a usable header (empty, shorter than the header, of major version 1) still normalises the
// status window, against the grid in force: the window of a fresh process (all zero) never survives a read,
// and the block then written reads back to itself.
TEST_F(Preferences, EveryReadNormalisesTheStatusWindow) {
    const Octets v1 = Bloc({1, 0, 0, 0}, 0x3E);
    const struct {
        const char* Nom;
        Octets Bloc;
    } cas[] = {{"empty", {}}, {"63 zero bytes", Octets(63, 0)}, {"version 1.0.0", v1}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        // An all-zero window stands for a fresh process. Every read must still leave a first place
        // below the last and a length of at least 1.
        AffecterParametresStatuts({});
        Lire(c.Bloc);
        const TParametresStatuts& s = ParametresStatuts();
        EXPECT_LT(s.PremierePlaceFenetre, s.DernierePlaceFenetre);
        EXPECT_GE(s.LongueurFenetre, 1);
        const Octets ecrit = EcrirePreferences(&base);
        LirePreferences(ecrit.data(), ecrit.size(), &base, "FUZZ.SMP");
        EXPECT_EQ(EcrirePreferences(&base), ecrit);
    }
}

}  // namespace
