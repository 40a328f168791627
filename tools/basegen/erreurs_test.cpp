// Description errors: each unique key and each reference whose absence makes the replica refuse a record is
// checked, the error names the line at fault, and nothing is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "constructeur.h"
#include "description.h"
#include "generateur.h"

namespace basegen {
namespace {

// Rows every case may refer to; the case's own rows follow, its faulty row last.
const char* const kSocle = R"(base T
civility M name="M."
subject MATH code=MATH name="Maths"
curriculum C name="Licence" code=L1
module MO name="Algo" code=ALG
family F kind=5 name="Labos"
subfamily SF family=family:F name="Info"
site N name="Nord"
teacher P name="PETIT" firstname="Jean"
diploma D name="L1"
partition PT diploma=diploma:D name="TD"
part G partition=partition:PT name="G1"
option O diploma=diploma:D name="Opt"
room R name="A101"
student S name="BERNARD" firstname="Alice" birth=2005-03-14
course K weeks=1-10
course KP kind=parent
contribution A element=module:MO subject=subject:MATH
user KXF name="Superviseur"
user MAR name="Martin" identifier="pmartin"
user-profile ADM name="Administration" kind=0
server-profile SP name="Demo" port=49300
)";

constexpr int kLignesSocle = 22;

// One faulty description: a name used in failure messages, and one or more rows separated by '\n'
// that are appended after kSocle.
struct TCas {
    const char* nom;
    const char* lignes;  // the faulty row is the last one
};

// Each case breaks one rule and expects the error on its last row. Two-row cases first add a valid
// row, then a second row that clashes with it. Several clashes differ only in letter case, such as
// admission A then a, and the test expects them to be refused as repeats. Other cases refer to
// socle symbols such as teacher:P, room:R or part:G, or reuse a socle symbol (room R) or a socle
// value (MAR, port 49300).
const TCas kCas[] = {
    {"unknown symbol", "teacher Q name=\"Q\" civility=civility:NOPE"},
    {"symbol of another type", "teacher Q name=\"Q\" civility=status:PEG"},
    {"symbol defined twice", "room R name=\"Autre\""},
    {"unknown type", "professor Q name=\"Q\""},
    {"unknown field", "teacher Q name=\"Q\" age=40"},
    {"text longer than its field", "civility X name=\"Monsieur\""},
    {"text outside CP1252", "teacher Q name=\"\xE6\xBC\xA2\""},
    {"week 0", "course weeks=0-3"},
    {"week 53", "course weeks=50-53"},
    {"weeks outside the potential weeks", "course weeks=1-10 potential=2-10"},
    {"course past the end of the day", "course day=1 slot=19 duration=2"},
    {"day outside the working days", "course day=6 slot=0"},
    {"child of a course that is not a parent", "course parent=course:K"},
    {"same resource twice in a course", "course resources=teacher:P,teacher:P"},
    {".CIV name", "civility X name=\"m.\""},
    {".PON value", "weighting value=36000"},
    {".CAL name", "calendar name=\"\""},
    {".JRF start date", "holiday start=2024-11-01\nholiday start=2024-11-01 end=2024-11-03"},
    {".MAD name", "admission name=\"A\"\nadmission name=\"a\""},
    {".PAY name", "country code=FR name=\"France\"\ncountry code=FX name=\"FRANCE\" name2=\"Autre\""},
    {".LIE name", "place name=\"Lyon\"\nplace name=\"lyon\""},
    {".LIE country", "place name=\"Lyon\" country=country:XX"},
    {".ELE name, first name and birth date", "student name=\"bernard\" firstname=\"ALICE\" birth=2005-03-14"},
    {".FMR kind and name", "family kind=5 name=\"labos\""},
    {".SFM family and name", "subfamily family=family:F name=\"INFO\""},
    {".SFM family refused", "subfamily name=\"X\""},
    {".TYP name", "typology name=\"td\""},
    {".MAT name and code", "subject code=math name=\"MATHS\""},
    {".RLM pair", "subject-relation a=subject:MATH b=subject:MATH"},
    {".RLM refused", "subject-relation a=subject:MATH"},
    {".CUR name and code", "curriculum name=\"licence\" code=l1"},
    {".MDL name and code", "module name=\"ALGO\" code=alg"},
    {".STP name", "status name=\"peg\""},
    {".SIT name", "site name=\"NORD\""},
    {".SIT default site name", "site name=\"Site test\""},
    {".TSI pair", "travel a=site:N b=site:DEFAUT\ntravel a=site:N b=site:DEFAUT value=5"},
    {".TSI refused", "travel a=site:N"},
    {".RES kind, partition, name, first name, code", "teacher name=\"petit\" firstname=\"JEAN\""},
    {".RES part without partition", "part name=\"G2\""},
    {".RES option without diploma", "option name=\"O2\""},
    {".PRT diploma and name", "partition diploma=diploma:D name=\"td\""},
    {".PRT refused", "partition name=\"TP\""},
    {".RFM element, family, sub-family",
     "family-link element=curriculum:C family=family:F subfamily=subfamily:SF\n"
     "family-link element=curriculum:C family=family:F subfamily=subfamily:SF"},
    {".RFM sub-family refused", "family-link element=curriculum:C family=family:F"},
    {".RFM element of the family's kind",
     "family-link element=room:R family=family:F subfamily=subfamily:SF"},
    {".RLR pair", "relation a=room:R b=room:R"},
    {".RLR part containing another", "relation a=part:G b=option:O"},
    {".LPP pair", "part-link a=part:G b=option:O\npart-link a=option:O b=part:G"},
    {".LPP a resource with itself", "part-link a=part:G b=part:G"},
    {".RGC name", "grouping name=\"TP\"\ngrouping name=\"tp\""},
    {".RLC refused", "course resources=teacher:NOPE"},
    {".IRS refused", "unavailability kind=1"},
    {".ICR refused", "course-unavailability kind=1"},
    {".PAM kind, element, subject, typology", "contribution element=module:MO subject=subject:MATH"},
    {".PAM subject refused", "contribution element=curriculum:C"},
    {".PAM element of kind 1 refused", "contribution element=diploma:D subject=subject:MATH"},
    {".RRU kind, resource, mode, name",
     "room-grant room=room:R name=\"MAR\"\nroom-grant room=room:R name=\"mar\""},
    {".PRC course, mode, name",
     "course-grant course=course:K name=\"A\"\ncourse-grant course=course:K name=\"a\""},
    {".RRE kind, resource, student",
     "enrolment student=student:S resource=part:G\nenrolment student=student:S resource=part:G"},
    {".RRE student refused", "enrolment resource=part:G"},
    {".RRE group refused", "group GR name=\"Tous\"\nenrolment student=student:S resource=group:GR"},
    {".RRM kind, resource, subject",
     "resource-subject resource=teacher:P subject=subject:MATH\nresource-subject resource=teacher:P "
     "subject=subject:MATH"},
    {".RRM room refused", "resource-subject resource=room:R subject=subject:MATH"},
    {".RCM pair",
     "curriculum-module curriculum=curriculum:C module=module:MO\ncurriculum-module curriculum=curriculum:C "
     "module=module:MO"},
    {".RCM refused", "curriculum-module curriculum=curriculum:C"},
    {".RAP resource and contribution",
     "period resource=part:G contribution=contribution:A\nperiod resource=part:G contribution=contribution:A "
     "tick=1"},
    {".RAP refused", "period resource=part:G"},
    {"user code", "user mar name=\"x\""},
    {"user code twice", "user MAR name=\"Autre\""},
    {"user identifier twice", "user DUP identifier=\"PMARTIN\""},
    {"user-profile name", "user-profile X name=\"administration\""},
    {"server-profile port", "server-profile X name=\"Autre\" port=49300"},
    {"administration profile to a user who may not administer",
     "assignment user=user:MAR user-profile=user-profile:ADM server-profile=server-profile:SP"},
    {"assignment twice",
     "assignment user=user:KXF user-profile=user-profile:ADM server-profile=server-profile:SP\n"
     "assignment user=user:KXF user-profile=user-profile:ADM server-profile=server-profile:SP"},
    {"base row after other rows", "base X"},
};

// Counts lines as newlines plus one. A one-row case gives 1 and a case with one '\n' gives 2,
// since no case text ends in '\n'.
int NombreLignes(const std::string& texte) {
    int n = 1;
    for (const char c : texte)
        n += c == '\n';
    return n;
}

// The socle alone must build. Otherwise a fault in it would be reported at a socle line, and every
// case below would fail for the wrong reason.
TEST(Erreurs, TheSocleIsValid) {
    TOptionsConstruction options;
    options.nomSiteDefaut = "Site test";
    EXPECT_NO_THROW(ConstruireBase(LireDescription(kSocle), options));
}

TEST(Erreurs, EachFaultNamesItsLineAndWritesNothing) {
    TOptionsConstruction options;
    // The default site name is "Site test", so the case .SIT default site name, whose site has
    // that same name, is refused.
    options.nomSiteDefaut = "Site test";
    // The folder is removed before the loop, so the exists check after each case sees only what
    // Generer left behind.
    const std::filesystem::path dossier = std::filesystem::temp_directory_path() / "basegen_erreurs_test";
    std::filesystem::remove_all(dossier);
    for (const TCas& cas : kCas) {
        // The socle ends in '\n', so the case starts on line kLignesSocle + 1, and the appended
        // '\n' ends its last row.
        const std::string texte = std::string(kSocle) + cas.lignes + "\n";
        const int attendue = kLignesSocle + NombreLignes(cas.lignes);
        try {
            // Every case text is well formed for LireDescription, so the expected EDescription is
            // raised while Generer checks the rows.
            Generer(LireDescription(texte), options, dossier.string());
            ADD_FAILURE() << cas.nom << ": accepted";
        } catch (const EDescription& erreur) {
            // The expected line is the case's last row, for example 22 + 2 = 24 for a two-row
            // case.
            EXPECT_EQ(erreur.ligne(), attendue) << cas.nom << ": " << erreur.what();
        }
        // Checked after every refusal: an error must leave no output folder.
        EXPECT_FALSE(std::filesystem::exists(dossier)) << cas.nom;
    }
}

}  // namespace
}  // namespace basegen
