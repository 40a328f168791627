// Running a message box with the process's shown counter and its queue of waiting boxes.
//
// ExecuterBoiteMessage(Boite, Immediat): when no box is shown and Immediat is on, or when the box is not
// queueable, the box is shown modally, counted in MessageEnCoursAffichage while it is; then, when the box is
// queueable and boxes wait, the oldest is taken out and run with Immediat on (which works off the rest).
// Otherwise (a box is shown or Immediat is off, and the box is queueable) the box is queued and the call
// returns at once. Queued boxes thus wait for the next queueable box to finish; information boxes are the
// queueable ones, confirmations and help boxes are shown at once, even over another message.
//
// The queue exists only while it holds boxes. It does not own a box unless the box is handed over
// (ConfierALaFile): a handed-over box is freed once shown from the queue, or by LibererFileBoites (run when
// the widget application ends). A box leaves the queue when it is destroyed (IBoiteMessageFile's
// destructor), so the queue never holds a freed box. Main thread only.
#pragma once

#include <cstddef>

class IBoiteMessageFile {
  public:
    virtual ~IBoiteMessageFile();
    virtual bool EstQueueable() const = 0;
    // Shows the box modally and returns when it is closed.
    virtual void MontrerModal() = 0;
};

void ExecuterBoiteMessage(IBoiteMessageFile& Boite, bool Immediat);
bool FileBoitesExiste() noexcept;
std::size_t NombreBoitesEnFile() noexcept;
bool EstEnFile(const IBoiteMessageFile& Boite) noexcept;
// Hands a queued box over to the queue; false (and nothing changes) when the box is not queued.
bool ConfierALaFile(IBoiteMessageFile& Boite);
// When no box is shown and boxes wait, runs the oldest with Immediat on (which works off the rest), as the
// end of a queueable box does; the program's idle step calls it so that a box queued without Immediat
// does not wait for an unrelated later message.
void ExecuterBoitesEnAttente();
// Frees the handed-over boxes still queued and forgets the others.
void LibererFileBoites();
