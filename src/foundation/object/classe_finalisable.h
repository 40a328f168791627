// Classes used only through their class operations, and the finalisation list of the class-level singletons.
//
// A holder of class-level singletons derives from TClasseFinalisable, declares its own class record
// (TV_DECLARER_CLASSE) and a static Finaliser that releases what it holds, and registers itself when it first
// creates a singleton:
//
//   class TMonRegistre : public TClasseFinalisable {
//       TV_DECLARER_CLASSE(TMonRegistre)
//       static void Finaliser();
//   };
//   TClasseFinalisable::Enregistrer<TMonRegistre>();
//
// The class record names the class; the finaliser travels with it in the list, which is how a class-level
// virtual operation is kept here. The list holds each class at most once, in registration order, is created
// by the first registration and released at the end of FinaliserClassesFinalisables. The program calls
// FinaliserClassesFinalisables once, late in its shutdown, on the main thread: nothing here runs from static
// destructors. Nothing is locked: registrations happen on the main thread.
#pragma once

#include "foundation/object/tobject.h"

// Base of the classes used only through class operations. Nothing creates an instance; nothing prevents it.
class TClasseNonInstanciable : public TObject {
    TV_DECLARER_CLASSE(TClasseNonInstanciable)
};

class TClasseFinalisable : public TClasseNonInstanciable {
    TV_DECLARER_CLASSE(TClasseFinalisable)

    // The class-level Finaliser of a registered class: releases what the class holds.
    using TFinaliseur = void (*)();

    // Adds the class to the end of the finalisation list, unless it is in it already (then nothing happens).
    // A finaliser may register a class again, its own included: it then runs again later in the same pass.
    // REQUIRES: Classe and Finaliser are not nullptr; Classe is the class's own record.
    static void Enregistrer(TClass Classe, TFinaliseur Finaliser);

    template <class C>
    static void Enregistrer() {
        Enregistrer(C::Classe(), &C::Finaliser);
    }
};

// Calls the Finaliser of each class of the list, first registered first, taking each class out of the list
// before its call; classes registered during the pass go last. The pass stops after N + 101 calls at most, N
// being the number of classes listed when it starts; classes still listed then are not finalised. The list is
// released at the end. Without a list, nothing happens.
void FinaliserClassesFinalisables();
