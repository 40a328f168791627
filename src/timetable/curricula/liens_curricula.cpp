#include "timetable/curricula/liens_curricula.h"

#include <cstring>

#include "clientserver/data/net_base.h"
#include "clientserver/data/net_xi.h"
#include "timetable/curricula/outils_curricula.h"

namespace curricula {

namespace {

TLiensCurricula& Liens() {
    static TLiensCurricula l;
    return l;
}

// The kind of a resource row as the stand-in unit of .RES keeps it: the row's number, then the 560-byte
// network record, whose kind byte is at 180.
int32_t GenreRessourceBrut(uint32_t Enregistrement) {
    TNetBase* base = NetBaseZero();
    const int32_t numero = NumeroTableDeclaree(kIndiceRessources);
    if (base == nullptr || numero < 0 || numero >= base->NombreTables() || Enregistrement == 0) return -1;
    auto* t = dynamic_cast<TNetXi*>(base->GetDonnee(numero));
    if (t == nullptr || t->Table() == nullptr) return -1;
    t->SauverPosition();
    int32_t genre = -1;
    if (XiLireNumero(t->Table(), Enregistrement)) genre = t->Ligne()[4 + 180];
    t->RestaurerPosition();
    return genre;
}

}  // namespace

void DefinirLiensCurricula(TLiensCurricula L) {
    Liens() = std::move(L);
}

bool DroitCreerMatieres() {
    return Liens().DroitCreerMatieres ? Liens().DroitCreerMatieres() : true;
}

bool DroitModifierCursus() {
    return Liens().DroitModifierCursus ? Liens().DroitModifierCursus() : true;
}

std::string CodeUtilisateurConnecte() {
    return Liens().CodeUtilisateurConnecte ? Liens().CodeUtilisateurConnecte() : std::string();
}

int32_t PlacesParHeureCourantes() {
    return Liens().PlacesParHeure ? Liens().PlacesParHeure() : 2;
}

int32_t GenreRessourceDe(uint32_t Enregistrement) {
    return Liens().GenreRessource ? Liens().GenreRessource(Enregistrement)
                                  : GenreRessourceBrut(Enregistrement);
}

}  // namespace curricula
