// The two answers given outside any session's user object: the error answer and the common page.
//
// Objet_SessionErreur::Repondre: "0##0&&" followed by the document whose root is "ErreurReponse" (declaration
// version "1.0", encoding "iso-8859-1"), coded in mode 2 without key (crypto/charge_session.h). It carries no error
// code.
//
// Objet_SessionPageCommune::Repondre (function "PageCommune", outside any session): the coded payload is
// decoded in mode 2 without key and parsed (it adds nothing to the answer); the answer is "1##", the text "0"
// coded in mode 1 without key, "&&" and the document whose root is "PageCommuneReponse" coded in mode 2
// without key. A payload that does not decode reads as the empty text (the page is answered); one whose
// digits are not hexadecimal or that is not a well-formed document gets the error answer.
#pragma once

#include <string>
#include <string_view>

class Objet_SessionErreur {
  public:
    std::string Repondre() const;
};

class Objet_SessionPageCommune {
  public:
    std::string Repondre(std::string_view Charge) const;
};
