#include "timetable/courses/relations/acces_cours.h"

#include "dataengines/xi/verrou_xi.h"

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
    // The current course is read from the row buffer, edits not yet written included. A read-only thread
    // has no edits of its own there (the buffer is the changing thread's): it reads the stored row.
    if (!XiLectureSeule() && XiNumeroCourant(t) == Enregistrement) {
        Copier(*VelCours::Ligne(), Vue);
        return true;
    }
    const TypeArticleCours* l = VelCours::Lecteur().Ligne(Enregistrement);
    if (l == nullptr) return false;
    Copier(*l, Vue);
    return true;
}

std::uint32_t CoursCourant() {
    return VelCours::Table != nullptr ? XiNumeroCourant(VelCours::Table) : 0;
}

bool RendreCoursCourant(std::uint32_t Enregistrement) {
    return VelCours::Table != nullptr && XiLireNumero(VelCours::Table, Enregistrement);
}
