/*
 * Keeps a queue of message boxes waiting to be shown, which exists only while it holds entries.
 * ExecuterBoiteMessage either shows a box modally inside a TAffichageMessageEnCours scope or
 * queues it. After a queueable box closes, the oldest entry is popped and run through
 * ExecuterBoiteMessage again, so the queue drains by recursion. A box's destructor erases its own
 * entries.
 */
#include "ui/dialogs/messages/file_boites_message.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "ui/dialogs/messages/message_en_cours.h"

namespace {

// With Confiee set, the queue deletes Boite after showing it or in LibererFileBoites; otherwise
// Boite is only borrowed.
struct TBoiteEnFile {
    IBoiteMessageFile* Boite;
    bool Confiee;
};

std::unique_ptr<std::deque<TBoiteEnFile>>& FileBoites() {
    static std::unique_ptr<std::deque<TBoiteEnFile>> file;
    return file;
}

void LibererFileVide() {
    auto& file = FileBoites();
    if (file != nullptr && file->empty()) file.reset();
}

}  // namespace

IBoiteMessageFile::~IBoiteMessageFile() {
    auto& file = FileBoites();
    if (file == nullptr) return;
    std::erase_if(*file, [this](const TBoiteEnFile& e) { return e.Boite == this; });
    LibererFileVide();
}

namespace {

// Takes the oldest waiting box out and runs it with Immediat on.
void ExecuterSuivante() {
    auto& file = FileBoites();
    const TBoiteEnFile suivante = file->front();
    file->pop_front();
    LibererFileVide();
    // The call shows the box and then drains every box queued behind it before returning, so a
    // handed-over box is deleted only after those.
    ExecuterBoiteMessage(*suivante.Boite, true);
    // A handed-over box shown from the queue is freed; one queued again stays there, still handed over.
    if (suivante.Confiee && !EstEnFile(*suivante.Boite))
        delete suivante.Boite;
    else if (suivante.Confiee)
        ConfierALaFile(*suivante.Boite);
}

}  // namespace

void ExecuterBoiteMessage(IBoiteMessageFile& Boite, bool Immediat) {
    auto& file = FileBoites();
    if ((!MessageEnCoursAffichage() && Immediat) || !Boite.EstQueueable()) {
        {
            // The scope closes before the queue is drained, so the next box sees no message shown
            // and is displayed rather than queued again.
            TAffichageMessageEnCours affichage;
            Boite.MontrerModal();
        }
        if (Boite.EstQueueable() && file != nullptr && !file->empty()) ExecuterSuivante();
    } else {
        if (file == nullptr) file = std::make_unique<std::deque<TBoiteEnFile>>();
        file->push_back({&Boite, false});
    }
    LibererFileVide();
}

bool FileBoitesExiste() noexcept {
    return FileBoites() != nullptr;
}

std::size_t NombreBoitesEnFile() noexcept {
    return FileBoites() != nullptr ? FileBoites()->size() : 0;
}

bool EstEnFile(const IBoiteMessageFile& Boite) noexcept {
    const auto& file = FileBoites();
    return file != nullptr && std::any_of(file->begin(), file->end(),
                                          [&Boite](const TBoiteEnFile& e) { return e.Boite == &Boite; });
}

bool ConfierALaFile(IBoiteMessageFile& Boite) {
    auto& file = FileBoites();
    if (file == nullptr) return false;
    for (TBoiteEnFile& e : *file)
        if (e.Boite == &Boite) {
            e.Confiee = true;
            return true;
        }
    return false;
}

void ExecuterBoitesEnAttente() {
    if (!MessageEnCoursAffichage() && FileBoites() != nullptr && !FileBoites()->empty()) ExecuterSuivante();
}

void LibererFileBoites() {
    auto& file = FileBoites();
    if (file == nullptr) return;
    // The deque is moved out and the queue reset first: deleting a box runs its destructor, which
    // then finds no queue instead of erasing from the deque being walked.
    std::deque<TBoiteEnFile> restantes = std::move(*file);
    file.reset();
    for (const TBoiteEnFile& e : restantes)
        if (e.Confiee) delete e.Boite;
}
