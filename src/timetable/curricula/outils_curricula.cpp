/*
 * Implements the short-text, fixed-integer and cross-table helpers of the curriculum units. A
 * replica look-up turns a declaration index into the table number stored at declaration. It then
 * reaches that table's network layer in network base 0 and converts between network numbers and
 * record numbers there. Each step answers 0, -1 or nothing when the base, the number or the table
 * is missing. TPileCurseur keeps record numbers on a generic pointer stack.
 */
#include "timetable/curricula/outils_curricula.h"

#include "foundation/serialization/texte_court_fixe.h"

#include <algorithm>

#include "clientserver/data/net_base.h"
#include "clientserver/data/net_xi.h"
#include "foundation/results/erreur.h"
#include "foundation/serialization/codage_fixe.h"
#include "i18n/dictionnaire.h"
#include "timetable/base/tables_replique.h"

namespace curricula {

namespace {

// Answers the table only when base 0 exists, the stored number is within its tables, the entry is
// a TNetXi and a table is attached; every caller below treats nullptr as absent.
TNetXi* TableDeclaree(int32_t Indice) {
    TNetBase* base = NetBaseZero();
    const int32_t numero = NumeroTableDeclaree(Indice);
    if (base == nullptr || numero < 0 || numero >= base->NombreTables()) return nullptr;
    auto* t = dynamic_cast<TNetXi*>(base->GetDonnee(numero));
    return t != nullptr && t->Table() != nullptr ? t : nullptr;
}

}  // namespace

void AjouterErreur(TErreur*& Erreurs, const std::string& Texte, const std::string& Titre) {
    TErreur::AjouterA(TErreur::Creer(Texte), Erreurs, Titre);
}

std::string Traduction(const char* Cle, const char* Defaut) {
    std::string texte;
    TraduireTexte(Cle, 0, texte);
    // An empty translation falls back to Defaut, so a key translated to an empty text also gives
    // Defaut.
    return texte.empty() ? std::string(Defaut) : texte;
}

std::string LireTexteCourt(const uint8_t* Champ, size_t Taille) {
    // Taille counts the length byte, so the fixed-text reader gets Taille - 1 characters of room;
    // a field of 0 bytes reads as empty and is never written.
    return Taille == 0 ? std::string() : LireTexteCourtFixe(Champ, Taille - 1);
}

void EcrireTexteCourt(uint8_t* Champ, size_t Taille, std::string_view Texte) {
    if (Taille != 0) EcrireTexteCourtFixe(Champ, Taille - 1, Texte);
}

void CopierTexteCourt(uint8_t* Cible, size_t TailleCible, const uint8_t* Source, size_t TailleSource) {
    EcrireTexteCourt(Cible, TailleCible, LireTexteCourt(Source, TailleSource));
}

uint32_t LireCardinal(const uint8_t* p) {
    return DecoderFixe32(p);
}

void EcrireCardinal(uint8_t* p, uint32_t Valeur) {
    EncoderFixe32(p, Valeur);
}

int32_t NumeroTableDeclaree(int32_t Indice) {
    if (Indice < 0 || Indice >= kNombreTablesReplique) return -1;
    return NumerosTables()[static_cast<size_t>(Indice)];
}

uint32_t EnregistrementReplique(int32_t Indice, uint32_t Numero) {
    TNetXi* t = TableDeclaree(Indice);
    uint32_t r = 0;
    // Numero 0 is refused before the conversion, so 0 stays free to mean absent in the answer.
    if (t == nullptr || Numero == 0 || !t->ArticleVersEnregistrement(Numero, r)) return 0;
    return r;
}

uint32_t NumeroReplique(int32_t Indice, uint32_t Enregistrement) {
    TNetXi* t = TableDeclaree(Indice);
    uint32_t n = 0;
    if (t == nullptr || Enregistrement == 0 || !t->EnregistrementVersArticle(Enregistrement, n)) return 0;
    return n;
}

bool ExisteEnregistrementReplique(int32_t Indice, uint32_t Enregistrement) {
    return NumeroReplique(Indice, Enregistrement) != 0;
}

void NoterChangementTable(int32_t Indice, TypeGenreModif Genre) {
    TNetBase* base = NetBaseZero();
    const int32_t numero = NumeroTableDeclaree(Indice);
    if (base == nullptr || numero < 0 || numero >= base->NombreTables()) return;
    NoterModificationTable(Genre, numero);
}

void SauverPositionReplique(int32_t Indice) {
    if (TNetXi* t = TableDeclaree(Indice)) t->SauverPosition();
}

void RestaurerPositionReplique(int32_t Indice) {
    if (TNetXi* t = TableDeclaree(Indice)) t->RestaurerPosition();
}

void TPileCurseur::Sauver(TypeTableXi Table) {
    if (Table == nullptr) return;
    // The record number is stored in the pointer value itself, not pointed to; Restaurer casts it
    // back to uint32_t.
    Pile_.Empiler(reinterpret_cast<void*>(static_cast<uintptr_t>(XiNumeroCourant(Table))));
}

void TPileCurseur::Restaurer(TypeTableXi Table) {
    if (Table == nullptr || !Pile_.NonVide()) return;
    const auto numero = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Pile_.Depiler()));
    XiLireNumero(Table, numero);
}

}  // namespace curricula
