// Reversible scrambling of the credentials handed to the service (a credential text, short).
//
// Scrambling a text x with the passphrase P and the round character base b:
//   1. t = CoderEnveloppeAES(x, P) followed by "000000" (a multiple of 16 characters);
//   2. k = P; for r = 1 to 100: p = k; k = CalculerMD5(k followed by the byte b + r, modulo 256) followed by
//      P; t = DechiffrerChaineHexa(ChiffrerChaineHexa(t, p), k) (each round keeps the length of t);
//   3. the result is ChaineEnHexa(t).
// Restoring runs the rounds backwards (t = DechiffrerChaineHexa(ChiffrerChaineHexa(t, k_r), p_r) for r = 100
// down to 1), drops the last 6 characters and answers DecoderEnveloppeAES(t, P): the empty text for a
// scrambled text that was not made so with the same settings; a pair that is not hexadecimal raises
// EConvertError.
//
// P and b are settings of the machine scope of the settings store (platform/files/magasin_reglages.h), key
// kCleReglagesServeurHttp, read once at first use; an absent or empty value keeps the fixed default, so
// that every installation that leaves them alone restores what another scrambled:
//   "PhraseBrouillage"     the passphrase (default kPhraseBrouillageParDefaut, 17 characters)
//   "CaractereBrouillage"  the round character base, its first character (default "0")
// Scrambling hides a credential from a reader of the service's files; with the default settings it is no
// protection against someone who has this program.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view kCleReglagesServeurHttp = "Software\\Ombrelys\\ServeurHttp";
inline constexpr std::string_view kPhraseBrouillageParDefaut = "Vel|Brouillage#17";
inline constexpr char kCaractereBrouillageParDefaut = '0';

struct TReglagesBrouillage {
    std::string Phrase{kPhraseBrouillageParDefaut};
    char Caractere = kCaractereBrouillageParDefaut;
};

// The settings in use: read from the settings store at the first call.
TReglagesBrouillage ReglagesBrouillage();
// Replaces the settings in use (tests, or the application after it changed the store).
void DefinirReglagesBrouillage(const TReglagesBrouillage& Reglages);
// Reads them again from the settings store.
void RelireReglagesBrouillage();

enum class ESensBrouillage { Brouiller, Retablir };

std::string BrouillerChaine(std::string_view Texte, ESensBrouillage Sens);
