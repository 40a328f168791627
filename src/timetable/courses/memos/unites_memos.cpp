#include "timetable/courses/memos/unites_memos.h"

#include "clientserver/data/net_base.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/courses/memos/memo_cours.h"
#include "timetable/courses/memos/regroupement_cours.h"
#include "timetable/courses/services_cours.h"

namespace {

// Makes memo record Memo current.
bool PositionnerMemo(std::uint32_t Memo) {
    return VelMemoCours::Table != nullptr && Memo != 0 && XiLireNumero(VelMemoCours::Table, Memo);
}

std::uint32_t CreerMemoCours(const std::string& Texte) {
    const TNetBase* base = NetBaseZero();
    if (base != nullptr && base->AEtat(EB_LectureFlux)) return CreerMemoDepuisLecture(Texte);
    return CreerMemo(Texte) ? XiNumeroCourant(VelMemoCours::Table) : 0;
}

}  // namespace

void InstallerUnitesMemosCours() {
    InstallerUniteRegroupements();
    InstallerUniteMemos();
    // Members already set (by a test or another unit) are kept.
    TServicesCours& s = ServicesCours();
    if (!s.MemoParIdentifiant) s.MemoParIdentifiant = &MemoDeIdentifiant;
    if (!s.IdentifiantMemo) s.IdentifiantMemo = &IdentifiantDuMemo;
    if (!s.CreerMemo) s.CreerMemo = &CreerMemoCours;
    if (!s.ModifierMemo) {
        s.ModifierMemo = [](std::uint32_t Memo, const std::string& Texte) {
            return PositionnerMemo(Memo) && ModifierMemo(Texte);
        };
    }
    if (!s.SupprimerMemo)
        s.SupprimerMemo = [](std::uint32_t Memo) { return PositionnerMemo(Memo) && SupprimerMemo(); };
}
