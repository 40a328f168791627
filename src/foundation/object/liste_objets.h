// TObjectList: a list of objects that may own them.
//
// With OwnsObjects true the list destroys an object when it leaves through Delete, Remove, Clear, replacement
// by SetItem or the list's destruction; Extract always hands the object back without destroying it, and
// Extraire hands an owned object over to the caller, who owns it from then on. An object
// is taken out of the list before it is destroyed, so its destructor sees the list without it. Clear and the
// destructor go from the last object to the first. nullptr may be stored. An index outside 0..Count()-1
// throws std::out_of_range and changes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/tobject.h"

class TObjectList : public TObject {
    TV_DECLARER_CLASSE(TObjectList)

    explicit TObjectList(bool AOwnsObjects = true) : OwnsObjects_(AOwnsObjects) {}
    explicit TObjectList(TConstructionVierge v) : TObject(v), OwnsObjects_(true) {}
    ~TObjectList() override;

    int32_t Count() const noexcept { return static_cast<int32_t>(Items_.size()); }
    TObject* Items(int32_t Index) const;
    // Replaces the object at Index; an owned object replaced by another one is destroyed.
    void SetItem(int32_t Index, TObject* AObject);

    // Answers the index of the new object, the last one.
    int32_t Add(TObject* AObject);
    // REQUIRES: 0 <= Index <= Count().
    void Insert(int32_t Index, TObject* AObject);
    void Delete(int32_t Index);
    // Removes the first occurrence of AObject; answers its index, or -1 when it is not in the list.
    int32_t Remove(TObject* AObject);
    // Takes the first occurrence of AObject out without destroying it; answers it, or nullptr when absent.
    TObject* Extract(TObject* AObject);
    // Takes the object at Index out without destroying it and hands it over. REQUIRES: OwnsObjects() (a list
    // that does not own its objects has none to hand over: std::logic_error, nothing changes).
    std::unique_ptr<TObject> Extraire(int32_t Index);
    int32_t IndexOf(const TObject* AObject) const noexcept;
    void Clear();

    bool OwnsObjects() const noexcept { return OwnsObjects_; }
    void SetOwnsObjects(bool Valeur) noexcept { OwnsObjects_ = Valeur; }

  private:
    void Verifier(int32_t Index) const;
    void Liberer(TObject* objet) noexcept;

    std::vector<TObject*> Items_;
    bool OwnsObjects_;
};
