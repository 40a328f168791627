#include "timetable/courses/relations/acces_cours.h"

namespace {

void Copier(const TypeArticleCours& l, TVueCours& v) {
    v.Numero = l.Numero;
    v.Genre = l.Genre;
    v.Etat = l.Etat;
    v.Domaine = l.Domaine;
    v.DomainePotentiel = l.DomainePotentiel;
    v.SemainesAuChoix = l.SemainesAuChoix != 0;
}

}  // namespace

bool LireCours(std::uint32_t Enregistrement, TVueCours& Vue) {
    TypeTableXi t = VelCours::Table;
    if (t == nullptr || Enregistrement == 0) return false;
    const std::uint32_t avant = XiNumeroCourant(t);
    if (avant == Enregistrement) {
        Copier(*VelCours::Ligne(), Vue);
        return true;
    }
    const bool lu = XiLireNumero(t, Enregistrement);
    if (lu) Copier(*VelCours::Ligne(), Vue);
    XiLireNumero(t, avant);
    return lu;
}

std::uint32_t CoursCourant() {
    return VelCours::Table != nullptr ? XiNumeroCourant(VelCours::Table) : 0;
}

bool RendreCoursCourant(std::uint32_t Enregistrement) {
    return VelCours::Table != nullptr && XiLireNumero(VelCours::Table, Enregistrement);
}
