/*
 * Keeps the installed toolkit application in a function-local static pointer:
 * DefinirApplicationBoiteOutils sets it, ApplicationBoiteOutils reads it, and it is nullptr until
 * set.
 */
#include "ui/application_boite_outils.h"

namespace {

IKSApplicationBoiteOutils*& ApplicationInstallee() {
    static IKSApplicationBoiteOutils* application = nullptr;
    return application;
}

}  // namespace

void DefinirApplicationBoiteOutils(IKSApplicationBoiteOutils* Application) {
    ApplicationInstallee() = Application;
}

IKSApplicationBoiteOutils* ApplicationBoiteOutils() {
    return ApplicationInstallee();
}
