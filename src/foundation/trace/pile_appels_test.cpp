/*
 * Tests stack capture (TPileDAppel), the formatting of one frame (TAppel), and the unit and line
 * lookups by address. Interieure and Exterieure are two non-inlined routines that take a capture
 * from inside known frames. Releve gathers the frames, the formatted report and the address of a
 * local pattern so the tests can compare them. The debug-information tests install a sample image
 * at kBase through AvecImageExemple. SetUp and TearDown both call Finaliser, so each test begins
 * with, and hands on, the process's own empty tables.
 */
#include "foundation/trace/pile_appels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <exception>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/trace/pile_appels_image_debug_test.h"
#include "foundation/trace/pile_appels_infos_debug.h"

namespace {

// Load address given to the sample image: expected addresses are kBase plus an offset, e.g. kBase
// + 0x11C prints as 1000011C.
constexpr std::uintptr_t kBase = 0x10000000;

// Every test starts and ends with the program's own (empty) debug information.
class TPileDAppelTest : public ::testing::Test {
  protected:
    // Called both before and after each test, so an image installed by one test never reaches
    // another.
    void SetUp() override { detail::TInfosDebugProcessus::Finaliser(); }
    void TearDown() override { detail::TInfosDebugProcessus::Finaliser(); }

    // Reads the sample image into tables and moves them in as the process's debug information,
    // placed at kBase.
    static void AvecImageExemple() {
        detail::TTablesDebug t;
        t.Lire(test_pile::ImageDebugExemple());
        detail::RemplacerInfosDebugProcessus(std::move(t), kBase);
    }
};

// Splits on CR LF and drops each terminator; "a\r\nb\r\n" gives {"a", "b"} with debut = 6. Text
// after the last CR LF is dropped, and the EXPECT flags it because debut then stops short of the
// end.
std::vector<std::string> Lignes(const std::string& rapport) {
    std::vector<std::string> lignes;
    std::size_t debut = 0;
    for (std::size_t p; (p = rapport.find("\r\n", debut)) != std::string::npos; debut = p + 2)
        lignes.push_back(rapport.substr(debut, p - debut));
    EXPECT_EQ(debut, rapport.size()) << "the report ends with CR LF";
    return lignes;
}

std::string Hexa(std::uintptr_t v) {
    char t[32];
    // Zero-padded to at least 8 uppercase hex digits, as the reports print addresses: 0x100 gives
    // "00000100"; wider values keep all their digits.
    std::snprintf(t, sizeof t, "%.8zX", static_cast<std::size_t>(v));
    return t;
}

// A capture and its report.
struct Releve {
    std::vector<std::unique_ptr<TAppel>> Appels;
    std::string Rapport;
    std::uintptr_t AdresseMotif = 0;  // where Interieure kept its pattern of 24 bytes 0xA0, 0xA1, ...
    std::int32_t Nombre() const { return static_cast<std::int32_t>(Appels.size()); }
};

// Two routines of the test program that are not exported: the system names neither. The stack is created
// in Interieure itself, which is then its creator.
[[gnu::noinline]] Releve Interieure(std::int32_t sauter, std::uint8_t* marque) {
    // volatile makes the pattern really be stored in this frame, so the capture's copy of the
    // stack can hold it.
    volatile std::uint8_t motif[24];
    for (int i = 0; i < 24; ++i)
        motif[i] = static_cast<std::uint8_t>(0xA0 + i);
    // The capture is taken after the pattern is written; the copying into marque below gives motif
    // a use after the capture, and the barrier keeps the stores from being moved or dropped.
    TPileDAppel pile(sauter);
    for (int i = 0; i < 24; ++i)
        marque[i] = motif[i];
    asm volatile("" ::: "memory");
    Releve r;
    // Kept so the test can locate the pattern among the frame's copied bytes.
    r.AdresseMotif = reinterpret_cast<std::uintptr_t>(&motif[0]);
    // Formatted before Appels is moved out, since the report is built from the frames.
    r.Rapport = pile.Formater();
    r.Appels = std::move(pile.Appels);
    return r;
}

[[gnu::noinline]] Releve Exterieure(std::int32_t sauter) {
    std::uint8_t marque[24];
    // The barrier after the call gives Exterieure work to do once Interieure returns, so the call
    // returns into Exterieure's own frame.
    Releve r = Interieure(sauter, marque);
    asm volatile("" ::: "memory");
    return r;
}

// A return address lies strictly after the routine's start; the window of 4096 bytes past the
// start is taken as the routine's extent.
bool Dans(std::uintptr_t adresse, void* routine) {
    const auto debut = reinterpret_cast<std::uintptr_t>(routine);
    return adresse > debut && adresse < debut + 4096;
}

// With a skip of 0, the first frame is Interieure itself, its creator. A skip of 1 removes exactly
// that frame, and a negative skip (-5) counts like 0.
TEST_F(TPileDAppelTest, CapturesFromTheCreatorOutwards) {
    const auto pile = Exterieure(0);
    ASSERT_GE(pile.Nombre(), 3);
    EXPECT_TRUE(Dans(pile.Appels[0]->Adresse, reinterpret_cast<void*>(&Interieure)));
    EXPECT_TRUE(Dans(pile.Appels[1]->Adresse, reinterpret_cast<void*>(&Exterieure)));

    const auto sautee = Exterieure(1);
    ASSERT_EQ(sautee.Nombre(), pile.Nombre() - 1);
    EXPECT_TRUE(Dans(sautee.Appels[0]->Adresse, reinterpret_cast<void*>(&Exterieure)));
    EXPECT_EQ(Exterieure(-5).Nombre(), pile.Nombre());
}

TEST_F(TPileDAppelTest, EachFrameKeepsACopyOfItsStackBytes) {
    const auto pile = Exterieure(0);
    ASSERT_GE(pile.Nombre(), 2);
    // Interieure's local pattern lies in its frame, as it was at the capture.
    const TAppel& appel = *pile.Appels[0];
    // A frame's copy covers [AdressePile, AdressePile + Taille); if the pattern falls outside it,
    // the locals were not on the real stack.
    if (pile.AdresseMotif < appel.AdressePile || pile.AdresseMotif >= appel.AdressePile + appel.Taille)
        GTEST_SKIP() << "the locals are kept off the stack (address sanitizer's fake stack)";
    const std::size_t position = pile.AdresseMotif - appel.AdressePile;
    // The whole 24-byte pattern must fit inside the copy before its bytes are compared.
    ASSERT_LE(position + 24, static_cast<std::size_t>(appel.Taille));
    for (std::size_t i = 0; i < 24; ++i)
        EXPECT_EQ(appel.Donnees[position + i], 0xA0 + i) << i;
    // Frames follow each other up the stack.
    for (int j = 1; j < pile.Nombre(); ++j) {
        const TAppel& a = *pile.Appels[j - 1];
        const TAppel& b = *pile.Appels[j];
        // Frames with a size of 0 carry no copy and are passed over; for the others, each inner
        // frame ends at or below the start of the next, outer one.
        if (a.Taille > 0 && b.Taille > 0) {
            EXPECT_LE(a.AdressePile + a.Taille, b.AdressePile) << j;
        }
    }
}

TEST_F(TPileDAppelTest, ACapturedStackPrintsOneLinePerFrame) {
    const auto pile = Exterieure(0);
    const std::string& rapport = pile.Rapport;
    // The report begins with CR LF, then has one CR LF-ended line per frame.
    ASSERT_EQ(rapport.substr(0, 2), "\r\n");
    const std::vector<std::string> lignes = Lignes(rapport.substr(2));
    ASSERT_EQ(static_cast<std::int32_t>(lignes.size()), pile.Nombre());
    // A number right-aligned in two columns, " : @", at least 8 hex digits, then either a routine
    // name or the no-debug marker.
    const std::regex forme(R"(^[ 1-9][0-9]+ : @[0-9A-F]{8,}( Routine .+| \(pas d'info de debug\))$)");
    for (std::size_t j = 0; j < lignes.size(); ++j) {
        EXPECT_TRUE(std::regex_match(lignes[j], forme)) << lignes[j];
        char numero[32];
        // For example, j = 0 gives " 1 : ", and each line must start with it.
        std::snprintf(numero, sizeof numero, "%2zu : ", j + 1);
        EXPECT_EQ(lignes[j].rfind(numero, 0), 0u) << lignes[j];
    }
    // The program's own routines carry no debug information and are not exported.
    EXPECT_EQ(lignes[0], " 1 : @" + Hexa(pile.Appels[0]->Adresse) + " (pas d'info de debug)");
    EXPECT_EQ(lignes[1], " 2 : @" + Hexa(pile.Appels[1]->Adresse) + " (pas d'info de debug)");
}

TEST_F(TPileDAppelTest, CapturesOnAnotherThread) {
    Releve pile;
    // The thread is joined before the checks; the creator is still the first frame, and its stack
    // copy is not empty.
    std::thread([&pile] { pile = Exterieure(0); }).join();
    ASSERT_GE(pile.Nombre(), 3);
    EXPECT_TRUE(Dans(pile.Appels[0]->Adresse, reinterpret_cast<void*>(&Interieure)));
    EXPECT_GT(pile.Appels[0]->Taille, 0);
}

TEST_F(TPileDAppelTest, SkippingMoreThanTheDepthGivesAnEmptyStack) {
    // A skip larger than the depth leaves no frames, so the report is only its leading CR LF.
    const TPileDAppel pile(100000);
    EXPECT_EQ(pile.Nombre(), 0);
    EXPECT_EQ(pile.Formater(), "\r\n");
}

TEST_F(TPileDAppelTest, SharedLibraryRoutinesAreNamedByTheSystem) {
    // The +1 puts the address inside std::terminate rather than at its start, as a return address
    // would be; the frame has no stack copy.
    const auto adresse = reinterpret_cast<std::uintptr_t>(&std::terminate) + 1;
    const TAppel appel(adresse, 0, nullptr, 0);
    EXPECT_EQ(appel.Formater(0, 0, true), "@" + Hexa(adresse) + " Routine std::terminate()");
}

TEST_F(TPileDAppelTest, FramesFormattedFromDebugInformation) {
    AvecImageExemple();
    struct Cas {
        std::uintptr_t adresse;
        std::int32_t module, ligne;
        std::string attendu;
    };
    // Field is (address, module width, line width, expected). Widths pad without truncating: width
    // 2 for "Alpha.pas" still prints it whole. A width of 0 omits the field. With no unit, blanks
    // of 8 + width and 3 + width keep the routine column aligned. An address inside a unit but
    // outside any routine gets the marker, and so does kBase + 0x500, which lies in neither. kBase
    // and 0x100 print their address alone.
    const Cas cas[] = {
        {kBase + 0x11C, 9, 3, "@1000011C Module Alpha.pas ( 15) Routine Routine1"},
        {kBase + 0x11C, 0, 0, "@1000011C Routine Routine1"},
        {kBase + 0x11C, 12, 0, "@1000011C Module Alpha.pas    Routine Routine1"},
        {kBase + 0x11C, 2, 1, "@1000011C Module Alpha.pas (15) Routine Routine1"},
        {kBase + 0x230, 9, 3, "@10000230 Module Beta.pas  (105) Routine Routine2"},
        {kBase + 0x11E, 9, 3,
         "@1000011E" + std::string(8 + 9, ' ') + std::string(3 + 3, ' ') + " Routine Routine1"},
        {kBase + 0x300, 9, 3, "@10000300 Module Gamma.pas (  1) (pas d'info de debug)"},
        {kBase + 0x500, 9, 3,
         "@10000500" + std::string(17, ' ') + std::string(6, ' ') + " (pas d'info de debug)"},
        {kBase, 9, 3, "@10000000"},
        {0x100, 9, 3, "@00000100"},
    };
    for (const Cas& c : cas) {
        const TAppel appel(c.adresse, 0, nullptr, 0);
        EXPECT_EQ(appel.Formater(c.module, c.ligne, true), c.attendu);
    }
    const TAppel appel(kBase + 0x11C, 0, nullptr, 0);
    // A width of 1025, for the module or for the line, throws even when details are off.
    EXPECT_THROW(appel.Formater(1025, 0, false), std::invalid_argument);
    EXPECT_THROW(appel.Formater(0, 1025, false), std::invalid_argument);
}

// kBase + 0x11C gives line "15" and kBase + 0x11B gives "12". kBase + 0x11D, kBase itself and
// 0x100 fall in no unit, so they give empty texts.
TEST_F(TPileDAppelTest, UnitAndLineOfAnAddress) {
    AvecImageExemple();
    EXPECT_EQ(NomUnite(kBase + 0x11C), "Alpha.pas");
    EXPECT_EQ(TexteLigne(kBase + 0x11C), "15");  // the unit's last line offset
    EXPECT_EQ(TexteLigne(kBase + 0x11B), "12");
    EXPECT_EQ(NomUnite(kBase + 0x11D), "");
    EXPECT_EQ(TexteLigne(kBase + 0x11D), "");
    EXPECT_EQ(NomUnite(kBase), "");
    EXPECT_EQ(NomUnite(0x100), "");
}

// No image installed here, so the program's own tables are empty and its routines have no unit.
TEST_F(TPileDAppelTest, TheProgramItselfCarriesNoDebugInformation) {
    EXPECT_EQ(NomUnite(reinterpret_cast<std::uintptr_t>(&Exterieure) + 1), "");
    EXPECT_TRUE(detail::InfosDebugProcessus().Unites().empty());
    EXPECT_TRUE(detail::InfosDebugProcessus().Routines().empty());
}

TEST_F(TPileDAppelTest, ParameterBlockOfAFrame) {
    AvecImageExemple();
    std::vector<std::uint8_t> octets(40);
    for (std::size_t i = 0; i < octets.size(); ++i)
        octets[i] = static_cast<std::uint8_t>(i);
    const TAppel appel(kBase + 0x110, 0x7000, octets.data(), 40);
    const std::string retrait(15, ' ');
    // The dump column: 15 + "[ebp-00000018] " + "Param1" + " = ".
    const std::string colonne(15 + 15 + 6 + 3, ' ');
    const std::string attendu =
        "@10000110 Module Alpha.pas (12) Routine Routine1\r\n"
        "  Paramètres : [ebp-00000004] Param1 = 00007024    24 25 26 27\r\n" +
        retrait + std::string(14, ' ') + " RegA   = ??\r\n" + retrait +
        "[ebp-00000018] Param2 = 00007010    10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D "
        "1E 1F\r\n" +
        colonne + "00007020    20 21 22 23";
    EXPECT_EQ(appel.Formater(9, 2, true), attendu);
    // With details off, only the frame's header line remains.
    EXPECT_EQ(appel.Formater(9, 2, false), "@10000110 Module Alpha.pas (12) Routine Routine1");

    // A copy too short for a slot shows "??" for it.
    const TAppel court(kBase + 0x110, 0x7000, octets.data(), 20);
    const std::string texte = court.Formater(0, 0, true);
    EXPECT_NE(texte.find("[ebp-00000004] Param1 = 00007010    10 11 12 13\r\n"), std::string::npos) << texte;
    EXPECT_NE(texte.find("[ebp-00000018] Param2 = ??"), std::string::npos) << texte;

    // Without a frame copy, or without a unit, no block.
    EXPECT_EQ(TAppel(kBase + 0x110, 0x7000, nullptr, 0).Formater(0, 0, true), "@10000110 Routine Routine1");
    EXPECT_EQ(TAppel(kBase + 0x11E, 0x7000, octets.data(), 40).Formater(0, 0, true),
              "@1000011E Routine Routine1");
}

TEST_F(TPileDAppelTest, ReportOfFramesWithDebugInformation) {
    AvecImageExemple();
    // The skip empties the capture, which is then filled by hand; frames are numbered from 1 in
    // the order pushed, and every line ends with CR LF.
    TPileDAppel pile(100000);
    for (const std::uintptr_t a : {kBase + 0x11C, kBase + 0x230, kBase + 0x500, std::uintptr_t{0x100}})
        pile.Appels.push_back(std::make_unique<TAppel>(a, 0, nullptr, 0));
    EXPECT_EQ(pile.Formater(),
              "\r\n"
              " 1 : @1000011C Module Alpha.pas ( 15) Routine Routine1\r\n"
              " 2 : @10000230 Module Beta.pas  (105) Routine Routine2\r\n"
              " 3 : @10000500" +
                  std::string(17 + 6, ' ') +
                  " (pas d'info de debug)\r\n"
                  " 4 : @00000100\r\n");
}

TEST_F(TPileDAppelTest, TheDebuggingStartUpHookDoesNothing) {
    // The start-up hook leaves the process's routine table empty.
    InitialiserDebug();
    EXPECT_TRUE(detail::InfosDebugProcessus().Routines().empty());
}

}  // namespace
