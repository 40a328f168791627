// Fuzz target of the skin package reader (ChargerPaquetSkin): any bytes give a skin that is unskinned or
// whose every entry names a picture of the skin with rectangles inside it; nothing raises. The seeds are the
// shipped package, compressed and not. Built like the other fuzz targets (cmake/Fuzz.cmake): libFuzzer by
// scripts/fuzz.sh, a short fixed-seed run in the tests.
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ui/skin/paquet_skin.h"
#include "ui/skin/skin_data.h"

namespace {

// Fonts and pictures need the application object: the offscreen platform, made once.
void Application() {
    static QGuiApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char nom[] = "paquet_skin_fuzz";
        static char* argv[] = {nom, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)application;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    Application();
    TKSbsSkinData skin;
    const bool lu =
        ChargerPaquetSkin(std::string_view(reinterpret_cast<const char*>(Data), Size), skin, nullptr);
    if (!lu && (!skin.Images.empty() || !skin.Entrees.empty())) std::abort();
    if (skin.Images.size() != skin.NomsImages.size()) std::abort();
    for (const TEntreeSkin& e : skin.Entrees) {
        int rang = -1;
        for (std::size_t i = 0; i < skin.NomsImages.size(); ++i)
            if (skin.NomsImages[i] == e.Image) rang = static_cast<int>(i);
        if (rang < 0 || e.Etats.empty()) std::abort();
        for (const QRect& r : e.Etats)
            if (r.isEmpty() || !skin.Images[static_cast<std::size_t>(rang)].rect().contains(r)) std::abort();
    }
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/fuzz_pilote.h"

int main(int argc, char** argv) {
    TPiloteFuzz pilote;
    pilote.Nom = "paquet_skin_fuzz";
    pilote.Graines = [] {
        std::vector<std::vector<uint8_t>> graines;
#ifdef TV_SKIN
        // The shipped package, and the same resources uncompressed.
        for (const char* chemin : {TV_SKIN, TV_SKIN_BRUT}) {
            std::ifstream entree(chemin, std::ios::binary);
            graines.emplace_back(std::istreambuf_iterator<char>(entree), std::istreambuf_iterator<char>());
            if (!entree.good() && !entree.eof()) std::abort();
            if (graines.back().empty()) std::abort();
        }
#endif
        graines.push_back({'q', 'r', 'e', 's'});
        return graines;
    };
    TMutationFuzz mutation;
    mutation.Interessants = {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFF};
    mutation.Morceaux = {"qres", "SKIN", "INDEX", "BITMAP", " 0 0 0 0", " -1", " 99999999999"};
    mutation.Speciale = CopierMorceauFuzz;
    mutation.TailleMax = 1 << 17;
    pilote.Muter = MuteurFuzz(mutation);
    pilote.Graine = 0x5C1A;
    pilote.TailleAleatoireMax = 256;
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif
