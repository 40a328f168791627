// Fuzz target of the settings INI text (format_ini.h): arbitrary bytes read as a "Reglages.ini".
//
// What must hold: no crash or sanitizer report; the text saved from what was read reads back to itself
// (reading it and saving it again gives the same bytes); a value set on a key of it, in another spelling of
// a group it joins, reads back from the text saved then.
//
// Built as the other fuzz targets: with libFuzzer, or with TV_FUZZ_DRIVER as a plain program run by the
// tests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/files/format_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view octets(reinterpret_cast<const char*>(data), size);
    const plateforme::TFichierIni lu(octets);
    const std::string ecrit = lu.Octets();
    plateforme::TFichierIni relu(ecrit);
    if (relu.Octets() != ecrit) std::abort();
    // A value of printable characters, from the input's first bytes.
    std::u16string valeur;
    for (std::size_t i = 0; i < size && i < 16; ++i)
        valeur += static_cast<char16_t>(0x20 + data[i] % 0x5F);
    const plateforme::TFichierIni::TChemin chemin{u"SOFTWARE", u"Ombrelys", u"Cl\u00e9"};
    relu.Definir(chemin, valeur);
    if (plateforme::TFichierIni(relu.Octets()).Valeur({u"software", u"OMBRELYS", u"CL\u00c9"}) != valeur)
        std::abort();
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include "platform/fuzz_pilote.h"

int main(int argc, char** argv) {
    TPiloteFuzz pilote;
    pilote.Nom = "format_ini_fuzz";
    // Files as the program writes them and as an administrator edits them (the NUL bytes of a cut write
    // included).
    pilote.Graines = [] {
        using namespace std::string_view_literals;
        return GrainesTextes({
            "[Software]\n"
            "Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Adresse%20IP%20du%20Serveur=127.0.0.1\n"
            "Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Port%20TCP%20du%20Serveur=49300\n"
            "Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Derniere%20Sauvegarde=16/12/2026 10:00:00\n"
            "Ombrelys\\Traces\\Reseau=9\n"sv,
            "\xEF\xBB\xBF[General]\r\nk=\"a; b\" ; comment\r\n\r\n[%General]\r\nk=@@x\r\n"sv,
            "[s]\nport=18313\\\nadresse=\"10.0.0.5\nliste=a,b,c\nvide=@Invalid()\ntexte=@String(a\\0b)\n"sv,
            "[s]\nv=\\x41\\101\\t\\\"\\?\\'\\\\\nw=@ByteArray(\xC3\xA9t\xC3\xA9)\nk%U00E9%E9=1\n\0\0\0"sv,
            "; only a comment\n[%GENERAL]\nK=1\n[%general]\nk=2\n[S]\nA\\B=1\n[s]\na\\b=2\n"sv,
        });
    };
    TMutationFuzz mutation;
    mutation.Interessants = {'\0', '\n', '\r', ' ', '"', '%', ',', ';', '=', '@', '[', '\\', ']', 0xC3, 0xFF};
    mutation.Morceaux = {"[%General]", "[General]",  "\\", "%20",  "%U00E9",      "@@",
                         "@String(",   "@Invalid()", "\"", "\r\n", "\xEF\xBB\xBF"};
    mutation.Speciale = CopierMorceauFuzz;
    mutation.TailleMax = 1 << 12;
    pilote.Muter = MuteurFuzz(mutation);
    pilote.Graine = 17;
    pilote.TailleAleatoireMax = 512;
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif
