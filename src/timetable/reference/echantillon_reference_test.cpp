// The sample base read into the replica: every row of the reference tables equals the row its manifest
// lists (same numbers, same fields, references as ".TAG@number").
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/texte_cp1252.h"
#include "timetable/base/echantillon_test.h"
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
using echantillon::Date;
using echantillon::TChamps;

// Manifest text is UTF-8, while rows hold CP1252 short strings.
std::string Texte(const void* Ligne, int Decalage, int Longueur) {
    return plateforme::Cp1252VersUtf8(LireChaine(Ligne, Decalage, Longueur));
}

// A row holds the record number of the row it references. The helper turns it back into that row's
// number through table Indice, giving "0" when it does not resolve. For example, record 2 holding
// number 10 gives the table's tag followed by "@10".
std::string Reference(std::int32_t Indice, const void* Ligne, int Decalage) {
    const std::int32_t n =
        EnregistrementVersNumero(Indice, static_cast<std::uint32_t>(LireI32(Ligne, Decalage)));
    if (n == 0) return "0";
    return std::string(kTablesReplique[static_cast<std::size_t>(Indice)].Tag) + "@" + std::to_string(n);
}

std::string Semaines(const void* Ligne, int Decalage) {
    // Week s is bit s % 8 of byte s / 8, least significant bit first; week 9, for example, is bit
    // 1 of byte 1.
    const auto* d = static_cast<const std::uint8_t*>(Ligne) + Decalage;
    return echantillon::SuitesSemaines([d](int s) { return (d[s / 8] >> (s % 8) & 1) != 0; });
}

std::string N(std::int32_t v) {
    return std::to_string(v);
}

// The fields of the row of that number in the unit's table, as the manifest writes them; nullopt-like empty
// map with "absent" when the row is missing.
template <class U>
const void* Ligne(std::int32_t Numero) {
    // Walks the number key until the number at offset 0 matches. It returns the table's row
    // buffer, so the pointer only holds that row until the next read on the table.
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
            // The five week sets are 7 bytes each, laid end to end from Domaines.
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
            // The raw family field is a record number; it is needed to read the family's kind.
            const std::int32_t famille = LireI32(l, champs_ressource_famille::Famille);
            c["famille"] = Reference(8, l, champs_ressource_famille::Famille);
            c["sousFamille"] = Reference(9, l, champs_ressource_famille::SousFamille);
            // The families table's current row is saved and restored around the read. The kind
            // then picks the element table, as the relations' own conversion does.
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
        // Class labels and room labels share the field layout of champs_libelle.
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
    TVelNetBase base;
    ASSERT_NO_FATAL_FAILURE(echantillon::Charger(base, "echantillon_reference"));

    const std::vector<std::string> tags{".CIV", ".CAL", ".JRF", ".MAD", ".PAY", ".LIE",
                                        ".FMR", ".SFM", ".RFM", ".STP", ".LCL", ".LSL"};
    std::map<std::string, int> lignes;
    for (const std::string& ligne : echantillon::LignesManifeste()) {
        // rfind at position 0 tests for the "row " prefix only.
        if (ligne.rfind("row ", 0) != 0) continue;
        std::istringstream l(ligne);
        std::string mot, tag;
        std::int32_t numero = 0;
        // Line form: "row", then the tag, then the row's number, then its fields.
        l >> mot >> tag >> numero;
        if (std::find(tags.begin(), tags.end(), tag) == tags.end()) continue;
        ++lignes[tag];
        EXPECT_EQ(Reel(tag, numero), echantillon::ChampsDeLigne(ligne)) << ligne;
    }
    for (const std::string& tag : tags) {
        EXPECT_GT(lignes[tag], 0) << tag;
        // Each table's row count must equal the manifest's, so a row missing from the manifest
        // also fails.
        TNetXi* t = TableReplique(NumeroTableDuTag(tag.c_str()));
        ASSERT_NE(t, nullptr) << tag;
        EXPECT_EQ(t->NombreArticles(), static_cast<std::uint32_t>(lignes[tag])) << tag;
    }
    echantillon::Liberer("echantillon_reference");
}

}  // namespace
