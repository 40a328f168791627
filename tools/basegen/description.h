// The description of a sample base: a small UTF-8 text, one row per line.
//
//   # a comment (a line whose first non-blank character is '#'); blank lines are skipped
//   <type> [<SYMBOL>] <field>=<value> ...
//
// The type names the kind of row (teacher, course, ...; the full list and each type's fields are in
// sample/README.md). The optional symbol, a token without '=', names the row so that later rows can refer to
// it as "<type>:<SYMBOL>" (for instance "teacher:MARTIN"); a symbol must be defined on an earlier line. A
// value is a bare token without blanks or a double-quoted text in which \" and \\ stand for " and \. A list
// is one value whose items are separated by commas ("resources=teacher:MARTIN,room:A101"). Week sets are
// written as ranges "1-13,15,20-52".
//
// Errors (a quote left open, a field given twice on one line, a token that is neither symbol nor field) throw
// EDescription with the line number; nothing is kept from a faulty text.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace basegen {

class EDescription : public std::runtime_error {
  public:
    EDescription(int ligne, const std::string& message)
        : std::runtime_error("ligne " + std::to_string(ligne) + " : " + message), ligne_(ligne) {}
    int ligne() const { return ligne_; }

  private:
    int ligne_;
};

struct TLigneDescription {
    int numero = 0;  // 1-based line number in the text; 0 for rows made by the program (scale option)
    std::string type;
    std::string symbole;
    std::vector<std::pair<std::string, std::string>> champs;
};

std::vector<TLigneDescription> LireDescription(std::string_view texte);

}  // namespace basegen
