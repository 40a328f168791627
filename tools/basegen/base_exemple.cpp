/*
 * Supplies the 42 table declarations (tag, record size, counter index), built once on first call.
 * It also gives two computations on a TBaseExemple: the number of working days, read from its day
 * bit mask, and the bytes of one table file. Contenu takes its record size from the declarations,
 * so both depend on the same table numbering.
 */
#include "base_exemple.h"

namespace basegen {

const std::array<TDeclarationTable, kNombreTables>& DeclarationsTables() {
    static const std::array<TDeclarationTable, kNombreTables> declarations = {{
        {".CIV", 6, 0},    {".PON", 4, 1},    {".CAL", 131, 2},  {".JRF", 16, 3},   {".MAD", 61, 4},
        {".PAY", 66, 5},   {".LIE", 36, 6},   {".ELE", 536, 7},  {".FMR", 15, 8},   {".SFM", 20, 9},
        {".TYP", 28, 10},  {".MAT", 228, 11}, {".RLM", 8, 12},   {".CUR", 52, 13},  {".MDL", 52, 31},
        {".STP", 72, 14},  {".SIT", 40, 15},  {".TSI", 16, 16},  {".RES", 560, 17}, {".PRT", 44, 18},
        {".RFM", 12, 19},  {".RLR", 12, 20},  {".LPP", 12, 21},  {".RLP", 8, 22},   {".LCL", 80, 23},
        {".RGC", 9, 24},   {".MCR", 264, 25}, {".CRS", 102, 26}, {".RLC", 16, 27},  {".RPC", 8, 28},
        {".IRS", 24, 29},  {".ICR", 24, 30},  {".PAM", 20, 32},  {".RRU", 44, 33},  {".PRC", 40, 34},
        {".APP", 212, 35}, {".RRE", 12, 36},  {".LSL", 80, 37},  {".PSI", 560, 38}, {".RRM", 12, 39},
        {".RCM", 8, 40},   {".RAP", 20, 41},
    }};
    return declarations;
}

// Counts bits 1 to 7 only and skips bit 0, so the default mask 0x3E (days 1 to 5) gives 5.
int TBaseExemple::NombreJoursOuvres() const {
    int nombre = 0;
    for (int jour = 1; jour <= 7; ++jour)
        nombre += (joursOuvres >> jour) & 1;
    return nombre;
}

// The table number is used unchecked as an index. Example: .CIV (6-byte records) with two articles
// gives 18 bytes, the first 6 all 0xFF.
Octets TBaseExemple::Contenu(int table) const {
    const std::size_t taille = DeclarationsTables()[table].taille;
    const auto& articles = tables[table].articles;
    Octets contenu;
    contenu.reserve(taille * (articles.size() + 1));
    contenu.insert(contenu.end(), taille, 0xFF);
    for (const Octets& article : articles)
        contenu.insert(contenu.end(), article.begin(), article.end());
    return contenu;
}

}  // namespace basegen
