// The result of a login, as the server answers it and as the user base checks it locally (one byte on the
// wire).
#pragma once

#include <cstdint>

enum TypeResultatReponseLogin : std::uint8_t {
    LoginOk = 0,
    UtilisateurDejaLogue = 1,
    LoginDejaConnecte = 2,
    MotDePasseIncorrect = 3,
    LoginInconnu = 4,
    GroupeInconnu = 5,
};
