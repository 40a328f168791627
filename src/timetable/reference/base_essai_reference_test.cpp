// A replica base at the program's version as network base 0, its tables created empty: for the tests
// whose fixture cannot include vel_net_base.h (clientserver/codec/protocole.h, which the change-path
// fixture includes, declares kNombreTablesReplique too).
#include <memory>

#include "timetable/base/vel_net_base.h"

namespace {
std::unique_ptr<TVelNetBase>& Base() {
    static std::unique_ptr<TVelNetBase> base;
    return base;
}
}  // namespace

void OuvrirBaseEssaiReference() {
    Base() = std::make_unique<TVelNetBase>();
    DefinirNetBaseZero(Base().get());
    TypeVersion v;
    Base()->VersionDuLogiciel(v);
    Base()->SetVersion(v);
    CreerTablesReplique();
}

void FermerBaseEssaiReference() {
    LibererTablesReplique();
    DefinirNetBaseZero(nullptr);
    Base().reset();
}
