// For tests that run the collector: switches it on, and puts it back as it was found (active or not, or not
// created at all) when asked to, so that the tests of one program leave the process-wide collector alone.
#pragma once

#include "foundation/services/ramasse_miettes.h"

class TEtatRamasseMiettesSauve {
  public:
    // Notes the collector's state, then switches it on (creating it when needed).
    void Activer() {
        existait_ = TSingletonRamasseMiettes::ServiceExistant() != nullptr;
        actif_ = existait_ && TSingletonRamasseMiettes::EstActif();
        TSingletonRamasseMiettes::SetActif(true);
    }
    // Puts the noted state back: a collector that did not exist is finalised.
    void Restaurer() {
        if (existait_)
            TSingletonRamasseMiettes::SetActif(actif_);
        else
            TSingletonRamasseMiettes::Finaliser();
    }

  private:
    bool existait_ = false;
    bool actif_ = false;
};
