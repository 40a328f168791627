// The preferences block of a base: the parameters section of its control file (".SMP").
//
// Layout as written (little-endian; a "text" is an Int32 length then its characters, as the binary
// formatter writes one; a "formatter Boolean" is one byte 0/1):
//    1 header, 64 bytes of 16-bit fields (each value cut to 16 bits): 0 major, 2 minor, 4 release, 6 places
//      per day, 8 working days, 10 hours per day, 12 working-day set, 14 0x80010300, 16 0, 18 0x80010301,
//      20 0x80010302, 22 build, 24 0 (4 bytes), 28 annual-volume flag, 30 0, 32 0x80010203, 34..40 status
//      parameters 0x80030000..0x80030003, 42 0, 44 0x80010304, 46 the kept byte, 48 0x80010500, 50
//      0x80010600, 52 zeros (12). The version written is the program's (network base 0 is set to it first).
//    2 seven Int32: 0x80010201, 0x80010209, 0x8001020a, 0x8001020b, 0x8001020c, 0x80010208, 0x80010207
//    3 first date (8)   4 passed weeks (7)   5 test block (20, kept as read)
//    6 for each place of the day its 9-byte start entry then its 9-byte end entry (libelles_heures.h)
//    7 the 42 per-table counters (168)   8 status parameter 0x80030004 (1)   9 HTML file name (text)
//   10 0x80010401 (1)   11 establishment name (short string of 255, 256 bytes)
//   12 backup: active (1), interval (4), folder (text), next (8); archive: active (1), time (8), interval
//      (4), folder (text), next (8)
//   13 0x80010700 (1)   14 0x80010800 (1)   15 0x80010900 (4)   16 site parameters (36 bytes)
//   17 reserved: 1 byte, a text, 4 bytes, 8 bytes (zeros, empty)   18 0x80010b00 (1)
//   19 export: text, formatter Boolean, byte, time (8), Int32, last flag (1)
//   20 0x80010d00 (formatter Boolean)   21 0x80010e00 (formatter Boolean)   22 "FIN" as a short string (4)
//
// LirePreferences reads a block of any version from 1.x to the program's own, field by field as each version
// stored it (older headers, working-day layout before 4.0.99, counter records of 100, 116, 140 and 144
// bytes mapped to the current counter indexes, the old publication block of 3.1.2 to 3.1.98 read and
// dropped...). Bad input: nothing is read beyond the block; a header under 64 bytes keeps the grid and
// header parameters at their defaults and the later fields, found missing, keep theirs too; lengths read
// are clamped to their field (short strings) or checked against the bytes left (texts); places per day are
// kept within 1..144 and hours per day within 1..24 so that the grid and the label block stay consistent.
// A block of the program's version that does not end with "FIN" is journalled (network trace, level 1) and
// noted (FinPreferencesManquante).
//
// Data of other themes carried by the block: the status parameters (header 34..40, 0x80030004, and the two
// old status values of bases before 3.1.6) and the 36 bytes of site parameters are kept here as read
// (StatutsPreferences, SitesPreferences); the statuses (liens_parametres.h) and the sites (sites.h) take
// them when the block is read (the statuses normalised without values once the grid is read, on every read,
// a block without a usable header included, then with the values read when the block has them; the sites'
// defaults for a base before 4.0.99) and give them when it is written.
//
// The test block: InitialiserTests (zeros), LireTests / EcrireTests (20 bytes).
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TNetBase;
class TEcrivainBloc;
class TLecteurBloc;

struct TStatutsPreferences {
    std::array<std::uint16_t, 4> Places{};           // 0x80030000 .. 0x80030003
    std::uint8_t Statut0004 = 29;                    // 0x80030004
    std::uint8_t OctetConserve = 0;                  // header offset 46
    std::array<std::int32_t, 2> AnciennesValeurs{};  // bases before 3.1.6: values F and G
};
TStatutsPreferences& StatutsPreferences();

inline constexpr std::size_t kTailleParametresSites = 36;
using TParametresSitesBloc = std::array<std::uint8_t, kTailleParametresSites>;
TParametresSitesBloc& SitesPreferences();

std::array<std::uint8_t, 20>& BlocTests();
void InitialiserTests();
void LireTests(TLecteurBloc& Lecteur);
void EcrireTests(TEcrivainBloc& Ecrivain);

// The HTML file name a base gets when its block gives none: program folder, "Dossier_HTML\", the base
// file's name without extension (trailing blanks removed), "\index.htm".
std::string NomFichierHTMLParDefautBase(const std::string& NomFichierBase);

// Base: the base whose version is set (network base 0 when nullptr). NomFichierBase: its control file's
// name, for the default HTML file name.
std::vector<std::uint8_t> EcrirePreferences(TNetBase* Base);
void LirePreferences(const std::uint8_t* Bloc, std::size_t Taille, TNetBase* Base,
                     const std::string& NomFichierBase);

// True when the last block read was of the program's version and did not end with "FIN".
bool FinPreferencesManquante();
