// IResultat: the three questions a caller asks of the result of an operation.
//
// A nil result is a success. A result whose EstErreur is false is informative (the positive answer to an
// order, for instance). EstErreur true is a failure: GetMessage is its text and its children (INoeud,
// noeud.h) are the failures of the sub-operations that caused it. EstAnnulation true marks a failure caused
// by the user's cancelling; such a result is an error as well.
#pragma once

#include <string>

#include "foundation/object/interface.h"

struct IResultat : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{AC15BF1D-9D54-4066-8558-52E28EF62EC8}");

    virtual std::string GetMessage() = 0;
    virtual bool EstErreur() = 0;
    virtual bool EstAnnulation() = 0;

  protected:
    ~IResultat() = default;
};
