/*
 * Tests interfaced objects and lists with two test interfaces and a controller that counts
 * references and queries. Without a controller each object answers from its own table, and with
 * one every query is forwarded unchanged. References never count, and Supports falls back to the
 * object's table.
 */
#include "foundation/object/objet_interfacable.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/object/liste_objets_interfacable.h"

namespace {

struct IAlpha : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{6B1D7A10-2C44-4E55-9A01-0000000000A1}");
    virtual int Alpha() = 0;

  protected:
    ~IAlpha() = default;
};

struct IBeta : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{6B1D7A10-2C44-4E55-9A01-0000000000B2}");
    virtual int Beta() = 0;

  protected:
    ~IBeta() = default;
};

// Offers IAlpha on top of the base table.
class TAlpha : public TObjetInterfacable, public IAlpha {
  public:
    using TObjetInterfacable::TObjetInterfacable;
    int Alpha() override { return 1; }
    // Chains to the base so IInterface stays offered alongside IAlpha.
    bool GetInterface(const TGUID& iid, void** out) override {
        return OffrirInterface<IAlpha>(this, iid, out) || TObjetInterfacable::GetInterface(iid, out);
    }
};

class TListeAlpha : public TListeObjetsInterfacable, public IAlpha {
  public:
    using TListeObjetsInterfacable::TListeObjetsInterfacable;
    int Alpha() override { return 2; }
    bool GetInterface(const TGUID& iid, void** out) override {
        return OffrirInterface<IAlpha>(this, iid, out) || TListeObjetsInterfacable::GetInterface(iid, out);
    }
};

// A controller that counts its references and offers IBeta only.
class TControleur : public TObject, public IBeta {
  public:
    // Counts every query, so tests can prove an aggregated object forwarded exactly one.
    int32_t QueryInterface(const TGUID& iid, void** out) override {
        ++requetes;
        return GetInterface(iid, out) ? S_OK : E_NOINTERFACE;
    }
    // Counts for real, unlike the interfaced objects, so tests can see the reference each
    // aggregated object takes and gives back.
    int32_t _AddRef() override { return ++references; }
    int32_t _Release() override { return --references; }
    int Beta() override { return 3; }
    bool GetInterface(const TGUID& iid, void** out) override {
        return OffrirInterface<IInterface>(this, iid, out) || OffrirInterface<IBeta>(this, iid, out) ||
               TObject::GetInterface(iid, out);
    }
    int references = 0;
    int requetes = 0;
};

struct CasRequete {
    const char* nom;
    TGUID iid;
};

// Order matters: VerifierTablePropre pairs these with its expected answers by index.
const CasRequete kRequetes[] = {
    {"IInterface", IInterface::IID},
    {"IAlpha", IAlpha::IID},
    {"IBeta", IBeta::IID},
    {"inconnue", TGUID::Lire("{00000000-0000-0000-0000-000000000001}")},
};

// Runs every query on an object without controller: its own table answers.
template <class T>
void VerifierTablePropre(T& objet) {
    // The objects offer IInterface through their interfaced base and IAlpha themselves; IBeta and
    // the unknown identity are absent.
    const bool attendu[] = {true, true, false, false};
    for (size_t i = 0; i < std::size(kRequetes); ++i) {
        SCOPED_TRACE(kRequetes[i].nom);
        // A non-null sentinel, so the check below proves that a failed query writes nullptr
        // instead of leaving the old value.
        void* out = reinterpret_cast<void*>(0x1);
        const int32_t r = objet.QueryInterface(kRequetes[i].iid, &out);
        EXPECT_EQ(r, attendu[i] ? S_OK : E_NOINTERFACE);
        EXPECT_EQ(out != nullptr, attendu[i]);
    }
    void* out = nullptr;
    ASSERT_EQ(objet.QueryInterface(IAlpha::IID, &out), S_OK);
    // Compared as IAlpha* because the stored pointer is the IAlpha subobject, whose address need
    // not be the object's.
    EXPECT_EQ(static_cast<IAlpha*>(out), static_cast<IAlpha*>(&objet));
}

// Runs every query on an aggregated object: each answer is the controller's, result and pointer.
template <class T>
void VerifierCommeControleur(T& objet, TControleur& controleur) {
    for (const CasRequete& cas : kRequetes) {
        SCOPED_TRACE(cas.nom);
        void* duControleur = nullptr;
        void* deLObjet = reinterpret_cast<void*>(0x1);
        // The expected answer comes from querying the controller directly. The counter is read
        // after that call, so only the forwarded query is counted.
        const int32_t attendu = controleur.QueryInterface(cas.iid, &duControleur);
        const int avant = controleur.requetes;
        EXPECT_EQ(objet.QueryInterface(cas.iid, &deLObjet), attendu);
        // Same pointer, not merely the same result: the object must not substitute its own IAlpha,
        // which the controller lacks.
        EXPECT_EQ(deLObjet, duControleur);
        EXPECT_EQ(controleur.requetes, avant + 1);
    }
}

}  // namespace

TEST(TObjetInterfacable, WithoutControllerOwnTableAnswers) {
    TAlpha objet;
    VerifierTablePropre(objet);
    TListeAlpha liste;
    VerifierTablePropre(liste);
}

TEST(TObjetInterfacable, AggregatedObjectAnswersExactlyAsItsController) {
    TControleur controleur;
    {
        TAlpha objet(&controleur);
        // The constructor took one reference on the controller.
        EXPECT_EQ(controleur.references, 1);
        EXPECT_EQ(objet.Controleur(), static_cast<IInterface*>(&controleur));
        VerifierCommeControleur(objet, controleur);
        TListeAlpha liste(true, &controleur);
        EXPECT_EQ(controleur.references, 2);
        VerifierCommeControleur(liste, controleur);
    }
    // Both destructors gave their references back.
    EXPECT_EQ(controleur.references, 0);
}

TEST(TObjetInterfacable, SupportsFallsBackToOwnTableOfAnObject) {
    TControleur controleur;
    TAlpha objet(&controleur);
    IAlpha* alpha = nullptr;
    IBeta* beta = nullptr;
    // Through the controller for IBeta; the controller has no IAlpha, the object's own table does.
    EXPECT_TRUE(Supports(&objet, beta));
    EXPECT_EQ(beta, static_cast<IBeta*>(&controleur));
    // The controller refuses IAlpha, so Supports falls back to the object's own table.
    EXPECT_TRUE(Supports(&objet, alpha));
    EXPECT_EQ(alpha, static_cast<IAlpha*>(&objet));
    // On an interface the query alone answers.
    EXPECT_FALSE(Supports(static_cast<IInterface*>(&objet), alpha));
    EXPECT_EQ(alpha, nullptr);
    TObject* rien = nullptr;
    EXPECT_FALSE(Supports(rien, IAlpha::IID));
    TObject nu;
    // The test expects a bare TObject's table to offer no IInterface, so both the query path and
    // the fallback fail.
    EXPECT_FALSE(Supports(&nu, IInterface::IID));
}

TEST(TObjetInterfacable, ReferencesNeverCountNorDestroy) {
    auto objet = std::make_unique<TAlpha>();
    auto liste = std::make_unique<TListeAlpha>();
    IInterface* i1 = objet.get();
    IInterface* i2 = liste.get();
    // A hundred calls each way: every call answers 1, since nothing is counted.
    for (int n = 0; n < 100; ++n) {
        EXPECT_EQ(i1->_AddRef(), 1);
        EXPECT_EQ(i2->_AddRef(), 1);
    }
    for (int n = 0; n < 100; ++n) {
        EXPECT_EQ(i1->_Release(), 1);
        EXPECT_EQ(i2->_Release(), 1);
    }
    // Still alive (AddressSanitizer would flag a use after free) and unchanged.
    EXPECT_EQ(objet->Alpha(), 1);
    EXPECT_EQ(objet->Controleur(), nullptr);
    EXPECT_EQ(liste->Count(), 0);
}

TEST(TObjetInterfacable, ClassRecordsAndBlankInstances) {
    EXPECT_EQ(TObjetInterfacable::Classe()->NomClasse, "TObjetInterfacable");
    EXPECT_EQ(TListeObjetsInterfacable::Classe()->Parent, TObjectList::Classe());
    std::unique_ptr<TObject> vierge(TObjetInterfacable::Classe()->CreerVierge());
    auto* objet = static_cast<TObjetInterfacable*>(vierge.get());
    EXPECT_EQ(objet->Controleur(), nullptr);
    void* out = nullptr;
    // With no controller, the blank instance's own table offers IInterface.
    EXPECT_EQ(objet->QueryInterface(IInterface::IID, &out), S_OK);
}

TEST(TGUID, ReadsTheBracedForm) {
    // Mixed case is accepted: the lowercase pair 81ac reads as 0x81, 0xAC.
    constexpr TGUID g = TGUID::Lire("{2976B4CE-F0DA-4151-81ac-A00A6696ECA1}");
    EXPECT_EQ(g.D1, 0x2976B4CEu);
    EXPECT_EQ(g.D2, 0xF0DA);
    EXPECT_EQ(g.D3, 0x4151);
    // The last group of twelve digits fills D4 two digits per byte, after the two bytes of the
    // fourth group.
    const std::array<uint8_t, 8> d4{0x81, 0xAC, 0xA0, 0x0A, 0x66, 0x96, 0xEC, 0xA1};
    EXPECT_EQ(g.D4, d4);
    EXPECT_NE(g, IInterface::IID);
    EXPECT_EQ(E_NOINTERFACE, static_cast<int32_t>(0x80004002u));
}
