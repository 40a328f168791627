/*
 * Finds each resource string's build-assigned identifier and reads its text through a loader that
 * can be swapped at run time. Names are looked up by binary search in the generated name list. A
 * found identifier goes to LoadResString with the program's own module. An unknown name falls back
 * to its UTF-8 default, converted to CP1252 with iconv. The two loader slots are process-wide
 * atomic function pointers; nullptr in a slot selects the matching ParDefaut routine, which reads
 * string tables through ChaineDeTable.
 */
#include "platform/text/chaine_ressource.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/files/ressources_programme.h"

namespace plateforme {

namespace {

// The buffer size handed to ChaineDeTable by LoadResStringParDefaut; the test shows a
// 5000-character string coming back cut to 4095.
constexpr std::size_t kTamponChaineRessource = 4096;
constexpr std::size_t kTamponChaine = 1024;

// Atomic so that a loader installed from one thread is seen whole by readers on others; nullptr
// means the default loader.
std::atomic<TChargeurChaineRessource> gChargeurChaineRessource{nullptr};
std::atomic<TChargeurChaine> gChargeurChaine{nullptr};

// The length of the UTF-8 sequence that starts with Octet, as far as its first byte tells (1 for a byte
// that cannot start one).
std::size_t LongueurSequence(unsigned char Octet) {
    // Lead bytes 0xC0, 0xC1 and 0xF5-0xFF fall through to 1, as do continuation bytes 0x80-0xBF.
    if (Octet >= 0xC2 && Octet <= 0xDF) return 2;
    if (Octet >= 0xE0 && Octet <= 0xEF) return 3;
    if (Octet >= 0xF0 && Octet <= 0xF4) return 4;
    return 1;
}

// Texte (UTF-8) in CP1252; a character CP1252 lacks, or a byte sequence that is not UTF-8, becomes "?".
std::string Utf8VersCp1252(std::string_view Texte) {
    if (Texte.empty()) return {};
    const iconv_t cd = iconv_open("CP1252", "UTF-8");
    // Without a converter the text is returned unchanged, still in UTF-8.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(Texte);
    std::string entree(Texte);
    std::string sortie(entree.size(), '\0');  // CP1252 never needs more bytes than UTF-8
    char* in = entree.data();
    std::size_t resteEntree = entree.size();
    char* out = sortie.data();
    std::size_t resteSortie = sortie.size();
    while (resteEntree > 0) {
        // A call that returns anything but -1 has converted the whole rest of the input, so the
        // loop ends.
        if (iconv(cd, &in, &resteEntree, &out, &resteSortie) != static_cast<std::size_t>(-1)) break;
        // Any other error, such as E2BIG, stops the conversion and keeps what was written so far.
        if (errno != EILSEQ && errno != EINVAL) break;
        // One "?" for the character, never longer than the sequence it replaces.
        *out++ = '?';
        --resteSortie;
        // Skips the broken sequence by what its first byte announces, capped at the input left.
        // For "a\xFF" "b\xC3", 0xFF is skipped as 1 byte, and the cut 0xC3 (EINVAL) as min(2, 1) =
        // 1, giving "a?b?".
        const std::size_t saut = std::min(LongueurSequence(static_cast<unsigned char>(*in)), resteEntree);
        in += saut;
        resteEntree -= saut;
    }
    iconv_close(cd);
    // Drops the unused tail of the output buffer.
    sortie.resize(sortie.size() - resteSortie);
    return sortie;
}

}  // namespace

std::int32_t IdentifiantChaineRessource(std::string_view Nom) {
    const auto noms = detail::NomsChainesProgramme();
    // Needs the name list sorted by Nom. "SRange" lands on "SRangeError", which the exact-match
    // check below rejects.
    const auto it =
        std::lower_bound(noms.begin(), noms.end(), Nom,
                         [](const detail::TNomChaineProgramme& e, std::string_view n) { return e.Nom < n; });
    // 0 is never a real identifier, since they run from 65535 downward.
    if (it == noms.end() || it->Nom != Nom) return 0;
    return it->Identifiant;
}

std::string_view DrcProgramme() {
    return detail::DrcGenere();
}

std::string LoadResString(const TResStringRec& Rec) {
    // Loads the pointer once, so a concurrent DefinirChargeurChaineRessource cannot change it
    // between the null test and the call.
    const TChargeurChaineRessource chargeur = gChargeurChaineRessource.load();
    return chargeur != nullptr ? chargeur(Rec) : LoadResStringParDefaut(Rec);
}

std::string LoadStr(std::int32_t Identifiant) {
    const TChargeurChaine chargeur = gChargeurChaine.load();
    return chargeur != nullptr ? chargeur(Identifiant) : LoadStrParDefaut(Identifiant);
}

std::string ChargerChaineRessource(const TChaineRessource& Chaine) {
    const std::int32_t identifiant = IdentifiantChaineRessource(Chaine.Nom);
    // An unnumbered name never reaches the loader, so a replacement loader is asked only for
    // identifiers the build gave.
    if (identifiant == 0) return Utf8VersCp1252(Chaine.Defaut);
    return LoadResString(TResStringRec{HInstance(), identifiant});
}

void DefinirChargeurChaineRessource(TChargeurChaineRessource Chargeur) {
    // Storing nullptr brings LoadResString back to LoadResStringParDefaut.
    gChargeurChaineRessource.store(Chargeur);
}

void DefinirChargeurChaine(TChargeurChaine Chargeur) {
    gChargeurChaine.store(Chargeur);
}

std::string LoadResStringParDefaut(const TResStringRec& Rec) {
    return ChaineDeTable(Rec.Module, Rec.Identifiant, kTamponChaineRessource);
}

std::string LoadStrParDefaut(std::int32_t Identifiant) {
    // The first module whose table gives a non-empty string wins, so an empty string is treated
    // like a missing one; no match gives "".
    for (const TModuleCharge& module : ModulesCharges()) {
        std::string chaine = ChaineDeTable(module.Instance, Identifiant, kTamponChaine);
        if (!chaine.empty()) return chaine;
    }
    return {};
}

}  // namespace plateforme
