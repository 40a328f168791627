// The sample base read into the replica: every row of the reference tables equals the row its manifest
// lists (same numbers, same fields, references as ".TAG@number").
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "clientserver/data/net_base.h"
#include "platform/flux_memoire.h"
#include "platform/texte_cp1252.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/reference/calendriers.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/reference/civilites.h"
#include "timetable/reference/familles.h"
#include "timetable/reference/jours_feries.h"
#include "timetable/reference/libelles.h"
#include "timetable/reference/pays.h"
#include "timetable/reference/statuts.h"

namespace {

using namespace reference;
using TChamps = std::map<std::string, std::string>;

std::vector<uint8_t> Lire(const std::filesystem::path& P) {
    std::ifstream f(P, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// "row TAG NUMBER SYMBOL name="value" ...": the fields, texts in UTF-8.
TChamps Champs(const std::string& Ligne) {
    TChamps c;
    std::size_t p = 0;
    for (int mots = 0; mots < 4; ++mots)
        p = Ligne.find(' ', p) + 1;
    while (p < Ligne.size()) {
        const std::size_t egal = Ligne.find("=\"", p);
        if (egal == std::string::npos) break;
        const std::size_t fin = Ligne.find('"', egal + 2);
        c[Ligne.substr(p, egal - p)] = Ligne.substr(egal + 2, fin - egal - 2);
        p = fin + 2;
    }
    return c;
}

std::string Texte(const void* Ligne, int Decalage, int Longueur) {
    return plateforme::Cp1252VersUtf8(LireChaine(Ligne, Decalage, Longueur));
}

std::string Reference(std::int32_t Indice, const void* Ligne, int Decalage) {
    const std::int32_t n =
        EnregistrementVersNumero(Indice, static_cast<std::uint32_t>(LireI32(Ligne, Decalage)));
    if (n == 0) return "0";
    return std::string(kTablesReplique[static_cast<std::size_t>(Indice)].Tag) + "@" + std::to_string(n);
}

std::string Semaines(const void* Ligne, int Decalage) {
    const auto* d = static_cast<const std::uint8_t*>(Ligne) + Decalage;
    auto bit = [d](int s) { return (d[s / 8] >> (s % 8) & 1) != 0; };
    std::string t;
    for (int s = 1; s <= 52;) {
        if (!bit(s)) {
            ++s;
            continue;
        }
        int fin = s;
        while (fin + 1 <= 52 && bit(fin + 1))
            ++fin;
        if (!t.empty()) t += ',';
        t += std::to_string(s);
        if (fin > s) t += "-" + std::to_string(fin);
        s = fin + 1;
    }
    return t;
}

std::string Date(double Jours) {
    using namespace std::chrono;
    const year_month_day j{sys_days{1899y / 12 / 30} + days{static_cast<int>(Jours)}};
    char t[16];
    std::snprintf(t, sizeof t, "%04d-%02u-%02u", static_cast<int>(j.year()), static_cast<unsigned>(j.month()),
                  static_cast<unsigned>(j.day()));
    return t;
}

std::string N(std::int32_t v) {
    return std::to_string(v);
}

// The fields of the row of that number in the unit's table, as the manifest writes them; nullopt-like empty
// map with "absent" when the row is missing.
template <class U>
const void* Ligne(std::int32_t Numero) {
    if (U::Table == nullptr) return nullptr;
    for (bool ok = XiPremier(U::Table, U::CleNumero); ok; ok = XiSuivant(U::Table, U::CleNumero))
        if (LireI32(U::Table, 0) == Numero) return U::Table;
    return nullptr;
}

TChamps Reel(const std::string& Tag, std::int32_t Numero) {
    TChamps c;
    if (Tag == ".CIV") {
        if (const void* l = Ligne<UniteCivilites>(Numero)) c["nom"] = Texte(l, 4, 5);
    } else if (Tag == ".CAL") {
        if (const void* l = Ligne<UniteCalendriers>(Numero)) {
            c["nom"] = Texte(l, champs_calendrier::Nom, 30);
            for (int i = 0; i < 5; ++i)
                c["domaine" + N(i + 1)] = Semaines(l, champs_calendrier::Domaines + 7 * i);
        }
    } else if (Tag == ".JRF") {
        if (const void* l = Ligne<UniteJoursFeries>(Numero)) {
            c["debut"] = Date(LireDouble(l, champs_jour_ferie::Debut));
            c["fin"] = Date(LireDouble(l, champs_jour_ferie::Fin));
        }
    } else if (Tag == ".MAD") {
        if (const void* l = Ligne<UniteModalitesAdmission>(Numero)) c["nom"] = Texte(l, 4, 60);
    } else if (Tag == ".PAY") {
        if (const void* l = Ligne<UnitePays>(Numero)) {
            c["code"] = Texte(l, champs_pays::Code, 3);
            c["nom"] = Texte(l, champs_pays::Nom, 30);
            c["nom2"] = Texte(l, champs_pays::Nom2, 30);
        }
    } else if (Tag == ".LIE") {
        if (const void* l = Ligne<UniteLieux>(Numero)) {
            c["nom"] = Texte(l, champs_lieu::Nom, 30);
            c["pays"] = Reference(5, l, champs_lieu::Pays);
        }
    } else if (Tag == ".FMR") {
        if (const void* l = Ligne<UniteFamilles>(Numero)) {
            c["genre"] = N(LireU8(l, champs_famille::Genre));
            c["nom"] = Texte(l, champs_famille::Nom, 13);
        }
    } else if (Tag == ".SFM") {
        if (const void* l = Ligne<UniteSousFamilles>(Numero)) {
            c["famille"] = Reference(8, l, champs_sous_famille::Famille);
            c["nom"] = Texte(l, champs_sous_famille::Nom, 13);
        }
    } else if (Tag == ".RFM") {
        if (const void* l = Ligne<UniteRelationsFamilles>(Numero)) {
            const std::int32_t famille = LireI32(l, champs_ressource_famille::Famille);
            c["famille"] = Reference(8, l, champs_ressource_famille::Famille);
            c["sousFamille"] = Reference(9, l, champs_ressource_famille::SousFamille);
            XiSauverPointeur(UniteFamilles::Table);
            XiLireNumero(UniteFamilles::Table, static_cast<std::uint32_t>(famille));
            const std::uint8_t genre = LireU8(UniteFamilles::Table, champs_famille::Genre);
            XiRestaurerPointeur(UniteFamilles::Table);
            c["element"] = Reference(TableElementsFamille(genre), l, champs_ressource_famille::Element);
        }
    } else if (Tag == ".STP") {
        if (const void* l = Ligne<UniteStatuts>(Numero)) {
            namespace cs = champs_statut;
            c["nom"] = Texte(l, cs::Nom, 30);
            c["a"] = N(LireI32(l, cs::A));
            c["b"] = N(LireI32(l, cs::B));
            c["c"] = N(LireI32(l, cs::C));
            c["d"] = N(LireI32(l, cs::D));
            c["defaut"] = N(LireU8(l, cs::Defaut));
            c["e"] = N(LireI32(l, cs::E));
            c["f"] = N(LireI32(l, cs::F));
            c["g"] = N(LireI32(l, cs::G));
            c["semaines"] = Semaines(l, cs::Semaines);
        }
    } else if (Tag == ".LCL" || Tag == ".LSL") {
        const void* l =
            Tag == ".LCL" ? Ligne<UniteLibellesClasses>(Numero) : Ligne<UniteLibellesSalles>(Numero);
        if (l != nullptr) {
            c["ressource"] = Reference(18, l, champs_libelle::Ressource);
            c["libelle"] = Texte(l, champs_libelle::Libelle, 73);
        }
    }
    return c;
}

TEST(EchantillonReference, EveryRowOfTheReferenceTablesEqualsTheManifest) {
    const std::filesystem::path dossier = TV_ECHANTILLON;
    const std::vector<uint8_t> flux = Lire(dossier / "DEMO.flux");
    ASSERT_GT(flux.size(), 256u);
    TVelNetBase base;
    DefinirNetBaseZero(&base);
    plateforme::TMemoryStream entree;
    entree.Write(flux.data(), static_cast<int64_t>(flux.size()));
    entree.SetPosition(0);
    const std::filesystem::path donnees = std::filesystem::temp_directory_path() / "echantillon_reference";
    ASSERT_EQ(LireBaseDepuisFlux(base, entree, donnees.string()), nullptr);

    const std::vector<std::string> tags{".CIV", ".CAL", ".JRF", ".MAD", ".PAY", ".LIE",
                                        ".FMR", ".SFM", ".RFM", ".STP", ".LCL", ".LSL"};
    std::map<std::string, int> lignes;
    std::ifstream manifeste(dossier / "DEMO.manifeste.txt");
    std::string ligne;
    while (std::getline(manifeste, ligne)) {
        if (ligne.rfind("row ", 0) != 0) continue;
        std::istringstream l(ligne);
        std::string mot, tag;
        std::int32_t numero = 0;
        l >> mot >> tag >> numero;
        if (std::find(tags.begin(), tags.end(), tag) == tags.end()) continue;
        ++lignes[tag];
        EXPECT_EQ(Reel(tag, numero), Champs(ligne)) << ligne;
    }
    for (const std::string& tag : tags) {
        EXPECT_GT(lignes[tag], 0) << tag;
        TNetXi* t = TableReplique(NumeroTableDuTag(tag.c_str()));
        ASSERT_NE(t, nullptr) << tag;
        EXPECT_EQ(t->NombreArticles(), static_cast<std::uint32_t>(lignes[tag])) << tag;
    }
    LibererTablesReplique();
    DefinirNetBaseZero(nullptr);
    std::filesystem::remove_all(donnees);
}

}  // namespace
