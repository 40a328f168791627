// The skinned message procedures, installed in the procedure variables of messages_krn.h by the program
// with a window: every message becomes a skinned message box (boites_n_check_box.h).
//
// AfficherMessageSkin: show flag off: 1 for kinds 3 and 4, else 6, nothing shown. The button bits become a
// button set (1 Yes, 2 No, 4 Cancel, 8 "Valider" in the set {8, 4} and "Fermer" otherwise, 16 Retry, 64 Yes
// to all, 128 No to all); bits that make no button give "Fermer" (a box can always be closed with the mouse).
// The skin data is the application's set 1 (none without an application). Kinds 0 and
// 3 show an information box, 1 a confirmation with the caller's buttons, 4 the help assistant with the title
// as caption, other kinds a generic box with the title as caption and the caller's buttons.
//   With a hosted control: the box hosts it in an empty frame of its size, is shown at once (never queued)
//   and freed; the control gets its parent back. Without: the box shows the title (kinds 0, 1, 3) and the
//   text in its TFrameNCheckBox and runs with Immediat; it is freed once shown, or handed to the queue when
//   only queued (answer 0).
// AfficherMessageAvecDelaiSkin: the same boxes in their self-closing form; a delay above 0 is set before the
// texts; no answer.
// Texts are in the program's code page (CP1252) and shown as plain text, their CR LF as line breaks.
#pragma once

#include <cstdint>
#include <string>

class QWidget;

int AfficherMessageSkin(bool Afficher, const std::string& Texte, const std::string& Titre, std::uint8_t Genre,
                        std::uint8_t Boutons, QWidget* Controle, std::int32_t, std::int32_t, void*,
                        bool Immediat);
void AfficherMessageAvecDelaiSkin(const std::string& Texte, const std::string& Titre, std::int32_t DelaiMs,
                                  std::uint8_t Genre, std::uint8_t Boutons, void*, bool Immediat);
// Installs both in the procedure variables.
void InstallerProceduresMessageSkin();
