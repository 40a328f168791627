// Call stacks: the chain of calling frames of the current thread, captured and written as text.
//
// TPileDAppel(Sauter) captures the frames of the calling thread, innermost first, starting with the routine
// that creates it and leaving out the first Sauter of them (Sauter <= 0 leaves none out). The system's
// unwinder walks the frames; each TAppel keeps
//   - Adresse: the frame's return address minus 1, so that it falls inside the call instruction;
//   - AdressePile, Donnees, Taille: a copy of the frame's bytes on the stack, from the frame's stack pointer
//     at its call up to its caller's, at most kTailleMaxCopieCadre bytes (the highest ones); the outermost
//     frame has none. A stack slot at frame offset V (V < 0) is byte Taille + V of the copy.
// A chain that goes downwards or leaves the thread's stack ends the walk.
//
// The report (TPileDAppel::Formater) is CR LF, then one line per frame j from 1:
//   "%2d" of j, " : ", TAppel::Formater(LargeurModule, LargeurLigne, true), CR LF
// with LargeurModule and LargeurLigne the lengths of the longest unit name and line text among the frames.
// An empty stack reports CR LF alone.
//
// One frame (TAppel::Formater): "@" and the address as at least 8 upper-case hexadecimal digits (a 64-bit
// address shows all its significant digits: "@7F3A12C04D2E"). When the address lies above the code base
// (pile_appels_infos_debug.h), the offset from it is looked up in the debug information, and follow:
//   - LargeurModule > 0: " Module " and the unit name left-aligned in LargeurModule columns, or, without a
//     unit, 8 + LargeurModule spaces;
//   - LargeurLigne > 0: " (", the line text right-aligned in LargeurLigne columns, ")", or, without a unit,
//     LargeurLigne + 3 spaces;
//   - " Routine " and the routine's name, or " (pas d'info de debug)".
// Linux executables carry no debug information of their own: the routine's name then comes from the
// system's dynamic symbols (dladdr, demangled), which name the routines of shared libraries and the
// exported routines of the program (none unless it is linked with -rdynamic); other frames read
// " (pas d'info de debug)". With AvecParametres, a frame whose unit and routine are known, whose routine
// has parameters and whose copy is not empty is followed by CR LF and its parameter block:
//   "  Paramètres : " then the parameters, each later one on a new line indented by 15 spaces (the length
//   of that prefix in characters); a stack parameter: "[ebp-%.8X] " (the magnitude of its offset; "ebp+"
//   for a positive one), its name padded to the longest parameter name, " = ", then its bytes as " %.2X",
//   16 to a line, each line starting with the stack address of its first byte as "%.8X   ", continuation
//   lines indented to that column; "??" when its slot lies outside the copy or it has no bytes. A stack
//   parameter's bytes run from its offset to the offset of the stack parameter listed before it, or to the
//   end of the copy for the first. A register parameter: 14 spaces, " ", its padded name, " = ??".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object/tobject.h"

class TAppel : public TObject {
    TV_DECLARER_CLASSE(TAppel)

    static constexpr std::int32_t kTailleMaxCopieCadre = 64 * 1024;

    // Copies Taille bytes from Octets. REQUIRES: 0 <= Taille; Octets != nullptr when Taille > 0.
    TAppel(std::uintptr_t Adresse, std::uintptr_t AdressePile, const std::uint8_t* Octets,
           std::int32_t Taille);

    // Raises std::invalid_argument when a width is above 1024.
    std::string Formater(std::int32_t LargeurModule, std::int32_t LargeurLigne, bool AvecParametres) const;

    std::uintptr_t Adresse;
    std::uintptr_t AdressePile;
    std::unique_ptr<std::uint8_t[]> Donnees;
    std::int32_t Taille;
};

class TPileDAppel : public TObject {
    TV_DECLARER_CLASSE(TPileDAppel)

    explicit TPileDAppel(std::int32_t Sauter);

    std::string Formater() const;
    std::int32_t Nombre() const noexcept { return static_cast<std::int32_t>(Appels.size()); }

    std::vector<std::unique_ptr<TAppel>> Appels;  // innermost first

  private:
    void Capturer(std::uintptr_t RetourAppelant, std::int32_t Sauter);
};

// The unit name and the line text of an address from the debug information; empty when it does not cover
// the address.
std::string NomUnite(std::uintptr_t Adresse);
std::string TexteLigne(std::uintptr_t Adresse);

// Start-up hook of the timetable model's debugging module. Does nothing.
void InitialiserDebug();
