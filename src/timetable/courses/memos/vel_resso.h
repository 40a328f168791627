// The process-wide multiple-room flag (unit VelResso): True while the resource that a traversal visits is a
// room standing for several rooms. False at start. The traversals save it on entry, set it for each visit and
// restore it on exit; visiting routines read it.
//
// Main thread only.
#pragma once

bool SalleMultipleCourante();
void DefinirSalleMultipleCourante(bool Valeur);

// Saves the flag on construction and puts it back on destruction (every path, exceptions included).
class TGardeSalleMultiple {
  public:
    TGardeSalleMultiple() : Sauve_(SalleMultipleCourante()) {}
    ~TGardeSalleMultiple() { DefinirSalleMultipleCourante(Sauve_); }
    TGardeSalleMultiple(const TGardeSalleMultiple&) = delete;
    TGardeSalleMultiple& operator=(const TGardeSalleMultiple&) = delete;

  private:
    bool Sauve_;
};
