// Interfaces of the object model, without reference counting.
//
// An interface is an abstract struct deriving virtually from IInterface and naming its identity, a TGUID, in
// a static member IID:
//
//   struct IMesurable : virtual IInterface {
//       static constexpr TGUID IID = TGUID::Lire("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}");  // its own
//       identity virtual int32_t Mesure() = 0;
//     protected:
//       ~IMesurable() = default;
//   };
//
// The inheritance from IInterface is virtual so that an object offering several interfaces holds one
// IInterface whose QueryInterface, _AddRef and _Release the object's class implements once
// (TObjetInterfacable). Interfaces are never destroyed through an interface pointer: the object's one owner
// destroys it.
//
// A class lists the interfaces it offers by overriding TObject::GetInterface, its own interface table, and
// hands every other identity to its parent:
//
//   bool TMaClasse::GetInterface(const TGUID& iid, void** out) {
//       return OffrirInterface<IMesurable>(this, iid, out) || TParent::GetInterface(iid, out);
//   }
//
// A query stores in *out a pointer to the interface named by the identity, which the caller turns back into
// that interface's type (Supports does this with the type checked). QueryInterface answers S_OK or
// E_NOINTERFACE, and leaves *out nullptr on failure.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "foundation/object/tobject.h"

constexpr int32_t S_OK = 0;
constexpr int32_t E_NOINTERFACE = static_cast<int32_t>(0x80004002u);

// A 16-byte interface identity, as written "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
struct TGUID {
    uint32_t D1 = 0;
    uint16_t D2 = 0;
    uint16_t D3 = 0;
    std::array<uint8_t, 8> D4{};

    friend constexpr bool operator==(const TGUID&, const TGUID&) = default;

    // Reads the braced form at compile time; a malformed text does not compile.
    static consteval TGUID Lire(std::string_view texte) {
        if (texte.size() != 38 || texte[0] != '{' || texte[37] != '}' || texte[9] != '-' ||
            texte[14] != '-' || texte[19] != '-' || texte[24] != '-')
            throw "TGUID: malformed identity";
        auto chiffres = [&](size_t debut, size_t n) {
            uint32_t v = 0;
            for (size_t i = debut; i < debut + n; ++i) {
                const char c = texte[i];
                uint32_t d;
                if (c >= '0' && c <= '9')
                    d = static_cast<uint32_t>(c - '0');
                else if (c >= 'A' && c <= 'F')
                    d = static_cast<uint32_t>(c - 'A' + 10);
                else if (c >= 'a' && c <= 'f')
                    d = static_cast<uint32_t>(c - 'a' + 10);
                else
                    throw "TGUID: not a hexadecimal digit";
                v = v * 16 + d;
            }
            return v;
        };
        TGUID g;
        g.D1 = chiffres(1, 8);
        g.D2 = static_cast<uint16_t>(chiffres(10, 4));
        g.D3 = static_cast<uint16_t>(chiffres(15, 4));
        g.D4[0] = static_cast<uint8_t>(chiffres(20, 2));
        g.D4[1] = static_cast<uint8_t>(chiffres(22, 2));
        for (size_t i = 0; i < 6; ++i)
            g.D4[2 + i] = static_cast<uint8_t>(chiffres(25 + 2 * i, 2));
        return g;
    }
};

struct IInterface {
    static constexpr TGUID IID = TGUID::Lire("{00000000-0000-0000-C000-000000000046}");

    // REQUIRES: out != nullptr.
    virtual int32_t QueryInterface(const TGUID& iid, void** out) = 0;
    virtual int32_t _AddRef() = 0;
    virtual int32_t _Release() = 0;

  protected:
    ~IInterface() = default;
};

// Answers true and stores the I of self in *out when iid names I; the building block of GetInterface.
template <class I, class C>
bool OffrirInterface(C* self, const TGUID& iid, void** out) {
    static_assert(std::is_convertible_v<C*, I*>, "the class does not implement this interface");
    if (iid != I::IID) return false;
    *out = static_cast<I*>(self);
    return true;
}

// Capability queries. On an interface: its QueryInterface (hence the controller of an aggregated object). On
// an object: a query through its IInterface when it has one, failing that its own interface table. nullptr
// answers false. *out is nullptr when the answer is false.
bool Supports(IInterface* obj, const TGUID& iid, void** out);
bool Supports(TObject* obj, const TGUID& iid, void** out);

// Any pointer to an object or an interface; an interfaced object takes the object path.
template <class T>
bool Supports(T* obj, const TGUID& iid, void** out) {
    if constexpr (std::is_convertible_v<T*, TObject*>)
        return Supports(static_cast<TObject*>(obj), iid, out);
    else
        return Supports(static_cast<IInterface*>(obj), iid, out);
}

template <class T>
bool Supports(T* obj, const TGUID& iid) {
    void* ignore = nullptr;
    return Supports(obj, iid, &ignore);
}

// Typed form: out receives the interface I of obj, or nullptr.
template <class I, class T>
bool Supports(T* obj, I*& out) {
    void* p = nullptr;
    const bool ok = Supports(obj, I::IID, &p);
    out = ok ? static_cast<I*>(p) : nullptr;
    return ok;
}
