// Test support: the French translation module installed as the program's resource module for the life of
// the object, the dictionary read again from it (and again from the previous module afterwards), so that
// the texts the windows look up are the module's.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "i18n/dictionnaire.h"
#include "i18n/module_rcc.h"
#include "platform/files/modules.h"

class TModuleFrancaisEssai {
  public:
    TModuleFrancaisEssai() {
        std::ifstream f(TV_MODULE_FR, std::ios::binary);
        std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        auto ressources = LireModuleRcc(octets);
        EXPECT_TRUE(ressources.has_value());
        if (!ressources) return;
        Module_ = plateforme::ChargerModuleDonnees(
            TV_MODULE_FR, std::make_shared<plateforme::TRessourcesModule>(std::move(*ressources)));
        Precedent_ = plateforme::FindResourceHInstance(plateforme::HInstance());
        plateforme::DefinirModuleDeRessources(plateforme::HInstance(), Module_);
        FinaliserDictionnaire();
        // Held while the module is installed, so that it is read once.
        AcquerirDictionnaire();
    }
    ~TModuleFrancaisEssai() {
        if (Module_ == 0) return;
        LibererDictionnaire();
        plateforme::DefinirModuleDeRessources(plateforme::HInstance(),
                                              Precedent_ == plateforme::HInstance() ? 0 : Precedent_);
        FinaliserDictionnaire();
        plateforme::LibererModule(Module_);
    }
    TModuleFrancaisEssai(const TModuleFrancaisEssai&) = delete;
    TModuleFrancaisEssai& operator=(const TModuleFrancaisEssai&) = delete;

  private:
    plateforme::THandleModule Module_ = 0, Precedent_ = 0;
};
