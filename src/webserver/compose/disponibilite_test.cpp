// The availability: stretches and half-days computed on a small grid given by hand, then the answer composed
// over a replica in local mode.
#include "webserver/compose/disponibilite.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dataengines/xi/verrou_xi.h"
#include "timetable/calendar/libelles_heures.h"
#include "timetable/courses/relations/essai_relations_test.h"
#include "timetable/parameters/grille.h"
#include "timetable/unavailabilities/indisponibilites.h"
#include "webserver/spacesettings/sources_publication.h"
#include "webserver/xml/xml_donnees.h"

namespace {

using TPlages = std::vector<std::pair<std::int32_t, std::int32_t>>;

// 10 places per day. Places 9 and 10 fall on days 0 and 1, so the ranges touching across them stay
// apart. The empty range {4, 3} is dropped, and values at the int32 limits are sorted and kept
// apart without overflow.
TEST(EtirementsSemaine, FusionDesPlages) {
    struct Cas {
        const char* Nom;
        TPlages Plages;
        TPlages Attendu;
    };
    const Cas cas[] = {
        {"separees", {{6, 7}, {0, 2}}, {{0, 2}, {6, 7}}},
        {"qui se touchent", {{0, 2}, {3, 4}}, {{0, 4}}},
        {"qui se touchent a la derniere place du jour", {{5, 8}, {9, 9}}, {{5, 9}}},
        {"qui se touchent d'un jour au suivant", {{5, 9}, {10, 12}}, {{5, 9}, {10, 12}}},
        {"qui se chevauchent", {{0, 3}, {2, 4}, {1, 1}}, {{0, 4}}},
        {"identiques", {{2, 4}, {2, 4}}, {{2, 4}}},
        {"vide", {{4, 3}, {1, 1}}, {{1, 1}}},
        {"aux bornes des nombres",
         {{2147483640, 2147483647}, {-2147483647 - 1, -2147483647 - 1}},
         {{-2147483647 - 1, -2147483647 - 1}, {2147483640, 2147483647}}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(EtirementsSemaine(c.Plages, 10), c.Attendu) << c.Nom;
}

// Builds a week set from the listed weeks.
TypeDomaineHebdomadaire S(std::initializer_list<std::int32_t> Semaines) {
    return essai_relations::Semaines(Semaines);
}

// 10 places a day, Monday to Friday; without lunch break the afternoon starts at place 5.
TCadreDisponibilite Cadre(bool Pause = false) {
    TCadreDisponibilite c;
    c.PlacesParJour = 10;
    // 0x3E sets bits 1 to 5, Monday to Friday, so Monday holds places 0..9 and Tuesday places
    // 10..19.
    c.JoursOuvres = 0x3E;
    c.MidiIndisponibilites = 5;
    c.MidiTravail = 5;
    c.PauseDejeuner = Pause;
    c.DebutPause = 4;  // morning [0, 3], break [4, 5], afternoon [6, 9]
    c.FinPause = 6;
    return c;
}

// The half-days of one day as "I" (unavailable), "P" (partly), "-" (free) for week 3, morning first.
std::string Etat(const TDisponibiliteSemaine& D, std::int32_t Jour, bool Pause) {
    std::string s;
    for (std::int32_t h = kMatin; h <= kApresMidi; ++h) {
        if (h == kMidi && !Pause) continue;
        const TDemiJourDisponibilite& v = D[static_cast<std::size_t>(Jour - 1)][static_cast<std::size_t>(h)];
        // "?" flags a half-day both unavailable and partial in week 3, which no case expects.
        s += v.Indisponible.Contient(3) ? (v.Partiel.Contient(3) ? "?" : "I")
             : v.Partiel.Contient(3)    ? "P"
                                        : "-";
    }
    return s;
}

// Each range is placed in weeks 3 and 4, and week 3 is read. Without the break: morning [0, 4],
// afternoon [5, 9]. Example "autour de midi": {3, 6} meets morning [0, 3] only at place 3, covers
// break [4, 5] and meets afternoon [6, 9] at 6, giving "PIP". Example {9, 11}: Monday's afternoon
// and Tuesday's morning [10, 14] are each met in part.
TEST(CalculerDisponibilite, DemiJournees) {
    struct Cas {
        const char* Nom;
        bool Pause;
        TPlages Plages;
        std::string Lundi, Mardi;
    };
    const Cas cas[] = {
        {"une matinee entiere", false, {{0, 4}}, "I-", "--"},
        {"deux plages qui se touchent", false, {{0, 2}, {3, 4}}, "I-", "--"},
        {"plages qui se touchent a la derniere place", false, {{5, 8}, {9, 9}}, "-I", "--"},
        {"plages qui se chevauchent", false, {{5, 8}, {6, 9}}, "-I", "--"},
        {"la premiere place du matin", false, {{0, 0}}, "P-", "--"},
        {"la derniere place du matin", false, {{4, 4}}, "P-", "--"},
        {"la derniere place du jour", false, {{9, 9}}, "-P", "--"},
        {"de la derniere place du jour au lendemain", false, {{9, 11}}, "-P", "P-"},
        {"la journee et le lendemain matin", false, {{0, 14}}, "II", "I-"},
        {"midi seul", true, {{4, 5}}, "-I-", "---"},
        {"une place de midi", true, {{4, 4}}, "-P-", "---"},
        {"autour de midi", true, {{3, 6}}, "PIP", "---"},
    };
    for (const Cas& c : cas) {
        std::vector<TIndisponibiliteSemaines> indisponibilites;
        for (const auto& [premiere, derniere] : c.Plages)
            indisponibilites.push_back({premiere, derniere, S({3, 4})});
        const TDisponibiliteSemaine d = CalculerDisponibilite(Cadre(c.Pause), indisponibilites, {});
        EXPECT_EQ(Etat(d, 1, c.Pause), c.Lundi) << c.Nom;
        EXPECT_EQ(Etat(d, 2, c.Pause), c.Mardi) << c.Nom;
    }
}

TEST(CalculerDisponibilite, JoursNonOuvresEtRangDesJours) {
    // Tuesday to Saturday: places 0 to 9 are Tuesday's.
    TCadreDisponibilite c = Cadre();
    // 0x7C sets bits 2 to 6: Tuesday has rank 0 (places 0..9) and Saturday rank 4 (places 40..49),
    // so {40, 49} covers all of Saturday.
    c.JoursOuvres = 0x7C;
    const TDisponibiliteSemaine d = CalculerDisponibilite(c, {{0, 4, S({3})}, {40, 49, S({3})}}, {});
    EXPECT_EQ(Etat(d, 1, false), "--");
    EXPECT_EQ(Etat(d, 2, false), "I-");
    EXPECT_EQ(Etat(d, 6, false), "II");
    EXPECT_EQ(Etat(d, 7, false), "--");
}

// Example "a cheval": place 4 with duration 2 occupies [4, 5], which meets morning [0, 4] and
// afternoon [5, 9]. "sur toute la pause" occupies [3, 6] and meets all three half-days with the
// break.
TEST(CalculerDisponibilite, Travail) {
    struct Cas {
        const char* Nom;
        bool Pause;
        std::int32_t Place, Duree;
        std::vector<std::int32_t> DemiJours;  // the half-days of Monday worked in week 3
    };
    const Cas cas[] = {
        {"le matin", false, 1, 2, {kMatin}},
        {"la derniere place du matin", false, 4, 1, {kMatin}},
        {"a cheval", false, 4, 2, {kMatin, kApresMidi}},
        {"la derniere place du jour", false, 9, 1, {kApresMidi}},
        {"pendant la pause", true, 4, 1, {kMidi}},
        {"sur toute la pause", true, 3, 4, {kMatin, kMidi, kApresMidi}},
        {"l'apres-midi", true, 6, 2, {kApresMidi}},
    };
    for (const Cas& c : cas) {
        const TDisponibiliteSemaine d =
            CalculerDisponibilite(Cadre(c.Pause), {}, {{c.Place, c.Duree, S({3})}});
        std::vector<std::int32_t> travail;
        for (std::int32_t h = kMatin; h <= kApresMidi; ++h)
            if (d[0][static_cast<std::size_t>(h)].Travail.Contient(3)) travail.push_back(h);
        EXPECT_EQ(travail, c.DemiJours) << c.Nom;
        // Each course starts on Monday, so no other day may be marked.
        for (std::size_t j = 1; j < 7; ++j)
            for (const auto& h : d[j])
                EXPECT_TRUE(h.Travail.EstVide()) << c.Nom;
    }
    // A course or an unavailability past the last working day's places marks nothing.
    const TDisponibiliteSemaine d =
        CalculerDisponibilite(Cadre(), {{2147483647, 2147483647, S({3})}},
                              {{50, 3, S({3})}, {-1, 2, S({3})}, {2147483647, 2147483647, S({3})}});
    // Places 50 and INT32_MAX lie after Friday's last place 49, and -1 is skipped as negative. The
    // course at INT32_MAX has its last place capped rather than overflowing.
    for (const auto& jour : d)
        for (const auto& h : jour)
            EXPECT_TRUE(h.Travail.EstVide() && h.Indisponible.EstVide() && h.Partiel.EstVide());
}

// The answer over a replica.
class Disponibilite : public essai_relations::TBaseRelations {
  protected:
    void SetUp() override {
        TBaseRelations::SetUp();
        Grille().PlacesParJour = 10;
        // No hour labels: the midday place is then the middle of the day, whatever an earlier test left.
        if (LibellesHeures() != nullptr) {
            // Kept so TearDown can put the labels back for later tests.
            libellesAvant_ = *LibellesHeures();
            *LibellesHeures() = TBlocLibellesHeures{};
        }
    }
    void TearDown() override {
        if (LibellesHeures() != nullptr) *LibellesHeures() = libellesAvant_;
        // The grid goes back to its default so the 10 places do not leak into other tests.
        Grille() = TGrille{};
        TBaseRelations::TearDown();
    }
    // Each row is zeroed, then numbered from 1 in creation order and added to the table. The
    // default kind 1 is the one the answer shows.
    void Indisponibilite(std::uint32_t Ressource_, std::int32_t Premiere, std::int32_t Derniere,
                         const TypeDomaineHebdomadaire& Semaines, std::uint8_t Genre = 1) {
        TypeArticleIndisponibilite* l = VelDisponibiliteRessource::Ligne();
        std::memset(static_cast<void*>(l), 0, sizeof *l);
        l->Numero = ++indisponibilites_;
        l->Genre = Genre;
        l->Proprietaire = Ressource_;
        l->PremierePlace = Premiere;
        l->DernierePlace = Derniere;
        l->Semaines = Semaines;
        EXPECT_TRUE(XiAjouter(VelDisponibiliteRessource::Table));
    }
    // Reads the course by number, sets its place and duration and writes it back; an ASSERT
    // failure stops the test.
    void Placer(std::uint32_t Cours_, std::int32_t Place, std::int32_t Duree) {
        ASSERT_TRUE(XiLireNumero(VelCours::Table, Cours_));
        LigneCours()->Place = Place;
        LigneCours()->Duree = Duree;
        ASSERT_TRUE(XiModifier(VelCours::Table));
    }
    // The answer for Ident, with the base's general data or Generaux.
    static std::string Composer(std::int64_t Ident,
                                const std::optional<TDonneesParametresGeneraux>& Generaux = {}) {
        // The request carries the number as CDATA under NumeroIdentRessource with T="1".
        TDocumentXml requete =
            TXmlDonnees::CreerDocument("<R><NumeroIdentRessource T=\"1\"><![CDATA[" + std::to_string(Ident) +
                                           "]]></NumeroIdentRessource></R>",
                                       "", false);
        TDocumentXml reponse = TXmlDonnees::CreerDocument("<A/>", "", false);
        const TPorteeLectureSeuleXi lectureSeule;  // the composer positions no table
        // With Generaux the explicit lunch break is used; otherwise the replica-view overload
        // supplies the replica's own.
        if (Generaux)
            ComposerDisponibilite(requete->document_element(), reponse->document_element(), *Generaux);
        else
            ComposerDisponibilite(TVueReplique{}, requete->document_element(), reponse->document_element());
        std::ostringstream texte;
        reponse->document_element().print(texte, "", pugi::format_raw);
        return texte.str();
    }
    // A 52-character text of '0' and '1', where position w - 1 stands for week w, matching the
    // week sets in the expected answer.
    static std::string Semaines52(std::initializer_list<std::int32_t> Semaines) {
        std::string s(52, '0');
        for (std::int32_t w : Semaines)
            s[static_cast<std::size_t>(w - 1)] = '1';
        return s;
    }
    // The expected text of one DemiJour, with its three week sets in answer order.
    static std::string DemiJour(std::int32_t G, const char* L, std::initializer_list<std::int32_t> I,
                                std::initializer_list<std::int32_t> P,
                                std::initializer_list<std::int32_t> T) {
        return "<DemiJour G=\"" + std::to_string(G) + "\" L=\"" + L +
               "\"><Indisponibilite T=\"8\"><![CDATA[" + Semaines52(I) +
               "]]></Indisponibilite><PartiellementIndisponible T=\"8\"><![CDATA[" + Semaines52(P) +
               "]]></PartiellementIndisponible><Travail T=\"8\"><![CDATA[" + Semaines52(T) +
               "]]></Travail></DemiJour>";
    }

    std::int32_t indisponibilites_ = 0;
    TBlocLibellesHeures libellesAvant_{};
};

TEST_F(Disponibilite, ReponseDUnEnseignant) {
    const std::uint32_t prof = Ressource(GR_Enseignant);
    const std::uint32_t autre = Ressource(GR_Enseignant);
    Indisponibilite(prof, 0, 4, essai_relations::Semaines({2}));     // Monday morning
    Indisponibilite(prof, 18, 19, essai_relations::Semaines({2}));   // Tuesday's last places
    Indisponibilite(prof, 19, 21, essai_relations::Semaines({5}));   // from Tuesday's last place on
    Indisponibilite(prof, 5, 9, essai_relations::Semaines({2}), 0);  // the other kind: not shown
    Indisponibilite(autre, 0, 9, essai_relations::Semaines({7}));
    // Places 6..7 fall in Monday's afternoon [5, 9]; the relation gives weeks 1 to 3.
    const std::uint32_t c = Cours({});
    Placer(c, 6, 2);
    Relation(prof, c, essai_relations::Semaines({1, 2, 3}));
    const std::uint32_t parent = Cours({.Genre = GC_Parent});
    Placer(parent, 0, 2);
    Relation(prof, parent, essai_relations::Semaines({9}));
    const std::uint32_t nonPlace = Cours({.Etat = 0});
    Placer(nonPlace, 0, 2);
    Relation(prof, nonPlace, essai_relations::Semaines({9}));

    const std::string r = Composer(1);  // the first teacher's external number
    std::string attendu = "<A><ListeJour>";
    const char* jours[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
    for (std::int32_t d = 1; d <= 7; ++d) {
        // Sunday is closed at once since it carries no half-days.
        attendu += "<Jour G=\"" + std::to_string(d) + "\" L=\"" + jours[d - 1] + (d == 7 ? "\"/>" : "\">");
        if (d == 7) break;  // not a working day: no half-days
        // {18, 19} in week 2 and {19, 21} in week 5 meet Tuesday's afternoon [15, 19] without
        // covering it. The second also meets Wednesday's morning [20, 24] in week 5. The parent
        // course, the unplaced one and the other teacher add nothing.
        if (d == 1)
            attendu += DemiJour(0, "Matin", {2}, {}, {}) + DemiJour(2, "ApresMidi", {}, {}, {1, 2, 3});
        else if (d == 2)
            attendu += DemiJour(0, "Matin", {}, {}, {}) + DemiJour(2, "ApresMidi", {}, {2, 5}, {});
        else if (d == 3)
            attendu += DemiJour(0, "Matin", {}, {5}, {}) + DemiJour(2, "ApresMidi", {}, {}, {});
        else if (d <= 6)
            attendu += DemiJour(0, "Matin", {}, {}, {}) + DemiJour(2, "ApresMidi", {}, {}, {});
        attendu += "</Jour>";
    }
    attendu += "</ListeJour></A>";
    EXPECT_EQ(r, attendu);

    // Unknown, missing or negative numbers: nothing.
    EXPECT_EQ(Composer(99), "<A/>");
    EXPECT_EQ(Composer(0), "<A/>");
    EXPECT_EQ(Composer(-1), "<A/>");
}

TEST_F(Disponibilite, PauseDejeuner) {
    const std::uint32_t prof = Ressource(GR_Enseignant);
    // With the break set to 4..6 the lunch half-day is [4, 5], which {4, 5} covers in week 1.
    Indisponibilite(prof, 4, 5, essai_relations::Semaines({1}));
    TDonneesParametresGeneraux g;
    g.PauseDejeuneDefinie = true;
    g.PauseOption1 = true;
    g.DebPauseDejeune = 4;
    g.FinPauseDejeune = 6;
    const std::string r = Composer(1, g);
    EXPECT_NE(r.find("<Jour G=\"1\" L=\"lundi\">" + DemiJour(0, "Matin", {}, {}, {}) +
                     DemiJour(1, "Midi", {1}, {}, {}) + DemiJour(2, "ApresMidi", {}, {}, {}) + "</Jour>"),
              std::string::npos)
        << r;
    // Without its first option the break is off: no "Midi".
    g.PauseOption1 = false;
    EXPECT_EQ(Composer(1, g).find("L=\"Midi\""), std::string::npos);
}

}  // namespace
