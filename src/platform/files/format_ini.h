// The text of a settings INI file ("Reglages.ini"), read from its bytes and written back in the form the
// program has always written, so that a file written by any version of the program, or by hand, reads the
// same and can be saved again.
//
// The file (UTF-8; lines end at LF, CR LF or a CR alone):
//   - a UTF-8 byte-order mark at the start and NUL bytes at the end (left by a write in place that was cut
//     short) are no part of the text;
//   - "[<section>]" opens a section: its escaped key text (below) is the first segments of the keys that
//     follow; "[General]" (any case) is the section of keys with no segment before their name, and
//     "[%General]" the section named "General";
//   - "<key>=<value>": the key's escaped text, then its value. A key text takes "\" as the separator of
//     its segments, "%XX" for a character up to U+00FF and "%UXXXX" for another (hexadecimal); letters,
//     digits, "_", "-" and "." stand for themselves;
//   - blank lines, lines that start with ";" and lines without "=" are no entries; ";" outside double
//     quotes starts a comment to the end of its line.
// A value's text, between "=" and a comment, blanks around it left out: a double quote opens or closes a
// quoted part (blanks in it are kept); "\" escapes the next character (\a \b \f \n \r \t \v \" \? \' \\,
// \0 and octal digits, \x and hexadecimal digits); other bytes are UTF-8. A text that starts with "@@"
// stands for the text without its first "@", "@String(...)" for the text between its parentheses,
// "@ByteArray(...)" for its bytes (UTF-8), "@Invalid()" for an empty text.
// A line edited by hand whose value ends with a lone "\" or holds an unclosed double quote or a comma
// outside quotes reads as the text of its own line between "=" and a comment, blanks around it removed:
// it never takes in the next lines (the next keys stay their own) nor becomes a list.
// A key given twice, in any spelling of its segments (its section's included: "[%General]" and
// "[%GENERAL]" are one), keeps its later value, under its first spelling and at its first place.
//
// Written: one section per first segment of the keys, in the order the keys came, "[General]" for keys
// without a segment, a blank line between sections, LF line ends; each key as its escaped text, "=" and
// its value: "\", double quotes and control characters escaped, double quotes around a value that holds
// ";", "," or "=" or starts or ends with a blank, "@" doubled at the start, and a value holding a NUL
// character as "@String(...)". Comments and lines that are no entries are not written again.
//
// Keys are paths of segments compared case-insensitively, as the registry compares them: a value set on
// a key that exists under another spelling replaces it and keeps that spelling, and a new key takes the
// spelling of the sections and groups it joins. Reading a text, finding a key and setting one take a time
// in proportion to the text (an index of the paths in any case), so that a file of thousands of keys,
// read for each value, reads as fast as a small one per key.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plateforme {

class TFichierIni {
  public:
    // The segments of a key's path, with the value's name last.
    using TChemin = std::vector<std::u16string>;

    TFichierIni() = default;
    explicit TFichierIni(std::string_view Octets);

    std::optional<std::u16string> Valeur(const TChemin& Chemin) const;
    void Definir(const TChemin& Chemin, std::u16string Valeur);
    // True when the key existed.
    bool Supprimer(const TChemin& Chemin);

    std::string Octets() const;

  private:
    struct TEntree {
        TChemin Chemin;
        std::u16string Valeur;
    };
    // The entry whose path matches Chemin in any case; -1 when none.
    std::ptrdiff_t Trouver(const TChemin& Chemin) const;
    // A new entry last, in the indexes.
    void Ajouter(TEntree Entree);

    std::vector<TEntree> entrees_;
    // Each entry's path, its segments folded, to its rank (one entry per path in any case).
    std::unordered_map<std::u16string, std::size_t> index_;
    // Each group (a path's first segments as spelled, the next one folded) to the spelling of that next
    // segment in the first entry under it, which a new key under the same groups takes.
    std::unordered_map<std::u16string, std::u16string> groupes_;
};

}  // namespace plateforme
