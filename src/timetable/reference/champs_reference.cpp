/*
 * Reads and writes fields at fixed byte offsets of a row: 32-bit integers and doubles through the
 * fixed codec, single bytes, and short strings made of a length byte followed by the text. It also
 * answers questions about replica base 0: its version, its replicated tables, and the mapping
 * between article numbers and record numbers. It builds a number key and week-set bytes as well.
 */
#include "timetable/reference/champs_reference.h"

#include <algorithm>
#include <cstring>

#include "clientserver/data/net_base.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/serialization/codage_fixe.h"
#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/base/tables_replique.h"

namespace reference {

namespace {
const std::uint8_t* Octets(const void* Ligne, int Decalage) {
    return static_cast<const std::uint8_t*>(Ligne) + Decalage;
}
std::uint8_t* Octets(void* Ligne, int Decalage) {
    return static_cast<std::uint8_t*>(Ligne) + Decalage;
}
}  // namespace

std::int32_t LireI32(const void* Ligne, int Decalage) {
    return static_cast<std::int32_t>(DecoderFixe32(Octets(Ligne, Decalage)));
}
void EcrireI32(void* Ligne, int Decalage, std::int32_t Valeur) {
    EncoderFixe32(Octets(Ligne, Decalage), static_cast<std::uint32_t>(Valeur));
}
std::uint8_t LireU8(const void* Ligne, int Decalage) {
    return *Octets(Ligne, Decalage);
}
void EcrireU8(void* Ligne, int Decalage, std::uint8_t Valeur) {
    *Octets(Ligne, Decalage) = Valeur;
}
double LireDouble(const void* Ligne, int Decalage) {
    return DecoderFixeDouble(Octets(Ligne, Decalage));
}
void EcrireDouble(void* Ligne, int Decalage, double Valeur) {
    EncoderFixeDouble(Octets(Ligne, Decalage), Valeur);
}

// The length byte is capped at Longueur. For example, a length byte of 17 with Longueur 10 reads
// 10 characters.
std::string LireChaine(const void* Ligne, int Decalage, int Longueur) {
    const std::uint8_t* p = Octets(Ligne, Decalage);
    const int n = std::min<int>(p[0], Longueur);
    return std::string(reinterpret_cast<const char*>(p + 1), static_cast<std::size_t>(n));
}

void EcrireChaine(void* Ligne, int Decalage, int Longueur, std::string_view Texte) {
    std::uint8_t* p = Octets(Ligne, Decalage);
    const std::size_t n = std::min<std::size_t>(Texte.size(), static_cast<std::size_t>(Longueur));
    // The field takes Longueur + 1 bytes, all zeroed, so no text from an earlier, longer value
    // remains.
    std::memset(p, 0, static_cast<std::size_t>(Longueur) + 1);
    p[0] = static_cast<std::uint8_t>(n);
    if (n > 0) std::memcpy(p + 1, Texte.data(), n);
}

const TypeVersion& VersionBase() {
    const TNetBase* base = NetBaseZero();
    // Without base 0, the program's own version is used.
    return base != nullptr ? base->Version : VersionCourante();
}

// True when the base's version is below Majeur.Mineur.Release. For example, BaseAvant(5, 0, 99)
// holds for 5.0.98.
bool BaseAvant(std::uint32_t Majeur, std::uint32_t Mineur, std::uint32_t Release) {
    return EstVersionInferieureA(VersionBase(), Majeur, Mineur, Release, 0, 3);
}

TNetXi* TableReplique(std::int32_t Indice) {
    TNetBase* base = NetBaseZero();
    // The result is null when there is no base, the index is out of range, the mapped number is
    // outside the base's tables, the entry is not a TNetXi, or the entry has no table.
    if (base == nullptr || Indice < 0 || Indice >= kNombreTablesReplique) return nullptr;
    const std::int32_t numero = NumerosTables()[static_cast<std::size_t>(Indice)];
    if (numero < 0 || numero >= base->NombreTables()) return nullptr;
    auto* t = dynamic_cast<TNetXi*>(base->GetDonnee(numero));
    if (t == nullptr || t->Table() == nullptr) return nullptr;
    return t;
}

bool NumeroVersEnregistrement(std::int32_t Indice, std::int32_t Numero, std::uint32_t& Enregistrement) {
    // Enregistrement is reset first, so every failure leaves it at 0. Number 0 always fails.
    Enregistrement = 0;
    TNetXi* t = TableReplique(Indice);
    if (t == nullptr || Numero == 0) return false;
    return t->ArticleVersEnregistrement(static_cast<std::uint32_t>(Numero), Enregistrement);
}

std::int32_t EnregistrementVersNumero(std::int32_t Indice, std::uint32_t Enregistrement) {
    TNetXi* t = TableReplique(Indice);
    std::uint32_t numero = 0;
    // Any failure, including record 0, gives 0.
    if (t == nullptr || Enregistrement == 0 || !t->EnregistrementVersArticle(Enregistrement, numero))
        return 0;
    return static_cast<std::int32_t>(numero);
}

void DefinirCleNumero(TypeTableXi Table, std::int32_t Cle) {
    XiDefinirCle(Table, Cle, 1, false);
    // The key field is the 4 bytes at offset 0 of the row.
    XiDefinirChampCle(Table, Cle, 1, Table, 4, ComparerLongInt);
}

TypeSemaines DomaineSemaines(int Premiere, int Derniere) {
    TypeDomaineHebdomadaire d;
    // Weeks are clamped to the range 0 to NombreBits − 1. For example, (1, 52) includes bits 1
    // through 52.
    for (int s = std::max(Premiere, 0); s <= std::min(Derniere, TypeDomaineHebdomadaire::NombreBits - 1); ++s)
        d.Inclure(s);
    return d.Octets;
}

}  // namespace reference
