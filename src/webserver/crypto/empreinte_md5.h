// MD5 digests (RFC 1321) as hexadecimal texts.
//
//   CalculerMD5            upper-case hexadecimal MD5 of the text's bytes (32 characters).
//   CalculerMD5Minuscules  the same in lower case.
//   CalculerMD5Flux        upper-case MD5 of the whole stream, from its first byte to the size it answers
//                          (the position is left at the end); a stream that delivers fewer bytes raises
//                          EReadError.
//   CalculerMD5Fichier     upper-case MD5 of a file's content; empty when the file does not exist. The file
//                          is opened for reading without share locks (fmShareNoLock,
//                          platform/streams/flux_fichier.h): the files summed are replaced whole, never
//                          written in place, so no other opening, of any account that may read them, stops
//                          the sum; a file that cannot be opened raises EFOpenError.
#pragma once

#include <string>
#include <string_view>

namespace plateforme {
class TStream;
}

std::string CalculerMD5(std::string_view Texte);
std::string CalculerMD5Minuscules(std::string_view Texte);
std::string CalculerMD5Flux(plateforme::TStream& Flux);
std::string CalculerMD5Fichier(const std::string& Chemin);
