/*
 * Reads a skin package: the resource file is parsed, the "SKIN" group must hold "INDEX", and each
 * index line becomes an entry naming a picture of the "BITMAP" group with one rectangle per state.
 * Pictures are decoded on first use and appended to Skin.Images, their names to Skin.NomsImages at
 * the same rank, so the rank links a name to its picture.
 */
#include "ui/skin/paquet_skin.h"

#include <QImage>

#include <limits>
#include <map>
#include <sstream>

#include "i18n/module_rcc.h"
#include "ui/skin/skin_data.h"

namespace {

// Pictures wider or taller than this are refused as unreadable.
constexpr int kCoteMax = 4096;

}  // namespace

bool ChargerPaquetSkin(std::string_view Octets, TKSbsSkinData& Skin,
                       const std::function<void(const std::string&)>& Journal) {
    // Journal may be empty; refusals are then silent.
    const auto journal = [&](const std::string& texte) {
        if (Journal) Journal(texte);
    };
    // Cleared first, so an unreadable package or a missing index leaves no pictures or entries
    // from an earlier load.
    Skin.Images.clear();
    Skin.NomsImages.clear();
    Skin.Entrees.clear();
    const auto ressources = LireFichierRessources(Octets);
    if (!ressources) {
        journal("Skin : fichier illisible ou endommag\xC3\xA9");
        return false;
    }
    const auto skin = ressources->Ressources.find("SKIN");
    const auto index = skin == ressources->Ressources.end() ? nullptr : &skin->second;
    if (index == nullptr || !index->contains("INDEX")) {
        journal("Skin : index absent");
        return false;
    }
    // Without a "BITMAP" group every entry is refused as naming a missing picture.
    static const std::map<std::string, std::string> aucune;
    const auto bitmaps = ressources->Ressources.find("BITMAP");
    const auto& images = bitmaps == ressources->Ressources.end() ? aucune : bitmaps->second;

    // Each picture is decoded once, when an entry first names it.
    std::map<std::string, int> rangs;
    std::istringstream lignes(index->at("INDEX"));
    int numero = 0;
    for (std::string ligne; std::getline(lignes, ligne);) {
        ++numero;
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        if (ligne.empty() || ligne[0] == '#') continue;
        std::istringstream champs(ligne);
        TEntreeSkin entree;
        champs >> entree.Nom >> entree.Image;
        std::vector<long long> nombres;
        long long n = 0;
        // At most 65 numbers are read, one past 16 states, so a longer line fails the size check
        // below; reading also stops at the first token that is not a number.
        while (nombres.size() <= 4 * kEtatsSkinMax && champs >> n)
            nombres.push_back(n);
        // eof is set only when the numbers ran to the line's end, so "button b 0 0 x 5" (stopped
        // at x) is refused; "gauge b 0 0 1" fails the multiple of four instead.
        const bool fin = champs.eof();
        const std::string lieu =
            "Skin : entr\xC3\xA9"
            "e ligne " +
            std::to_string(numero);
        if (entree.Image.empty() || !fin || nombres.empty() || nombres.size() % 4 != 0 ||
            nombres.size() > 4 * kEtatsSkinMax) {
            journal(lieu + " illisible");
            continue;
        }
        // A picture that failed to decode is never put in rangs, so each later entry naming it
        // tries again and logs its own line.
        int rang = -1;
        if (const auto r = rangs.find(entree.Image); r != rangs.end()) {
            rang = r->second;
        } else {
            const auto octets = images.find(entree.Image);
            if (octets == images.end()) {
                journal(lieu + " : image absente " + entree.Image);
                continue;
            }
            QImage image;
            if (octets->second.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
                !image.loadFromData(reinterpret_cast<const uchar*>(octets->second.data()),
                                    static_cast<int>(octets->second.size())) ||
                image.width() <= 0 || image.height() <= 0 || image.width() > kCoteMax ||
                image.height() > kCoteMax) {
                journal(lieu + " : image illisible ou vide " + entree.Image);
                continue;
            }
            rang = static_cast<int>(Skin.Images.size());
            Skin.Images.push_back(image.convertToFormat(QImage::Format_RGB32));
            Skin.NomsImages.push_back(entree.Image);
            rangs.emplace(entree.Image, rang);
        }
        const QRect cadre = Skin.Images[static_cast<std::size_t>(rang)].rect();
        bool valide = true;
        for (std::size_t i = 0; i < nombres.size(); i += 4) {
            const long long x = nombres[i], y = nombres[i + 1], l = nombres[i + 2], h = nombres[i + 3];
            // long long keeps x + l from overflowing: "15 0 10 5" on a 20 x 5 picture gives 25 >
            // 20 and the whole entry is refused, though its picture stays in Skin.Images.
            if (x < 0 || y < 0 || l <= 0 || h <= 0 || x + l > cadre.width() || y + h > cadre.height()) {
                valide = false;
                break;
            }
            entree.Etats.emplace_back(static_cast<int>(x), static_cast<int>(y), static_cast<int>(l),
                                      static_cast<int>(h));
        }
        if (!valide) {
            journal(lieu + " : rectangle hors de l'image");
            continue;
        }
        Skin.Entrees.push_back(std::move(entree));
    }
    // True once the index was found, even when every entry was refused.
    return true;
}
