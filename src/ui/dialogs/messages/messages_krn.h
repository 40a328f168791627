// The toolkit's message entries: AfficherMessage and its self-closing twin AfficherMessageAvecDelai, each
// calling through a procedure variable. Until something else is installed the variables hold the plain
// implementation of this unit: a queue of pending messages kept in a Xi table and a form built from the
// hidden template (fiche_message_krn.h). The skinned implementation replaces them at start-up.
//
// Plain procedure (AfficherMessageParDefaut): show flag off: 1 when bit 8 of the set is on, else 6, nothing
// shown. With the queue: the message is queued; Immediat works the queue off and answers the last result,
// otherwise the answer is 2 at once and the message waits for the next call that works the queue off.
// Without the queue (before InitialiserMessagesKrn or after FinaliserMessagesKrn): the system's message box,
// whose buttons follow StyleBoiteSysteme, answers.
// Working the queue off (AfficherMessagesEnAttente): while a message is being shown the call answers 2 and
// does nothing (a message asked from inside a message is shown after it); otherwise every queued message is
// shown in the order it was queued, messages queued meanwhile included. When showing one raises, that
// message is dropped and the queue is freed of its busy state before the exception goes on, so later
// messages are still shown.
//
// Queue records (TypeMessageEnAttente): a zero-terminated copy of the text (freed with the record), the
// title as a short string of at most 255 characters, kind, buttons, hosted control, delay and a sequence
// number (key 1, unique, compared as a 32-bit integer; the first record by it is the oldest).
//
// Texts are in the program's code page (CP1252). Main thread only.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

class QWidget;
class TKrnMessageJPEG;

struct TypeMessageEnAttente {
    char* Texte;
    unsigned char Titre[256];  // length byte, then the characters
    std::uint8_t Genre;
    std::uint8_t Boutons;
    QWidget* Controle;
    std::int32_t DelaiMs;
    std::int32_t Numero;
};

using TProcedureAfficherMessage = int (*)(bool Afficher, const std::string& Texte, const std::string& Titre,
                                          std::uint8_t Genre, std::uint8_t Boutons, QWidget* Controle,
                                          std::int32_t Inutilise1, std::int32_t Inutilise2, void* Inutilise3,
                                          bool Immediat);
using TProcedureAfficherMessageAvecDelai = void (*)(const std::string& Texte, const std::string& Titre,
                                                    std::int32_t DelaiMs, std::uint8_t Genre,
                                                    std::uint8_t Boutons, void* Inutilise, bool Immediat);

// The procedure variables: empty ones receive the plain procedures on first use.
extern TProcedureAfficherMessage ProcedureAfficherMessage;
extern TProcedureAfficherMessageAvecDelai ProcedureAfficherMessageAvecDelai;

int AfficherMessage(bool Afficher, const std::string& Texte, const std::string& Titre, std::uint8_t Genre,
                    std::uint8_t Boutons, QWidget* Controle = nullptr, std::int32_t Inutilise1 = 0,
                    std::int32_t Inutilise2 = 0, void* Inutilise3 = nullptr, bool Immediat = true);
void AfficherMessageAvecDelai(const std::string& Texte, const std::string& Titre, std::int32_t DelaiMs,
                              std::uint8_t Genre, std::uint8_t Boutons, void* Inutilise = nullptr,
                              bool Immediat = true);

int AfficherMessageParDefaut(bool Afficher, const std::string& Texte, const std::string& Titre,
                             std::uint8_t Genre, std::uint8_t Boutons, QWidget* Controle, std::int32_t,
                             std::int32_t, void*, bool Immediat);
void AfficherMessageAvecDelaiParDefaut(const std::string& Texte, const std::string& Titre,
                                       std::int32_t DelaiMs, std::uint8_t Genre, std::uint8_t Boutons, void*,
                                       bool Immediat);

// Module life: the caption prefix (the file name of CheminProgramme), the hidden template, the queue.
// REQUIRES: the widget application exists. Finalising frees the queue (and the texts still queued), the
// template and the message boxes still waiting in the boxes' queue (file_boites_message.h); it is also run
// by the widget application before it ends.
void InitialiserMessagesKrn(const QString& CheminProgramme);
void FinaliserMessagesKrn();

// Module operations.
void CreerFileMessages();
void DetruireFileMessages();
bool FileMessagesExiste();
std::uint32_t NombreMessagesEnAttente();
void EnfilerMessage(const std::string& Texte, const std::string& Titre, std::uint8_t Genre,
                    std::uint8_t Boutons, QWidget* Controle, std::int32_t DelaiMs);
int AfficherMessagesEnAttente();
int AfficherPremierMessage();
// The template of the plain form (nullptr outside the module's life).
TKrnMessageJPEG* ModeleMessageKrn();
// The system's message box of the plain procedure before the queue exists (a delay closes it with 1).
int AfficherBoiteSysteme(const std::string& Texte, const std::string& Titre, std::uint8_t Boutons,
                         std::int32_t DelaiMs = 0);
