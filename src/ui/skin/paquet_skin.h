// The skin package ("ZRSkin2008.skn" beside the program): a file in the translation module's format
// (i18n/module_rcc.h), drawn by the build's picture generator in the reference colour set.
//
// Resources:
//   "SKIN"/"INDEX"        the index, UTF-8 text, one control entry a line:
//                           <entry> <picture> <x> <y> <w> <h> [<x> <y> <w> <h> ...]
//                         the picture rectangles of the entry's states in order (normal, hovered, pressed,
//                         disabled for a button); at most 16 states; lines starting with "#" are comments.
//   "BITMAP"/<picture>    the pictures (BMP, PNG), each in the skin's picture list under its name.
//
// ChargerPaquetSkin(Octets, Skin, Journal) fills the skin's pictures, names and entries, and trusts nothing:
// a file that is not a resource file, is damaged, or has no index leaves the skin unskinned (no picture, no
// entry); an entry whose line does not parse, whose picture is missing, does not decode or is 0 x 0, or one
// of whose rectangles is empty or leaves its picture, is left out. Each refusal writes one line to Journal;
// nothing raises. Answers whether the package was read (entries refused one by one do not change it).
#pragma once

#include <QRect>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TKSbsSkinData;

struct TEntreeSkin {
    std::string Nom;
    std::string Image;
    std::vector<QRect> Etats;
};

inline constexpr std::size_t kEtatsSkinMax = 16;
inline constexpr const char* kFichierSkin = "ZRSkin2008.skn";

bool ChargerPaquetSkin(std::string_view Octets, TKSbsSkinData& Skin,
                       const std::function<void(const std::string&)>& Journal);
