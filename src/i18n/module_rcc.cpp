#include "i18n/module_rcc.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QResource>
#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint16_t DrapeauZlib = 0x01;
constexpr std::uint16_t DrapeauDossier = 0x02;
constexpr std::uint16_t DrapeauZstd = 0x04;

// A big-endian number of N bytes at Position; false when it does not lie inside the bytes.
template <typename T>
bool LireBE(std::string_view octets, std::size_t position, T& valeur) {
    if (position > octets.size() || octets.size() - position < sizeof(T)) return false;
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v = (v << 8) | static_cast<unsigned char>(octets[position + i]);
    valeur = static_cast<T>(v);
    return true;
}

// True when [debut, debut + longueur) lies inside a buffer of Taille bytes.
bool DansLesBornes(std::size_t taille, std::uint64_t debut, std::uint64_t longueur) {
    return debut <= taille && longueur <= taille - debut;
}

// The content size the zstd frame at the start of a block announces in its header (little-endian fields:
// magic 0xFD2FB528, frame header descriptor, window descriptor unless single-segment, dictionary identifier
// of 0, 1, 2 or 4 bytes, frame content size of 0, 1 (single-segment only), 2 (plus 256), 4 or 8 bytes).
// nullopt when the header is cut, is not a zstd frame's, or does not give the size: Qt allocates the
// announced size before it decompresses anything, so a block that does not say it is refused.
std::optional<std::uint64_t> TailleAnnonceeZstd(std::string_view bloc) {
    auto octet = [&](std::size_t i) {
        return static_cast<std::uint64_t>(static_cast<unsigned char>(bloc[i]));
    };
    if (bloc.size() < 5 || octet(0) != 0x28 || octet(1) != 0xB5 || octet(2) != 0x2F || octet(3) != 0xFD)
        return std::nullopt;
    const std::uint64_t descripteur = octet(4);
    const bool segmentUnique = (descripteur & 0x20) != 0;
    const std::size_t tailleDictionnaire = std::size_t{0x4020100} >> (8 * (descripteur & 0x03)) & 0xFF;
    const std::uint64_t drapeauTaille = descripteur >> 6;
    const std::size_t tailleChamp =
        drapeauTaille == 0 ? (segmentUnique ? 1 : 0) : (std::size_t{1} << drapeauTaille);
    if (tailleChamp == 0) return std::nullopt;
    const std::size_t debut = 5 + (segmentUnique ? 0 : 1) + tailleDictionnaire;
    if (bloc.size() < debut + tailleChamp) return std::nullopt;
    std::uint64_t taille = 0;
    for (std::size_t i = 0; i < tailleChamp; ++i)
        taille |= octet(debut + i) << (8 * i);
    if (tailleChamp == 2) taille += 256;
    return taille;
}

// A node's name (UTF-16 big-endian units) must name one node in a path: an empty name, "." and ".." stand
// for the folder itself or its parent (walking into them never ends), a "/" splits the name in two.
bool NomDeNoeudValide(std::string_view utf16) {
    const std::size_t longueur = utf16.size() / 2;
    auto unite = [&](std::size_t i) {
        return static_cast<std::uint16_t>((static_cast<unsigned char>(utf16[2 * i]) << 8) |
                                          static_cast<unsigned char>(utf16[2 * i + 1]));
    };
    if (longueur == 0) return false;
    bool queDesPoints = longueur <= 2;
    for (std::size_t i = 0; i < longueur; ++i) {
        if (unite(i) == u'/') return false;
        if (unite(i) != u'.') queDesPoints = false;
    }
    return !queDesPoints;
}

// Each reading registers the bytes under a root of its own, so that readings on several threads never meet.
QString RacineUnique() {
    static std::atomic<std::uint64_t> compteur{0};
    return QStringLiteral("/tv_module_rcc_%1").arg(compteur.fetch_add(1) + 1);
}

}  // namespace

namespace detail {

bool StructureRccValide(std::string_view octets) {
    if (octets.size() < 20 || octets.substr(0, 4) != "qres") return false;
    std::uint32_t version = 0, arbre = 0, donnees = 0, noms = 0;
    LireBE(octets, 4, version);
    LireBE(octets, 8, arbre);
    LireBE(octets, 12, donnees);
    LireBE(octets, 16, noms);
    if (version < 1 || version > 3) return false;
    if (version >= 3 && octets.size() < 24) return false;
    const std::size_t tailleNoeud = version >= 2 ? 22 : 14;
    if (arbre > octets.size() || donnees > octets.size() || noms > octets.size()) return false;

    const std::size_t nombreNoeuds = (octets.size() - arbre) / tailleNoeud;
    if (nombreNoeuds == 0) return false;
    std::vector<bool> vus(nombreNoeuds, false);
    std::vector<std::uint32_t> aVisiter{0};
    while (!aVisiter.empty()) {
        const std::uint32_t indice = aVisiter.back();
        aVisiter.pop_back();
        // A node reached twice would make Qt walk a cycle or read one file under two names.
        if (indice >= nombreNoeuds || vus[indice]) return false;
        vus[indice] = true;
        const std::size_t noeud = arbre + std::size_t{indice} * tailleNoeud;

        std::uint32_t offsetNom = 0;
        std::uint16_t drapeaux = 0;
        LireBE(octets, noeud, offsetNom);
        LireBE(octets, noeud + 4, drapeaux);
        if (indice != 0) {  // the root's name is never read
            std::uint16_t longueurNom = 0;
            if (!DansLesBornes(octets.size(), std::uint64_t{noms} + offsetNom, 6)) return false;
            LireBE(octets, noms + offsetNom, longueurNom);
            const std::size_t debutNom = std::size_t{noms} + offsetNom + 6;
            if (!DansLesBornes(octets.size(), debutNom, 2u * longueurNom)) return false;
            if (!NomDeNoeudValide(octets.substr(debutNom, 2u * longueurNom))) return false;
        }
        if (drapeaux & DrapeauDossier) {
            std::uint32_t nombreEnfants = 0, premierEnfant = 0;
            LireBE(octets, noeud + 6, nombreEnfants);
            LireBE(octets, noeud + 10, premierEnfant);
            if (nombreEnfants > nombreNoeuds || premierEnfant > nombreNoeuds - nombreEnfants) return false;
            for (std::uint32_t i = 0; i < nombreEnfants; ++i)
                aVisiter.push_back(premierEnfant + i);
        } else {
            std::uint32_t offsetDonnees = 0, longueur = 0;
            LireBE(octets, noeud + 10, offsetDonnees);
            const std::uint64_t bloc = std::uint64_t{donnees} + offsetDonnees;
            if (!DansLesBornes(octets.size(), bloc, 4)) return false;
            LireBE(octets, static_cast<std::size_t>(bloc), longueur);
            if (!DansLesBornes(octets.size(), bloc + 4, longueur)) return false;
            if (drapeaux & DrapeauZlib) {
                std::uint32_t annoncee = 0;
                if (longueur < 4) return false;
                LireBE(octets, static_cast<std::size_t>(bloc + 4), annoncee);
                if (annoncee > TailleDecompresseeMax) return false;
            }
            if (drapeaux & DrapeauZstd) {
                const auto annoncee =
                    TailleAnnonceeZstd(octets.substr(static_cast<std::size_t>(bloc + 4), longueur));
                if (!annoncee || *annoncee > TailleDecompresseeMax) return false;
            }
        }
    }
    return true;
}

std::size_t NombreNoeudsRcc(std::string_view octets) {
    if (!StructureRccValide(octets)) return 0;
    std::uint32_t version = 0, arbre = 0;
    LireBE(octets, 4, version);
    LireBE(octets, 8, arbre);
    return (octets.size() - arbre) / (version >= 2 ? 22 : 14);
}

}  // namespace detail

std::optional<plateforme::TRessourcesModule> LireFichierRessources(std::string_view Octets) {
    if (!detail::StructureRccValide(Octets)) return std::nullopt;

    // Qt keeps the address of the registered bytes: they stay in this copy until they are unregistered.
    const QByteArray donnees(Octets.data(), static_cast<qsizetype>(Octets.size()));
    const auto* brut = reinterpret_cast<const uchar*>(donnees.constData());
    const QString racine = RacineUnique();
    if (!QResource::registerResource(brut, racine)) return std::nullopt;

    plateforme::TRessourcesModule module;
    bool complet = true;
    const QString prefixe = QStringLiteral(":") + racine + QStringLiteral("/");
    // The walk is bounded besides the checks of the names: no deeper than detail::ProfondeurRccMax folders
    // and no more entries than the tree has nodes (each node is one entry).
    const std::size_t entreesMax = detail::NombreNoeudsRcc(Octets);
    std::size_t entrees = 0;
    std::vector<QString> fichiers;
    std::vector<std::pair<QString, int>> dossiers{{prefixe, 0}};
    while (complet && !dossiers.empty()) {
        const auto [dossier, profondeur] = dossiers.back();
        dossiers.pop_back();
        const QDir d(dossier);
        for (const QString& nom :
             d.entryList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort)) {
            const QString chemin = dossier + nom;
            if (++entrees > entreesMax) {
                complet = false;
                break;
            }
            if (QFileInfo(chemin).isDir()) {
                if (profondeur + 1 > detail::ProfondeurRccMax) {
                    complet = false;
                    break;
                }
                dossiers.emplace_back(chemin + QStringLiteral("/"), profondeur + 1);
            } else {
                fichiers.push_back(chemin);
            }
        }
    }
    for (const QString& chemin : fichiers) {
        if (!complet) break;
        const QString relatif = chemin.mid(prefixe.size());
        const qsizetype barre = relatif.indexOf(QLatin1Char('/'));
        if (barre <= 0 || barre + 1 >= relatif.size()) continue;
        const QResource ressource(chemin);
        if (!ressource.isValid()) {
            complet = false;
            break;
        }
        const QByteArray contenu = ressource.uncompressedData();
        // A compressed block that does not inflate gives an empty array: the module is damaged.
        if (contenu.isEmpty() && ressource.size() > 0 &&
            ressource.compressionAlgorithm() != QResource::NoCompression) {
            complet = false;
            break;
        }
        module.Ressources[relatif.left(barre).toStdString()][relatif.mid(barre + 1).toStdString()] =
            contenu.toStdString();
    }
    QResource::unregisterResource(brut, racine);

    if (!complet) return std::nullopt;
    return module;
}

std::optional<plateforme::TRessourcesModule> LireModuleRcc(std::string_view Octets) {
    auto module = LireFichierRessources(Octets);
    if (!module) return std::nullopt;
    const auto type = module->Ressources.find("RCDATA");
    if (type == module->Ressources.end() || !type->second.contains("CHAINES")) return std::nullopt;
    return module;
}
