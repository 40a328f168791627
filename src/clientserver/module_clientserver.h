// InitialiserClientServer: the client/server layer's start-up. Runs the object database's
// (InitialiserObjectDb), then the steps of its own units in dependency order: the login and password holders
// (InitialiserCodage, which also seeds the random numbers), the network object model
// (InitialiserModuleReseau) and the network data: the database formatters and the modification commands
// (InitialiserModuleDonneesReseau), then the session's exception order (InitialiserModuleSession). Every step
// registers classes only; the translation module, which this layer uses through its texts, is started by the
// localisation's own step (InitialiserI18n), which needs the platform application.
//
// Idempotent as InitialiserFoundation (once until the class-level singletons are finalised).
#pragma once

void InitialiserClientServer();
