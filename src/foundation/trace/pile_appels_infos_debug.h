// Debug information of the program's code for call-stack reports: source units with their line numbers,
// routines with their parameters, read from the end of an executable file.
//
// Layout at the end of the file (all integers little-endian; offsets are from Base unless said otherwise):
//   - the last 8 bytes: a 4-character signature, "FB09" or "FB0A", then a u32 D; Base = file size - D.
//     Without one of these signatures there is no debug information.
//   - at Base: the signature again (either one), then a u32 offset of the directory.
//   - directory: u16 header size, u16 entry size, u16 entry count; the entries follow the header, one per
//     entry size: u16 kind, u16 (not used), u32 offset of the data, u32 size of the data.
//   - kind 0x130, the names: u32 count, then per name a length byte, the characters and a zero byte. The
//     other data refer to names by 1-based index.
//   - kind 0x125, the symbols: after 4 bytes, records of u16 L (the length of what follows it), u16 kind and
//     fields; the next record starts L + 2 bytes further; L = 0 ends them. Offsets from the record start:
//       0x204, 0x205  routine: u32 length at 16, u32 start offset at 28, u32 name index at 40;
//       0x200         stack parameter or variable of the routine read last: i32 frame offset at 4, name at
//       12; 2             register parameter or variable of the routine read last: name index at 10.
//     Records whose name index is not that of a name, parameters before any routine and other kinds are
//     passed over.
//   - kind 0x127, the line numbers (offsets from the start of this data): u16 file count, then a u32 offset
//     per file record. File record: u16 (not used), u32 name index at 2, u32 offset of its first line table
//     at 6. Line table: u16 (not used), u16 pair count N, N u32 code offsets, then N u16 line numbers. A file
//     with a name and N >= 1 gives one unit (its name without the folder, "\" or "/") with its N pairs.
// The names are read first, then the other data in directory order. Reading never goes past the data:
// a record, table or name that does not fit ends the reading of that data, a directory entry whose data
// does not fit is passed over; what was read before stays.
//
// Code offsets are counted from the code base of the program. On Linux the code base is the address at
// which the first executable segment of the program (the main executable, not a shared library) is loaded.
//
// The process-wide information (InfosDebugProcessus) is read from the program's own file (/proc/self/exe)
// on first need, under a lock, and registers TInfosDebugProcessus for finalisation; its Finaliser empties the
// tables and clears the "loaded" mark, so that the next need reads them again. Linux executables carry no
// such information: their tables are empty, and the call-stack reports fall back on the system's symbols.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/object/classe_finalisable.h"

struct TAddresseEnLigne {
    std::uint32_t Decalage = 0;  // code offset
    std::uint32_t Ligne = 0;
};

struct TInfosDebugUnite {
    std::string Nom;                       // source file name, without its folder
    std::vector<TAddresseEnLigne> Lignes;  // as read: ascending offsets in a well-formed file; never empty
};

enum TypeGenreParametre : std::uint8_t {
    GP_Registre = 0,
    GP_Pile = 1,
};

struct TParametreRoutine {
    std::string Nom;
    TypeGenreParametre Genre = GP_Registre;
    std::int32_t Valeur = 0;  // GP_Pile: the slot's offset in the frame
};

struct TInfosDebugRoutine {
    std::string Nom;
    std::uint32_t Debut = 0;
    std::int64_t Fin = -1;  // Debut + length - 1: a routine of length 0 covers nothing
    std::vector<TParametreRoutine> Parametres;
};

namespace detail {

// The tables, in reading order. Lookups take code offsets.
class TTablesDebug {
  public:
    TTablesDebug();

    // Clears the tables, then reads them from Region, the bytes of a file from Base to its end.
    void Lire(std::span<const std::uint8_t> Region);
    // Clears the tables, then reads them from the end of the file Nom. False (tables empty) when the file
    // cannot be read or carries no signature.
    bool LireFichier(const std::string& Nom);
    void Vider();

    // Binary searches in reading order, as the tables of a well-formed file are ordered by code offset:
    // the unit whose first line offset <= Decalage <= its last line offset; the routine with
    // Debut <= Decalage <= Fin. nullptr when none.
    const TInfosDebugUnite* Unite(std::uint64_t Decalage) const;
    const TInfosDebugRoutine* Routine(std::uint64_t Decalage) const;
    // The line number of the last pair of Unite whose offset does not exceed Decalage, as decimal text;
    // empty below its first pair.
    static std::string TexteLigne(const TInfosDebugUnite& Unite, std::uint64_t Decalage);

    const std::vector<TInfosDebugUnite>& Unites() const noexcept { return Unites_; }
    const std::vector<TInfosDebugRoutine>& Routines() const noexcept { return Routines_; }

  private:
    void LireNoms(std::span<const std::uint8_t> Donnees);
    void LireSymboles(std::span<const std::uint8_t> Donnees);
    void LireLignes(std::span<const std::uint8_t> Donnees);
    // The name of a 1-based index; nullptr when the index names none.
    const std::string* Nom(std::int64_t Index) const;

    std::vector<std::string> Noms_;
    std::vector<TInfosDebugUnite> Unites_;
    std::vector<TInfosDebugRoutine> Routines_;
};

// Holder of the process-wide information, for the finalisation list.
class TInfosDebugProcessus : public TClasseFinalisable {
    TV_DECLARER_CLASSE(TInfosDebugProcessus)

    static void Finaliser();
};

// The process-wide tables, read on first need, and the code base their offsets count from.
const TTablesDebug& InfosDebugProcessus();
std::uintptr_t BaseCodeProcessus();

// Replaces the process-wide information (marked loaded) by Tables with offsets from BaseCode; the next
// finalisation empties it. For tests, which cannot give the program's own file a debug section.
void RemplacerInfosDebugProcessus(TTablesDebug Tables, std::uintptr_t BaseCode);

}  // namespace detail
