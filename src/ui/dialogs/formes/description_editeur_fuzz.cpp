// Fuzz target of the dialog-text description reader (LireDescriptionEditeur): any bytes are read or refused
// with EDescriptionInvalide, never another fault; a description read gives a name and only known kinds.
// Built like the other fuzz targets (cmake/Fuzz.cmake): libFuzzer by scripts/fuzz.sh, a short fixed-seed run
// in the tests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/dialogs/formes/description_editeur.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    try {
        const TDescriptionEditeur d = LireDescriptionEditeur(std::string_view(reinterpret_cast<const char*>(Data), Size));
        if (d.Nom.isEmpty()) std::abort();
        if (d.TypeCourant && (*d.TypeCourant < KSAucun || *d.TypeCourant > KSAide)) std::abort();
        if ((d.LargeurHeader && *d.LargeurHeader < 0) || (d.HauteurHeader && *d.HauteurHeader < 0)) std::abort();
    } catch (const EDescriptionInvalide&) {
    }
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include <vector>

#include "platform/fuzz_pilote.h"

int main(int argc, char** argv) {
    TPiloteFuzz pilote;
    pilote.Nom = "description_editeur_fuzz";
    pilote.Graines = [] {
        return GrainesTextes({
            "object TraductionEditeur: TKSTraductionEditeur\r\n"
            "  Titre = 'Aide du ''planning'''#233' !'\r\n"
            "  TexteRiche = '{\\rtf1 Bonjour' +\r\n"
            "    '\\par}'\r\n"
            "  LargeurEditeur = 400\r\n  HauteurEditeur = 200\r\n"
            "  Header.Largeur = 400\r\n  Header.Hauteur = 200\r\n"
            "  Aide.Possible = True\r\n  Confirmation.Possible = False\r\n"
            "  Confirmation.Boutons = [KSBCancel, KSBOK]\r\n  Aucun.Boutons = []\r\n"
            "  TypeCourant = KSConfirmation\r\nend\r\n",
            "object E: TKSTraductionEditeur\n  Boite.Boutons = [KSBFermer]\nend\n",
        });
    };
    TMutationFuzz mutation;
    mutation.Interessants = {'\'', '#', '+', '[', ']', ',', '.', '=', '\r', '\n', ' ', '-', '9', 0x00, 0xFF};
    mutation.Morceaux = {"object ", "end",    "TKSTraductionEditeur", "#65536", "#", "''",  "' +\r\n'",
                         ".Possible", ".Boutons", "Header.", "True",   "[KSBOK]", "9999999999", "-1"};
    mutation.Speciale = CopierMorceauFuzz;
    mutation.TailleMax = 1 << 12;
    pilote.Muter = MuteurFuzz(mutation);
    pilote.Graine = 0x7148;
    pilote.TailleAleatoireMax = 256;
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif
