/*
 * Keeps one process-wide counter of boxes shown modally; each TAffichageMessageEnCours raises it
 * on construction and lowers it on destruction, so nested runs stack.
 */
#include "ui/dialogs/messages/message_en_cours.h"

namespace {
int compteurMessagesAffiches = 0;
}

bool MessageEnCoursAffichage() noexcept {
    return compteurMessagesAffiches > 0;
}

int NombreMessagesAffiches() noexcept {
    return compteurMessagesAffiches;
}

TAffichageMessageEnCours::TAffichageMessageEnCours() noexcept {
    ++compteurMessagesAffiches;
}

TAffichageMessageEnCours::~TAffichageMessageEnCours() {
    --compteurMessagesAffiches;
}
