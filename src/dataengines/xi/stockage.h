// Object stores: stacks (last in, first out) or queues (first in, first out) of pointer-sized values.
//
// The slots grow and shrink by blocks of 10 entries: pushing past block count x 10 adds a block, and
// popping releases one as soon as (block count - 1) x 10 >= count. Popping an empty store answers
// nullptr. A store owns its slots, not the objects they point at.
//
// The memory behind the blocks keeps one block more than the count of blocks once it has had it: a
// store pushed and popped around a block boundary (the saved positions of a table, one push and one pop
// per call, from empty) would otherwise free and allocate its slots on every step. NombreBlocs() is the
// count of blocks as described above; BlocsAlloues() the blocks the memory holds (at most one more).
#pragma once

#include <cstdint>

class TStockage {
  public:
    // A stack.
    TStockage() : TStockage(true) {}
    // A stack when Pile is true, a queue otherwise.
    explicit TStockage(bool Pile) : pile_(Pile) {}
    virtual ~TStockage();
    TStockage(const TStockage&) = delete;
    TStockage& operator=(const TStockage&) = delete;

    void Empiler(void* Objet);
    // Pushes Autre's items from first to last, so that a copied stack pops in the same order as its
    // source. Nothing happens when Autre is nullptr or empty.
    void EmpilerStockage(const TStockage* Autre);
    bool NonVide() const { return nombre_ > 0; }
    // Stack: the last item; queue: the first. nullptr when empty.
    void* Depiler();

    std::uint32_t Nombre() const { return nombre_; }
    std::uint32_t NombreBlocs() const { return blocs_; }
    std::uint32_t BlocsAlloues() const { return alloues_; }

  private:
    void ChangerBlocs(std::uint32_t blocs);

    std::uint32_t nombre_ = 0;
    std::uint32_t blocs_ = 0;
    std::uint32_t alloues_ = 0;  // blocs_ or blocs_ + 1
    void** elements_ = nullptr;  // alloues_ x 10 entries, nullptr past the count
    bool pile_;
};

// Stack of saved record numbers (always a stack).
class TPile : public TStockage {
  public:
    TPile() : TStockage(true) {}
};
