// Fuzz target of the RTF reader (LireRtf): any bytes load without a fault, and once read, a document is a
// fixed point of the writer: what EcrireRtf writes of it reads back without error and is written again to
// the same bytes. Built like the other fuzz targets (cmake/Fuzz.cmake): libFuzzer by scripts/fuzz.sh, a
// short fixed-seed run in the tests.
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ui/texte_riche/ecrivain_rtf.h"
#include "ui/texte_riche/lecteur_rtf.h"

namespace {

// Fonts of the documents need the application object: the offscreen platform, made once.
void ApplicationRtf() {
    static QGuiApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char nom[] = "lecteur_rtf_fuzz";
        static char* argv[] = {nom, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)application;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    ApplicationRtf();
    QTextDocument document;
    const TLectureRtf lu = LireRtf(std::string_view(reinterpret_cast<const char*>(Data), Size), document);
    if (lu.Position > Size) std::abort();
    const std::string ecrit = EcrireRtf(document);
    QTextDocument relu;
    if (!LireRtf(ecrit, relu).Ok()) std::abort();
    if (EcrireRtf(relu) != ecrit) std::abort();
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include <vector>

#include "platform/fuzz_pilote.h"

int main(int argc, char** argv) {
    TPiloteFuzz pilote;
    pilote.Nom = "lecteur_rtf_fuzz";
    pilote.Graines = [] {
        return GrainesTextes({
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier New;}}"
            "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n"
            "\\pard\\f0\\fs20 Bonjour {\\b gras} {\\i\\ul italique}\\par\n"
            "{\\cf1\\fs28 rouge}\\tab \\'e9t\\'e9 \\u8364? \\line fin\\par\n"
            "{\\field{\\*\\fldinst{HYPERLINK \"http://exemple.fr/\"}}{\\fldrslt{\\ul\\cf2 lien}}}}",
            "{\\rtf1{\\*\\generator x;}{\\info{\\title t}}\\uc2\\u-3913 ab{\\pict\\bin3 }}}c\\plain d}",
        });
    };
    TMutationFuzz mutation;
    mutation.Interessants = {'{', '}', '\\', '\'', ';', '"', ' ', '-', '9', 0x00, 0x80, 0xFF};
    mutation.Morceaux = {"{",           "}",       "\\par ", "\\b",     "\\u-10179?",
                         "\\'",         "\\bin",   "\\*",    "\\field", "\\fldinst HYPERLINK \"",
                         "\\fldrslt",   "\\fs",    "\\cf1",  "\\f1",    "\\uc3",
                         "99999999999", "\\plain", ";"};
    mutation.Speciale = CopierMorceauFuzz;
    mutation.TailleMax = 1 << 14;
    pilote.Muter = MuteurFuzz(mutation);
    pilote.Graine = 0x52F1;
    pilote.TailleAleatoireMax = 256;
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif
