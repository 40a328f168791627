// Recolouring of a skin: the skin data applying set 17 then set 0 to its pictures and named glyphs (from the
// kept originals, as at start-up), against a plain per-pixel loop with a colour cache over copies of the same
// pictures. The pictures are drawn in the reference set with gradients between its shades (many distinct
// colours, as the skin's are), at two sizes.
#include <benchmark/benchmark.h>

#include <QImage>

#include <unordered_map>

#include "ui/skin/bitmap_change_color.h"
#include "ui/skin/skin_data.h"

namespace {

// A picture of set 3: horizontal gradients between consecutive shades, a white frame and a magenta corner.
QImage ImageDeReference(int Largeur, int Hauteur, int Graine) {
    QImage image(Largeur, Hauteur, QImage::Format_RGB32);
    const TJeuxCouleurs& j = JeuPredefini(3);
    for (int y = 0; y < Hauteur; ++y) {
        const int k = (y + Graine) % 6;
        const TCouleur a = j[static_cast<std::size_t>(k)], b = j[static_cast<std::size_t>(k + 1)];
        for (int x = 0; x < Largeur; ++x) {
            const auto m = [&](int dec) {
                const int ca = static_cast<int>((a >> dec) & 0xFF), cb = static_cast<int>((b >> dec) & 0xFF);
                return static_cast<std::uint32_t>(ca + (cb - ca) * x / std::max(Largeur - 1, 1));
            };
            image.setPixel(x, y,
                           qRgb(static_cast<int>(m(0)), static_cast<int>(m(8)), static_cast<int>(m(16))));
        }
    }
    for (int x = 0; x < Largeur; ++x)
        image.setPixel(x, 0, qRgb(255, 255, 255));
    image.setPixel(0, Hauteur - 1, qRgb(255, 0, 255));
    return image;
}

struct Jeu {
    std::vector<QImage> images;
    TBitmapsNommes glyphes;
};

Jeu Preparer(int Taille) {
    Jeu j;
    for (int i = 0; i < 60; ++i)
        j.images.push_back(ImageDeReference(Taille * 2, Taille, i));
    for (int i = 0; i < 120; ++i)
        j.glyphes.push_back({"glyphe" + std::to_string(i), ImageDeReference(16, 16, i)});
    return j;
}

void BM_SkinData(benchmark::State& state) {
    const Jeu j = Preparer(static_cast<int>(state.range(0)));
    TKSbsSkinData skin;
    skin.Images = j.images;
    for (std::size_t i = 0; i < j.images.size(); ++i)
        skin.NomsImages.push_back("image" + std::to_string(i));
    skin.BitmapsNommes = j.glyphes;
    skin.SetSkinJeuxCouleurs(JeuPredefini(3));
    for (auto _ : state) {
        skin.SetSkinJeuxCouleurs(JeuPredefini(17));
        skin.SetSkinJeuxCouleurs(JeuPredefini(0));
        benchmark::DoNotOptimize(skin.Images.front().constBits());
    }
}

// The same pictures copied from the originals and walked pixel by pixel, each distinct colour converted once
// through a hash cache.
void RecolorerSimple(std::vector<QImage>& images, const TJeuxCouleurs& cible) {
    TBitmapChangeColor conversion;
    if (TUtilitairesCouleur::EstGris(cible[6])) conversion.IgnorerGris = false;
    for (int k = 6; k >= 0; --k)
        conversion.AjouterCorrespondance(JeuPredefini(3)[static_cast<std::size_t>(k)],
                                         cible[static_cast<std::size_t>(k)]);
    conversion.ConstruireDroites();
    std::unordered_map<std::uint32_t, std::uint32_t> cache;
    for (QImage& image : images) {
        for (int y = 0; y < image.height(); ++y) {
            auto* ligne = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                auto it = cache.find(ligne[x]);
                if (it == cache.end()) {
                    std::uint32_t r = ligne[x];
                    if (!conversion.NouvelleCouleur(ligne[x], r)) r = ligne[x];
                    it = cache.emplace(ligne[x], r).first;
                }
                ligne[x] = it->second;
            }
        }
    }
}

void BM_BoucleSimple(benchmark::State& state) {
    const Jeu j = Preparer(static_cast<int>(state.range(0)));
    std::vector<QImage> originaux = j.images;
    for (const TBitmapNomme& g : j.glyphes)
        originaux.push_back(g.Bitmap);
    for (auto _ : state) {
        for (int cible : {17, 0}) {
            std::vector<QImage> images = originaux;
            RecolorerSimple(images, JeuPredefini(cible));
            benchmark::DoNotOptimize(images.front().constBits());
        }
    }
}

BENCHMARK(BM_SkinData)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoucleSimple)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);

}  // namespace
