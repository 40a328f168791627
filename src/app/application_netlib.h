// TApplicationNetlib: the application layer that holds the network bases, by index.
//
// Base(Indice) grows the list to hold Indice and creates the base of that index through CreerBase when it
// has none (CreerBase may answer nullptr: no base, asked again next time); the application owns the bases.
// Finaliser (the outermost one) frees every base, in index order, then runs the inherited step. DebutRequete
// and FinRequete, the hooks around a server request, answer 0.
//
// It is the client/server layer's IApplicationReseau (NetBaseParIndice, NetBaseExiste): the application
// object registers itself there in AfterConstruction and unregisters at destruction (when still registered);
// NetBase answers the base of an index as a TNetBase (nullptr when CreerBase made something else).
//
// REQUIRES: Indice >= 0 (std::out_of_range otherwise).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/application_db_calvane.h"
#include "clientserver/dataclient/application_reseau.h"

class TApplicationNetlib : public TApplicationDBCalvane, public IApplicationReseau {
    TV_DECLARER_CLASSE(TApplicationNetlib)

    ~TApplicationNetlib() override;

    void AfterConstruction() override;

    void Finaliser() override;
    virtual std::unique_ptr<TObject> CreerBase() = 0;
    virtual TObject* Base(std::int32_t Indice);
    std::int32_t DebutRequete() override { return 0; }
    std::int32_t FinRequete() override { return 0; }

    // IApplicationReseau.
    TNetBase* NetBase(std::int32_t Indice) override;
    bool BaseExiste(std::int32_t Indice) const override;

    std::int32_t NombreBases() const noexcept { return static_cast<std::int32_t>(Bases_.size()); }

  private:
    std::vector<std::unique_ptr<TObject>> Bases_;
};

// The application object as this class (EInvalidCast when it is not one).
TApplicationNetlib* ApplicationNetlib();
