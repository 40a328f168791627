// One row of every table checked against the record layouts, field by field, at offsets written out by hand
// (not taken from the writer), plus the fresh-base rows and the counters.
#include "constructeur.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "description.h"

namespace basegen {
namespace {

const char* const kDescription = R"(base TEST establishment="École Test" first-date=2024-09-02
civility M name="M."
weighting W value=40000
calendar S name="Semestres"
holiday start=2024-11-01 end=2024-11-02
admission A name="Directe"
country FR code=FRA name="France" name2="République française"
place LY name="Lyon" country=country:FR
family F kind=5 name="Labos"
subfamily SF family=family:F name="Info"
typology T name="Amphi" kind=1 colour=#112233 value=4
subject M code=MATH name="Maths" longname="Mathématiques" colour=#FF0000
curriculum C name="Licence" code=L1
module MO name="Algo" code=ALG
status V name="Vacataire" a=96000 b=64000 c=1 d=12000
site N name="Nord" colour=#000080
travel a=site:DEFAUT b=site:N value=25
teacher P name="PETIT" firstname="Jean" civility=civility:M status=status:V password="pw" service=5200 place=place:LY
diploma D name="L1" code=L1 headcount=60 curriculum=curriculum:C calendar=calendar:S label="Licence"
partition PT diploma=diploma:D name="TD"
part G partition=partition:PT name="G1" code=G1
option O diploma=diploma:D name="Opt"
room R name="A101" code=A101 seats=30 protected=1 site=site:N user=ABC label="Etage"
family-link element=curriculum:C family=family:F subfamily=subfamily:SF
part-link a=part:G b=option:O value=3
grouping GR name="TPinfo"
course C1 subject=subject:M typology=typology:T weighting=weighting:W weeks=2-12 potential=1-20 day=2 slot=4 duration=3 grouping=grouping:GR memo="Note" site=site:N protected=1 protection-code=ABC resources=teacher:P,room:R
course C2 kind=parent weeks=1-5
course C3 parent=course:C2 weeks=1-5 day=1 slot=0
course-unavailability course=course:C1 kind=0 day=3 from=2 to=5 weeks=1-4
unavailability resource=teacher:P kind=1 day=5 from=10 to=19
contribution K element=module:MO subject=subject:M typology=typology:TD value=24
room-grant room=room:R mode=1 name="MAR"
course-grant course=course:C1 mode=0 name="Profs"
student S name="BERNARD" firstname="Alice" birth=2005-03-14 idtext="e1" code="E001" place=place:LY country=country:FR admission=admission:A
enrolment student=student:S resource=part:G
resource-subject resource=teacher:P subject=subject:M
curriculum-module curriculum=curriculum:C module=module:MO
period resource=part:G contribution=contribution:K calendar=calendar:S period=2 tick=1
)";

class Base : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        TOptionsConstruction options;
        options.nomSiteDefaut = "Site test";
        base_ = new TBaseExemple(ConstruireBase(LireDescription(kDescription), options));
    }
    static void TearDownTestSuite() { delete base_; }

    // Bytes of the record of rank k of table n.
    static const Octets& Article(int table, int rang) { return base_->tables[table].articles.at(rang - 1); }
    static std::int32_t I32(int table, int rang, std::size_t position) {
        const Octets& a = Article(table, rang);
        return static_cast<std::int32_t>(a.at(position) | a.at(position + 1) << 8 | a.at(position + 2) << 16 |
                                         static_cast<std::uint32_t>(a.at(position + 3)) << 24);
    }
    static int U16(int table, int rang, std::size_t position) {
        const Octets& a = Article(table, rang);
        return a.at(position) | a.at(position + 1) << 8;
    }
    static int U8(int table, int rang, std::size_t position) { return Article(table, rang).at(position); }
    static double F64(int table, int rang, std::size_t position) {
        double valeur = 0;
        std::memcpy(&valeur, Article(table, rang).data() + position, 8);
        return valeur;
    }
    // A short string: its length byte, then its characters (CP1252).
    static std::string Txt(int table, int rang, std::size_t position) {
        const Octets& a = Article(table, rang);
        return std::string(reinterpret_cast<const char*>(a.data() + position + 1), a.at(position));
    }
    static std::string Octets7(int table, int rang, std::size_t position) {
        const Octets& a = Article(table, rang);
        return std::string(reinterpret_cast<const char*>(a.data() + position), 7);
    }

    static TBaseExemple* base_;
};

TBaseExemple* Base::base_ = nullptr;

TEST_F(Base, ReferenceTables) {
    EXPECT_EQ(Txt(0, 2, 0), "M.");  // .CIV: blank civility first
    EXPECT_EQ(Txt(0, 1, 0), "");
    EXPECT_EQ(I32(1, 1, 0), 36000);  // .PON: 13 defaults, neutral first
    EXPECT_EQ(I32(1, 13, 0), 72000);
    EXPECT_EQ(I32(1, 14, 0), 40000);
    EXPECT_EQ(Txt(2, 2, 0), "Semestres");  // .CAL
    EXPECT_EQ(Octets7(2, 2, 31), std::string("\xFE\xFF\xFF\xFF\xFF\xFF\x1F", 7));
    EXPECT_EQ(U8(2, 2, 38), 0xFE);  // weeks 1-13
    EXPECT_EQ(U8(2, 2, 39), 0x3F);
    EXPECT_EQ(F64(3, 1, 0), 45597.0);  // .JRF 2024-11-01
    EXPECT_EQ(F64(3, 1, 8), 45598.0);
    EXPECT_EQ(Txt(4, 1, 0), "Directe");  // .MAD
    EXPECT_EQ(Txt(5, 1, 0), "FRA");      // .PAY
    EXPECT_EQ(Txt(5, 1, 4), "France");
    EXPECT_EQ(Txt(5, 1, 35),
              "R\xE9publique fran\xE7"
              "aise");
    EXPECT_EQ(Txt(6, 1, 0), "Lyon");  // .LIE
    EXPECT_EQ(I32(6, 1, 32), 66);
    EXPECT_EQ(U8(8, 1, 0), 5);  // .FMR
    EXPECT_EQ(Txt(8, 1, 1), "Labos");
    EXPECT_EQ(I32(9, 1, 0), 15);  // .SFM
    EXPECT_EQ(Txt(9, 1, 4), "Info");
    EXPECT_EQ(Txt(10, 1, 0), "Aucun");  // .TYP defaults
    EXPECT_EQ(I32(10, 1, 16), static_cast<std::int32_t>(0xFF00000F));
    EXPECT_EQ(I32(10, 1, 20), 2);
    EXPECT_EQ(Txt(10, 5, 0), "Option");
    EXPECT_EQ(U8(10, 5, 24), 3);
    EXPECT_EQ(Txt(10, 6, 0), "Amphi");
    EXPECT_EQ(I32(10, 6, 16), 0x332211);
    EXPECT_EQ(I32(10, 6, 20), 4);
    EXPECT_EQ(U8(10, 6, 24), 1);
    EXPECT_EQ(Txt(11, 2, 0), "MATH");  // .MAT
    EXPECT_EQ(Txt(11, 2, 17), "");
    EXPECT_EQ(Txt(11, 2, 98), "Maths");
    EXPECT_EQ(Txt(11, 2, 129), "Math\xE9matiques");
    EXPECT_EQ(I32(11, 2, 196), 0xFF);
    EXPECT_EQ(U8(11, 2, 216), 1);
    EXPECT_EQ(Txt(11, 2, 218), "KXF");
    EXPECT_EQ(I32(11, 2, 224), 2);
    EXPECT_EQ(I32(11, 1, 224), 1);  // the empty subject
    EXPECT_EQ(I32(12, 1, 0), 228);  // .RLM: each subject with itself
    EXPECT_EQ(I32(12, 2, 0), 456);
    EXPECT_EQ(I32(12, 2, 4), 456);
    EXPECT_EQ(Txt(13, 1, 0), "Licence");  // .CUR
    EXPECT_EQ(Txt(13, 1, 31), "L1");
    EXPECT_EQ(Txt(14, 1, 0), "Algo");  // .MDL
    EXPECT_EQ(Txt(14, 1, 31), "ALG");
    EXPECT_EQ(Txt(15, 1, 0), "PEG");  // .STP: PEG the default
    EXPECT_EQ(U8(15, 1, 48), 1);
    EXPECT_EQ(Txt(15, 3, 0), "PEPTP \xE9lectricit\xE9");
    EXPECT_EQ(Txt(15, 7, 0), "Vacataire");
    EXPECT_EQ(I32(15, 7, 32), 96000);
    EXPECT_EQ(I32(15, 7, 36), 64000);
    EXPECT_EQ(I32(15, 7, 40), 1);
    EXPECT_EQ(I32(15, 7, 44), 12000);
    EXPECT_EQ(U8(15, 7, 48), 0);
    EXPECT_EQ(I32(15, 7, 52), 3500);
    EXPECT_EQ(Octets7(15, 7, 64), std::string("\xFE\xFF\xFF\xFF\xFF\x03\x00", 7));  // weeks 1-41
    EXPECT_EQ(I32(16, 1, 0), 1);                                                    // .SIT: the default site
    EXPECT_EQ(Txt(16, 1, 4), "Site test");
    EXPECT_EQ(I32(16, 1, 36), static_cast<std::int32_t>(0xFF00000F));
    EXPECT_EQ(I32(16, 2, 0), 2);
    EXPECT_EQ(Txt(16, 2, 4), "Nord");
    EXPECT_EQ(I32(16, 2, 36), 0x800000);
    EXPECT_EQ(I32(17, 1, 0), 1);  // .TSI
    EXPECT_EQ(I32(17, 1, 4), 1);
    EXPECT_EQ(I32(17, 1, 8), 2);
    EXPECT_EQ(I32(17, 1, 12), 25);
    EXPECT_EQ(Txt(24, 1, 4), "Licence");  // .LCL: the diploma's label
    EXPECT_EQ(I32(24, 1, 0), 4480);
    EXPECT_EQ(Txt(25, 1, 0), "TPinfo");  // .RGC
    EXPECT_EQ(I32(37, 1, 0), 6160);      // .LSL: the room's label
    EXPECT_EQ(Txt(37, 1, 4), "Etage");
    EXPECT_EQ(I32(20, 1, 0), 52);  // .RFM
    EXPECT_EQ(I32(20, 1, 4), 15);
    EXPECT_EQ(I32(20, 1, 8), 20);
}

TEST_F(Base, Resources) {
    for (int genre = 0; genre <= 5; ++genre) {  // one blank row per kind
        EXPECT_EQ(U8(18, genre + 1, 180), genre);
        EXPECT_EQ(Txt(18, genre + 1, 81), "");
        EXPECT_EQ(U8(18, genre + 1, 152), 1);
        EXPECT_EQ(I32(18, genre + 1, 176), genre + 1);
    }
    // Teacher P, rank 7.
    EXPECT_EQ(Txt(18, 7, 0), "P");
    EXPECT_EQ(Txt(18, 7, 81), "PETIT");
    EXPECT_EQ(Octets7(18, 7, 164), std::string("\xFE\xFF\xFF\xFF\xFF\xFF\x1F", 7));
    EXPECT_EQ(Txt(18, 7, 171), "KXF");
    EXPECT_EQ(I32(18, 7, 176), 7);
    EXPECT_EQ(U8(18, 7, 180), 0);
    EXPECT_EQ(I32(18, 7, 184), 5200);
    EXPECT_EQ(I32(18, 7, 188), 64000);  // B of the status
    EXPECT_EQ(I32(18, 7, 200), 19999);  // B x (A - B - C - D) / B
    EXPECT_EQ(I32(18, 7, 204), 5200 - 64000 - 19999);
    EXPECT_EQ(I32(18, 7, 208), 12);
    EXPECT_EQ(I32(18, 7, 220), 12);   // civility rank 2 x 6
    EXPECT_EQ(I32(18, 7, 224), 504);  // status rank 7 x 72
    EXPECT_EQ(Txt(18, 7, 228), "pw");
    EXPECT_EQ(Txt(18, 7, 259), "Jean");
    EXPECT_EQ(I32(18, 7, 500), 36);
    // Diploma D, rank 8.
    EXPECT_EQ(I32(18, 8, 140), 60);
    EXPECT_EQ(I32(18, 8, 184), 262);  // calendar rank 2 x 131
    EXPECT_EQ(I32(18, 8, 188), 52);
    EXPECT_EQ(U8(18, 8, 192), 1);
    // Part G, rank 9: its partition's identifier and its diploma's calendar.
    EXPECT_EQ(I32(18, 9, 132), 2);
    EXPECT_EQ(I32(18, 9, 184), 262);
    EXPECT_EQ(U8(18, 9, 259), 0);
    // Room R, rank 11.
    EXPECT_EQ(U8(18, 11, 180), 5);
    EXPECT_EQ(Txt(18, 11, 171), "ABC");
    EXPECT_EQ(I32(18, 11, 140), 30);
    EXPECT_EQ(I32(18, 11, 184), 1);
    EXPECT_EQ(U8(18, 11, 188), 1);
    EXPECT_EQ(I32(18, 11, 192), 2);  // site identifier
    // .PRT: the diploma's unnamed partition, then "TD" with one member.
    EXPECT_EQ(Txt(19, 1, 0), "");
    EXPECT_EQ(I32(19, 1, 32), 1);
    EXPECT_EQ(I32(19, 1, 40), 0xFFFF);
    EXPECT_EQ(Txt(19, 2, 0), "TD");
    EXPECT_EQ(I32(19, 2, 32), 2);
    EXPECT_EQ(I32(19, 2, 36), 4480);
    EXPECT_EQ(I32(19, 2, 40), 0x808000);
    // .RLR: P with itself, D with itself, G with itself, D to G ...
    EXPECT_EQ(I32(21, 1, 0), 3920);
    EXPECT_EQ(I32(21, 1, 4), 3920);
    EXPECT_EQ(I32(21, 4, 0), 4480);
    EXPECT_EQ(I32(21, 4, 4), 5040);
    EXPECT_EQ(I32(21, 4, 8), 0);
    // .LPP: both directions, value 0 with an option.
    EXPECT_EQ(I32(22, 1, 0), 5040);
    EXPECT_EQ(I32(22, 1, 4), 5600);
    EXPECT_EQ(I32(22, 1, 8), 0);
    EXPECT_EQ(I32(22, 2, 0), 5600);
    // .APP: 5200 / 52 every week.
    EXPECT_EQ(I32(35, 1, 0), 3920);
    EXPECT_EQ(I32(35, 1, 4), 100);
    EXPECT_EQ(I32(35, 1, 208), 100);
    // .RRU
    EXPECT_EQ(U8(33, 1, 0), 5);
    EXPECT_EQ(I32(33, 1, 4), 6160);
    EXPECT_EQ(U8(33, 1, 8), 1);
    EXPECT_EQ(Txt(33, 1, 9), "MAR");
    // .RRM
    EXPECT_EQ(U8(39, 1, 0), 0);
    EXPECT_EQ(I32(39, 1, 4), 3920);
    EXPECT_EQ(I32(39, 1, 8), 456);
    // .IRS: Friday places 10 to 19.
    EXPECT_EQ(I32(30, 1, 0), 3920);
    EXPECT_EQ(U8(30, 1, 4), 1);
    EXPECT_EQ(I32(30, 1, 8), 90);
    EXPECT_EQ(I32(30, 1, 12), 99);
    EXPECT_EQ(U8(30, 1, 16), 0xFE);
}

TEST_F(Base, StudentsAndCurricula) {
    EXPECT_EQ(I32(7, 1, 0), 1);  // .ELE
    EXPECT_EQ(Txt(7, 1, 4), "e1");
    EXPECT_EQ(Txt(7, 1, 85), "BERNARD");
    EXPECT_EQ(Txt(7, 1, 137), "Alice");
    EXPECT_EQ(I32(7, 1, 292), 36);
    EXPECT_EQ(F64(7, 1, 360), 38425.0);  // 2005-03-14
    EXPECT_EQ(I32(7, 1, 372), 66);
    EXPECT_EQ(I32(7, 1, 448), 61);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Article(7, 1).data() + 514), 5),
              std::string("E001\0", 5));
    EXPECT_EQ(Txt(7, 1, 527), "KXF");
    EXPECT_EQ(U8(36, 1, 0), 3);  // .RRE
    EXPECT_EQ(I32(36, 1, 4), 5040);
    EXPECT_EQ(I32(36, 1, 8), 536);
    EXPECT_EQ(I32(32, 1, 0), 24);  // .PAM
    EXPECT_EQ(I32(32, 1, 4), 456);
    EXPECT_EQ(U8(32, 1, 8), 2);
    EXPECT_EQ(I32(32, 1, 12), 52);
    EXPECT_EQ(I32(32, 1, 16), 84);  // typology TD, rank 3
    EXPECT_EQ(I32(40, 1, 0), 52);   // .RCM
    EXPECT_EQ(I32(40, 1, 4), 52);
    EXPECT_EQ(I32(41, 1, 0), 5040);  // .RAP
    EXPECT_EQ(I32(41, 1, 4), 20);
    EXPECT_EQ(I32(41, 1, 8), 262);
    EXPECT_EQ(I32(41, 1, 12), 2);
    EXPECT_EQ(U8(41, 1, 16), 1);
}

TEST_F(Base, Courses) {
    EXPECT_EQ(U8(27, 1, 0), 2);  // .CRS: a simple placed course
    EXPECT_EQ(U8(27, 1, 1), 1);
    EXPECT_EQ(Octets7(27, 1, 2), std::string("\xFC\x1F\0\0\0\0\0", 7));
    EXPECT_EQ(Octets7(27, 1, 9), std::string("\xFE\xFF\x1F\0\0\0\0", 7));
    EXPECT_EQ(U8(27, 1, 16), 0);
    EXPECT_EQ(U16(27, 1, 19), 24);  // Tuesday, place 4
    EXPECT_EQ(U16(27, 1, 21), 3);
    EXPECT_EQ(U16(27, 1, 23), 11);
    EXPECT_EQ(I32(27, 1, 27), 456);
    EXPECT_EQ(I32(27, 1, 31), 56);  // weighting rank 14 x 4
    EXPECT_EQ(I32(27, 1, 35), 4);
    EXPECT_EQ(I32(27, 1, 39), 168);
    EXPECT_EQ(I32(27, 1, 47), 9);
    EXPECT_EQ(U8(27, 1, 69), 1);
    EXPECT_EQ(Txt(27, 1, 70), "ABC");
    EXPECT_EQ(I32(27, 1, 74), 1);  // memo identifier
    EXPECT_EQ(Txt(27, 1, 82), "KXF");
    EXPECT_EQ(F64(27, 1, 86), 45537.0);  // 2024-09-02
    EXPECT_EQ(I32(27, 1, 98), 2);
    EXPECT_EQ(U8(27, 2, 0), 0);  // the parent takes its child's state
    EXPECT_EQ(U8(27, 2, 1), 1);
    EXPECT_EQ(U16(27, 2, 19), 100);  // not placed: the places of the week
    EXPECT_EQ(I32(27, 2, 39), 28);   // typology "Aucun"
    EXPECT_EQ(U8(27, 3, 0), 1);
    EXPECT_EQ(I32(26, 1, 4), 1);  // .MCR
    EXPECT_EQ(Txt(26, 1, 8), "Note");
    EXPECT_EQ(I32(28, 1, 0), 3920);  // .RLC
    EXPECT_EQ(I32(28, 1, 4), 102);
    EXPECT_EQ(U8(28, 1, 8), 0xFC);
    EXPECT_EQ(I32(28, 2, 0), 6160);
    EXPECT_EQ(I32(29, 1, 0), 204);  // .RPC
    EXPECT_EQ(I32(29, 1, 4), 306);
    EXPECT_EQ(I32(31, 1, 0), 102);  // .ICR: Wednesday places 2 to 5
    EXPECT_EQ(U8(31, 1, 4), 0);
    EXPECT_EQ(I32(31, 1, 8), 42);
    EXPECT_EQ(I32(31, 1, 12), 45);
    EXPECT_EQ(U8(31, 1, 16), 0x1E);
    EXPECT_EQ(I32(34, 1, 0), 102);  // .PRC
    EXPECT_EQ(U8(34, 1, 4), 0);
    EXPECT_EQ(Txt(34, 1, 5), "Profs");
}

TEST_F(Base, PublicationTreeAndEmptyPartitionRelations) {
    EXPECT_EQ(I32(38, 1, 0), 1);  // .PSI: "Divers", a folder
    EXPECT_EQ(Txt(38, 1, 8), "Divers");
    EXPECT_EQ(U8(38, 1, 556), 0);
    EXPECT_EQ(I32(38, 2, 0), 2);
    EXPECT_EQ(I32(38, 2, 4), 1);
    EXPECT_EQ(Txt(38, 2, 8), "NomEtablissement");
    EXPECT_EQ(I32(38, 2, 40), 0);
    EXPECT_EQ(Txt(38, 2, 44),
              "\xC9"
              "cole Test");
    EXPECT_EQ(Txt(38, 2, 300),
              "\xC9"
              "cole Test");
    EXPECT_EQ(U8(38, 2, 556), 3);
    EXPECT_EQ(U8(38, 2, 557), 1);
    EXPECT_EQ(U8(38, 2, 558), 0);
    EXPECT_TRUE(base_->tables[23].articles.empty());  // .RLP: only old bases carry rows
    EXPECT_EQ(base_->Contenu(23), Octets(8, 0xFF));
}

TEST_F(Base, PublicationTreeHoldsTranslatedTextsNotKeys) {
    // The space names of the home page and of the spaces' headers, and the introduction, as plain texts.
    std::vector<std::string> noms, entetes;
    const int lignes = static_cast<int>(base_->tables[38].articles.size());
    for (int r = 1; r <= lignes; ++r) {
        EXPECT_NE(U8(38, r, 556), 9) << Txt(38, r, 8);  // no translation key left to translate
        const std::string nom = Txt(38, r, 8);
        if (nom == "NomEspace") noms.push_back(Txt(38, r, 44));
        if (nom == "EnteteNom") entetes.push_back(Txt(38, r, 44));
        if (nom == "NomEspace" || nom == "EnteteNom" || nom == "TexteIntroductif") {
            EXPECT_EQ(U8(38, r, 556), 3);
        }
    }
    const std::vector<std::string> attendus{"Espace enseignants", "Espace \xE9tudiants", "Espace invit\xE9s"};
    EXPECT_EQ(noms, attendus);
    EXPECT_EQ(entetes, attendus);
}

TEST_F(Base, PublicationTreeSaysWhatACourseShows) {
    // Per resource kind: the subject's label switched on, and the content kinds of the three displays.
    int ressources = 0, libelles = 0, genres = 0;
    const int lignes = static_cast<int>(base_->tables[38].articles.size());
    for (int r = 1; r <= lignes; ++r) {
        const std::string nom = Txt(38, r, 8);
        if (nom == "Ressource" && I32(38, r, 4) == 0) ++ressources;
        if (nom == "VisualiserLibelleMatiere" && Txt(38, r, 44) == "vrai") ++libelles;
        if (nom == "Genre") ++genres;
    }
    EXPECT_EQ(ressources, 4);
    EXPECT_EQ(libelles, 8);         // each kind and its detailed display
    EXPECT_EQ(genres, 4 * 3 * 11);  // kinds 0 to 10 of each display
}

TEST_F(Base, CountersReachTheLargestIdentifiers) {
    const auto& c = base_->compteurs;
    EXPECT_EQ(c[7], 1);    // students
    EXPECT_EQ(c[11], 2);   // subjects' external numbers
    EXPECT_EQ(c[15], 2);   // sites
    EXPECT_EQ(c[16], 1);   // travels
    EXPECT_EQ(c[17], 11);  // resources' external numbers
    EXPECT_EQ(c[18], 2);   // partitions
    EXPECT_EQ(c[25], 1);   // memos
    EXPECT_EQ(c[38], static_cast<std::int32_t>(base_->tables[38].articles.size()));  // publication nodes
    EXPECT_EQ(c[0] + c[1] + c[26] + c[27] + c[31], 0);
}

TEST_F(Base, EveryTableContentIsTheFreeRecordThenTheRecords) {
    for (int n = 0; n < kNombreTables; ++n) {
        const std::size_t taille = DeclarationsTables()[n].taille;
        const Octets contenu = base_->Contenu(n);
        ASSERT_EQ(contenu.size(), taille * (base_->tables[n].articles.size() + 1)) << n;
        EXPECT_EQ(Octets(contenu.begin(), contenu.begin() + static_cast<std::ptrdiff_t>(taille)),
                  Octets(taille, 0xFF));
        if (n != 23) {
            EXPECT_FALSE(base_->tables[n].articles.empty()) << DeclarationsTables()[n].tag;
        }
    }
}

// With the orphan relation: the same base and one more .RLC record, the first relation's resource for the
// course after the last one (a number no course has), with no manifest row.
TEST_F(Base, TheOrphanRelationNamesACourseThatDoesNotExist) {
    TOptionsConstruction options;
    options.nomSiteDefaut = "Site test";
    options.relationOrpheline = true;
    const TBaseExemple avec = ConstruireBase(LireDescription(kDescription), options);
    const auto& relations = avec.tables[tRLC].articles;
    ASSERT_EQ(relations.size(), base_->tables[tRLC].articles.size() + 1);
    EXPECT_EQ(avec.tables[tRLC].lignes.size(), base_->tables[tRLC].lignes.size());
    const Octets& orpheline = relations.back();
    EXPECT_EQ(Octets(orpheline.begin(), orpheline.begin() + 4),
              Octets(relations[0].begin(), relations[0].begin() + 4));
    const std::uint32_t cours = orpheline[4] | orpheline[5] << 8 | orpheline[6] << 16 |
                                static_cast<std::uint32_t>(orpheline[7]) << 24;
    EXPECT_EQ(cours, (base_->tables[tCRS].articles.size() + 1) * DeclarationsTables()[tCRS].taille);
    for (std::size_t k = 1; k <= avec.tables[tCRS].articles.size(); ++k)
        EXPECT_NE(cours, k * DeclarationsTables()[tCRS].taille);
}

}  // namespace
}  // namespace basegen
