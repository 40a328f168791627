// The replica as the web service's composers read it during one answer: a const handle that the caller (the
// session layer) opens for the call and passes down with the call's context (compose/contexte_appel.h).
//
// A view names the read access a composer is given; it holds nothing of its own yet. The composers read the
// replica's tables through their traversals and current rows, on the thread that also applies the database
// server's modification orders, and the dispatcher keeps every table's current row around a call.
// REQUIRES: the replica does not change while a view is open (no modification order, base load or close runs
// between its opening and its end).
//
// Views are not copied: a composer reads through the one its caller opened.
#pragma once

class TVueReplique {
  public:
    TVueReplique() = default;
    TVueReplique(const TVueReplique&) = delete;
    TVueReplique& operator=(const TVueReplique&) = delete;
};
