#include "foundation/trace/trace_deleguee.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/object/interface.h"

namespace {

// An object that is not a tracer by its base and answers ITracable through the mixin.
class TObjetTrace : public TObjetInterfacable, public TTraceDeleguee {
  public:
    ~TObjetTrace() override { LibererCompagnonTrace(); }
    std::string TracerProprietes(TCustomTraceur*) override { return {}; }
    std::string TracerContenu(bool, TCustomTraceur*) override { return {}; }
    std::string Tracer(bool, TCustomTraceur*) override { return "trace"; }
    std::string TexteTrace() override { return {}; }
    bool GetInterface(const TGUID& iid, void** out) override {
        return OffrirInterface<ITracable>(this, iid, out) || TObjetInterfacable::GetInterface(iid, out);
    }
    // The companion's answer to ITracable, which goes to its controller: this object.
    ITracable* TracableDuCompagnon() {
        void* out = nullptr;
        return CompagnonTrace().QueryInterface(ITracable::IID, &out) == S_OK ? static_cast<ITracable*>(out)
                                                                             : nullptr;
    }
};

TEST(TTraceDeleguee, TheSwitchLivesInTheCompanionWhoseControllerIsTheObject) {
    TObjetTrace objet;
    EXPECT_TRUE(objet.GetTraceActive());
    objet.SetTraceActive(false);
    EXPECT_FALSE(objet.GetTraceActive());
    objet.SetTraceActive(true);
    EXPECT_TRUE(objet.GetTraceActive());
    EXPECT_EQ(objet.TracableDuCompagnon(), static_cast<ITracable*>(&objet));
}

}  // namespace
