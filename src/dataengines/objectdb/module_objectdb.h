// InitialiserObjectDb: the object database's start-up. Runs the foundation's (InitialiserFoundation), then
// the steps of its own units in dependency order: the column registry and its column kinds (values,
// interfaces, objects), the parameters of interfaces and article references, the tables' change events, the
// bases.
//
// Idempotent as InitialiserFoundation (once until the class-level singletons are finalised). The program's
// shutdown destroys the column registry (FinaliserModuleCustomChamp) before that finalisation.
#pragma once

void InitialiserObjectDb();
