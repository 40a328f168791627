#include "i18n/module_rcc.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/text/chaine_unicode.h"
#include "platform/text/chaine_ressource.h"

namespace {

std::string LireFichier(const char* chemin) {
    std::ifstream fichier(chemin, std::ios::binary);
    std::ostringstream contenu;
    contenu << fichier.rdbuf();
    return contenu.str();
}

void EcrireBE(std::string& octets, std::size_t position, std::uint64_t valeur, int largeur) {
    for (int i = largeur - 1; i >= 0; --i, valeur >>= 8)
        octets[position + static_cast<std::size_t>(i)] = static_cast<char>(valeur & 0xFF);
}

void AjouterBE(std::string& octets, std::uint64_t valeur, int largeur) {
    octets.append(static_cast<std::size_t>(largeur), '\0');
    EcrireBE(octets, octets.size() - static_cast<std::size_t>(largeur), valeur, largeur);
}

// The hash by which Qt orders the children of a folder (it searches them by dichotomy).
std::uint32_t HashNom(const std::string& nom) {
    std::uint32_t h = 0;
    for (const unsigned char c : nom) {
        h = (h << 4) + c;
        h ^= (h & 0xf0000000u) >> 23;
        h &= 0x0fffffffu;
    }
    return h;
}

struct FichierRcc {
    std::string Type, Nom, Octets;
    bool Zlib = false;
};

constexpr std::size_t TailleEnTete = 24;
constexpr std::size_t TailleNoeud = 22;
// Nodes of BuildRcc: 0 the root, 1..types the type folders, then the files of each type in turn.

// A resource file of version 3 as rcc --binary writes it: header, data, names, tree (ASCII names only).
std::string ConstruireRcc(const std::vector<FichierRcc>& fichiers) {
    std::map<std::string, std::vector<FichierRcc>> parType;
    for (const auto& f : fichiers)
        parType[f.Type].push_back(f);
    auto parHash = [](const std::string& a, const std::string& b) { return HashNom(a) < HashNom(b); };
    std::vector<std::string> types;
    for (const auto& [type, liste] : parType)
        types.push_back(type);
    std::sort(types.begin(), types.end(), parHash);

    std::string donnees, noms;
    std::map<std::string, std::uint32_t> offsetsNoms;
    auto nom = [&](const std::string& n) {
        if (!offsetsNoms.contains(n)) {
            offsetsNoms[n] = static_cast<std::uint32_t>(noms.size());
            AjouterBE(noms, n.size(), 2);
            AjouterBE(noms, HashNom(n), 4);
            for (const char c : n)
                AjouterBE(noms, static_cast<unsigned char>(c), 2);
        }
        return offsetsNoms[n];
    };
    std::string arbre;
    auto noeudDossier = [&](std::uint32_t offsetNom, std::uint32_t nombre, std::uint32_t premier) {
        AjouterBE(arbre, offsetNom, 4);
        AjouterBE(arbre, 2, 2);
        AjouterBE(arbre, nombre, 4);
        AjouterBE(arbre, premier, 4);
        AjouterBE(arbre, 0, 8);
    };
    noeudDossier(0, static_cast<std::uint32_t>(types.size()), 1);
    std::uint32_t suivant = 1 + static_cast<std::uint32_t>(types.size());
    for (const auto& type : types) {
        noeudDossier(nom(type), static_cast<std::uint32_t>(parType[type].size()), suivant);
        suivant += static_cast<std::uint32_t>(parType[type].size());
    }
    for (const auto& type : types) {
        auto liste = parType[type];
        std::sort(liste.begin(), liste.end(),
                  [&](const FichierRcc& a, const FichierRcc& b) { return parHash(a.Nom, b.Nom); });
        for (const auto& f : liste) {
            const QByteArray brut =
                f.Zlib ? qCompress(QByteArray::fromStdString(f.Octets)) : QByteArray::fromStdString(f.Octets);
            AjouterBE(arbre, nom(f.Nom), 4);
            AjouterBE(arbre, f.Zlib ? 1 : 0, 2);
            AjouterBE(arbre, 0, 2);
            AjouterBE(arbre, 1, 2);
            AjouterBE(arbre, donnees.size(), 4);
            AjouterBE(arbre, 0, 8);
            AjouterBE(donnees, static_cast<std::uint64_t>(brut.size()), 4);
            donnees += brut.toStdString();
        }
    }
    std::string rcc = "qres";
    AjouterBE(rcc, 3, 4);
    AjouterBE(rcc, TailleEnTete + donnees.size() + noms.size(), 4);
    AjouterBE(rcc, TailleEnTete, 4);
    AjouterBE(rcc, TailleEnTete + donnees.size(), 4);
    AjouterBE(rcc, 0, 4);
    return rcc + donnees + noms + arbre;
}

std::uint32_t LireBE32(const std::string& octets, std::size_t position) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(octets[position + i]);
    return v;
}

std::size_t Noeud(const std::string& rcc, std::size_t indice) {
    return LireBE32(rcc, 8) + indice * TailleNoeud;
}

const std::vector<FichierRcc> kFichiersModele = {{"RCDATA", "CHAINES", "<chaine cle=\"A\">a</chaine>"},
                                                 {"IMAGE", "Logo", std::string("\x89PNG\0\x01", 6)},
                                                 {"IMAGE", "Icone", "icone"}};

TEST(ModuleRcc, LeModuleLivreSeLit) {
    const std::string octets = LireFichier(TV_MODULE_FR);
    ASSERT_FALSE(octets.empty());
    const auto module = LireModuleRcc(octets);
    ASSERT_TRUE(module);
    const std::string& chaines = module->Ressources.at("RCDATA").at("CHAINES");
    EXPECT_NE(chaines.find("<chaine cle=\"TraductionLangue\">Français</chaine>"), std::string::npos);
    EXPECT_TRUE(module->Chaines.empty());
}

TEST(ModuleRcc, ChaqueFichierDevientUneRessourceDeSonType) {
    auto fichiers = kFichiersModele;
    fichiers.push_back({"CURSEUR", "Main", std::string(3000, 'm'), true});
    const auto module = LireModuleRcc(ConstruireRcc(fichiers));
    ASSERT_TRUE(module);
    std::map<std::string, std::map<std::string, std::string>> attendu;
    for (const auto& f : fichiers)
        attendu[f.Type][f.Nom] = f.Octets;
    EXPECT_EQ(module->Ressources.size(), attendu.size());
    for (const auto& [type, noms] : attendu)
        for (const auto& [nom, octets] : noms)
            EXPECT_EQ(module->Ressources.at(type).at(nom), octets) << type << "/" << nom;

    const auto test = LireModuleRcc(LireFichier(TV_MODULE_TEST));
    ASSERT_TRUE(test);
    EXPECT_TRUE(test->Ressources.at("RCDATA").contains("CHAINES"));
    EXPECT_TRUE(test->Ressources.at("IMAGE").contains("Vide"));
    EXPECT_TRUE(test->Ressources.at("IMAGE").contains("Dossier/Vide"));  // the name keeps its folders
}

TEST(ModuleRcc, UnFichierQuiNestPasUnModuleEstRefuse) {
    const std::string modele = ConstruireRcc(kFichiersModele);
    ASSERT_TRUE(LireModuleRcc(modele));
    struct Cas {
        const char* nom;
        std::string octets;
    };
    std::vector<Cas> cas = {
        {"vide", ""},
        {"n'importe quoi", "Ceci n'est pas un module de traduction, seulement du texte."},
        {"en-tête seul", modele.substr(0, TailleEnTete)},
        {"page HTML", "<!DOCTYPE html><html><body>404</body></html>"},
        {"sans CHAINES", ConstruireRcc({{"IMAGE", "Logo", "x"}})},
        {"CHAINES d'un autre type", ConstruireRcc({{"TEXTE", "CHAINES", "x"}})},
    };
    auto mute = [&](const char* nom, auto&& changement) {
        std::string octets = modele;
        changement(octets);
        cas.push_back({nom, std::move(octets)});
    };
    mute("version 4", [](std::string& o) { EcrireBE(o, 4, 4, 4); });
    mute("arbre hors du fichier", [](std::string& o) { EcrireBE(o, 8, o.size() + 1, 4); });
    mute("noms hors du fichier", [](std::string& o) { EcrireBE(o, 16, 0xFFFFFFF0u, 4); });
    mute("dossier qui se contient", [](std::string& o) { EcrireBE(o, Noeud(o, 1) + 10, 0, 4); });
    mute("enfants au-delà de l'arbre", [](std::string& o) { EcrireBE(o, Noeud(o, 0) + 6, 1000, 4); });
    mute("premier enfant débordant", [](std::string& o) { EcrireBE(o, Noeud(o, 0) + 10, 0xFFFFFFFFu, 4); });
    mute("nom hors du fichier", [](std::string& o) { EcrireBE(o, Noeud(o, 3), 0x00FFFFFFu, 4); });
    mute("longueur de nom débordante", [](std::string& o) { EcrireBE(o, LireBE32(o, 16), 0xFFFF, 2); });
    mute("données hors du fichier", [](std::string& o) { EcrireBE(o, Noeud(o, 3) + 10, 0x00FFFFFFu, 4); });
    mute("longueur de données débordante", [](std::string& o) { EcrireBE(o, TailleEnTete, 0x7FFFFFFFu, 4); });
    mute("zlib annonçant 1 Gio", [](std::string& o) {
        for (std::size_t i = 3; i < 6; ++i)
            EcrireBE(o, Noeud(o, i) + 4, 1, 2);
        const std::uint32_t donnees = LireBE32(o, 12);
        std::size_t bloc = donnees;
        for (int i = 0; i < 3; ++i) {
            EcrireBE(o, bloc + 4, 0x40000000u, 4);
            bloc += 4 + LireBE32(o, bloc);
        }
    });
    {
        std::string octets =
            ConstruireRcc({{"RCDATA", "CHAINES", std::string("\0\0\0\x10", 4) + "pas du zlib"}});
        EcrireBE(octets, Noeud(octets, 2) + 4, 1, 2);
        cas.push_back({"zlib illisible", std::move(octets)});
    }
    // A zstd block whose frame announces more than the accepted size, or does not give its size at all.
    for (const auto& [nom, entete] :
         {std::pair<const char*, std::string>{
              "zstd annonçant 1 Gio",
              std::string("\x28\xB5\x2F\xFD\xE0\x00\x00\x00\x40\x00\x00\x00\x00", 13)},
          std::pair<const char*, std::string>{"zstd sans taille", std::string("\x28\xB5\x2F\xFD\x00\x58", 6)},
          std::pair<const char*, std::string>{"zstd coupé", std::string("\x28\xB5\x2F", 3)}}) {
        std::string octets = ConstruireRcc({{"RCDATA", "CHAINES", entete + "suite"}});
        EcrireBE(octets, Noeud(octets, 2) + 4, 4, 2);
        cas.push_back({nom, std::move(octets)});
    }
    for (const auto& c : cas)
        EXPECT_FALSE(LireModuleRcc(c.octets)) << c.nom;

    // Every cut of a real module is refused, wherever it falls.
    const std::string livre = LireFichier(TV_MODULE_FR);
    for (std::size_t taille = 0; taille < livre.size(); ++taille)
        ASSERT_FALSE(LireModuleRcc(std::string_view(livre).substr(0, taille))) << "coupé à " << taille;
}

// Replaces the four entities of the module's texts, one after the other over the whole text.
std::string SansEntites(std::string texte) {
    for (const auto& [entite, caractere] : {std::pair<std::string, std::string>{"&amp;", "&"},
                                            {"&lt;", "<"},
                                            {"&gt;", ">"},
                                            {"&quot;", "\""}}) {
        for (std::size_t p = texte.find(entite); p != std::string::npos; p = texte.find(entite, p + 1))
            texte.replace(p, entite.size(), caractere);
    }
    return texte;
}

// The entries of a CHAINES text (key -> text, both in CP1252, the first of a key kept).
std::map<std::string, std::string> EntreesChaines(const std::string& chaines) {
    std::map<std::string, std::string> entrees;
    constexpr std::string_view ouverture = "<chaine cle=\"", fermeture = "\">", fin = "</chaine>";
    for (std::size_t p = chaines.find(ouverture); p != std::string::npos; p = chaines.find(ouverture, p)) {
        const std::size_t debutCle = p + ouverture.size();
        const std::size_t finCle = chaines.find(fermeture, debutCle);
        const std::size_t finTexte = chaines.find(fin, finCle);
        if (finCle == std::string::npos || finTexte == std::string::npos) break;
        const std::size_t debutTexte = finCle + fermeture.size();
        entrees.emplace(
            TChaineUnicode::UTF8VersAnsi(SansEntites(chaines.substr(debutCle, finCle - debutCle)), 1252),
            TChaineUnicode::UTF8VersAnsi(SansEntites(chaines.substr(debutTexte, finTexte - debutTexte)),
                                         1252));
        p = finTexte;
    }
    return entrees;
}

// The default texts of the program's resource-string map (name -> CP1252 text, escapes resolved).
std::map<std::string, std::string> TextesDrc(std::string_view drc) {
    std::map<std::string, std::string> textes;
    std::size_t position = drc.find("\r\nBEGIN\r\n");
    for (std::size_t fin; position != std::string_view::npos; position = fin) {
        position = drc.find("\r\n\t", position);
        if (position == std::string_view::npos) break;
        position += 3;
        fin = drc.find("\r\n", position);
        const std::string_view ligne = drc.substr(position, fin - position);
        const std::size_t virgule = ligne.find(",\t\"");
        if (virgule == std::string_view::npos || !ligne.ends_with('"')) continue;
        std::string texte;
        const std::string_view brut = ligne.substr(virgule + 3, ligne.size() - virgule - 4);
        for (std::size_t i = 0; i < brut.size(); ++i) {
            if (brut[i] == '\\' && i + 1 < brut.size()) {
                ++i;
                texte += brut[i] == 'r' ? '\r' : brut[i] == 'n' ? '\n' : brut[i];
            } else {
                texte += brut[i];
            }
        }
        textes[std::string(ligne.substr(0, virgule))] = texte;
    }
    return textes;
}

// The French module translates every resource string of the program with its default text: a resource
// string added to the code without its entry in the module fails here.
TEST(ModuleLivre, UneEntreePourChaqueChaineDeRessource) {
    const auto module = LireModuleRcc(LireFichier(TV_MODULE_FR));
    ASSERT_TRUE(module);
    const auto entrees = EntreesChaines(module->Ressources.at("RCDATA").at("CHAINES"));
    const auto textes = TextesDrc(plateforme::DrcProgramme());
    ASSERT_FALSE(textes.empty());
    for (const auto& [nom, defaut] : textes) {
        ASSERT_NE(plateforme::IdentifiantChaineRessource(nom), 0) << nom;
        const auto entree = entrees.find(nom);
        if (entree == entrees.end()) {
            ADD_FAILURE() << "le module français n'a pas d'entrée " << nom;
            continue;
        }
        EXPECT_EQ(entree->second, defaut) << nom;
    }
    // The free key that tells a loaded module from the program's defaults.
    ASSERT_TRUE(entrees.contains("TraductionLangue"));
    EXPECT_EQ(entrees.at("TraductionLangue"),
              "Fran\xE7"
              "ais");
    EXPECT_FALSE(textes.contains("TraductionLangue"));
}

}  // namespace

// A folder whose name is empty stands for its own parent in a resource path: walking the module would
// descend into it for ever. Such a module, and one whose folder is named "." or "..", is refused.
TEST(ModuleRcc, UnDossierSansNomEstRefuse) {
    using namespace std::string_literals;
    const std::string dossierSansNom =
        // header: "qres", version 1, tree at 26, data at 20 (no data block), names at 20
        "qres"s + "\0\0\0\x01"s + "\0\0\0\x1a"s + "\0\0\0\x14"s + "\0\0\0\x14"s +
        // names at 20: the empty name (length 0, hash 0)
        "\0\0"s + "\0\0\0\0"s +
        // tree at 26, node 0: the root folder (name 0, flags 2), one child from node 1
        "\0\0\0\0"s + "\0\x02"s + "\0\0\0\x01"s + "\0\0\0\x01"s +
        // node 1: a folder named by the empty name, no child
        "\0\0\0\0"s + "\0\x02"s + "\0\0\0\0"s + "\0\0\0\0"s;
    ASSERT_EQ(dossierSansNom.size(), 54u);
    EXPECT_FALSE(detail::StructureRccValide(dossierSansNom));
    EXPECT_FALSE(LireModuleRcc(dossierSansNom));

    for (const std::string& nom : {"."s, ".."s, "A/B"s}) {
        const std::string octets = ConstruireRcc({{"RCDATA", "CHAINES", "x"}, {nom, "Fichier", "y"}});
        EXPECT_FALSE(detail::StructureRccValide(octets)) << nom;
        EXPECT_FALSE(LireModuleRcc(octets)) << nom;
    }
}
