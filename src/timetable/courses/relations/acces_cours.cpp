#include "timetable/courses/relations/acces_cours.h"

#include <cstring>

#include "clientserver/data/net_xi.h"
#include "timetable/resources/references_reseau.h"

namespace {

// The row as the course table keeps it: the Numero, then the fields at their network record offsets.
constexpr std::size_t kGenre = 4 + 0;
constexpr std::size_t kEtat = 4 + 1;
constexpr std::size_t kDomaine = 4 + 2;
constexpr std::size_t kPotentiel = 4 + 9;
constexpr std::size_t kSemainesAuChoix = 4 + 16;

void Copier(const std::uint8_t* l, TVueCours& v) {
    std::memcpy(&v.Numero, l, 4);
    v.Genre = l[kGenre];
    v.Etat = l[kEtat];
    std::memcpy(v.Domaine.Octets.data(), l + kDomaine, 7);
    std::memcpy(v.DomainePotentiel.Octets.data(), l + kPotentiel, 7);
    v.SemainesAuChoix = l[kSemainesAuChoix] != 0;
}

}  // namespace

TypeTableXi TableCours() {
    TNetXi* t = TableReseauReplique(kIndiceTableCours);
    return t != nullptr ? t->Table() : nullptr;
}

bool LireCours(std::uint32_t Enregistrement, TVueCours& Vue) {
    TypeTableXi t = TableCours();
    if (t == nullptr || Enregistrement == 0) return false;
    const std::uint32_t avant = XiNumeroCourant(t);
    if (avant == Enregistrement) {
        Copier(static_cast<const std::uint8_t*>(t), Vue);
        return true;
    }
    const bool lu = XiLireNumero(t, Enregistrement);
    if (lu) Copier(static_cast<const std::uint8_t*>(t), Vue);
    XiLireNumero(t, avant);
    return lu;
}

bool CoursExiste(std::uint32_t Enregistrement) {
    TVueCours v;
    return LireCours(Enregistrement, v);
}

std::uint32_t CoursCourant() {
    TypeTableXi t = TableCours();
    return t != nullptr ? XiNumeroCourant(t) : 0;
}

bool RendreCoursCourant(std::uint32_t Enregistrement) {
    TypeTableXi t = TableCours();
    return t != nullptr && XiLireNumero(t, Enregistrement);
}

std::uint32_t EnregistrementCours(std::uint32_t Numero) {
    return EnregistrementDeReference(kIndiceTableCours, Numero);
}

std::int32_t NumeroCours(std::uint32_t Enregistrement) {
    return static_cast<std::int32_t>(ReferenceDEnregistrement(kIndiceTableCours, Enregistrement));
}

bool EtatPlace(std::uint8_t Etat) {
    return Etat == 1 || Etat == 2 || Etat == 5;
}
