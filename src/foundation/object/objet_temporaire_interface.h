// IObjetTemporaire: the interface through which an object is handed to the garbage collector of temporary
// objects or taken back from it.
//
// An object that answers it can be made temporary (it joins the calling thread's collector list and is
// destroyed at that thread's next collector pass, unless it is destroyed earlier or made permanent again) and
// permanent (it leaves the list and its owner destroys it). EstTemporaire answers whether the collector holds
// the object now. The classes that answer it register with the collector themselves; this header only names
// the interface, so that owners (arrays, columns, parameters) can take an object back without knowing its
// class.
#pragma once

#include "foundation/object/interface.h"

struct IObjetTemporaire : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{397ECA05-205C-468F-B884-4B81E979DA40}");

    // The object joins the calling thread's collector list; an object already there stays once.
    virtual void RendreTemporaire() = 0;
    // The object leaves the collector list and is not destroyed by it; nothing when it was not there.
    virtual void RendrePermanent() = 0;
    // True while the collector holds the object.
    virtual bool EstTemporaire() = 0;

  protected:
    ~IObjetTemporaire() = default;
};
