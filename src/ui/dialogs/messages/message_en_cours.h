// MessageEnCoursAffichage: True while a skinned message box is shown modally. The boxes count themselves
// in and out around their modal run (TAffichageMessageEnCours); the connection state machine reads it to
// wait until no message is open. Main thread only.
#pragma once

bool MessageEnCoursAffichage() noexcept;
// The number of message boxes being shown modally (nested runs included).
int NombreMessagesAffiches() noexcept;

// Counts one box as shown for its scope.
class TAffichageMessageEnCours {
  public:
    TAffichageMessageEnCours() noexcept;
    ~TAffichageMessageEnCours();
    TAffichageMessageEnCours(const TAffichageMessageEnCours&) = delete;
    TAffichageMessageEnCours& operator=(const TAffichageMessageEnCours&) = delete;
};
