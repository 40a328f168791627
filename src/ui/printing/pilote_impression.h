// What the printer object asks of the printing system, behind an interface: the print queues, the default
// queue, a queue's own settings and a device opened on a queue. The system's backend stands on the widget
// library's printing support (the system's print queues, CUPS on Linux); tests give a fake whose devices
// write PDF files.
//
// Files: the system's print queues in its order, one entry per queue (named by the queue; the port is empty,
// a queue has no ports of its own). FileParDefaut: the name of the system's default queue, empty when it
// has none. ModeParDefaut: the settings a queue starts with (none when the system does not know the queue).
// Ouvrir: a device on the queue with those settings, nullptr when the queue cannot be opened. A backend
// answers at once: it never waits for a printer; a failure of the system raises EKrnPrinter.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPrinter;

// One print queue of the system.
struct TFileImpression {
    std::string Nom;
    std::string Pilote;
    std::string Port;
};

// The settings of a device ("device mode"): the fields it supports (cmCopies, cmOrientation, cmCollation),
// the orientation, the number of copies and whether copies are collated.
enum : unsigned {
    cmCopies = 1,
    cmOrientation = 2,
    cmCollation = 4,
};

struct TModeImpression {
    unsigned Champs = cmCopies | cmOrientation | cmCollation;
    bool Paysage = false;
    int Copies = 1;
    bool Assemblees = false;
    bool operator==(const TModeImpression&) const = default;
};

class IPiloteImpression {
  public:
    virtual ~IPiloteImpression() = default;
    virtual std::vector<TFileImpression> Files() = 0;
    virtual std::string FileParDefaut() = 0;
    virtual std::optional<TModeImpression> ModeParDefaut(const std::string& Nom) = 0;
    virtual std::unique_ptr<QPrinter> Ouvrir(const std::string& Nom, const TModeImpression& Mode) = 0;
};

// The system's printing (the widget library's print support).
std::unique_ptr<IPiloteImpression> CreerPiloteImpressionSysteme();

// The settings applied to a device (shared by the backends).
void AppliquerModeImpression(QPrinter& Imprimante, const TModeImpression& Mode);
