// The control file of a base with its preferences block (extension ".SMP").
//
// LireSectionPreferences(control, formatter, limit): reads the parameters section (up to limit bytes from
// the formatter) and runs LirePreferences on it, with state 0 added to the control's base for the read and
// removed after unless the base carried it before. Never fails for a short section: what is missing keeps
// its default (preferences.h).
// EcrireSectionPreferences(control, formatter, limit): writes EcrirePreferences; an error when the formatter
// does not take the whole block (or it exceeds the limit).
// TVelNetControleBase (base/vel_net_base.h) delegates its two routines here;
// TVelNetControleBaseAvecParametres is the control class that names this behaviour.
#pragma once

#include <cstdint>

#include "timetable/base/vel_net_base.h"

TErreur* LireSectionPreferences(TNetControleBase& Controle, IFormatter* Formatter, int32_t Limite);
TErreur* EcrireSectionPreferences(TNetControleBase& Controle, IFormatter* Formatter, int32_t Limite);

class TVelNetControleBaseAvecParametres : public TVelNetControleBase {
    TV_DECLARER_CLASSE(TVelNetControleBaseAvecParametres)
    TVelNetControleBaseAvecParametres(TNetBase* Owner_, TClasseFormatter ClasseFormatter_)
        : TVelNetControleBase(Owner_, ClasseFormatter_) {}

    TErreur* LireParametres(IFormatter* Formatter, int32_t Limite) override {
        return LireSectionPreferences(*this, Formatter, Limite);
    }
    TErreur* EcrireParametres(IFormatter* Formatter, int32_t Limite) override {
        return EcrireSectionPreferences(*this, Formatter, Limite);
    }
};
