// TObjetCompte: a test object that counts its destructions in a counter the test holds (for the tests of
// what owns and frees objects).
#pragma once

#include "foundation/object/tobject.h"

class TObjetCompte : public TObject {
  public:
    explicit TObjetCompte(int& Detruits) : detruits_(Detruits) {}
    ~TObjetCompte() override { ++detruits_; }

  private:
    int& detruits_;
};
