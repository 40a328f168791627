// TApplicationZRBase: the application layer that owns the timetable's network base.
//
// BaseZR (the timetable base object, created by the client data module) is owned and freed by the
// destructor. CreerBase makes the network base of index 0; the network base classes belong to the
// client/server layer, which does not give them yet: until it does, CreerBase answers nullptr (no base).
// DebutRequete and FinRequete are the begin and end hooks of a server request; they answer 0.
#pragma once

#include <memory>

#include "app/application_zr.h"

class TApplicationZRBase : public TApplicationZR {
    TV_DECLARER_CLASSE(TApplicationZRBase)

    ~TApplicationZRBase() override;

    std::unique_ptr<TObject> CreerBase() override { return nullptr; }
    std::int32_t DebutRequete() override { return 0; }
    std::int32_t FinRequete() override { return 0; }

    std::unique_ptr<TObject> BaseZR;
};

TApplicationZRBase* ObtenirApplicationZRBase();
