// The base parameters and the family 01 variables: setters that compare first, the annual volume, the passed
// weeks, the weeks to process, the records of the settings, the clock and the family 01 executor.
#include "timetable/parameters/parametres_base.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "clientserver/codec/horloge.h"
#include "platform/heure_locale.h"
#include "timetable/parameters/essai_parametres_test.h"
#include "timetable/parameters/parametres_utilisateur.h"

// The server-pushed request executor (base/requete_parametres.h, whose family constants share names with the
// operation-code header's).
bool ExecuterRequeteParametres(uint32_t Code, uint32_t Parametre, uint32_t Taille, const uint8_t* Donnees);

namespace {

using essai_parametres::TEssaiParametres;

// Builds the domain of weeks De to A inclusive; it is empty when De > A.
TypeDomaineHebdomadaire Semaines(int De, int A) {
    TypeDomaineHebdomadaire d;
    for (int s = De; s <= A; ++s)
        d.Inclure(s);
    return d;
}

// Signaux, the list of pushed codes, and Maintenant, the clock the tests set, are used through
// this fixture's base TEssaiParametres.
class ParametresBase_ : public TEssaiParametres {};

// Every setter is given its current value and must answer False. DefinirParametreEntier refuses
// 0x80010300 because that is not an Int32 code. Signaux stays empty and Modifie false. Then three
// real changes each answer True and push their code in call order.
TEST_F(ParametresBase_, UnchangedValuesAnswerFalseAndPushNothing) {
    TParametresBase& pb = ParametresBase();
    TVariablesParametres& v = VariablesParametres();
    // 0.5 / 86400000 of a day is half a millisecond, which is inside the one-millisecond tolerance
    // of DatesEgales.
    EXPECT_FALSE(pb.DefinirPremiereDate(pb.PremiereDate + 0.5 / 86400000.0, false));
    EXPECT_FALSE(pb.DefinirSemainesPassees({}, false));
    EXPECT_FALSE(pb.DefinirOption0700(0, false));
    EXPECT_FALSE(pb.DefinirExport(TExport{}, false));
    EXPECT_FALSE(pb.DefinirSauvegarde(pb.Sauvegarde, false));
    EXPECT_FALSE(pb.DefinirArchivage(pb.Archivage, false));
    // False here shows the fixture's working days already equal 126.
    EXPECT_FALSE(pb.DefinirJoursOuvres(126));
    EXPECT_FALSE(DefinirNomEtablissement("ETABLISSEMENT", false));
    EXPECT_FALSE(DefinirVolumeAnnuel(true, false));
    EXPECT_FALSE(DefinirParametreEntier(0x80010207u, 18450, false));
    EXPECT_FALSE(DefinirParametrePlace(0x80010301u, 0, false));
    EXPECT_FALSE(DefinirParametreOctet(0x80010500u, 0, false));
    EXPECT_FALSE(DefinirParametreEntier(0x80010300u, 1, false));  // not an Int32 code
    EXPECT_TRUE(Signaux.empty());
    EXPECT_FALSE(pb.Modifie);

    EXPECT_TRUE(DefinirParametreEntier(0x8001020bu, 1, false));
    EXPECT_EQ(ParametreEntier(0x8001020bu), 1);
    EXPECT_TRUE(DefinirParametrePlace(0x80010302u, 9, false));
    EXPECT_EQ(v.Places[2], 9);
    EXPECT_TRUE(pb.DefinirOption0d00(1, false));
    EXPECT_TRUE(pb.Modifie);
    EXPECT_EQ(Signaux, (std::vector<TypeCodeTraitement>{0x8001020bu, 0x80010302u, kCodeOption0d00}));
}

// With the annual switch on, a weekly 10 becomes 520 (10 × 52), and switching back gives 10 again.
// An annual 25 switched off becomes 0, because 25 / 52 truncates to 0.
TEST_F(ParametresBase_, AnnualVolumeMultipliesAndDividesBy52) {
    TVariablesParametres& v = VariablesParametres();
    ASSERT_TRUE(DefinirVolumeAnnuel(false, false));
    ASSERT_TRUE(DefinirParametreEntier(0x80010201u, 10, false));
    EXPECT_TRUE(DefinirVolumeAnnuel(true, false));
    EXPECT_EQ(v.Entiers[0], 520);
    EXPECT_TRUE(DefinirVolumeAnnuel(false, false));
    EXPECT_EQ(v.Entiers[0], 10);
    ASSERT_TRUE(DefinirVolumeAnnuel(true, false));
    ASSERT_TRUE(DefinirParametreEntier(0x80010201u, 25, false));
    EXPECT_TRUE(DefinirVolumeAnnuel(false, false));
    EXPECT_EQ(v.Entiers[0], 0);
}

TEST_F(ParametresBase_, FirstDateEmptiesThePassedWeeks) {
    TParametresBase& pb = ParametresBase();
    ASSERT_TRUE(pb.DefinirSemainesPassees(Semaines(1, 3), false));
    // The local branch empties weeks 1 to 3, and DerniereDate is then 364 days later.
    EXPECT_TRUE(pb.DefinirPremiereDate(45544.0, false));
    EXPECT_TRUE(pb.SemainesPassees.EstVide());
    EXPECT_EQ(pb.DerniereDate(), 45544.0 + 364);
    // Pushed by the server (or read from a base).
    const std::uint8_t date[8] = {0, 0, 0, 0, 0, 0xC3, 0xE5, 0x40};  // 44568.0
    // The executor sets Local only around the setter, so it is false again once the date is
    // stored.
    EXPECT_TRUE(ExecuterRequeteParametresBase(kCodePremiereDate, 0, 8, date));
    EXPECT_EQ(pb.PremiereDate, 44568.0);
    EXPECT_FALSE(pb.Local);
}

TEST_F(ParametresBase_, MettreAJourSemainesPassees) {
    TParametresBase& pb = ParametresBase();
    pb.PremiereDate = 45537.0;
    // The day offset 14.25 falls in week 3 when the first week counts as 1, so n = 3 and weeks 0,
    // 1 and 2 are added.
    Maintenant = 45537.0 + 14 + 0.25;  // first day of week 3
    pb.MettreAJourSemainesPassees();
    TypeDomaineHebdomadaire attendu = Semaines(1, 2);
    attendu.Inclure(0);
    EXPECT_EQ(pb.SemainesPassees, attendu);
    Maintenant = 45537.0 - 3;  // before the year: nothing
    // The method only adds weeks, so the set is emptied by hand to check that a date before the
    // year adds none.
    pb.SemainesPassees = {};
    pb.MettreAJourSemainesPassees();
    EXPECT_TRUE(pb.SemainesPassees.EstVide());
    // Week 61 is capped at 53, which adds weeks 0 to 52; NombreSemaines reports 52 for that set
    // and week 53 is absent.
    Maintenant = 45537.0 + 7 * 60;  // week 61: weeks 0 to 52
    pb.MettreAJourSemainesPassees();
    EXPECT_EQ(TMethodesDomaine::NombreSemaines(pb.SemainesPassees), 52);
    EXPECT_TRUE(pb.SemainesPassees.Contient(0));
    EXPECT_FALSE(pb.SemainesPassees.Contient(53));
}

TEST_F(ParametresBase_, SemainesATraiter) {
    ParametresBase().SemainesPassees = Semaines(1, 10);
    TParametresTraitement t;
    EXPECT_EQ(ParametresUtilisateur().SemainesAffichees, Semaines(1, 52));
    // Own weeks are empty here, so even with true the displayed weeks 1 to 52 are used, minus
    // passed weeks 1 to 10.
    EXPECT_EQ(t.SemainesATraiter(true), Semaines(11, 52));
    t.Semaines = Semaines(5, 20);
    EXPECT_EQ(t.SemainesATraiter(true), Semaines(11, 20));
    // With false, the own weeks 5 to 20 are ignored.
    EXPECT_EQ(t.SemainesATraiter(false), Semaines(11, 52));
    EXPECT_EQ(ParametresUtilisateur().LireOngletCourant(), "MATIERES");
    EXPECT_EQ(ParametresUtilisateur().LireAffichageCourant(), "LISTE");
}

// The per-user settings own their named objects: the objects go with the settings.
TEST_F(ParametresBase_, TheUserSettingsOwnTheirProperties) {
    // Counts its own destruction through the referenced counter, so the test can see that
    // destroying the settings destroyed it.
    struct TCompte : TObject {
        explicit TCompte(int& n) : Detruits(n) {}
        ~TCompte() override { ++Detruits; }
        int& Detruits;
    };
    int detruits = 0;
    {
        TParametresUtilisateur parametres;
        EXPECT_EQ(parametres.Proprietes.Nombre(), 0);
        parametres.Proprietes.Ajouter("Largeur", std::make_unique<TCompte>(detruits));
        // The object added as "Largeur" is found as "LARGEUR".
        EXPECT_NE(parametres.Proprietes.Objet("LARGEUR"), nullptr);
    }
    // Leaving the block destroyed the settings and, with them, their one object.
    EXPECT_EQ(detruits, 1);
}

TEST_F(ParametresBase_, WorkingDaysSetTheGrid) {
    TParametresBase& pb = ParametresBase();
    // A five-day set gives the grid 5 working days and last index 4.
    EXPECT_TRUE(pb.DefinirJoursOuvres(0x7C));
    EXPECT_EQ(Grille().JoursOuvres, 5);
    EXPECT_EQ(Grille().DernierJourOuvre, 4);
    EXPECT_EQ(pb.JourDePlace(20), 3);
    EXPECT_EQ(pb.RangJourOuvre(4), 2);
    // Clearing Modifie also clears the working days' own flag.
    pb.SetModifie(false);
    EXPECT_FALSE(pb.JoursOuvres->Modifie);
    // The family 02 record: one byte.
    const std::uint8_t lundiVendredi[1] = {0x3E};
    // The family 02 code goes through the general executor. A one-byte record sets the days and
    // the grid follows, while an empty record answers False.
    EXPECT_TRUE(ExecuterRequeteParametres(0x80020000u, 0, 1, lundiVendredi));
    EXPECT_EQ(pb.GetJoursOuvres(), 0x3E);
    EXPECT_EQ(Grille().JoursOuvres, 5);
    EXPECT_FALSE(ExecuterRequeteParametres(0x80020000u, 0, 0, lundiVendredi));
}

TEST_F(ParametresBase_, RecordsOfTheSettings) {
    TSauvegarde s;
    s.Dossier = "D:\\Sauvegardes\\DEMO";
    s.Prochaine = 45537.25;
    const auto octets = s.Encoder();
    ASSERT_EQ(octets.size(), 272u);
    // Byte 8 starts the folder's short string, so it holds the folder's length.
    EXPECT_EQ(octets[8], s.Dossier.size());
    EXPECT_TRUE(TSauvegarde::Decoder(octets.data()).Egale(s));
    TArchivage a;
    a.Intervalle = 30;
    ASSERT_EQ(a.Encoder().size(), 288u);
    // The interval is an Int32 at offset 16, so 30 appears in its low byte.
    EXPECT_EQ(a.Encoder()[16], 30);
    EXPECT_TRUE(TArchivage::Decoder(a.Encoder().data()).Egale(a));
    TExport x;
    x.Texte = "export";
    ASSERT_EQ(x.Encoder().size(), 280u);
    // The count is at 272 and the last flag at 276, with their defaults 12 and 1.
    EXPECT_EQ(x.Encoder()[272], 12);
    EXPECT_EQ(x.Encoder()[276], 1);
    EXPECT_TRUE(TExport::Decoder(x.Encoder().data()).Egale(x));

    TParametresBase& pb = ParametresBase();
    EXPECT_TRUE(ExecuterRequeteParametresBase(kCodeExport, 0, 280, x.Encoder().data()));
    EXPECT_EQ(pb.Export.Texte, "export");
    // 271 bytes is one short of the backup record, so the executor refuses it; the full 272 bytes
    // are stored.
    EXPECT_FALSE(ExecuterRequeteParametresBase(kCodeSauvegarde, 0, 271, octets.data()));
    EXPECT_TRUE(ExecuterRequeteParametresBase(kCodeSauvegarde, 0, 272, octets.data()));
    EXPECT_EQ(pb.Sauvegarde.Dossier, s.Dossier);
}

TEST_F(ParametresBase_, DefaultsOfTheSettings) {
    const TSauvegarde s = TParametresBase::SauvegardeParDefaut();
    EXPECT_EQ(s.Actif, 1);
    EXPECT_EQ(s.Intervalle, 4);
    // The backup's next time is now plus its 4-hour interval.
    EXPECT_DOUBLE_EQ(s.Prochaine, Maintenant + 4.0 / 24);
    const TArchivage a = TParametresBase::ArchivageParDefaut();
    EXPECT_EQ(a.Intervalle, 15);
    // The archive is due today at 08:00 when that is after now, and otherwise one day later. At
    // 45537.25, which is 06:00, it is today.
    EXPECT_DOUBLE_EQ(a.Prochaine, 45538.0 + 8.0 / 24);  // 08:00 has passed today
    Maintenant = 45537.25;
    EXPECT_DOUBLE_EQ(TParametresBase::ArchivageParDefaut().Prochaine, 45537.0 + 8.0 / 24);
}

// Now for the parameters is the system's one clock with its milliseconds dropped; the system's is local time
// to the second.
TEST_F(ParametresBase_, TheClockIsTheSystemsToTheSecond) {
    // 0.75 s past noon; MaintenantParametres drops the fraction of a second and gives exactly
    // 45537.5, which the default backup also uses.
    Maintenant = 45537.5 + 0.75 / 86400;
    EXPECT_EQ(MaintenantParametres(), 45537.5);
    EXPECT_DOUBLE_EQ(TParametresBase::SauvegardeParDefaut().Prochaine, 45537.5 + 4.0 / 24);

    // From here the test reads the real clock instead of the one it set.
    DefinirHorlogeDateHeure(nullptr);
    // Read from the clock the program reads (std::time may return a coarser clock, a tick behind it at a
    // second's turn); the parameters' now lies between the two readings taken around it.
    const auto heureLocale = [] {
        // Rebuilds a local date-time to the second from system_clock: the date serial from
        // EncoderDate plus the seconds of the day divided by 86400.
        const std::tm l =
            plateforme::HeureLocale(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
        return EncoderDate(l.tm_year + 1900, l.tm_mon + 1, l.tm_mday) +
               (l.tm_hour * 3600.0 + l.tm_min * 60.0 + l.tm_sec) / 86400.0;
    };
    const TDateHeure avant = heureLocale();
    const TDateHeure maintenant = MaintenantParametres();
    const TDateHeure apres = heureLocale();
    EXPECT_TRUE(avant <= maintenant && maintenant <= apres)
        << TexteDateHeureSecondes(maintenant) << " (" << TexteDateHeureSecondes(avant) << " - "
        << TexteDateHeureSecondes(apres) << ")";
}

TEST_F(ParametresBase_, TheFamilyExecutor) {
    TVariablesParametres& v = VariablesParametres();
    const std::uint8_t nom[6] = {4, 'I', 'U', 'T', 'A', 0};
    // A short string whose length byte is 4 gives "IUTA".
    EXPECT_TRUE(ExecuterRequeteParametres(0x80010002u, 0, 6, nom));
    EXPECT_EQ(v.NomEtablissement, "IUTA");
    const std::uint8_t hostile[3] = {200, 'X', 'Y'};
    // The length byte announces 200 but only two characters follow, so the name is cut to "XY".
    EXPECT_TRUE(ExecuterRequeteParametres(0x80010002u, 0, 3, hostile));
    EXPECT_EQ(v.NomEtablissement, "XY");
    const std::uint8_t entier[4] = {0x2C, 0x01, 0, 0};
    // Little-endian 0x2C, 0x01 gives 0x012C = 300.
    EXPECT_TRUE(ExecuterRequeteParametres(0x80010209u, 0, 4, entier));
    EXPECT_EQ(ParametreEntier(0x80010209u), 300);
    EXPECT_TRUE(ExecuterRequeteParametres(0x80010900u, 0, 4, entier));
    EXPECT_EQ(v.Entier0900, 300);
    // A place code takes its value from Parametre, here 7, with no data at all.
    EXPECT_TRUE(ExecuterRequeteParametres(0x80010300u, 7, 0, nullptr));
    EXPECT_EQ(v.Places[0], 7);
    const std::uint8_t un[1] = {1};
    EXPECT_TRUE(ExecuterRequeteParametres(0x80010600u, 0, 1, un));
    EXPECT_TRUE(v.Effectifs0600);
    EXPECT_TRUE(ExecuterRequeteParametres(0x80010401u, 0, 1, un));
    EXPECT_EQ(ParametresBase().AjoutSemainesRessources, 1);
    EXPECT_TRUE(ExecuterRequeteParametres(0x80010a00u, 0, 1, un));

    // A family 01 code that is not listed answers False and changes nothing.
    const TVariablesParametres avant = v;
    // Family 01 codes outside the executor's list answer False, and the Int32 and place tables
    // stay as they were.
    for (std::uint32_t code : {0x80010003u, 0x80010100u, 0x80010303u, 0x80010f02u, 0x80011000u})
        EXPECT_FALSE(ExecuterRequeteParametres(code, 1, 4, entier)) << std::hex << code;
    EXPECT_EQ(v.Entiers, avant.Entiers);
    EXPECT_EQ(v.Places, avant.Places);
    // A record too short for its code changes nothing.
    EXPECT_TRUE(ExecuterRequeteParametres(0x8001020cu, 0, 3, entier));
    EXPECT_EQ(ParametreEntier(0x8001020cu), 13000);
}

}  // namespace
