// The game screen's keyboard orders: the table that gives the mapped actions their meaning on the
// game screen (quick save and load, the menus, pause, help, full screen, video modes, the player
// characters by digit, the viewer layouts, the cameras and the chat line).
#pragma once

#include <cstdint>
#include <span>

class SupraInterfaz;
struct EventoInput;

// One row of the table: an action number, what it does and its two parameters.
struct OrdenTeclado {
    using Manejador = void (*)(SupraInterfaz* pantalla, int32_t p1, int32_t p2);
    int32_t id = 0;
    Manejador manejador = nullptr;
    int32_t p1 = -1;
    int32_t p2 = -1;
};

// The 38 rows in the order Dispatch tries them.
std::span<const OrdenTeclado> TablaOrdenesTeclado();

class OrdenesTeclado {
public:
    static constexpr int32_t kNumOrdenes = 38;
    // The value of the input's user event that leaves for the in-game menu.
    static constexpr int32_t kValorEventoModo = 8;

    // Runs, in table order, every row whose action the mapped event's list holds; true when one ran.
    static bool Dispatch(const EventoInput& evento);
    // A user event (1025) of value 8 runs "Ir a Menu"; true when it did.
    static bool OnEventoModo(const EventoInput& evento);

    static void GrabaPartidaRapida(SupraInterfaz* pantalla, int32_t p1, int32_t p2);
    static void CargaPartidaGrabada(SupraInterfaz* pantalla, int32_t p1, int32_t p2);
    static void IrAMenu(SupraInterfaz* pantalla, int32_t p1, int32_t p2);
    static void Pausa(SupraInterfaz* pantalla, int32_t p1, int32_t p2);
    static void Ayuda(SupraInterfaz* pantalla, int32_t p1, int32_t p2);
    static void CambiaPantallaCompleta(SupraInterfaz* pantalla, int32_t p1, int32_t p2);
    static void PintarSonidos(SupraInterfaz* pantalla, int32_t p1, int32_t p2);
    // p1: the video mode index (0 640 x 480, 1 800 x 600, 2 1024 x 768).
    static void ModoVideo(SupraInterfaz* pantalla, int32_t p1, int32_t p2);
    static void DeseleccionaSubInterfaces(SupraInterfaz* pantalla, int32_t p1, int32_t p2);
    // p1: the character code of the digit.
    static void SeleccionaSubInterfaz(SupraInterfaz* pantalla, int32_t p1, int32_t p2);
    static void SeleccionaSubInterfazAnade(SupraInterfaz* pantalla, int32_t p1, int32_t p2);
    // Layout p2 when p1 is the current one and p2 is not -1, else layout p1.
    static void FormatoEscritorio(SupraInterfaz* pantalla, int32_t p1, int32_t p2);
    static void CamaraSiguiente(SupraInterfaz* pantalla, int32_t p1, int32_t p2);
    static void CamaraAnterior(SupraInterfaz* pantalla, int32_t p1, int32_t p2);
    static void TeclearChat(SupraInterfaz* pantalla, int32_t p1, int32_t p2);
};
