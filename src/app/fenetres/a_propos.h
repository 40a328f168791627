// TAboutBox: the skinned about box (its contents and rules in contenu_a_propos.h): the logo "APropos_ZRNet",
// the labels placed by DisposerAPropos, the web and mail labels opening their addresses when clicked (http,
// https or mailto only, through the desktop's address opener), a close button. The main window's command
// creates it with skin set 1, runs it modally and frees it. Main thread only.
#pragma once

#include <map>
#include <string>

#include "app/fenetres/contenu_a_propos.h"
#include "ui/dialogs/boite_dialogue.h"

class QLabel;

class TAboutBox : public TKSCustomSkinBoiteDeDialogue {
  public:
    explicit TAboutBox(QWidget* Proprietaire = nullptr);
    ~TAboutBox() override;

    QLabel* Label(const std::string& Nom) const;
    // Opens the address with the desktop's opener; false for an address refused or not opened.
    static bool OuvrirAdresse(const QUrl& Adresse);

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;
    // The client size again: a skin given after construction arranges the box anew.
    void showEvent(QShowEvent* Evenement) override;

  private:
    std::map<std::string, QLabel*> Labels_;
};
