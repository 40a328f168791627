// The start-up step of the network object model: registers by name every class that a stream may name
// (declarations, formats, published network parameters, orders, network bases and tables, the Ident
// families) and the parameter and column classes of the type names it serves, after the foundation's and
// the object database's own steps, which it runs first (their later registrations replace theirs: "TObject"
// is carried by TParametreObjetReseau). Calling it again registers nothing new.
#pragma once

void InitialiserModuleReseau();
