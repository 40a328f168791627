// InitialiserI18n: the localisation library's start-up. Runs the object database's (InitialiserObjectDb, the
// translation tables are tables of articles), then chooses and installs the translation module
// (InitialiserModuleTraduction). REQUIRES: the program's folder is known (the module is chosen from its
// "Config.lng" and the locale), as the program's start-up makes it.
//
// Idempotent as InitialiserFoundation (once until the class-level singletons are finalised). The program's
// shutdown frees the dictionary (FinaliserModuleTraduction) before that finalisation.
#pragma once

void InitialiserI18n();
