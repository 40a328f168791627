// EResultat: the exception that carries a result (resultat_interface.h) when a caller must unwind;
// TResultat::Declencher raises it.
//
// Built from a result, its message (what()) is the result's GetMessage, and Resultat refers to the result
// without extending its life: a temporary result is still freed at the collector's next pass. A copy (as a
// throw makes) refers to the same result. REQUIRES: the result is alive while the exception is queried or
// written.
//
// Interfaces. The exception answers ISerializable with its own rules: _AddRef and _Release answer 1; a query
// for ISerializable through QueryInterface succeeds only when Resultat answers IObjetSerialisable; any other
// query is answered by its own interface table (IInterface, ISerializable).
//
// Stream form (after the class name and "NIL"): the carried result as an object, through its
// IObjetSerialisable with the same ClasseFormat; "NIL" when there is no result or it cannot be written. Lire
// reads one object: when it answers IResultat it becomes Resultat, any other object is freed. The message of
// an exception read back is empty; the text is its result's. A result read back that is not temporary
// belongs to the exception (and its copies) and is freed with the last of them; a temporary one stays with
// the collector.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "foundation/object/tobject.h"
#include "foundation/results/resultat_interface.h"
#include "foundation/serialization/formatter.h"

class EResultat : public TObject, public std::exception, public ISerializable {
    TV_DECLARER_CLASSE(EResultat)

    explicit EResultat(IResultat* Resultat);
    explicit EResultat(TConstructionVierge v);
    EResultat(const EResultat& Autre);
    EResultat& operator=(const EResultat&) = delete;
    ~EResultat() override;

    const char* what() const noexcept override { return Message_.c_str(); }
    const std::string& Message() const noexcept { return Message_; }

    int32_t QueryInterface(const TGUID& iid, void** out) override;
    int32_t _AddRef() override { return 1; }
    int32_t _Release() override { return 1; }

    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;

    // Offers IInterface and ISerializable.
    bool GetInterface(const TGUID& iid, void** out) override;

    // The carried result; nullptr when none.
    IResultat* Resultat = nullptr;

  private:
    std::string Message_;
    // A permanent result read from a stream, shared by the copies.
    std::shared_ptr<TObject> ResultatLu_;
};
