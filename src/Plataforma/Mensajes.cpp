// The message queue over SDL's event queue.
#include "Plataforma/Mensajes.h"

#include "Plataforma/RegistroSistema.h"
#include "Plataforma/VentanaDesarrollo.h"

#include <SDL.h>

#include <deque>

namespace {

// Posted messages enter this queue directly and SDL events enter it once translated, so everything
// handed out leaves in order of arrival here. It has no lock: post and take on the same thread.
std::deque<MensajeVentana> g_cola;
HVentana g_ventana = 0;
ProcVentana g_proc = nullptr;
bool g_iniciada = false;

} // namespace

int PlataformaInicia() {
    if (g_iniciada) return 0;
    PlataformaDesviaMensajesSistema();
    // A failure leaves g_iniciada false, so a later call tries again.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) return 1;
    g_iniciada = true;
    return 0;
}

void PlataformaTermina() {
    if (!g_iniciada) return;
    // The developer window goes first, while SDL still runs; SDL_Quit shuts down every subsystem.
    PlataformaCierraDesarrollo();
    g_cola.clear();
    SDL_Quit();
    g_iniciada = false;
}

void PlataformaRegistraVentana(HVentana ventana, ProcVentana proc) {
    g_ventana = ventana;
    g_proc = proc;
}

void PlataformaOlvidaVentana(HVentana ventana) {
    // Forgetting a window that has since been replaced leaves the newer registration in place.
    if (g_ventana != ventana) return;
    g_ventana = 0;
    g_proc = nullptr;
}

void PlataformaPostMensaje(HVentana ventana, uint32_t mensaje, uint64_t wParam, int64_t lParam) {
    g_cola.push_back({ventana, mensaje, wParam, lParam});
}

void PlataformaPostQuit(int codigo) { PlataformaPostMensaje(0, WM_QUIT, uint64_t(codigo), 0); }

void PlataformaTecleaTexto(HVentana ventana, const std::string& texto) {
    for (const char c : texto) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.timestamp = SDL_GetTicks();
        e.text.text[0] = c;
        // SDL_PushEvent gives 1 only when the event was queued; a filtered or failed one is posted
        // directly instead. The uint8_t cast stops sign extension: byte 0xE9 arrives as 233.
        if (!g_iniciada || SDL_PushEvent(&e) != 1) PlataformaPostMensaje(ventana, WM_CHAR, uint8_t(c), 1);
    }
}

namespace {

// Turns one system event into posted messages.
void TraduceEvento(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        // Window close, SIGINT or SIGTERM: the window's close path, or a plain quit.
        if (g_ventana)
            PlataformaPostMensaje(g_ventana, WM_CLOSE, 0, 0);
        else
            PlataformaPostQuit(0);
        return;
    }
    // The developer window's own events go to its dialogs, never to the game.
    if (PlataformaFiltraEventoDesarrollo(&e)) return;
    // Input translation sees only what window translation did not take.
    if (!PlataformaTraduceVentana(&e, g_ventana)) PlataformaTraduceEntrada(&e, g_ventana);
}

} // namespace

bool PlataformaSacaMensaje(MensajeVentana& m) {
    // One event may yield no message or several, so events are translated one at a time until the
    // queue holds something or SDL has no more.
    for (;;) {
        if (!g_cola.empty()) {
            m = g_cola.front();
            g_cola.pop_front();
            return true;
        }
        if (!g_iniciada) return false;
        SDL_Event e;
        if (!SDL_PollEvent(&e)) return false;
        TraduceEvento(e);
    }
}

void PlataformaBombeaEventos() {
    if (!g_iniciada) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) TraduceEvento(e);
}

int64_t PlataformaDespachaMensaje(const MensajeVentana& m) {
    // Messages still queued for a window that has been forgotten or replaced are dropped here with
    // 0.
    if (m.mensaje == WM_QUIT || m.ventana == 0 || m.ventana != g_ventana || !g_proc) return 0;
    return g_proc(m.ventana, m.mensaje, m.wParam, m.lParam);
}
