// TApplicationNetlib: the application layer that holds the network bases, by index.
//
// Base(Indice) grows the list to hold Indice and creates the base of that index through CreerBase when it
// has none (CreerBase may answer nullptr: no base, asked again next time); the application owns the bases.
// Finaliser (the outermost one) frees every base, in index order, then runs the inherited step. DebutRequete
// and FinRequete, the hooks around a server request, answer 0.
//
// REQUIRES: Indice >= 0 (std::out_of_range otherwise).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/application_db_calvane.h"

class TApplicationNetlib : public TApplicationDBCalvane {
    TV_DECLARER_CLASSE(TApplicationNetlib)

    ~TApplicationNetlib() override;

    void Finaliser() override;
    virtual std::unique_ptr<TObject> CreerBase() = 0;
    virtual TObject* Base(std::int32_t Indice);
    virtual std::int32_t DebutRequete() { return 0; }
    virtual std::int32_t FinRequete() { return 0; }

    std::int32_t NombreBases() const noexcept { return static_cast<std::int32_t>(Bases_.size()); }

  private:
    std::vector<std::unique_ptr<TObject>> Bases_;
};

// The application object as this class (EInvalidCast when it is not one).
TApplicationNetlib* ApplicationNetlib();
