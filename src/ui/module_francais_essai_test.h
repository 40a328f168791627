// Test support: the French translation module (TV_MODULE_FR) installed as the program's resource module for
// the life of the object, and the previous resource module put back afterwards.
//   TModuleRessourcesEssai: the module only (pictures, dialog descriptions, resource strings read through it);
//     Installe() is false, with a test failure, when the module file cannot be read; Handle() its module
//     handle; Ressources() its resources as read.
//   TModuleFrancaisEssai: the same, with the dictionary read again from it (and again from the previous
//     module afterwards), so that the texts the windows look up are the module's.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "i18n/dictionnaire.h"
#include "i18n/module_rcc.h"
#include "platform/files/modules.h"

class TModuleRessourcesEssai {
  public:
    TModuleRessourcesEssai() {
        std::ifstream f(TV_MODULE_FR, std::ios::binary);
        const std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        auto ressources = LireModuleRcc(octets);
        EXPECT_TRUE(ressources.has_value()) << TV_MODULE_FR;
        if (!ressources) return;
        Ressources_ = std::make_shared<plateforme::TRessourcesModule>(std::move(*ressources));
        Module_ = plateforme::ChargerModuleDonnees(TV_MODULE_FR, Ressources_);
        Precedent_ = plateforme::FindResourceHInstance(plateforme::HInstance());
        plateforme::DefinirModuleDeRessources(plateforme::HInstance(), Module_);
    }
    ~TModuleRessourcesEssai() {
        if (Module_ == 0) return;
        plateforme::DefinirModuleDeRessources(plateforme::HInstance(),
                                              Precedent_ == plateforme::HInstance() ? 0 : Precedent_);
        plateforme::LibererModule(Module_);
    }
    TModuleRessourcesEssai(const TModuleRessourcesEssai&) = delete;
    TModuleRessourcesEssai& operator=(const TModuleRessourcesEssai&) = delete;

    bool Installe() const { return Module_ != 0; }
    plateforme::THandleModule Handle() const { return Module_; }
    const plateforme::TRessourcesModule& Ressources() const { return *Ressources_; }

  private:
    std::shared_ptr<plateforme::TRessourcesModule> Ressources_;
    plateforme::THandleModule Module_ = 0, Precedent_ = 0;
};

class TModuleFrancaisEssai {
  public:
    TModuleFrancaisEssai() {
        if (!Module_.Installe()) return;
        OublierDictionnaire();
        // Held while the module is installed, so that it is read once.
        AcquerirDictionnaire();
    }
    ~TModuleFrancaisEssai() {
        if (!Module_.Installe()) return;
        LibererDictionnaire();
        // Read again from the previous module at its next use, and kept between uses as before.
        OublierDictionnaire();
    }
    TModuleFrancaisEssai(const TModuleFrancaisEssai&) = delete;
    TModuleFrancaisEssai& operator=(const TModuleFrancaisEssai&) = delete;

  private:
    TModuleRessourcesEssai Module_;
};
