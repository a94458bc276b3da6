// The base of the two network lobbies: while one is on show it is the only reader of the
// session's queue, it re-sends the game data when players come and go (on the host), it leaves
// for the session list when the session is lost, and it keeps the chat's input line.
#pragma once

#include "Menus/PantallaMenuRed.h"
#include "Ventanas/EditTexto.h"

#include <string>

class ColaMensajesRed;
class MensajeRed;
class SesionRed;

class PantallaLobbyRed : public PantallaMenuRed {
public:
    void Abre() override;
    void Cierra() override;
    // Takes what arrived and handles every queued message, then the windows' update.
    void Update() override;
    // Enter sends the chat line, Escape leaves; every other event goes to the chat line.
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;

    // The host's copy of what every lobby shows.
    virtual void ReenviaDatos() = 0;
    virtual void OnMensaje(const MensajeRed& m) = 0;
    // The chat text that Enter sends.
    virtual std::string GetLineaChat() = 0;
    // Leaving by Escape or the right button: back to the session list.
    virtual void Sale();

    // The session: the one given, else the program's.
    SesionRed* GetSesion();
    bool IsServidor() const;
    // Closes the queue and shows the session list.
    void VuelveSesiones();

    SesionRed* sesion = nullptr;
    ColaMensajesRed* cola = nullptr;
    EditTexto editChat;
    bool abierta = false;
};
