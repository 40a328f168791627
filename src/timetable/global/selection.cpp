/*
 * Converts between a selection of record numbers in a Xi table and a buffer of those rows' number
 * fields. RemplirSelectionNumeros reads each selected row's first 32-bit word into a number list,
 * and SerialiserSelection lays that list out as a count followed by the numbers.
 * ConstruireTamponAvecSelection puts caller bytes before that layout. DeserialiserSelection goes
 * the other way: it reads such a list and lets network base 0's table map the numbers back to
 * record numbers.
 */
#include "timetable/global/selection.h"

#include <algorithm>
#include <cstring>

#include "clientserver/data/net_base.h"
#include "clientserver/data/net_xi.h"
#include "foundation/serialization/codage_fixe.h"

void RemplirSelectionNumeros(const TSelection& Selection, TypeTableXi Table, TypeListeNumeros& Liste) {
    ListeNumerosInitialiser(Liste);
    if (Table == nullptr) return;
    // The current row is saved here and restored at the end, since each XiLireNumero moves it.
    XiSauverPointeur(Table);
    // Only the first Nombre records are used, clamped to 0 when negative and to the vector's size:
    // Nombre 3 over {3, 2, 1, 4} reads records 3, 2 and 1.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(Selection.Nombre, 0)),
                                                Selection.Enregistrements.size());
    for (std::size_t i = 0; i < n; ++i)
        if (XiLireNumero(Table, Selection.Enregistrements[i]))
            ListeNumerosAjouter(DecoderFixe32(static_cast<const std::uint8_t*>(Table)), Liste);
    XiRestaurerPointeur(Table);
}

std::vector<std::uint8_t> SerialiserSelection(const TSelection& Selection, TypeTableXi Table) {
    TypeListeNumeros liste;
    RemplirSelectionNumeros(Selection, Table, liste);
    // The buffer takes 4 bytes for the count plus 4 per number, so two numbers give 12 bytes.
    std::vector<std::uint8_t> tampon(4 + 4 * static_cast<std::size_t>(liste.Nombre));
    EncoderFixe32(tampon.data(), liste.Nombre);
    for (std::uint32_t i = 0; i < liste.Nombre; ++i)
        EncoderFixe32(tampon.data() + 4 + 4 * i, liste.Elements[i]);
    ListeNumerosLiberer(liste);
    return tampon;
}

std::vector<std::uint32_t> DeserialiserSelection(const void* Tampon, std::size_t Taille,
                                                 std::int32_t NumeroTable) {
    std::vector<std::uint32_t> enregistrements;
    TNetBase* base = NetBaseZero();
    if (base == nullptr || NumeroTable < 0 || NumeroTable >= base->NombreTables()) return enregistrements;
    auto* table = dynamic_cast<TNetXi*>(base->GetDonnee(NumeroTable));
    if (table == nullptr || table->Table() == nullptr) return enregistrements;
    TypeListeNumeros numeros{}, lignes;
    // A buffer the list reader refuses yields an empty result; numbers starts zeroed, so it can be
    // freed even when reading fails.
    if (ListeNumerosLire(Tampon, Taille, numeros) == nullptr) {
        ListeNumerosLiberer(numeros);
        return enregistrements;
    }
    ListeNumerosInitialiser(lignes);
    // Numbers with no row are left out: a buffer of 18, 12 and 6 gives records 3 and 1 when 12 no
    // longer names a row.
    table->ArticlesVersEnregistrements(numeros, lignes);
    enregistrements.assign(lignes.Elements, lignes.Elements + lignes.Nombre);
    ListeNumerosLiberer(numeros);
    ListeNumerosLiberer(lignes);
    return enregistrements;
}

std::vector<std::uint8_t> ConstruireTamponAvecSelection(TypeTableXi Table, const void* Prefixe,
                                                        std::size_t TaillePrefixe,
                                                        const TSelection& Selection) {
    const std::vector<std::uint8_t> selection = SerialiserSelection(Selection, Table);
    std::vector<std::uint8_t> tampon(TaillePrefixe + selection.size());
    if (TaillePrefixe > 0) std::memcpy(tampon.data(), Prefixe, TaillePrefixe);
    std::memcpy(tampon.data() + TaillePrefixe, selection.data(), selection.size());
    return tampon;
}
